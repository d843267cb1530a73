/*
 * Builds one refraction table per weather and reads it back by linear interpolation. The table
 * holds 16385 samples of apparent minus true altitude, evenly spaced in the sine of the true
 * altitude from sin(−5°) to 1. RefractionTableFor keeps one table and rebuilds it when the
 * temperature or pressure changes.
 */
#include "chart/refraction_table.h"

#include <cmath>
#include <memory>

#include "astro/angles.h"
#include "astro/observer.h"

namespace vantor::chart {

namespace {

const double kFloorSine = std::sin(-5.0 * astro::kDegreesToRadians);
constexpr int kSamples = 16385;
const double kStep = (1.0 - kFloorSine) / (kSamples - 1);

}  // namespace

RefractionTable::RefractionTable(double temperature, double pressure)
    : temperature_(temperature), pressure_(pressure), values_(kSamples) {
    // Just above −5° the refraction sets in at once; the first sample is
    // that limit, so that the interpolation does not smear the step.
    for (int i = 0; i < kSamples; ++i) {
        // fmin keeps rounding from pushing the last sine above 1, where asin would fail.
        const double s = i == 0 ? kFloorSine + 1e-12 : std::fmin(1.0, kFloorSine + i * kStep);
        const double h = std::asin(s);
        values_[static_cast<size_t>(i)] = astro::ApparentAltitude(h, temperature, pressure) - h;
    }
}

double RefractionTable::AtSineOfTrueAltitude(double sine) const {
    // Written as a negation so that a NaN sine also yields 0.
    if (!(sine > kFloorSine)) return 0.0;
    const double x = (sine - kFloorSine) / kStep;
    const auto i = static_cast<size_t>(x);
    // A sine of 1 gives x = 16384, the final index, so that case takes the last value.
    if (i + 1 >= values_.size()) return values_.back();
    const double f = x - static_cast<double>(i);
    return values_[i] + f * (values_[i + 1] - values_[i]);
}

double RefractionTable::AtTrueAltitude(double altitude) const {
    return AtSineOfTrueAltitude(std::sin(altitude));
}

const RefractionTable& RefractionTableFor(double temperature, double pressure) {
    static std::unique_ptr<RefractionTable> table;
    // Exact comparison, so any change in either value rebuilds the table.
    if (!table || table->temperature() != temperature || table->pressure() != pressure) {
        table = std::make_unique<RefractionTable>(temperature, pressure);
    }
    return *table;
}

}  // namespace vantor::chart
