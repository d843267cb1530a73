// The observer's sky and ground. For an observer on the Earth the sky's
// colour follows the Sun's altitude (day blue, civil, nautical and
// astronomical twilight, night) and a bright sky hides the fainter stars;
// the horizontal chart covers what lies below the horizon with the ground
// (a dim veil or opaque), draws the horizon clearly and puts the compass
// points N, E, S, W on it.
#pragma once

#include <string>
#include <vector>

#include "chart/context.h"
#include "chart/raster.h"

namespace vantor::chart {

enum class SkyPhase { Night, AstronomicalTwilight, NauticalTwilight, CivilTwilight, Day };

// The phase of the sky for the Sun's altitude (radians): day above the
// horizon, then twilight down to −6°, −12°, −18°.
SkyPhase PhaseOfSky(double sunAltitude);

// The sky's colour, from black at night to a day blue.
Rgb SkyColour(double sunAltitude);

// The faintest star magnitude the sky lets through: none (infinity) in the
// dark, about 3.5 at the end of civil twilight, about −2 by day.
double SkyStarLimit(double sunAltitude);

// The ground's colour, lighter by day.
Rgb GroundColour(double sunAltitude);

// Fills the sky fields of the context from its Sun (ctx.sun) and the sky
// setting: the Sun's altitude, whether the sky is coloured, and the star
// limit. Only an observer on the Earth in the equatorial or horizontal
// chart has such a sky.
void PrepareSky(ChartContext& ctx);

// The outline of the ground in the horizontal chart, in chart pixels: one
// or two closed loops to be filled together with the even-odd rule (two
// when the centre lies above the horizon: the chart's edges and the
// horizon, which is followed past the projection's 120° edge). Empty in
// other charts.
std::vector<std::vector<PointF>> GroundOutline(const ChartContext& ctx);

// The ground fill of the horizontal chart, as the ground setting asks.
void DrawGround(const ChartContext& ctx);

// A compass point on the horizon of the horizontal chart: its text and box.
struct CompassLabel {
    std::string text;
    int x = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The compass points N, E, S, W whose place on the horizon is on the chart
// (selects their font on the target).
std::vector<CompassLabel> CompassLabels(const ChartContext& ctx);

// The horizon line and the compass points of the horizontal chart.
void DrawHorizon(const ChartContext& ctx);

}  // namespace vantor::chart
