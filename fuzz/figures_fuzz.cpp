// The constellation figures Data/constellation.data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/constellation_figures.h"

// Segments are built only from figures the parser accepted, so a rejected input ends the run with
// nothing more exercised.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    const FigureFileResult result = ParseFigureFile(std::span(data, size), 65535);
    if (result.figures) (void)FigureSegments(*result.figures);
    return 0;
}
