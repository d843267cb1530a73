/*
 * Parses the constellation figure and boundary files and derives the data the drawing code needs.
 * The figure file is a run of 4-byte records, each a star number and a constellation number,
 * grouped into polylines that are separated by star 0. FigureSegments turns each polyline into
 * segments between consecutive stars. The boundary file is a sequence of fixed-size records of
 * four big-endian doubles, each checked to lie on the sky. SampleBoundarySegment splits one
 * boundary segment into points at a given angular step.
 */
#include "catalog/constellation_figures.h"

#include <cmath>
#include <numbers>

#include "catalog/big_endian.h"
#include "catalog/constellation_names.h"

namespace vantor::catalog {

FigureFileResult ParseFigureFile(std::span<const uint8_t> bytes, size_t starCount) {
    FigureFileResult result;
    // A file that is empty or ends in a partial record is refused before any record is read.
    if (bytes.empty() || bytes.size() % 4 != 0) {
        result.error = "size " + std::to_string(bytes.size()) + " is not a non-zero multiple of 4";
        return result;
    }
    std::vector<FigurePolyline> figures;
    FigurePolyline current;
    for (size_t at = 0; at < bytes.size(); at += 4) {
        const StarNumber star = LoadU16(&bytes[at]);
        const uint16_t constellation = LoadU16(&bytes[at + 2]);
        if (star == 0) {
            // The end of a polyline; a further 0 (or the end of the file)
            // ends the data.
            if (!current.empty()) figures.push_back(std::move(current));
            current.clear();
            // Two zeros in a row, or a zero in the last record, end the data. Records with stars
            // 5, 7, 0, 9, 0, 0 give the polylines {5, 7} and {9}, and anything after them is
            // ignored.
            if (at + 4 >= bytes.size() || LoadU16(&bytes[at + 4]) == 0) break;
            continue;
        }
        // Star 0 was handled above, so only numbers beyond the catalogue are refused here.
        if (star > starCount) {
            result.error = "figure star " + std::to_string(star) + " is beyond the star catalogue";
            return result;
        }
        // The first point of a polyline may carry any constellation number, because a segment
        // takes its constellation from its end point.
        if (constellation >= kConstellationCount && !current.empty()) {
            result.error = "figure segment of constellation " + std::to_string(constellation);
            return result;
        }
        current.push_back({star, constellation});
    }
    // A file that ends without a separator still keeps its last polyline.
    if (!current.empty()) figures.push_back(std::move(current));
    result.figures = std::move(figures);
    return result;
}

std::vector<FigureSegment> FigureSegments(std::span<const FigurePolyline> figures) {
    std::vector<FigureSegment> segments;
    for (const auto& polyline : figures) {
        for (size_t i = 1; i < polyline.size(); ++i) {
            // A polyline of n stars gives n − 1 segments; one with a single star gives none.
            segments.push_back({polyline[i - 1].star, polyline[i].star, polyline[i].constellation});
        }
    }
    return segments;
}

BoundaryFileResult ParseBoundaryFile(std::span<const uint8_t> bytes) {
    BoundaryFileResult result;
    if (bytes.empty() || bytes.size() % kBoundarySegmentSize != 0) {
        result.error = "size " + std::to_string(bytes.size()) + " is not a non-zero multiple of " +
                       std::to_string(kBoundarySegmentSize);
        return result;
    }
    // The record count is the file size divided by the record size.
    std::vector<BoundarySegment> segments(bytes.size() / kBoundarySegmentSize);
    for (size_t n = 0; n < segments.size(); ++n) {
        const uint8_t* p = &bytes[n * kBoundarySegmentSize];
        BoundarySegment& s = segments[n];
        // Within a record, the fields run declination 1, right ascension 1, declination 2 and
        // right ascension 2, at offsets 0, 8, 16 and 24.
        s.declination1 = LoadF64(p);
        s.rightAscension1 = LoadF64(p + 8);
        s.declination2 = LoadF64(p + 16);
        s.rightAscension2 = LoadF64(p + 24);
        // Declinations within the poles, right ascensions within one turn
        // (a rounding's worth of slack at the ends).
        constexpr double kSlack = 1e-9;
        const auto declination = [](double v) {
            return std::isfinite(v) && std::fabs(v) <= std::numbers::pi / 2 + kSlack;
        };
        const auto rightAscension = [](double v) {
            return std::isfinite(v) && v >= -kSlack && v <= 2 * std::numbers::pi + kSlack;
        };
        if (!declination(s.declination1) || !declination(s.declination2) ||
            !rightAscension(s.rightAscension1) || !rightAscension(s.rightAscension2)) {
            result.error = "boundary segment " + std::to_string(n) + " holds no place on the sky";
            return result;
        }
    }
    result.segments = std::move(segments);
    return result;
}

std::vector<std::pair<double, double>> SampleBoundarySegment(const BoundarySegment& segment,
                                                             double step) {
    double ra1 = segment.rightAscension1, ra2 = segment.rightAscension2;
    const double dec1 = segment.declination1, dec2 = segment.declination2;
    // The short way round in right ascension.
    if (std::fabs(ra1 - ra2) > std::numbers::pi) (ra1 < ra2 ? ra1 : ra2) += 2 * std::numbers::pi;
    // The step is measured along whichever coordinate changes more.
    const bool byDeclination = std::fabs(dec1 - dec2) > std::fabs(ra1 - ra2);
    const double span = byDeclination ? std::fabs(dec1 - dec2) : std::fabs(ra1 - ra2);
    auto point = [&](double fraction) {
        // fmod brings right ascensions shifted past 2π back into range, and a small negative value
        // is moved up by 2π.
        const double ra = std::fmod(ra1 + fraction * (ra2 - ra1), 2 * std::numbers::pi);
        return std::make_pair(ra < 0 ? ra + 2 * std::numbers::pi : ra,
                              dec1 + fraction * (dec2 - dec1));
    };
    std::vector<std::pair<double, double>> points;
    // A zero span, or a step that is zero, negative or NaN, gives the start point, plus the end
    // point when the two differ.
    if (span == 0 || !(step > 0)) {
        points.push_back(point(0));
        if (span != 0) points.push_back(point(1));
        return points;
    }
    // The count is ceil(span / step). For a span of 0.25 and a step of 0.1 it is 3, giving
    // fractions 0, 0.4 and 0.8, and then the end point at 1.
    const auto count = static_cast<size_t>(std::ceil(span / step));
    for (size_t k = 0; k < count; ++k) points.push_back(point(k * step / span));
    points.push_back(point(1));
    return points;
}

}  // namespace vantor::catalog
