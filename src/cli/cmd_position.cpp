// vantor-cli position: the apparent place of the Sun, the Moon, a planet or
// a star of the catalogue for an instant and a site on the Earth (or seen
// from another body), with the corrections the user chooses.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/constellation_identification.h"
#include "catalog/deep_sky.h"
#include "catalog/star_details.h"
#include "catalog/star_position.h"
#include "cli/commands.h"
#include "cli/instant_options.h"
#include "cli/json_output.h"
#include "cli/minor_body_access.h"
#include "cli/place_options.h"
#include "cli/star_catalogue_access.h"
#include "minor/pipeline.h"
#include "minor/state.h"
#include "shell/data_error.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::cli {
namespace {

// Either --utc or --tt gives the instant; --place or --lat/--lon/--height give the site on the
// Earth, and --observer moves the observer to another body, where no site options are allowed.
constexpr OptionSpec kOptions[] = {
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"lat", true, "DEG  geodetic latitude, north positive (default 51.4769, Greenwich)"},
    {"lon", true, "DEG  east longitude (default -0.0005, Greenwich)"},
    {"height", true, "M  height above sea level (default 46)"},
    kPlaceOption,
    {"corrections", true,
     "LIST  comma list of topocentric, refraction, extinction, precession, nutation, "
     "propermotion, lighttime, annual, diurnal; all (every one but extinction, the default) "
     "or none"},
    {"observer", true,
     "BODY  the body the observer stands on: a planet, the Moon, the Sun or a minor body (default "
     "earth)"},
    {"json", false, "machine-readable output"},
};

// The Royal Observatory, Greenwich, on an average day.
constexpr double kDefaultLatitude = 51.4769;
// East longitude in degrees.
constexpr double kDefaultLongitude = -0.0005;
// Height in whole metres.
constexpr int kDefaultHeight = 46;
// Temperature and pressure passed to SetObserverWeather for every site, whether it comes from
// --place or from --lat and --lon.
constexpr double kDefaultTemperature = 10.0;
// Pressure passed to SetObserverWeather together with the temperature above.
constexpr double kDefaultPressure = 1010.0;

// A body of the fixed list or a satellite, with the name used in the report.
struct SolarBody {
    std::string_view name;  // as shown
    solar::ObjectRef ref;
};

// Sun and Moon come first, so planet index p sits at entry p + 2; the report code relies on this
// when it looks up a satellite's planet name, for example Jupiter, index 4, at entry 6.
constexpr SolarBody kSolarBodies[] = {
    {"Sun", {solar::ObjectKind::Sun, 0}},        {"Moon", {solar::ObjectKind::Moon, 0}},
    {"Mercury", {solar::ObjectKind::Planet, 0}}, {"Venus", {solar::ObjectKind::Planet, 1}},
    {"Earth", {solar::ObjectKind::Planet, 2}},   {"Mars", {solar::ObjectKind::Planet, 3}},
    {"Jupiter", {solar::ObjectKind::Planet, 4}}, {"Saturn", {solar::ObjectKind::Planet, 5}},
    {"Uranus", {solar::ObjectKind::Planet, 6}},  {"Neptune", {solar::ObjectKind::Planet, 7}},
    {"Pluto", {solar::ObjectKind::Planet, 8}},
};

// Lowercases byte by byte; each byte is passed as unsigned char, as std::tolower requires, so
// bytes above 127 do not become negative arguments.
std::string Lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A satellite by its name ("Io") or as "sat:PLANET:INDEX" ("sat:jupiter:0").
std::optional<SolarBody> SatelliteNamed(std::string_view name) {
    // A name lookup comes first; the "sat:" form is tried only when it finds nothing.
    std::optional<solar::SatelliteRef> found = solar::FindSatelliteByName(name);
    const std::string lower = Lowercase(name);
    if (!found && lower.rfind("sat:", 0) == 0) {
        // For "sat:jupiter:0" the second colon is at position 11, giving planet name "jupiter" and
        // index text "0"; with no second colon the text names no satellite.
        const auto colon = lower.find(':', 4);
        if (colon == std::string::npos) return std::nullopt;
        const std::string planetName = lower.substr(4, colon - 4);
        const std::string indexText = lower.substr(colon + 1);
        int planet = -1;
        // The planet's index is taken from the table by its lowercased name; an unknown name
        // leaves -1.
        for (const SolarBody& b : kSolarBodies)
            if (b.ref.kind == solar::ObjectKind::Planet && Lowercase(b.name) == planetName)
                planet = b.ref.index;
        // The index must be one to three digits, so std::stoi can neither throw nor overflow; "0"
        // passes, while "-1", "" and "1000" are refused.
        if (planet < solar::kFirstSatellitePlanet || indexText.empty() ||
            indexText.find_first_not_of("0123456789") != std::string::npos || indexText.size() > 3)
            return std::nullopt;
        const int index = std::stoi(indexText);
        // An index at or beyond the planet's number of satellites is refused.
        if (index >= solar::PlanetSatelliteCount(planet)) return std::nullopt;
        found = solar::SatelliteRef{planet, index};
    }
    if (!found) return std::nullopt;
    // The returned name comes from SatelliteName, not from what the user typed, so "sat:jupiter:0"
    // is reported under the satellite's own name.
    return SolarBody{solar::SatelliteName(found->planet, found->index),
                     {solar::SatelliteKind(found->planet), found->index}};
}

