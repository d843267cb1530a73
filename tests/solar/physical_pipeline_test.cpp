// The physical data as the Sun, Moon and planet pipelines fill them, on the
// generated series of the build's program directory (skipped without it).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "astro/angles.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "shell/progdir.h"
#include "solar/body_state.h"
#include "solar/instant_context.h"
#include "solar/physical_data.h"
#include "solar/positions.h"
#include "solar/state.h"
#include "support/data_tree.h"

namespace vantor::solar {
namespace {

using astro::kRadiansToArcseconds;
using astro::kRadiansToDegrees;

double Degrees(double radians) {
    return radians * kRadiansToDegrees;
}

// Difference of two angles in degrees, wrapped into [−180, 180].
double AngleDifferenceDegrees(double a, double b) {
    return std::remainder(a - b, 360.0);
}

class PhysicalPipeline : public ::testing::Test {
  protected:
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
        if (!gSeries.planetsLoaded || !gSeries.moonLoaded) {
            shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
            ASSERT_FALSE(LoadSeriesFiles().has_value());
        }
        gObserverBody = kObserverOnEarth;
        // The published values are geocentric.
        astro::gCorrections.ApplyTopocentric = false;
    }
    void TearDown() override { gObserverBody = kObserverOnEarth; }

    // The clock showing the UT instant of a TT Julian day, and the context.
    void BuildAtTT(double julianDayTT) {
        ASSERT_TRUE(clock_.SetJulianDay(astro::UniversalFromTerrestrial(julianDayTT)));
        ASSERT_TRUE(BuildInstantContext(context_, clock_, site_, &sun_));
        ASSERT_NEAR(context_.julianDayTT, julianDayTT, 1e-5);
    }

    BodyState Planet(int planet) {
        BodyState state;
        EXPECT_TRUE(ComputePlanet(state, static_cast<PlanetIndex>(planet), context_));
        return state;
    }

    BodyState Moon() {
        BodyState state;
        EXPECT_TRUE(ComputeMoon(state, context_));
        return state;
    }

    astro::ScopedCorrections corrections_;
    astro::CivilTime clock_;
    astro::Observer site_;
    astro::InstantContext context_;
    BodyState sun_;
};

// Meeus, Astronomical Algorithms (2nd ed.), example 29.a: the Sun on
// 1992 October 13.0 TD: P = 26.27°, B0 = +5.99°, L0 = 238.63° (Carrington's
// longitudes, which the IAU prime meridian 84.176° + 14.1844000° d at the
// light-time instant reproduces).
TEST_F(PhysicalPipeline, SunMeeusExample) {
    BuildAtTT(2448908.5);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(sun_.poleAngle), 26.27), 0.0, 0.02);
    EXPECT_NEAR(Degrees(sun_.subObserverLatitude), 5.99, 0.02);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(sun_.centralMeridian), 238.63), 0.0, 0.02);
    // Radius 696000 km at R = 0.99761 AU: 32′ 0.0″ (the Swiss Ephemeris,
    // swe_pheno: 1923.89″ at 0.997608 AU).
    EXPECT_NEAR(sun_.equatorialDiameter * kRadiansToArcseconds, 1923.89, 0.1);
    EXPECT_EQ(sun_.polarDiameter, sun_.equatorialDiameter);
    EXPECT_NEAR(sun_.magnitude, -26.8, 0.1);
}

// Meeus, example 53.a: the Moon on 1992 April 12.0 TD, geocentric: the
// Earth's selenographic longitude l = −1.23° and latitude b = +4.20°, the
// axis P = 15.08°, the Sun's selenographic longitude l0 = 67.90° and
// latitude b0 = +1.46°. Example 48.a, same instant: i = 69.0756°,
// k = 0.6786. The Swiss Ephemeris (swe_pheno, swe_calc) gives V = −10.917
// and a true geocentric distance of 0.002462640 AU (for the diameter the
// almanacs use; swe_pheno's own 1945.43″ belongs to the light-time vector,
// which includes the Earth's 38 km motion during the light time).
TEST_F(PhysicalPipeline, MoonMeeusExamples) {
    BuildAtTT(2448724.5);
    const BodyState moon = Moon();
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(moon.centralMeridian), -1.23), 0.0, 0.03);
    EXPECT_NEAR(Degrees(moon.subObserverLatitude), 4.20, 0.03);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(moon.poleAngle), 15.08), 0.0, 0.03);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(moon.subSolarLongitude), 67.90), 0.0, 0.03);
    EXPECT_NEAR(Degrees(moon.subSolarLatitude), 1.46, 0.03);
    // The true phase angle, not the elongation (110.8°).
    EXPECT_NEAR(Degrees(moon.phaseAngle), 69.0756, 0.005);
    EXPECT_NEAR(moon.illuminatedFraction, 0.6786, 0.0005);
    EXPECT_NEAR(moon.magnitude, -10.917, 0.1);
    EXPECT_NEAR(moon.equatorialDiameter * kRadiansToArcseconds,
                2.0 * std::asin(1737.4 / (0.002462640 * 149597870.7)) * kRadiansToArcseconds, 0.05);
}

