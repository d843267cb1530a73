// Kepler's equation, shared by every orbit built from elements (satellites
// on mean elements, minor bodies).
#pragma once

namespace vantor::astro {

// The eccentric anomaly E of an ellipse (0 ≤ e < 1) with M = E − e sin E,
// radians, to the last few units of double precision; Newton's method from
// a start that converges for every eccentricity below 1.
double SolveKepler(double meanAnomaly, double eccentricity);

}  // namespace vantor::astro