// Matches the fixed bodies without regard to ASCII case, then falls back to satellites by name or
// by the "sat:" form.
std::optional<SolarBody> SolarBodyNamed(std::string_view name) {
    const std::string wanted = Lowercase(name);
    for (const SolarBody& b : kSolarBodies) {
        if (Lowercase(b.name) == wanted) return b;
    }
    return SatelliteNamed(name);
}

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

// Stands the observer on a body for the lifetime of the guard.
class ObserverOn {
  public:
    // std::exchange stores the new body in the global and keeps the old one, and the destructor
    // puts it back, so the global is restored even when an exception leaves the scope. Copying is
    // deleted so the restore happens only once.
    explicit ObserverOn(solar::ObserverBody body)
        : saved_(std::exchange(solar::gObserverBody, body)) {}
    ~ObserverOn() { solar::gObserverBody = saved_; }
    ObserverOn(const ObserverOn&) = delete;
    ObserverOn& operator=(const ObserverOn&) = delete;

  private:
    solar::ObserverBody saved_;
};

// A failure to load the series files becomes a CommandError with the startup-failure exit code.
void LoadSeriesFiles() {
    if (auto error = solar::LoadSeriesFiles()) {
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    }
}

bool IsSatellite(const solar::ObjectRef& ref) {
    return solar::SatelliteOfObject(ref).has_value();
}

// The satellite files are loaded only when not already loaded; a load error ends the command like
// a series-file error.
void LoadSatelliteFiles() {
    if (solar::SatelliteFilesLoaded()) return;
    if (auto error = solar::LoadSatelliteFiles()) {
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    }
}

// Builds the correction settings from --corrections: no option gives the defaults; otherwise the
// listed names are switched on over an all-off start, in order and without regard to case. "all"
// switches on the defaults but keeps extinction as chosen so far, so "extinction,all" and
// "all,extinction" both add extinction. "none" must stand alone, an unknown name is an error, and
// "a,,b" fails because the empty middle item is unknown.
astro::CorrectionSettings CorrectionsFromOption(const std::optional<std::string>& option) {
    const astro::CorrectionSettings all;  // every one but extinction
    if (!option) return all;
    astro::CorrectionSettings none;
    // The all-off start clears every setting named in the table.
    for (const auto& [name, setting] : kCorrectionNames) none.*setting = false;

    astro::CorrectionSettings chosen = none;
    std::stringstream list(*option);
    int items = 0;
    bool sawNone = false;
    for (std::string item; std::getline(list, item, ',');) {
        ++items;
        const std::string name = Lowercase(item);
        if (name == "all") {
            // Extinction is saved across "all" because the defaults leave it off.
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
    // An empty option string yields no items from getline and is refused; a trailing comma yields
    // no extra item, so "nutation," is accepted.
    if (items == 0) throw UsageError("--corrections: empty list");
    if (sawNone) {
        if (items > 1) throw UsageError("--corrections: \"none\" cannot be combined with others");
        return none;
    }
    return chosen;
}

// A site from --place wins, and then --lat, --lon and --height are not read here; otherwise those
// options or the Greenwich defaults are used. Both paths get the same default weather.
astro::Observer SiteFromOptions(const ParsedArguments& args) {
    if (const auto place = PlaceFromOptions(args)) {
        astro::Observer site = place->site;
        SetObserverWeather(site, kDefaultTemperature, kDefaultPressure);
        return site;
    }
    astro::Observer site;
    const double latitude = args.Number("lat", kDefaultLatitude);
    const double longitude = args.Number("lon", kDefaultLongitude);
    const double height = args.Number("height", kDefaultHeight);
    // The error text dereferences the option value; a failure means the latitude was given,
    // because the default always passes. The same holds for the height check below.
    if (!SetObserverLatitude(site, latitude * astro::kDegreesToRadians)) {
        throw UsageError("--lat: latitude out of range -90..90: " + *args.Value("lat"));
    }
    // East longitude is accepted from -360 to 360 degrees before it is converted and stored.
    if (longitude < -360.0 || longitude > 360.0) {
        throw UsageError("--lon: east longitude out of range -360..360: " + *args.Value("lon"));
    }
    SetObserverLongitude(site, longitude * astro::kDegreesToRadians);
    // The height must be whole before the cast to int, so 46.5 is refused instead of being cut to
    // 46.
    if (height != std::floor(height) || !SetObserverHeight(site, static_cast<int>(height))) {
        throw UsageError("--height: not whole metres in -1000..100000: " + *args.Value("height"));
    }
    SetObserverWeather(site, kDefaultTemperature, kDefaultPressure);
    return site;
}

// A negative year prints its sign and then its size padded to four digits, so year -44 gives
// "-0044-03-15 12:00:00".
std::string UtcText(const astro::CivilTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%04d-%02u-%02u %02u:%02u:%02u", t.year() < 0 ? "-" : "",
                  std::abs(t.year()), t.month(), t.day(), t.hours(), t.minutes(), t.seconds());
    return text;
}

// Fixed-point text with the given number of decimals.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double Degrees(double radians) {
    return radians * astro::kRadiansToDegrees;
}

