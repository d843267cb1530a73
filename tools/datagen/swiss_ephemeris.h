// Read access to the JPL satellite ephemerides that Debian's swe-sat-data
// installs, through the Swiss Ephemeris library (Debian libswe-dev). Only
// the generator reads them; the program reads the series fitted from them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "astro/vector.h"

namespace vantor::datagen {

// The installed ephemeris files and their package versions.
struct SwissEphemerisFiles {
    std::filesystem::path directory;  // holds sepl_18.se1 and sat/
    std::string versions;             // "swe-basic-data 4.0-..., swe-sat-data 4.0-..."
};

// The installed files; throws DatagenError naming the missing package.
SwissEphemerisFiles InstalledSwissEphemeris();

// A body's heliocentric geometric position (J2000 equator, AU) at a JD (TT):
// a planet (Swiss Ephemeris numbers 0..9, the system barycentres) or a body
// of the planetary-moon files (9401 Phobos ... 9999 Pluto's centre).
// None where the files do not cover the instant.
std::optional<astro::Vector3> SwissHeliocentric(int body, double julianDayTT);

// The first and last whole JD (TT) + 0.5 at which the body can be computed,
// searched within [from, to].
struct DaySpan {
    double first = 0.0;
    double last = 0.0;
};
DaySpan SwissCoverage(int body, double from, double to);

}  // namespace vantor::datagen
