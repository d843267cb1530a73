// Small vector geometry for the catalogue generator: directions on the sky as
// unit vectors of the J2000 equatorial frame (x toward RA 0h, z toward the
// north pole), and a grid that finds the neighbours of a direction quickly.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantor::datagen {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegree = kPi / 180.0;
inline constexpr double kArcsecond = kDegree / 3600.0;
// Milliarcseconds per year to radians per Julian century.
inline constexpr double kMasPerYearToRadPerCentury = 100.0 / 206264806.2470964;

struct Vec3 {
    double x = 0, y = 0, z = 0;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    Vec3 Normalized() const { return *this * (1.0 / Length()); }
};

// Right ascension in [0, 2pi) and declination of a direction (any length).
inline double RightAscensionOf(const Vec3& v) {
    const double ra = std::atan2(v.y, v.x);
    return ra < 0 ? ra + 2 * kPi : ra;
}
inline double DeclinationOf(const Vec3& v) {
    return std::asin(v.z / v.Length());
}
inline Vec3 DirectionOf(double ra, double dec) {
    return {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

// Angle between two unit vectors, accurate for small separations.
inline double Separation(const Vec3& a, const Vec3& b) {
    return 2.0 * std::asin(std::min(1.0, (a - b).Length() / 2.0));
}

// Buckets unit vectors into cubic cells of edge `cell`. A search radius of at
// most half the cell edge touches at most eight cells; larger radii work too,
// they only visit more cells.
class SkyGrid {
  public:
    SkyGrid(std::span<const Vec3> points, double cell);

    // Calls visit(index) for every stored point within `radius` (radians) of
    // `direction`.
    template <typename Visit>
    void ForEachWithin(const Vec3& direction, double radius, Visit&& visit) const;

    // Index of the nearest stored point within `radius`, or -1.
    long Nearest(const Vec3& direction, double radius) const;

  private:
    int64_t CellOf(double coordinate) const {
        return static_cast<int64_t>(std::floor((coordinate + 1.0) / cell_));
    }
    static uint64_t Key(int64_t i, int64_t j, int64_t k) {
        return (static_cast<uint64_t>(i) << 42) | (static_cast<uint64_t>(j) << 21) |
               static_cast<uint64_t>(k);
    }

    std::span<const Vec3> points_;
    double cell_;
    std::vector<uint32_t> order_;  // point indices grouped by cell
    std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> cells_;  // key -> [begin, end)
};

template <typename Visit>
void SkyGrid::ForEachWithin(const Vec3& direction, double radius, Visit&& visit) const {
    // The chord of a small angle is practically the angle itself.
    const double chord = 2.0 * std::sin(radius / 2.0);
    const double chord2 = chord * chord;
    for (int64_t i = CellOf(direction.x - chord); i <= CellOf(direction.x + chord); ++i) {
        for (int64_t j = CellOf(direction.y - chord); j <= CellOf(direction.y + chord); ++j) {
            for (int64_t k = CellOf(direction.z - chord); k <= CellOf(direction.z + chord); ++k) {
                const auto found = cells_.find(Key(i, j, k));
                if (found == cells_.end()) continue;
                for (uint32_t n = found->second.first; n < found->second.second; ++n) {
                    const uint32_t index = order_[n];
                    const Vec3 d = points_[index] - direction;
                    if (d.Dot(d) <= chord2) visit(index);
                }
            }
        }
    }
}

}  // namespace vantor::datagen