// Everything the report shows, in display units.
struct Report {
    std::string object;
    // deltaT is TT minus UT in seconds.
    double jdUT = 0, jdTT = 0, deltaT = 0;
    double ra = 0, dec = 0;  // radians
    // Distance from the observer in AU.
    double distance = 0;
    // Set only for bodies other than the Sun.
    std::optional<double> helioDistance, helioLongitude, helioLatitude;
    double eclipticLongitude = 0, eclipticLatitude = 0;  // radians, observer-centred
    std::optional<double> altitude, azimuth;             // radians, azimuth from the north
    // Physical data: the Sun has no phase and no bright limb.
    double magnitude = 0;
    double equatorialDiameter = 0, polarDiameter = 0;  // radians
    double poleAngle = 0, centralMeridian = 0;         // radians
    // Set together, only when neither the target nor the observer is the Sun.
    std::optional<double> elongation, phaseAngle, illuminatedFraction, brightLimbAngle;
    // Satellites: their planet and how they stand against it.
    std::optional<solar::SatelliteRef> satellite;
    solar::SatelliteAspect aspect;
};

// Copies the computed state into a Report. On the Earth the ecliptic place is derived from RA and
// Dec with the true obliquity, so it matches the equatorial place shown, and altitude and azimuth
// are set; elsewhere the state's geocentric ecliptic angles are used and altitude stays empty,
// which hides the horizontal lines in both outputs.
Report BuildReport(const SolarBody& body, const solar::BodyState& s, const astro::CivilTime& clock,
                   const astro::InstantContext& context, bool onEarth, bool observerAtSun) {
    Report r;
    r.object = std::string(body.name);
    r.jdUT = clock.julianDay();
    r.jdTT = context.julianDayTT;
    r.deltaT = clock.deltaT();
    r.ra = s.rightAscension;
    r.dec = s.declination;
    r.distance = s.distance;
    if (body.ref.kind != solar::ObjectKind::Sun) {
        r.helioDistance = s.heliocentric.r;
        r.helioLongitude = s.heliocentric.longitude;
        r.helioLatitude = s.heliocentric.latitude;
    }
    r.magnitude = s.magnitude;
    r.equatorialDiameter = s.equatorialDiameter;
    r.polarDiameter = s.polarDiameter;
    r.poleAngle = s.poleAngle;
    r.centralMeridian = s.centralMeridian;
    // Seen from the Sun's centre every body is full and has no elongation.
    if (body.ref.kind != solar::ObjectKind::Sun && !observerAtSun) {
        r.elongation = s.elongation;
        r.phaseAngle = s.phaseAngle;
        r.illuminatedFraction = s.illuminatedFraction;
        r.brightLimbAngle = s.brightLimbAngle;
    }
    if (onEarth) {
        // The apparent place on the ecliptic of date, consistent with RA and Dec.
        const astro::EclipticAngles e =
            astro::EquatorialToEcliptic(s.declination, s.rightAscension, context.trueObliquity);
        r.eclipticLongitude = e.longitude;
        r.eclipticLatitude = e.latitude;
        r.altitude = s.altitude;
        r.azimuth = astro::DisplayAzimuth(s.azimuth, true);
    } else {
        r.eclipticLongitude = s.geocentric.longitude;
        r.eclipticLatitude = s.geocentric.latitude;
    }
    return r;
}

// The keys every object has: the instant, the place and, on the Earth, the
// altitude and azimuth.
nlohmann::json PlaceJson(const Report& r) {
    nlohmann::json out = {
        {"object", r.object},
        {"jd_ut", r.jdUT},
        {"jd_tt", r.jdTT},
        {"delta_t", r.deltaT},
        {"ra_deg", Degrees(r.ra)},
        {"dec_deg", Degrees(r.dec)},
        {"ra_text", astro::FormatHours(r.ra)},
        {"dec_text", astro::FormatDegrees(r.dec)},
        {"ecl_lon_deg", Degrees(r.eclipticLongitude)},
        {"ecl_lat_deg", Degrees(r.eclipticLatitude)},
        {"magnitude", r.magnitude},
    };
    // BuildReport and the star and deep-sky builders set altitude and azimuth together, so the
    // test on altitude covers both.
    if (r.altitude) {
        out["alt_deg"] = Degrees(*r.altitude);
        out["az_deg"] = Degrees(*r.azimuth);
    }
    return out;
}

// The full JSON for solar-system bodies: the place keys plus distance, heliocentric place, disc
// sizes in arcseconds, and the satellite and phase blocks when set.
void PrintReportJson(const Report& r) {
    nlohmann::json out = PlaceJson(r);
    out["distance_au"] = r.distance;
    if (r.helioDistance) {
        out["helio_distance_au"] = *r.helioDistance;
        out["helio_lon_deg"] = Degrees(*r.helioLongitude);
        out["helio_lat_deg"] = Degrees(*r.helioLatitude);
    }
    out["diameter_eq_arcsec"] = r.equatorialDiameter * astro::kRadiansToArcseconds;
    out["diameter_pol_arcsec"] = r.polarDiameter * astro::kRadiansToArcseconds;
    out["pole_pa_deg"] = Degrees(r.poleAngle);
    out["central_meridian_deg"] = Degrees(r.centralMeridian);
    if (r.satellite) {
        // Planet index + 2 picks the planet's entry in kSolarBodies, past the Sun and the Moon.
        out["planet"] = std::string(kSolarBodies[size_t(r.satellite->planet + 2)].name);
        out["satellite_index"] = r.satellite->index;
        out["catalogue_id"] = solar::SatelliteCatalogueId(r.satellite->planet, r.satellite->index);
        out["offset_east_arcsec"] = r.aspect.offsetEast * astro::kRadiansToArcseconds;
        out["offset_north_arcsec"] = r.aspect.offsetNorth * astro::kRadiansToArcseconds;
        out["behind_planet"] = r.aspect.behindPlanet;
        out["in_shadow"] = r.aspect.inShadow;
        out["transiting"] = r.aspect.transiting;
    }
    // The four phase values are set together, so the test on elongation covers all of them.
    if (r.elongation) {
        out["elongation_deg"] = Degrees(*r.elongation);
        out["phase_angle_deg"] = Degrees(*r.phaseAngle);
        out["illuminated_fraction"] = *r.illuminatedFraction;
        out["bright_limb_pa_deg"] = Degrees(*r.brightLimbAngle);
    }
    PrintJson(out);
}

