/*
 * Places the planetary satellites. Names and catalogue numbers come from the per-planet tables,
 * and positions come from the satellite files, which are loaded into one function-local store; the
 * mean-element table fills in the rest. SatelliteOffset picks a theory for each (planet, index)
 * and returns a planetocentric J2000 equatorial offset. PlanetCentreOffset moves from the system's
 * barycentre to the planet's centre, and SatelliteHeliocentric adds both, turned to the ecliptic,
 * to the planet's series. ComputeSatellite turns that heliocentric vector into a BodyState for the
 * current observer, and AspectOfSatellite compares a satellite's record with its parent's. No
 * position is given until LoadSatelliteFiles has succeeded, and that call also registers the
 * observer locators.
 */
#include "solar/satellites.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <span>
#include <string>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "shell/progdir.h"
#include "solar/circular_satellites.h"
#include "solar/physical.h"
#include "solar/positions.h"
#include "solar/satellite_elements.h"
#include "solar/satellite_files.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

using astro::Vector3;

// Each array's order is the satellite's index within its planet, so an entry's position fixes its
// catalogue identifier; the array sizes are the satellite counts.
constexpr std::array<std::string_view, 2> kMars{"Phobos", "Deimos"};
constexpr std::array<std::string_view, 16> kJupiter{
    "Io",     "Europa",   "Ganymede", "Callisto", "Amalthea", "Himalia", "Elara",    "Pasiphae",
    "Sinope", "Lysithea", "Carme",    "Ananke",   "Leda",     "Thebe",   "Adrastea", "Metis"};
constexpr std::array<std::string_view, 18> kSaturn{
    "Mimas",    "Enceladus", "Tethys", "Dione",      "Rhea",       "Titan",
    "Hyperion", "Iapetus",   "Phoebe", "Janus",      "Epimetheus", "Helene",
    "Telesto",  "Calypso",   "Atlas",  "Prometheus", "Pandora",    "Pan"};
constexpr std::array<std::string_view, 20> kUranus{
    "Ariel",  "Umbriel",  "Titania",   "Oberon",   "Miranda", "Cordelia", "Ophelia",
    "Bianca", "Cressida", "Desdemona", "Juliet",   "Portia",  "Rosalind", "Belinda",
    "Puck",   "Caliban",  "Sycorax",   "Prospero", "Setebos", "Stephano"};
constexpr std::array<std::string_view, 8> kNeptune{"Triton",  "Nereid",  "Naiad",   "Thalassa",
                                                   "Despina", "Galatea", "Larissa", "Proteus"};
constexpr std::array<std::string_view, 1> kPluto{"Charon"};

// Planet numbers 3 to 8 run from Mars to Pluto. Any other number gives an empty span, so its count
// is 0 and every index on it is unknown.
std::span<const std::string_view> Names(int planet) {
    switch (planet) {
        case 3:
            return kMars;
        case 4:
            return kJupiter;
        case 5:
            return kSaturn;
        case 6:
            return kUranus;
        case 7:
            return kNeptune;
        case 8:
            return kPluto;
        default:
            return {};
    }
}

// Rejects negative indices and every index of a planet without a table, whose count is 0.
bool Known(int planet, int index) {
    return index >= 0 && index < PlanetSatelliteCount(planet);
}

const astro::CorrectionSettings& Settings() {
    return astro::gCorrections;
}

// J2000 equator to J2000 ecliptic.
Vector3 EclipticFromEquatorial(const Vector3& v) {
    // The obliquity at T = 0 (J2000) is computed once. The negative turn about x takes an
    // equatorial vector into ecliptic coordinates, and ObliquityJ2000 supplies the same angle for
    // the turn back.
    static const double obliquity = astro::MeanObliquity(0.0);
    return astro::RotateAboutX(v, -obliquity);
}

double ObliquityJ2000() {
    static const double obliquity = astro::MeanObliquity(0.0);
    return obliquity;
}

// The loaded satellite data.
struct SatelliteData {
    SatelliteFile mars, galilean, saturn, coorbitals, uranus, neptune, pluto;
    OuterJovianSeries outerJovian;
    // Set only after every file has been read and the table prepared; SatelliteOffset and
    // PlanetCentreOffset give nothing while it is false.
    bool loaded = false;
};

SatelliteData& Data() {
    // LoadSatelliteFiles replaces the whole store by assignment, so a failed load leaves the
    // previous contents untouched.
    static SatelliteData data;
    return data;
}

