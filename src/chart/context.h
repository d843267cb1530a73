// The drawing context of one chart redraw: the target and the chart
// rectangle on it, the projection's centre and scale, the frame the chart
// is drawn in, the fonts, the occupancy map, the reference magnitude and
// the star frame matrix. It is rebuilt from the settings at the start of
// every redraw, so that the layers read one consistent picture of them.
//
// Units: the chart works in device pixels throughout. A chart rendered at
// pixel ratio 2 is a chart of twice the width and height whose marks (star
// discs, line widths, label offsets, fonts) are scaled by the ratio, so it
// stays crisp; projected positions, the position caches and hit-testing are
// all in device pixels of the target.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "astro/instant_context.h"
#include "astro/vector.h"
#include "chart/occupancy.h"
#include "chart/raster.h"
#include "chart/settings.h"
#include "solar/body_state.h"

namespace vantor::chart {

class RedrawMonitor;
class RefractionTable;

// The frame a chart is drawn in. Modes 0 and 1 use the equatorial and the
// horizontal frame only for an observer on the Earth; for any other
// observer both draw the observer-centred ecliptic frame.
enum class ChartFrame { Equatorial, Horizontal, Ecliptic, Space };

ChartFrame FrameFor(ChartMode mode, bool observerOnEarth);
// The frame of the current settings.
ChartFrame CurrentFrame();
// Whether the observer stands on the Earth, the one test every layer shares.
bool ObserverOnEarth();

// The field of view F of the current frame (radians).
double CurrentFieldOfView();

// The centre and field of one frame inside the view record.
struct FrameView {
    double* longitude = nullptr;
    double* latitude = nullptr;
    double* field = nullptr;
};
FrameView FrameFields(ChartView& view, ChartFrame frame);

// The perspective camera of the solar-system view, built from the space
// angles, target and field.
struct SpaceCamera {
    astro::RotationMatrix rotation;  // ecliptic → (towards the camera, right, up)
    astro::Vector3 target;
    double distance = 1.0;     // camera distance from the target, AU
    double pixelsPerAu = 1.0;  // scale at the target's distance
};

// The half height in AU that the solar-system view shows at the target's
// distance for a space field F: 2 AU at the default field of 90° (the
// inner planets), 45 AU at the widest field of 170° (all planets), halving
// roughly with each halving of F.
double SpaceHalfHeightAu(double spaceField);
SpaceCamera BuildSpaceCamera(const ChartView& view, int height);

// Takes a J2000 unit vector straight into the chart's projection frame:
// row 0 is the chart's y direction (down), row 1 its x direction before the
// left-right conventions, row 2 the centre. `offset` holds the aberration
// that the fast path adds before normalising.
struct StarFrame {
    astro::RotationMatrix matrix;
    astro::Vector3 offset;
    // The same into the horizon frame (horizontal chart), for refraction
    // and extinction.
    astro::RotationMatrix horizonMatrix;
    astro::Vector3 horizonOffset;
    // Equatorial of date to the horizon, and the frame to the projection
    // frame (the centre rotation).
    astro::RotationMatrix equatorToHorizon;
    astro::RotationMatrix centre;
    // The horizontal chart with refraction on: the table the fast paths
    // refract with; none otherwise.
    const RefractionTable* refraction = nullptr;
};

struct ChartContext {
    Raster* raster = nullptr;  // drawing target; not owned
    Rect chart;                // the chart rectangle on the target
    int width = 0;             // chart.width
    int height = 0;            // chart.height
    int centreX = 0;           // width div 2
    int centreY = 0;           // height div 2
    double scale = 1.0;        // S = (height div 2) / F, pixels per radian of ρ
    double inverseScale = 1.0;
    double pixelRatio = 1.0;   // device pixels per logical pixel, for marks and fonts
    bool outline = false;      // printing: outlined labels, stars sized by brightness
    double printScale = 0.25;  // printing: star radius per ramp step below pen 64
    bool overlay = false;      // layers are drawn over a background photograph

    // The view this redraw draws.
    ChartMode mode = ChartMode::Horizontal;
    ChartFrame frame = ChartFrame::Horizontal;
    bool observerOnEarth = true;
    double field = astro::kPi;
    double centreLongitude = 0.0;
    double centreLatitude = 0.0;
    double sinCentreLatitude = 0.0;
    double cosCentreLatitude = 1.0;
    bool mirrorLeftRight = false;
    bool mirrorTopBottom = false;
    // Azimuth grows to the right in the horizontal chart, while right
    // ascension grows to the left (east is left when facing south).
    bool flipHorizontal = false;
    SpaceCamera camera;

    // Fonts: the chart font and the label slots that could be opened.
    FontSpec chartFont;
    std::array<std::optional<FontSpec>, kLabelFontSlots> labelFonts;
    // Written by the layers while the context is otherwise read-only.
    mutable std::optional<OccupancyMap> occupancy;
    // Where labels went, so that later labels keep clear of them: the
    // occupancy map itself when that setting is on, otherwise this map of
    // label boxes alone (stars may then still overlap each other).
    mutable std::optional<OccupancyMap> labelBoxes;

    // Filled when the instant is known.
    const astro::InstantContext* instant = nullptr;
    const solar::BodyState* sun = nullptr;  // the Sun's record of the instant
    RedrawMonitor* monitor = nullptr;       // asked whether to stop; none: never
    double referenceMagnitude = 0.0;        // m0
    StarFrame starFrame;
    // The observer's sky (an observer on the Earth, equatorial or
    // horizontal chart): the Sun's altitude, whether the sky takes its
    // colour from it, and the faintest star magnitude it lets through.
    double sunAltitude = -astro::kPi / 2;
    bool daylightSky = false;
    double skyStarLimit = std::numeric_limits<double>::infinity();
};

// The context for a chart rectangle of the target, from the current
// settings; `screenWidth`/`screenHeight` (logical pixels) choose the chart
// font size. Fonts are not opened and there is no instant yet.
ChartContext BuildChartContext(Raster* raster, const Rect& chart, double pixelRatio,
                               int screenWidth, int screenHeight);

// m0 = 2.17147241·ln(π / F) − k.
double ReferenceMagnitude(double field, int brightnessOffset);

// A length of a mark in device pixels, from logical pixels.
inline int Scaled(const ChartContext& ctx, int logical) {
    return static_cast<int>(std::lround(logical * ctx.pixelRatio));
}

}  // namespace vantor::chart
