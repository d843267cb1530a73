/*
 * Draws the chosen coordinate grid with its labels and the great circles of the other frames.
 * Every line is drawn by sampling a frame's own latitude and longitude and passing each point
 * through ProjectGridPoint. DrawGridsAndLines is the entry point: it sets the line width, draws
 * the grid when GridFrameAvailable allows it, then adds those equator, ecliptic and horizon lines
 * that are switched on and are not the grid's own frame. The solar-system view can get only the
 * ecliptic line, and a chart whose observer is not on the Earth gets none of these lines. All
 * settings come from the shared gGrids.
 */
#include "chart/grids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/instant_context.h"
#include "chart/curves.h"
#include "chart/draw.h"
#include "shell/message_catalogue.h"

namespace vantor::chart {

namespace {

constexpr double kDeg = astro::kDegreesToRadians;
// Single great circles are sampled every degree, while the grid uses gGrids.step.
constexpr int kLineSampleStepDegrees = 1;

int GridPen(GridType grid) {
    switch (grid) {
        case GridType::Equatorial:
            return PalettePen(kSlotEquatorialGrid);
        case GridType::Ecliptic:
            return PalettePen(kSlotEclipticGrid);
        case GridType::Horizontal:
            return PalettePen(kSlotHorizontalGrid);
        case GridType::Galactic:
            return PalettePen(kSlotGalacticGrid);
        case GridType::None:
            break;
    }
    // None, and any value outside the switch, falls back to the equatorial pen.
    return PalettePen(kSlotEquatorialGrid);
}

void DrawGreatCircle(const ChartContext& ctx, GridType frame) {
    SelectPen(ctx, GridPen(frame));
    // Latitude 0 of the frame swept from longitude 0° to 360° traces its fundamental circle.
    TraceCurve(ctx, gGrids.smoothLines, 0.0, 360.0, kLineSampleStepDegrees,
               [&](double lon) { return ProjectGridPoint(ctx, frame, 0.0, lon * kDeg); });
}

// A label beside a point of a line; a point on the chart's edge (the
// horizon of the whole-sky chart touches it) keeps its label inside.
void DrawLabelAt(const ChartContext& ctx, const Projection& p, const std::string& text, int pen) {
    if (!p.visible || p.x < 0 || p.y < 0 || p.x > ctx.width || p.y > ctx.height) return;
    const int offset = Scaled(ctx, 3);
    const int w = ctx.raster->TextWidth(text), h = ctx.raster->FontHeight();
    // Clamping keeps the text box on the chart: with width 800, text 40 wide and offset 3, a point
    // at x = 800 gives 803, clamped to 757. std::max keeps the upper bound at 0 or more when the
    // text is wider than the chart.
    const int x = std::clamp(p.x + offset, 0, std::max(0, ctx.width - w - offset));
    const int y = std::clamp(p.y + offset, 0, std::max(0, ctx.height - h - offset));
    DrawLabel(ctx, x, y, text, pen);
}

// Right ascension labels on the equator at the meridians at multiples of
// 45°, compass points on the horizon.
void DrawGridLabels(const ChartContext& ctx, GridType grid, int spacing) {
    const int pen = GridPen(grid);
    if (grid == GridType::Equatorial) {
        for (int lon = 0; lon < 360; lon += spacing) {
            // Only meridians that are multiples of both the spacing and 45° are labelled: spacing
            // 30 labels 0°, 90°, 180° and 270°.
            if (lon % 45 != 0) continue;
            const std::string hours = astro::FormatHours(lon * kDeg).substr(0, 5);
            DrawLabelAt(ctx, ProjectGridPoint(ctx, grid, 0.0, lon * kDeg), hours, pen);
        }
    } else if (grid == GridType::Horizontal) {
        // Azimuth counts from the south through the west; the compass texts
        // run from the north through the east. The horizontal chart shows N,
        // E, S and W with its horizon.
        for (unsigned k = 0; k < 8; ++k) {
            // Even k are the four cardinal azimuths that this chart already labels, so only the
            // four intermediate points remain.
            if (ctx.frame == ChartFrame::Horizontal && k % 2 == 0) continue;
            // Azimuth counted from the south becomes an index counted from the north: k = 0
            // (south) gives 4, and k = 2 (azimuth 90°, west) gives 6.
            const unsigned fromNorth = (k + 4) % 8;
            DrawLabelAt(ctx, ProjectGridPoint(ctx, grid, 0.0, k * 45 * kDeg),
                        shell::CatalogueText(shell::CompassPointMessage(fromNorth)), pen);
        }
    }
}

void DrawGrid(const ChartContext& ctx, GridType grid) {
    // Spacing and step fall back to 90° and 3° when unset or negative. Spacing 90 gives only the
    // equator and the meridians at 0°, 90°, 180° and 270°.
    const int s = gGrids.spacing > 0 ? gGrids.spacing : 90;
    const int t = gGrids.step > 0 ? gGrids.step : 3;
    SelectPen(ctx, GridPen(grid));
    // Parallels stop short of the poles, where they would shrink to points. Meridians stop at 360
    // − s, because 360 would repeat 0.
    for (int lat = -90 + s; lat <= 90 - s; lat += s) {
        TraceCurve(ctx, gGrids.smoothLines, 0.0, 360.0, t,
                   [&](double lon) { return ProjectGridPoint(ctx, grid, lat * kDeg, lon * kDeg); });
    }
    for (int lon = 0; lon <= 360 - s; lon += s) {
        TraceCurve(ctx, gGrids.smoothLines, -90.0, 90.0, t,
                   [&](double lat) { return ProjectGridPoint(ctx, grid, lat * kDeg, lon * kDeg); });
    }
    SelectLabelFont(ctx, 0);
    DrawGridLabels(ctx, grid, s);
}

}  // namespace

bool GridFrameAvailable(const ChartContext& ctx, GridType frame) {
    if (frame == GridType::Equatorial || frame == GridType::Horizontal) {
        return ctx.observerOnEarth && ctx.frame != ChartFrame::Space;
    }
    // Ecliptic and galactic grids are available on every chart; None never is.
    return frame != GridType::None;
}

Projection ProjectGridPoint(const ChartContext& ctx, GridType frame, double latitude,
                            double longitude) {
    switch (frame) {
        case GridType::Equatorial:
            // The apparent-place projection takes longitude first, while the ecliptic one takes
            // latitude first.
            return ProjectApparentPlace(ctx, longitude, latitude);
        case GridType::Ecliptic:
            return ProjectEclipticPlace(ctx, latitude, longitude);
        case GridType::Horizontal: {
            if (ctx.frame == ChartFrame::Horizontal) {
                // The horizontal chart projects its own angles directly. Other charts first
                // convert the point to right ascension and declination at the instant.
                return ProjectFrameAngles(ctx, latitude, longitude);
            }
            const astro::EquatorialAngles e =
                astro::BodyFromHorizontal(*ctx.instant, latitude, longitude);
            return ProjectApparentPlace(ctx, e.rightAscension, e.declination);
        }
        case GridType::Galactic: {
            const astro::EquatorialAngles e = astro::GalacticToEquatorial(latitude, longitude);
            // Galactic points go through the catalogue-place projection, not the apparent one used
            // for the equatorial grid.
            return ProjectCatalogPlace(ctx, e.rightAscension, e.declination);
        }
        case GridType::None:
            break;
    }
    // None, or an unknown value, yields a default-constructed Projection.
    return {};
}

void DrawGridsAndLines(const ChartContext& ctx) {
    ctx.raster->SetLineWidth(ctx.pixelRatio);
    const GridType grid = gGrids.grid;
    if (grid != GridType::None && GridFrameAvailable(ctx, grid)) DrawGrid(ctx, grid);

    if (ctx.frame == ChartFrame::Space) {
        if (gGrids.eclipticLine && grid != GridType::Ecliptic) {
            DrawGreatCircle(ctx, GridType::Ecliptic);
        }
        return;
    }
    if (!ctx.observerOnEarth) return;
    if (gGrids.equatorLine && grid != GridType::Equatorial) {
        DrawGreatCircle(ctx, GridType::Equatorial);
    }
    if (gGrids.eclipticLine && grid != GridType::Ecliptic) DrawGreatCircle(ctx, GridType::Ecliptic);
    // The horizontal chart draws its horizon with the ground.
    if (gGrids.horizonLine && grid != GridType::Horizontal && ctx.frame != ChartFrame::Horizontal) {
        DrawGreatCircle(ctx, GridType::Horizontal);
    }
}

void DrawFinderCircles(const ChartContext& ctx) {
    static constexpr std::array<double, 3> kRadii{0.008726646259971648, 0.03490658503988659,
                                                  0.06981317007977318};
    SelectPen(ctx, PalettePen(kSlotSearchMarker));
    for (const double a : kRadii) {
        // Each angle times ctx.scale gives a pixel radius. Circles under one pixel or wider than
        // twice the chart are skipped, so the smallest can vanish at a wide field and the largest
        // at a narrow one.
        const double r = a * ctx.scale;
        if (r < 1 || r > 2.0 * ctx.width) continue;
        const int radius = static_cast<int>(r);
        // The circles are centred on the chart's centre, shifted by the chart's origin on the
        // raster.
        ctx.raster->DrawEllipse(ctx.chart.left + ctx.centreX, ctx.chart.top + ctx.centreY, radius,
                                radius);
    }
}

}  // namespace vantor::chart