// Meeus, example 42.a: Mars on 1992 November 9.000683 TD (JDE
// 2448935.500683): DE = +12.44°, DS = −2.76°, P = 347.64°, Q = 279.91° (the
// greatest defect of illumination, opposite the bright limb), k = 0.9012,
// d = 10.75″ for 9.36″ at 1 AU (radius 3394.3 km). Meeus' central meridian
// belongs to another rotation model (see physical_test.cpp).
TEST_F(PhysicalPipeline, MarsMeeusExample) {
    BuildAtTT(2448935.500683);
    const BodyState mars = Planet(3);
    EXPECT_NEAR(Degrees(mars.subObserverLatitude), 12.44, 0.05);
    EXPECT_NEAR(Degrees(mars.subSolarLatitude), -2.76, 0.05);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(mars.poleAngle), 347.64), 0.0, 0.05);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(mars.brightLimbAngle), 279.91 - 180.0), 0.0, 0.05);
    EXPECT_NEAR(mars.illuminatedFraction, 0.9012, 0.0005);
    EXPECT_NEAR(mars.equatorialDiameter * kRadiansToArcseconds, 10.75 * 3397.0 / 3394.3, 0.05);
}

// Meeus, example 43.a: Jupiter on 1992 December 16.00068 TD: DS = −2.20°,
// DE = −2.48°, P = 24.80° (Meeus' pole differs from the IAU one by 0.05°;
// his central meridians are in Systems I and II, not III).
TEST_F(PhysicalPipeline, JupiterMeeusExample) {
    BuildAtTT(2448972.50068);
    const BodyState jupiter = Planet(4);
    EXPECT_NEAR(Degrees(jupiter.subObserverLatitude), -2.48, 0.1);
    EXPECT_NEAR(Degrees(jupiter.subSolarLatitude), -2.20, 0.1);
    EXPECT_NEAR(AngleDifferenceDegrees(Degrees(jupiter.poleAngle), 24.80), 0.0, 0.1);
}

// Meeus, example 41.a: Venus on 1992 December 20.0 TD: k = 0.647; its
// magnitude with this law (example 41.c has the older law's −3.8) as the
// Swiss Ephemeris gives it: −4.24.
TEST_F(PhysicalPipeline, VenusMeeusExample) {
    BuildAtTT(2448976.5);
    const BodyState venus = Planet(1);
    EXPECT_NEAR(venus.illuminatedFraction, 0.647, 0.0005);
    EXPECT_NEAR(venus.magnitude, -4.239, 0.1);
}

struct SwissPhase {
    const char* label;
    double julianDayTT;
    int planet;  // −1: the Moon
    double phaseAngleDeg, illuminatedFraction, elongationDeg;
    double diameterArcsec, swissRadiusKm, magnitude;
};

// Swiss Ephemeris 2.10.03, swe_pheno (Moshier's theories), run once by
// tools/reference/swe_physical.c; apparent diameters from its mean radii,
// the Moon's at its true geocentric distance (see MoonMeeusExamples).
const SwissPhase kSwissPhases[] = {
    {"Moon full", 2460335.25, -1, 4.787875, 0.998255, 175.199100, 1787.4567, 1737.5, -12.531},
    {"Moon first quarter", 2460387.0, -1, 86.021953, 0.534687, 93.828306, 1838.0314, 1737.5,
     -10.243},
    {"Mercury greatest elongation", 2460393.5, 0, 93.987993, 0.465226, 18.652621, 7.2934, 2439.4,
     -0.255},
    {"Mercury crescent", 2460406.0, 0, 150.892989, 0.063144, 10.796369, 10.4104, 2439.4, 3.016},
    {"Venus greatest elongation", 2460685.5, 1, 88.747518, 0.510929, 47.168550, 24.3870, 6051.8,
     -4.518},
    {"Mars opposition", 2460691.5, 3, 2.593145, 0.999488, 175.710872, 14.5231, 3389.5, -1.444},
    {"Jupiter opposition", 2460652.0, 4, 0.158153, 0.999998, 179.202484, 47.1412, 69911, -2.810},
    {"Saturn opposition", 2460562.0, 5, 0.230053, 0.999996, 177.784856, 18.5468, 58232, 0.575},
    {"Uranus", 2460632.0, 6, 0.019277, 1.0, 179.517757, 3.7657, 25362, 5.641},
    {"Pluto", 2460515.0, 8, 0.093702, 0.999999, 176.764147, 0.0962, 1188.3, 14.385},
};

