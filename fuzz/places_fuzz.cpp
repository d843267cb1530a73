// The user's places files (the current and the older format; the first byte
// picks which) and the gazetteer's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/gazetteer.h"
#include "catalog/places.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    if (size < 1) return 0;
    static vantor::fuzz::MemoryFile file;
    const auto& path = file.Hold(data + 1, size - 1);
    PlaceLists lists;
    switch (data[0] % 3) {
        case 0:
            (void)ReadCurrentPlacesFile(path, lists);
            break;
        case 1:
            (void)ReadOlderPlacesFile(path, lists);
            break;
        default: {
            std::string error;
            (void)Gazetteer::Parse(
                std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), "fuzz", error);
        }
    }
    return 0;
}
