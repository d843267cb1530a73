// The asteroids and comets of the orbit database on the chart: each body
// brighter than the minor-body limit is drawn like a star of its magnitude,
// a comet with a short tail pointing away from the Sun, and labelled with
// its name; the solar-system view adds their orbits. Drawn positions go
// into the position cache (kind 2, the database index) for hit-testing.
//
// A catalogue of a million asteroids is not propagated at every redraw:
// each body's brightest possible magnitude (at its perihelion distance and
// its least possible distance from the Earth) is known from its elements,
// and only those that can reach the limit are computed.
#pragma once

#include "chart/context.h"
#include "minor/orbit_record.h"

namespace vantor::chart {

struct MinorBodySettings {
    bool show = true;
    bool labels = true;
    double magnitudeLimit = 12.0;  // faintest magnitude drawn
    int labelledBodies = 40;       // the brightest this many get a label
    int orbits = 40;               // the solar-system view: orbits of the brightest
};

inline MinorBodySettings gMinorBodies{};

// A magnitude that the body cannot beat as seen from the Earth; the layer
// computes only the bodies whose bound is within the limit.
float BrightestPossibleMagnitude(const minor::OrbitDataDisk& record);

// Draws the layer; false when the redraw was asked to stop.
bool DrawMinorBodies(const ChartContext& ctx);

// The orbits of the bodies drawn in the last solar-system view.
void DrawMinorBodyOrbits(const ChartContext& ctx);

}  // namespace vantor::chart