// frame is the label after the right ascension, "of date" on the Earth and "J2000" elsewhere, as
// the callers pass it.
void PrintPlain(const Report& r, const astro::CivilTime& clock, std::string_view frame) {
    std::cout << r.object << "  " << UtcText(clock) << " UT\n"
              << "Julian day (UT/TT)     " << Fixed(r.jdUT, 6) << " / " << Fixed(r.jdTT, 6)
              << "  (TT - UT " << Fixed(r.deltaT, 1) << " s)\n"
              << "Right ascension        " << astro::FormatHours(r.ra) << "  (" << frame << ")\n"
              << "Declination            " << astro::FormatDegrees(r.dec) << '\n'
              << "Ecliptic longitude     " << astro::FormatDegrees(r.eclipticLongitude) << '\n'
              << "Ecliptic latitude      " << astro::FormatDegrees(r.eclipticLatitude) << '\n'
              << "Distance               " << Fixed(r.distance, 8) << " AU\n";
    if (r.helioDistance) {
        std::cout << "Heliocentric longitude " << astro::FormatDegrees(*r.helioLongitude) << '\n'
                  << "Heliocentric latitude  " << astro::FormatDegrees(*r.helioLatitude) << '\n'
                  << "Heliocentric distance  " << Fixed(*r.helioDistance, 8) << " AU\n";
    }
    if (r.altitude) {
        std::cout << "Altitude               " << astro::FormatDegrees(*r.altitude) << '\n'
                  << "Azimuth (from north)   " << astro::FormatDegrees(*r.azimuth) << '\n';
    }
    std::cout << "Magnitude              " << Fixed(r.magnitude, 2) << '\n'
              << "Diameter (eq./polar)   "
              << Fixed(r.equatorialDiameter * astro::kRadiansToArcseconds, 2) << "\" / "
              << Fixed(r.polarDiameter * astro::kRadiansToArcseconds, 2) << "\"\n";
    if (r.elongation) {
        std::cout << "Elongation             " << Fixed(Degrees(*r.elongation), 3) << "°\n"
                  << "Phase angle            " << Fixed(Degrees(*r.phaseAngle), 3) << "°\n"
                  << "Illuminated fraction   " << Fixed(*r.illuminatedFraction, 4) << '\n'
                  << "Bright limb (PA)       " << Fixed(Degrees(*r.brightLimbAngle), 2) << "°\n";
    }
    std::cout << "Pole (PA)              " << Fixed(Degrees(r.poleAngle), 2) << "°\n"
              << "Central meridian       " << Fixed(Degrees(r.centralMeridian), 2) << "°\n";
    if (r.satellite) {
        const int id = solar::SatelliteCatalogueId(r.satellite->planet, r.satellite->index);
        std::cout << "Satellite of           " << kSolarBodies[size_t(r.satellite->planet + 2)].name
                  << " (" << id << ")\n"
                  << "Offset east / north    "
                  << Fixed(r.aspect.offsetEast * astro::kRadiansToArcseconds, 2) << "\" / "
                  << Fixed(r.aspect.offsetNorth * astro::kRadiansToArcseconds, 2) << "\"\n";
        if (r.aspect.transiting) std::cout << "In front of the planet's disc\n";
        if (r.aspect.behindPlanet) std::cout << "Behind the planet\n";
        if (r.aspect.inShadow) std::cout << "In the planet's shadow\n";
    }
}

// What the report adds for a star of the catalogue.
struct StarDetails {
    catalog::StarNumber number = 0;
    catalog::StarRecord record;
    nlohmann::json names = nlohmann::json::array();
    // Parallax in milliarcseconds, empty when the catalogue has none.
    std::optional<double> parallaxMas;
    // Set only when a parallax is known.
    std::optional<catalog::StarDistance> distance;
    std::string constellation;
};

// Gathers the star's extras: every named-star entry with the same number, since one star may carry
// several names, then the parallax and the distance derived from it, and the constellation of the
// place shown.
StarDetails DetailsOfStar(const StarChoice& choice, const catalog::StarRecord& record,
                          const solar::BodyState& state, const astro::InstantContext& context) {
    StarDetails d;
    d.number = choice.number;
    d.record = record;
    const auto& named = catalog::Catalogue().named.namedStars;
    for (const auto& star : named) {
        if (star.starNumber == choice.number) d.names.push_back(NamedStarJson(star));
    }
    d.parallaxMas = catalog::StarParallax(choice.number);
    if (d.parallaxMas)
        d.distance = catalog::DistanceFromParallax(record.Magnitude(), *d.parallaxMas);
    // The constellation of the place shown, referred to its equinox.
    const double equinox = astro::gCorrections.ApplyPrecession ? context.centuriesUT : 0.0;
    // The equinox is 0 when precession is off, because the place shown then stays referred to the
    // catalogue's equinox.
    d.constellation = catalog::ConstellationAt(state.declination, state.rightAscension, equinox);
    return d;
}

