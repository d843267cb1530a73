// The stored settings: the window size of VT3/Screenmode and the switches,
// read back from a file through the bounded first-line reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "memory_file.h"
#include "shell/data_file.h"
#include "shell/environment.h"
#include "shell/screen_mode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vantor::fuzz::MemoryFile file;
    std::string reason;
    const auto line = vantor::shell::ReadFirstLine(file.Hold(data, size), 255, reason);
    if (!line) return 0;
    (void)vantor::shell::TextToInteger(*line);
    if (const auto mode = vantor::shell::ParseScreenMode(*line))
        (void)vantor::shell::FormatScreenMode(*mode);
    (void)vantor::shell::ChooseScreenMode(*line, 1920, 1080, [] { return std::nullopt; });
    return 0;
}
