// vantor-cli constellation: the constellation that contains a position.
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/time.h"
#include "catalog/constellation_identification.h"
#include "catalog/constellation_names.h"
#include "cli/commands.h"
#include "cli/json_output.h"

namespace vantor::cli {
namespace {

// Option table for the command. --ra, --dec and --equinox-jd are read as numbers below, while
// --json is only tested for presence.
constexpr OptionSpec kOptions[] = {
    {"ra", true, "DEG  right ascension, 0 to 360"},
    {"dec", true, "DEG  declination, -90 to +90"},
    {"equinox-jd", true, "JD  Julian day of the equinox of the position (default J2000.0)"},
    {"json", false, "machine-readable output"},
};

// Radians per degree. The position is given in degrees but passed to the lookup in radians, so 90°
// becomes about 1.5708.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Julian day of J2000.0. It is the default equinox when --equinox-jd is not given.
constexpr double kJulianDayJ2000 = 2451545.0;

// Returns the named option's number, or throws a UsageError naming the option when it was not
// given.
double Required(const ParsedArguments& args, std::string_view name) {
    const auto value = args.Number(name);
    if (!value) throw UsageError("--" + std::string(name) + " is required");
    return *value;
}

int RunConstellation(const ParsedArguments& args) {
    // The command takes no positional arguments, and the first stray one is quoted in the error.
    if (!args.Positionals().empty()) {
        throw UsageError("unexpected argument \"" + args.Positionals().front() + "\"");
    }
    const double ra = Required(args, "ra");
    const double dec = Required(args, "dec");
    // Both bounds are inclusive, so 0 and 360 are each accepted for --ra, and -90 and +90 for
    // --dec.
    if (ra < 0 || ra > 360) throw UsageError("--ra must lie between 0 and 360 degrees");
    if (dec < -90 || dec > 90) throw UsageError("--dec must lie between -90 and +90 degrees");
    const double equinox = args.Number("equinox-jd", kJulianDayJ2000);
    // The equinox must lie in the span the time routines support. The error spells out that span
    // both as Julian days and as years.
    if (!astro::IsSupportedJulianDay(equinox)) {
        throw UsageError("--equinox-jd must lie between " +
                         std::to_string(astro::EarliestJulianDay()) + " and " +
                         std::to_string(astro::LatestJulianDay()) + " (the years " +
                         std::to_string(astro::kEarliestYear) + " to " +
                         std::to_string(astro::kLatestYear) + ")");
    }
    // Declination comes first, then right ascension, both in radians, then the equinox as
    // centuries from J2000. For example, --ra 90 --dec 30 passes about 0.5236 and 1.5708.
    const std::string_view abbreviation =
        catalog::ConstellationAt(dec * kDegree, ra * kDegree, astro::CenturiesSinceJ2000(equinox));
    // The index picks the Latin name and is read only in the JSON branch; plain output prints just
    // the abbreviation.
    const auto index = catalog::ConstellationIndexOfAbbreviation(abbreviation);
    if (args.Has("json")) {
        const nlohmann::json out = {{"ra_deg", ra},
                                    {"dec_deg", dec},
                                    {"equinox_jd", equinox},
                                    {"abbreviation", abbreviation},
                                    {"name", catalog::ConstellationLatinNames()[*index]}};
        PrintJson(out);
    } else {
        std::cout << abbreviation << '\n';
    }
    return 0;
}

}  // namespace

// Registers the command with its name, help text, options and handler. The extern const gives the
// object external linkage, so other files can refer to it.
extern const Command kConstellationCommand{
    "constellation", "the constellation that contains a position (--ra, --dec in degrees)",
    kOptions, RunConstellation};

}  // namespace vantor::cli
