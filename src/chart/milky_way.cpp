#include "chart/milky_way.h"

#include <vector>

#include "astro/angles.h"
#include "catalog/catalogue.h"
#include "chart/colours.h"
#include "chart/draw.h"
#include "chart/projection.h"
#include "chart/settings.h"

namespace vantor::chart {

void DrawMilkyWay(const ChartContext& ctx) {
    if (!gGrids.milkyWay) return;
    // The Milky Way is lost in a sky brighter than nautical twilight.
    if (ctx.daylightSky && ctx.sunAltitude > -12.0 * astro::kDegreesToRadians) return;
    const std::vector<catalog::MilkyWayPoint>& points = catalog::Catalogue().milkyWay;
    if (points.size() < catalog::kMilkyWayMinimumPoints) return;
    SelectPen(ctx, PalettePen(kSlotMilkyWay));
    std::vector<PointF> polygon;
    for (int area = 0; area < catalog::kMilkyWayAreaCount; ++area) {
        polygon.clear();
        for (const size_t i : catalog::MilkyWayArea(area)) {
            const catalog::MilkyWayPoint& p = points[i];
            const Projection at = ProjectCatalogPlace(ctx, p.rightAscension, p.declination);
            // Points that are not visible are left out of the polygon.
            if (!at.visible) continue;
            polygon.push_back({double(ctx.chart.left + at.x), double(ctx.chart.top + at.y)});
        }
        ctx.raster->FillPolygon(polygon);
    }
}

}  // namespace vantor::chart
