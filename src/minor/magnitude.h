// The brightness of asteroids and comets. Asteroids follow the IAU H,G
// phase law (Bowell et al. 1989, in Asteroids II, p. 549); comets the total
// magnitude law m = g + 5 log Δ + 2.5 κ log r with their own activity slope
// κ (4 when the record gives none, the usual default of comet catalogues).
#pragma once

#include <optional>

#include "minor/orbit_record.h"

namespace vantor::minor {

// r and Δ in AU, the phase angle in radians. NaN where the law has no value
// (a slope G that makes the phase function negative).
double AsteroidMagnitudeHG(double r, double delta, double phaseAngle, double H, double G);
double CometMagnitude(double r, double delta, double g, double kappa);

// The record's magnitude by its form: comet-form records by the comet law
// with κ = slope100/100 (4 when 0); asteroid-form records by the H,G law,
// or by the comet law with κ = 4 when G is 0.00 (the marker of a comet
// kept in asteroid form). Empty when the result is not a finite number.
std::optional<double> MinorBodyMagnitude(const OrbitDataDisk& record, double r, double delta,
                                         double phaseAngle);

}  // namespace vantor::minor
