// One chart redraw: the colours and the context are set up, the instant
// context is built, and the layers are drawn in their fixed order (Milky
// Way, deep-sky objects, extended catalogues, stars, deep-sky labels,
// constellations with star labels, solar-system bodies, grids
// and lines, the orbits of the solar-system view, the status line, the
// finder circles). Between layers and inside long layers the redraw asks
// its monitor whether the user wants it stopped; a stopped redraw leaves a
// partly drawn chart and releases everything, and the next one starts from
// scratch.
#pragma once

#include <string>

#include "astro/observer.h"
#include "astro/time.h"
#include "chart/context.h"
#include "chart/raster.h"

namespace vantor::chart {

// The window's side of a long redraw: it lets the window process pending
// input and tells whether the user asked to stop.
class RedrawMonitor {
  public:
    virtual ~RedrawMonitor() = default;
    virtual bool StopRequested() = 0;
};

// Rendering to an image never stops.
class NeverStop final : public RedrawMonitor {
  public:
    bool StopRequested() override { return false; }
};

struct ChartTarget {
    Raster* raster = nullptr;
    Rect chart;               // the chart rectangle on the raster, device pixels
    double pixelRatio = 1.0;  // device pixels per logical pixel
    // The screen the chart is shown on, logical pixels: a screen wider than
    // 800 or taller than 600 gets the larger chart font.
    int screenWidth = 1920;
    int screenHeight = 1080;
    // A printed chart: black on white (PrintColourTable), stars as discs
    // sized by brightness, labels outlined.
    bool printColours = false;
};

enum class RedrawOutcome { Completed, Stopped, Failed };

struct RedrawResult {
    RedrawOutcome outcome = RedrawOutcome::Completed;
    std::string message;     // why it failed
    std::string warning;     // something left out, e.g. the occupancy map
    double julianDay = 0.0;  // the instant drawn (UT), for the time panel
};

RedrawResult RedrawChart(const ChartTarget& target, const astro::CivilTime& time,
                         const astro::Observer& observer, RedrawMonitor& monitor);

// Polls the monitor of the redraw in progress: true when the redraw must
// stop. Layers call it every 5,000 records and after each zone sector.
bool StopRequested(const ChartContext& ctx);

}  // namespace vantor::chart
