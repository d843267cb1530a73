// The Milky Way outline (Data/mw.data): points along the two edges of the
// band, 16 big-endian bytes each (declination, right ascension, radians,
// J2000), and the fixed table that cuts the band into seven areas. The
// first part of the file runs along one edge of the galaxy; the second
// part, read backwards, along the other; consecutive areas share their end
// points.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantor::catalog {

inline constexpr size_t kMilkyWayPointSize = 16;
inline constexpr int kMilkyWayAreaCount = 7;
// The area table: area j runs over points A[j] .. A[j+1] + 1 of the first
// edge, then B[j+1] - 1 .. B[j] of the second.
inline constexpr std::array<size_t, 8> kMilkyWayAreaStartA{0, 43, 58, 87, 100, 210, 280, 305};
inline constexpr std::array<size_t, 8> kMilkyWayAreaStartB{488, 471, 456, 422, 412, 371, 350, 308};
// The table reaches point 488: a file must hold at least this many points.
inline constexpr size_t kMilkyWayMinimumPoints = 489;

struct MilkyWayPoint {
    double declination = 0;
    double rightAscension = 0;
};

struct MilkyWayFileResult {
    std::optional<std::vector<MilkyWayPoint>> points;
    std::string error;
};

// A whole number of points, at least the table's 489, every one an angle.
MilkyWayFileResult ParseMilkyWayFile(std::span<const uint8_t> bytes);

// The point numbers of area j (0 to 6) in drawing order.
std::vector<size_t> MilkyWayArea(int area);

}  // namespace vantor::catalog
