// The chart projection: where points land, the 120° limit, mirrors, the
// direction conventions of the two frames, and the inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "astro/angles.h"
#include "chart/projection.h"
#include "chart_fixture.h"

namespace vantor::chart::test {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;

// Each helper sets the mode and view globals before calling MakeContext, because the context is
// built from them. Changing a global afterwards does not change a context already made.
class ProjectionTest : public ChartTest {
  protected:
    ChartContext Equatorial(int w, int h, double ra, double dec, double field) {
        gChartMode = ChartMode::Equatorial;
        gChartView.equatorialLongitude = ra;
        gChartView.equatorialLatitude = dec;
        gChartView.equatorialField = field;
        return MakeContext(w, h);
    }
    ChartContext Horizontal(int w, int h, double az, double alt, double field) {
        gChartMode = ChartMode::Horizontal;
        gChartView.horizontalLongitude = az;
        gChartView.horizontalLatitude = alt;
        gChartView.horizontalField = field;
        return MakeContext(w, h);
    }
};

// The Euclidean pixel distance from the chart centre.
double DistanceFromCentre(const ChartContext& ctx, const Projection& p) {
    return std::hypot(p.x - ctx.centreX, p.y - ctx.centreY);
}

TEST_F(ProjectionTest, APointAtTheCentreLandsOnTheCentrePixel) {
    // The centre pixel is w/2 and h/2 with integer division, so a 1601×999 chart centres on (800,
    // 499) and a 7×5 chart on (3, 2). Looking at the zenith, every azimuth lands on the centre.
    for (const auto& [w, h] : {std::pair{600, 600}, std::pair{1601, 999}, std::pair{7, 5}}) {
        const ChartContext eq = Equatorial(w, h, 1.2, -0.4, 0.5);
        const Projection p = ProjectFrameAngles(eq, -0.4, 1.2);
        EXPECT_TRUE(p.visible);
        EXPECT_EQ(p.x, w / 2);
        EXPECT_EQ(p.y, h / 2);
        const ChartContext hor = Horizontal(w, h, 3.0, astro::kPi / 2, astro::kPi);
        const Projection z = ProjectFrameAngles(hor, astro::kPi / 2, 0.7);
        EXPECT_EQ(z.x, w / 2);
        EXPECT_EQ(z.y, h / 2);
    }
}

TEST_F(ProjectionTest, WholeSkyScaleAndTheLimitAt120Degrees) {
    // F = π on a 600-pixel chart: S = 300/π, and ρ = 2c, so 90° is 300 px.
    const ChartContext ctx = Equatorial(600, 600, 0.0, 0.0, astro::kPi);
    EXPECT_DOUBLE_EQ(ctx.scale, 300 / astro::kPi);
    const Projection onAxis = ProjectFrameAngles(ctx, 0.0, -90 * kDeg);
    // Here ρ = 2c gives 2 × π/2 × 300/π = 300 px, which is exactly the half width.
    EXPECT_EQ(onAxis.y, 300);
    // Only the size of the offset is checked here. Its side follows the east-left convention
    // tested below.
    EXPECT_EQ(std::abs(onAxis.x - 300), 300);
    // Every point of the meridian 90° from the centre is 90° away.
    for (const double lat : {-80.0, -30.0, 0.0, 45.0, 90.0}) {
        for (const double lon : {90.0, 270.0}) {
            const Projection p = ProjectFrameAngles(ctx, lat * kDeg, lon * kDeg);
            ASSERT_TRUE(p.visible);
            // Each coordinate is truncated: off the axes by up to √2.
            EXPECT_NEAR(DistanceFromCentre(ctx, p), 300.0, std::sqrt(2.0)) << lat << ' ' << lon;
        }
    }
    // Visibility ends at a 120° angular distance, in either direction of longitude.
    EXPECT_TRUE(ProjectFrameAngles(ctx, 0.0, 119.9 * kDeg).visible);
    EXPECT_FALSE(ProjectFrameAngles(ctx, 0.0, 121.0 * kDeg).visible);
    EXPECT_FALSE(ProjectFrameAngles(ctx, 0.0, -121.0 * kDeg).visible);
    // At 120° exactly cos c = −0.5 is still taken.
    const Projection edge = ProjectFrameAngles(ctx, 0.0, 120.0 * kDeg - 1e-12);
    EXPECT_TRUE(edge.visible);
    // At c = 2π/3, ρ = 2c × 300/π = 400 px.
    EXPECT_NEAR(DistanceFromCentre(ctx, edge), 400.0, 1.0);
}

// For fields from π down to 1e-5 rad, a point half a field north lands 400 px above the centre,
// half of the 800 px height, within one pixel.
TEST_F(ProjectionTest, HalfTheFieldIsHalfTheHeight) {
    for (const double field : {astro::kPi, 1.0, 0.01, 1e-5}) {
        const ChartContext ctx = Equatorial(1000, 800, 2.0, 0.3, field);
        const Projection p = ProjectFrameAngles(ctx, 0.3 + field / 2, 2.0);
        ASSERT_TRUE(p.visible);
        EXPECT_EQ(p.x, ctx.centreX);
        EXPECT_NEAR(ctx.centreY - p.y, 400, 1);
    }
}

TEST_F(ProjectionTest, NorthIsUpEastIsLeftAndAzimuthGrowsToTheRight) {
    const ChartContext eq = Equatorial(800, 800, 1.0, 0.2, 0.5);
    const Projection north = ProjectFrameAngles(eq, 0.25, 1.0);
    // A larger right ascension plots to the left, so east is on the left.
    const Projection east = ProjectFrameAngles(eq, 0.2, 1.05);  // larger RA
    EXPECT_LT(north.y, eq.centreY);
    EXPECT_EQ(north.x, eq.centreX);
    EXPECT_LT(east.x, eq.centreX);

    // Horizontal chart looking south at the horizon: the west (azimuth 90°
    // from the south) is on the right, the zenith up.
    const ChartContext hor = Horizontal(800, 800, 0.0, 0.0, 1.0);
    const Projection west = ProjectFrameAngles(hor, 0.0, 0.1);
    const Projection up = ProjectFrameAngles(hor, 0.1, 0.0);
    EXPECT_GT(west.x, hor.centreX);
    EXPECT_LT(up.y, hor.centreY);
}

// Left-right mirroring negates only the x offset from the centre. Adding top-bottom negates the y
// offset as well. Clearing gOrientation restores the plain projection.
TEST_F(ProjectionTest, MirrorsFlipAboutTheCentreAndTwiceIsTheIdentity) {
    const double lat = 0.31, lon = 0.93;
    const Projection plain = ProjectFrameAngles(Equatorial(500, 400, 1.0, 0.2, 0.6), lat, lon);
    gOrientation.mirrorLeftRight = true;
    const ChartContext lr = Equatorial(500, 400, 1.0, 0.2, 0.6);
    const Projection mx = ProjectFrameAngles(lr, lat, lon);
    EXPECT_EQ(mx.x - lr.centreX, -(plain.x - lr.centreX));
    EXPECT_EQ(mx.y, plain.y);
    gOrientation.mirrorTopBottom = true;
    const ChartContext both = Equatorial(500, 400, 1.0, 0.2, 0.6);
    const Projection mxy = ProjectFrameAngles(both, lat, lon);
    EXPECT_EQ(mxy.x, mx.x);
    EXPECT_EQ(mxy.y - both.centreY, -(plain.y - both.centreY));
    // Resetting to defaults turns both mirrors off.
    gOrientation = {};
    EXPECT_EQ(ProjectFrameAngles(Equatorial(500, 400, 1.0, 0.2, 0.6), lat, lon).x, plain.x);
}

TEST_F(ProjectionTest, ChartToSkyInvertsTheProjectionWithinAPixel) {
    // The fixed seed keeps the random views and pixels the same on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int mirror = 0; mirror < 4; ++mirror) {
        gOrientation.mirrorLeftRight = mirror & 1;
        gOrientation.mirrorTopBottom = mirror & 2;
        for (const bool horizontal : {false, true}) {
            for (const double field : {astro::kPi, 0.7, 0.02}) {
                const double clon = unit(rng) * astro::kTwoPi;
                const double clat = (unit(rng) - 0.5) * astro::kPi;
                const ChartContext ctx = horizontal ? Horizontal(900, 700, clon, clat, field)
                                                    : Equatorial(900, 700, clon, clat, field);
                for (int i = 0; i < 200; ++i) {
                    const int x = int(unit(rng) * ctx.width), y = int(unit(rng) * ctx.height);
                    const auto sky = ChartToSky(ctx, x, y);
                    // Pixels beyond the 120° limit map to no sky point and are skipped.
                    if (!sky) continue;
                    EXPECT_GE(sky->longitude, 0.0);
                    EXPECT_LT(sky->longitude, astro::kTwoPi);
                    const Projection back = ProjectFrameAngles(ctx, sky->latitude, sky->longitude);
                    ASSERT_TRUE(back.visible);
                    // Pixel coordinates are truncated, so the round trip may drift by one pixel on
                    // each axis.
                    EXPECT_LE(std::abs(back.x - x), 1) << x << ',' << y;
                    EXPECT_LE(std::abs(back.y - y), 1) << x << ',' << y;
                }
            }
        }
    }
}

