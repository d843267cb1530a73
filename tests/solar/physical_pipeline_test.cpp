// The physical data as the Sun, Moon and planet pipelines fill them, on the
// generated series of the build's program directory (skipped without it).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "astro/angles.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "physical_reference.h"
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
using reference::AngleDifferenceDegrees;

double Degrees(double radians) {
    return radians * kRadiansToDegrees;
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

    // The body of a reference case as its pipeline fills it.
    BodyState Body(const BodyId& body) {
        if (body == kSun) return sun_;
        if (body == kMoon) return Moon();
        return Planet(body.planet);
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

// The Swiss Ephemeris' cases (physical_reference.h), now from the series:
// phase, elongation, size and magnitude.
class PipelineSwiss : public PhysicalPipeline,
                      public ::testing::WithParamInterface<reference::SwissCase> {};

TEST_P(PipelineSwiss, PhaseSizeAndMagnitude) {
    const reference::SwissCase& c = GetParam();
    BuildAtTT(c.julianDayTT);
    const BodyState b = Body(c.body);
    if (c.body != kSun) {
        EXPECT_NEAR(Degrees(b.phaseAngle), c.phaseAngleDeg, 0.02);
        EXPECT_NEAR(b.illuminatedFraction, c.illuminatedFraction, 0.001);
        EXPECT_NEAR(Degrees(b.elongation), c.elongationDeg, 0.02);
    }
    // The Moon's size belongs to its true distance (MoonSizeAtTheTrueDistance).
    if (c.body != kMoon) {
        EXPECT_NEAR(b.equatorialDiameter * kRadiansToArcseconds,
                    c.diameterArcsec * b.equatorialRadius / c.swissRadiusKm, 0.1);
    }
    const reference::ExpectedMagnitude m = reference::MagnitudeOf(c);
    EXPECT_NEAR(b.magnitude, m.value, m.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Reference, PipelineSwiss, ::testing::ValuesIn(reference::kSwissCases),
                         [](const ::testing::TestParamInfo<reference::SwissCase>& info) {
                             std::string name;
                             for (char ch : info.param.label)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// Meeus' worked examples (physical_reference.h), now from the series: the
// sub-points and position angles.
class PipelineMeeus : public PhysicalPipeline,
                      public ::testing::WithParamInterface<reference::OrientationCase> {};

TEST_P(PipelineMeeus, SubPointsAndPositionAngles) {
    const reference::OrientationCase& o = GetParam();
    const reference::SwissCase& c = reference::SwissCaseNamed(o.label);
    BuildAtTT(c.julianDayTT);
    const BodyState b = Body(c.body);
    const double tolerance = o.tolerance;
    EXPECT_NEAR(Degrees(b.subObserverLatitude), o.subObserverLatitudeDeg, tolerance);
    EXPECT_NEAR(reference::AngleDifferenceDegrees(Degrees(b.poleAngle), o.axisDeg), 0.0, tolerance);
    if (!std::isnan(o.subSolarLatitudeDeg)) {
        EXPECT_NEAR(Degrees(b.subSolarLatitude), o.subSolarLatitudeDeg, tolerance);
    }
    if (!std::isnan(o.centralMeridianDeg)) {
        EXPECT_NEAR(
            reference::AngleDifferenceDegrees(Degrees(b.centralMeridian), o.centralMeridianDeg),
            0.0, tolerance);
    }
    if (!std::isnan(o.subSolarLongitudeDeg)) {
        EXPECT_NEAR(
            reference::AngleDifferenceDegrees(Degrees(b.subSolarLongitude), o.subSolarLongitudeDeg),
            0.0, tolerance);
    }
    if (!std::isnan(o.brightLimbDeg)) {
        EXPECT_NEAR(reference::AngleDifferenceDegrees(Degrees(b.brightLimbAngle), o.brightLimbDeg),
                    0.0, tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, PipelineMeeus,
                         ::testing::ValuesIn(reference::kMeeusOrientation),
                         [](const ::testing::TestParamInfo<reference::OrientationCase>& info) {
                             std::string name;
                             for (char ch : info.param.label)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

// Meeus, example 53.a: the Moon on 1992 April 12.0 TD. Its apparent size
// belongs to its true geocentric distance, 0.002462640 AU by the Swiss
// Ephemeris (swe_calc; swe_pheno's own 1945.43″ belongs to the light-time
// vector, which includes the Earth's 38 km motion during the light time).
TEST_F(PhysicalPipeline, MoonSizeAtTheTrueDistance) {
    BuildAtTT(2448724.5);
    const BodyState moon = Moon();
    EXPECT_NEAR(moon.equatorialDiameter * kRadiansToArcseconds,
                2.0 * std::asin(1737.4 / (0.002462640 * 149597870.7)) * kRadiansToArcseconds, 0.05);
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
