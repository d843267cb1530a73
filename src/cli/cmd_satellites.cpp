// vantor-cli satellites: every satellite of a planet with its offsets from
// the planet's apparent centre, for a quick look at a planet's system, as
// seen from the centre of the Earth.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "astro/angles.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "cli/commands.h"
#include "cli/instant_options.h"
#include "cli/json_output.h"
#include "shell/data_error.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::cli {
namespace {

// --utc and --tt are read by ClockFromInstantOptions.
constexpr OptionSpec kOptions[] = {
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"json", false, "machine-readable output"},
};

// Order matches solar::PlanetIndex, since PlanetNamed's result is cast to it when the parent
// planet is computed. Earth is index 2.
constexpr const char* kPlanetNames[] = {"Mercury", "Venus",  "Earth",   "Mars", "Jupiter",
                                        "Saturn",  "Uranus", "Neptune", "Pluto"};

// Matches a whole planet name ignoring case, e.g. "JUPITER" gives 4; returns -1 when nothing
// matches.
int PlanetNamed(const std::string& name) {
    for (int p = 0; p < 9; ++p) {
        const std::string n = kPlanetNames[p];
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return p;
    }
    return -1;
}

// Formats with a fixed number of decimals into a 64-byte buffer; snprintf truncates anything
// longer.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Places the parent planet once, then each satellite relative to it, printing rows as it goes in
// text mode or one JSON document at the end.
int RunSatellites(const ParsedArguments& args) {
    const auto& names = args.Positionals();
    if (names.size() != 1) throw UsageError("satellites: name one planet (mars ... pluto)");
    const int planet = PlanetNamed(names[0]);
    // The -1 that PlanetNamed returns for an unknown name is below kFirstSatellitePlanet too, so
    // one test covers both cases.
    if (planet < solar::kFirstSatellitePlanet)
        throw UsageError("satellites: \"" + names[0] + "\" is not a planet with satellites");

    const astro::CivilTime clock = ClockFromInstantOptions(args);
    // Geocentric places with every correction: the view in a telescope,
    // without the few hundredths of a second a site on the Earth adds.
    astro::CorrectionSettings corrections;
    // These three settings, together with the otherwise default corrections, stay in force for the
    // rest of RunSatellites through the ScopedCorrections object.
    corrections.ApplyTopocentric = false;
    corrections.ApplyDiurnalAberration = false;
    corrections.ApplyRefraction = false;
    const astro::ScopedCorrections scoped(corrections);
    // A series or satellite file that fails to load ends the command with the startup-failure exit
    // code and the loader's message.
    if (auto error = solar::LoadSeriesFiles())
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    if (auto error = solar::LoadSatelliteFiles())
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    // A default site; with ApplyTopocentric off, the places computed for it are geocentric.
    astro::Observer site;
    astro::InstantContext context;
    solar::BodyState parent;
    // The parent's state is computed once and passed to every ComputeSatellite and
    // AspectOfSatellite call below.
    if (!solar::BuildInstantContext(context, clock, site) ||
        !solar::ComputePlanet(parent, static_cast<solar::PlanetIndex>(planet), context))
        throw CommandError("the planet cannot be placed", 1);

    // Filled only in JSON mode.
    nlohmann::json list = nlohmann::json::array();
    // In text mode the header goes out before the loop, because each row is printed as soon as it
    // is computed.
    if (!args.Has("json")) {
        std::cout << "Satellites of " << kPlanetNames[planet] << "  JD (TT) "
                  << Fixed(context.julianDayTT, 5) << "\n"
                  << "  id  name         east\"     north\"    mag   \n";
    }
    for (int index = 0; index < solar::PlanetSatelliteCount(planet); ++index) {
        solar::BodyState state;
        const bool known = solar::ComputeSatellite(state, planet, index, parent, context);
        const int id = solar::SatelliteCatalogueId(planet, index);
        const std::string name(solar::SatelliteName(planet, index));
        // A satellite with no orbit is still listed, as known false in JSON or as a note in text,
        // so the ids stay complete.
        if (!known) {
            if (args.Has("json")) {
                list.push_back({{"object", name},
                                {"satellite_index", index},
                                {"catalogue_id", id},
                                {"known", false}});
            } else {
                std::printf("  %3d %-12s  (no orbit known)\n", id, name.c_str());
            }
            continue;
        }
        // The offsets come in radians and are converted to arcseconds for both outputs.
        const solar::SatelliteAspect a = solar::AspectOfSatellite(state, parent, planet, index);
        const double east = a.offsetEast * astro::kRadiansToArcseconds;
        const double north = a.offsetNorth * astro::kRadiansToArcseconds;
        if (args.Has("json")) {
            list.push_back({{"object", name},
                            {"satellite_index", index},
                            {"catalogue_id", id},
                            {"known", true},
                            {"ra_deg", state.rightAscension * astro::kRadiansToDegrees},
                            {"dec_deg", state.declination * astro::kRadiansToDegrees},
                            {"magnitude", state.magnitude},
                            {"offset_east_arcsec", east},
                            {"offset_north_arcsec", north},
                            {"behind_planet", a.behindPlanet},
                            {"in_shadow", a.inShadow},
                            {"transiting", a.transiting}});
        } else {
            // Several flags can hold at once; each adds its own word.
            std::string notes;
            if (a.transiting) notes += " transit";
            if (a.behindPlanet) notes += " occulted";
            if (a.inShadow) notes += " eclipsed";
            std::printf("  %3d %-12s %9s %9s %6s %s\n", id, name.c_str(), Fixed(east, 2).c_str(),
                        Fixed(north, 2).c_str(), Fixed(state.magnitude, 1).c_str(), notes.c_str());
        }
    }
    // The JSON document is printed only after every satellite has been computed.
    if (args.Has("json")) {
        nlohmann::json out = {{"planet", kPlanetNames[planet]},
                              {"jd_ut", clock.julianDay()},
                              {"jd_tt", context.julianDayTT},
                              {"satellites", list}};
        PrintJson(out);
    }
    return 0;
}

}  // namespace

extern const Command kSatellitesCommand{
    "satellites", "every satellite of a planet with its offsets from the planet's centre", kOptions,
    RunSatellites};

}  // namespace vantor::cli
