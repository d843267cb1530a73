// vantor-cli chart: renders the sky chart to a PNG image, and optionally
// lists the chart position of everything drawn.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "chart/minor_bodies.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "chart/solar_system.h"
#include "chart/text.h"
#include "cli/commands.h"
#include "cli/instant_options.h"
#include "cli/json_output.h"
#include "cli/minor_body_access.h"
#include "cli/place_options.h"
#include "gui/qt_raster.h"
#include "minor/state.h"
#include "shell/locale.h"
#include "shell/message_catalogue.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::cli {
namespace {

// Options table for the chart subcommand; kPlaceOption comes from the shared place options.
constexpr OptionSpec kOptions[] = {
    {"out", true, "FILE.png  the picture to write (required)"},
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"lat", true, "DEG  geodetic latitude of the observer (default 51.4769, Greenwich)"},
    {"lon", true, "DEG  east longitude of the observer (default -0.0005)"},
    {"height", true, "M  height above sea level (default 46)"},
    kPlaceOption,
    {"mode", true, "equatorial|horizontal|solarsystem  chart mode (default horizontal)"},
    {"center", true,
     "A,B  centre in degrees: RA,Dec or Az,Alt (azimuth from the north), ecliptic longitude "
     "and latitude seen from another body; or a body's name (\"jupiter\", \"io\")"},
    {"observer", true, "BODY  the body the observer stands on (default earth; moon, mars, io ...)"},
    {"textures", true,
     "on|off  textured globes of the Sun, the Moon, planets and satellites "
     "(default on)"},
    {"fov", true, "DEG  field of view from top to bottom (default: the whole sky)"},
    {"size", true, "WxH  chart size in logical pixels (default 1600x1000)"},
    {"scale", true, "N  device pixels per logical pixel, 1 to 4 (default 1)"},
    {"maglimit", true, "N  faintest star magnitude, a whole number"},
    {"style", true, "0..5  star style (default 5: graded star shapes)"},
    {"brightness", true, "K  brightness offset: K magnitudes fainter reference (default 0)"},
    {"grid", true, "none|equatorial|ecliptic|horizontal|galactic  coordinate grid"},
    {"grid-spacing", true, "DEG  degrees between grid lines, a whole number (default 15)"},
    {"tycho", false, "also the Tycho-2 stars (fields of 30° or less)"},
    {"dso-limit", true, "N  faintest deep-sky magnitude, a whole number (default 10)"},
    {"dso-types", true,
     "LIST  deep-sky types drawn: comma list of galaxy, galaxycluster, opencluster, "
     "globular, nebula, planetary, dark, snr, clusternebula, other, untyped; all or none"},
    {"dso-count", true, "N  at most 10 x N deep-sky objects and labels, 1 to 50 (default 10)"},
    {"night", false, "night colours (red only)"},
    {"mirror-x", false, "mirror left-right"},
    {"mirror-y", false, "mirror top-bottom"},
    {"minor-limit", true, "MAG  faintest asteroid or comet drawn (default 12)"},
    {"positions", true, "FILE.json  chart positions of everything drawn"},
    {"json", false, "machine-readable summary"},
};

// Upper limit for each side in device pixels, checked after multiplying the logical size by
// --scale.
constexpr int kMaximumImageSide = 16384;

// A bound as the user would type it: "0.000277778", "180".
std::string NumberText(double value) {
    // %.6g keeps six significant digits, so the lower field bound 1.0/3600 prints as
    // "0.000277778".
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Reads a number, or the fallback when the option is absent, and checks it against inclusive
// bounds. It also serves non-angle values such as --minor-limit magnitudes.
double DegreesInRange(const ParsedArguments& args, std::string_view name, double fallback,
                      double low, double high) {
    const double value = args.Number(name, fallback);
    if (value < low || value > high) {
        throw UsageError("--" + std::string(name) + ": out of range " + NumberText(low) + ".." +
                         NumberText(high) + ": " + *args.Value(name));
    }
    return value;
}

// Unlike the approaches helper, this returns the fallback when the option is absent and parses the
// raw text itself, so the error can quote it.
int WholeNumber(const ParsedArguments& args, std::string_view name, int fallback, int low,
                int high) {
    const auto text = args.Value(name);
    if (!text) return fallback;
    const double value = ParseNumber(*text, "--" + std::string(name));
    if (value != std::floor(value) || value < low || value > high) {
        throw UsageError("--" + std::string(name) + ": expected a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high) + ": \"" + *text +
                         "\"");
    }
    return static_cast<int>(value);
}

// Splits at the first separator only, so "12.5,-30" gives (12.5, -30) and "1600x1000" gives (1600,
// 1000).
std::pair<double, double> ParsePair(const std::string& text, char separator,
                                    std::string_view what) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) {
        throw UsageError(std::string(what) + ": expected two numbers separated by '" + separator +
                         "': \"" + text + "\"");
    }
    return {ParseNumber(text.substr(0, at), what), ParseNumber(text.substr(at + 1), what)};
}