// At 300/π px per unit of ρ = 2c, 390 px gives c = 0.65π, or 117°, inside the limit. 410 px gives
// about 123°, outside it.
TEST_F(ProjectionTest, ChartToSkyGivesNothingBeyond120Degrees) {
    const ChartContext ctx = Equatorial(600, 600, 0.0, 0.0, astro::kPi);
    EXPECT_TRUE(ChartToSky(ctx, 300 + 390, 300).has_value());   // 117°
    EXPECT_FALSE(ChartToSky(ctx, 300 + 410, 300).has_value());  // 123°
    const auto centre = ChartToSky(ctx, 300, 300);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->latitude, 0.0, 1e-12);
}

TEST_F(ProjectionTest, PositionsOutsideSixteenBitsAreFlagged) {
    const ChartContext ctx = Equatorial(1000, 1000, 0.0, 0.0, 1e-5);
    // At a 1e-5 rad field, a point 0.1 rad away is still visible. It lies far outside 16-bit pixel
    // range, so it is neither 16-bit safe nor on the chart.
    const Projection far = ProjectFrameAngles(ctx, 0.0, 0.1);
    EXPECT_TRUE(far.visible);
    EXPECT_FALSE(FitsIn16Bits(far));
    EXPECT_FALSE(OnChart(ctx, far));
    // The narrowest field keeps even the far side of the sky in int range.
    const ChartContext narrow = Equatorial(4000, 4000, 0.0, 0.0, 4.84813681109536e-06);
    // Even at this narrow field, a point 2 rad away yields a finite negative x instead of
    // overflowing an int.
    const Projection limb = ProjectFrameAngles(narrow, 0.0, 2.0);
    EXPECT_TRUE(limb.visible);
    EXPECT_LT(limb.x, 0);
}

