// The options the almanac commands share (riseset, calendar, eclipses,
// meteors): a calendar date, a time zone, a site on the Earth with its
// weather, and loading the series files; and the texts of their output.
#pragma once

#include <string>

#include "astro/observer.h"
#include "astro/time.h"
#include "cli/arguments.h"
#include "events/search.h"

namespace vantor::cli {

struct CalendarDay {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// "YYYY-MM-DD" (a leading '-' for years BC) that names a day of the
// calendar; a UsageError naming the option otherwise.
CalendarDay ParseCalendarDay(const std::string& text, std::string_view option);

// --zone H: hours east of Greenwich, −14..14 (default 0).
double ZoneFromOptions(const ParsedArguments& args);

// --lat, --lon, --height, --temperature, --pressure; Greenwich at 10 °C and
// 1010 mbar by default.
astro::Observer AlmanacSiteFromOptions(const ParsedArguments& args);

// The planetary and lunar series, or a CommandError with status 20.
void LoadAlmanacSeries();

// "YYYY-MM-DD" and "HH:MM" of an instant in a zone; the minute is rounded.
std::string DateText(astro::JulianDay julianDayUT, double zone);
std::string ClockText(astro::JulianDay julianDayUT, double zone);

}  // namespace vantor::cli
