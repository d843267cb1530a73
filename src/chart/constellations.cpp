/*
 * Draws the constellation layer from the loaded catalogue: boundary segments sampled and projected
 * point by point, stick figures joined between the star positions stored in gPositions, and one
 * name per constellation placed above one of its named stars. Figures and names appear only where
 * gPositions marks a star as drawn, so they depend on that table already holding this redraw's
 * star positions. DrawConstellationLayer fixes the order of the parts and then calls
 * DrawStarLabels.
 */
#include "chart/constellations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "astro/angles.h"
#include "astro/instant_context.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "chart/curves.h"
#include "chart/draw.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "chart/star_layer.h"

namespace vantor::chart {

namespace {

struct SkyPoint {
    double rightAscension;
    double declination;
};

// One boundary segment: the straight line in right ascension and
// declination between its ends (the short way round), sampled every grid
// step, each point carried to the chart like a star (which turns it into
// its apparent place), and joined.
void DrawBoundarySegment(const ChartContext& ctx, const catalog::BoundarySegment& segment,
                         double step) {
    SkyPoint a{segment.rightAscension1, segment.declination1};
    SkyPoint b{segment.rightAscension2, segment.declination2};
    // A segment that crosses right ascension 0 is unwrapped by adding 2pi to its smaller end. Ends
    // at 350° and 10° become 350° and 370°, a 20° line instead of 340° the long way round.
    if (std::fabs(a.rightAscension - b.rightAscension) > astro::kPi) {
        (a.rightAscension < b.rightAscension ? a.rightAscension : b.rightAscension) +=
            astro::kTwoPi;
    }
    // The longer of the two coordinate extents sets the sampling. The parameter steps by step /
    // span, capped at 1, so a 20° segment at a 5° step is sampled at t = 0, 0.25, 0.5, 0.75 and 1.
    const double span = std::fmax(std::fabs(a.declination - b.declination),
                                  std::fabs(a.rightAscension - b.rightAscension));
    // Written as !(span > 0) so that a NaN span also returns.
    if (!(span > 0)) return;  // coinciding ends: one point, no line
    const auto pointAt = [&](double t) {
        return ProjectCatalogPlace(ctx,
                                   a.rightAscension + t * (b.rightAscension - a.rightAscension),
                                   a.declination + t * (b.declination - a.declination));
    };
    TraceCurve(ctx, gGrids.smoothLines, 0.0, 1.0, std::fmin(1.0, step / span), pointAt);
}

// The text of a constellation's label for the label choice.
std::string_view ConstellationLabel(const catalog::ConstellationEntry& entry) {
    switch (gConstellations.labels) {
        case ConstellationLabels::NameA:
            return entry.nameA;
        case ConstellationLabels::LocalizedName:
            return entry.localizedName;
        case ConstellationLabels::NameB:
            return entry.nameB;
        case ConstellationLabels::None:
            break;
    }
    return {};
}

}  // namespace

void DrawConstellationBoundaries(const ChartContext& ctx) {
    if (!gConstellations.boundaries) return;
    // The grid step counts as at least one degree, so a zero or negative setting cannot shrink the
    // sampling step to nothing.
    const double step = std::max(1, gGrids.step) * astro::kDegreesToRadians;
    SelectPen(ctx, PalettePen(kSlotBoundaries));
    for (const catalog::BoundarySegment& segment : catalog::Catalogue().boundaries) {
        DrawBoundarySegment(ctx, segment, step);
    }
}

void DrawConstellationFigures(const ChartContext& ctx) {
    if (!gConstellations.figures) return;
    SelectPen(ctx, PalettePen(kSlotFigures));
    // Star numbers are 1-based. Number 0, a number past the position table, or a star not drawn
    // all give null.
    const auto position = [&](catalog::StarNumber n) -> const ChartPosition* {
        if (n == 0 || n - 1 >= gPositions.stars.size()) return nullptr;
        const ChartPosition& p = gPositions.stars[n - 1];
        return p.Drawn() ? &p : nullptr;
    };
    const double gap = 2 * ctx.pixelRatio;
    for (const catalog::FigurePolyline& figure : catalog::Catalogue().figures) {
        for (size_t i = 1; i < figure.size(); ++i) {
            const catalog::FigureVertex& from = figure[i - 1];
            const catalog::FigureVertex& to = figure[i];
            // Each edge follows the constellation of its end vertex; an unknown constellation
            // index or a figure switched off skips only that edge.
            if (to.constellation >= kConstellations ||
                !gConstellations.figureOn[to.constellation]) {
                continue;
            }
            const ChartPosition* a = position(from.star);
            const ChartPosition* b = position(to.star);
            if (!a || !b) continue;  // the figure breaks where a star was not drawn
            // The line stops short of both stars' discs, so that it never
            // paints over them.
            const double dx = b->x - a->x, dy = b->y - a->y;
            const double length = std::hypot(dx, dy);
            // These lookups index with star numbers that position() has already found in range of
            // gPositions.stars.
            const double startGap = gPositions.starRadii[from.star - 1] + gap;
            const double endGap = gPositions.starRadii[to.star - 1] + gap;
            // When printing with outlines, the line runs centre to centre with no gap.
            if (ctx.outline) {
                DrawChartLine(ctx, a->x, a->y, b->x, b->y);
                continue;
            }
            // Example: disc radii 3 and 2 at pixel ratio 1 give gaps of 5 and 4, so two stars
            // closer than 9 pixels get no line.
            if (length <= startGap + endGap) continue;
            const double ux = dx / length, uy = dy / length;
            DrawChartLine(ctx, static_cast<int>(std::lround(a->x + ux * startGap)),
                          static_cast<int>(std::lround(a->y + uy * startGap)),
                          static_cast<int>(std::lround(b->x - ux * endGap)),
                          static_cast<int>(std::lround(b->y - uy * endGap)));
        }
    }
}

void DrawConstellationNames(const ChartContext& ctx) {
    if (gConstellations.labels == ConstellationLabels::None) return;
    const catalog::CatalogueTables& tables = catalog::Catalogue();
    SelectLabelFont(ctx, 3);
    const int fontHeight = ctx.raster->FontHeight();
    for (const catalog::ConstellationEntry& entry : tables.named.constellations) {
        if (!entry.hasNamedStars) continue;
        // The name goes above the first named star of the constellation, in table order, that was
        // drawn. An index past the named-star table ends the search.
        for (uint32_t i = entry.firstNamedStar; i <= entry.lastNamedStar; ++i) {
            if (i >= tables.named.namedStars.size()) break;
            const catalog::StarNumber n = tables.named.namedStars[i].starNumber;
            if (n == 0 || n - 1 >= gPositions.stars.size()) continue;
            const ChartPosition p = gPositions.stars[n - 1];
            if (!p.Drawn()) continue;
            const std::string_view text = ConstellationLabel(entry);
            const int width = ctx.raster->TextWidth(text);
            // The label is centred on the star and cannot start left of the chart; one that would
            // start at or past the right edge is moved to end there.
            int x = std::max(0, p.x - width / 2);
            if (x >= ctx.width) x = ctx.width - width;
            // Raised above the star by the font height plus 8 logical pixels, and clamped to the
            // top edge.
            const int y = std::max(0, p.y - fontHeight - Scaled(ctx, 8));
            const int pen = PalettePen(kSlotConstellationNames);
            // The name is drawn only if its box can be reserved. The break that follows runs
            // either way, so the constellation gets no second try at another star.
            if (ReserveLabelBox(ctx, x, y, width, fontHeight, pen)) DrawLabel(ctx, x, y, text, pen);
            break;
        }
    }
}

bool DrawConstellationLayer(const ChartContext& ctx) {
    // With stars off or no catalogue there is nothing to draw, but that is no reason to stop the
    // redraw, hence true.
    if (!gStars.starsOn || !catalog::Catalogue().loaded) return true;
    ctx.raster->SetLineWidth(ctx.pixelRatio);
    DrawConstellationBoundaries(ctx);
    DrawConstellationFigures(ctx);
    DrawConstellationNames(ctx);
    DrawStarLabels(ctx);
    // The draw calls above return nothing, so the result reports only whether a stop was
    // requested.
    return !StopRequested(ctx);
}

}  // namespace vantor::chart
