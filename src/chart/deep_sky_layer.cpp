/*
 * Draws the deep-sky layer and its labels. DrawDeepSky walks the catalogue records in order, ends
 * at the first one fainter than the limit, skips hidden types and places off the chart, stores
 * each drawn object's chart position in the deep-sky cache of gPositions and draws its symbol.
 * DrawDeepSkyLabels later reads that cache back in record order, so it must run after DrawDeepSky.
 * Places come from the fast star frame or from the full reduction, as UsesPrecisePath chooses.
 */
#include "chart/deep_sky_layer.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "astro/frames.h"
#include "catalog/deep_sky.h"
#include "catalog/designation.h"
#include "chart/draw.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "chart/solar_system.h"
#include "chart/star_frame.h"
#include "chart/star_layer.h"
#include "solar/positions.h"

namespace vantor::chart {
namespace {

// The stop request is checked only on every 5000th record after the first, so a stop is noticed
// within 5000 records.
constexpr size_t kPollEvery = 5000;
constexpr int kOutlinePoints = 25;  // every 15° from 0° to 360°

// A unit vector from right ascension and declination in radians; for example, ra 0 and dec 0 give
// (1, 0, 0).
astro::Vector3 Direction(double rightAscension, double declination) {
    const double c = std::cos(declination);
    return {c * std::cos(rightAscension), c * std::sin(rightAscension), std::sin(declination)};
}

// The chart position of a J2000 direction, by the fast star frame or the
// full reduction as the stars take it.
Projection PlaceDirection(const ChartContext& ctx, const astro::Vector3& j2000, bool precise) {
    // The ecliptic frame takes the star frame even on the precise path.
    if (!precise || ctx.frame == ChartFrame::Ecliptic) return ProjectStarFast(ctx, j2000);
    if (ctx.frame == ChartFrame::Space) {
        // The space view takes the direction turned about the x axis by the obliquity, placed on a
        // sphere of kCelestialSphereAu.
        const astro::Vector3 ecliptic = astro::RotationAboutX(-J2000Obliquity()) * j2000;
        return ProjectSpacePoint(ctx, ecliptic * kCelestialSphereAu);
    }
    const astro::SphericalTriple s = astro::SphericalFromRectangular(j2000);
    return ProjectCatalogPlace(ctx, s.longitude, s.latitude);
}

// On the precise path, equatorial and horizontal charts pass the object through a body state,
// filling its horizontal place first for a horizontal chart.
Projection PlaceObject(const ChartContext& ctx, const catalog::DeepSkyRecord& r, bool precise) {
    if (!precise || ctx.frame == ChartFrame::Ecliptic || ctx.frame == ChartFrame::Space)
        return PlaceDirection(ctx, Direction(r.ra, r.dec), precise);
    solar::BodyState body;
    body.context = ctx.instant;
    catalog::DeepSkyToBodyState(body, r);
    if (ctx.frame == ChartFrame::Horizontal) solar::FillHorizontal(body, *ctx.instant);
    return ProjectToChart(ctx, body);
}

void DrawCross(const ChartContext& ctx, const Projection& at) {
    const int d = Scaled(ctx, 3);
    DrawChartLine(ctx, at.x - d, at.y - d, at.x + d, at.y + d);
    DrawChartLine(ctx, at.x + d, at.y - d, at.x - d, at.y + d);
}

// Objects without a type get a small ring instead of the cross.
void DrawNeutralMark(const ChartContext& ctx, const Projection& at) {
    const int r = Scaled(ctx, 3);
    ctx.raster->DrawEllipse(ctx.chart.left + at.x, ctx.chart.top + at.y, r, r);
}

void DrawOutline(const ChartContext& ctx, const catalog::DeepSkyRecord& r, bool precise) {
    // Consecutive points are joined; a pair is skipped when either end is not visible or does not
    // fit in 16 bits, which breaks the ring there. Point 24 lies at 360°, on point 0, so the ring
    // closes.
    const std::vector<astro::Vector3> points = DeepSkyOutline(r);
    Projection previous;
    for (const astro::Vector3& p : points) {
        const Projection at = PlaceDirection(ctx, p, precise);
        if (previous.visible && at.visible && FitsIn16Bits(previous) && FitsIn16Bits(at))
            DrawChartLine(ctx, previous.x, previous.y, at.x, at.y);
        previous = at;
    }
}

void DrawSymbol(const ChartContext& ctx, const catalog::DeepSkyRecord& r, const Projection& at,
                bool precise) {
    // The apparent major axis in pixels.
    const double w = r.majorAxis / astro::kArcsecondsPerRadian * ctx.scale;
    const bool typed = r.TypeIndex() >= 0;
    const auto mark = [&] { typed ? DrawCross(ctx, at) : DrawNeutralMark(ctx, at); };
    // With ctx.outline set, every object gets its mark and its outline, whatever the style.
    if (ctx.outline) {
        mark();
        DrawOutline(ctx, r, precise);
        return;
    }
    switch (gDeepSky.style) {
        case 0:
            DrawChartPixel(ctx, at.x, at.y);
            break;
        case 1:
            mark();
            if (w > 4) DrawOutline(ctx, r, precise);
            break;
        case 2:
        case 3:  // no object pictures: the outline stands in for them
            if (w <= 4) {
                mark();
            } else {
                DrawOutline(ctx, r, precise);
            }
            break;
        default:
            break;  // nothing drawn, but the object counts
    }
}

// The count setting is clamped to 1 to 50, so the limit runs from 10 to 500; a setting of 0 gives
// 10 and one of 80 gives 500.
size_t MaximumObjects() {
    return 10 * static_cast<size_t>(std::clamp(gDeepSky.countSetting, 1, 50));
}

}  // namespace

std::vector<astro::Vector3> DeepSkyOutline(const catalog::DeepSkyRecord& r) {
    std::vector<astro::Vector3> points;
    // Without a major axis the outline is empty and DrawOutline draws nothing.
    if (r.majorAxis == 0) return points;
    // The semi-axes, in radians.
    const double a = r.majorAxis / astro::kArcsecondsPerRadian / 2;
    const double b =
        (r.minorAxis > 0 ? r.minorAxis : r.majorAxis) / astro::kArcsecondsPerRadian / 2;
    const double pa = r.positionAngle * astro::kDegreesToRadians;
    const double sinRa = std::sin(r.ra), cosRa = std::cos(r.ra);
    const double sinDec = std::sin(r.dec), cosDec = std::cos(r.dec);
    const astro::Vector3 centre{cosDec * cosRa, cosDec * sinRa, sinDec};
    // Unit vectors tangent to the sphere at the centre, towards increasing right ascension and
    // increasing declination.
    const astro::Vector3 east{-sinRa, cosRa, 0.0};
    const astro::Vector3 north{-sinDec * cosRa, -sinDec * sinRa, cosDec};
    points.reserve(kOutlinePoints);
    for (int k = 0; k < kOutlinePoints; ++k) {
        const double t = k * 15.0 * astro::kDegreesToRadians;
        const double along = a * std::cos(t), across = b * std::sin(t);
        // The major axis points to the position angle, counted from the
        // north through the east.
        const double n = along * std::cos(pa) - across * std::sin(pa);
        const double e = along * std::sin(pa) + across * std::cos(pa);
        // The offsets are laid on the tangent plane through tan and brought back to the sphere by
        // normalising.
        const astro::Vector3 p = centre + east * std::tan(e) + north * std::tan(n);
        points.push_back(p / astro::Length(p));
    }
    return points;
}

bool DeepSkyTypeShown(const catalog::DeepSkyRecord& r) {
    const int type = r.TypeIndex();
    // A negative type index falls back to the setting for untyped objects.
    return type < 0 ? gDeepSky.showUntyped : gDeepSky.showType[static_cast<size_t>(type)];
}

bool DrawDeepSky(const ChartContext& ctx) {
    const auto& records = catalog::DeepSky().records;
    gPositions.ResetDeepSky(records.size());
    // The cache is reset before this return, so a layer that is off or has no instant leaves no
    // positions behind and still counts as finished.
    if (!gDeepSky.objectsOn || !ctx.instant) return true;
    const bool precise = UsesPrecisePath(ctx);
    // A bright sky hides the objects fainter than it lets through, as it
    // hides the stars.
    int limit10 = 10 * gDeepSky.magnitudeLimit;
    // An infinite sky limit leaves the setting alone. For example, a setting of 12 gives 120, and
    // a sky limit of 9.46 lowers it to 94.
    if (std::isfinite(ctx.skyStarLimit)) {
        limit10 = std::min(limit10, static_cast<int>(std::floor(10 * ctx.skyStarLimit)));
    }
    const size_t maximum = MaximumObjects();
    SelectPen(ctx, PalettePen(kSlotDeepSkyLabels));
    ctx.raster->SetLineWidth(ctx.pixelRatio);
    size_t drawn = 0;
    for (size_t i = 0; i < records.size() && drawn < maximum; ++i) {
        if (i > 0 && i % kPollEvery == 0 && StopRequested(ctx)) return false;
        const catalog::DeepSkyRecord& r = records[i];
        // The walk ends here, and does not skip ahead, so the cut-off holds only with the records
        // in order of brightness.
        if (r.mag10 > limit10) break;
        if (!DeepSkyTypeShown(r)) continue;
        const Projection at = PlaceObject(ctx, r, precise);
        // Objects off the chart do not count towards the maximum.
        if (!OnChart(ctx, at)) continue;
        gPositions.SetDeepSky(i, ToChartPosition(at));
        DrawSymbol(ctx, r, at, precise);
        // Objects of a style that draws nothing still count.
        ++drawn;
    }
    return true;
}

void DrawDeepSkyLabels(const ChartContext& ctx) {
    if (!gDeepSky.objectsOn || !gDeepSky.labels) return;
    const auto& records = catalog::DeepSky().records;
    const size_t maximum = MaximumObjects();
    const int pen = PalettePen(kSlotDeepSkyLabels);
    SelectLabelFont(ctx, 2);
    const int offset = Scaled(ctx, 3);
    const int height = ctx.raster->FontHeight();
    size_t labelled = 0;
    for (size_t i = 0; i < gPositions.deepSky.size() && i < records.size() && labelled < maximum;
         ++i) {
        const ChartPosition at = gPositions.deepSky[i];
        if (!at.Drawn()) continue;
        // Counted before the designation and box checks, so an empty designation or a refused box
        // still uses up one place of the maximum.
        ++labelled;
        const std::string text = catalog::FormatDesignation(records[i].Primary());
        if (text.empty()) continue;
        const int x = at.x + offset, top = at.y + offset;
        // A label whose box is refused is dropped, not moved.
        if (!ReserveLabelBox(ctx, x, top, ctx.raster->TextWidth(text), height, pen)) continue;
        DrawLabel(ctx, x, top, text, pen);
    }
}

}  // namespace vantor::chart
