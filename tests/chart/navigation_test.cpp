// Pan and zoom steps, their limits, reset, centring and the zoom drag.
#include <gtest/gtest.h>

#include "astro/angles.h"
#include "chart/navigation.h"
#include "chart_fixture.h"

namespace vantor::chart::test {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;

using NavigationTest = ChartTest;

// Each case starts from longitude 100°, latitude 10° and a 40° field. One step is a quarter of the
// field, which is 10°. In the equatorial frame, left raises the longitude to 110° and right lowers
// it to 90°. The horizontal frame turns these signs round. Diagonals move both angles, and a pan
// must never change the field.
TEST_F(NavigationTest, PanStepsAreAQuarterOfTheField) {
    struct Case {
        ChartMode mode;
        // A kNavigate constant passed straight to NavigateChart.
        int code;
        double lon, lat;  // expected, degrees, from lon 100°, lat 10°, F 40°
    };
    const Case cases[] = {
        {ChartMode::Equatorial, kNavigateUp, 100, 20},
        {ChartMode::Equatorial, kNavigateDown, 100, 0},
        {ChartMode::Equatorial, kNavigateLeft, 110, 10},
        {ChartMode::Equatorial, kNavigateRight, 90, 10},
        {ChartMode::Equatorial, kNavigateUpLeft, 110, 20},
        {ChartMode::Equatorial, kNavigateDownRight, 90, 0},
        {ChartMode::Horizontal, kNavigateLeft, 90, 10},
        {ChartMode::Horizontal, kNavigateRight, 110, 10},
        {ChartMode::Horizontal, kNavigateUpRight, 110, 20},
        {ChartMode::Horizontal, kNavigateDownLeft, 90, 0},
    };
    for (const Case& c : cases) {
        gChartMode = c.mode;
        // FrameFields hands back pointers into gChartView for the frame of the current mode.
        // Writing through them sets the very view NavigateChart reads, and reading them afterwards
        // shows what it changed.
        const FrameView f = FrameFields(gChartView, CurrentFrame());
        *f.longitude = 100 * kDeg;
        *f.latitude = 10 * kDeg;
        *f.field = 40 * kDeg;
        // A valid code returns true. The later test shows that unknown codes return false.
        ASSERT_TRUE(NavigateChart(c.code));
        EXPECT_NEAR(*f.longitude, c.lon * kDeg, 1e-12) << int(c.mode) << ' ' << c.code;
        EXPECT_NEAR(*f.latitude, c.lat * kDeg, 1e-12) << int(c.mode) << ' ' << c.code;
        EXPECT_DOUBLE_EQ(*f.field, 40 * kDeg);
    }
}

// At a 60° field a step is 15°. Latitude 80° + 15° would be 95°, so it clamps at 90°, and −85° −
// 15° clamps at −90°. Longitude wraps instead: 5° − 15° gives 350°, and two left steps give 350° +
// 30° = 380°, which wraps to 20°.
TEST_F(NavigationTest, PanningStopsAtThePolesAndWrapsInLongitude) {
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialLatitude = 80 * kDeg;
    gChartView.equatorialField = 60 * kDeg;
    NavigateChart(kNavigateUp);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLatitude, astro::kPi / 2);
    gChartView.equatorialLatitude = -85 * kDeg;
    NavigateChart(kNavigateDown);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLatitude, -astro::kPi / 2);
    gChartView.equatorialLongitude = 5 * kDeg;
    NavigateChart(kNavigateRight);
    EXPECT_NEAR(gChartView.equatorialLongitude, 350 * kDeg, 1e-12);
    NavigateChart(kNavigateLeft);
    NavigateChart(kNavigateLeft);
    EXPECT_NEAR(gChartView.equatorialLongitude, 20 * kDeg, 1e-12);
}

