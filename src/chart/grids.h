// The chart's reference lines: one coordinate grid of the user's choice
// (equatorial, ecliptic, horizontal or galactic) with its labels, the great
// circles of the other frames (celestial equator, ecliptic, horizon), and
// the finder circles of the horizontal chart.
#pragma once

#include "chart/context.h"
#include "chart/projection.h"
#include "chart/settings.h"

namespace vantor::chart {

// Projects a point of a grid's own frame (latitude-like, longitude-like) in
// the chart's frame: equatorial and ecliptic of date, apparent horizontal,
// galactic.
Projection ProjectGridPoint(const ChartContext& ctx, GridType frame, double latitude,
                            double longitude);

// Whether a grid or a line of that frame is drawn in this chart: equatorial
// and horizontal ones need an observer on the Earth outside the
// solar-system view.
bool GridFrameAvailable(const ChartContext& ctx, GridType frame);

// The grid and line layer.
void DrawGridsAndLines(const ChartContext& ctx);

// Three circles of 0.5°, 2° and 4° diameter around the centre of the
// horizontal chart.
void DrawFinderCircles(const ChartContext& ctx);

}  // namespace vantor::chart
