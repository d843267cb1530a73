/*
 * Allocates the pen map row by row and clamps negative sizes to an empty map. Circular footprints
 * are drawn through Write, so their parts outside the map are dropped.
 */
#include "chart/occupancy.h"

#include <algorithm>

namespace vantor::chart {

OccupancyMap::OccupancyMap(int width, int height, int pen)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_),
              static_cast<uint8_t>(pen)) {}

// A radius of 0 marks one pixel; a negative radius marks none.
void OccupancyMap::FillCircle(int x, int y, int radius, int pen) {
    const int r2 = radius * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= r2) Write(x + dx, y + dy, pen);
        }
    }
}

void OccupancyMap::Clear(int pen) {
    std::fill(pixels_.begin(), pixels_.end(), static_cast<uint8_t>(pen));
}

}  // namespace vantor::chart