// A named star shows its display name; any other star shows "star N".
std::string StarName(const StarChoice& choice) {
    if (choice.namedStar) {
        return catalog::CatalogueTextToUtf8(
            catalog::Catalogue().named.namedStars[*choice.namedStar].displayName);
    }
    return "star " + std::to_string(choice.number);
}

// Missing values become JSON null; the temperature is given only when there is a spectral type
// text to derive it from.
void AddStarJson(nlohmann::json& out, const StarDetails& d) {
    out["star_number"] = d.number;
    out["names"] = d.names;
    const std::string type = catalog::SpectralTypeText(d.record);
    out["spectral_type"] = type.empty() ? nlohmann::json() : nlohmann::json(type);
    out["parallax_mas"] = d.parallaxMas ? nlohmann::json(*d.parallaxMas) : nlohmann::json();
    out["distance_ly"] = d.distance ? nlohmann::json(d.distance->lightYears) : nlohmann::json();
    out["absolute_magnitude"] =
        d.distance ? nlohmann::json(d.distance->absoluteMagnitude) : nlohmann::json();
    out["luminosity"] = d.distance ? nlohmann::json(d.distance->luminosity) : nlohmann::json();
    out["temperature_k"] = type.empty() ? nlohmann::json()
                                        : nlohmann::json(catalog::SpectralTemperature(
                                              d.record.spectralClass, d.record.spectralSubclass));
    out["pm_ra_s_per_year"] = catalog::ProperMotionRaSecondsPerYear(d.record);
    out["pm_dec_arcsec_per_year"] = catalog::ProperMotionDecArcsecPerYear(d.record);
    out["constellation"] = d.constellation;
}

// An asteroid or comet of the orbit database, through the same report as
// the planets.
int RunMinorBodyPosition(const ParsedArguments& args, std::size_t index,
                         const solar::ObserverBody& observerBody) {
    // index is a position in the orbit database found by FindMinorBodyNamed.
    const minor::OrbitDataDisk& record = minor::gOrbitDatabase.records[index];
    const std::string name(record.Name());
    const solar::ObjectRef ref{solar::ObjectKind::MinorBody, static_cast<int>(index)};
    // Asking for the body the observer stands on is refused.
    if (ref == observerBody) {
        throw UsageError("position: the observer stands on " + name + "; choose another body");
    }
    // When the elements cannot be prepared, CheckElements on the record's elements gives the
    // reason, with exit code 1.
    const auto orbit = minor::PreparedOrbit::Prepare(record);
    if (!orbit) {
        throw CommandError("the elements of " + name + " cannot be used: " +
                               minor::FaultText(minor::CheckElements(minor::ElementsOf(record))),
                           1);
    }
    const bool onEarth = solar::IsOnEarth(observerBody);
    // Clock, site, corrections, series files and the observer guard are all set up before
    // BuildInstantContext; the guard and the corrections stay in force until the function returns.
    const astro::CivilTime clock = ClockFromInstantOptions(args);
    const astro::Observer site = SiteFromOptions(args);
    const astro::ScopedCorrections corrections(CorrectionsFromOption(args.Value("corrections")));
    LoadSeriesFiles();
    const ObserverOn observer(observerBody);
    astro::InstantContext context;
    solar::BodyState state;
    // A context failure and a failed orbit computation give the same message.
    if (!solar::BuildInstantContext(context, clock, site) ||
        !minor::ComputeOrbitBody(state, record, *orbit, context)) {
        throw CommandError("the observer's body cannot be placed", 1);
    }
    // Altitude and azimuth are filled only for an observer on the Earth.
    if (onEarth) solar::FillHorizontal(state, context);
    // The body's name refers to the local name string, which lives until the function returns.
    const SolarBody body{name, ref};
    const Report report = BuildReport(body, state, clock, context, onEarth,
                                      observerBody.kind == solar::ObjectKind::Sun);
    if (args.Has("json")) {
        PrintReportJson(report);
    } else {
        PrintPlain(report, clock, onEarth ? "of date" : "J2000");
    }
    return 0;
}

// Gives the value, or JSON null when it is not present.
nlohmann::json NumberOrNull(double value, bool present) {
    return present ? nlohmann::json(value) : nlohmann::json();
}

