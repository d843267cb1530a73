// A clock set from an instant on the Terrestrial Time scale, as the
// ephemerides and the published tables give their instants: the clock shows
// the UT instant whose TT is the one given.
#pragma once

#include <optional>

#include "astro/time.h"

namespace vantor::astro {

// The clock (zone 0) at the UT instant of julianDayTT; none outside the
// supported years.
inline std::optional<CivilTime> ClockAtTerrestrialTime(JulianDay julianDayTT) {
    CivilTime clock;
    if (!clock.SetJulianDay(UniversalFromTerrestrial(julianDayTT))) return std::nullopt;
    return clock;
}

}  // namespace vantor::astro
