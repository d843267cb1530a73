// The position pipelines against an independent reference with the same
// reduction models, and the behaviour of each correction setting.
#include "solar/positions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "astro/angles.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "astro/terrestrial_clock.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/series_evaluation.h"
#include "solar/state.h"
#include "support/data_tree.h"

namespace vantor::solar {
namespace {

// Tests the Sun, Moon, planet and Earth-shadow pipelines against tables of reference places, one
// correction setting at a time. Each test forces the global settings `astro::gCorrections` and the
// global observer body `gObserverBody`, both restored after the test. It then turns a calendar
// instant into a clock, builds an `InstantContext` from the clock and an observer, and computes a
// body through `Place` or a compute function directly. Directions are compared in arcseconds
// through `Separation`, against tolerances taken from `SeriesLimit`. The settings and the observer
// body are always set before the context is built, because later steps read that context.
constexpr double kDeg = astro::kDegreesToRadians;
constexpr double kArcsec = astro::kArcsecondsToRadians;

// The order matters. `Place` maps Mercury..Pluto to planet indices by subtracting 2, and the last
// test walks the values 0..10 as integers. A new value inserted before Earth would break both
// mappings.
enum class Body { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Earth };

// Julian centuries of TT since JD 2451545.0 (J2000.0), at 36525 days each. For example, JD
// 2451545.0 gives 0 and JD 2488070.0 gives 1.0.
double CenturiesOf(double julianDayTT) {
    return (julianDayTT - 2451545.0) / 36525.0;
}

// Computes one body for the context with the current settings.
BodyState Place(Body body, const astro::InstantContext& context) {
    // The switch covers Sun, Moon and Earth by name. Every other value reaches the planet table,
    // so an enum value added after Earth would index past the table.
    BodyState state;
    switch (body) {
        case Body::Sun: {
            // The Sun is computed on a copy of the context. Whatever `ComputeSun` writes into its
            // context therefore never reaches the caller's context, which later bodies of the same
            // test go on using.
            astro::InstantContext copy = context;
            ComputeSun(state, copy);
            break;
        }
        case Body::Moon:
            ComputeMoon(state, context);
            break;
        case Body::Earth:
            ComputePlanet(state, PlanetIndex::Earth, context);
            break;
        default: {
            // Indexed by `Body` minus 2: Mercury (2) gives entry 0 and Pluto (9) gives entry 7.
            // Earth is not in this table because it is handled above.
            static constexpr PlanetIndex kPlanets[] = {PlanetIndex::Mercury, PlanetIndex::Venus,
                                                       PlanetIndex::Mars,    PlanetIndex::Jupiter,
                                                       PlanetIndex::Saturn,  PlanetIndex::Uranus,
                                                       PlanetIndex::Neptune, PlanetIndex::Pluto};
            ComputePlanet(state, kPlanets[static_cast<int>(body) - 2], context);
        }
    }
    return state;
}

// The series of the generated data tree; the tests skip without it.
class Positions : public ::testing::Test {
  protected:
    // `VANTOR_NEEDS_DATA_FILE` guards on the generated data tree. The series are loaded only once
    // per process, by the first test that finds them missing, and later tests reuse the global
    // `gSeries`.
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
        if (!gSeries.planetsLoaded || !gSeries.moonLoaded) {
            shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
            // `LoadSeriesFiles` reports failure as a filled optional, so an empty result means
            // both series loaded. It needs the program directory set first so that it can find the
            // data files.
            ASSERT_FALSE(LoadSeriesFiles().has_value());
        }
        // Every fixture test starts with the observer on the Earth. Tests that stand elsewhere
        // change `gObserverBody` before building their context.
        gObserverBody = kObserverOnEarth;
    }
    // The observer body is reset here too, so that a test that stood on Mars or a satellite kind
    // cannot leak that into tests outside this fixture.
    void TearDown() override { gObserverBody = kObserverOnEarth; }

