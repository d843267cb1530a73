// The textured globes of the solar-system layer: builds a globe's scene
// from a body's record (its rotation, the Sun's direction, the shadows of
// its planet's satellites) and blends the rendered globe onto the chart.
#pragma once

#include <optional>
#include <span>

#include "chart/context.h"
#include "chart/projection.h"
#include "solar/body_state.h"

namespace vantor::chart {

// A body on the chart with its record, as the layer lists them.
struct GlobeBody {
    solar::ObjectRef ref;
    const solar::BodyState* state = nullptr;
};

// Draws the body as a lit, textured globe of the given radius (device
// pixels) at its chart position; false when it has no map (the caller then
// draws the plain disc). `others` are the bodies of the same pass, whose
// satellites cast their shadows on their planet. northOnChart and
// eastOnChart are the chart's unit directions of the sky's north and east
// at the body. `sight`, when given, is the unit direction from the viewer
// to the body in the frame of the record's places (the solar-system view's
// camera); otherwise the record's right ascension and declination.
bool DrawTexturedGlobe(const ChartContext& ctx, const GlobeBody& body, Projection at, double radius,
                       PointF northOnChart, PointF eastOnChart, std::span<const GlobeBody> others,
                       const std::optional<astro::Vector3>& sight = std::nullopt);

}  // namespace vantor::chart
