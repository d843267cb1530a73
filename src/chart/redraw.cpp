#include "chart/redraw.h"

#include <cmath>
#include <new>

#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "chart/colours.h"
#include "chart/constellations.h"
#include "chart/deep_sky_layer.h"
#include "chart/draw.h"
#include "chart/grids.h"
#include "chart/milky_way.h"
#include "chart/minor_bodies.h"
#include "chart/positions.h"
#include "chart/settings.h"
#include "chart/sky_ground.h"
#include "chart/solar_system.h"
#include "chart/star_frame.h"
#include "chart/star_layer.h"
#include "chart/status_line.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "solar/instant_context.h"
#include "solar/state.h"

namespace vantor::chart {

namespace {

// The solar-system view computes heliocentric places: every correction off
// and the observer at the Sun's centre, for the duration of the redraw.
class SpaceViewSettings {
  public:
    explicit SpaceViewSettings(bool active)
        : active_(active), corrections_(astro::gCorrections), observer_(solar::gObserverBody) {
        if (!active_) return;
        astro::gCorrections = astro::CorrectionSettings{false, false, false, false, false,
                                                        false, false, false, false};
        solar::gObserverBody = {solar::ObjectKind::Sun, 0};
    }
    ~SpaceViewSettings() {
        if (!active_) return;
        astro::gCorrections = corrections_;
        solar::gObserverBody = observer_;
    }
    SpaceViewSettings(const SpaceViewSettings&) = delete;
    SpaceViewSettings& operator=(const SpaceViewSettings&) = delete;

