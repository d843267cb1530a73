// The named time zones of the system's tz database ("Europe/Berlin"), read
// through the C library: the offset from Greenwich that a zone has at an
// instant, daylight saving time included.
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

namespace vantor::shell {

// True when the name is a zone of the database (a TZif file below
// $TZDIR or /usr/share/zoneinfo); names that climb out of it are refused.
bool IsKnownTimeZone(std::string_view zone);

// The zone's offset in hours east of Greenwich at the instant (seconds
// since 1970-01-01 00:00 UT); none for a zone the database does not know.
std::optional<double> TimeZoneOffsetHours(std::string_view zone, std::time_t at);

}  // namespace vantor::shell
