// vantor-cli time: the time scales and sidereal time of an instant.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "astro/angles.h"
#include "astro/instant_context.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "cli/commands.h"
#include "cli/instant_options.h"
#include "cli/json_output.h"
#include "cli/place_options.h"

namespace vantor::cli {
namespace {

// The options RunTime reads. --utc or --tt fix the instant through ClockFromInstantOptions. --lon
// or --place give the longitude of the local sidereal time. --json chooses JSON output over the
// aligned text table.
constexpr OptionSpec kOptions[] = {
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"lon", true, "DEG  east longitude of the observer (default 0)"},
    kPlaceOption,
    {"json", false, "machine-readable output"},
};

// A full turn of 2π radians is 86400 seconds of time, so one radian is about 13751 s; this turns
// the equation of the equinoxes from radians into seconds.
constexpr double kSecondsOfTimePerRadian = 86400.0 / astro::kTwoPi;

// The year is written as its sign followed by at least four digits, so year -44 prints as "-0044"
// and 2024 as "2024"; the seconds field is printed as a whole number.
std::string IsoText(const astro::CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%04d-%02u-%02uT%02u:%02u:%02u", t.year() < 0 ? "-" : "",
                  std::abs(t.year()), t.month(), t.day(), t.hours(), t.minutes(), t.seconds());
    return text;
}

// The argument is in radians, as FormatDegrees also takes for the obliquities below. The sign
// becomes a side letter: -0.0005° gives the formatted 0.0005° followed by " W", and 0 counts as
// east.
std::string LongitudeText(double longitude) {
    return astro::FormatDegrees(std::fabs(longitude)) + (longitude < 0 ? " W" : " E");
}

// Fixed-point text with `decimals` digits after the point, for example Fixed(1.0523, 3) gives
// "1.052".
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int RunTime(const ParsedArguments& args) {
    const std::optional<ChosenPlace> place = PlaceFromOptions(args);
    // A --place brings its own longitude in degrees. Without one, --lon is read, and it defaults
    // to 0, which is Greenwich.
    const double longitudeDegrees = place ? place->match.longitudeDeg : args.Number("lon", 0.0);
    // Up to a full turn either way is accepted, so 350 and -10 both pass unchanged to the
    // observer.
    if (longitudeDegrees < -360.0 || longitudeDegrees > 360.0) {
        throw UsageError("--lon: east longitude out of range -360..360: " + *args.Value("lon"));
    }
    const astro::CivilTime clock = ClockFromInstantOptions(args);
    astro::Observer site;
    // Only the longitude is set here, because sidereal time depends on longitude alone; the other
    // observer fields keep their defaults.
    SetObserverLongitude(site, longitudeDegrees * astro::kDegreesToRadians);

    // The report shows the nutation whatever the project's settings are.
    astro::CorrectionSettings corrections;
    corrections.ApplyNutation = true;
    // The named guard keeps these settings in force until RunTime returns, so the context built
    // below includes nutation in its obliquity and sidereal time.
    const astro::ScopedCorrections forced(corrections);
    astro::InstantContext context;
    // This fills julianDayTT, the mean and true obliquity, both nutation terms and the local
    // apparent sidereal time, which all the values below read.
    astro::BuildInstantContext(context, clock, site);

    const double jd = clock.julianDay();
    // Longitude 0 with zero obliquity and zero nutation gives the mean sidereal time at Greenwich.
    // The same call with the true obliquity and the nutation in longitude adds the equation of the
    // equinoxes and gives the apparent time.
    const double gmst = astro::LocalSiderealTime(jd, 0.0, 0.0, 0.0);
    const double gast =
        astro::LocalSiderealTime(jd, 0.0, context.trueObliquity, context.nutationLongitude);
    // Unlike the two Greenwich values, this one includes the site's longitude.
    const double lst = context.siderealTime;
    // Δψ·cos ε in seconds of time. For example, Δψ = 17.2" (8.34e-5 rad) and ε = 23.44° give
    // 8.34e-5 × 0.9175 × 13751 ≈ 1.05 s.
    const double equationOfEquinoxes =
        context.nutationLongitude * std::cos(context.trueObliquity) * kSecondsOfTimePerRadian;
    const double nutationLongitude = context.nutationLongitude * astro::kRadiansToArcseconds;
    const double nutationObliquity = context.nutationObliquity * astro::kRadiansToArcseconds;

    // JSON gives every angle in decimal degrees, while the text output formats sidereal times as
    // hours through FormatHours.
    if (args.Has("json")) {
        nlohmann::json out = {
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
        // The place fields appear only with --place. "tz" is JSON null when the place has no named
        // zone, and "zone_hours" is the offset that LocalClock applied.
        if (place) {
            const astro::CivilTime local = place->LocalClock(clock);
            out["place"] = place->match.name;
            out["tz"] = place->match.timeZone.empty() ? nlohmann::json()
                                                      : nlohmann::json(place->match.timeZone);
            out["zone_hours"] = local.zone();
            out["local"] = IsoText(local);
        }
        PrintJson(out);
        return 0;
    }
    std::cout << "UT                     " << IsoText(clock) << '\n';
    if (place) {
        const astro::CivilTime local = place->LocalClock(clock);
        std::cout << "Place                  " << place->match.Description() << '\n'
                  << "Local time             " << IsoText(local) << "  (UTC"
                  << (local.zone() < 0 ? "" : "+") << local.zone()
                  << (place->match.timeZone.empty() ? "" : ", " + place->match.timeZone) << ")\n";
    }
    // Six decimals of a day are 0.0864 s, which is finer than the two decimals shown for ΔT.
    std::cout << "Julian day (UT)        " << Fixed(jd, 6) << '\n'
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

// External linkage lets commands.cpp declare this object and list it without including this file.
extern const Command kTimeCommand{"time", "time scales, Julian days, sidereal time, nutation",
                                  kOptions, RunTime};

}  // namespace vantor::cli