// A galaxy, cluster or nebula of the deep-sky catalogue.
int RunDeepSkyPosition(const ParsedArguments& args, uint32_t record,
                       const solar::ObserverBody& observerBody) {
    // record is an index into the deep-sky records, returned by FindDeepSkyByName.
    const catalog::DeepSkyTables& tables = catalog::DeepSky();
    const catalog::DeepSkyRecord& object = tables.records[record];
    const bool onEarth = solar::IsOnEarth(observerBody);
    const astro::CivilTime clock = ClockFromInstantOptions(args);
    const astro::Observer site = SiteFromOptions(args);
    const astro::ScopedCorrections corrections(CorrectionsFromOption(args.Value("corrections")));
    LoadSeriesFiles();
    const ObserverOn observer(observerBody);
    astro::InstantContext context;
    solar::BodyState state;
    // The state refers to context, which stays alive in this scope for as long as the state is
    // used.
    state.context = &context;
    if (!solar::BuildInstantContext(context, clock, site)) {
        throw CommandError("the observer's body cannot be placed", 1);
    }
    catalog::DeepSkyToBodyState(state, object);
    if (onEarth) solar::FillHorizontal(state, context);

    // The report is filled by hand: deep-sky objects get no distance, heliocentric place or phase.
    Report r;
    r.object = catalog::DeepSkyDisplayName(tables, record);
    r.jdUT = clock.julianDay();
    r.jdTT = context.julianDayTT;
    r.deltaT = clock.deltaT();
    r.ra = state.rightAscension;
    r.dec = state.declination;
    r.magnitude = state.magnitude;
    const astro::EclipticAngles e =
        astro::EquatorialToEcliptic(state.declination, state.rightAscension, context.trueObliquity);
    r.eclipticLongitude = e.longitude;
    r.eclipticLatitude = e.latitude;
    if (onEarth) {
        r.altitude = state.altitude;
        r.azimuth = astro::DisplayAzimuth(state.azimuth, true);
    }
    // The equinox is 0 when precession is off, as for stars; astro::gCorrections is read while the
    // ScopedCorrections above is alive.
    const double equinox = astro::gCorrections.ApplyPrecession ? context.centuriesUT : 0.0;
    const std::string constellation(
        catalog::ConstellationAt(state.declination, state.rightAscension, equinox));
    const auto commonName = catalog::DeepSkyCommonName(tables, record);
    const std::string type = catalog::DeepSkyTypeName(object.TypeIndex());
    const std::vector<std::string> designations = catalog::DeepSkyDesignationTexts(object);
    // A size is known only when the major axis is positive; the stored axes divided by 60 give
    // arcminutes, so 180 gives 3 arcmin, and a non-positive minor axis falls back to the major
    // one.
    const bool hasSize = object.majorAxis > 0;
    const double major = object.majorAxis / 60.0;
    const double minor = (object.minorAxis > 0 ? object.minorAxis : object.majorAxis) / 60.0;

    if (args.Has("json")) {
        nlohmann::json out = PlaceJson(r);
        out["record"] = record;
        out["designations"] = designations;
        out["common_name"] =
            commonName ? nlohmann::json(std::string(*commonName)) : nlohmann::json();
        out["type"] = type;
        out["type_code"] = object.objectType;
        // This replaces the magnitude written by PlaceJson with the catalogue's, or null when the
        // catalogue has none.
        out["magnitude"] = NumberOrNull(object.Magnitude(), object.HasMagnitude());
        out["major_axis_arcmin"] = NumberOrNull(major, hasSize);
        out["minor_axis_arcmin"] = NumberOrNull(minor, hasSize);
        out["position_angle_deg"] = NumberOrNull(object.positionAngle, hasSize);
        out["constellation"] = constellation;
        PrintJson(out);
        return 0;
    }
    std::cout << r.object << "  " << UtcText(clock) << " UT\n"
              << "Designations           ";
    for (size_t k = 0; k < designations.size(); ++k)
        std::cout << (k ? ", " : "") << designations[k];
    std::cout << '\n'
              << "Type                   " << type << '\n'
              << "Julian day (UT/TT)     " << Fixed(r.jdUT, 6) << " / " << Fixed(r.jdTT, 6)
              << "  (TT - UT " << Fixed(r.deltaT, 1) << " s)\n"
              << "Right ascension        " << astro::FormatHours(r.ra) << "  ("
              << (onEarth ? "of date" : "J2000") << ")\n"
              << "Declination            " << astro::FormatDegrees(r.dec) << '\n'
              << "Ecliptic longitude     " << astro::FormatDegrees(r.eclipticLongitude) << '\n'
              << "Ecliptic latitude      " << astro::FormatDegrees(r.eclipticLatitude) << '\n';
    if (r.altitude) {
        std::cout << "Altitude               " << astro::FormatDegrees(*r.altitude) << '\n'
                  << "Azimuth (from north)   " << astro::FormatDegrees(*r.azimuth) << '\n';
    }
    std::cout << "Constellation          " << constellation << '\n';
    if (object.HasMagnitude())
        std::cout << "Magnitude              " << Fixed(object.Magnitude(), 1) << '\n';
    if (hasSize) {
        // Below a minute of arc the size is shown in seconds.
        const auto size = [](double arcmin) {
            return arcmin < 1.0 ? Fixed(arcmin * 60.0, 0) + "\"" : Fixed(arcmin, 1) + "'";
        };
        std::cout << "Size                   " << size(major) << " x " << size(minor)
                  << "  (position angle " << object.positionAngle << "°)\n";
    }
    return 0;
}

