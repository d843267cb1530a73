/*
 * Computes apparent magnitudes of minor bodies from the Sun and Earth distances. The record's form
 * and slope choose between the H,G phase law and the comet total-magnitude law.
 */
#include "minor/magnitude.h"

#include <cmath>

namespace vantor::minor {

double AsteroidMagnitudeHG(double r, double delta, double beta, double H, double G) {
    // fabs makes the sign of the phase angle irrelevant.
    const double t = std::tan(0.5 * std::fabs(beta));
    // 0^p is 0 for the positive powers here: full phase gives Φ1 = Φ2 = 1.
    const double phi1 = t > 0 ? std::exp(-3.33 * std::exp(0.63 * std::log(t))) : 1.0;
    const double phi2 = t > 0 ? std::exp(-1.87 * std::exp(1.22 * std::log(t))) : 1.0;
    const double phase = (1.0 - G) * phi1 + G * phi2;
    // Written negated so a NaN phase also gives NaN.
    if (!(phase > 0)) return std::nan("");
    return H + 5.0 * std::log10(r * delta) - 2.5 * std::log10(phase);
}

double CometMagnitude(double r, double delta, double g, double kappa) {
    return g + 5.0 * std::log10(delta) + 2.5 * kappa * std::log10(r);
}

std::optional<double> MinorBodyMagnitude(const OrbitDataDisk& record, double r, double delta,
                                         double phaseAngle) {
    const double absolute = record.absMag100 / 100.0;
    double m;
    if (record.IsCometForm()) {
        // A zero slope means none was given, and 4 is used instead.
        const double kappa = record.slope100 != 0 ? record.slope100 / 100.0 : 4.0;
        m = CometMagnitude(r, delta, absolute, kappa);
    } else if (record.slope100 == 0) {
        m = CometMagnitude(r, delta, absolute, 4.0);
    } else {
        m = AsteroidMagnitudeHG(r, delta, phaseAngle, absolute, record.slope100 / 100.0);
    }
    // A zero r or delta makes log10 give -infinity, so such input yields an empty result.
    if (!std::isfinite(m)) return std::nullopt;
    return m;
}

}  // namespace vantor::minor
