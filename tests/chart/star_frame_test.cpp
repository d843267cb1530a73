// The fast star path (one matrix per redraw, one product per star) against
// the full reduction of each star.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/instant_context.h"
#include "catalog/star_position.h"
#include "catalog/star_record.h"
#include "chart/projection.h"
#include "chart/refraction_table.h"
#include "chart/star_frame.h"
#include "chart/star_layer.h"
#include "chart_fixture.h"

namespace vantor::chart::test {
namespace {

// Fixture that points the chart at a chosen centre and field for one mode and builds the star
// frame that the tests then read from the context.
class StarFrameTest : public ChartTest {
  protected:
    // The mode is set first because FrameFor(mode, true) picks which view fields the three
    // assignments write. BuildStarFrame runs last so that it sees those fields and the Earth's
    // velocity set just above it.
    ChartContext Context(ChartMode mode, double lon, double lat, double field) {
        gChartMode = mode;
        *FrameFields(gChartView, FrameFor(mode, true)).longitude = lon;
        *FrameFields(gChartView, FrameFor(mode, true)).latitude = lat;
        *FrameFields(gChartView, FrameFor(mode, true)).field = field;
        ChartContext ctx = MakeContext(1920, 1080);
        // The Earth's velocity over c for mid-March (about 1e-4, towards
        // ecliptic longitude 264°), so that annual aberration is exercised.
        instant_.earthVelocity = {-9.9e-5, 8.0e-6, 3.5e-6};
        BuildStarFrame(ctx);
        return ctx;
    }
};

// Builds a catalogue record from a J2000 direction and proper motions in the record's own units.
// The components are narrowed to float because the record stores floats, and every star gets the
// same fixed brightness.
catalog::StarRecord Star(const astro::Vector3& direction, double pmRa, double pmDec) {
    catalog::StarRecord star;
    star.x = float(direction.x);
    star.y = float(direction.y);
    star.z = float(direction.z);
    star.pmRA = float(pmRa);
    star.pmDec = float(pmDec);
    star.mag10 = 40;
    return star;
}

// Every frame, fields from the whole sky down to 1°, with and without
// refraction: the star frame against the full reduction of each star.
TEST_F(StarFrameTest, FastPathLandsWithinAPixelOfTheFullReduction) {
    // A fixed seed makes the random charts and stars the same on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (const bool refraction : {false, true}) {
        astro::gCorrections.ApplyRefraction = refraction;
        for (const ChartMode mode : {ChartMode::Equatorial, ChartMode::Horizontal}) {
            for (const double fieldDeg : {180.0, 60.0, 20.0, 5.0, 1.0}) {
                const double field = fieldDeg * astro::kDegreesToRadians;
                // Horizontal charts also near the horizon, where refraction
                // is largest.
                const double lat = mode == ChartMode::Horizontal && unit(rng) < 0.5
                                       ? field / 3
                                       : (unit(rng) - 0.5) * astro::kPi;
                // The latitude is either a third of the field above the horizon (a 60° field gives
                // 20°) or uniform over −90° to +90°. The longitude is uniform over the full
                // circle.
                const ChartContext ctx = Context(mode, unit(rng) * astro::kTwoPi, lat, field);
                // Directions near the centre, so that narrow fields are
                // tested on the chart.
                const astro::RotationMatrix toJ2000 = astro::Transpose(ctx.starFrame.matrix);
                // Three hundred stars per chart, placed in the chart's own frame and turned back
                // to J2000 with the transposed matrix, which undoes the rotation.
                for (int i = 0; i < 300; ++i) {
                    // The offset from the centre is capped at 2 rad, so the whole-sky field of π
                    // still keeps stars within about 115° of the centre.
                    const double c = unit(rng) * std::fmin(field, 2.0);
                    const double pa = unit(rng) * astro::kTwoPi;
                    const astro::Vector3 local{std::sin(c) * std::cos(pa),
                                               std::sin(c) * std::sin(pa), std::cos(c)};
                    const catalog::StarRecord star =
                        Star(toJ2000 * local, (unit(rng) - 0.5) * 2e-4, (unit(rng) - 0.5) * 2e-4);
                    // The true argument asks for the full reduction of the star and false for the
                    // star-frame product, so the same record is placed both ways.
                    const StarPlacement precise = PlaceStar(ctx, star, true);
                    const StarPlacement fast = PlaceStar(ctx, star, false);
                    // Visibility must agree for every star, even one off the chart. Positions are
                    // compared only for stars that land on the chart.
                    ASSERT_EQ(precise.at.visible, fast.at.visible);
                    if (!OnChart(ctx, precise.at)) continue;
                    ++compared;
                    EXPECT_LE(std::abs(precise.at.x - fast.at.x), 1)
                        << fieldDeg << "° " << i << " refraction " << refraction;
                    EXPECT_LE(std::abs(precise.at.y - fast.at.y), 1)
                        << fieldDeg << "° " << i << " refraction " << refraction;
                }
            }
        }
    }
    // Guards against a loop that silently skips most stars: at least 3000 on-chart comparisons
    // must have been made.
    EXPECT_GT(compared, 3000);
}

// Refraction is switched off for this comparison. Each case takes the apparent place and then the
// horizontal altitude, and checks its sine against the fast path to 1e-9.
TEST_F(StarFrameTest, HorizonVectorGivesTheAltitude) {
    astro::gCorrections.ApplyRefraction = false;
    const ChartContext ctx = Context(ChartMode::Horizontal, 0.3, 0.4, 1.0);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100; ++i) {
        // asin of a uniform value in [−1, 1] spreads the declinations evenly over the sphere
        // rather than crowding them at the poles.
        const double ra = unit(rng) * astro::kTwoPi, dec = std::asin(2 * unit(rng) - 1);
        const astro::EquatorialAngles apparent =
            astro::ApparentPlaceOfFixedObject(*ctx.instant, ra, dec);
        const double alt =
            astro::BodyToHorizontal(*ctx.instant, apparent.rightAscension, apparent.declination)
                .altitude;
        EXPECT_NEAR(FastSineAltitude(ctx, astro::UnitVector(dec, ra)), std::sin(alt), 1e-9);
    }
}

