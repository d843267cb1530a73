// The occupancy map of a redraw: one pen number per chart pixel, so that a
// star is not drawn over a brighter one and labels can keep out of the way.
// It is the chart's own record of what it drew, independent of how the
// target antialiases its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::chart {

class OccupancyMap {
  public:
    // Every pixel holds `pen` (the background pen at the start of a redraw).
    OccupancyMap(int width, int height, int pen);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pen at a pixel; -1 outside the map.
    int Read(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    // Ignored outside the map.
    void Write(int x, int y, int pen) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = static_cast<uint8_t>(pen);
    }
    // The row y from column x on, for scanning boxes; the caller keeps
    // within the map.
    const uint8_t* Row(int x, int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    uint8_t* Row(int x, int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    // The pixels within `radius` of (x, y): the footprint of a filled circle.
    void FillCircle(int x, int y, int radius, int pen);
    void Clear(int pen);

  private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace vantor::chart
