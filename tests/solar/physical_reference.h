// The reference values of the physical ephemeris, shared by the tests of
// the functions (physical_test, from the Swiss Ephemeris' own geometry), of
// the pipelines (physical_pipeline_test, on the generated series) and of
// vantor-cli's keys (cli/physical_keys_test): one table each of the Swiss
// Ephemeris' cases and of Meeus' worked examples.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string_view>

#include "astro/vector.h"
#include "solar/physical.h"

namespace vantor::solar::reference {

using astro::Vector3;

// Difference of two angles in degrees, wrapped into [−180, 180].
inline double AngleDifferenceDegrees(double a, double b) {
    return std::remainder(a - b, 360.0);
}

// A body as the Swiss Ephemeris places it, and what swe_pheno says of it.
struct SwissCase {
    std::string_view label;
    double julianDayTT;
    BodyId body;
    Vector3 geocentric;    // light-time corrected, no aberration, J2000 equatorial, AU
    Vector3 heliocentric;  // at the instant the light left the body
    double phaseAngleDeg;
    double illuminatedFraction;
    double elongationDeg;
    double diameterArcsec;  // from the Swiss Ephemeris' own (mean) radius below
    double swissRadiusKm;
    double magnitude;
};

// Test names and failure messages show the case's label.
inline void PrintTo(const SwissCase& c, std::ostream* os) {
    *os << c.label;
}

// Reference: Swiss Ephemeris 2.10.03 (Debian libswe-dev), Moshier's theories,
// swe_pheno and swe_calc, run once by tools/reference/swe_physical.c.
inline constexpr SwissCase kSwissCases[] = {
    {"Meeus 29.a Sun",
     2448908.500000,
     kSun,
     {-0.937397111508, -0.313167270667, -0.135778386704},
     {0.000000000000, 0.000000000000, 0.000000000000},
     0.0,
     0.0,
     0.0,
     1923.8905,
     696000,
     -26.865},
    {"Meeus 53.a Moon",
     2448724.500000,
     kMoon,
     {-0.001685406518, 0.001697919811, 0.000584965461},
     {-0.928215429147, -0.349521355455, -0.151692816536},
     69.075697,
     0.678567,
     110.792744,
     1945.4285,
     1737.5,
     -10.917},
    {"Meeus 41.a Venus",
     2448976.500000,
     PlanetBody(1),
     {0.622931190890, -0.595876048290, -0.294471824694},
     {0.649453501293, 0.306429614052, 0.096745609041},
     72.952524,
     0.646582,
     44.763778,
     18.3198,
     6051.8,
     -4.239},
    {"Meeus 41.d Saturn",
     2448972.500000,
     PlanetBody(5),
     {7.382421014184, -6.728878422964, -3.119263524931},
     {7.478738475892, -5.830305483453, -2.729663596087},
     4.415436,
     0.998516,
     50.502254,
     15.3451,
     58232,
     0.781},
    {"Meeus 42.a Mars",
     2448935.500683,
     PlanetBody(3),
     {-0.370726099786, 0.712663206129, 0.335277084115},
     {0.305445904131, 1.376620687904, 0.623148497012},
     36.650232,
     0.901147,
     111.709814,
     10.7376,
     3389.5,
     -0.306},
    {"Meeus 43.a Jupiter",
     2448972.500680,
     PlanetBody(4),
     {-5.538099795267, -1.119796609848, -0.351833736361},
     {-5.441794154935, -0.221222658674, 0.037766630893},
     9.923118,
     0.99252,
     72.481474,
     34.0544,
     69911,
     -1.893},
    {"2024-01-25 18h Moon full",
     2460335.250000,
     kMoon,
     {-0.001530006232, 0.001919663117, 0.001076657744},
     {-0.565053432270, 0.742531239539, 0.322122899096},
     4.787875,
     0.998255,
     175.1991,
     1787.4583,
     1737.5,
     -12.531},
    {"2024-02-09 23h Moon new",
     2460350.500000,
     kMoon,
     {0.001857792705, -0.001311174238, -0.000760339427},
     {-0.758320568867, 0.575796679172, 0.249415671101},
     175.736788,
     0.001383,
     4.25288,
     1998.3515,
     1737.5,
     -0.552},
    {"2024-03-17 Moon first quarter",
     2460387.000000,
     kMoon,
     {-0.000040370347, 0.002290111982, 0.001245135960},
     {-0.993873786965, 0.049223381071, 0.021593432941},
     86.021953,
     0.534687,
     93.828306,
     1837.8494,
     1737.5,
     -10.243},
    {"2024-03-24 Mercury greatest elongation",
     2460393.500000,
     PlanetBody(0),
     {0.854320299868, 0.302771292120, 0.170685800597},
     {-0.140748858734, 0.246793275041, 0.146425031963},
     93.987993,
     0.465226,
     18.652621,
     7.2934,
     2439.4,
     -0.255},
    {"2024-04-05 Mercury crescent",
     2460406.000000,
     PlanetBody(0),
     {0.579016054684, 0.246735426792, 0.146282000226},
     {-0.383478432930, -0.004090676601, 0.037560434764},
     150.892989,
     0.063144,
     10.796369,
     10.4104,
     2439.4,
     3.016},
    {"2023-08-01 Venus crescent",
     2460157.500000,
     PlanetBody(1),
     {-0.259325376324, 0.168171198370, 0.040307658164},
     {0.368429219106, -0.563682918749, -0.276945234637},
     152.601351,
     0.056087,
     19.274425,
     53.5402,
     6051.8,
     -4.331},
    {"2025-01-10 Venus greatest elongation",
     2460685.500000,
     PlanetBody(1),
     {0.628958749515, -0.244020900522, -0.114674543155},
     {0.298385529282, 0.605747294462, 0.253687647157},
     88.747518,
     0.510929,
     47.16855,
     24.387,
     6051.8,
     -4.518},
    {"2025-01-16 Mars opposition",
     2460691.500000,
     PlanetBody(3),
     {-0.280318275668, 0.510572343702, 0.273752697888},
     {-0.707719052880, 1.323462643535, 0.626130074382},
     2.593145,
     0.999488,
     175.710872,
     14.5231,
     3389.5,
     -1.444},
    {"2024-12-07 Jupiter opposition",
     2460652.000000,
     PlanetBody(4),
     {0.992504170793, 3.658771871633, 1.533848874364},
     {1.238602910862, 4.533978726176, 1.913238943757},
     0.158153,
     0.999998,
     179.202484,
     47.1412,
     69911,
     -2.81},
    {"2024-09-08 Saturn opposition",
     2460562.000000,
     PlanetBody(5),
     {8.381955593855, -1.835174301737, -1.156406986836},
     {9.359372866569, -2.058965271223, -1.253421236323},
     0.230053,
     0.999996,
     177.784856,
     18.5468,
     58232,
     0.575},
    {"2026-01-01 Saturn",
     2461041.500000,
     PlanetBody(5),
     {9.681658567737, -0.499417915674, -0.633828507902},
     {9.507377117274, 0.388507031544, -0.248930647592},
     5.74242,
     0.997491,
     75.610881,
     16.5287,
     58232,
     0.993},
    {"2024-11-17 Uranus",
     2460632.000000,
     PlanetBody(6),
     {10.686265538655, 13.970541643280, 5.962830258254},
     {11.249216963651, 14.716147756300, 6.286033929670},
     0.019277,
     1.0,
     179.517757,
     3.7657,
     25362,
     5.641},
    {"2024-09-21 Neptune",
     2460575.000000,
     PlanetBody(7),
     {28.870647413677, -0.589081670230, -0.984260356041},
     {29.874237534118, -0.610736748591, -0.993655575126},
     0.045675,
     1.0,
     178.586444,
     2.3499,
     24622,
     7.682},
    {"2024-07-23 Pluto",
     2460515.000000,
     PlanetBody(8),
     {17.260823825661, -26.106781393180, -13.404884511280},
     {17.780771428441, -26.907488400258, -13.751981419194},
     0.093702,
     0.999999,
     176.764147,
     0.0962,
     1188.3,
     14.385},
    {"2025-06-21 Sun",
     2460848.000000,
     kSun,
     {-0.000322755099, 0.932397481366, 0.404179982388},
     {0.000000000000, 0.000000000000, 0.000000000000},
     0.0,
     0.0,
     0.0,
     1888.6339,
     696000,
     -26.825},
};

inline const SwissCase& SwissCaseNamed(std::string_view label) {
    for (const SwissCase& c : kSwissCases) {
        if (c.label == label) return c;
    }
    ADD_FAILURE() << "no case " << label;
    return kSwissCases[0];
}

// Where the Swiss Ephemeris uses a newer law than this program, the case is
// held to the program's own law instead, evaluated by hand from the case's
// geometry (tests/solar/reference/magnitude_by_hand.py: the Astronomical
// Almanac's laws as Meeus gives them in ch. 41, Saturn's ring opening and
// ΔU by his ch. 45). The Swiss values differ by what the reason says.
struct OwnLaw {
    std::string_view label;
    double magnitude;
    const char* swissDiffers;
};
inline constexpr OwnLaw kOwnLaws[] = {
    {"2024-02-09 23h Moon new", -4.521, "its lunar law flattens beyond 150°: -0.55"},
    {"2023-08-01 Venus crescent", -4.227, "its newer phase law: 0.1 mag brighter"},
    {"2026-01-01 Saturn", 1.132, "an effective ring tilt between B and B': 0.14 mag brighter"},
    {"2024-09-21 Neptune", 7.812, "a brighter, time-dependent V(1,0)"},
};

struct OrientationCase {
    std::string_view label;  // the Swiss case giving the geometry
    double subObserverLatitudeDeg, subSolarLatitudeDeg;
    double axisDeg;
    double centralMeridianDeg;  // NaN: not compared
    double subSolarLongitudeDeg;
    double brightLimbDeg;
    double tolerance;
};

// Meeus, Astronomical Algorithms (2nd ed.): example 29.a (the Sun, P, B0,
// L0 in Carrington's system), 53.a (the Moon: the Earth's selenographic
// latitude b and longitude l, the axis P, the Sun's selenographic
// longitude l0 and latitude b0), 42.a (Mars: DE, DS, P and Q, the position
// angle of the greatest defect of illumination, opposite the bright limb),
// 43.a (Jupiter: DE, DS, P). Meeus' central meridians of Mars and Jupiter
// come from other rotation models (see below); the pole is the same.
inline const OrientationCase kMeeusOrientation[] = {
    {"Meeus 29.a Sun", 5.99, NAN, 26.27, 238.63, NAN, NAN, 0.02},
    {"Meeus 53.a Moon", 4.20, 1.46, 15.08, -1.23, 67.90, NAN, 0.03},
    {"Meeus 42.a Mars", 12.44, -2.76, 347.64, NAN, NAN, 279.91 - 180.0, 0.05},
    {"Meeus 43.a Jupiter", -2.48, -2.20, 24.80, NAN, NAN, NAN, 0.1},
};

inline void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.label;
}

// The magnitude a case is held to: the program's own law where it differs
// from the Swiss Ephemeris' (to 0.01), else the Swiss value (to 0.1).
struct ExpectedMagnitude {
    double value, tolerance;
};
inline ExpectedMagnitude MagnitudeOf(const SwissCase& c) {
    for (const OwnLaw& own : kOwnLaws) {
        if (own.label == c.label) return {own.magnitude, 0.01};
    }
    return {c.magnitude, 0.1};
}

}  // namespace vantor::solar::reference