// Samples every 0.0137° from −6° to 90°, about 7000 altitudes, and holds the table to half an
// arcsecond of the equation for the same temperature and pressure.
TEST(RefractionTable, AgreesWithTheRefractionEquation) {
    const RefractionTable table(10.0, 1010.0);
    for (double deg = -6.0; deg <= 90.0; deg += 0.0137) {
        // The refraction formula itself steps by 0.001° where the apparent
        // altitude crosses 15°.
        if (std::fabs(deg - 14.94) < 0.03) continue;
        const double h = deg * astro::kDegreesToRadians;
        const double exact = astro::ApparentAltitude(h, 10.0, 1010.0) - h;
        EXPECT_NEAR(table.AtTrueAltitude(h), exact, 0.5 * astro::kArcsecondsToRadians) << deg;
    }
    // Well below the table's range, at −10°, no refraction is applied at all.
    EXPECT_EQ(table.AtTrueAltitude(-10 * astro::kDegreesToRadians), 0.0);
}

// Refract changes only the altitude: the length 2 and the longitude 1.3 survive, and the zenith
// vector comes back exactly equal.
TEST(RefractionTable, LiftsAHorizonVector) {
    const RefractionTable table(10.0, 1010.0);
    const double h = 0.1;
    const astro::Vector3 v = astro::UnitVector(h, 1.3) * 2.0;
    const astro::SphericalTriple s = astro::SphericalFromRectangular(Refract(table, v));
    EXPECT_NEAR(s.r, 2.0, 1e-9);
    EXPECT_NEAR(s.longitude, 1.3, 1e-12);
    EXPECT_NEAR(s.latitude, astro::ApparentAltitude(h, 10.0, 1010.0), 1e-7);
    const astro::Vector3 zenith{0, 0, 1};
    EXPECT_EQ(Refract(table, zenith), zenith);
}

}  // namespace
}  // namespace vantor::chart::test

namespace vantor::chart::test {
namespace {

TEST_F(StarFrameTest, ProperMotionInVectorFormIsTheCataloguesMotion) {
    const ChartContext ctx = Context(ChartMode::Equatorial, 0, 0, 1.0);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        // The factor 0.999 keeps the stars off the poles, where right ascension is undefined.
        const double dec = std::asin(2 * unit(rng) - 1) * 0.999, ra = unit(rng) * astro::kTwoPi;
        // Up to 10″ a year (Barnard's star), over the 24 years from J2000.
        const catalog::StarRecord star =
            Star(astro::UnitVector(dec, ra), (unit(rng) - 0.5) * 1e-2, (unit(rng) - 0.5) * 1e-2);
        const astro::EquatorialAngles expected =
            catalog::ApplyProperMotion(star, ctx.instant->centuriesTT);
        const astro::SphericalTriple got =
            astro::SphericalFromRectangular(MovedDirection(ctx, star));
        EXPECT_NEAR(got.latitude, expected.declination, 1e-9);
        // remainder wraps the difference into [−π, π], so 359.9° against 0.1° counts as close. The
        // tolerance grows as 1/cos dec because near a pole a small shift on the sky is a large
        // change in right ascension.
        EXPECT_NEAR(std::remainder(got.longitude - expected.rightAscension, astro::kTwoPi), 0.0,
                    1e-9 / std::cos(dec));
    }
}

}  // namespace
}  // namespace vantor::chart::test
