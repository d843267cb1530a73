// The message catalogue file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/message_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The input is parsed straight from memory; on failure error is never read and the run simply
    // ends.
    const auto catalogue = vantor::shell::MessageCatalogue::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    // Find runs only on a catalogue that parsed.
    if (catalogue) (void)catalogue->Find(679);
    return 0;
}
