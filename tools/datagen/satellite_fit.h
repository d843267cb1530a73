// Fitting a satellite's tabulated positions with the piecewise series of
// the satellite files (solar/satellite_series.h).
//
// Each record is fitted on its own span by linear least squares: a cubic in
// τ plus periodic terms whose frequencies are found one by one. Starting
// from the polynomial alone, the strongest line of the residual's
// periodogram (summed over the three coordinates) is located, refined and
// added with amplitudes multiplied by τ^0..τ^(powers−1) (slowly precessing
// orbits and drifting perturbations keep one frequency per span), and the
// whole basis is fitted again, until the largest deviation on a denser set
// of check points is below the tolerance or the term budget is spent. The
// first line found is the orbital motion itself, later ones its harmonics
// (eccentricity) and the perturbations.
#pragma once

#include <functional>
#include <vector>

#include "astro/vector.h"
#include "solar/satellite_series.h"

namespace vantor::datagen {

struct SeriesFitOptions {
    double recordDays = 30.0;       // span of one record
    double highestFrequency = 1.0;  // radians per day searched for lines
    int mostFrequencies = 8;        // per record
    int powers = 3;                 // amplitudes × τ^0 .. τ^(powers − 1)
    double tolerance = 1e-8;        // AU, largest deviation aimed at
    int samplesPerCycle = 4;        // of the highest frequency
};

// The tabulated orbit: planetocentric J2000 equatorial vector (AU) at a JD (TT).
using OrbitSampler = std::function<astro::Vector3(double julianDayTT)>;

struct SeriesFitReport {
    double largestError = 0.0;  // AU, over the check points of every record
    double largestErrorAt = 0.0;
    size_t terms = 0;
};

// Fits the records of [first, last) into `group` (appended) and reports the
// largest deviation found on the check points.
SeriesFitReport FitSeriesGroup(const OrbitSampler& orbit, double first, double last,
                               const SeriesFitOptions& options, solar::SeriesGroup& group);

// Linear least squares by Householder reflections: the columns of `a`
// (rows × columns, row-major) times the solution fit each of the right-hand
// sides of `b` (rows × rhs, row-major). Columns that the others already span
// get zero. Exposed for the tests.
std::vector<double> SolveLeastSquares(std::vector<double> a, size_t rows, size_t columns,
                                      std::vector<double> b, size_t rhs);

}  // namespace vantor::datagen