// The instant of --utc or --tt, shown in the locale's time zone.
astro::CivilTime ClockFromArguments(const ParsedArguments& args,
                                    const std::optional<ChosenPlace>& place) {
    // With a chosen place, the place turns the instant into its own local clock.
    astro::CivilTime clock = ClockFromInstantOptions(args);
    if (place) return place->LocalClock(clock);
    // Re-zones without moving the instant. The Julian day is read first, the zone changed, and the
    // Julian day set back.
    const double julianDay = clock.julianDay();
    clock.SetZone(shell::LocalTimeZoneHours());
    // At the very edge of the supported years the local date can fall outside.
    if (!clock.SetJulianDay(julianDay))
        throw UsageError(OutsideSupportedYears("--utc", args.Value("utc").value_or("")));
    return clock;
}

// A chosen place supplies the whole site, and --lat, --lon and --height are then ignored.
// Otherwise the defaults are the Greenwich figures from the option help.
astro::Observer SiteFromArguments(const ParsedArguments& args,
                                  const std::optional<ChosenPlace>& place) {
    if (place) return place->site;
    astro::Observer site;
    SetObserverLatitude(site,
                        DegreesInRange(args, "lat", 51.4769, -90, 90) * astro::kDegreesToRadians);
    SetObserverLongitude(
        site, DegreesInRange(args, "lon", -0.0005, -360, 360) * astro::kDegreesToRadians);
    // Height is taken in whole metres. SetObserverHeight can still refuse the value, which gives
    // its own message.
    if (!SetObserverHeight(site, WholeNumber(args, "height", 46, -1000, 100000))) {
        throw UsageError("--height: out of range -1000..100000");
    }
    return site;
}

// The chart mode defaults to horizontal; the match is exact and case-sensitive.
chart::ChartMode ModeFromArguments(const ParsedArguments& args) {
    const std::string mode = args.Value("mode").value_or("horizontal");
    if (mode == "equatorial") return chart::ChartMode::Equatorial;
    if (mode == "horizontal") return chart::ChartMode::Horizontal;
    if (mode == "solarsystem") return chart::ChartMode::SolarSystem;
    throw UsageError("--mode: expected equatorial, horizontal or solarsystem: \"" + mode + "\"");
}

// With no --grid, the grid follows the chart's mode. A named grid must match a table entry
// exactly.
chart::GridType GridFromArguments(const ParsedArguments& args, chart::ChartMode mode) {
    const auto text = args.Value("grid");
    if (!text) {
        // The chart's own frame.
        switch (mode) {
            case chart::ChartMode::Equatorial:
                return chart::GridType::Equatorial;
            case chart::ChartMode::Horizontal:
                return chart::GridType::Horizontal;
            case chart::ChartMode::SolarSystem:
                return chart::GridType::Ecliptic;
        }
    }
    static const std::pair<const char*, chart::GridType> kGrids[] = {
        {"none", chart::GridType::None},         {"equatorial", chart::GridType::Equatorial},
        {"ecliptic", chart::GridType::Ecliptic}, {"horizontal", chart::GridType::Horizontal},
        {"galactic", chart::GridType::Galactic},
    };
    for (const auto& [name, grid] : kGrids) {
        if (*text == name) return grid;
    }
    throw UsageError("--grid: expected none, equatorial, ecliptic, horizontal or galactic: \"" +
                     *text + "\"");
}

