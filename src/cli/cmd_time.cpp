// vantor-cli time: the time scales and sidereal time of an instant.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "astro/angles.h"
#include "astro/instant_context.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "cli/commands.h"

namespace vantor::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"lon", true, "DEG  east longitude of the observer (default 0)"},
    {"json", false, "machine-readable output"},
};

constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kSecondsOfTimePerRadian = 86400.0 / astro::kTwoPi;

DateTimeFields ParseCalendarInstant(const std::string& text, std::string_view option) {
    const DateTimeFields f = ParseDateTime(text, option);
    if (!astro::IsValidDate(f.day, f.month, f.year)) {
        throw UsageError(std::string(option) + ": no such day in the calendar: \"" + text + "\"");
    }
    return f;
}

double JulianDayOfFields(const DateTimeFields& f) {
    const double dayFraction = (f.hour * 3600.0 + f.minute * 60.0 + f.second) / 86400.0;
    return astro::JulianDayFromCalendar(f.day, f.month, f.year, dayFraction, 0.0);
}

// UT = TT − ΔT, with ΔT taken at the UT instant; ΔT changes by well under a
// millisecond per day, so three rounds settle it.
double UniversalFromTerrestrial(double julianDayTT) {
    double ut = julianDayTT;
    for (int round = 0; round < 3; ++round) ut = julianDayTT - astro::DeltaT(ut) / 86400.0;
    return ut;
}

astro::CivilTime ClockFromArguments(const ParsedArguments& args) {
    astro::CivilTime clock;  // zone 0: the fields are UT
    const auto utc = args.Value("utc");
    const auto tt = args.Value("tt");
    if (utc && tt) throw UsageError("--utc and --tt name the same instant: give only one");
    if (utc) {
        const DateTimeFields f = ParseCalendarInstant(*utc, "--utc");
        clock.SetDateTime(f.day, f.month, f.year, f.hour, f.minute, f.second);
    } else if (tt) {
        const DateTimeFields f = ParseCalendarInstant(*tt, "--tt");
        clock.SetJulianDay(UniversalFromTerrestrial(JulianDayOfFields(f)));
    } else {
        clock.SetJulianDay(kUnixEpochJulianDay + double(std::time(nullptr)) / 86400.0);
    }
    return clock;
}

std::string IsoText(const astro::CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%04d-%02u-%02uT%02u:%02u:%02u", t.year() < 0 ? "-" : "",
                  std::abs(t.year()), t.month(), t.day(), t.hours(), t.minutes(), t.seconds());
    return text;
}

std::string LongitudeText(double longitude) {
    return astro::FormatDegrees(std::fabs(longitude)) + (longitude < 0 ? " W" : " E");
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int RunTime(const ParsedArguments& args) {
    const double longitudeDegrees = args.Number("lon", 0.0);
    if (longitudeDegrees < -360.0 || longitudeDegrees > 360.0) {
        throw UsageError("--lon: east longitude out of range -360..360: " + *args.Value("lon"));
    }
    const astro::CivilTime clock = ClockFromArguments(args);
    astro::Observer site;
    SetObserverLongitude(site, longitudeDegrees * astro::kDegreesToRadians);

    // The report shows the nutation whatever the project's settings are.
    astro::CorrectionSettings corrections;
    corrections.ApplyNutation = true;
    const astro::ScopedCorrections forced(corrections);
    astro::InstantContext context;
    astro::BuildInstantContext(context, clock, site);

    const double jd = clock.julianDay();
    const double gmst = astro::LocalSiderealTime(jd, 0.0, 0.0, 0.0);
    const double gast =
        astro::LocalSiderealTime(jd, 0.0, context.trueObliquity, context.nutationLongitude);
    const double lst = context.siderealTime;
    const double equationOfEquinoxes =
        context.nutationLongitude * std::cos(context.trueObliquity) * kSecondsOfTimePerRadian;
    const double nutationLongitude = context.nutationLongitude * astro::kRadiansToArcseconds;
    const double nutationObliquity = context.nutationObliquity * astro::kRadiansToArcseconds;

    if (args.Has("json")) {
        const nlohmann::json out = {
            {"utc", IsoText(clock)},
            {"jd_ut", jd},
            {"jd_tt", context.julianDayTT},
            {"delta_t", clock.deltaT()},
            {"lon_deg", longitudeDegrees},
            {"gmst_deg", gmst * astro::kRadiansToDegrees},
            {"gast_deg", gast * astro::kRadiansToDegrees},
            {"lst_deg", lst * astro::kRadiansToDegrees},
            {"mean_obliquity_deg", context.meanObliquity * astro::kRadiansToDegrees},
            {"true_obliquity_deg", context.trueObliquity * astro::kRadiansToDegrees},
            {"nutation_lon_arcsec", nutationLongitude},
            {"nutation_obl_arcsec", nutationObliquity},
            {"equation_of_equinoxes_s", equationOfEquinoxes},
        };
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    std::cout << "UT                     " << IsoText(clock) << '\n'
              << "Julian day (UT)        " << Fixed(jd, 6) << '\n'
              << "Julian day (TT)        " << Fixed(context.julianDayTT, 6) << '\n'
              << "TDT - UT               " << Fixed(clock.deltaT(), 2) << " s\n"
              << "Longitude              "
              << LongitudeText(longitudeDegrees * astro::kDegreesToRadians) << '\n'
              << "Greenwich mean ST      " << astro::FormatHours(gmst) << '\n'
              << "Greenwich apparent ST  " << astro::FormatHours(gast) << '\n'
              << "Local apparent ST      " << astro::FormatHours(lst) << '\n'
              << "Mean obliquity         " << astro::FormatDegrees(context.meanObliquity) << '\n'
              << "True obliquity         " << astro::FormatDegrees(context.trueObliquity) << '\n'
              << "Nutation in longitude  " << Fixed(nutationLongitude, 3) << "\"\n"
              << "Nutation in obliquity  " << Fixed(nutationObliquity, 3) << "\"\n"
              << "Equation of equinoxes  " << Fixed(equationOfEquinoxes, 3) << " s\n";
    return 0;
}

}  // namespace

extern const Command kTimeCommand{"time", "time scales, Julian days, sidereal time, nutation",
                                  kOptions, RunTime};

}  // namespace vantor::cli
