/*
 * Checks and decodes the big-endian Milky Way outline into points, and lists each band area's
 * point numbers from the fixed table. MilkyWayArea's numbers index the parsed points safely only
 * because ParseMilkyWayFile demands as many points as the table's highest number needs.
 */
#include "catalog/milky_way.h"

#include <cmath>
#include <numbers>

#include "catalog/big_endian.h"

namespace vantor::catalog {

MilkyWayFileResult ParseMilkyWayFile(std::span<const uint8_t> bytes) {
    MilkyWayFileResult result;
    if (bytes.empty() || bytes.size() % kMilkyWayPointSize != 0) {
        result.error = "size " + std::to_string(bytes.size()) + " is not a non-zero multiple of " +
                       std::to_string(kMilkyWayPointSize);
        return result;
    }
    const size_t count = bytes.size() / kMilkyWayPointSize;
    if (count < kMilkyWayMinimumPoints) {
        result.error = std::to_string(count) + " points, the outline needs " +
                       std::to_string(kMilkyWayMinimumPoints);
        return result;
    }
    std::vector<MilkyWayPoint> points(count);
    for (size_t n = 0; n < count; ++n) {
        points[n].declination = LoadF64(&bytes[n * kMilkyWayPointSize]);
        points[n].rightAscension = LoadF64(&bytes[n * kMilkyWayPointSize + 8]);
        // A declination may pass pi/2 by at most 1e-9, allowing for rounding; right ascension only
        // has to be finite.
        if (!std::isfinite(points[n].declination) || !std::isfinite(points[n].rightAscension) ||
            std::fabs(points[n].declination) > std::numbers::pi / 2 + 1e-9) {
            result.error = "point " + std::to_string(n) + " holds no position";
            return result;
        }
    }
    result.points = std::move(points);
    return result;
}

std::vector<size_t> MilkyWayArea(int area) {
    std::vector<size_t> points;
    if (area < 0 || area >= kMilkyWayAreaCount) return points;
    // Area 0 gives points 0 to 44, then 470 to 488; an area outside 0 to 6 gives an empty list.
    for (size_t p = kMilkyWayAreaStartA[area]; p <= kMilkyWayAreaStartA[area + 1] + 1; ++p) {
        points.push_back(p);
    }
    for (size_t p = kMilkyWayAreaStartB[area + 1] - 1; p <= kMilkyWayAreaStartB[area]; ++p) {
        points.push_back(p);
    }
    return points;
}

}  // namespace vantor::catalog
