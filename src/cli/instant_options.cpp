/*
 * Turns --utc or --tt into a zone-0 CivilTime for the position commands. CalendarInstant parses
 * the text and checks that the day exists and the year is supported. ClockFromInstantOptions then
 * either sets the UT fields directly, or builds a TT Julian day and converts it to UT. With
 * neither option it uses the current time. A clock that refuses the value is reported with the
 * supported-years message.
 */
#include "cli/instant_options.h"

#include <string>

namespace vantor::cli {
namespace {

// The checks run in order: syntax in ParseDateTime, then the calendar (2023-02-29 fails here),
// then the ephemeris year range.
DateTimeFields CalendarInstant(const std::string& text, std::string_view option) {
    const DateTimeFields f = ParseDateTime(text, option);
    if (!astro::IsValidDate(f.day, f.month, f.year)) {
        throw UsageError(std::string(option) + ": no such day in the calendar: \"" + text + "\"");
    }
    if (!astro::IsSupportedYear(f.year)) throw UsageError(OutsideSupportedYears(option, text));
    return f;
}

}  // namespace

std::string OutsideSupportedYears(std::string_view option, std::string_view text) {
    return std::string(option) + ": outside the years " + std::to_string(astro::kEarliestYear) +
           " to " + std::to_string(astro::kLatestYear) + " that the ephemeris covers: \"" +
           std::string(text) + "\"";
}

astro::CivilTime ClockFromInstantOptions(const ParsedArguments& args) {
    astro::CivilTime clock;  // zone 0: the fields are UT
    const auto utc = args.Value("utc");
    const auto tt = args.Value("tt");
    // Both options describe a single instant, so giving both is a usage error rather than one
    // silently winning.
    if (utc && tt) throw UsageError("--utc and --tt name the same instant: give only one");
    if (utc) {
        const DateTimeFields f = CalendarInstant(*utc, "--utc");
        if (!clock.SetDateTime(f.day, f.month, f.year, f.hour, f.minute, f.second))
            throw UsageError(OutsideSupportedYears("--utc", *utc));
    } else if (tt) {
        const DateTimeFields f = CalendarInstant(*tt, "--tt");
        // The time of day as a fraction of a day, for example 18:00:00 gives 64800 / 86400 = 0.75.
        const double dayFraction = (f.hour * 3600.0 + f.minute * 60.0 + f.second) / 86400.0;
        // The fields are read as TT and converted to a UT Julian day before being set, so the
        // clock holds UT in every branch.
        if (!clock.SetJulianDay(astro::UniversalFromTerrestrial(
                astro::JulianDayFromCalendar(f.day, f.month, f.year, dayFraction, 0.0))))
            throw UsageError(OutsideSupportedYears("--tt", *tt));
    } else {
        clock.SetNow();
    }
    return clock;
}

}  // namespace vantor::cli
