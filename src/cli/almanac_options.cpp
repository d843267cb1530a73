/*
 * Turns the almanac commands' shared options into values and formats the times they print. Each
 * parser reads its option through ParsedArguments, checks its range and throws a UsageError naming
 * the option and the offending text. Site values go through the observer setters, which report
 * out-of-range values by returning false. DateText and ClockText share one rounding to the minute
 * in the output zone, so a time near midnight gets a matching date and clock.
 */
#include "cli/almanac_options.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "cli/instant_options.h"
#include "shell/data_error.h"
#include "solar/state.h"

namespace vantor::cli {
namespace {

// The Royal Observatory, Greenwich, on an average day.
constexpr double kDefaultLatitude = 51.4769;
constexpr double kDefaultLongitude = -0.0005;
constexpr int kDefaultHeight = 46;
constexpr double kDefaultTemperature = 10.0;
constexpr double kDefaultPressure = 1010.0;

// The date and minute an instant rounds to in a zone.
astro::CalendarDate RoundedToMinute(astro::JulianDay julianDayUT, double zone) {
    // Shifts to zone time, rounds to the nearest minute and shifts back; the added 1e-9 day keeps
    // floating error from placing the rounded instant just before its minute. Example: 23:59:40 in
    // the zone rounds to 00:00 of the next day.
    const double minute = std::round((julianDayUT + zone / 24.0) * 1440.0) / 1440.0;
    return astro::CalendarFromJulianDay(minute - zone / 24.0 + 1e-9, zone);
}

}  // namespace

CalendarDay ParseCalendarDay(const std::string& text, std::string_view option) {
    // Reuses the date-time parser with a midnight time. That parser only bounds the day to 1..31,
    // so the calendar check below rejects dates such as 2023-02-30.
    const DateTimeFields f = ParseDateTime(text + "T00:00:00", option);
    if (!astro::IsValidDate(f.day, f.month, f.year)) {
        throw UsageError(std::string(option) + ": no such day in the calendar: \"" + text + "\"");
    }
    if (!astro::IsSupportedYear(f.year)) throw UsageError(OutsideSupportedYears(option, text));
    return {f.year, f.month, f.day};
}

double ZoneFromOptions(const ParsedArguments& args) {
    const double zone = args.Number("zone", 0.0);
    // The default 0 lies in range, so the message's *Value is reached only when --zone was given.
    if (zone < -14.0 || zone > 14.0) {
        throw UsageError("--zone: hours east of Greenwich out of range -14..14: " +
                         *args.Value("zone"));
    }
    return zone;
}

astro::Observer AlmanacSiteFromOptions(const ParsedArguments& args) {
    astro::Observer site;
    const double latitude = args.Number("lat", kDefaultLatitude);
    const double longitude = args.Number("lon", kDefaultLongitude);
    const double height = args.Number("height", kDefaultHeight);
    const double temperature = args.Number("temperature", kDefaultTemperature);
    const double pressure = args.Number("pressure", kDefaultPressure);
    // The setter checks the latitude in radians. The default lies in range, so *Value is reached
    // only for a given --lat.
    if (!SetObserverLatitude(site, latitude * astro::kDegreesToRadians)) {
        throw UsageError("--lat: latitude out of range -90..90: " + *args.Value("lat"));
    }
    // The longitude is range-tested here in degrees, before conversion.
    if (longitude < -360.0 || longitude > 360.0) {
        throw UsageError("--lon: east longitude out of range -360..360: " + *args.Value("lon"));
    }
    SetObserverLongitude(site, longitude * astro::kDegreesToRadians);
    // A fractional height such as 12.5 is refused before the int cast would truncate it.
    if (height != std::floor(height) || !SetObserverHeight(site, static_cast<int>(height))) {
        throw UsageError("--height: not whole metres in -1000..100000: " + *args.Value("height"));
    }
    if (!SetObserverWeather(site, temperature, pressure)) {
        throw UsageError("--temperature, --pressure: out of range (-100..100 °C, 0..1200 mbar)");
    }
    return site;
}

void LoadAlmanacSeries() {
    if (auto error = solar::LoadSeriesFiles()) {
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    }
}

std::string DateText(astro::JulianDay julianDayUT, double zone) {
    const astro::CalendarDate d = RoundedToMinute(julianDayUT, zone);
    char text[32];
    // Years BC keep a leading '-' in front of the zero-padded magnitude: 15 March of year −44
    // gives "-0044-03-15".
    std::snprintf(text, sizeof text, "%s%04d-%02d-%02d", d.year < 0 ? "-" : "", std::abs(d.year),
                  d.month, d.day);
    return text;
}

std::string ClockText(astro::JulianDay julianDayUT, double zone) {
    const astro::CalendarDate d = RoundedToMinute(julianDayUT, zone);
    // % 1440 wraps a fraction that rounds to a whole day back to 00:00. Example: 0.75 gives minute
    // 1080, "18:00".
    const long minute = std::lround(d.dayFraction * 1440.0) % 1440;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minute / 60, minute % 60);
    return text;
}

}  // namespace vantor::cli