// A fitted satellite: its series within their span, its fitted mean
// elements outside.
Vector3 FittedOffset(const SatelliteFile& file, int group, double jd) {
    // The group number indexes both the file's series and its fitted elements. Outside the series'
    // span, the elements are prepared anew on each call.
    const SeriesGroup& series = file.satellites[size_t(group)];
    if (series.Covers(jd)) return EvaluateSeriesGroup(series, jd);
    return MeanElementsOffset(PrepareElements(file.elements[size_t(group)]), jd);
}

// Triton: its series within their span, its built-in circular orbit
// outside it. The classical circle stays within 17,000 km of the JPL orbit
// for two centuries; the precessing ellipse fitted to the series drifts ten
// times as far (Triton's orbit precesses about a plane of its own, which
// the table's model does not follow).
Vector3 TritonOrBuiltIn(const SeriesGroup& series, double jd) {
    return series.Covers(jd) ? EvaluateSeriesGroup(series, jd) : TritonOffset(jd);
}

// Empty when the table has no row for the identifier or the row is not known, so callers report no
// position.
std::optional<Vector3> TableOffset(int id, double jd) {
    const PreparedElements* e = FindSatelliteElements(id);
    if (!e || !e->Known()) return std::nullopt;
    return MeanElementsOffset(*e, jd);
}

// There is no Mars entry, so Mars's centre is taken at its system's barycentre.
const SatelliteFile* CentreFile(int planet) {
    const SatelliteData& d = Data();
    switch (planet) {
        case 4:
            return &d.galilean;
        case 5:
            return &d.saturn;
        case 6:
            return &d.uranus;
        case 7:
            return &d.neptune;
        case 8:
            return &d.pluto;
        default:
            return nullptr;
    }
}

std::optional<Vector3> ObserverOnSatellite(int planet, int index, double centuriesTT) {
    return SatelliteHeliocentric(planet, index, centuriesTT);
}

// One instantiation per planet fixes the planet, so each satellite kind gets a locator taking only
// the index and the time.
template <int Planet>
std::optional<Vector3> Locator(int index, double centuriesTT) {
    return ObserverOnSatellite(Planet, index, centuriesTT);
}

// Copies the physical ephemeris into the record. The phase fields and the pole, meridian and
// sub-point fields are written only when the ephemeris has them, so otherwise they keep earlier
// values. If no ephemeris is computed, nothing is written.
void AddPhysicalData(BodyState& body, BodyId id, const Vector3& apparent, const Vector3& geometric,
                     const Vector3& heliocentric, const astro::RotationMatrix& frameFromJ2000,
                     const astro::InstantContext& context) {
    BodyGeometry g;
    g.centuriesTT = body.lightTimeCenturiesTT;
    g.apparent = apparent;
    g.geometric = geometric;
    g.heliocentric = heliocentric;
    g.frameFromJ2000 = frameFromJ2000;
    const std::optional<PhysicalEphemeris> e =
        ComputePhysicalEphemeris(id, g, context, gOrientationFrame);
    if (!e) return;
    body.equatorialRadius = e->figure.equatorialRadiusKm;
    body.polarRadius = e->figure.PolarRadiusKm();
    body.equatorialDiameter = e->diameters.equatorial;
    body.polarDiameter = e->diameters.polar;
    if (e->hasPhase) {
        body.elongation = e->phase.elongation;
        body.phaseAngle = e->phase.phaseAngle;
        body.illuminatedFraction = e->phase.illuminatedFraction;
    }
    if (e->hasMagnitude) body.magnitude = e->magnitude;
    body.brightLimbAngle = e->orientation.brightLimb;
    body.chartBrightLimbAngle = e->orientation.chartBrightLimb;
    if (e->hasRotation) {
        body.poleAngle = e->orientation.axis;
        body.chartPoleAngle = e->orientation.chartAxis;
        body.centralMeridian = e->subObserver.longitude;
        body.subObserverLatitude = e->subObserver.planetocentricLatitude;
        body.subSolarLatitude = e->subSolar.planetocentricLatitude;
        body.subSolarLongitude = e->subSolar.longitude;
    }
}

// Right ascension and declination are the angles of the vector, while the distance comes from the
// caller rather than from the vector's length.
void SetApparentPlace(BodyState& body, const Vector3& apparent, double distance) {
    const astro::SphericalTriple s = astro::SphericalFromRectangular(apparent);
    body.rightAscension = s.longitude;
    body.declination = s.latitude;
    body.distance = distance;
}