// Tries a star first, then a deep-sky object by name, then a minor body by name; the unknown-body
// error also tells why the deep-sky index could not be used, when it could not.
int RunStarPosition(const ParsedArguments& args, const std::string& name,
                    const solar::ObserverBody& observerBody) {
    LoadStarCatalogue();
    const auto choice = FindStar(name, "position");
    if (!choice) {
        if (const auto record = catalog::FindDeepSkyByName(catalog::DeepSky(), name))
            return RunDeepSkyPosition(args, *record, observerBody);
        if (const auto minor = FindMinorBodyNamed(name)) {
            return RunMinorBodyPosition(args, *minor, observerBody);
        }
        std::string message = "position: unknown body \"" + name +
                              "\" (not the Sun, the Moon, a planet, a star or a deep-sky object "
                              "of the catalogue or a minor body of the orbit database)";
        // Without its index no deep-sky object can be named: say why.
        if (const std::string& problem = catalog::DeepSky().indexProblem; !problem.empty())
            message += "; Data/DeepSky/dsident.data cannot be used: " + problem;
        throw UsageError(message);
    }
    // A star whose record cannot be read ends with the startup-failure exit code.
    const auto record = catalog::ReadStarRecord(choice->number);
    if (!record) throw CommandError("Can't open Data/stars.data", shell::kExitStartupFailure);

    const bool onEarth = solar::IsOnEarth(observerBody);
    const astro::CivilTime clock = ClockFromInstantOptions(args);
    const astro::Observer site = SiteFromOptions(args);
    const astro::ScopedCorrections corrections(CorrectionsFromOption(args.Value("corrections")));
    LoadSeriesFiles();
    const ObserverOn observer(observerBody);
    astro::InstantContext context;
    solar::BodyState state;
    state.context = &context;
    if (!solar::BuildInstantContext(context, clock, site)) {
        throw CommandError("the observer's body cannot be placed", 1);
    }
    // The star's place is computed into state only after BuildInstantContext succeeded.
    catalog::StarToBodyState(state, *record);
    if (onEarth) solar::FillHorizontal(state, context);

    Report r;
    r.object = StarName(*choice);
    r.jdUT = clock.julianDay();
    r.jdTT = context.julianDayTT;
    r.deltaT = clock.deltaT();
    r.ra = state.rightAscension;
    r.dec = state.declination;
    r.magnitude = state.magnitude;
    const astro::EclipticAngles e =
        astro::EquatorialToEcliptic(state.declination, state.rightAscension, context.trueObliquity);
    r.eclipticLongitude = e.longitude;
    r.eclipticLatitude = e.latitude;
    if (onEarth) {
        r.altitude = state.altitude;
        r.azimuth = astro::DisplayAzimuth(state.azimuth, true);
    }
    // The constellation uses the state's final place, after the corrections were applied.
    const StarDetails d = DetailsOfStar(*choice, *record, state, context);

    if (args.Has("json")) {
        nlohmann::json out = PlaceJson(r);
        AddStarJson(out, d);
        PrintJson(out);
        return 0;
    }
    std::cout << r.object << "  " << UtcText(clock) << " UT\n"
              << "Star number            " << d.number << '\n'
              << "Julian day (UT/TT)     " << Fixed(r.jdUT, 6) << " / " << Fixed(r.jdTT, 6)
              << "  (TT - UT " << Fixed(r.deltaT, 1) << " s)\n"
              << "Right ascension        " << astro::FormatHours(r.ra) << "  ("
              << (onEarth ? "of date" : "J2000") << ")\n"
              << "Declination            " << astro::FormatDegrees(r.dec) << '\n'
              << "Ecliptic longitude     " << astro::FormatDegrees(r.eclipticLongitude) << '\n'
              << "Ecliptic latitude      " << astro::FormatDegrees(r.eclipticLatitude) << '\n';
    if (r.altitude) {
        std::cout << "Altitude               " << astro::FormatDegrees(*r.altitude) << '\n'
                  << "Azimuth (from north)   " << astro::FormatDegrees(*r.azimuth) << '\n';
    }
    std::cout << "Constellation          " << d.constellation << '\n';
    // The magnitude line is printed only below 16.
    if (r.magnitude < 16) std::cout << "Magnitude              " << Fixed(r.magnitude, 1) << '\n';
    const std::string type = catalog::SpectralTypeText(d.record);
    if (!type.empty()) {
        std::cout << "Spectral type          " << type << "  ("
                  << catalog::SpectralTemperature(d.record.spectralClass, d.record.spectralSubclass)
                  << " K)\n";
    }
    if (d.distance) {
        char lum[32];
        // %g keeps luminosities of very different sizes short, in plain or exponent form.
        std::snprintf(lum, sizeof lum, "%g", d.distance->luminosity);
        std::cout << "Parallax               " << Fixed(d.distance->parallaxArcsec, 4) << "\"\n"
                  << "Distance               " << Fixed(d.distance->lightYears, 1) << " LY\n"
                  << "Absolute magnitude     " << Fixed(d.distance->absoluteMagnitude, 1) << "m\n"
                  << "Luminosity             " << lum << " suns\n";
    }
    char pm[64];
    // Proper motion in seconds of time per year in right ascension and arcseconds per year in
    // declination, both with a sign.
    std::snprintf(pm, sizeof pm, "%+.4f s/a, %+.3f\"/a",
                  catalog::ProperMotionRaSecondsPerYear(d.record),
                  catalog::ProperMotionDecArcsecPerYear(d.record));
    std::cout << "Proper motion          " << pm << '\n';
    return 0;
}