    // Settings forced for one test and restored after it.
    astro::ScopedCorrections corrections_;
};

// A clock showing the UT instant whose TT is the given calendar instant.
astro::CivilTime ClockAtTT(int year, int month, int day, double hour) {
    // `JulianDayFromCalendar` takes the hour as a fraction of a day. For example, 18.0 h gives
    // 0.75.
    const auto clock = astro::ClockAtTerrestrialTime(
        astro::JulianDayFromCalendar(day, month, year, hour / 24.0, 0.0));
    // A failed conversion is recorded as a test failure rather than thrown. The test then goes on
    // with a default clock, so its later comparisons will also fail.
    EXPECT_TRUE(clock.has_value());
    return clock.value_or(astro::CivilTime());
}

// Settings for geocentric tests: topocentric place, refraction, extinction, diurnal aberration and
// proper motion are always off. Only the four reductions named in the parameters are switched by
// the caller, and any other field keeps its default.
astro::CorrectionSettings Only(bool precession, bool nutation, bool lightTime, bool annual) {
    astro::CorrectionSettings s;
    s.ApplyTopocentric = s.ApplyRefraction = s.ApplyExtinction = false;
    s.ApplyDiurnalAberration = s.ApplyProperMotion = false;
    s.ApplyPrecession = precession;
    s.ApplyNutation = nutation;
    s.ApplyLightTime = lightTime;
    s.ApplyAnnualAberration = annual;
    return s;
}

// Arcseconds of arc between two places.
double Separation(double ra1, double dec1, double ra2, double dec2) {
    // From the chord, which keeps its precision for small angles.
    const astro::Vector3 a = astro::UnitVector(dec1, ra1), b = astro::UnitVector(dec2, ra2);
    // The chord between unit vectors θ apart is 2·sin(θ/2), so θ = 2·asin(chord/2). For example,
    // two places 1″ apart have a chord of about 4.85e-6. Arguments are longitude-like first, then
    // latitude-like, so azimuth and altitude can be passed as well.
    return 2.0 * std::asin(0.5 * astro::Length(a - b)) / kArcsec;
}

// One row of the geocentric apparent table: a body at a TT calendar instant. Its right ascension
// and declination are both in degrees and are converted with `kDeg` when compared.
struct GeocentricReference {
    Body body;
    int year, month, day;
    double hourTT;
    double rightAscension;  // degrees
    double declination;
};

// Swiss Ephemeris 2.10.03 with the JPL-based files of Debian swe-basic-data
// and swe-standard-data (DE431), IAU 1976 precession, IAU 1980 nutation, no
// frame bias, no light deflection: geocentric apparent places.
// Produced by tools/reference/swe_positions.c.
constexpr GeocentricReference kGeocentric[] = {
    {Body::Sun, 1600, 3, 1, 0.0, 342.222564282, -7.559710826},
    {Body::Moon, 1600, 3, 1, 0.0, 170.901993902, -0.487583667},
    {Body::Mercury, 1600, 3, 1, 0.0, 316.014489446, -16.831596813},
    {Body::Venus, 1600, 3, 1, 0.0, 295.547891114, -18.841456752},
    {Body::Mars, 1600, 3, 1, 0.0, 122.501143397, 24.129994119},
    {Body::Jupiter, 1600, 3, 1, 0.0, 136.695427865, 17.721756447},
    {Body::Saturn, 1600, 3, 1, 0.0, 207.039566070, -8.297230293},
    {Body::Uranus, 1600, 3, 1, 0.0, 26.637896198, 10.500597611},
    {Body::Neptune, 1600, 3, 1, 0.0, 148.696050902, 13.382815602},
    {Body::Pluto, 1600, 3, 1, 0.0, 26.410487314, -7.046228110},
    {Body::Sun, 1650, 7, 14, 6.0, 113.437595160, 21.735997209},
    {Body::Moon, 1650, 7, 14, 6.0, 306.978082579, -24.234295164},
    {Body::Mercury, 1650, 7, 14, 6.0, 135.918833237, 14.094179531},
    {Body::Venus, 1650, 7, 14, 6.0, 134.824826113, 18.735009903},
    {Body::Mars, 1650, 7, 14, 6.0, 88.276437235, 24.003558849},
    {Body::Jupiter, 1650, 7, 14, 6.0, 208.419620993, -10.458009306},
    {Body::Saturn, 1650, 7, 14, 6.0, 96.882394455, 22.711714544},
    {Body::Uranus, 1650, 7, 14, 6.0, 253.128041694, -22.637005727},
    {Body::Neptune, 1650, 7, 14, 6.0, 253.713172163, -21.172789179},
    {Body::Pluto, 1650, 7, 14, 6.0, 71.336946487, 12.437061688},
    {Body::Sun, 1720, 11, 2, 18.0, 218.086898721, -14.996468307},
    {Body::Moon, 1720, 11, 2, 18.0, 251.653636359, -18.449753965},
    {Body::Mercury, 1720, 11, 2, 18.0, 222.450518213, -16.737065175},
    {Body::Venus, 1720, 11, 2, 18.0, 235.847815847, -19.998322126},
    {Body::Mars, 1720, 11, 2, 18.0, 201.711401355, -8.402738519},
    {Body::Jupiter, 1720, 11, 2, 18.0, 200.040218211, -7.268176707},
    {Body::Saturn, 1720, 11, 2, 18.0, 233.916367778, -17.440739167},
    {Body::Uranus, 1720, 11, 2, 18.0, 195.956774016, -6.141576001},
    {Body::Neptune, 1720, 11, 2, 18.0, 49.703131419, 16.450912105},
    {Body::Pluto, 1720, 11, 2, 18.0, 177.572204029, 17.488883783},
    {Body::Sun, 1805, 5, 20, 12.0, 56.728241536, 19.947737612},
    {Body::Moon, 1805, 5, 20, 12.0, 316.220626661, -14.272877562},
    {Body::Mercury, 1805, 5, 20, 12.0, 55.848182797, 18.255266843},
    {Body::Venus, 1805, 5, 20, 12.0, 54.835580197, 19.025978144},
    {Body::Mars, 1805, 5, 20, 12.0, 143.523726294, 16.165860420},
    {Body::Jupiter, 1805, 5, 20, 12.0, 239.887434776, -19.581561566},
    {Body::Saturn, 1805, 5, 20, 12.0, 190.074936741, -1.446759432},
    {Body::Uranus, 1805, 5, 20, 12.0, 196.252113402, -6.223589444},
    {Body::Neptune, 1805, 5, 20, 12.0, 234.835354463, -17.722584981},
    {Body::Pluto, 1805, 5, 20, 12.0, 347.751039085, -20.012750104},
    {Body::Sun, 1899, 12, 31, 0.0, 279.940111674, -23.136871174},
    {Body::Moon, 1899, 12, 31, 0.0, 257.227124944, -23.117328509},
    {Body::Mercury, 1899, 12, 31, 0.0, 256.793657769, -21.623210491},
    {Body::Venus, 1899, 12, 31, 0.0, 307.920559350, -20.619803948},
    {Body::Mars, 1899, 12, 31, 0.0, 284.329113808, -23.721852902},
    {Body::Jupiter, 1899, 12, 31, 0.0, 238.973952523, -19.560661144},
    {Body::Saturn, 1899, 12, 31, 0.0, 267.404268383, -22.421590254},
    {Body::Uranus, 1899, 12, 31, 0.0, 248.458905807, -21.910344214},
    {Body::Neptune, 1899, 12, 31, 0.0, 84.870407507, 22.067017062},
    {Body::Pluto, 1899, 12, 31, 0.0, 75.102355512, 12.913526328},
    {Body::Sun, 1955, 8, 9, 3.0, 138.226708562, 16.114249935},
    {Body::Moon, 1955, 8, 9, 3.0, 16.913295523, 12.211104250},
    {Body::Mercury, 1955, 8, 9, 3.0, 142.451349271, 16.664760623},
    {Body::Venus, 1955, 8, 9, 3.0, 132.120877923, 18.857763891},
    {Body::Mars, 1955, 8, 9, 3.0, 141.154970769, 16.425107620},
    {Body::Jupiter, 1955, 8, 9, 3.0, 134.787053301, 17.704377107},
    {Body::Saturn, 1955, 8, 9, 3.0, 223.058574748, -14.176488384},
    {Body::Uranus, 1955, 8, 9, 3.0, 121.363016824, 20.845218115},
    {Body::Neptune, 1955, 8, 9, 3.0, 204.489794103, -8.362195498},
    {Body::Pluto, 1955, 8, 9, 3.0, 152.061885764, 22.341954955},
    {Body::Sun, 2000, 1, 1, 12.0, 281.277570116, -23.032488616},
    {Body::Moon, 2000, 1, 1, 12.0, 222.443598886, -10.897910799},
    {Body::Mercury, 2000, 1, 1, 12.0, 272.073387622, -24.418845824},
    {Body::Venus, 2000, 1, 1, 12.0, 239.891852076, -18.448723197},
    {Body::Mars, 2000, 1, 1, 12.0, 330.516259903, -13.182685500},
    {Body::Jupiter, 2000, 1, 1, 12.0, 23.867828297, 8.594251912},
    {Body::Saturn, 2000, 1, 1, 12.0, 38.765428051, 12.614770158},
    {Body::Uranus, 2000, 1, 1, 12.0, 317.474788683, -17.020334907},
    {Body::Neptune, 2000, 1, 1, 12.0, 305.432810898, -19.213244710},
    {Body::Pluto, 2000, 1, 1, 12.0, 251.419156526, -11.394295047},
    {Body::Sun, 2024, 4, 8, 18.0, 17.891947989, 7.586731971},
    {Body::Moon, 2024, 4, 8, 18.0, 17.566445680, 7.809298055},
    {Body::Mercury, 2024, 4, 8, 18.0, 21.918621613, 12.244873112},
    {Body::Venus, 2024, 4, 8, 18.0, 4.656016937, 0.385393545},
    {Body::Mars, 2024, 4, 8, 18.0, 344.849014105, -7.812736329},
    {Body::Jupiter, 2024, 4, 8, 18.0, 46.816763273, 16.709892062},
    {Body::Saturn, 2024, 4, 8, 18.0, 346.336441935, -7.673729326},
    {Body::Uranus, 2024, 4, 8, 18.0, 48.815395005, 17.790076318},
    {Body::Neptune, 2024, 4, 8, 18.0, 358.824972306, -1.841142598},
    {Body::Pluto, 2024, 4, 8, 18.0, 304.941861058, -22.608878137},
    {Body::Sun, 2077, 10, 23, 9.0, 208.488228883, -11.679211271},
    {Body::Moon, 2077, 10, 23, 9.0, 284.323009693, -26.434176655},
    {Body::Mercury, 2077, 10, 23, 9.0, 225.818392649, -19.011466252},
    {Body::Venus, 2077, 10, 23, 9.0, 255.237237652, -26.921353292},
    {Body::Mars, 2077, 10, 23, 9.0, 163.241692893, 8.673983037},
    {Body::Jupiter, 2077, 10, 23, 9.0, 227.559508512, -16.879502836},
    {Body::Saturn, 2077, 10, 23, 9.0, 276.800951659, -22.749152232},
    {Body::Uranus, 2077, 10, 23, 9.0, 291.336324641, -22.460691029},
    {Body::Neptune, 2077, 10, 23, 9.0, 120.814179899, 19.925051932},
    {Body::Pluto, 2077, 10, 23, 9.0, 16.614101544, -11.611785677},
    {Body::Sun, 2150, 6, 30, 15.0, 99.669122755, 23.122049176},
    {Body::Moon, 2150, 6, 30, 15.0, 176.985239909, 6.987324514},
    {Body::Mercury, 2150, 6, 30, 15.0, 126.777713326, 19.951391186},
    {Body::Venus, 2150, 6, 30, 15.0, 77.011150888, 22.095079122},
    {Body::Mars, 2150, 6, 30, 15.0, 41.517270047, 14.916137237},
    {Body::Jupiter, 2150, 6, 30, 15.0, 278.485979035, -23.077419919},
    {Body::Saturn, 2150, 6, 30, 15.0, 92.507578308, 22.512964798},
    {Body::Uranus, 2150, 6, 30, 15.0, 241.636691116, -20.730609748},
    {Body::Neptune, 2150, 6, 30, 15.0, 275.233360439, -22.201170925},
    {Body::Pluto, 2150, 6, 30, 15.0, 81.894910633, 14.450549277},
    {Body::Sun, 2199, 12, 31, 21.0, 281.091287916, -23.019922455},
    {Body::Moon, 2199, 12, 31, 21.0, 95.276083304, 19.097394979},
    {Body::Mercury, 2199, 12, 31, 21.0, 302.221752191, -21.575185486},
    {Body::Venus, 2199, 12, 31, 21.0, 253.439930297, -21.461813849},
    {Body::Mars, 2199, 12, 31, 21.0, 156.483206494, 13.490514709},
    {Body::Jupiter, 2199, 12, 31, 21.0, 336.576660898, -10.866389390},
    {Body::Saturn, 2199, 12, 31, 21.0, 330.704815491, -13.454814021},
    {Body::Uranus, 2199, 12, 31, 21.0, 86.724753227, 23.556516579},
    {Body::Neptune, 2199, 12, 31, 21.0, 21.245581533, 7.129295596},
    {Body::Pluto, 2199, 12, 31, 21.0, 150.293855308, 21.812745842},
};

// What the series themselves reach against the integrated ephemeris over
// 1600..2200, arcseconds; the reduction must add nothing to it.
double SeriesLimit(Body body) {
    // The tolerance in arcseconds for each body. Every test adds its own margin on top, for
    // example +0.3″ for horizontal places or +0.05″ for views from another body.
    switch (body) {
        case Body::Sun:
        case Body::Mercury:
        case Body::Venus:
        case Body::Mars:
            return 0.3;
        case Body::Jupiter:
        case Body::Saturn:
            return 1.0;
        case Body::Uranus:
            return 2.0;
        case Body::Neptune:
            return 4.5;
        case Body::Pluto:
            return 9.0;
        case Body::Moon:
            return 3.0;
        case Body::Earth:
            return 0.3;
    }
    // Only reached for a value outside the enum. A zero limit makes every `EXPECT_LT` against it
    // fail, since a separation is never negative.
    return 0.0;
}

// All four reductions are on and the observer is the default one. Each table row must land within
// its body's series limit, for example 9″ for Pluto and 3″ for the Moon.
TEST_F(Positions, ApparentGeocentricPlacesAgreeWithTheReference) {
    astro::gCorrections = Only(true, true, true, true);
    const astro::Observer site;
    // The instant is built separately for each row. The TT hour goes through `ClockAtTT`, so the
    // context sees the UT clock whose TT is the tabulated instant.
    for (const auto& ref : kGeocentric) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(ref.body) << " at " << ref.year << "-"
                                          << ref.month << "-" << ref.day);
        const astro::CivilTime clock = ClockAtTT(ref.year, ref.month, ref.day, ref.hourTT);
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        const BodyState s = Place(ref.body, context);
        // Both places are in radians inside `Separation`, and the reference degrees are converted
        // with `kDeg`.
        EXPECT_LT(Separation(s.rightAscension, s.declination, ref.rightAscension * kDeg,
                             ref.declination * kDeg),
                  SeriesLimit(ref.body));
    }
}

