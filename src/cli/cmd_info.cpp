// vantor-cli info: the information text of an object, as the information
// window shows it (without its formatting codes), or its values as JSON.
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "astro/angles.h"
#include "astro/settings.h"
#include "cli/commands.h"
#include "cli/instant_options.h"
#include "cli/json_output.h"
#include "cli/object_names.h"
#include "cli/observation_options.h"
#include "cli/place_options.h"
#include "shell/data_error.h"
#include "shell/message_catalogue.h"
#include "tables/columns.h"
#include "tables/info_text.h"

namespace vantor::cli {
namespace {

// The instant, place, observer and display options feed the clock, site and settings used to
// describe the object.
constexpr OptionSpec kOptions[] = {
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"zone", true,
     "H  the clock's zone in hours east of Greenwich, for the day of the events "
     "(default 0)"},
    {"lat", true, kLatitudeHelp},
    {"lon", true, kLongitudeHelp},
    {"height", true, kHeightHelp},
    kPlaceOption,
    {"corrections", true, kCorrectionsHelp},
    {"observer", true, kObserverHelp},
    {"azimuth", true, "north|south  where azimuths are counted from (default north)"},
    {"distance-unit", true, "km|mi  for near distances (default: the locale's)"},
    {"json", false, "the values as JSON: angles in degrees, distances in AU"},
};

// Scales a present value by the factor, for example radians times kRadiansToDegrees, and turns an
// absent one into JSON null. Distances keep the default factor of 1 and stay in AU.
nlohmann::json Optional(const std::optional<double>& value, double factor = 1.0) {
    return value ? nlohmann::json(*value * factor) : nlohmann::json();
}

// Minute values at or above kNoEvent mean there is no event and become null; any other value
// becomes its formatted time text.
nlohmann::json EventTime(unsigned minute) {
    if (minute >= tables::kNoEvent) return nullptr;
    return tables::EventTimeText(minute);
}

// Angles are converted from radians to degrees, diameters to arcseconds, and distances stay in AU,
// matching the --json help text. The object kind is written as its integer value.
nlohmann::json InformationJson(const tables::ObjectInformation& info) {
    constexpr double deg = astro::kRadiansToDegrees;
    constexpr double arcsec = astro::kRadiansToArcseconds;
    nlohmann::json out = {
        {"kind", static_cast<int>(info.object.kind)},
        {"index", info.object.index},
        {"name", info.name},
        {"constellation", info.constellation},
        {"equinox", info.equinox},
        {"on_earth", info.onEarth},
        {"topocentric", info.topocentric},
        {"ra_deg", Optional(info.rightAscension, deg)},
        {"dec_deg", Optional(info.declination, deg)},
        {"lst_deg", Optional(info.siderealTime, deg)},
        {"hour_angle_deg", Optional(info.hourAngle, deg)},
        {"ecl_lon_deg", Optional(info.eclipticLongitude, deg)},
        {"ecl_lat_deg", Optional(info.eclipticLatitude, deg)},
        {"helio_lon_deg", Optional(info.heliocentricLongitude, deg)},
        {"helio_lat_deg", Optional(info.heliocentricLatitude, deg)},
        {"az_deg", Optional(info.azimuth, deg)},
        {"alt_deg", Optional(info.altitude, deg)},
        {"distance_au", Optional(info.distance)},
        {"helio_distance_au", Optional(info.heliocentricDistance)},
        {"elongation_deg", Optional(info.elongation, deg)},
        {"phase_angle_deg", Optional(info.phaseAngle, deg)},
        {"illuminated_fraction", Optional(info.illuminatedFraction)},
        {"magnitude", Optional(info.magnitude)},
        {"diameter_eq_arcsec", Optional(info.equatorialDiameter, arcsec)},
        {"diameter_pol_arcsec", Optional(info.polarDiameter, arcsec)},
        {"pole_pa_deg", Optional(info.axisAngle, deg)},
        {"bright_limb_pa_deg", Optional(info.brightLimbAngle, deg)},
        {"sub_observer_lat_deg", Optional(info.subObserverLatitude, deg)},
        {"central_meridian_deg", Optional(info.centralMeridian, deg)},
    };
    // The star block is added only when the information carries star data.
    if (info.star) {
        const tables::StarInformation& s = *info.star;
        out["star"] = {
            {"star_number", s.number},
            {"names", s.names},
            {"spectral_type",
             s.spectralType.empty() ? nlohmann::json() : nlohmann::json(s.spectralType)},
            {"temperature_k", s.temperature ? nlohmann::json(*s.temperature) : nlohmann::json()},
            {"parallax_arcsec", Optional(s.parallax)},
            {"distance_ly", Optional(s.lightYears)},
            {"absolute_magnitude", Optional(s.absoluteMagnitude)},
            {"luminosity", Optional(s.luminosity)},
            {"pm_ra_s_per_year", s.properMotionRa},
            {"pm_dec_arcsec_per_year", s.properMotionDec},
        };
        // Catalogue numbers of zero become null, as in the crossid command.
        const auto number = [](uint32_t n) { return n ? nlohmann::json(n) : nlohmann::json(); };
        out["star"]["numbers"] = {{"ppm", number(s.numbers.ppm)}, {"sao", number(s.numbers.sao)},
                                  {"hd", number(s.numbers.hd)},   {"gc", number(s.numbers.gc)},
                                  {"hr", number(s.numbers.ybs)},  {"hip", number(s.numbers.hip)}};
    }
    // Events are null when the information carries none. The transit altitude is always converted,
    // while each event time may be null.
    if (info.events) {
        const tables::DayEvents& e = *info.events;
        out["events"] = {
            {"twilight_begin", EventTime(e.twilightBegin)},
            {"rise", EventTime(e.rise)},
            {"transit", EventTime(e.transit)},
            {"set", EventTime(e.set)},
            {"twilight_end", EventTime(e.twilightEnd)},
            {"transit_altitude_deg", e.transitAltitude * deg},
        };
    } else {
        out["events"] = nullptr;
    }
    // The full text is included too, stripped of formatting codes.
    out["text"] = tables::StripFormatting(info.text);
    return out;
}

int RunInfo(const ParsedArguments& args) {
    // Exactly one object name is required, and a second one is quoted in the error.
    const auto& names = args.Positionals();
    if (names.empty()) throw UsageError("info: name the object (sun, moon, mars, a star ...)");
    if (names.size() > 1) throw UsageError("info: one object at a time, got \"" + names[1] + "\"");

    // The place's local clock is applied only when --zone is not given, since --zone sets the zone
    // explicitly below.
    astro::CivilTime clock = ClockFromInstantOptions(args);
    if (const auto place = PlaceFromOptions(args); place && !args.Has("zone")) {
        clock = place->LocalClock(clock);
    }
    // The Julian day is saved, the zone set, and the Julian day restored, so the instant stays the
    // same and only the clock's zone changes. A failure of either setter is reported as a bad
    // --zone.
    if (const auto zone = args.Value("zone")) {
        const double julianDay = clock.julianDay();
        if (!clock.SetZone(args.Number("zone", 0.0)) || !clock.SetJulianDay(julianDay)) {
            throw UsageError("--zone: expected hours from -14 to 14: \"" + *zone + "\"");
        }
    }
    const solar::ObserverBody observerBody = ObserverBodyFromOptions(args);
    const astro::Observer site = SiteFromOptions(args);
    tables::InfoSettings settings = tables::CurrentInfoSettings();
    // Counting defaults to north, and only "north" or "south" are accepted.
    const std::string azimuth = args.Value("azimuth").value_or("north");
    if (azimuth != "north" && azimuth != "south") {
        throw UsageError("--azimuth: expected north or south: \"" + azimuth + "\"");
    }
    settings.azimuthFromNorth = azimuth == "north";
    // The rise-and-set block reads the program's display option.
    astro::gDisplay.AzimuthFromNorth = settings.azimuthFromNorth;
    // Without --distance-unit, the unit from the current settings is kept.
    if (const auto unit = args.Value("distance-unit")) {
        if (*unit != "km" && *unit != "mi")
            throw UsageError("--distance-unit: expected km or mi: \"" + *unit + "\"");
        settings.distanceUnit =
            *unit == "km" ? tables::DistanceUnit::Kilometres : tables::DistanceUnit::Miles;
    }
    // The corrections object lives until RunInfo returns, so it covers the description below.
    const astro::ScopedCorrections corrections(CorrectionsFromOption(args.Value("corrections")));
    // The message catalogue must open before anything is described. A failure exits with the
    // startup failure code.
    if (const auto status = shell::OpenMessageCatalogue(); !status) {
        throw CommandError(status.message, shell::kExitStartupFailure);
    }
    // Series files are loaded before the name is resolved and the object described.
    LoadSeriesFiles();
    const solar::ObjectRef object = ObjectFromName(names[0], "info");
    // Kept alive for the rest of the function, across the call to DescribeObject.
    const ObserverOn observer(observerBody);
    const auto info = tables::DescribeObject(object, clock, site, settings);
    // DescribeObject returns nothing when the object cannot be placed, and that becomes a
    // CommandError.
    if (!info) throw CommandError("info: the object cannot be placed for this observer", 1);
    if (args.Has("json")) {
        PrintJson(InformationJson(*info));
    } else {
        // The text is printed as it is, stripped of formatting, with no newline added.
        std::cout << tables::StripFormatting(info->text);
    }
    return 0;
}

}  // namespace

// Registers the command with its name, help text, options and handler.
extern const Command kInfoCommand{"info",
                                  "information text of an object: coordinates in every frame, "
                                  "distances, physical and catalogue data, rise and set",
                                  kOptions, RunInfo};

}  // namespace vantor::cli
