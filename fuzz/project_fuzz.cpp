// Project files (the saved state of the desktop program).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result =
        vantor::gui::ReadProjectJson(std::string_view(reinterpret_cast<const char*>(data), size));
    // What was read must write back.
    if (result) (void)vantor::gui::WriteProjectJson(*result.state);
    return 0;
}
