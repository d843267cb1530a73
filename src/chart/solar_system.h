// The solar-system layer: the Sun, the Moon and the planets, nearest last so
// that a near body covers a farther one. Bodies smaller than a few pixels
// look like stars of their magnitude; larger ones are discs with their
// illuminated part and, for the giant planets, rings. The solar-system view
// draws the same bodies in perspective with their orbits.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "chart/context.h"
#include "chart/projection.h"
#include "solar/body_state.h"

namespace vantor::chart {

// Projects a body's record in the chart's frame: right ascension and
// declination, altitude and azimuth (the record's horizontal fields must be
// filled), the observer-centred ecliptic triple, or its heliocentric place.
Projection ProjectToChart(const ChartContext& ctx, const solar::BodyState& body);
ProjectionF ProjectToChartF(const ChartContext& ctx, const solar::BodyState& body);

// The English name of a body of the layer ("Sun", "Moon", "Mars").
std::string_view BodyName(const solar::ObjectRef& body);

// One body of the layer as a redraw computed it: its record, where it is
// on the chart, and where its name goes (relative to the chart rectangle).
struct PlannedBody {
    solar::ObjectRef ref;
    solar::BodyState state;
    Projection at;
    std::optional<Rect> label;
};

// The bodies of one redraw, farthest first. Planning computes them, fills
// their position records and claims the places of their names (and of
// their discs) among the labels, before the constellation and star labels
// are placed, so that "Sun", "Moon" and the planets' names are never
// covered by a star's name.
struct SolarSystemPlan {
    std::vector<PlannedBody> bodies;
};
SolarSystemPlan PlanSolarSystem(const ChartContext& ctx);

// Draws the planned bodies and their names. Returns false when the redraw
// was asked to stop.
bool DrawSolarSystem(const ChartContext& ctx, const SolarSystemPlan& plan);
// Plans and draws at once.
bool DrawSolarSystem(const ChartContext& ctx);

// The Sun, the Moon and the planets each have a colour of their own for
// their star-like marks and their names; a planet-label colour that the
// user changed from its default names them all.
int BodyPen(const solar::ObjectRef& body);
int BodyLabelPen(const solar::ObjectRef& body);

// The orbits of the planets in the solar-system view.
void DrawOrbits(const ChartContext& ctx);

// Illuminated part of a disc of radius r (device pixels) centred on (0, 0):
// the limb half towards `sunDirection` (a unit vector in chart pixels) and
// the terminator, an ellipse of semi-axis r·cos(phase angle), as a closed
// polygon.
std::vector<PointF> LitPartOfDisc(double radius, PointF sunDirection, double phaseAngle);

}  // namespace vantor::chart
