#include "cli/instant_options.h"

#include <string>

namespace vantor::cli {
namespace {

DateTimeFields CalendarInstant(const std::string& text, std::string_view option) {
    const DateTimeFields f = ParseDateTime(text, option);
    if (!astro::IsValidDate(f.day, f.month, f.year)) {
        throw UsageError(std::string(option) + ": no such day in the calendar: \"" + text + "\"");
    }
    return f;
}

// UT = TT − ΔT with ΔT taken at the UT instant; ΔT changes by well under a
// millisecond a day, so three rounds settle it.
double UniversalFromTerrestrial(double julianDayTT) {
    double ut = julianDayTT;
    for (int round = 0; round < 3; ++round) ut = julianDayTT - astro::DeltaT(ut) / 86400.0;
    return ut;
}

}  // namespace

astro::CivilTime ClockFromInstantOptions(const ParsedArguments& args) {
    astro::CivilTime clock;  // zone 0: the fields are UT
    const auto utc = args.Value("utc");
    const auto tt = args.Value("tt");
    if (utc && tt) throw UsageError("--utc and --tt name the same instant: give only one");
    if (utc) {
        const DateTimeFields f = CalendarInstant(*utc, "--utc");
        clock.SetDateTime(f.day, f.month, f.year, f.hour, f.minute, f.second);
    } else if (tt) {
        const DateTimeFields f = CalendarInstant(*tt, "--tt");
        const double dayFraction = (f.hour * 3600.0 + f.minute * 60.0 + f.second) / 86400.0;
        clock.SetJulianDay(UniversalFromTerrestrial(
            astro::JulianDayFromCalendar(f.day, f.month, f.year, dayFraction, 0.0)));
    } else {
        clock.SetNow();
    }
    return clock;
}

}  // namespace vantor::cli
