#include "astro/angles.h"

#include <cmath>
#include <cstdio>

#include "astro/settings.h"

namespace vantor::astro {

double NormalizeAngle(double angle) {
    const double turns = angle * kOneOverTwoPi;
    const double reduced = (turns - std::floor(turns)) * kTwoPi;
    // A tiny negative angle leaves a fraction that rounds up to a full turn.
    return reduced < kTwoPi ? reduced : 0.0;
}

double DisplayAzimuth(double azimuthFromSouth, bool fromNorth) {
    if (!fromNorth) return azimuthFromSouth;
    return NormalizeAngle(azimuthFromSouth + kPi);
}

double DisplayAzimuth(double azimuthFromSouth) {
    return DisplayAzimuth(azimuthFromSouth, gDisplay.AzimuthFromNorth);
}

namespace {

struct Sexagesimal {
    unsigned long whole = 0;
    unsigned long minutes = 0;
    unsigned long seconds = 0;
    unsigned long tenths = 0;
};

// Splits a non-negative value into units, minutes, seconds and tenths of a
// second. The caller has already added half a tenth, so truncating every
// field rounds the text to the nearest tenth.
Sexagesimal SplitSexagesimal(double value) {
    Sexagesimal s;
    const double whole = std::floor(value);
    const double minutes = (value - whole) * 60.0;
    const double seconds = (minutes - std::floor(minutes)) * 60.0;
    const double tenths = (seconds - std::floor(seconds)) * 10.0;
    s.whole = static_cast<unsigned long>(whole);
    s.minutes = static_cast<unsigned long>(minutes);
    s.seconds = static_cast<unsigned long>(seconds);
    s.tenths = static_cast<unsigned long>(tenths);
    return s;
}

constexpr double kHalfTenthSecondInUnits = 0.05 / 3600.0;
// Texts are built only for angles a few turns large; anything beyond this is
// a caller's fault and is shown as not available rather than overflowing.
constexpr double kLargestFormattedUnits = 1e12;

}  // namespace

std::string FormatDegrees(double angle) {
    if (!std::isfinite(angle) || std::fabs(angle) * kRadiansToDegrees > kLargestFormattedUnits) {
        return "--";
    }
    const Sexagesimal s =
        SplitSexagesimal(std::fabs(angle) * kRadiansToDegrees + kHalfTenthSecondInUnits);
    char text[64];
    // The sign goes with the rounded text: an angle that rounds to zero has none.
    const bool negative = angle < 0 && (s.whole | s.minutes | s.seconds | s.tenths) != 0;
    std::snprintf(text, sizeof text, "%s%lu\u00B0%02lu'%02lu.%lu\"", negative ? "-" : "", s.whole,
                  s.minutes, s.seconds, s.tenths);
    return text;
}

std::string FormatHours(double angle) {
    if (!std::isfinite(angle)) return "--";
    double hours = NormalizeAngle(angle) * kRadiansToHours + kHalfTenthSecondInUnits;
    if (hours >= 24.0) hours -= 24.0;  // 23:59:59.96 rounds up to 00:00:00.0
    const Sexagesimal s = SplitSexagesimal(hours);
    char text[32];
    std::snprintf(text, sizeof text, "%02lu:%02lu:%02lu.%lu\"", s.whole, s.minutes, s.seconds,
                  s.tenths);
    return text;
}

}  // namespace vantor::astro
