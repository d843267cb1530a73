#include "astro/zone_clock.h"

#include <algorithm>
#include <cmath>

namespace vantor::astro {
namespace {

constexpr double kJulianDayOfUnixEpoch = 2440587.5;
// Years -9999 to 9999 keep the C library's broken-down time in range.
constexpr double kEarliestSeconds = -377705116800.0;
constexpr double kLatestSeconds = 253402300799.0;

}  // namespace

std::time_t SystemTimeOfJulianDay(JulianDay julianDay) {
    const double seconds = std::round((julianDay - kJulianDayOfUnixEpoch) * 86400.0);
    return static_cast<std::time_t>(std::clamp(seconds, kEarliestSeconds, kLatestSeconds));
}

bool FollowZone(CivilTime& clock, const ZoneOffsetLookup& offsetAt) {
    const JulianDay instant = clock.julianDay();
    const std::optional<double> zone = offsetAt(instant);
    if (!zone) return false;
    if (*zone == clock.zone()) return true;
    CivilTime moved = clock;
    if (!moved.SetZone(*zone) || !moved.SetJulianDay(instant)) return false;
    clock = moved;
    return true;
}

bool SetZoneDateTime(CivilTime& clock, int day, int month, int year, int hours, int minutes,
                     int seconds, const ZoneOffsetLookup& offsetAt) {
    CivilTime universal;
    if (!universal.SetDateTime(day, month, year, hours, minutes, seconds)) return false;
    // The fields read as UT, and the zone's offsets a day before and after:
    // no zone changes its offset twice within two days.
    const JulianDay fieldsAsUT = universal.julianDay();
    const std::optional<double> before = offsetAt(fieldsAsUT - 1.0);
    const std::optional<double> after = offsetAt(fieldsAsUT + 1.0);
    if (!before || !after) return false;
    const auto readWith = [&](double zone, CivilTime& out) {
        out = clock;
        return out.SetZone(zone) && out.SetDateTime(day, month, year, hours, minutes, seconds);
    };
    const auto holds = [&](double zone, CivilTime& out) {
        return readWith(zone, out) && offsetAt(out.julianDay()) == zone;
    };
    // A time that exists twice is taken with the offset before the change
    // (the earlier instant), one that does not exist with the offset before
    // it too, and then shown on the zone's clock after the change.
    CivilTime local;
    if (!holds(*before, local) && !holds(*after, local) && !readWith(*before, local)) return false;
    if (!FollowZone(local, offsetAt)) return false;
    clock = local;
    return true;
}

}  // namespace vantor::astro
