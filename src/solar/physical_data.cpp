/*
 * Holds the reference data for the Sun, the planets, the Moon and the satellites, and the lookups
 * that turn a BodyId into that data: figure, rotation elements and magnitude law. The per-planet
 * tables have ten entries and are indexed by planet + 1. Each per-satellite table belongs to one
 * planet, and its length sets SatelliteCount, which IsKnownSatellite checks before anything
 * indexes a satellite table. RotationElements builds the pole and meridian in degrees from one of
 * three models, then converts them to radians and records whether W decreases.
 * PlanetographicLongitudeSense then reads that flag to choose how longitudes are counted.
 */
#include "solar/physical_data.h"

#include <array>
#include <cmath>
#include <span>

#include "astro/angles.h"
#include "astro/constants.h"
#include "solar/satellite_rotation.h"

namespace vantor::solar {
namespace {

using astro::kDegreesToRadians;

// Indexed by planet + 1: the Sun, then Mercury to Pluto. Saturn's
// flattening is that of the IAU radii (60268 and 54364 km).
constexpr std::array<BodyFigure, 10> kPlanetFigures{{
    {696000.0, 0.0},
    {2439.7, 0.0},
    {6051.8, 0.0},
    {6378.14, 0.00335281},
    {3397.0, 0.0051865},
    {71492.0, 0.0648088},
    {60268.0, 0.0979624},  // polar radius 54364 km
    {25559.0, 0.03},
    {24764.0, 0.0259},
    {1137.0, 0.0},
}};

// Indexed by satellite number. The length of each radii array is the count that SatelliteCount
// reports for that planet, so adding a satellite means lengthening this array and the matching
// magnitude array together.
constexpr std::array<double, 1> kEarthSatelliteRadii{1737.4};
constexpr std::array<double, 2> kMarsSatelliteRadii{13.4, 7.5};
constexpr std::array<double, 16> kJupiterSatelliteRadii{1821.3, 1565.0, 2634.0, 2403.0, 131.0, 85.0,
                                                        40.0,   18.0,   14.0,   12.0,   15.0,  10.0,
                                                        5.0,    50.0,   10.0,   20.0};
constexpr std::array<double, 18> kSaturnSatelliteRadii{198.8, 249.1, 529.9, 560.0, 764.0, 2575.0,
                                                       185.0, 718.0, 115.0, 99.3,  69.0,  16.0,
                                                       15.0,  15.0,  18.5,  74.0,  55.0,  10.0};
constexpr std::array<double, 20> kUranusSatelliteRadii{
    581.1, 584.7, 788.9, 761.4, 240.4, 13.0, 16.0, 22.0, 33.0, 29.0,
    42.0,  55.0,  29.0,  34.0,  77.0,  30.0, 60.0, 10.0, 10.0, 10.0};
constexpr std::array<double, 8> kNeptuneSatelliteRadii{1352.6, 170.0, 29.0,  40.0,
                                                       74.0,   79.0,  104.0, 218.0};
constexpr std::array<double, 1> kPlutoSatelliteRadii{593.0};

// V(1, 0) of the satellites; they are treated as points without a phase law.
constexpr std::array<double, 2> kMarsSatelliteMagnitudes{11.8, 12.89};
// Must stay as long as the radii array of the same planet. BodyMagnitudeLaw indexes this array
// after a bounds check that was made against the radii array only.
constexpr std::array<double, 16> kJupiterSatelliteMagnitudes{-1.68, -1.41, -2.09, -1.05, 7.4,  8.14,
                                                             10.07, 10.33, 11.6,  11.7,  11.3, 12.2,
                                                             13.5,  9.0,   12.4,  10.8};
constexpr std::array<double, 18> kSaturnSatelliteMagnitudes{
    3.3, 2.2, 0.7, 0.8, 0.1, -1.2, 4.8, 1.5, 6.8, 4.9, 6.1, 8.8, 9.1, 9.4, 9.5, 6.2, 6.9, 10.0};
constexpr std::array<double, 20> kUranusSatelliteMagnitudes{
    1.45, 2.1, 1.02, 1.23, 3.6, 11.4, 11.1, 10.3, 9.5,  9.8,
    8.8,  8.3, 9.8,  9.4,  7.5, 10.0, 10.0, 10.0, 10.0, 10.0};
constexpr std::array<double, 8> kNeptuneSatelliteMagnitudes{-1.24, 4.0, 10.0, 9.1,
                                                            7.9,   7.6, 7.4,  5.6};

// Only planets 2 to 8 have satellites here. Any other planet gets an empty span, so its satellite
// count is 0 and IsKnownSatellite rejects every satellite of it.
std::span<const double> SatelliteRadii(int planet) {
    switch (planet) {
        case 2:
            return kEarthSatelliteRadii;
        case 3:
            return kMarsSatelliteRadii;
        case 4:
            return kJupiterSatelliteRadii;
        case 5:
            return kSaturnSatelliteRadii;
        case 6:
            return kUranusSatelliteRadii;
        case 7:
            return kNeptuneSatelliteRadii;
        case 8:
            return kPlutoSatelliteRadii;
        default:
            return {};
    }
}

// The upper bound 8 keeps planet + 1 inside the ten-entry planet tables.
bool IsPlanetOrSun(BodyId body) {
    return body.satellite == -1 && body.planet >= kSunPlanet && body.planet <= 8;
}

// A negative satellite or a planet without a table fails this check, because the count for such a
// planet is 0.
bool IsKnownSatellite(BodyId body) {
    return body.satellite >= 0 && body.satellite < SatelliteCount(body.planet);
}

// Secular rotation model of the Sun and a planet, degrees, with T in
// centuries and d in days from J2000.
struct LinearRotation {
    // Right ascension and declination of the pole change linearly with centuries T. The meridian
    // changes with days d, so meridianRate is in degrees per day.
    double alpha0, alphaRate;        // α0 + rate·T
    double delta0, deltaRate;        // δ0 + rate·T
    double meridian0, meridianRate;  // W0 + rate·d
};

// Indexed by planet + 1. The Sun's prime meridian is the one that, taken at
// the instant the light left the Sun, reproduces Carrington's longitudes.
// Neptune's pole and meridian carry an extra libration term (below).
constexpr std::array<LinearRotation, 10> kPlanetRotation{{
    {286.13, 0.0, 63.87, 0.0, 84.176, 14.1844},
    {281.01, -0.033, 61.45, -0.005, 329.68, 6.1385025},
    {272.76, 0.0, 67.16, 0.0, 160.2, -1.4813688},
    {0.0, -0.641, 90.0, -0.557, 190.16, 360.9856235},
    {317.681, -0.108, 52.886, -0.061, 176.901, 350.891983},
    {268.05, -0.009, 64.49, 0.003, 284.95, 870.536},
    {40.589, -0.036, 83.537, -0.004, 38.9, 810.7939024},
    {257.311, 0.0, -15.175, 0.0, 203.81, -501.1600928},
    {299.36, 0.0, 43.46, 0.0, 253.18, 536.3128492},
    {313.02, 0.0, 9.09, 0.0, 236.77, -56.3623195},
}};

struct Angles {
    double alpha, delta, meridian;  // degrees
};

// Returns degrees that are not yet normalized; RotationElements wraps them. The fmod reduces
// rate·d before W0 is added, which keeps digits for large d. For the Earth at T = 0.01: d =
// 365.25, and 360.9856235·365.25 ≈ 131849.999, which fmod reduces to about 90.0, so W ≈ 280.16°.
Angles PlanetAngles(int planet, double T) {
    const LinearRotation& r = kPlanetRotation[std::size_t(planet + 1)];
    const double d = T * astro::kDaysPerJulianCentury;
    Angles a{r.alpha0 + r.alphaRate * T, r.delta0 + r.deltaRate * T,
             r.meridian0 + std::fmod(r.meridianRate * d, 360.0)};
    // Neptune's libration argument N, in degrees, is converted to radians for sin and cos. The
    // amplitudes it scales stay in degrees.
    if (planet == 7) {
        const double n = (357.85 + 52.316 * T) * kDegreesToRadians;
        a.alpha += 0.7 * std::sin(n);
        a.delta -= 0.51 * std::cos(n);
        a.meridian -= 0.48 * std::sin(n);
    }
    return a;
}

// One periodic term of the Moon's model: a coefficient on argument E_k.
struct MoonTerm {
    // Argument 0 reads slot 0 of sinE and cosE, which is always zero, so an entry {0, 0.0} adds
    // nothing and only pads a table.
    int argument;  // k of E_k, 1..13
    double coefficient;
};

// The Moon's arguments E1..E13: value at J2000 and daily rate, degrees.
constexpr std::array<std::array<double, 2>, 13> kMoonArguments{{
    {125.045, -0.0529921},
    {250.089, -0.1059842},
    {260.008, 13.0120009},
    {176.625, 13.3407154},
    {357.529, 0.9856003},
    {311.589, 26.4057084},
    {134.963, 13.064993},
    {276.617, 0.3287146},
    {34.226, 1.7484877},
    {15.134, -0.1589763},
    {119.743, 0.0036096},
    {239.961, 0.1643573},
    {25.053, 12.9590088},
}};

// IAU Working Group on Cartographic Coordinates and Rotational Elements,
// 2009 report (Archinal et al. 2011), the Moon in the mean-Earth frame:
// sine terms of α0 and W, cosine terms of δ0.
constexpr std::array<MoonTerm, 7> kMoonAlphaTerms{{{1, -3.8787},
                                                   {2, -0.1204},
                                                   {3, 0.0700},
                                                   {4, -0.0172},
                                                   {6, 0.0072},
                                                   {10, -0.0052},
                                                   {13, 0.0043}}};
constexpr std::array<MoonTerm, 9> kMoonDeltaTerms{{{1, 1.5419},
                                                   {2, 0.0239},
                                                   {3, -0.0278},
                                                   {4, 0.0068},
                                                   {6, -0.0029},
                                                   {7, 0.0009},
                                                   {10, 0.0008},
                                                   {13, -0.0009},
                                                   {0, 0.0}}};
constexpr std::array<MoonTerm, 13> kMoonMeridianTerms{{{1, 3.5610},
                                                       {2, 0.1208},
                                                       {3, -0.0642},
                                                       {4, 0.0158},
                                                       {5, 0.0252},
                                                       {6, -0.0066},
                                                       {7, -0.0047},
                                                       {8, -0.0046},
                                                       {9, 0.0028},
                                                       {10, 0.0052},
                                                       {11, 0.0040},
                                                       {12, 0.0019},
                                                       {13, -0.0044}}};

// Each E_k is evaluated once and stored at index k (1 to 13), leaving slot 0 zero. The three term
// tables then add their sine or cosine contributions to the secular values.
Angles MoonAngles(double T) {
    const double d = T * astro::kDaysPerJulianCentury;
    std::array<double, 14> sinE{};
    std::array<double, 14> cosE{};
    // The fmod reduces rate·d before the J2000 value is added, as in PlanetAngles.
    for (std::size_t k = 0; k < kMoonArguments.size(); ++k) {
        const double e =
            (kMoonArguments[k][0] + std::fmod(kMoonArguments[k][1] * d, 360.0)) * kDegreesToRadians;
        sinE[k + 1] = std::sin(e);
        cosE[k + 1] = std::cos(e);
    }
    // The meridian carries a small quadratic term in d on top of the linear rate.
    Angles a{269.9949 + 0.0031 * T, 66.5392 + 0.0130 * T,
             38.3213 + std::fmod(13.17635815 * d, 360.0) - 1.4e-12 * d * d};
    for (const MoonTerm& t : kMoonAlphaTerms)
        a.alpha += t.coefficient * sinE[std::size_t(t.argument)];
    for (const MoonTerm& t : kMoonDeltaTerms)
        a.delta += t.coefficient * cosE[std::size_t(t.argument)];
    for (const MoonTerm& t : kMoonMeridianTerms) {
        a.meridian += t.coefficient * sinE[std::size_t(t.argument)];
    }
    return a;
}

}  // namespace

// Maps a display object to a physical body, or returns empty. A planet index must lie in 0 to 8,
// so this path never yields the Sun.
std::optional<BodyId> PhysicalBodyOf(ObjectRef object) {
    switch (object.kind) {
        case ObjectKind::Sun:
            return kSun;
        case ObjectKind::Moon:
            return kMoon;
        case ObjectKind::Planet:
            if (object.index < 0 || object.index > 8) return std::nullopt;
            return PlanetBody(object.index);
        default:
            break;
    }
    // The satellite kinds must stay contiguous and in planet order in ObjectKind. For example, the
    // kind two after MarsSatellite maps to planet 5, and its index must be below SatelliteCount(5)
    // = 18.
    const int kind = static_cast<int>(object.kind);
    const int firstSatelliteKind = static_cast<int>(ObjectKind::MarsSatellite);
    const int lastSatelliteKind = static_cast<int>(ObjectKind::PlutoSatellite);
    if (kind < firstSatelliteKind || kind > lastSatelliteKind) return std::nullopt;
    // Mars (planet 3) to Pluto (8) in kind order.
    const BodyId satellite{kind - firstSatelliteKind + 3, object.index};
    if (!IsKnownSatellite(satellite)) return std::nullopt;
    return satellite;
}

// Satellites are treated as spheres with flattening 0. Planets and the Sun take their flattening
// from kPlanetFigures.
std::optional<BodyFigure> BodyRadius(BodyId body) {
    if (IsPlanetOrSun(body)) return kPlanetFigures[std::size_t(body.planet + 1)];
    if (!IsKnownSatellite(body)) return std::nullopt;
    return BodyFigure{SatelliteRadii(body.planet)[std::size_t(body.satellite)], 0.0};
}

int SatelliteCount(int planet) {
    return int(SatelliteRadii(planet).size());
}

namespace {

// Whether W decreases: the model a few seconds later, when the fastest
// satellite has turned by a small fraction of a degree.
bool RotationElementsRetrograde(BodyId body, double centuriesTT, double meridian) {
    // Probes the model 1e-4 days later, about 8.6 s. When there is no model, the body counts as
    // not retrograde.
    const auto later = SatelliteRotationAngles(body.planet, body.satellite,
                                               centuriesTT + 1e-4 / astro::kDaysPerJulianCentury);
    if (!later) return false;
    // The difference is wrapped into [0, 2π), so a small backward step lands just below 2π. For
    // example, W going from 10° to 9.99° gives 359.99°, which is more than π and therefore means
    // retrograde.
    const double step = astro::NormalizeAngle(later->meridian * kDegreesToRadians - meridian);
    return step > astro::kPi;
}

}  // namespace

// Models are tried in this order: table for the Sun and planets, series for the Moon, then the
// satellite model. Right ascension and W are wrapped into [0, 2π), while declination keeps its
// sign and range.
std::optional<RotationState> RotationElements(BodyId body, double centuriesTT) {
    Angles angles{};
    if (IsPlanetOrSun(body)) {
        angles = PlanetAngles(body.planet, centuriesTT);
    } else if (body == kMoon) {
        angles = MoonAngles(centuriesTT);
    } else if (const auto s = SatelliteRotationAngles(body.planet, body.satellite, centuriesTT)) {
        angles = {s->alpha, s->delta, s->meridian};
    } else {
        return std::nullopt;
    }
    RotationState r;
    r.poleDeclination = angles.delta * kDegreesToRadians;
    r.poleRightAscension = astro::NormalizeAngle(angles.alpha * kDegreesToRadians);
    r.primeMeridian = astro::NormalizeAngle(angles.meridian * kDegreesToRadians);
    // W decreases for Venus, Uranus and Pluto, and for the satellites that
    // turn with them (Uranus' satellites, Triton, Charon).
    r.RetrogradeLongitudes =
        body.satellite == -1
            ? kPlanetRotation[std::size_t(body.planet + 1)].meridianRate < 0.0
            : body != kMoon && RotationElementsRetrograde(body, centuriesTT, r.primeMeridian);
    return r;
}

// The Sun, the Earth and the Moon always count east. For other bodies, longitudes count west when
// W increases and east when it decreases.
LongitudeSense PlanetographicLongitudeSense(BodyId body, const RotationState& rotation) {
    if (body == kSun || body == PlanetBody(kEarthPlanet) || body == kMoon) {
        return LongitudeSense::East;
    }
    return rotation.RetrogradeLongitudes ? LongitudeSense::East : LongitudeSense::West;
}

// Returns the coefficients that VisualMagnitude evaluates as a polynomial in phase angle per 100°,
// plus the distance term.
std::optional<MagnitudeLaw> BodyMagnitudeLaw(BodyId body) {
    // Indexed by planet + 1. Saturn's ring terms are added by VisualMagnitude.
    static constexpr std::array<MagnitudeLaw, 10> kPlanetLaws{{
        {-26.8, 0, 0, 0, 0},
        {-0.42, 3.8, -2.73, 2.0, 0},
        {-4.4, 0.09, 2.39, -0.65, 0},
        {-3.86, 0, 0, 0, 0},
        {-1.52, 1.6, 0, 0, 0},
        {-9.4, 0.5, 0, 0, 0},
        {-8.88, 0, 0, 0, 0},
        {-7.19, 2.8, 0, 0, 0},
        {-6.87, 0, 0, 0, 0},
        {-1.01, 0.041, 0, 0, 0},
    }};
    // The Sun and the planets always get a law, even those whose phase coefficients are all zero.
    if (IsPlanetOrSun(body)) return kPlanetLaws[std::size_t(body.planet + 1)];
    if (!IsKnownSatellite(body)) return std::nullopt;
    // The Moon's phase law: 0.026 mag per degree and 4e-9 per degree⁴, the
    // second written here per (100°)⁴.
    if (body == kMoon) return MagnitudeLaw{0.23, 2.6, 0, 0, 0.4};
    // Pluto has no magnitude table, so among its bodies only kCharon gets a law here. Any other
    // satellite of planet 8, like any satellite of planet 2 other than the Moon, falls to the
    // default case and gets no law.
    if (body == kCharon) return MagnitudeLaw{0.9, 0, 0, 0, 0};
    std::span<const double> magnitudes;
    switch (body.planet) {
        case 3:
            magnitudes = kMarsSatelliteMagnitudes;
            break;
        case 4:
            magnitudes = kJupiterSatelliteMagnitudes;
            break;
        case 5:
            magnitudes = kSaturnSatelliteMagnitudes;
            break;
        case 6:
            magnitudes = kUranusSatelliteMagnitudes;
            break;
        case 7:
            magnitudes = kNeptuneSatelliteMagnitudes;
            break;
        default:
            return std::nullopt;
    }
    // Satellites are treated as points: only the absolute magnitude is set and the phase
    // coefficients stay zero. The index is in range only while this table matches the length of
    // the radii table.
    return MagnitudeLaw{magnitudes[std::size_t(body.satellite)], 0, 0, 0, 0};
}

}  // namespace vantor::solar
