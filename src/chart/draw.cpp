/*
 * Implements the drawing helpers. Positions relative to the chart rectangle are offset by its left
 * and top before they reach the raster. Labels share one occupancy map in which each pixel holds
 * the pen of the label that claimed it. ReserveLabelBox tests a box and then marks it through
 * MarkLabelBox.
 */
#include "chart/draw.h"

#include <algorithm>
#include <cmath>

#include "chart/colours.h"

namespace vantor::chart {

int DeviceRadius(const ChartContext& ctx, int logicalRadius) {
    if (ctx.pixelRatio == 1.0) return logicalRadius;
    // For example, radius 2 at ratio 1.5 gives 3.25, which rounds to 3; at ratio 2 it gives 4.5,
    // which rounds to 5.
    return static_cast<int>(std::lround((logicalRadius + 0.5) * ctx.pixelRatio - 0.5));
}

void DrawDisc(const ChartContext& ctx, int x, int y, int deviceRadius) {
    if (deviceRadius <= 0) {
        DrawChartPixel(ctx, x, y);
    } else {
        ctx.raster->FillEllipse(ctx.chart.left + x, ctx.chart.top + y, deviceRadius, deviceRadius);
    }
}

void DrawLabel(const ChartContext& ctx, int x, int top, std::string_view text, int pen) {
    Raster& r = *ctx.raster;
    const int left = ctx.chart.left + x;
    const int y = ctx.chart.top + top;
    if (ctx.outline) {
        // The text is drawn in the background pen at the eight neighbouring offsets first, and
        // then in its own pen on top, leaving a one-pixel rim.
        static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                               {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        r.SetPen(kBackgroundPen);
        for (const auto& o : kOffsets) r.DrawText(left + o[0], y + o[1], text);
    }
    r.SetPen(pen);
    r.DrawText(left, y, text);
}

namespace {

bool IsLabelPen(int pen) {
    // Only map values in this pen range block a label.
    return pen >= kPaletteFirstPen && pen < kPenCount;
}

OccupancyMap* LabelMap(const ChartContext& ctx) {
    // The occupancy map takes precedence when both maps exist.
    if (ctx.occupancy) return &*ctx.occupancy;
    if (ctx.labelBoxes) return &*ctx.labelBoxes;
    return nullptr;
}

// A box cut to the map; empty when it lies outside.
struct MapBox {
    int left, top, right, bottom;  // right and bottom exclusive
    bool Empty() const { return left >= right || top >= bottom; }
};

MapBox CutToMap(const OccupancyMap& map, int x, int top, int width, int height) {
    // Clipped to the map; a box lying wholly outside, or one of zero or negative size, comes out
    // empty.
    return {std::max(x, 0), std::max(top, 0), std::min(x + width, map.Width()),
            std::min(top + height, map.Height())};
}

}  // namespace

void MarkLabelBox(const ChartContext& ctx, int x, int top, int width, int height, int pen) {
    OccupancyMap* map = LabelMap(ctx);
    if (!map) return;
    const MapBox box = CutToMap(*map, x, top, width, height);
    if (box.Empty()) return;
    for (int y = box.top; y < box.bottom; ++y) {
        // The pen is stored as a byte.
        std::fill_n(map->Row(box.left, y), box.right - box.left, static_cast<uint8_t>(pen));
    }
}

bool ReserveLabelBox(const ChartContext& ctx, int x, int top, int width, int height, int pen) {
    const OccupancyMap* map = LabelMap(ctx);
    if (!map) return true;
    const MapBox box = CutToMap(*map, x, top, width, height);
    if (!box.Empty()) {
        for (int y = box.top; y < box.bottom; ++y) {
            const uint8_t* row = map->Row(box.left, y);
            if (std::any_of(row, row + (box.right - box.left),
                            [](uint8_t p) { return IsLabelPen(p); }))
                return false;
        }
    }
    // A box lying wholly off the map is still accepted.
    MarkLabelBox(ctx, x, top, width, height, pen);
    return true;
}

void SelectLabelFont(const ChartContext& ctx, int slot) {
    // A slot out of range leaves the current font selected.
    if (slot < 0 || slot >= kLabelFontSlots) return;
    if (const auto& font = ctx.labelFonts[static_cast<size_t>(slot)]) ctx.raster->SetFont(*font);
}

}  // namespace vantor::chart