// Zooming out doubles the field and zooming in halves it. 120° would become 240°, so it is capped
// at π, and one zoom in then gives π/2. Two hundred halvings go far past one arcsecond, so the
// field must stop at kNarrowestField and not shrink towards zero.
TEST_F(NavigationTest, ZoomOutStopsAt180AndZoomInAtOneArcsecond) {
    gChartMode = ChartMode::Horizontal;
    gChartView.horizontalField = 120 * kDeg;
    NavigateChart(kNavigateZoomOut);
    EXPECT_DOUBLE_EQ(gChartView.horizontalField, astro::kPi);
    NavigateChart(kNavigateZoomIn);
    EXPECT_DOUBLE_EQ(gChartView.horizontalField, astro::kPi / 2);
    for (int i = 0; i < 200; ++i) NavigateChart(kNavigateZoomIn);
    EXPECT_DOUBLE_EQ(gChartView.horizontalField, kNarrowestField);
    EXPECT_NEAR(kNarrowestField, astro::kArcsecondsToRadians, 1e-20);
    // The narrowest chart still projects sensibly.
    const ChartContext ctx = MakeContext(800, 600);
    // Half the field spans half the 600-pixel height. A point a quarter of the field below the
    // centre latitude should therefore sit 150 px below the centre, even at this tiny scale.
    const Projection p =
        ProjectFrameAngles(ctx, ctx.centreLatitude - 0.25 * kNarrowestField, ctx.centreLongitude);
    EXPECT_TRUE(p.visible);
    EXPECT_NEAR(p.y - ctx.centreY, 150, 1);
}

// In the solar-system frame the same codes turn the camera instead of panning. Elevation clamps at
// π/2. Rotation moves 10° a step and wraps: 0 − 10° gives 350°, and two right steps from there
// give 10°. Zoom out stops at kWidestSpaceField, and zoom in stops at kNarrowestField.
TEST_F(NavigationTest, SolarSystemViewTurnsTheCamera) {
    gChartMode = ChartMode::SolarSystem;
    NavigateChart(kNavigateUp);
    EXPECT_NEAR(gChartView.spaceElevation, 40 * kDeg, 1e-12);
    for (int i = 0; i < 10; ++i) NavigateChart(kNavigateUp);
    EXPECT_DOUBLE_EQ(gChartView.spaceElevation, astro::kPi / 2);
    NavigateChart(kNavigateLeft);
    EXPECT_NEAR(gChartView.spaceRotation, 350 * kDeg, 1e-12);
    NavigateChart(kNavigateRight);
    NavigateChart(kNavigateRight);
    EXPECT_NEAR(gChartView.spaceRotation, 10 * kDeg, 1e-12);
    NavigateChart(kNavigateZoomOut);
    NavigateChart(kNavigateZoomOut);
    EXPECT_DOUBLE_EQ(gChartView.spaceField, kWidestSpaceField);
    for (int i = 0; i < 100; ++i) NavigateChart(kNavigateZoomIn);
    EXPECT_DOUBLE_EQ(gChartView.spaceField, kNarrowestField);
    // Codes outside the known set are rejected with false.
    EXPECT_FALSE(NavigateChart(10));
    EXPECT_FALSE(NavigateChart(-1));
}

TEST_F(NavigationTest, ResetPutsOnlyTheCurrentFrameBack) {
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialLongitude = 1;
    gChartView.equatorialField = 0.1;
    gChartView.horizontalField = 0.2;
    ResetView();
    EXPECT_EQ(gChartView.equatorialLongitude, 0);
    EXPECT_EQ(gChartView.equatorialField, astro::kPi);
    EXPECT_EQ(gChartView.horizontalField, 0.2);
    gChartMode = ChartMode::Horizontal;
    ResetView();
    EXPECT_EQ(gChartView.horizontalLatitude, astro::kPi / 2);
    EXPECT_EQ(gChartView.horizontalField, astro::kPi);
}

