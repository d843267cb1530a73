#include "chart/sky_ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "astro/angles.h"
#include "chart/colours.h"
#include "chart/curves.h"
#include "chart/draw.h"
#include "chart/grids.h"
#include "chart/projection.h"
#include "chart/settings.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "solar/positions.h"

namespace vantor::chart {

namespace {

constexpr double kDeg = astro::kDegreesToRadians;

// A quantity given at a few altitudes of the Sun (degrees, ascending),
// linear in between and constant beyond the ends.
template <typename Value, size_t N>
Value Interpolate(const std::array<std::pair<double, Value>, N>& table, double altitude,
                  Value (*mix)(const Value&, const Value&, double)) {
    const double a = altitude / kDeg;
    if (a <= table.front().first) return table.front().second;
    for (size_t i = 1; i < N; ++i) {
        if (a <= table[i].first) {
            const double f = (a - table[i - 1].first) / (table[i].first - table[i - 1].first);
            return mix(table[i - 1].second, table[i].second, f);
        }
    }
    return table.back().second;
}

Rgb MixRgb(const Rgb& a, const Rgb& b, double f) {
    const auto channel = [f](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * f));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

double MixNumber(const double& a, const double& b, double f) {
    return a + (b - a) * f;
}

// The sky's colour through the twilights: black at the end of astronomical
// twilight, a deep blue when it is nautical, a clear blue at sunset and a
// day blue once the Sun stands a little higher.
constexpr std::array<std::pair<double, Rgb>, 8> kSkyColours{{
    {-18.0, {0, 0, 0}},
    {-12.0, {5, 8, 22}},
    {-6.0, {18, 32, 72}},
    {-3.0, {34, 54, 110}},
    {0.0, {56, 86, 150}},
    {6.0, {78, 122, 190}},
    {20.0, {92, 142, 210}},
    {90.0, {100, 150, 220}},
}};

// The faintest stars through the twilights, after the usual naked-eye
// estimates: 6th magnitude at the end of nautical twilight is only reached
// in a dark sky, 1st-magnitude stars appear some 30 minutes after sunset,
// and by day no star is shown (Sirius, −1.5, is lost about 5° up).
constexpr std::array<std::pair<double, double>, 9> kStarLimits{{
    {-18.0, 9.0},
    {-15.0, 7.0},
    {-12.0, 5.5},
    {-9.0, 4.5},
    {-6.0, 3.5},
    {-3.0, 2.0},
    {0.0, 0.5},
    {5.0, -1.5},
    {10.0, -2.5},
}};

constexpr std::array<std::pair<double, Rgb>, 2> kGroundColours{{
    {-12.0, kGroundColour},
    {6.0, {62, 74, 42}},
}};

// How much of what lies below the ground the dim veil lets through.
constexpr double kDimGroundOpacity = 0.72;

// Distance from the centre (radians, 0 to π) along a chart direction at
// which the altitude changes sign. Along the great circle from the centre
// the sine of the altitude is a·cos s + b·sin s with a = sin h0 and
// b = −cos h0·cos θ, θ the direction's angle from the chart's downward
// axis; that is R·cos(s − φ), φ = atan2(b, a), which changes sign once in
// [0, π).
double HorizonDistance(double sinAltitude, double cosAltitude, double cosTheta) {
    const double b = -cosAltitude * cosTheta;
    double s = std::atan2(b, sinAltitude) + astro::kPi / 2;
    if (s < 0) s += astro::kPi;
    if (s >= astro::kPi) s -= astro::kPi;
    return s;
}

// One loop of the outline: for each direction ψ of the chart the point at
// distance(ψ) (radians on the sky) from the centre, sampled more finely
// where the loop crosses the chart.
template <typename Distance>
std::vector<PointF> Loop(const ChartContext& ctx, Distance distance) {
    const auto pointAt = [&](double psi) {
        const double r = 2.0 * distance(psi) * ctx.scale;  // ρ = 2c
        return PointF{ctx.centreX + r * std::cos(psi), ctx.centreY + r * std::sin(psi)};
    };
    const double margin = 4.0 * ctx.pixelRatio;
    const auto crossesChart = [&](const PointF& a, const PointF& b) {
        return std::max(a.x, b.x) >= -margin && std::min(a.x, b.x) <= ctx.width + margin &&
               std::max(a.y, b.y) >= -margin && std::min(a.y, b.y) <= ctx.height + margin;
    };
    const double fine = 3.0 * ctx.pixelRatio;
    std::vector<PointF> loop;
    const auto refine = [&](auto&& self, double psi0, const PointF& a, double psi1, const PointF& b,
                            int depth) -> void {
        if (depth < 12 && std::hypot(b.x - a.x, b.y - a.y) > fine && crossesChart(a, b)) {
            const double mid = 0.5 * (psi0 + psi1);
            const PointF m = pointAt(mid);
            self(self, psi0, a, mid, m, depth + 1);
            self(self, mid, m, psi1, b, depth + 1);
            return;
        }
        loop.push_back(b);
    };
    constexpr int kSamples = 256;
    double psi0 = 0.0;
    PointF a = pointAt(psi0);
    loop.push_back(a);
    for (int i = 1; i <= kSamples; ++i) {
        const double psi1 = astro::kTwoPi * i / kSamples;
        const PointF b = pointAt(psi1);
        refine(refine, psi0, a, psi1, b, 0);
        psi0 = psi1;
        a = b;
    }
    return loop;
}

}  // namespace

SkyPhase PhaseOfSky(double sunAltitude) {
    const double a = sunAltitude / kDeg;
    if (a >= 0.0) return SkyPhase::Day;
    if (a >= -6.0) return SkyPhase::CivilTwilight;
    if (a >= -12.0) return SkyPhase::NauticalTwilight;
    if (a >= -18.0) return SkyPhase::AstronomicalTwilight;
    return SkyPhase::Night;
}

Rgb SkyColour(double sunAltitude) {
    return Interpolate(kSkyColours, sunAltitude, MixRgb);
}

double SkyStarLimit(double sunAltitude) {
    if (sunAltitude < kStarLimits.front().first * kDeg) {
        return std::numeric_limits<double>::infinity();
    }
    return Interpolate(kStarLimits, sunAltitude, MixNumber);
}

Rgb GroundColour(double sunAltitude) {
    return Interpolate(kGroundColours, sunAltitude, MixRgb);
}

void PrepareSky(ChartContext& ctx) {
    ctx.daylightSky = false;
    ctx.skyStarLimit = std::numeric_limits<double>::infinity();
    const bool earthSky =
        ctx.frame == ChartFrame::Equatorial || ctx.frame == ChartFrame::Horizontal;
    if (!earthSky || !ctx.sun || !ctx.instant) return;
    solar::BodyState sun = *ctx.sun;
    solar::FillHorizontal(sun, *ctx.instant);
    ctx.sunAltitude = sun.altitude;
    if (!gSky.daylight) return;
    ctx.daylightSky = true;
    ctx.skyStarLimit = SkyStarLimit(sun.altitude);
}

std::vector<std::vector<PointF>> GroundOutline(const ChartContext& ctx) {
    std::vector<std::vector<PointF>> loops;
    if (ctx.frame != ChartFrame::Horizontal) return loops;
    // A centre exactly on the horizon counts as just below it: the ground
    // is then the lower half, reached from the centre at once.
    const double sinH = ctx.sinCentreLatitude > 0 ? ctx.sinCentreLatitude
                                                  : std::fmin(ctx.sinCentreLatitude, -1e-12);
    const double cosH = ctx.cosCentreLatitude;
    // cos θ of a chart direction (cos ψ, sin ψ) is its downward component,
    // turned over when the chart is mirrored top to bottom; the left-right
    // conventions do not change it. The projection's formula goes on past
    // its 120° edge, so the ground does too: beyond the edge, where nothing
    // else is drawn, the chart shows ground or empty sky.
    const double flip = ctx.mirrorTopBottom ? -1.0 : 1.0;
    const auto horizon = [&](double psi) {
        return HorizonDistance(sinH, cosH, flip * std::sin(psi));
    };
    if (sinH > 0) {
        // The centre is in the sky: the ground is everything outside the
        // horizon, to the chart's edges.
        const double m = 2.0 * ctx.pixelRatio;
        const double l = -m, t = -m, r = ctx.width + m, b = ctx.height + m;
        loops.push_back({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
    }
    loops.push_back(Loop(ctx, horizon));
    return loops;
}

void DrawGround(const ChartContext& ctx) {
    if (gSky.ground == GroundStyle::Off || ctx.frame != ChartFrame::Horizontal || ctx.outline) {
        return;
    }
    const std::vector<std::vector<PointF>> loops = GroundOutline(ctx);
    // The loops are joined into one polygon; the two joining edges run along
    // the same line in opposite directions and cancel in the even-odd fill.
    std::vector<PointF> polygon;
    for (const auto& loop : loops) {
        for (const PointF& p : loop) polygon.push_back({p.x + ctx.chart.left, p.y + ctx.chart.top});
    }
    ctx.raster->SetOpacity(gSky.ground == GroundStyle::Dim ? kDimGroundOpacity : 1.0);
    SelectPen(ctx, kGroundPen);
    ctx.raster->FillPolygon(polygon);
    ctx.raster->SetOpacity(1.0);
}

std::vector<CompassLabel> CompassLabels(const ChartContext& ctx) {
    std::vector<CompassLabel> labels;
    if (ctx.frame != ChartFrame::Horizontal) return labels;
    SelectLabelFont(ctx, 3);
    const int gap = Scaled(ctx, 4);
    const int height = ctx.raster->FontHeight();
    // Azimuth counts from the south through the west: S 0°, W 90°, N 180°,
    // E 270°; the compass texts count from the north through the east.
    for (unsigned k = 0; k < 8; k += 2) {
        const Projection p = ProjectFrameAngles(ctx, 0.0, k * 45 * kDeg);
        // A point on the chart's edge (the horizon of the whole-sky chart
        // touches it) keeps its label inside.
        if (!p.visible || p.x < 0 || p.y < 0 || p.x > ctx.width || p.y > ctx.height) continue;
        CompassLabel label;
        label.text = shell::CatalogueText(shell::CompassPointMessage((k + 4) % 8));
        label.width = ctx.raster->TextWidth(label.text);
        label.height = height;
        // Centred below the horizon, on the ground; above it where the
        // chart ends below.
        label.x = std::clamp(p.x - label.width / 2, 0, std::max(0, ctx.width - label.width));
        label.top = p.y + gap;
        if (label.top + height > ctx.height) label.top = p.y - gap - height;
        labels.push_back(std::move(label));
    }
    return labels;
}

void DrawHorizon(const ChartContext& ctx) {
    if (ctx.frame != ChartFrame::Horizontal) return;
    if (gGrids.horizonLine) {
        ctx.raster->SetLineWidth(1.6 * ctx.pixelRatio);
        SelectPen(ctx, kHorizonPen);
        TraceCurve(ctx, true, 0.0, 360.0, 1.0,
                   [&](double azimuth) { return ProjectFrameAngles(ctx, 0.0, azimuth * kDeg); });
        ctx.raster->SetLineWidth(ctx.pixelRatio);
    }
    for (const CompassLabel& label : CompassLabels(ctx)) {
        DrawLabel(ctx, label.x, label.top, label.text, kCompassPen);
    }
}

}  // namespace vantor::chart
