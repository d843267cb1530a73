// The surface maps of Data/Maps: the first byte picks a true-colour
// ".map24" or an indexed ".map".
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/surface_maps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    (void)vantor::catalog::DecodeSurfaceMap(bytes, data[0] % 2 == 0);
    return 0;
}
