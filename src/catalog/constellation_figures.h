// The constellation stick figures (Data/constellation.data) and boundaries
// (Data/bounds.data) as the chart draws them. Figures are polylines through
// catalogue stars: big-endian 16-bit pairs (star number, constellation index
// of the segment ending at that vertex), a pair with star number 0 ending a
// polyline and a further 0 word ending the data. Boundaries are segments
// running straight in right ascension and declination between two J2000
// points, four big-endian doubles each (Dec 1, RA 1, Dec 2, RA 2, radians).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalog/star_record.h"

namespace vantor::catalog {

struct FigureVertex {
    StarNumber star = 0;
    uint16_t constellation = 0;  // of the segment that ends here; unused for a first vertex
};
using FigurePolyline = std::vector<FigureVertex>;

struct FigureSegment {
    StarNumber from = 0;
    StarNumber to = 0;
    uint16_t constellation = 0;
};

struct FigureFileResult {
    std::optional<std::vector<FigurePolyline>> figures;
    std::string error;
};

// Parses the figure file. Its size must be a non-zero multiple of a pair (4
// bytes); every vertex must be a star of a catalogue of `starCount` stars
// and every constellation index below 88. The data ends at the end marker
// or at the end of the file.
FigureFileResult ParseFigureFile(std::span<const uint8_t> bytes, size_t starCount);

// Every segment of the figures, in file order.
std::vector<FigureSegment> FigureSegments(std::span<const FigurePolyline> figures);

struct BoundarySegment {
    double declination1 = 0, rightAscension1 = 0;
    double declination2 = 0, rightAscension2 = 0;
};
inline constexpr size_t kBoundarySegmentSize = 32;

struct BoundaryFileResult {
    std::optional<std::vector<BoundarySegment>> segments;
    std::string error;
};
// A non-zero multiple of 32 bytes of finite angles.
BoundaryFileResult ParseBoundaryFile(std::span<const uint8_t> bytes);

// The points the chart joins to draw one boundary segment, as (right
// ascension, declination): from end 1 to end 2 along the straight line in
// both coordinates, taken the short way round in right ascension, sampled
// every `step` radians of whichever coordinate changes more, the last point
// exactly at end 2. Coinciding ends give one point.
std::vector<std::pair<double, double>> SampleBoundarySegment(const BoundarySegment& segment,
                                                             double step);

}  // namespace vantor::catalog