// The observer stands on this satellite when the global observer body has this planet's satellite
// kind and this index.
bool ObserverIsSatellite(int planet, int index) {
    return gObserverBody.kind == SatelliteKind(planet) && gObserverBody.index == index;
}

}  // namespace

int PlanetSatelliteCount(int planet) {
    return int(Names(planet).size());
}

// Any planet and index give a number: Jupiter index 5 gives 100 × 5 + 1 + 5 = 506.
int SatelliteCatalogueId(int planet, int index) {
    return 100 * (planet + 1) + 1 + index;
}

std::string_view SatelliteName(int planet, int index) {
    if (!Known(planet, index)) return {};
    return Names(planet)[size_t(index)];
}

std::optional<SatelliteRef> FindSatelliteByName(std::string_view name) {
    // Equal lengths are checked first so that std::equal never reads past the shorter string;
    // letters go through unsigned char, as std::tolower needs.
    const auto equal = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    // The other spelling is tried before the tables, which hold only "Ganymede".
    if (equal(name, "Ganymed")) return SatelliteRef{4, 2};
    // Planets are searched from Mars to Pluto, and the first match wins.
    for (int planet = kFirstSatellitePlanet; planet <= kLastSatellitePlanet; ++planet) {
        const auto names = Names(planet);
        for (size_t i = 0; i < names.size(); ++i)
            if (equal(names[i], name)) return SatelliteRef{planet, int(i)};
    }
    return std::nullopt;
}

ObjectKind SatelliteKind(int planet) {
    // Kinds are counted from MarsSatellite in planet order: planet 5 gives the kind two after
    // MarsSatellite, and SatelliteOfObject undoes this.
    return static_cast<ObjectKind>(static_cast<int>(ObjectKind::MarsSatellite) + planet - 3);
}

std::optional<SatelliteRef> SatelliteOfObject(const ObjectRef& object) {
    const int kind = static_cast<int>(object.kind);
    const int first = static_cast<int>(ObjectKind::MarsSatellite);
    const int last = static_cast<int>(ObjectKind::PlutoSatellite);
    // Kinds outside MarsSatellite to PlutoSatellite are not satellites, and the index must also
    // lie within the planet's table.
    if (kind < first || kind > last) return std::nullopt;
    const int planet = kind - first + 3;
    if (!Known(planet, object.index)) return std::nullopt;
    return SatelliteRef{planet, object.index};
}

std::optional<Vector3> SatelliteOffset(int planet, int index, double jd) {
    if (!Known(planet, index)) return std::nullopt;
    const SatelliteData& d = Data();
    const int id = SatelliteCatalogueId(planet, index);
    // The table also waits for the load, which is where it is prepared.
    if (!d.loaded) return std::nullopt;
    // Index ranges pick the theory. Mars, Jupiter 0 to 3, Saturn 0 to 7, Uranus 0 to 4 and Charon
    // use their fitted files. Jupiter 5 to 12 use the outer series within its span, Saturn 11 to
    // 13 use the co-orbital file, and Triton uses its series or its circle. Every other satellite
    // uses the mean-element table by catalogue identifier.
    switch (planet) {
        case 3:
            return FittedOffset(d.mars, index, jd);
        case 4:
            if (index <= 3) return FittedOffset(d.galilean, index, jd);
            if (index >= 5 && index <= 12) {
                // Groups 0 to 7 hold Jupiter 5 to 12; outside a group's span, the table takes
                // over.
                const SeriesGroup& g = d.outerJovian[size_t(index - 5)];
                if (g.Covers(jd)) return EvaluateSeriesGroup(g, jd);
            }
            return TableOffset(id, jd);
        case 5:
            if (index <= 7) return FittedOffset(d.saturn, index, jd);
            // Helene, Telesto and Calypso are groups 0, 1 and 2 of the co-orbital file.
            if (index >= 11 && index <= 13) return FittedOffset(d.coorbitals, index - 11, jd);
            return TableOffset(id, jd);
        case 6:
            if (index <= 4) return FittedOffset(d.uranus, index, jd);
            return TableOffset(id, jd);
        case 7:
            if (index == 0) return TritonOrBuiltIn(d.neptune.satellites[0], jd);
            return TableOffset(id, jd);
        case 8:
            // Charon's fitted mean elements hold within 10 km of the JPL
            // orbit; its built-in circle on Pluto's rotation drifts 3,000 km
            // in a century, so it serves only as a check.
            return FittedOffset(d.pluto, 0, jd);
        default:
            return std::nullopt;
    }
}