// CentreChartOn takes latitude, longitude and an angular diameter. Longitude −0.5 is wrapped into
// [0, 2π). Without zoomToObject the field stays. With it, the field becomes three diameters, 3 ×
// 0.01 = 0.03, and never drops below kNarrowestField, even for a zero diameter.
TEST_F(NavigationTest, CentringZoomsToThreeDiametersWhenAsked) {
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialField = 1.0;
    CentreChartOn(0.2, -0.5, 0.01);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLatitude, 0.2);
    EXPECT_NEAR(gChartView.equatorialLongitude, astro::kTwoPi - 0.5, 1e-15);
    EXPECT_DOUBLE_EQ(gChartView.equatorialField, 1.0);
    gChartOptions.zoomToObject = true;
    CentreChartOn(0.2, 1.0, 0.01);
    EXPECT_DOUBLE_EQ(gChartView.equatorialField, 0.03);
    CentreChartOn(0.2, 1.0, 1e-12);  // a tiny body does not zoom past one arcsecond
    EXPECT_DOUBLE_EQ(gChartView.equatorialField, kNarrowestField);
    CentreChartOn(0.2, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(gChartView.equatorialField, kNarrowestField);
}

// The drag radius must reach 10 px. A 9 px drag and a diagonal of √72 ≈ 8.5 px are refused and
// leave the view alone. With 90° over 500 px, or 0.18°/px, a 10 px radius is 1.8°, giving a 3.6°
// field centred on the press point.
TEST_F(NavigationTest, ZoomDragNeedsTenPixels) {
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialField = 90 * kDeg;
    const ChartContext ctx = MakeContext(700, 500);
    EXPECT_FALSE(ZoomToDraggedCircle(ctx, 100, 100, 109, 100));
    EXPECT_FALSE(ZoomToDraggedCircle(ctx, 100, 100, 106, 106));  // 8.5 px
    EXPECT_DOUBLE_EQ(gChartView.equatorialField, 90 * kDeg);
    const auto start = ChartToSky(ctx, 100, 120);
    ASSERT_TRUE(start);
    EXPECT_TRUE(ZoomToDraggedCircle(ctx, 100, 120, 110, 120));
    EXPECT_NEAR(gChartView.equatorialField, 3.6 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLatitude, start->latitude);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLongitude, start->longitude);
    // A drag wider than the chart is capped at the whole sky.
    const ChartContext wide = MakeContext(700, 500);
    gChartView.equatorialField = astro::kPi;
    const ChartContext whole = MakeContext(700, 500);
    // A 400 px drag would ask for more than the whole sky, so the field is capped at π.
    EXPECT_TRUE(ZoomToDraggedCircle(whole, 350, 250, 350 + 400, 250));
    EXPECT_DOUBLE_EQ(gChartView.equatorialField, astro::kPi);
    (void)wide;
}

}  // namespace
}  // namespace vantor::chart::test

namespace vantor::chart::test {
namespace {

// Equatorial centring reads rightAscension and declination directly. Horizontal centring needs
// body.context to convert them for the body's instant. The solar-system frame sets spaceTarget
// from heliocentric, and here its x and y come out as 1.5·cos 0.5 and 1.5·sin 0.5.
TEST_F(NavigationTest, CentringOnABodyUsesTheFramesCoordinates) {
    solar::BodyState body;
    body.rightAscension = 1.0;
    body.declination = 0.3;
    body.geocentric = {2.0, -0.1, 4.0};
    body.heliocentric = {1.5, 0.0, 0.5};
    body.equatorialDiameter = 0.001;
    gChartMode = ChartMode::Equatorial;
    CentreChartOn(body);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLongitude, 1.0);
    EXPECT_DOUBLE_EQ(gChartView.equatorialLatitude, 0.3);

    // The horizontal chart converts the place for the body's instant.
    astro::BuildInstantContext(instant_, time_, site_);
    // Without this instant the horizontal conversion has no time or site to work from.
    body.context = &instant_;
    gChartMode = ChartMode::Horizontal;
    CentreChartOn(body);
    const astro::HorizontalAngles h = astro::BodyToHorizontal(instant_, 1.0, 0.3);
    EXPECT_NEAR(gChartView.horizontalLatitude, h.altitude, 1e-12);
    EXPECT_NEAR(gChartView.horizontalLongitude, h.azimuth, 1e-12);

    gChartMode = ChartMode::SolarSystem;
    CentreChartOn(body);
    EXPECT_NEAR(gChartView.spaceTarget.x, 1.5 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(gChartView.spaceTarget.y, 1.5 * std::sin(0.5), 1e-12);
}

}  // namespace
}  // namespace vantor::chart::test
