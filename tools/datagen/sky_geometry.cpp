/*
 * Builds the cell index once from the points, then answers nearest-point queries through the cell
 * scan of ForEachWithin in the header.
 */
#include "tools/datagen/sky_geometry.h"

#include <algorithm>
#include <numeric>

namespace vantor::datagen {

SkyGrid::SkyGrid(std::span<const Vec3> points, double cell) : points_(points), cell_(cell) {
    std::vector<uint64_t> keys(points.size());
    for (size_t n = 0; n < points.size(); ++n) {
        // CellOf shifts each coordinate by 1 before dividing, so components in [-1, 1] give
        // non-negative cells; with cell 0.1, an x of -0.95 gives floor(0.05 / 0.1) = 0.
        keys[n] = Key(CellOf(points[n].x), CellOf(points[n].y), CellOf(points[n].z));
    }
    order_.resize(points.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // The stable sort keeps indices ascending within each cell, so each cell becomes one
    // contiguous run of order_.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    cells_.reserve(points.size() / 2 + 1);
    for (uint32_t begin = 0; begin < order_.size();) {
        uint32_t end = begin + 1;
        while (end < order_.size() && keys[order_[end]] == keys[order_[begin]]) ++end;
        cells_.emplace(keys[order_[begin]], std::make_pair(begin, end));
        begin = end;
    }
}

long SkyGrid::Nearest(const Vec3& direction, double radius) const {
    long best = -1;
    double bestDistance = 0;
    ForEachWithin(direction, radius, [&](uint32_t index) {
        const Vec3 d = points_[index] - direction;
        const double distance = d.Dot(d);
        // Squared distances are compared, and a tie keeps the point met first.
        if (best < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    });
    return best;
}

}  // namespace vantor::datagen