Vector3 PlanetCentreOffset(int planet, double jd) {
    // Without the files, or for Mars, the offset is zero and the centre is the barycentre.
    const SatelliteFile* file = Data().loaded ? CentreFile(planet) : nullptr;
    if (!file) return {};
    if (file->centre.Covers(jd)) return EvaluateSeriesGroup(file->centre, jd);
    // Beyond the series, Pluto and Neptune sway about their barycentres
    // with the one satellite that outweighs the rest.
    if (planet == 8) return *SatelliteOffset(8, 0, jd) * -kCharonMassFraction;
    if (planet == 7) return *SatelliteOffset(7, 0, jd) * -kTritonMassFraction;
    return {};
}

Vector3 PlanetCentreHeliocentric(int planet, double centuriesTT) {
    // Centuries are turned into JD because the files are indexed by JD (TT). The planet's series
    // gives the barycentre in ecliptic J2000, so the equatorial offset is rotated to match before
    // it is added.
    const double jd = astro::kJulianDayJ2000 + centuriesTT * astro::kDaysPerJulianCentury;
    return PlanetHeliocentricRect(static_cast<PlanetIndex>(planet), centuriesTT) +
           EclipticFromEquatorial(PlanetCentreOffset(planet, jd));
}

std::optional<Vector3> SatelliteHeliocentric(int planet, int index, double centuriesTT) {
    const double jd = astro::kJulianDayJ2000 + centuriesTT * astro::kDaysPerJulianCentury;
    const auto offset = SatelliteOffset(planet, index, jd);
    if (!offset) return std::nullopt;
    // Both parts are ecliptic J2000, so their sum is the satellite's heliocentric place.
    return PlanetCentreHeliocentric(planet, centuriesTT) + EclipticFromEquatorial(*offset);
}

// The parent vector must already be the planet's centre; an identifier with no known row just
// gives an empty result.
std::optional<Vector3> SatelliteFromMeanElements(int id, const Vector3& parent, double jd) {
    const auto offset = TableOffset(id, jd);
    if (!offset) return std::nullopt;
    return parent + EclipticFromEquatorial(*offset);
}

bool ComputeSatellite(BodyState& body, int planet, int index, const BodyState& parent,
                      const astro::InstantContext& context) {
    if (!Known(planet, index)) return false;
    const double T = context.centuriesTT;
    body.context = &context;
    // The parent's light time, from its record for this very instant: the
    // satellite is seen where it was when the light left its planet.
    const double tau = Settings().ApplyLightTime ? LightTimeCenturies(parent.geocentric.r) : 0.0;
    body.lightTimeCenturiesTT = T - tau;
    const BodyId id{planet, index};

    // From another body there is no precession, nutation or observer motion; the J2000 vectors are
    // only turned to the equator.
    if (!IsOnEarth(gObserverBody)) {
        const auto observer = ObserverHeliocentric(gObserverBody, T);
        if (!observer) return false;
        // First placed at T, for the case that the observer stands on this satellite and so shares
        // its place.
        auto P = SatelliteHeliocentric(planet, index, T);
        if (!P) return false;
        // The observer is on this very satellite: only the heliocentric place is kept, the
        // geocentric vector, place and distance are zero, and no physical data are added.
        if (ObserverIsSatellite(planet, index)) {
            body.heliocentric = astro::SphericalFromRectangular(*P);
            body.geocentric = {};
            body.rightAscension = body.declination = body.distance = 0.0;
            body.equatorialVector = {};
            return true;
        }
        // Placed again at the light-time instant, against the observer at T. Whether a place
        // exists depends only on planet and index, not on time.
        P = SatelliteHeliocentric(planet, index, body.lightTimeCenturiesTT);
        const Vector3 G = *P - *observer;
        body.heliocentric = astro::SphericalFromRectangular(*P);
        body.geocentric = astro::SphericalFromRectangular(G);
        body.equatorialVector = astro::RotateAboutX(*P, ObliquityJ2000());
        // Turns J2000 ecliptic to equator. No aberration is applied here, so the apparent and
        // geometric vectors passed on are the same, and the frame is the identity.
        const Vector3 E = astro::RotateAboutX(G, ObliquityJ2000());
        SetApparentPlace(body, E, body.geocentric.r);
        AddPhysicalData(body, id, E, E, body.equatorialVector, astro::RotationMatrix{}, context);
        return true;
    }

    // The parent's J2000 place at the satellite's own instant, carried to
    // the date once, like a planet's.
    const auto helio = SatelliteHeliocentric(planet, index, body.lightTimeCenturiesTT);
    if (!helio) return false;
    // Precession carries the J2000 vector into the ecliptic of date; with it off, the place stays
    // J2000 throughout.
    Vector3 P = Settings().ApplyPrecession ? context.eclipticFromJ2000 * *helio : *helio;
    // Adding the context's sunOfDate vector to the heliocentric place gives the geocentric one in
    // the same frame.
    Vector3 G = P + context.sunOfDate;
    body.heliocentric = astro::SphericalFromRectangular(P);
    // Nutation in longitude is a turn about the ecliptic pole. The heliocentric record is taken
    // before it, and the equatorial vector after it.
    if (Settings().ApplyNutation) {
        G = astro::RotateAboutZ(G, context.nutationLongitude);
        P = astro::RotateAboutZ(P, context.nutationLongitude);
    }
    body.geocentric = astro::SphericalFromRectangular(G);
    // The true obliquity takes both vectors to the equator of date.
    body.equatorialVector = astro::RotateAboutX(P, context.trueObliquity);
    const Vector3 equatorial = astro::RotateAboutX(G, context.trueObliquity);
    // Observer motion gives the apparent place and its distance. The physical data get the
    // geocentric vector as geometric, or the topocentric one when that correction is on.
    const ObservedPlace place = ApplyObserverMotion(context, equatorial, PlaceOrigin::Heliocentric);
    SetApparentPlace(body, place.apparent, place.distance);
    const Vector3 geometric =
        Settings().ApplyTopocentric ? equatorial - context.observerPosition : equatorial;
    AddPhysicalData(body, id, place.apparent, geometric, body.equatorialVector,
                    ApparentFrameFromJ2000(context), context);
    return true;
}

