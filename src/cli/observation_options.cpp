/*
 * Turns the observation options into engine values: a site on the Earth, correction settings and
 * the body the observer stands on. It also holds the table of solar-body names used across the
 * commands. kSolarBodies lists planets in index order from Mercury at 0, and PlanetEnglishName and
 * the "sat:" parser both rely on that order. Out-of-range values and forbidden combinations are
 * reported as UsageError naming the option.
 */
#include "cli/observation_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "astro/angles.h"
#include "cli/minor_body_access.h"
#include "cli/place_options.h"
#include "shell/data_error.h"
#include "solar/satellites.h"

namespace vantor::cli {
namespace {

// The weather every site gets, 10 °C and 1010 mbar, as the header states.
constexpr double kDefaultTemperature = 10.0;
constexpr double kDefaultPressure = 1010.0;

// The positions matter: a planet's entry sits at its index plus 2, after the Sun and the Moon.
constexpr SolarBody kSolarBodies[] = {
    {"Sun", {solar::ObjectKind::Sun, 0}},        {"Moon", {solar::ObjectKind::Moon, 0}},
    {"Mercury", {solar::ObjectKind::Planet, 0}}, {"Venus", {solar::ObjectKind::Planet, 1}},
    {"Earth", {solar::ObjectKind::Planet, 2}},   {"Mars", {solar::ObjectKind::Planet, 3}},
    {"Jupiter", {solar::ObjectKind::Planet, 4}}, {"Saturn", {solar::ObjectKind::Planet, 5}},
    {"Uranus", {solar::ObjectKind::Planet, 6}},  {"Neptune", {solar::ObjectKind::Planet, 7}},
    {"Pluto", {solar::ObjectKind::Planet, 8}},
};

// The names --corrections takes, with the setting each switches on.
constexpr std::pair<std::string_view, bool astro::CorrectionSettings::*> kCorrectionNames[] = {
    {"topocentric", &astro::CorrectionSettings::ApplyTopocentric},
    {"refraction", &astro::CorrectionSettings::ApplyRefraction},
    {"extinction", &astro::CorrectionSettings::ApplyExtinction},
    {"precession", &astro::CorrectionSettings::ApplyPrecession},
    {"nutation", &astro::CorrectionSettings::ApplyNutation},
    {"propermotion", &astro::CorrectionSettings::ApplyProperMotion},
    {"lighttime", &astro::CorrectionSettings::ApplyLightTime},
    {"annual", &astro::CorrectionSettings::ApplyAnnualAberration},
    {"diurnal", &astro::CorrectionSettings::ApplyDiurnalAberration},
};

}  // namespace

// The unsigned char cast keeps std::tolower defined for bytes above 127.
std::string Lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A satellite by its name ("Io") or as "sat:PLANET:INDEX" ("sat:jupiter:0").
static std::optional<SolarBody> SatelliteNamed(std::string_view name) {
    // The lookup by name comes first, and the "sat:" form is parsed only when it finds nothing.
    std::optional<solar::SatelliteRef> found = solar::FindSatelliteByName(name);
    const std::string lower = Lowercase(name);
    // rfind from position 0 is a prefix test. Because it is applied to the lowercased text,
    // "SAT:Jupiter:0" is accepted too.
    if (!found && lower.rfind("sat:", 0) == 0) {
        // The search starts after "sat:". In "sat:jupiter:0" the colon is at 11, so the planet is
        // "jupiter" and the index text is "0".
        const auto colon = lower.find(':', 4);
        if (colon == std::string::npos) return std::nullopt;
        const std::string planetName = lower.substr(4, colon - 4);
        const std::string indexText = lower.substr(colon + 1);
        int planet = -1;
        // planet stays -1 when no planet's name matches, and the check below rejects it.
        for (const SolarBody& b : kSolarBodies)
            if (b.ref.kind == solar::ObjectKind::Planet && Lowercase(b.name) == planetName)
                planet = b.ref.index;
        // Allowing only up to three digits keeps std::stoi from throwing or overflowing. Allowing
        // digits only keeps the index non-negative.
        if (planet < solar::kFirstSatellitePlanet || indexText.empty() ||
            indexText.find_first_not_of("0123456789") != std::string::npos || indexText.size() > 3)
            return std::nullopt;
        const int index = std::stoi(indexText);
        if (index >= solar::PlanetSatelliteCount(planet)) return std::nullopt;
        found = solar::SatelliteRef{planet, index};
    }
    if (!found) return std::nullopt;
    // The shown name is the satellite's own name, not the text typed, and the object kind is
    // chosen by its planet.
    return SolarBody{solar::SatelliteName(found->planet, found->index),
                     {solar::SatelliteKind(found->planet), found->index}};
}

// The offset of 2 skips the Sun and the Moon, so 0 gives Mercury and 8 gives Pluto. The index is
// not range-checked.
std::string_view PlanetEnglishName(int index) {
    return kSolarBodies[static_cast<size_t>(index + 2)].name;
}

// A whole-name match that ignores case, so "mars" and "MARS" both give Mars. Satellites are
// searched only when no table entry matches.
std::optional<SolarBody> SolarBodyNamed(std::string_view name) {
    const std::string wanted = Lowercase(name);
    for (const SolarBody& b : kSolarBodies) {
        if (Lowercase(b.name) == wanted) return b;
    }
    return SatelliteNamed(name);
}

void LoadSeriesFiles() {
    if (auto error = solar::LoadSeriesFiles()) {
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    }
}

astro::CorrectionSettings CorrectionsFromOption(const std::optional<std::string>& option) {
    const astro::CorrectionSettings all;  // every one but extinction
    if (!option) return all;
    astro::CorrectionSettings none;
    // Clears every setting in the table through its member pointer, so "none" means exactly the
    // listed corrections are off.
    for (const auto& [name, setting] : kCorrectionNames) none.*setting = false;

    // Starting from none means the list turns on only the corrections it names.
    astro::CorrectionSettings chosen = none;
    std::stringstream list(*option);
    int items = 0;
    bool sawNone = false;
    // Splits on commas. An empty option gives no items, and a trailing comma adds none, but "a,,b"
    // yields an empty item that is rejected as unknown.
    for (std::string item; std::getline(list, item, ',');) {
        ++items;
        const std::string name = Lowercase(item);
        // "all" restores the defaults but keeps extinction if it was named earlier. Both
        // "extinction,all" and "all,extinction" therefore switch everything on.
        if (name == "all") {
            const bool extinction = chosen.ApplyExtinction;
            chosen = all;
            chosen.ApplyExtinction = extinction;
            continue;
        }
        if (name == "none") {
            sawNone = true;
            continue;
        }
        const auto* known = std::find_if(std::begin(kCorrectionNames), std::end(kCorrectionNames),
                                         [&](const auto& entry) { return entry.first == name; });
        if (known == std::end(kCorrectionNames)) {
            throw UsageError("--corrections: unknown correction \"" + item + "\"");
        }
        chosen.*(known->second) = true;
    }
    if (items == 0) throw UsageError("--corrections: empty list");
    if (sawNone) {
        // "none" is allowed only on its own, and "none,none" counts as two items and is rejected
        // too.
        if (items > 1) throw UsageError("--corrections: \"none\" cannot be combined with others");
        return none;
    }
    return chosen;
}

astro::Observer SiteFromOptions(const ParsedArguments& args) {
    // A place replaces --lat, --lon and --height entirely, and only the default weather is added.
    if (const auto place = PlaceFromOptions(args)) {
        astro::Observer site = place->site;
        SetObserverWeather(site, kDefaultTemperature, kDefaultPressure);
        return site;
    }
    astro::Observer site;
    const double latitude = args.Number("lat", kDefaultLatitude);
    const double longitude = args.Number("lon", kDefaultLongitude);
    const double height = args.Number("height", kDefaultHeight);
    if (!SetObserverLatitude(site, latitude * astro::kDegreesToRadians)) {
        throw UsageError("--lat: latitude out of range -90..90: " + *args.Value("lat"));
    }
    // This range is checked here because SetObserverLongitude's result is not checked.
    if (longitude < -360.0 || longitude > 360.0) {
        throw UsageError("--lon: east longitude out of range -360..360: " + *args.Value("lon"));
    }
    SetObserverLongitude(site, longitude * astro::kDegreesToRadians);
    // The floor test rejects fractional heights such as 46.5 before the integer cast would
    // truncate them.
    if (height != std::floor(height) || !SetObserverHeight(site, static_cast<int>(height))) {
        throw UsageError("--height: not whole metres in -1000..100000: " + *args.Value("height"));
    }
    SetObserverWeather(site, kDefaultTemperature, kDefaultPressure);
    return site;
}

solar::ObserverBody ObserverBodyFromOptions(const ParsedArguments& args) {
    // The observer stays on the Earth unless --observer names another body.
    solar::ObserverBody observerBody = solar::kObserverOnEarth;
    if (const auto name = args.Value("observer")) {
        if (const auto on = SolarBodyNamed(*name)) {
            observerBody = on->ref;
        } else if (const auto minor = FindMinorBodyNamed(*name)) {
            // Standing on an asteroid or comet of the orbit database.
            observerBody = {solar::ObjectKind::MinorBody, static_cast<int>(*minor)};
        } else {
            // The body is looked up first among the solar bodies by name, then in the orbit
            // database, so a planet's name always wins over a minor body's.
            throw UsageError("--observer: unknown body \"" + *name +
                             "\" (not the Sun, the Moon, a planet or a minor body of the orbit "
                             "database)");
        }
    }
    // Site options only make sense on the Earth, so they are rejected once the observer stands
    // elsewhere.
    if (!solar::IsOnEarth(observerBody) &&
        (args.Has("lat") || args.Has("lon") || args.Has("height") || args.Has("place"))) {
        throw UsageError(
            "--lat, --lon, --height and --place put a site on the Earth; not with --observer " +
            *args.Value("observer"));
    }
    return observerBody;
}

}  // namespace vantor::cli
