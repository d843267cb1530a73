// Which constellation contains a position: the method of Roman (1987,
// "Identification of a Constellation From a Position"), whose 357 rows
// describe the official boundaries of 1930 for the equinox B1875.0. The
// position is precessed to that equinox and the rows are scanned in order;
// the first row whose right-ascension band and lower declination bound
// contain it names the constellation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vantor::catalog {

struct IdentificationRow {
    float rightAscensionLow;   // radians, B1875.0, inclusive
    float rightAscensionHigh;  // exclusive
    float declinationLow;      // inclusive
    int16_t constellation;     // index into IdentificationAbbreviations()
};

inline constexpr size_t kIdentificationRowCount = 357;
extern const std::array<IdentificationRow, kIdentificationRowCount> kIdentificationRows;

// The abbreviation ("UMi") of the constellation that contains the position;
// `centuries` is the equinox of the position in Julian centuries from
// J2000.0 (0 for a J2000 place). Always finds one: the last row takes what
// is left around the south pole.
std::string_view ConstellationAt(double declination, double rightAscension, double centuries);

// The equinox of the boundaries, B1875.0, in Julian centuries from J2000.0.
double BoundaryEquinoxCenturies();

}  // namespace vantor::catalog