TEST_F(ProjectionTest, FrameVectorProjectionMatchesTheAngles) {
    const ChartContext ctx = Horizontal(1200, 800, 2.5, 0.6, 1.3);
    // CentreRotation turns a frame unit vector into the chart's centred frame. The vector path
    // must agree with the angle path on visibility and to within a pixel.
    const astro::RotationMatrix centre = CentreRotation(ctx);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        // The arcsine of a uniform value spreads the latitudes so that points cover the sphere
        // evenly.
        const double lat = std::asin(2 * unit(rng) - 1), lon = unit(rng) * astro::kTwoPi;
        const Projection a = ProjectFrameAngles(ctx, lat, lon);
        const Projection b = ProjectFrameVector(ctx, centre * astro::UnitVector(lat, lon));
        ASSERT_EQ(a.visible, b.visible);
        if (!a.visible) continue;
        EXPECT_LE(std::abs(a.x - b.x), 1);
        EXPECT_LE(std::abs(a.y - b.y), 1);
    }
}

TEST_F(ProjectionTest, SolarSystemViewLooksAtItsTarget) {
    gChartMode = ChartMode::SolarSystem;
    gChartView.spaceTarget = {1.0, 0.5, 0.0};
    ChartContext ctx = MakeContext(800, 600);
    const Projection target = ProjectSpacePoint(ctx, {1.0, 0.5, 0.0});
    EXPECT_TRUE(target.visible);
    // The target lands on the centre pixel of the 800×600 chart.
    EXPECT_EQ(target.x, 400);
    EXPECT_EQ(target.y, 300);
    // The default camera: equinox direction to the right, north up.
    const Projection right = ProjectSpacePoint(ctx, {2.0, 0.5, 0.0});
    const Projection up = ProjectSpacePoint(ctx, {1.0, 0.5, 1.0});
    EXPECT_GT(right.x, 400);
    EXPECT_LT(up.y, 300);
    // At the default field the half height is 2 AU at the target.
    EXPECT_NEAR(ctx.camera.pixelsPerAu, 300 / 2.0, 1e-9);
    // A point behind the camera is not visible.
    const astro::Vector3 towards{ctx.camera.rotation(0, 0), ctx.camera.rotation(0, 1),
                                 ctx.camera.rotation(0, 2)};
    // A point 1.5 camera distances from the target, along row 0 of the camera rotation, falls
    // behind the camera and is not visible.
    EXPECT_FALSE(
        ProjectSpacePoint(ctx, gChartView.spaceTarget + towards * (ctx.camera.distance * 1.5))
            .visible);
    // There is no sky coordinate for a pixel in the solar-system view.
    EXPECT_FALSE(ChartToSky(ctx, 10, 10).has_value());
}

TEST(SpaceField, HalfHeightGrowsFromTheInnerPlanetsToPluto) {
    // A field of π/2 gives a 2 AU half height. A field of π/4 gives less than 1 AU.
    EXPECT_NEAR(SpaceHalfHeightAu(astro::kPi / 2), 2.0, 1e-12);
    EXPECT_NEAR(SpaceHalfHeightAu(2.9670597283903604), 45.0, 1e-9);
    EXPECT_LT(SpaceHalfHeightAu(astro::kPi / 4), 1.0);
}

}  // namespace
}  // namespace vantor::chart::test