// A body of the solar system by name: the Sun, the Moon, a planet or a
// satellite.
std::optional<solar::ObjectRef> BodyNamed(const std::string& name) {
    // The fixed names are compared in lower case. Satellite lookup receives the name as typed.
    std::string lower = name;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    static constexpr const char* kPlanets[] = {"mercury", "venus",  "earth",   "mars", "jupiter",
                                               "saturn",  "uranus", "neptune", "pluto"};
    if (lower == "sun") return solar::ObjectRef{solar::ObjectKind::Sun, 0};
    if (lower == "moon") return solar::ObjectRef{solar::ObjectKind::Moon, 0};
    // The planet index is the position in kPlanets, so "earth" is planet 2.
    for (int p = 0; p < 9; ++p)
        if (lower == kPlanets[p]) return solar::ObjectRef{solar::ObjectKind::Planet, p};
    if (const auto s = solar::FindSatelliteByName(name))
        return solar::ObjectRef{solar::SatelliteKind(s->planet), s->index};
    return std::nullopt;
}

// The body's place at the instant for the current observer, in `context`.
solar::BodyState PlaceBody(const solar::ObjectRef& body, const astro::CivilTime& clock,
                           const astro::Observer& site, astro::InstantContext& context) {
    // Builds the instant context first, since every Compute call reads it. A satellite also needs
    // its parent planet's state, computed into a separate record.
    solar::BodyState state;
    if (!solar::BuildInstantContext(context, clock, site))
        throw CommandError("the observer's body cannot be placed", 1);
    bool ok = false;
    if (const auto satellite = solar::SatelliteOfObject(body)) {
        solar::BodyState parent;
        ok = solar::ComputePlanet(parent, static_cast<solar::PlanetIndex>(satellite->planet),
                                  context) &&
             solar::ComputeSatellite(state, satellite->planet, satellite->index, parent, context);
    } else if (body.kind == solar::ObjectKind::Sun) {
        ok = solar::ComputeSun(state, context);
    } else if (body.kind == solar::ObjectKind::Moon) {
        ok = solar::ComputeMoon(state, context);
    } else {
        ok = solar::ComputePlanet(state, static_cast<solar::PlanetIndex>(body.index), context);
    }
    if (!ok) throw CommandError("--center: the body cannot be placed", 1);
    return state;
}

// Points the solar-system view's camera at the body's heliocentric place,
// as the view draws it: seen from the Sun without corrections.
void LookAtBody(const solar::ObjectRef& body, const astro::CivilTime& clock,
                const astro::Observer& site) {
    // Every correction is switched off for the PlaceBody call below, so the target matches the
    // uncorrected heliocentric place the view draws.
    astro::CorrectionSettings none;
    none.ApplyTopocentric = none.ApplyRefraction = none.ApplyExtinction = false;
    none.ApplyPrecession = none.ApplyNutation = none.ApplyProperMotion = false;
    none.ApplyLightTime = none.ApplyAnnualAberration = none.ApplyDiurnalAberration = false;
    const astro::ScopedCorrections corrections(none);
    // Moves the observer to the Sun, and its destructor restores the saved body even when
    // PlaceBody throws.
    struct ObserverAtSun {
        solar::ObserverBody saved = solar::gObserverBody;
        ObserverAtSun() { solar::gObserverBody = {solar::ObjectKind::Sun, 0}; }
        ~ObserverAtSun() { solar::gObserverBody = saved; }
    } atSun;
    astro::InstantContext context;
    const solar::BodyState state = PlaceBody(body, clock, site, context);
    chart::gChartView.spaceTarget = astro::RectangularFromSpherical(state.heliocentric);
}

