// A Chebyshev approximation of one body's series over an interval, for
// searches that evaluate the Sun or the Moon many times in a short span
// (seasons, lunar phases, eclipses). Fitting costs n + 1 series evaluations;
// each evaluation afterwards costs a few multiplications.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "astro/vector.h"
#include "solar/series_format.h"

namespace vantor::solar {

// The highest degree the fit supports (its cosine table has 2n + 2 entries).
inline constexpr uint32_t kLargestReaderDegree = 14;

struct EphemerisReader {
    uint32_t degree = 0;
    double start = 0.0;  // T, Julian centuries TT
    double end = 0.0;
    // degree + 1 coefficient triples (r, latitude, longitude).
    std::vector<astro::SphericalTriple> coefficients;
};

enum class ReaderBody {
    Sun,     // the geocentric Sun (SunGeocentric)
    Moon,    // the geocentric Moon (MoonGeocentric), ecliptic of date
    Planet,  // a planet's heliocentric triple (PlanetHeliocentric)
};

// Sets the degree and interval; false (and the reader unchanged) for a
// degree above kLargestReaderDegree or an empty or non-finite interval.
bool InitEphemerisReader(EphemerisReader& reader, uint32_t degree, double start, double end);

// Fits the reader to the body on its interval.
void PrepareEphemerisReader(EphemerisReader& reader, ReaderBody body,
                            PlanetIndex planet = PlanetIndex::Earth);

// The fitted triple at T. The longitude is continuous across the interval
// and may lie outside [0, 2π); outside the interval the fit extrapolates.
astro::SphericalTriple EvaluateEphemerisReader(const EphemerisReader& reader, double centuriesTT);

}  // namespace vantor::solar