// One row of the horizontal table. `site` indexes `kSites`, the time is UT rather than TT, and the
// true and refracted altitudes are kept apart so that each refraction state can be checked.
struct TopocentricReference {
    Body body;
    int site;
    int year, month, day;
    double hourUT;
    double trueAltitude;  // degrees, without refraction
    double altitude;      // degrees, refracted
    double azimuth;       // degrees from the south through the west
};

// The same reference, topocentric with refraction, for the sites below and
// ΔT set to Vantor's own; only places above 10° of altitude.
constexpr TopocentricReference kTopocentric[] = {
    {Body::Mars, 0, 1985, 3, 15, 20.00, 12.204107186, 12.276835920, 93.538434595},
    {Body::Moon, 0, 2000, 6, 21, 4.00, 19.211750011, 19.258023416, 10.665216697},
    {Body::Jupiter, 0, 2000, 6, 21, 4.00, 16.930153183, 16.982906442, 260.711257709},
    {Body::Saturn, 0, 2000, 6, 21, 4.00, 17.027518555, 17.079972457, 263.581321023},
    {Body::Uranus, 0, 2000, 6, 21, 4.00, 22.958668657, 22.996760924, 6.791859641},
    {Body::Neptune, 0, 2000, 6, 21, 4.00, 17.556176057, 17.607060961, 21.120578852},
    {Body::Sun, 0, 2010, 1, 10, 12.00, 16.572539705, 16.626421758, 358.186054528},
    {Body::Mercury, 0, 2010, 1, 10, 12.00, 17.883400519, 17.933354039, 11.640184377},
    {Body::Venus, 0, 2010, 1, 10, 12.00, 15.759724636, 15.816356443, 358.423214730},
    {Body::Jupiter, 0, 2010, 1, 10, 12.00, 16.482640380, 16.536813663, 318.252677957},
    {Body::Uranus, 0, 2010, 1, 10, 12.00, 12.970635606, 13.039192615, 292.618235500},
    {Body::Neptune, 0, 2010, 1, 10, 12.00, 17.251739614, 17.303516623, 321.821914493},
    {Body::Pluto, 0, 2010, 1, 10, 12.00, 18.815556762, 18.862875756, 16.127414374},
    {Body::Mercury, 0, 2024, 4, 8, 18.00, 12.293722644, 12.365938712, 94.283331819},
    {Body::Jupiter, 0, 2024, 4, 8, 18.00, 31.143204074, 31.169930058, 77.310619050},
    {Body::Uranus, 0, 2024, 4, 8, 18.00, 33.189887092, 33.214578634, 76.379234220},
    {Body::Moon, 0, 2031, 11, 2, 7.50, 21.025224449, 21.067192879, 95.460561370},
    {Body::Venus, 0, 2031, 11, 2, 7.50, 38.726583944, 38.746729549, 333.183120081},
    {Body::Saturn, 0, 2031, 11, 2, 7.50, 27.765400499, 27.796068411, 90.418183669},
    {Body::Uranus, 0, 2031, 11, 2, 7.50, 32.202816482, 32.228460455, 88.097549224},
    {Body::Moon, 0, 1960, 8, 1, 22.00, 12.497203397, 12.568280764, 43.703051186},
    {Body::Jupiter, 0, 1960, 8, 1, 22.00, 13.982824399, 14.046531972, 15.788105967},
    {Body::Saturn, 0, 1960, 8, 1, 22.00, 16.020417924, 16.076138462, 356.204048711},
    {Body::Neptune, 0, 2050, 9, 23, 2.00, 51.474867130, 51.487732330, 321.120399250},
    {Body::Mercury, 0, 1925, 12, 17, 9.00, 14.023972298, 14.087496727, 330.011553150},
    {Body::Mars, 0, 1925, 12, 17, 9.00, 19.846563735, 19.891244989, 349.954966603},
    {Body::Saturn, 0, 1925, 12, 17, 9.00, 21.977441724, 22.017420626, 350.670664882},
    {Body::Neptune, 0, 1925, 12, 17, 9.00, 20.975719469, 21.017796008, 85.663609557},
    {Body::Moon, 1, 2000, 6, 21, 4.00, 59.103321529, 59.112745777, 114.555164731},
    {Body::Uranus, 1, 2000, 6, 21, 4.00, 60.848474185, 60.857258820, 123.504480560},
    {Body::Neptune, 1, 2000, 6, 21, 4.00, 51.537024913, 51.549532721, 103.337793675},
    {Body::Sun, 1, 2010, 1, 10, 12.00, 71.132754599, 71.138137972, 125.196278359},
    {Body::Moon, 1, 2010, 1, 10, 12.00, 24.066935265, 24.102108600, 77.280701816},
    {Body::Mercury, 1, 2010, 1, 10, 12.00, 59.790521712, 59.799691406, 109.895311957},
    {Body::Venus, 1, 2010, 1, 10, 12.00, 71.523029345, 71.528293199, 122.854048908},
    {Body::Jupiter, 1, 2010, 1, 10, 12.00, 60.690718275, 60.699559818, 229.638123286},
    {Body::Uranus, 1, 2010, 1, 10, 12.00, 37.520969654, 37.541460040, 244.618467820},
    {Body::Neptune, 1, 2010, 1, 10, 12.00, 63.387497834, 63.395389376, 224.869673220},
    {Body::Pluto, 1, 2010, 1, 10, 12.00, 55.536040641, 55.546848892, 108.132250359},
    {Body::Sun, 1, 2031, 11, 2, 7.50, 45.199627871, 45.215260019, 255.929980184},
    {Body::Mercury, 1, 2031, 11, 2, 7.50, 31.422168119, 31.447909956, 278.004337076},
    {Body::Venus, 1, 2031, 11, 2, 7.50, 52.812944180, 52.824890443, 183.660978727},
    {Body::Moon, 1, 1960, 8, 1, 22.00, 30.059353718, 30.086523732, 92.482071361},
    {Body::Jupiter, 1, 1960, 8, 1, 22.00, 57.501852627, 57.511884608, 100.101111342},
    {Body::Saturn, 1, 1960, 8, 1, 22.00, 72.853500989, 72.858361370, 128.382309209},
    {Body::Neptune, 1, 1960, 8, 1, 22.00, 11.388124936, 11.463656877, 83.111113461},
    {Body::Mars, 1, 2050, 9, 23, 2.00, 11.780073458, 11.853197728, 73.373809879},
    {Body::Neptune, 1, 2050, 9, 23, 2.00, 37.712558468, 37.732907895, 187.044711556},
    {Body::Pluto, 1, 2050, 9, 23, 2.00, 31.961006848, 31.986214163, 85.603763447},
    {Body::Sun, 1, 1925, 12, 17, 9.00, 65.282024306, 65.289274995, 251.407154038},
    {Body::Moon, 1, 1925, 12, 17, 9.00, 44.583006419, 44.598978244, 267.177448672},
    {Body::Mercury, 1, 1925, 12, 17, 9.00, 71.770121867, 71.775310330, 220.841926890},
    {Body::Venus, 1, 1925, 12, 17, 9.00, 23.083882134, 23.120733221, 278.423500718},
    {Body::Mars, 1, 1925, 12, 17, 9.00, 72.483077852, 72.488049968, 152.237913545},
    {Body::Jupiter, 1, 1925, 12, 17, 9.00, 37.239110005, 37.259810003, 272.416413094},
    {Body::Saturn, 1, 1925, 12, 17, 9.00, 70.250777295, 70.256432839, 152.253576706},
};

