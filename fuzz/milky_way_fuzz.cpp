// The Milky Way outline Data/mw.data and its areas.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/milky_way.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    const MilkyWayFileResult result = ParseMilkyWayFile(std::span(data, size));
    if (!result.points) return 0;
    for (int area = 0; area < kMilkyWayAreaCount; ++area) {
        for (size_t point : MilkyWayArea(area)) {
            if (point >= result.points->size()) __builtin_trap();  // an area beyond the outline
        }
    }
    return 0;
}
