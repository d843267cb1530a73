// The fast star path (one matrix per redraw, one product per star) against
// the full reduction of each star.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/instant_context.h"
#include "chart/projection.h"
#include "chart/star_frame.h"
#include "chart_fixture.h"

namespace vantor::chart::test {
namespace {

class StarFrameTest : public ChartTest {
  protected:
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

    Projection Precise(const ChartContext& ctx, const astro::Vector3& j2000, double pmRa,
                       double pmDec) {
        const astro::Vector3 moved =
            ApplyProperMotion(j2000, pmRa, pmDec, ctx.instant->centuriesTT);
        const astro::SphericalTriple s = astro::SphericalFromRectangular(moved);
        return ProjectCatalogPlace(ctx, s.longitude, s.latitude);
    }
};

TEST_F(StarFrameTest, FastPathLandsWithinAPixelOfTheFullReduction) {
    astro::gCorrections.ApplyRefraction = false;  // the fast path leaves refraction out
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int compared = 0;
    for (const ChartMode mode : {ChartMode::Equatorial, ChartMode::Horizontal}) {
        for (const double fieldDeg : {180.0, 60.0, 20.0, 5.0, 1.0}) {
            const double field = fieldDeg * astro::kDegreesToRadians;
            const ChartContext ctx =
                Context(mode, unit(rng) * astro::kTwoPi, (unit(rng) - 0.5) * astro::kPi, field);
            // Directions near the centre, so that narrow fields are tested
            // on the chart.
            const astro::RotationMatrix toJ2000 = astro::Transpose(ctx.starFrame.matrix);
            for (int i = 0; i < 400; ++i) {
                const double c = unit(rng) * std::fmin(field, 2.0);
                const double pa = unit(rng) * astro::kTwoPi;
                const astro::Vector3 local{std::sin(c) * std::cos(pa), std::sin(c) * std::sin(pa),
                                           std::cos(c)};
                const astro::Vector3 star = toJ2000 * local;
                const double pmRa = (unit(rng) - 0.5) * 2e-4, pmDec = (unit(rng) - 0.5) * 2e-4;
                const Projection precise = Precise(ctx, star, pmRa, pmDec);
                const Projection fast = ProjectStarFast(
                    ctx, ApplyProperMotion(star, pmRa, pmDec, ctx.instant->centuriesTT));
                ASSERT_EQ(precise.visible, fast.visible);
                if (!OnChart(ctx, precise)) continue;
                ++compared;
                EXPECT_LE(std::abs(precise.x - fast.x), 1) << fieldDeg << "° " << i;
                EXPECT_LE(std::abs(precise.y - fast.y), 1) << fieldDeg << "° " << i;
            }
        }
    }
    EXPECT_GT(compared, 2000);
}

TEST_F(StarFrameTest, HorizonVectorGivesTheAltitude) {
    astro::gCorrections.ApplyRefraction = false;
    const ChartContext ctx = Context(ChartMode::Horizontal, 0.3, 0.4, 1.0);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100; ++i) {
        const double ra = unit(rng) * astro::kTwoPi, dec = std::asin(2 * unit(rng) - 1);
        const astro::EquatorialAngles apparent =
            astro::ApparentPlaceOfFixedObject(*ctx.instant, ra, dec);
        const double alt =
            astro::BodyToHorizontal(*ctx.instant, apparent.rightAscension, apparent.declination)
                .altitude;
        EXPECT_NEAR(FastSineAltitude(ctx, astro::UnitVector(dec, ra)), std::sin(alt), 1e-9);
    }
}

TEST(ProperMotion, MovesRightAscensionAndDeclination) {
    const astro::Vector3 v = ApplyProperMotion(astro::UnitVector(0.5, 1.0), 0.01, -0.02, 2.0);
    const astro::SphericalTriple s = astro::SphericalFromRectangular(v);
    EXPECT_NEAR(s.longitude, 1.02, 1e-12);
    EXPECT_NEAR(s.latitude, 0.46, 1e-12);
    const astro::Vector3 still{0.6, 0.8, 0.0};
    EXPECT_EQ(ApplyProperMotion(still, 0.0, 0.0, 5.0), still);
}

}  // namespace
}  // namespace vantor::chart::test