// The weather fields are handed straight to `SetObserverWeather`, which uses them for refraction.
// `height` is an integer and goes to `SetObserverHeight` unchanged.
struct Site {
    double latitude, longitude;  // degrees
    int height;
    double temperature, pressure;
};
// Index 0 and index 1 are the only values `TopocentricReference::site` takes in the table above.
constexpr Site kSites[] = {{51.4769, -0.0005, 46, 10, 1010}, {-33.9249, 18.4241, 10, 20, 1015}};

// Latitude and longitude are converted from degrees to radians before they are set. Height and
// weather are passed through as stored.
astro::Observer SiteOf(const TopocentricReference& ref) {
    const Site& where = kSites[ref.site];
    astro::Observer site;
    SetObserverLatitude(site, where.latitude * kDeg);
    SetObserverLongitude(site, where.longitude * kDeg);
    SetObserverHeight(site, where.height);
    SetObserverWeather(site, where.temperature, where.pressure);
    return site;
}

// Splits the decimal UT hour into whole hours and rounded minutes, with zero seconds. For example,
// 7.50 gives 07:30 and 20.00 gives 20:00.
astro::CivilTime ClockAtUT(const TopocentricReference& ref) {
    astro::CivilTime clock;
    const int hours = static_cast<int>(ref.hourUT);
    clock.SetDateTime(ref.day, ref.month, ref.year, hours,
                      static_cast<int>(std::lround((ref.hourUT - hours) * 60)), 0);
    return clock;
}

// Uses the default correction settings for the place. Refraction is then toggled on the same
// `BodyState`, and `FillHorizontal` is rerun, so that one computed place yields both the
// unrefracted and the refracted altitude.
TEST_F(Positions, TopocentricAltitudeAndAzimuthAgreeWithTheReference) {
    // Everything but extinction: topocentric place, diurnal aberration,
    // sidereal time and the site's figure on top of the geocentric place.
    astro::gCorrections = astro::CorrectionSettings{};
    for (const auto& ref : kTopocentric) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(ref.body) << " at " << ref.year << "-"
                                          << ref.month << "-" << ref.day << " site " << ref.site);
        // Each row gets a fresh observer built from its site. Weather and height therefore affect
        // only the refraction and the topocentric parallax of that row.
        const astro::Observer site = SiteOf(ref);
        const astro::CivilTime clock = ClockAtUT(ref);
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        BodyState s = Place(ref.body, context);

        // Refraction must be off before this first `FillHorizontal`, because the check below
        // compares against the true altitude.
        astro::gCorrections.ApplyRefraction = false;
        FillHorizontal(s, context);
        EXPECT_LT(Separation(s.azimuth, s.altitude, ref.azimuth * kDeg, ref.trueAltitude * kDeg),
                  SeriesLimit(ref.body) + 0.3);

        // With refraction the two programs' formulas differ by up to 1″
        // above 15° and up to 2.3″ between 10° and 15°, where every
        // refraction formula is an approximation of that size.
        astro::gCorrections.ApplyRefraction = true;
        // Recomputes the horizontal place with refraction. For example, Neptune at 11.46° from
        // site 1 may differ by 4.5 + 2.5 = 7″, while Jupiter at 31.17° from site 0 may differ by
        // 1.0 + 2.0 = 3″.
        FillHorizontal(s, context);
        EXPECT_NEAR((s.altitude - ref.altitude * kDeg) / kArcsec, 0.0,
                    SeriesLimit(ref.body) + (ref.altitude > 15.0 ? 2.0 : 2.5));
    }
}

// One row of the geometric table: distance in AU, with ecliptic latitude and longitude in degrees
// on the mean ecliptic and equinox of J2000.
struct GeometricReference {
    Body body;
    int year, month, day;
    double hourTT;
    double distance;   // AU
    double latitude;   // degrees
    double longitude;  // degrees
};