// Puts the body named by --center in the middle of the chart.
void CentreOnBody(const solar::ObjectRef& body, const astro::CivilTime& clock,
                  const astro::Observer& site) {
    // In solar-system mode the camera is aimed instead of the sky view.
    if (chart::gChartMode == chart::ChartMode::SolarSystem) return LookAtBody(body, clock, site);
    astro::InstantContext context;
    solar::BodyState state = PlaceBody(body, clock, site, context);
    chart::ChartView& view = chart::gChartView;
    // From another body the view uses ecliptic coordinates. On the Earth the view uses RA/Dec or
    // azimuth/altitude, depending on the mode.
    if (!solar::IsOnEarth(solar::gObserverBody)) {
        view.eclipticLongitude = state.geocentric.longitude;
        view.eclipticLatitude = state.geocentric.latitude;
    } else if (chart::gChartMode == chart::ChartMode::Equatorial) {
        view.equatorialLongitude = state.rightAscension;
        view.equatorialLatitude = state.declination;
    } else {
        // Horizontal coordinates need the context filled by PlaceBody, so they are added only
        // here.
        solar::FillHorizontal(state, context);
        view.horizontalLongitude = state.azimuth;
        view.horizontalLatitude = state.altitude;
    }
}

// The view of the chosen mode from --center and --fov.
void SetView(const ParsedArguments& args, chart::ChartMode mode) {
    // The view is reset on each call, so no earlier centre or field survives.
    chart::ChartView& view = chart::gChartView;
    view = chart::ChartView{};
    const auto centre = args.Value("center");
    const auto fov = args.Value("fov");
    // In solar-system mode, --center must name a body. --fov applies only when given, from 0.001
    // to 170 degrees.
    if (mode == chart::ChartMode::SolarSystem) {
        if (centre && !BodyNamed(*centre))
            throw UsageError(
                "--center: the solar-system view looks at a body (\"jupiter\"), not at a "
                "place on the sky");
        if (fov)
            view.spaceField =
                DegreesInRange(args, "fov", 90, 0.001, 170) * astro::kDegreesToRadians;
        return;
    }
    // The field ranges from one arcsecond to 180 degrees. It defaults to 180, the whole sky.
    const double field =
        DegreesInRange(args, "fov", 180, 1.0 / 3600, 180) * astro::kDegreesToRadians;
    double a = 0, b = 0;
    // This reads gObserverBody, so ApplyArguments must set --observer before calling SetView.
    if (!solar::IsOnEarth(solar::gObserverBody)) {
        // Seen from another body the chart is drawn on the J2000 ecliptic.
        if (centre && !BodyNamed(*centre)) {
            std::tie(a, b) = ParsePair(*centre, ',', "--center");
            if (b < -90 || b > 90)
                throw UsageError("--center: latitude out of range -90..90: " + *centre);
        }
        view.eclipticLongitude = astro::NormalizeAngle(a * astro::kDegreesToRadians);
        view.eclipticLatitude = b * astro::kDegreesToRadians;
        view.eclipticField = field;
        return;
    }
    // Only the field is set here. RunChart centres on the body after the series files load.
    if (centre && BodyNamed(*centre)) {
        if (mode == chart::ChartMode::Equatorial)
            view.equatorialField = field;
        else
            view.horizontalField = field;
        return;
    }
    if (centre) {
        std::tie(a, b) = ParsePair(*centre, ',', "--center");
        // Longitude is accepted from -360 to 360 before it is normalized.
        if (a < -360 || a > 360)
            throw UsageError("--center: longitude out of range -360..360: " + *centre);
        if (b < -90 || b > 90)
            throw UsageError("--center: latitude out of range -90..90: " + *centre);
    }
    if (mode == chart::ChartMode::Equatorial) {
        view.equatorialLongitude = astro::NormalizeAngle(a * astro::kDegreesToRadians);
        view.equatorialLatitude = b * astro::kDegreesToRadians;
        view.equatorialField = field;
    } else {
        // The chart's azimuth is measured from the south, so east, 90, becomes -90 degrees before
        // normalizing. With no --center, the horizontal centre keeps its default.
        if (centre) {
            // The chart counts azimuth from the south through the west.
            view.horizontalLongitude =
                astro::NormalizeAngle((a - 180.0) * astro::kDegreesToRadians);
            view.horizontalLatitude = b * astro::kDegreesToRadians;
        }
        view.horizontalField = field;
    }
}

// The deep-sky types of --dso-types, in type order, then the untyped.
constexpr std::string_view kDeepSkyTypeNames[] = {
    "galaxy",    "galaxycluster", "opencluster", "globular",      "nebula",
    "planetary", "dark",          "snr",         "clusternebula", "other"};

