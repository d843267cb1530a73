// A clock that keeps the civil time of a named time zone: the zone's offset
// changes with daylight saving time, so it is looked up for the instant the
// clock shows. The lookup is the platform's tz database (the C library's in
// vantor-cli, Qt's in the desktop program).
#pragma once

#include <ctime>
#include <functional>
#include <optional>

#include "astro/time.h"

namespace vantor::astro {

// The zone's offset in hours east of Greenwich at an instant (UT); none when
// the zone is not known.
using ZoneOffsetLookup = std::function<std::optional<double>(JulianDay)>;

// The system clock's second nearest to a Julian day (UT), kept within the
// years the C library can show.
std::time_t SystemTimeOfJulianDay(JulianDay julianDay);

// Shows the clock's instant on the zone's clock for that instant: the
// instant stays, zone and fields follow. False, with the clock unchanged,
// when the lookup has no offset.
bool FollowZone(CivilTime& clock, const ZoneOffsetLookup& offsetAt);

// Sets the clock to a civil date and time of the zone. Next to a change of
// offset a time may exist twice (the earlier instant is taken) or not at all
// (it is read with the offset before the change, so 02:30 on the night the
// clocks go from 02:00 to 03:00 becomes 03:30).
bool SetZoneDateTime(CivilTime& clock, int day, int month, int year, int hours, int minutes,
                     int seconds, const ZoneOffsetLookup& offsetAt);

}  // namespace vantor::astro
