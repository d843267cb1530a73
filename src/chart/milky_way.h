// The Milky Way layer: the seven areas of the band as filled polygons in
// the Milky Way colour, behind everything else.
#pragma once

#include "chart/context.h"

namespace vantor::chart {

void DrawMilkyWay(const ChartContext& ctx);

}  // namespace vantor::chart
