// The constellation boundaries Data/bounds.data, sampled as the chart draws
// them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/constellation_figures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    const BoundaryFileResult result = ParseBoundaryFile(std::span(data, size));
    if (!result.segments) return 0;
    for (const BoundarySegment& segment : *result.segments)
        (void)SampleBoundarySegment(segment, 3.0 * 3.141592653589793 / 180.0);
    return 0;
}
