// How a star looks on the chart: its pen on the brightness ramp and its
// radius from its magnitude relative to the reference magnitude m0 of the
// redraw, the five drawing styles, and the drawing of one star mark with
// the occupancy rule. The solar-system layer draws small bodies the same
// way.
#pragma once

#include "chart/context.h"
#include "chart/projection.h"

namespace vantor::chart {

// The ramp pen of a magnitude: 32 for anything brighter than m0, then one
// step per 3/16 magnitude down to 32 + the faintest shade.
int StarPen(const ChartContext& ctx, double magnitude);
// The background pen (invisible) for a magnitude beyond the limit.
int StarPenLimited(const ChartContext& ctx, double magnitude, double limit);
// Radius 11 for anything brighter than m0, down to 1 six magnitudes fainter.
int StarSize(const ChartContext& ctx, double magnitude);
// The graded style's size: StarSize for stars fainter than m0; brighter
// ones keep growing, two sizes per magnitude, up to 40, so that the
// brightest stars of any field stand out (at 2° a 3rd-magnitude star is
// twice as wide as a 9th-magnitude one).
int GradedStarSize(const ChartContext& ctx, double magnitude);
inline constexpr int kLargestGradedSize = 40;

// The position of a spectral class letter in "OBAFGKM", or -1.
int SpectralIndex(char spectralClass);

struct StarMark {
    int pen = kRampFirstPen;
    int radius = 0;       // logical pixels; 0 is one pixel
    bool sprite = false;  // a cell of the star-shape sheet
};

// Pen and radius of a star in a style (0 to 5). Styles 4 and 5 without a
// loaded star-shape sheet are style 3.
StarMark StarAppearance(const ChartContext& ctx, double magnitude, int spectralIndex, int style);

// The radius in device pixels that a mark covers on the chart: a disc's
// radius, or the visible part of a star shape (labels and figure lines keep
// clear of it).
int MarkRadius(const ChartContext& ctx, const StarMark& mark);

// Draws one star at a position on the chart with the current star style,
// honouring printing (stars sized by brightness), the photograph overlay
// (nothing drawn) and the occupancy map. Returns false when the occupancy
// rule kept it off.
bool DrawStarMark(const ChartContext& ctx, const Projection& at, double magnitude,
                  int spectralIndex);

}  // namespace vantor::chart
