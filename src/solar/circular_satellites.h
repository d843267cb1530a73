// The two satellites with built-in circular orbits: Triton on its classical
// elements of the 1950 epoch, Charon on Pluto's equator turning with Pluto.
// Triton's circle places it wherever its fitted series do not reach.
// Charon's circle is the classical model, kept as a check: beyond its series
// Charon follows its fitted mean elements, which stay within 10 km of the
// JPL orbit where the circle drifts by thousands.
//
// Against the JPL ephemerides (through Swiss Ephemeris), 1850 to 2050 for
// Triton and 1900 to 2100 for Charon:
// - Triton within 17,000 km (0.8″ at Neptune's opposition);
// - Charon within 3,100 km (0.15″ at Pluto's closest), growing from 300 km
//   around 1990 as Pluto's rotation model drifts away from the orbit.
#pragma once

#include "astro/vector.h"

namespace vantor::solar {

inline constexpr double kTritonRadiusKm = 354800.0;
inline constexpr double kCharonRadiusKm = 19405.0;

// Charon's share of the Pluto–Charon mass (GM 105.88 of 975.5 km³/s²): the
// offset of Pluto's centre from the barycentre is −this × Charon's offset.
inline constexpr double kCharonMassFraction = 0.1085;
// Triton's share of Neptune's system mass.
inline constexpr double kTritonMassFraction = 2.09e-4;

// Offsets from the planet's centre, J2000 equator, AU, at JD (TT).
astro::Vector3 TritonOffset(double julianDayTT);
astro::Vector3 CharonOffset(double julianDayTT);

}  // namespace vantor::solar
