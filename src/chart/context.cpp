/*
 * Derives the per-redraw chart context from the global settings. It picks the drawing frame from
 * the chart mode and the observer's body, reads that frame's centre and field from a copy of the
 * view record, and computes the projection scale, chart font size and reference magnitude. For the
 * solar-system view it also builds the perspective camera, whose distance and scale come from a
 * field-to-AU curve fitted through two anchor fields. BuildChartContext is the entry point that
 * ties these functions together.
 */
#include "chart/context.h"

#include <cmath>

#include "solar/state.h"

namespace vantor::chart {

namespace {

constexpr double kDefaultSpaceField = astro::kPi / 2;
// 170 degrees in radians; with kDefaultSpaceField it anchors the field-to-half-height curve.
constexpr double kWidestSpaceField = 2.9670597283903604;  // 170°
constexpr double kDefaultHalfHeightAu = 2.0;
constexpr double kWidestHalfHeightAu = 45.0;
// The camera stands this many half heights from its target: far enough for
// a mild perspective, near enough that bodies in front of the target look
// nearer.
constexpr double kCameraDistanceInHalfHeights = 10.0;

}  // namespace

bool ObserverOnEarth() {
    return solar::IsOnEarth(solar::gObserverBody);
}

ChartFrame FrameFor(ChartMode mode, bool observerOnEarth) {
    if (mode == ChartMode::SolarSystem) return ChartFrame::Space;
    // Off the Earth, both sky modes collapse to the ecliptic frame. On the Earth, every mode other
    // than Equatorial gets the horizontal frame.
    if (!observerOnEarth) return ChartFrame::Ecliptic;
    return mode == ChartMode::Equatorial ? ChartFrame::Equatorial : ChartFrame::Horizontal;
}

ChartFrame CurrentFrame() {
    return FrameFor(gChartMode, ObserverOnEarth());
}

FrameView FrameFields(ChartView& view, ChartFrame frame) {
    switch (frame) {
        case ChartFrame::Equatorial:
            return {&view.equatorialLongitude, &view.equatorialLatitude, &view.equatorialField};
        case ChartFrame::Horizontal:
            return {&view.horizontalLongitude, &view.horizontalLatitude, &view.horizontalField};
        case ChartFrame::Ecliptic:
            return {&view.eclipticLongitude, &view.eclipticLatitude, &view.eclipticField};
        case ChartFrame::Space:
            // The space frame has no sky centre, so longitude and latitude are null and must be
            // tested before use.
            return {nullptr, nullptr, &view.spaceField};
    }
    return {};
}

double CurrentFieldOfView() {
    return *FrameFields(gChartView, CurrentFrame()).field;
}

double SpaceHalfHeightAu(double spaceField) {
    // A power of tan(F/2) through the two anchor fields: 2 AU at 90°, 45 AU
    // at 170°.
    static const double exponent =
        std::log(kWidestHalfHeightAu / kDefaultHalfHeightAu) /
        std::log(std::tan(kWidestSpaceField / 2) / std::tan(kDefaultSpaceField / 2));
    // The clamp keeps tan finite: fields at or below zero act as 1e-12, and anything wider than
    // 170° acts as 170°. With the exponent ln 22.5 / ln tan 85°, about 1.28, a 90° field gives 2
    // AU and 170° gives 45 AU.
    const double field = std::fmin(std::fmax(spaceField, 1e-12), kWidestSpaceField);
    return kDefaultHalfHeightAu * std::pow(std::tan(field / 2), exponent);
}

SpaceCamera BuildSpaceCamera(const ChartView& view, int height) {
    // The camera looks at the target from the direction `towards` (azimuth
    // about the ecliptic pole and elevation above the ecliptic plane); with
    // rotation 0 the equinox direction points right. The first angle rolls
    // the picture about the line of sight.
    const double azimuth = view.spaceRotation - astro::kPi / 2;
    const double ce = std::cos(view.spaceElevation), se = std::sin(view.spaceElevation);
    const astro::Vector3 towards{ce * std::cos(azimuth), ce * std::sin(azimuth), se};
    astro::Vector3 right{-std::sin(azimuth), std::cos(azimuth), 0.0};
    // Taking up as towards × right makes the three rows a right-handed orthonormal set before the
    // roll.
    astro::Vector3 up = astro::Cross(towards, right);
    const double cr = std::cos(view.spaceFirst), sr = std::sin(view.spaceFirst);
    const astro::Vector3 rolledRight = right * cr + up * sr;
    // The roll turns right and up by spaceFirst within their own plane; rolledRight is held aside
    // because this line still needs the unrolled right.
    up = up * cr - right * sr;
    right = rolledRight;

    SpaceCamera camera;
    camera.rotation = astro::MatrixFromRows(towards.x, towards.y, towards.z, right.x, right.y,
                                            right.z, up.x, up.y, up.z);
    camera.target = view.spaceTarget;
    const double halfHeight = SpaceHalfHeightAu(view.spaceField);
    camera.distance = kCameraDistanceInHalfHeights * halfHeight;
    // height / 2 is integer division, so a 601-pixel chart uses 300 pixels for the half height.
    camera.pixelsPerAu = (height / 2) / halfHeight;
    return camera;
}

double ReferenceMagnitude(double field, int brightnessOffset) {
    // 2.17147241 is 5 / ln 10, so this is 5·log10(π/F) − k. A field of π gives −k, and π/10 gives
    // 5 − k.
    return 2.17147241 * std::log(astro::kPi / field) - brightnessOffset;
}

ChartContext BuildChartContext(Raster* raster, const Rect& chart, double pixelRatio,
                               int screenWidth, int screenHeight) {
    ChartContext ctx;
    ctx.raster = raster;
    ctx.chart = chart;
    ctx.width = chart.width;
    ctx.height = chart.height;
    ctx.centreX = chart.width / 2;
    ctx.centreY = chart.height / 2;
    // A zero, negative or NaN ratio falls back to 1, so marks and fonts keep a size.
    ctx.pixelRatio = pixelRatio > 0 ? pixelRatio : 1.0;

    ctx.mode = gChartMode;
    // The solar-system view stands at the Sun (see the redraw).
    ctx.observerOnEarth = ctx.mode != ChartMode::SolarSystem && ObserverOnEarth();
    ctx.frame = FrameFor(ctx.mode, ctx.observerOnEarth);
    // Working on a copy means FrameFields' pointers refer to this copy rather than to gChartView.
    ChartView view = gChartView;
    const FrameView fields = FrameFields(view, ctx.frame);
    ctx.field = *fields.field;
    // Pixels per radian use the integer half height: a 600-pixel chart with a 90° field gives 300
    // / (π/2), about 191.
    ctx.scale = (chart.height / 2) / ctx.field;
    ctx.inverseScale = 1.0 / ctx.scale;
    // Only the space frame lacks a centre; it keeps the default centre of 0, 0.
    if (fields.longitude) {
        ctx.centreLongitude = *fields.longitude;
        ctx.centreLatitude = *fields.latitude;
    }
    ctx.sinCentreLatitude = std::sin(ctx.centreLatitude);
    ctx.cosCentreLatitude = std::cos(ctx.centreLatitude);
    ctx.mirrorLeftRight = gOrientation.mirrorLeftRight;
    ctx.mirrorTopBottom = gOrientation.mirrorTopBottom;
    ctx.flipHorizontal = ctx.frame == ChartFrame::Horizontal;
    ctx.camera = BuildSpaceCamera(view, chart.height);

    // A screen wider than 800 or taller than 600 logical pixels picks base size 11 instead of 9,
    // which is then scaled by the pixel ratio, so 11 at ratio 2 becomes 22.
    const bool largeScreen = screenWidth > 800 || screenHeight > 600;
    ctx.chartFont = {"DejaVu Sans",
                     static_cast<int>(std::lround((largeScreen ? 11 : 9) * ctx.pixelRatio)), false};
    ctx.referenceMagnitude = ReferenceMagnitude(ctx.field, gStars.brightnessOffset);
    return ctx;
}

}  // namespace vantor::chart