// The same reference: geometric geocentric places (no light time, no
// aberration), mean ecliptic and equinox of J2000.
constexpr GeometricReference kGeometric[] = {
    {Body::Sun, 1650, 7, 14, 6.0, 1.016265055414, 0.039143475, 116.569562682},
    {Body::Moon, 1650, 7, 14, 6.0, 0.002417968271, -4.975684080, 308.288525229},
    {Body::Mercury, 1650, 7, 14, 6.0, 0.685244322033, -2.584980772, 139.103426595},
    {Body::Venus, 1650, 7, 14, 6.0, 1.580296948626, 1.569957476, 136.793038878},
    {Body::Mars, 1650, 7, 14, 6.0, 2.425171078049, 0.572073354, 93.315940637},
    {Body::Jupiter, 1650, 7, 14, 6.0, 5.167644339491, 1.119382520, 214.994903703},
    {Body::Saturn, 1650, 7, 14, 6.0, 9.977004156709, -0.578759858, 101.235050845},
    {Body::Uranus, 1650, 7, 14, 6.0, 18.354936794264, -0.103263537, 259.340023715},
    {Body::Neptune, 1650, 7, 14, 6.0, 29.462976339039, 1.413067198, 259.712720881},
    {Body::Pluto, 1650, 7, 14, 6.0, 47.914202051049, -9.812323011, 76.395199617},
    {Body::Sun, 2000, 1, 1, 12.0, 0.983327677768, 0.000226571, 280.377822935},
    {Body::Moon, 2000, 1, 1, 12.0, 0.002690202992, 5.170863780, 223.318924718},
    {Body::Mercury, 2000, 1, 1, 12.0, 1.415524965389, -0.995554709, 271.904722830},
    {Body::Venus, 2000, 1, 1, 12.0, 1.137689073536, 2.066180854, 241.576707524},
    {Body::Mars, 2000, 1, 1, 12.0, 1.849603922678, -1.067657454, 327.974882718},
    {Body::Jupiter, 2000, 1, 1, 12.0, 4.621126718027, -1.262050353, 25.258014398},
    {Body::Saturn, 2000, 1, 1, 12.0, 8.652748130912, -2.444615254, 40.398551198},
    {Body::Uranus, 2000, 1, 1, 12.0, 20.727163926804, -0.658300541, 314.819042591},
    {Body::Neptune, 2000, 1, 1, 12.0, 31.024480423386, 0.234953502, 303.203221285},
    {Body::Pluto, 2000, 1, 1, 12.0, 31.064432603186, 10.855492954, 251.464913171},
    {Body::Sun, 2150, 6, 30, 15.0, 1.016547639261, -0.019028769, 96.793020807},
    {Body::Moon, 2150, 6, 30, 15.0, 0.002555804371, 5.213490874, 172.353528972},
    {Body::Mercury, 2150, 6, 30, 15.0, 0.900423166208, 0.778294067, 122.159436060},
    {Body::Venus, 2150, 6, 30, 15.0, 1.574808769038, -0.803414811, 75.891317836},
    {Body::Mars, 2150, 6, 30, 15.0, 1.697176269805, -1.067239189, 41.551952963},
    {Body::Jupiter, 2150, 6, 30, 15.0, 4.211054459659, 0.131832310, 275.700970024},
    {Body::Saturn, 2150, 6, 30, 15.0, 10.021409064107, -0.905770511, 90.225776185},
    {Body::Uranus, 2150, 6, 30, 15.0, 18.037632744652, 0.149069459, 241.519482925},
    {Body::Neptune, 2150, 6, 30, 15.0, 29.235656499857, 1.149732604, 272.742441937},
    {Body::Pluto, 2150, 6, 30, 15.0, 47.576813710696, -8.765556517, 79.967559533},
};

// With every reduction off, the geocentric spherical place is the geometric J2000 ecliptic one.
// Right ascension and declination are that same vector expressed on the mean equator of date.
TEST_F(Positions, WithEverySettingOffThePlaceIsGeometricOnTheJ2000Ecliptic) {
    astro::gCorrections = Only(false, false, false, false);
    const astro::Observer site;
    for (const auto& ref : kGeometric) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(ref.body) << " in " << ref.year);
        const astro::CivilTime clock = ClockAtTT(ref.year, ref.month, ref.day, ref.hourTT);
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        // The distance check below scales the angular limit by the distance. For Pluto in 1650
        // that is 9″ × 4.848e-6 rad/″ × 47.914 AU ≈ 0.0021 AU.
        const BodyState s = Place(ref.body, context);
        // The Moon, a theory of date, is turned back to J2000 as well.
        EXPECT_LT(Separation(s.geocentric.longitude, s.geocentric.latitude, ref.longitude * kDeg,
                             ref.latitude * kDeg),
                  SeriesLimit(ref.body));
        // Distances as good as directions: the limit's angle times the distance.
        EXPECT_NEAR(s.geocentric.r, ref.distance, SeriesLimit(ref.body) * kArcsec * ref.distance);
        // The equator is that of the mean obliquity of date.
        const astro::Vector3 e = astro::RotateAboutX(astro::RectangularFromSpherical(s.geocentric),
                                                     context.meanObliquity);
        // The ecliptic vector is turned about the x axis, which points to the equinox, by the
        // context's mean obliquity. The result must match the reported right ascension and
        // declination to 1e-6″, so no other rotation is applied when the settings are off.
        const astro::SphericalTriple q = astro::SphericalFromRectangular(e);
        // 1e-6″ only allows rounding, so any frame difference at all fails here.
        EXPECT_LT(Separation(s.rightAscension, s.declination, q.longitude, q.latitude), 1e-6);
    }
}

// Calls the series entry points directly rather than going through a context. Only the Sun rows of
// the geometric table are used: 1650, 2000 and 2150.
TEST_F(Positions, TheSunIsTheEarthItselfNotTheBarycentre) {
    // The geometric Sun agrees with the reference (table above) only when
    // the Moon's share is taken off the Earth-Moon barycentre: at these
    // instants the barycentre alone puts it up to 6″ off.
    astro::gCorrections = Only(false, false, false, false);
    double largestBarycentreError = 0.0;
    for (const auto& ref : kGeometric) {
        if (ref.body != Body::Sun) continue;
        const double T = CenturiesOf(
            astro::JulianDayFromCalendar(ref.day, ref.month, ref.year, ref.hourTT / 24.0, 0.0));
        // `SunGeocentric` must reach the reference within 0.1″, a much tighter bound than the 0.3″
        // series limit used elsewhere.
        const auto sun = SunGeocentric(T);
        EXPECT_LT(
            Separation(sun.longitude, sun.latitude, ref.longitude * kDeg, ref.latitude * kDeg),
            0.1);
        // The Sun as seen from the Earth-Moon barycentre lies in the opposite direction of the
        // barycentre's own heliocentric place. That opposite direction is what gets compared.
        const auto fromBarycentre = astro::OppositeDirection(EarthMoonBarycentre(T));
        largestBarycentreError = std::max(
            largestBarycentreError, Separation(fromBarycentre.longitude, fromBarycentre.latitude,
                                               ref.longitude * kDeg, ref.latitude * kDeg));
    }
    // The test only shows something if the barycentre really is measurably wrong. Requiring more
    // than 2″ of error proves that the 0.1″ agreement above could not come from the barycentre.
    EXPECT_GT(largestBarycentreError, 2.0);
}

struct VelocityReference {
    int year, month, day;
    double hourTT;
    double x, y, z;  // AU per day, mean ecliptic J2000
};

// The same reference: the Earth's heliocentric velocity.
constexpr VelocityReference kEarthVelocity[] = {
    {1650, 7, 14, 6.0, 1.509709160588282e-02, 7.631788540228199e-03, 7.148952900831815e-06},
    {2000, 1, 1, 12.0, -1.720762703620364e-02, -3.158782218012036e-03, 1.045058523111136e-07},
    {2150, 6, 30, 15.0, 1.680665015294125e-02, 1.974701807297213e-03, -1.349178181154933e-06},
};

