// The constellation layer: boundaries, stick figures between the stars the
// star layer drew, the constellation names, and then the star labels.
#pragma once

#include "chart/context.h"

namespace vantor::chart {

// Draws the layer when stars are on; false when the redraw is to stop.
bool DrawConstellationLayer(const ChartContext& ctx);

void DrawConstellationBoundaries(const ChartContext& ctx);
void DrawConstellationFigures(const ChartContext& ctx);
void DrawConstellationNames(const ChartContext& ctx);

}  // namespace vantor::chart
