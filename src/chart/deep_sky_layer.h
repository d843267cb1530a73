// The deep-sky layer: galaxies, clusters and nebulae of the deep-sky
// catalogue as crosses and as outlines of their size turned by their
// position angle, brightest first down to the deep-sky magnitude limit and
// at most 10 × the count setting of them; their chart positions go to the
// deep-sky position cache for labels and hit-testing. Also their labels,
// the primary designations.
#pragma once

#include <vector>

#include "catalog/deep_sky_record.h"
#include "chart/context.h"
#include "chart/projection.h"

namespace vantor::chart {

// The outline of an object: its ellipse (major and minor axis, turned by
// the position angle from the north through the east) sampled every 15°,
// 25 points from 0° to 360°, as J2000 directions around its place. An
// object without a minor axis is round; one without a size has none.
std::vector<astro::Vector3> DeepSkyOutline(const catalog::DeepSkyRecord& r);

// Whether the settings draw an object of this record's type.
bool DeepSkyTypeShown(const catalog::DeepSkyRecord& r);

// Draws the layer (when deep-sky objects are on); false when the redraw is
// to stop.
bool DrawDeepSky(const ChartContext& ctx);

// The primary designation of each drawn object, 3 pixels right of and
// below it, in record order, at most 10 × the count setting.
void DrawDeepSkyLabels(const ChartContext& ctx);

}  // namespace vantor::chart