TEST_F(Positions, EarthVelocityIsTheEarthsNotTheBarycentres) {
    // Converts AU per day into units of the speed of light: 1 AU/day ÷ c ≈ 5.78e-3. For example,
    // the Earth's 0.0172 AU/day becomes about 9.9e-5 of c.
    constexpr double kAuPerDayOverC =
        astro::kAstronomicalUnitKm / (86400.0 * astro::kSpeedOfLightKmPerSecond);
    for (const auto& ref : kEarthVelocity) {
        const double T = CenturiesOf(
            astro::JulianDayFromCalendar(ref.day, ref.month, ref.year, ref.hourTT / 24.0, 0.0));
        // `PlanetVelocityOverC` returns the Earth's velocity already divided by c. The reference
        // row is scaled to match.
        const astro::Vector3 v = PlanetVelocityOverC(PlanetIndex::Earth, T);
        // The tolerance is relative, at 2e-5 of the speed. The barycentre's difference of about
        // 4e-4 is twenty times larger, so it cannot pass.
        const astro::Vector3 expected = astro::Vector3{ref.x, ref.y, ref.z} * kAuPerDayOverC;
        // The barycentre moves up to 12.6 m/s (4e-4 of the speed) differently.
        EXPECT_LT(astro::Length(v - expected), 2e-5 * astro::Length(expected)) << ref.year;
    }
}

TEST_F(Positions, EarthVelocityFromTheSeriesOwnDerivative) {
    // The velocity the annual aberration uses, from the same reference.
    for (const auto& ref : kEarthVelocity) {
        const double T = CenturiesOf(
            astro::JulianDayFromCalendar(ref.day, ref.month, ref.year, ref.hourTT / 24.0, 0.0));
        // The position and velocity come from one evaluation of the series, and the velocity is
        // the derivative of that series. This is what the annual aberration uses.
        const HeliocentricMotion earth = EarthHeliocentricMotion(T);
        const astro::Vector3 expected{ref.x, ref.y, ref.z};  // AU per day
        EXPECT_LT(astro::Length(earth.velocity - expected), 2e-5 * astro::Length(expected))
            << ref.year;
        // The position from this call must be the same as the plain heliocentric evaluation, down
        // to rounding (1e-15 AU). So both paths evaluate the same series.
        EXPECT_LT(astro::Length(earth.position - PlanetHeliocentricRect(PlanetIndex::Earth, T)),
                  1e-15);
    }
}

TEST_F(Positions, LightTimeIsThatOfTheFullSeriesDistance) {
    // The light time comes from the series cut down. Its distance may be off
    // by no more than what keeps the place within 0.001″ (AU; the Earth is
    // not a target), and the Moon's by 20 km.
    constexpr double kTolerance[] = {1.4e-5, 1.1e-5, 0.0, 2e-5, 4e-4, 1e-3, 3.5e-3, 7e-3, 6.5e-3};
    // Annual aberration is off, so only light time changes the places. The context is rebuilt for
    // each year.
    astro::gCorrections = Only(true, true, true, false);
    const astro::Observer site;
    for (const int year : {1650, 2024, 2150}) {
        const astro::CivilTime clock = ClockAtTT(year, 4, 8, 18.0);
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        const double T = context.centuriesTT;
        // Walks every planet index up to `kPlanetCount`. Rows in `kTolerance` must follow that
        // order, with Mercury and Venus before the Earth and Mars after it.
        for (int planet = 0; planet < kPlanetCount; ++planet) {
            const auto index = static_cast<PlanetIndex>(planet);
            if (index == PlanetIndex::Earth) continue;
            BodyState body;
            ComputePlanet(body, index, context);
            // Rotates the full-series heliocentric position from J2000 into the ecliptic of date,
            // then adds the Sun's geocentric vector. The sum is the planet's full-series
            // geocentric vector at the instant T.
            const astro::Vector3 P = context.eclipticFromJ2000 * PlanetHeliocentricRect(index, T);
            // The light-time distance is recovered from the retarded time: (T − retarded T) ÷
            // centuries per AU. It is compared with the full-series distance computed just above.
            EXPECT_NEAR((T - body.lightTimeCenturiesTT) / kLightTimeCenturiesPerAu,
                        astro::Length(P + context.sunOfDate), kTolerance[planet])
                << year << " " << planet;
        }
        BodyState moon;
        ComputeMoon(moon, context);
        // The Moon's light-time distance must match the geocentric distance of its own series at
        // T, within 20 km expressed in AU.
        EXPECT_NEAR((T - moon.lightTimeCenturiesTT) / kLightTimeCenturiesPerAu, MoonGeocentric(T).r,
                    20.0 / astro::kAstronomicalUnitKm);
    }
}

// One row of places seen from another body. `observer` is Mars or the Moon, and the row holds
// distance, latitude and longitude in that order.
struct ViewReference {
    Body observer;  // Mars or the Moon
    Body body;
    double distance, latitude, longitude;  // AU, degrees
};

// The same reference (swe_calc_pctr) at 2000-01-01 12:00 TT: places seen
// from Mars and from the Moon with light time, mean ecliptic of J2000.
constexpr ViewReference kViews[] = {
    {Body::Mars, Body::Sun, 1.391207712775, 1.419668712, 179.447279317},
    {Body::Mars, Body::Moon, 1.850155736943, 1.074850922, 148.051207914},
    {Body::Mars, Body::Mercury, 1.581690981577, 0.358333945, 195.918906558},
    {Body::Mars, Body::Venus, 2.110463858053, 2.049757721, 180.515900308},
    {Body::Mars, Body::Jupiter, 3.941189740329, -0.978709514, 48.510972922},
    {Body::Mars, Body::Saturn, 8.283114608499, -2.315203253, 52.695439693},
    {Body::Mars, Body::Uranus, 18.930832809506, -0.616446375, 313.543729546},
    {Body::Mars, Body::Neptune, 29.355797475200, 0.315607113, 301.689646607},
    {Body::Mars, Body::Pluto, 30.700149487176, 11.051662843, 248.042224650},
    {Body::Mars, Body::Earth, 1.849466089223, 1.067737029, 147.970975506},
    {Body::Moon, Body::Sun, 0.981873318311, -0.013921321, 280.509030311},
    {Body::Moon, Body::Mercury, 1.413699475127, -1.005844921, 271.979172439},
    {Body::Moon, Body::Venus, 1.135023489895, 2.058895289, 241.615673858},
    {Body::Moon, Body::Mars, 1.850367782092, -1.074825358, 328.050780936},
    {Body::Moon, Body::Jupiter, 4.623715625804, -1.264373773, 25.265739009},
    {Body::Moon, Body::Saturn, 8.655469400751, -2.445486704, 40.397555954},
    {Body::Moon, Body::Uranus, 20.727236819169, -0.658960261, 314.825195086},
    {Body::Moon, Body::Neptune, 31.024020678260, 0.234540974, 303.207056195},
    {Body::Moon, Body::Pluto, 31.062002667163, 10.856137098, 251.466152113},
    {Body::Moon, Body::Earth, 0.002690430293, -5.170425733, 43.315768795},
};

