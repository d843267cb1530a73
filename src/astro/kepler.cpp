#include "astro/kepler.h"

#include <cmath>

#include "astro/angles.h"

namespace vantor::astro {

double SolveKepler(double meanAnomaly, double eccentricity) {
    // Reduce M to (−π, π]; E keeps the same whole turns.
    const double turns = std::round(meanAnomaly / (2.0 * kPi));
    const double m = meanAnomaly - turns * 2.0 * kPi;
    const double e = eccentricity;
    // Starting at π for high eccentricities keeps Newton's method monotone.
    double E = e < 0.8 ? m : (m < 0 ? -kPi : kPi);
    for (int k = 0; k < 50; ++k) {
        const double f = E - e * std::sin(E) - m;
        const double step = f / (1.0 - e * std::cos(E));
        E -= step;
        if (std::fabs(step) < 1e-15) break;
    }
    return E + turns * 2.0 * kPi;
}

}  // namespace vantor::astro