// Clears every type first, then turns types on item by item, so "none" alone hides all deep-sky
// types. An empty string yields no item and throws. "galaxy,,nebula" yields an empty item, which
// is rejected as an unknown type.
void ApplyDeepSkyTypes(const std::string& list) {
    chart::DeepSkySettings& s = chart::gDeepSky;
    s.showType.fill(false);
    s.showUntyped = false;
    std::stringstream items(list);
    int count = 0;
    for (std::string item; std::getline(items, item, ',');) {
        ++count;
        if (item == "all") {
            s.showType.fill(true);
            s.showUntyped = true;
        } else if (item == "none") {
            continue;
        } else if (item == "untyped") {
            s.showUntyped = true;
        } else {
            const auto* known =
                std::find(std::begin(kDeepSkyTypeNames), std::end(kDeepSkyTypeNames), item);
            if (known == std::end(kDeepSkyTypeNames))
                throw UsageError("--dso-types: unknown type \"" + item + "\"");
            s.showType[static_cast<size_t>(known - std::begin(kDeepSkyTypeNames))] = true;
        }
    }
    if (count == 0) throw UsageError("--dso-types: empty list");
}

// Writes the chart's global settings from the options. The observer body is set before SetView,
// which depends on it.
void ApplyArguments(const ParsedArguments& args) {
    if (const auto name = args.Value("observer")) {
        const auto body = BodyNamed(*name);
        if (!body || body->kind == solar::ObjectKind::Sun)
            throw UsageError("--observer: unknown body \"" + *name + "\"");
        solar::gObserverBody = *body;
        // The observer body is already set when this check throws, but the command then ends.
        if (args.Has("lat") || args.Has("lon") || args.Has("height"))
            throw UsageError(
                "--lat, --lon and --height place a site on the Earth; not with "
                "--observer " +
                *name);
    }
    const std::string textures = args.Value("textures").value_or("on");
    if (textures != "on" && textures != "off")
        throw UsageError("--textures: expected on or off: \"" + textures + "\"");
    chart::gSolarSystem.textures = textures == "on";
    const chart::ChartMode mode = ModeFromArguments(args);
    chart::gChartMode = mode;
    SetView(args, mode);
    chart::gOrientation = {args.Has("mirror-x"), args.Has("mirror-y")};
    chart::gColours.nightMode = args.Has("night");
    // The style must lie from 0 to kStarStyleCount - 1, and the default is the graded style.
    chart::gStars.style =
        WholeNumber(args, "style", chart::kGradedStarStyle, 0, chart::kStarStyleCount - 1);
    chart::gStars.brightnessOffset = WholeNumber(args, "brightness", 0, -10, 10);
    // Labels keep out of each other's way.
    chart::gStars.occupancy = true;
    // A given --maglimit sets both the wide-field and the narrow-field limits. Without it, both
    // keep their current values.
    if (args.Value("maglimit")) {
        const int limit = WholeNumber(args, "maglimit", 0, -2, 20);
        chart::gStars.wideFieldLimit = limit;
        chart::gStars.narrowFieldLimit = limit;
    }
    chart::gStars.tychoCatalogue = args.Has("tycho");
    chart::gDeepSky.magnitudeLimit = WholeNumber(args, "dso-limit", 10, -2, 99);
    chart::gDeepSky.countSetting = WholeNumber(args, "dso-count", 10, 1, 50);
    if (const auto types = args.Value("dso-types")) ApplyDeepSkyTypes(*types);
    // The current limit is the fallback, so an absent option leaves it as it was.
    chart::gMinorBodies.magnitudeLimit =
        DegreesInRange(args, "minor-limit", chart::gMinorBodies.magnitudeLimit, -30, 40);
    chart::gGrids.grid = GridFromArguments(args, mode);
    chart::gGrids.spacing = WholeNumber(args, "grid-spacing", 15, 1, 90);
}