// Views from another body use geometric places with light time only, on the J2000 ecliptic. So the
// default settings do not change them, apart from light time.
TEST_F(Positions, ViewsFromOtherBodiesAreGeometricWithLightTime) {
    astro::gCorrections = astro::CorrectionSettings{};  // ignored but for light time
    const astro::Observer site;
    const astro::CivilTime clock = ClockAtTT(2000, 1, 1, 12.0);
    for (const auto& ref : kViews) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(ref.observer) << " sees " << static_cast<int>(ref.body));
        // The observer body must be set before `BuildInstantContext`, which places that body for
        // the instant. The Moon kind takes index 0.
        gObserverBody = ref.observer == Body::Mars
                            ? ObserverBody{ObjectKind::Planet, Index(PlanetIndex::Mars)}
                            : ObserverBody{ObjectKind::Moon, 0};
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        const BodyState s = Place(ref.body, context);
        // The tolerance is the worse of the two bodies' limits plus 0.05″. For example, Mars
        // seeing Pluto allows 9.05″, and the Moon seeing the Sun allows 3.05″.
        const double limit = std::max(SeriesLimit(ref.body), SeriesLimit(ref.observer)) + 0.05;
        EXPECT_LT(Separation(s.geocentric.longitude, s.geocentric.latitude, ref.longitude * kDeg,
                             ref.latitude * kDeg),
                  limit);
        EXPECT_NEAR(s.geocentric.r, ref.distance, limit * kArcsec * ref.distance);
        // Equatorial places on the mean equator of J2000.
        const astro::SphericalTriple q = astro::SphericalFromRectangular(astro::RotateAboutX(
            astro::RectangularFromSpherical(s.geocentric), astro::MeanObliquity(0.0)));
        EXPECT_LT(Separation(s.rightAscension, s.declination, q.longitude, q.latitude), 1e-6);
    }
}

TEST_F(Positions, StandingOnTheBodyGivesTheZeroPlace) {
    const astro::Observer site;
    const astro::CivilTime clock = ClockAtTT(2000, 1, 1, 12.0);
    // Standing on Jupiter: Jupiter's own geocentric place collapses to zero, while its
    // heliocentric distance stays about 4.965 AU.
    gObserverBody = {ObjectKind::Planet, Index(PlanetIndex::Jupiter)};
    astro::InstantContext context;
    ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
    const BodyState jupiter = Place(Body::Jupiter, context);
    EXPECT_EQ(jupiter.geocentric.r, 0.0);
    EXPECT_EQ(jupiter.rightAscension, 0.0);
    EXPECT_NEAR(jupiter.heliocentric.r, 4.965, 0.001);

    // On the Sun: the Sun's place is zero, the planets' are heliocentric.
    gObserverBody = {ObjectKind::Sun, 0};
    BodyState sun;
    // The same context object is rebuilt with the Sun as observer. Passing `&sun` also fills the
    // Sun's record, whose geocentric distance must be zero.
    ASSERT_TRUE(solar::BuildInstantContext(context, clock, site, &sun));
    EXPECT_EQ(sun.geocentric.r, 0.0);
    EXPECT_EQ(context.sunOfDate, astro::Vector3{});
    const BodyState mars = Place(Body::Mars, context);
    // With the Sun vector zero, a planet's geocentric direction equals its heliocentric one. The
    // two longitudes agree to 1e-15 rad.
    EXPECT_NEAR(mars.geocentric.longitude, mars.heliocentric.longitude, 1e-15);
}

TEST_F(Positions, AnObserverBodyWithoutALocatorIsRefused) {
    const astro::Observer site;
    const astro::CivilTime clock = ClockAtTT(2000, 1, 1, 12.0);
    // No locator is registered for this satellite kind yet. Building the context must fail, and a
    // planet computed on that failed context must fail too.
    gObserverBody = {ObjectKind::JupiterSatellite, 1};
    astro::InstantContext context;
    EXPECT_FALSE(solar::BuildInstantContext(context, clock, site));
    BodyState mars;
    EXPECT_FALSE(ComputePlanet(mars, PlanetIndex::Mars, context));

    // A module that can place the body registers a locator for its kind.
    ASSERT_TRUE(SetObserverLocator(ObjectKind::JupiterSatellite, [](int, double T) {
        return std::optional<astro::Vector3>(PlanetHeliocentricRect(PlanetIndex::Jupiter, T));
    }));
    EXPECT_TRUE(solar::BuildInstantContext(context, clock, site));
    EXPECT_TRUE(ComputePlanet(mars, PlanetIndex::Mars, context));
    // Registering for the planet kind is refused: `SetObserverLocator` returns false there.
    EXPECT_FALSE(SetObserverLocator(ObjectKind::Planet, nullptr));
    // Unregisters the satellite locator so that later tests in the same process find none. This
    // cleanup is skipped only if the registration assertion above aborts the test.
    SetObserverLocator(ObjectKind::JupiterSatellite, nullptr);
}

TEST_F(Positions, SunApparentLongitudeIsAbout20SecondsBehindTheGeometric) {
    astro::gCorrections = Only(true, true, true, true);
    const astro::Observer site;
    const astro::CivilTime clock = ClockAtTT(2024, 4, 8, 18.0);
    astro::InstantContext context;
    BodyState sun;
    ASSERT_TRUE(solar::BuildInstantContext(context, clock, site, &sun));
    // The apparent equatorial place is turned back onto the ecliptic with the true obliquity, so
    // that it can be set against the geometric longitude in `geocentric`.
    const auto apparent =
        astro::EquatorialToEcliptic(sun.declination, sun.rightAscension, context.trueObliquity);
    // Towards the apex of the Earth's motion: 20.5″ smaller, never larger.
    EXPECT_NEAR(
        std::remainder(apparent.longitude - sun.geocentric.longitude, astro::kTwoPi) / kArcsec,
        -20.4, 0.3);
}

TEST_F(Positions, TheMoonGetsLightTimeButNoAnnualAberration) {
    const astro::Observer site;
    const astro::CivilTime clock = ClockAtTT(2024, 4, 8, 18.0);
    // Rebuilds the context for each pair of settings, because the settings must be in place before
    // the context is built.
    const auto moonWith = [&](bool lightTime, bool annual) {
        astro::gCorrections = Only(true, true, lightTime, annual);
        astro::InstantContext context;
        EXPECT_TRUE(solar::BuildInstantContext(context, clock, site));
        BodyState moon;
        ComputeMoon(moon, context);
        return moon;
    };
    const BodyState plain = moonWith(false, false);
    const BodyState annual = moonWith(false, true);
    // With light time off, switching annual aberration on leaves the Moon bit-for-bit unchanged.
    // So the Moon's pipeline never applies annual aberration.
    EXPECT_EQ(plain.rightAscension, annual.rightAscension);
    EXPECT_EQ(plain.declination, annual.declination);
    // 1.3 s of light time move the Moon by about 0.7″.
    const BodyState delayed = moonWith(true, false);
    const double moved = Separation(plain.rightAscension, plain.declination, delayed.rightAscension,
                                    delayed.declination);
    // The light-time shift must fall between 0.3″ and 1.0″.
    EXPECT_GT(moved, 0.3);
    EXPECT_LT(moved, 1.0);
}

TEST_F(Positions, LightTimeMovesThePlanetButNotTheSunVector) {
    const astro::Observer site;
    const astro::CivilTime clock = ClockAtTT(2024, 4, 8, 18.0);
    // Each call rebuilds the given context under its own settings. The two contexts `now` and
    // `delayed` can therefore be compared afterwards.
    const auto with = [&](bool lightTime, astro::InstantContext& context) {
        astro::gCorrections = Only(true, true, lightTime, false);
        EXPECT_TRUE(solar::BuildInstantContext(context, clock, site));
        BodyState venus;
        ComputePlanet(venus, PlanetIndex::Venus, context);
        return venus;
    };
    astro::InstantContext now, delayed;
    const BodyState a = with(false, now), b = with(true, delayed);
    // The Sun vector of the context is unchanged by light time. Only the planet's computation uses
    // the retarded time.
    EXPECT_EQ(now.sunOfDate, delayed.sunOfDate);
    EXPECT_GT(Separation(a.rightAscension, a.declination, b.rightAscension, b.declination), 1.0);
    EXPECT_LT(b.lightTimeCenturiesTT, delayed.centuriesTT);
    // The retarded time must be earlier than the context's T. The distance recovered from it must
    // agree with Venus's geometric distance within 1e-4 AU.
    EXPECT_NEAR((delayed.centuriesTT - b.lightTimeCenturiesTT) / kLightTimeCenturiesPerAu,
                b.geocentric.r, 1e-4);
}

