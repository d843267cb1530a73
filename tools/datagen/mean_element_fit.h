// Precessing mean elements fitted to a tabulated satellite orbit: the model
// that carries a fitted satellite beyond the span of its series.
//
// The orbit is cut into short windows spread over the span. In each window
// the orbit's normal gives the node and inclination, and the true longitude,
// fitted as a mean longitude growing linearly plus the equation of centre
// 2e sin(λ − ϖ), gives the mean longitude, eccentricity and periapsis. The
// Laplace plane is the mean orbital plane of the span. Straight lines through
// the windows' values give the rates; the epoch is the span's middle.
#pragma once

#include "solar/satellite_elements.h"
#include "tools/datagen/satellite_fit.h"

namespace vantor::datagen {

// gm (km³/s²), when given, takes each window's elements from the osculating
// orbit at its middle instead: for eccentric orbits, where the equation of
// centre as a single sine does not hold.
solar::SatelliteMeanElements FitMeanElements(const OrbitSampler& orbit, double first, double last,
                                             double periodDays, double gm = 0.0);

// Largest distance (AU) between the elements' orbit and the tabulated one
// over the span.
double MeanElementsDeviation(const OrbitSampler& orbit, double first, double last,
                             const solar::SatelliteMeanElements& elements);

}  // namespace vantor::datagen
