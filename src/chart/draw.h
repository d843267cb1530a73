// Drawing helpers of the layers: the primitives of the target at positions
// relative to the chart rectangle, mark sizes in device pixels, and labels
// (outlined in black when the chart is printed).
#pragma once

#include <string_view>

#include "chart/context.h"

namespace vantor::chart {

inline void SelectPen(const ChartContext& ctx, int pen) {
    ctx.raster->SetPen(pen);
}
inline void DrawChartLine(const ChartContext& ctx, int x0, int y0, int x1, int y1) {
    ctx.raster->DrawLine(ctx.chart.left + x0, ctx.chart.top + y0, ctx.chart.left + x1,
                         ctx.chart.top + y1);
}
inline void DrawChartPixel(const ChartContext& ctx, int x, int y) {
    ctx.raster->WritePixel(ctx.chart.left + x, ctx.chart.top + y);
}

// The device radius of a disc whose logical radius is r: a disc of r
// logical pixels covers (2r + 1) logical pixels across, so at ratio q it
// covers about q(2r + 1) device pixels. Ratio 1 keeps r.
int DeviceRadius(const ChartContext& ctx, int logicalRadius);

// A filled disc of a device radius, one pixel for radius 0.
void DrawDisc(const ChartContext& ctx, int x, int y, int deviceRadius);

// A text label with its top-left corner at (x, top) in a pen and the
// selected font; printing charts get a one-pixel black outline around it.
void DrawLabel(const ChartContext& ctx, int x, int top, std::string_view text, int pen);

// Claims the box of a label in the occupancy map: false when the map
// exists and another label already covers part of the box, so that labels
// do not overlap; true (and the box marked in the label's pen) otherwise.
// Without a map every label is drawn.
bool ReserveLabelBox(const ChartContext& ctx, int x, int top, int width, int height, int pen);
// Marks a label's box without testing it.
void MarkLabelBox(const ChartContext& ctx, int x, int top, int width, int height, int pen);

// Selects label font slot `slot` when it could be opened; otherwise the
// font that is selected stays.
void SelectLabelFont(const ChartContext& ctx, int slot);

}  // namespace vantor::chart
