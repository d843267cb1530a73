// Satellites on precessing mean elements: the built-in table of the small
// satellites of Jupiter, Saturn, Uranus and Neptune, and the same model for
// the fitted satellites outside the span of their series.
//
// The convention of the elements (the one of JPL's mean-element tables):
// the orbit lies on a Laplace plane given by its pole (right ascension and
// declination on the J2000 equator). The node Ω of the orbit is counted
// along the Laplace plane from the plane's ascending node on the J2000
// equator; ω is the argument of periapsis, counted from the orbit's node;
// the epoch column holds the mean anomaly M0. The mean motion n is that of
// the mean longitude λ = Ω + ω + M; the apsidal period is that of the
// longitude of periapsis ϖ = Ω + ω (prograde), the nodal period that of Ω
// (regressing). Positions solve Kepler's equation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "astro/vector.h"

namespace vantor::solar {

// One record of the table, 136 bytes.
struct SatelliteMeanElements {
    int32_t id = 0;  // catalogue identifier, 505 ... 808; 0 ends the table
    int32_t alignment = 0;
    double epoch = 0.0;        // JD (TT); 0 when no position is known
    double meanAnomaly = 0.0;  // M0 at epoch, degrees
    double meanMotion = 0.0;   // of the mean longitude, degrees per day
    double semiMajorAxisKm = 0.0;
    double eccentricity = 0.0;
    double argumentOfPeriapsis = 0.0;  // ω, degrees
    double node = 0.0;                 // Ω, degrees
    double inclination = 0.0;          // to the Laplace plane, degrees
    double apsidalPeriodYears = 0.0;   // of ϖ; 0 = fixed
    double nodalPeriodYears = 0.0;     // of Ω (regression); 0 = fixed
    double poleRightAscension = 0.0;   // of the Laplace plane, degrees, J2000
    double poleDeclination = 0.0;
    // Filled by the preparation: h = e sin ϖ, k = e cos ϖ, p = tan(i/2) sin Ω,
    // q = tan(i/2) cos Ω.
    std::array<double, 4> work{};
};
static_assert(sizeof(SatelliteMeanElements) == 136);

// A record prepared for evaluation: angles in radians, the mean longitude
// at epoch in place of M0, the rates per day, the working fields filled.
struct PreparedElements {
    SatelliteMeanElements record;  // the prepared form, see PrepareElements
    double meanLongitude = 0.0;    // λ0, radians
    double apsidalRate = 0.0;      // radians per day
    double nodalRate = 0.0;        // radians per day, negative for regression
    astro::RotationMatrix laplaceToJ2000;

    bool Known() const { return record.epoch != 0.0; }
};

PreparedElements PrepareElements(const SatelliteMeanElements& table);

// The built-in table, as written (degrees), in identifier order.
std::span<const SatelliteMeanElements> SatelliteElementTable();

// The start-up pass: prepares every record of the table once.
void PrepareSatelliteElements();
// The prepared record of an identifier; none for an unknown one or before
// the preparation.
const PreparedElements* FindSatelliteElements(int id);

// The satellite's offset from its planet's centre, J2000 equatorial, AU, at
// JD (TT).
astro::Vector3 MeanElementsOffset(const PreparedElements& elements, double julianDayTT);

}  // namespace vantor::solar