SatelliteAspect AspectOfSatellite(const BodyState& satellite, const BodyState& parent, int planet,
                                  int index) {
    SatelliteAspect a;
    (void)index;
    // The parent's light-time instant as JD, for the centre's offset.
    const double jd =
        astro::kJulianDayJ2000 + parent.lightTimeCenturiesTT * astro::kDaysPerJulianCentury;
    // The planet's apparent centre: its record's place (the system's
    // barycentre) moved by the centre's offset.
    const Vector3 centreOffset = PlanetCentreOffset(planet, jd);
    const double parentDistance = parent.geocentric.r;
    // The parent's apparent direction times its distance, plus the J2000 equatorial centre offset,
    // gives the vector to the planet's centre.
    const Vector3 centre =
        astro::UnitVector(parent.declination, parent.rightAscension) * parentDistance +
        centreOffset;
    const astro::SphericalTriple c = astro::SphericalFromRectangular(centre);
    const double a0 = c.longitude, d0 = c.latitude;
    const double a1 = satellite.rightAscension, d1 = satellite.declination;
    // cosc is the cosine of the angle between satellite and centre, and dividing by it projects
    // onto the plane tangent at the centre. Example: both on the equator, 0.001 rad apart in right
    // ascension, give cosc = cos 0.001, offsetEast = tan 0.001 ≈ 0.001 and offsetNorth = 0.
    const double cosc =
        std::sin(d1) * std::sin(d0) + std::cos(d1) * std::cos(d0) * std::cos(a1 - a0);
    a.offsetEast = std::cos(d1) * std::sin(a1 - a0) / cosc;
    a.offsetNorth =
        (std::sin(d1) * std::cos(d0) - std::cos(d1) * std::sin(d0) * std::cos(a1 - a0)) / cosc;

    // On the planet's disc: the ellipse of the apparent diameters, its
    // minor axis along the pole's position angle.
    const double along =
        a.offsetNorth * std::cos(parent.poleAngle) + a.offsetEast * std::sin(parent.poleAngle);
    const double across =
        -a.offsetNorth * std::sin(parent.poleAngle) + a.offsetEast * std::cos(parent.poleAngle);
    const double re = parent.equatorialDiameter / 2, rp = parent.polarDiameter / 2;
    const bool onDisc =
        re > 0 && rp > 0 && (across / re) * (across / re) + (along / rp) * (along / rp) < 1.0;
    // A satellite on the disc is behind the planet when it is farther from the observer than the
    // planet, and in transit otherwise.
    const bool farther = satellite.geocentric.r > parentDistance;
    a.behindPlanet = onDisc && farther;
    a.transiting = onDisc && !farther;

    // In the planet's umbra: behind it as seen from the Sun, within the
    // shadow's cross-section there (a cone narrowing from the planet's
    // radius).
    const Vector3 planetHelio =
        astro::RectangularFromSpherical(parent.heliocentric) + EclipticFromEquatorial(centreOffset);
    const Vector3 offset = astro::RectangularFromSpherical(satellite.heliocentric) - planetHelio;
    const double r = astro::Length(planetHelio);
    if (r > 0) {
        const Vector3 u = planetHelio / r;
        const double behind = astro::Dot(offset, u);
        if (behind > 0) {
            const double km = astro::kAstronomicalUnitKm;
            const double radius = parent.equatorialRadius;
            constexpr double kSunRadiusKm = 696000.0;
            // The umbra's radius at that depth in km: it shrinks from the planet's radius by (Sun
            // radius − radius)/r per unit of depth. For a radius of 60000 km, r = 5 AU and a depth
            // of 0.01 AU: 60000 − 0.01 × 636000 / 5 = 58728 km. Past the cone's tip the value is
            // negative, so nothing there is in shadow.
            const double umbra = radius - behind * km * (kSunRadiusKm - radius) / (r * km);
            const Vector3 perpendicular = offset - u * behind;
            // Flattening squeezes the shadow along the planet's axis;
            // with the axis unknown here the mean radius is used.
            const double mean = 0.5 * (parent.equatorialRadius + parent.polarRadius);
            // The max guards against a zero equatorial radius; the factor rescales the umbra to
            // the mean radius.
            const double effective = umbra * (mean / std::max(radius, 1e-9));
            // The distance from the shadow's axis, turned from AU into km.
            a.inShadow = astro::Length(perpendicular) * km < effective;
        }
    }
    return a;
}

