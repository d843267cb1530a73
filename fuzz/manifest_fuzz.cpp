// The data tree's manifest Data/manifest.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/data_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto manifest = vantor::shell::ParseManifest(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    // What was read must read back the same.
    if (manifest) {
        const auto again = vantor::shell::ParseManifest(FormatManifest(*manifest), error);
        if (!again || again->Entries().size() != manifest->Entries().size()) __builtin_trap();
    }
    return 0;
}