// Both sides must be whole numbers from 16 to 8192 logical pixels; "800x600.5" is rejected.
std::pair<int, int> SizeFromArguments(const ParsedArguments& args) {
    const std::string text = args.Value("size").value_or("1600x1000");
    const auto [w, h] = ParsePair(text, 'x', "--size");
    if (w != std::floor(w) || h != std::floor(h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
        throw UsageError("--size: expected WxH with whole numbers from 16 to 8192: \"" + text +
                         "\"");
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

// The positions of everything the chart drew, with names.
nlohmann::json DrawnObjects() {
    using solar::ObjectKind;
    // Objects placed off the chart are skipped. Each entry has kind, index, name and position.
    nlohmann::json objects = nlohmann::json::array();
    const auto add = [&](const chart::ChartPosition& p, ObjectKind kind, int index,
                         std::string_view name) {
        if (p == chart::kOffChart) return;
        objects.push_back({{"kind", static_cast<int>(kind)},
                           {"index", index},
                           {"name", std::string(name)},
                           {"x", p.x},
                           {"y", p.y}});
    };
    const chart::PositionCaches& c = chart::gPositions;
    add(c.sun, ObjectKind::Sun, 0, "Sun");
    for (int p = 0; p < 9; ++p) {
        add(c.planets[static_cast<size_t>(p)], ObjectKind::Planet, p,
            chart::BodyName({ObjectKind::Planet, p}));
    }
    add(c.moon, ObjectKind::Moon, 0, "Moon");
    for (int p = solar::kFirstSatellitePlanet; p <= solar::kLastSatellitePlanet; ++p) {
        // The satellites of planet p sit in cache slot p - 3.
        const auto& records = c.satellites[static_cast<size_t>(p - 3)];
        for (size_t i = 0; i < records.size(); ++i)
            add(records[i], solar::SatelliteKind(p), int(i), solar::SatelliteName(p, int(i)));
    }
    // The loop stops at the shorter of the position cache and the orbit database.
    for (size_t i = 0; i < c.minorBodies.size() && i < minor::gOrbitDatabase.records.size(); ++i) {
        add(c.minorBodies[i], ObjectKind::MinorBody, static_cast<int>(i),
            minor::gOrbitDatabase.records[i].Name());
    }
    // Stars by StarNumber, named with the display name of their first
    // named-star entry.
    const catalog::NamedStarTables& named = catalog::Catalogue().named;
    std::unordered_map<catalog::StarNumber, size_t> names;
    // Walking backward lets the lowest index overwrite later ones. A star listed at entries 4 and
    // 9 therefore keeps 4, its first named entry.
    for (size_t i = named.namedStars.size(); i-- > 0;) names[named.namedStars[i].starNumber] = i;
    for (size_t i = 0; i < c.stars.size(); ++i) {
        if (!c.stars[i].Drawn()) continue;
        // Cache index i holds star number i + 1, so index 0 is star 1.
        const auto n = static_cast<catalog::StarNumber>(i + 1);
        const auto entry = names.find(n);
        const std::string name =
            entry == names.end()
                ? std::string()
                : chart::ChartTextToUtf8(named.namedStars[entry->second].displayName);
        add(c.stars[i], ObjectKind::Star, static_cast<int>(n), name);
    }
    // Deep-sky objects by record number, named by their primary designation.
    const auto& deepSky = catalog::DeepSky().records;
    for (size_t i = 0; i < c.deepSky.size() && i < deepSky.size(); ++i) {
        if (!c.deepSky[i].Drawn()) continue;
        add(c.deepSky[i], ObjectKind::DeepSky, static_cast<int>(i),
            catalog::FormatDesignation(deepSky[i].Primary()));
    }
    return objects;
}

// Any existing file is truncated. Write errors are caught only after close, and give exit status
// 2.
void WritePositions(const std::string& path, int width, int height) {
    const nlohmann::json out = {{"width", width}, {"height", height}, {"objects", DrawnObjects()}};
    std::ofstream file(path, std::ios::trunc);
    file << JsonText(out, 1) << '\n';
    file.close();
    if (!file) throw CommandError("cannot write the positions file \"" + path + "\"", 2);
}

// Qt's own diagnostics (an unset XDG_RUNTIME_DIR and the like) are not the
// command's output; only fatal ones get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "vantor-cli: " << message.toStdString() << '\n';
    }
}

// The message handler is installed on every call. The offscreen application is built only on the
// first call, and later calls return the same object.
QGuiApplication& GuiApplication() {
    // Fonts and painting need an application object; no window is shown.
    qInstallMessageHandler(QuietQtMessages);
    // These are static because Qt requires argc and argv to outlive the application. argc 3 counts
    // the three strings before the null.
    static int argc = 3;
    static char name[] = "vantor-cli", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// Validates the options and applies the settings, then loads the data. It then renders, saves the
// PNG, and writes the optional positions and a summary. Loading and rendering failures exit with
// 20, and write failures with 2.
int RunChart(const ParsedArguments& args) {
    const auto out = args.Value("out");
    if (!out || out->empty()) throw UsageError("--out FILE.png is required");
    if (!args.Positionals().empty()) {
        throw UsageError("unexpected argument \"" + args.Positionals().front() + "\"");
    }
    const std::optional<ChosenPlace> place = PlaceFromOptions(args);
    const astro::CivilTime clock = ClockFromArguments(args, place);
    const astro::Observer site = SiteFromArguments(args, place);
    const auto [width, height] = SizeFromArguments(args);
    const int scale = WholeNumber(args, "scale", 1, 1, 4);
    // At 8192x1000 a scale of 2 is allowed, since 16384 is not over the limit, but a scale of 3 is
    // rejected.
    if (width * scale > kMaximumImageSide || height * scale > kMaximumImageSide) {
        throw UsageError("--scale: the picture would be larger than 16384 pixels");
    }
    ApplyArguments(args);

    if (const auto status = shell::OpenMessageCatalogue(); !status) {
        throw CommandError(status.message, 20);
    }
    if (const auto error = solar::LoadSeriesFiles()) throw CommandError(error->Message(), 20);
    if (const auto error = catalog::LoadCatalogueFiles()) throw CommandError(error->Message(), 20);
    LoadOrbitDatabase();
    if (const auto error = solar::LoadSatelliteFiles()) throw CommandError(error->Message(), 20);
    // A named centre is placed only now, because PlaceBody needs the series and satellite files
    // just loaded.
    if (const auto centre = args.Value("center")) {
        if (const auto body = BodyNamed(*centre)) CentreOnBody(*body, clock, site);
    }

    // The application object must exist before the image is painted.
    GuiApplication();
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    chart::RedrawResult result;
    {
        gui::QtRaster raster(image);
        gui::UseChartStarShapes(raster, scale);
        chart::NeverStop never;
        // Passes the device rectangle in device pixels, the scale, and the logical width and
        // height.
        const chart::ChartTarget target{
            &raster, {0, 0, image.width(), image.height()}, double(scale), width, height};
        result = chart::RedrawChart(target, clock, site, never);
    }
    if (result.outcome == chart::RedrawOutcome::Failed) throw CommandError(result.message, 20);
    if (!image.save(QString::fromStdString(*out), "PNG")) {
        throw CommandError("cannot write the picture \"" + *out + "\"", 2);
    }
    // Positions are written only after the picture is saved. Their width and height are in device
    // pixels.
    if (const auto positions = args.Value("positions")) {
        WritePositions(*positions, image.width(), image.height());
    }
    if (!result.warning.empty()) std::cerr << "vantor-cli: " << result.warning << '\n';
    if (const size_t damaged = catalog::DamagedStarRecords(); damaged > 0) {
        std::cerr << "vantor-cli: Data/stars.data: " << damaged
                  << " damaged star records skipped\n";
    }
    // DrawnObjects is built again just to count the placed objects.
    if (args.Has("json")) {
        const nlohmann::json summary = {{"out", *out},
                                        {"width", image.width()},
                                        {"height", image.height()},
                                        {"jd_ut", clock.julianDay()},
                                        {"objects", DrawnObjects().size()}};
        PrintJson(summary);
    } else {
        std::cout << "Wrote " << *out << " (" << image.width() << "x" << image.height() << ", "
                  << DrawnObjects().size() << " objects placed)\n";
    }
    return 0;
}

}  // namespace

// Registers the subcommand's name, help text, option table and entry point.
extern const Command kChartCommand{"chart", "render the sky chart to a PNG picture", kOptions,
                                   RunChart};

}  // namespace vantor::cli