TEST_F(PhysicalPipeline, PhaseSizeAndMagnitudeAgainstSwissEphemeris) {
    for (const SwissPhase& c : kSwissPhases) {
        BuildAtTT(c.julianDayTT);
        const BodyState b = c.planet < 0 ? Moon() : Planet(c.planet);
        EXPECT_NEAR(Degrees(b.phaseAngle), c.phaseAngleDeg, 0.02) << c.label;
        EXPECT_NEAR(b.illuminatedFraction, c.illuminatedFraction, 0.001) << c.label;
        EXPECT_NEAR(Degrees(b.elongation), c.elongationDeg, 0.02) << c.label;
        EXPECT_NEAR(b.equatorialDiameter * kRadiansToArcseconds,
                    c.diameterArcsec * b.equatorialRadius / c.swissRadiusKm, 0.05)
            << c.label;
        EXPECT_NEAR(b.magnitude, c.magnitude, 0.1) << c.label;
    }
}

// Full and new Moon, and a planet seen at the pole: no NaN anywhere.
TEST_F(PhysicalPipeline, NoNaNAtFullOrNewPhase) {
    for (const double julianDayTT : {2460335.247, 2460350.433}) {
        BuildAtTT(julianDayTT);
        const BodyState moon = Moon();
        for (const double v :
             {moon.phaseAngle, moon.illuminatedFraction, moon.elongation, moon.magnitude,
              moon.equatorialDiameter, moon.polarDiameter, moon.poleAngle, moon.brightLimbAngle,
              moon.centralMeridian, moon.subSolarLongitude, moon.subSolarLatitude}) {
            EXPECT_FALSE(std::isnan(v)) << julianDayTT;
        }
    }
}

// The sub-solar longitude of a retrograde rotator is counted like its
// central meridian (eastward): seen near greatest elongation, the two lie
// about the phase angle apart in the sense of the body's own longitudes.
TEST_F(PhysicalPipeline, VenusSubSolarAndCentralMeridianShareOneConvention) {
    BuildAtTT(2460685.5);
    const BodyState venus = Planet(1);
    const double apart = std::abs(
        AngleDifferenceDegrees(Degrees(venus.subSolarLongitude), Degrees(venus.centralMeridian)));
    EXPECT_NEAR(apart, Degrees(venus.phaseAngle), 0.5);
}

// Topocentric: the Moon's diameter grows as it rises towards the zenith;
// seen from the sub-lunar point it is larger by the Earth's radius over the
// distance (about 1.7 %).
TEST_F(PhysicalPipeline, TopocentricMoonDiameter) {
    BuildAtTT(2460387.0);
    const BodyState geocentric = Moon();
    astro::gCorrections.ApplyTopocentric = true;
    ASSERT_TRUE(astro::SetObserverLatitude(site_, geocentric.declination));
    // Put the Moon on the meridian: local sidereal time = its right ascension.
    const double longitude = astro::NormalizeAngle(geocentric.rightAscension -
                                                   (context_.siderealTime - site_.longitude()));
    ASSERT_TRUE(astro::SetObserverLongitude(site_, longitude));
    BuildAtTT(2460387.0);
    const BodyState overhead = Moon();
    const double ratio = overhead.equatorialDiameter / geocentric.equatorialDiameter;
    const double expected =
        geocentric.geocentric.r / (geocentric.geocentric.r - site_.rho() * 4.2635232512722686e-5);
    EXPECT_NEAR(ratio, expected, 2e-4);
}

}  // namespace
}  // namespace vantor::solar