  private:
    bool active_;
    astro::CorrectionSettings corrections_;
    solar::ObserverBody observer_;
};

void OpenLabelFonts(ChartContext& ctx) {
    for (int slot = 0; slot < kLabelFontSlots; ++slot) {
        FontSpec font = gLabels.fonts[static_cast<size_t>(slot)];
        font.pixelSize = static_cast<int>(std::lround(font.pixelSize * ctx.pixelRatio));
        ctx.labelFonts[static_cast<size_t>(slot)] =
            ctx.raster->SetFont(font) ? std::optional<FontSpec>(font) : std::nullopt;
    }
    ctx.raster->SetFont(ctx.chartFont);
}

void AllocateOccupancyMap(ChartContext& ctx, RedrawResult& result) {
    try {
        if (gStars.occupancy) {
            ctx.occupancy.emplace(ctx.width, ctx.height, kBackgroundPen);
        } else {
            ctx.labelBoxes.emplace(ctx.width, ctx.height, kBackgroundPen);
        }
    } catch (const std::bad_alloc&) {
        result.warning = shell::CatalogueText(shell::kMsgNoMemoryForLabelMap);
    }
}

// Texts drawn at the end keep their places: the labels of the layers
// before them stay clear of the status line and the compass points.
void ReserveFixedLabelBoxes(const ChartContext& ctx) {
    const int pen = PalettePen(kSlotSearchMarker);
    if (gChartOptions.statusLine) {
        const Rect box = StatusLineBox(ctx);
        MarkLabelBox(ctx, box.left, box.top, box.width, box.height, pen);
    }
    for (const CompassLabel& label : CompassLabels(ctx)) {
        MarkLabelBox(ctx, label.x, label.top, label.width, label.height, pen);
    }
}

// The layers in their order; false when the redraw is to stop. The bodies
// of the solar system are computed before the constellation layer so that
// their names take their places first; they are drawn in their turn.
bool DrawLayers(const ChartContext& ctx) {
    // The solar-system view shows the bodies and their orbits alone: no
    // background of stars, deep-sky objects, figures or boundaries across
    // the orbits.
    const bool sky = ctx.frame != ChartFrame::Space;
    if (sky) {
        DrawMilkyWay(ctx);
        if (StopRequested(ctx)) return false;
        if (!DrawDeepSky(ctx) || StopRequested(ctx)) return false;
        if (!DrawExtendedCatalogues(ctx)) return false;
        if (!DrawStarLayer(ctx) || StopRequested(ctx)) return false;
    }
    // Label places by priority: the status line and compass points, the
    // Sun, Moon and planets, the star names, then deep-sky designations.
    ReserveFixedLabelBoxes(ctx);
    const SolarSystemPlan bodies = PlanSolarSystem(ctx);
    if (sky && !DrawConstellationLayer(ctx)) return false;
    if (sky) DrawDeepSkyLabels(ctx);
    if (!DrawSolarSystem(ctx, bodies) || StopRequested(ctx)) return false;
    DrawGridsAndLines(ctx);
    DrawGround(ctx);
    DrawHorizon(ctx);
    if (ctx.frame == ChartFrame::Space) DrawOrbits(ctx);
    if (ctx.frame == ChartFrame::Space) DrawMinorBodyOrbits(ctx);
    if (StopRequested(ctx)) return false;
    if (gChartOptions.statusLine) DrawStatusLine(ctx);
    if (ctx.frame == ChartFrame::Horizontal && gChartOptions.finderCircles) DrawFinderCircles(ctx);
    return true;
}

// The sky of an observer on the Earth takes its colour from the Sun's
// altitude, and so does the ground.
void PaintSky(ChartContext& ctx, ColourTable colours) {
    PrepareSky(ctx);
    if (!ctx.daylightSky) return;
    const auto night = [](Rgb c) {
        // Night mode keeps the bright sky red and dark.
        const Rgb red = NightColour(c);
        return Rgb{static_cast<uint8_t>(red.r / 2), 0, 0};
    };
    const Rgb sky = SkyColour(ctx.sunAltitude);
    const Rgb ground = GroundColour(ctx.sunAltitude);
    colours[kBackgroundPen] = gColours.nightMode ? night(sky) : sky;
    colours[kGroundPen] = gColours.nightMode ? NightColour(ground) : ground;
    ctx.raster->SetColours(colours);
    if (colours[kBackgroundPen] != Rgb{}) ctx.raster->Clear(kBackgroundPen);
}

}  // namespace

bool StopRequested(const ChartContext& ctx) {
    return ctx.monitor && ctx.monitor->StopRequested();
}

RedrawResult RedrawChart(const ChartTarget& target, const astro::CivilTime& time,
                         const astro::Observer& observer, RedrawMonitor& monitor) {
    RedrawResult result;
    result.julianDay = time.julianDay();
    Raster& raster = *target.raster;

    const ColourTable colours = BuildColourTable(gColours.palette, gColours.nightMode);
    raster.SetColours(colours);
    raster.SetClip(target.chart);
    raster.SetDrawMode(DrawMode::Normal);
    raster.Clear(kBackgroundPen);

    ChartContext ctx = BuildChartContext(&raster, target.chart, target.pixelRatio,
                                         target.screenWidth, target.screenHeight);
    ctx.monitor = &monitor;
    OpenLabelFonts(ctx);
    const SpaceViewSettings spaceView(ctx.frame == ChartFrame::Space);
    AllocateOccupancyMap(ctx, result);

    astro::InstantContext instant;
    solar::BodyState sun;
    if (!solar::BuildInstantContext(instant, time, observer, &sun)) {
        result.outcome = RedrawOutcome::Failed;
        result.message = "The observer's body cannot be placed at this instant.";
        return result;
    }
    ctx.instant = &instant;
    ctx.sun = &sun;
    PaintSky(ctx, colours);
    gPositions.ResetBodies();
    gPositions.ResetStars(catalog::StarCount());
    // Also where the layer is not drawn (the solar-system view), so that no
    // object of an earlier chart is hit.
    gPositions.ResetDeepSky(catalog::DeepSky().records.size());
    BuildStarFrame(ctx);

    if (!DrawLayers(ctx)) {
        result.outcome = RedrawOutcome::Stopped;
        return result;
    }
    if (gColours.inverted && !ctx.outline) raster.InvertColours(target.chart);
    return result;
}

}  // namespace vantor::chart