// One row of the reference Sun with every reduction except annual aberration. Right ascension and
// declination are in degrees.
struct SunWithoutAberration {
    int year, month, day;
    double hourTT;
    double rightAscension, declination;  // degrees
};

// The same reference: the apparent Sun without annual aberration.
constexpr SunWithoutAberration kSunWithoutAberration[] = {
    {1600, 3, 1, 0.0, 342.227911532, -7.557535931},
    {1805, 5, 20, 12.0, 56.734073070, 19.948964783},
    {2000, 1, 1, 12.0, 281.283840473, -23.032038270},
    {2150, 6, 30, 15.0, 99.675195975, 23.121675375},
};

TEST_F(Positions, EarthShadowLiesOppositeTheUnaberratedSun) {
    astro::gCorrections = Only(true, true, true, true);
    const astro::Observer site;
    for (const auto& ref : kSunWithoutAberration) {
        SCOPED_TRACE(ref.year);
        const astro::CivilTime clock = ClockAtTT(ref.year, ref.month, ref.day, ref.hourTT);
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        BodyState moon, shadow;
        // The Moon is computed first because `ComputeEarthShadow` takes the Moon's state as input.
        ASSERT_TRUE(ComputeMoon(moon, context));
        ASSERT_TRUE(ComputeEarthShadow(shadow, moon, context));
        // The antisolar point is RA + π and −Dec of the unaberrated Sun. The shadow must lie
        // within 0.3″ of it even though annual aberration is on.
        EXPECT_LT(Separation(shadow.rightAscension, shadow.declination,
                             ref.rightAscension * kDeg + astro::kPi, -ref.declination * kDeg),
                  0.3);
        // The shadow is placed at exactly the Moon's geocentric distance.
        EXPECT_DOUBLE_EQ(shadow.geocentric.r, moon.geocentric.r);
    }
}

// The place pipelines skip the physical ephemeris and nothing else: from
// the Earth's surface with every setting on and from another body, each
// gives the full pipeline's place to the last bit, and a context built
// without a Sun record holds the same Sun and Earth velocity.
TEST_F(Positions, ThePlaceAloneIsTheFullRecordsPlace) {
    // Default settings and a site off the equator and prime meridian, so the topocentric steps do
    // real work during the comparisons.
    astro::gCorrections = astro::CorrectionSettings{};
    astro::Observer site;
    SetObserverLatitude(site, 48.2 * kDeg);
    SetObserverLongitude(site, 16.4 * kDeg);
    const astro::CivilTime clock = ClockAtTT(2031, 11, 2, 7.5);
    // Runs once from the Earth's surface and once from Mars. The second pass covers the other-body
    // branch of each place pipeline.
    for (const ObserverBody observer :
         {kObserverOnEarth, ObserverBody{ObjectKind::Planet, Index(PlanetIndex::Mars)}}) {
        gObserverBody = observer;
        astro::InstantContext context, withSun;
        BodyState sun;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        // The second context also fills a Sun record. The Sun vectors and the Earth velocity must
        // be bitwise equal to the context built without it.
        ASSERT_TRUE(solar::BuildInstantContext(withSun, clock, site, &sun));
        EXPECT_EQ(context.sunOfDate, withSun.sunOfDate);
        EXPECT_EQ(context.sunJ2000, withSun.sunJ2000);
        EXPECT_EQ(context.earthVelocity, withSun.earthVelocity);
        // Walks every `Body` value from Sun (0) to Earth (10). The full pipeline goes through
        // `Place`, and the place-only call is chosen below.
        for (int b = 0; b <= static_cast<int>(Body::Earth); ++b) {
            const auto body = static_cast<Body>(b);
            SCOPED_TRACE(::testing::Message() << observer.index << " sees " << b);
            const BodyState full = Place(body, context);
            BodyState place;
            switch (body) {
                case Body::Sun:
                    ASSERT_TRUE(ComputeSunPlace(place, context));
                    break;
                case Body::Moon:
                    ASSERT_TRUE(ComputeMoonPlace(place, context));
                    break;
                case Body::Earth:
                    ASSERT_TRUE(ComputePlanetPlace(place, PlanetIndex::Earth, context));
                    break;
                default:
                    // Maps `Body` to `PlanetIndex`, whose order puts the Earth third: Mercury (2)
                    // → 0, Venus (3) → 1, Mars (4) → 3, and so on up to Pluto (9) → 8.
                    ASSERT_TRUE(ComputePlanetPlace(
                        place, static_cast<PlanetIndex>(b < 4 ? b - 2 : b - 1), context));
            }
            EXPECT_EQ(place.rightAscension, full.rightAscension);
            EXPECT_EQ(place.declination, full.declination);
            EXPECT_EQ(place.distance, full.distance);
            EXPECT_EQ(place.lightTimeCenturiesTT, full.lightTimeCenturiesTT);
            EXPECT_EQ(place.geocentric.longitude, full.geocentric.longitude);
            EXPECT_EQ(place.heliocentric.r, full.heliocentric.r);
            EXPECT_EQ(place.equatorialVector, full.equatorialVector);
            EXPECT_EQ(place.phaseArgument, full.phaseArgument);
            EXPECT_EQ(place.magnitude, 0.0);  // no physical ephemeris
            // The body the observer stands on has a zero-distance place, so its diameter may be
            // zero and is not checked. Every other body must have a non-zero diameter from the
            // full pipeline.
            const bool standingOnIt =
                observer == kObserverOnEarth ? body == Body::Earth : body == Body::Mars;
            if (!standingOnIt) EXPECT_NE(full.equatorialDiameter, 0.0);
        }
    }
}

// A plain test outside the fixture: it needs no series files. It sets the observer body and the
// settings itself, and the `ScopedCorrections` restores the settings when the test ends.
TEST(EarthShadowSize, UmbraAndPenumbraAtTheMoonsDistance) {
    // At 0.0025 AU the umbra's radius is 6378.14 − 0.0025 × 689621.86 km and
    // the penumbra's 6378.14 + 0.0025 × 702378.14 km, seen from 373994.7 km.
    gObserverBody = kObserverOnEarth;
    const astro::ScopedCorrections saved(Only(false, false, false, false));
    astro::InstantContext context;
    // Puts the Sun along +x, so the shadow points along −x. That direction lies on both the
    // equator and the ecliptic, so its right ascension is exactly π whatever the obliquity.
    context.sunOfDate = {1.0, 0.0, 0.0};
    BodyState moon, shadow;
    // The Moon sits at 0.0025 AU, which is 373994.7 km. There the umbra radius is about 4654.1 km,
    // subtending about 1.426°, and the penumbra radius is about 8134.1 km.
    moon.geocentric = {0.0025, 0.0, 0.0};
    ASSERT_TRUE(ComputeEarthShadow(shadow, moon, context));
    EXPECT_NEAR(shadow.umbraDiameter / kDeg, 1.42603, 1e-4);
    EXPECT_NEAR(shadow.penumbraDiameter / kDeg, 2.49255, 1e-4);
    EXPECT_NEAR(shadow.rightAscension, astro::kPi, 1e-15);
}

}  // namespace
}  // namespace vantor::solar