std::optional<shell::DataFileError> LoadSatelliteFiles() {
    // Reads into a local store and moves it into the shared one only when everything is ready. The
    // first failure returns that file's error and leaves the loaded data and locators as they
    // were.
    SatelliteData data;
    const auto load = [](const SatelliteFileLayout& layout,
                         SatelliteFile& into) -> std::optional<shell::DataFileError> {
        // Errors name the file as Data/<name>; it is opened under the PROGDIR: prefix.
        const std::string display = "Data/" + std::string(layout.name);
        auto result = ReadSatelliteFile(shell::ProgPath("PROGDIR:" + display), display, layout);
        if (auto* error = std::get_if<shell::DataFileError>(&result)) return std::move(*error);
        into = std::move(std::get<SatelliteFile>(result));
        return std::nullopt;
    };
    if (auto e = load(kMarsFile, data.mars)) return e;
    if (auto e = load(kSaturnFile, data.saturn)) return e;
    if (auto e = load(kCoorbitalFile, data.coorbitals)) return e;
    if (auto e = load(kGalileanFile, data.galilean)) return e;
    {
        // The outer Jovian file has a reader of its own and fills the groups for Jupiter 5 to 12.
        const std::string display = "Data/" + std::string(kOuterJovianFileName);
        auto result = ReadOuterJovianFile(shell::ProgPath("PROGDIR:" + display), display);
        if (auto* error = std::get_if<shell::DataFileError>(&result)) return std::move(*error);
        data.outerJovian = std::move(std::get<OuterJovianSeries>(result));
    }
    if (auto e = load(kUranusFile, data.uranus)) return e;
    if (auto e = load(kNeptuneFile, data.neptune)) return e;
    if (auto e = load(kPlutoFile, data.pluto)) return e;
    // The table is prepared before loaded is set, because TableOffset reads it once loaded is
    // true.
    PrepareSatelliteElements();
    data.loaded = true;
    Data() = std::move(data);
    // The locators are registered only after the data are in place, since each one calls
    // SatelliteHeliocentric.
    SetObserverLocator(ObjectKind::MarsSatellite, Locator<3>);
    SetObserverLocator(ObjectKind::JupiterSatellite, Locator<4>);
    SetObserverLocator(ObjectKind::SaturnSatellite, Locator<5>);
    SetObserverLocator(ObjectKind::UranusSatellite, Locator<6>);
    SetObserverLocator(ObjectKind::NeptuneSatellite, Locator<7>);
    SetObserverLocator(ObjectKind::PlutoSatellite, Locator<8>);
    return std::nullopt;
}

bool SatelliteFilesLoaded() {
    return Data().loaded;
}

}  // namespace vantor::solar