// Computes the target into state; for a satellite the planet's state is also copied to parent when
// parent is given, and a failure of either step returns false.
bool ComputeBody(const SolarBody& body, solar::BodyState& state, astro::InstantContext& context,
                 solar::BodyState* parent = nullptr) {
    if (const auto satellite = solar::SatelliteOfObject(body.ref)) {
        // The planet first: its light time is the satellite's, and its
        // place is the one the offsets are measured from.
        solar::BodyState planet;
        if (!solar::ComputePlanet(planet, static_cast<solar::PlanetIndex>(satellite->planet),
                                  context))
            return false;
        if (parent) *parent = planet;
        return solar::ComputeSatellite(state, satellite->planet, satellite->index, planet, context);
    }
    // Any body that is not a satellite, the Sun or the Moon is treated as a planet, with its index
    // taken from ref.
    switch (body.ref.kind) {
        case solar::ObjectKind::Sun:
            return solar::ComputeSun(state, context);
        case solar::ObjectKind::Moon:
            return solar::ComputeMoon(state, context);
        default:
            return solar::ComputePlanet(state, static_cast<solar::PlanetIndex>(body.ref.index),
                                        context);
    }
}

// Takes one body name. The observer is resolved first among the fixed bodies and satellites, then
// among minor bodies; the target then as a fixed body or satellite, as an all-digit minor-body
// number, or through the star path, which also covers deep-sky objects and minor bodies by name.
int RunPosition(const ParsedArguments& args) {
    const auto& names = args.Positionals();
    if (names.empty()) {
        throw UsageError(
            "position: name the body (sun, moon, mercury ... pluto, a satellite) or a star");
    }
    if (names.size() > 1)
        throw UsageError("position: one body at a time, got \"" + names[1] + "\"");

    solar::ObserverBody observerBody = solar::kObserverOnEarth;
    if (const auto name = args.Value("observer")) {
        if (const auto on = SolarBodyNamed(*name)) {
            observerBody = on->ref;
        } else if (const auto minor = FindMinorBodyNamed(*name)) {
            // Standing on an asteroid or comet of the orbit database.
            observerBody = {solar::ObjectKind::MinorBody, static_cast<int>(*minor)};
        } else {
            throw UsageError("--observer: unknown body \"" + *name +
                             "\" (not the Sun, the Moon, a planet or a minor body of the orbit "
                             "database)");
        }
    }
    // The observer is off the Earth only when --observer was given, so dereferencing its value in
    // the error is always backed by the option.
    if (!solar::IsOnEarth(observerBody) &&
        (args.Has("lat") || args.Has("lon") || args.Has("height") || args.Has("place"))) {
        throw UsageError(
            "--lat, --lon, --height and --place put a site on the Earth; not with --observer " +
            *args.Value("observer"));
    }
    const auto body = SolarBodyNamed(names[0]);
    if (!body) {
        // A bare number is an asteroid's ("1" is Ceres), not a star's
        // display name.
        const std::string& name = names[0];
        // Only an all-digit name such as "1" is tried as a minor-body number; if none is found it
        // still goes to the star path.
        const bool number = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        if (number) {
            if (const auto minor = FindMinorBodyNamed(name)) {
                return RunMinorBodyPosition(args, *minor, observerBody);
            }
        }
        return RunStarPosition(args, name, observerBody);
    }
    // The target may not be the body the observer stands on.
    if (body->ref == observerBody) {
        throw UsageError("position: the observer stands on " + Lowercase(body->name) +
                         "; choose another body or --observer");
    }
    const bool onEarth = solar::IsOnEarth(observerBody);

    const astro::CivilTime clock = ClockFromInstantOptions(args);
    const astro::Observer site = SiteFromOptions(args);
    const astro::ScopedCorrections corrections(CorrectionsFromOption(args.Value("corrections")));
    LoadSeriesFiles();
    // Satellite files are needed when either the target or the observer is a satellite.
    if (IsSatellite(body->ref) || IsSatellite(observerBody)) LoadSatelliteFiles();
    const ObserverOn observer(observerBody);
    astro::InstantContext context;
    solar::BodyState state, parent;
    if (!solar::BuildInstantContext(context, clock, site)) {
        throw CommandError("the observer's body cannot be placed", 1);
    }
    if (!ComputeBody(*body, state, context, &parent)) {
        // When the observer's heliocentric place can still be found, the failure is blamed on the
        // satellite's unknown orbit; otherwise the general placement message is used.
        if (IsSatellite(body->ref) &&
            solar::ObserverHeliocentric(observerBody, context.centuriesTT))
            throw CommandError(
                "position: no orbit of " + std::string(body->name) + " is known to this program",
                1);
        throw CommandError("the observer's body cannot be placed", 1);
    }
    if (onEarth) solar::FillHorizontal(state, context);

    // For a satellite the report adds its aspect against the planet, computed from both the
    // satellite's state and the planet's state kept by ComputeBody.
    Report report = BuildReport(*body, state, clock, context, onEarth,
                                observerBody.kind == solar::ObjectKind::Sun);
    if (const auto satellite = solar::SatelliteOfObject(body->ref)) {
        report.satellite = satellite;
        report.aspect =
            solar::AspectOfSatellite(state, parent, satellite->planet, satellite->index);
    }
    if (args.Has("json")) {
        PrintReportJson(report);
    } else {
        PrintPlain(report, clock, onEarth ? "of date" : "J2000");
    }
    return 0;
}

}  // namespace

extern const Command kPositionCommand{
    "position",
    "apparent place of the Sun, the Moon, a planet, a satellite (\"Io\", \"sat:jupiter:0\"), a "
    "star (a name, \"star:N\"), a deep-sky object (\"M 31\", \"NGC 224\", a common name) or "
    "a minor body",
    kOptions, RunPosition};

}  // namespace vantor::cli
