// Moving the chart: the pan and zoom steps of the navigation codes, putting
// a frame back to its reset view, centring on an object, and zooming into a
// circle dragged on the chart. They change the view record (gChartView) of
// the current frame; the window redraws afterwards.
#pragma once

#include <optional>

#include "astro/vector.h"
#include "chart/context.h"
#include "solar/body_state.h"

namespace vantor::chart {

// Navigation codes: 0 up and left, 1 up, 2 up and right, 3 down and left,
// 4 down, 5 down and right, 6 left, 7 right, 8 zoom in, 9 zoom out.
enum NavigationCode : int {
    kNavigateUpLeft = 0,
    kNavigateUp = 1,
    kNavigateUpRight = 2,
    kNavigateDownLeft = 3,
    kNavigateDown = 4,
    kNavigateDownRight = 5,
    kNavigateLeft = 6,
    kNavigateRight = 7,
    kNavigateZoomIn = 8,
    kNavigateZoomOut = 9,
};

// The narrowest field: one arcsecond. Below it the scale grows without
// bound and the projection's pixel arithmetic loses all meaning.
inline constexpr double kNarrowestField = 4.84813681109536e-06;
inline constexpr double kWidestField = astro::kPi;
inline constexpr double kWidestSpaceField = 2.9670597283903604;  // 170°

// Applies one navigation step to the current frame (in the solar-system
// view, to the camera); false for an unknown code.
bool NavigateChart(int code);

// Puts the current frame's centre and field back to their reset values.
void ResetView();

// Centres the current frame on a point of that frame. A diameter above 0
// sets the field to three diameters when the zoom-to-object setting is on.
void CentreChartOn(double latitude, double longitude, double apparentDiameter);
// The solar-system view: the camera looks at a heliocentric point.
void CentreSpaceViewOn(const astro::Vector3& heliocentric, double apparentDiameter);
// Centres the current frame on a body computed for the chart's instant: its
// right ascension and declination, altitude and azimuth, observer-centred
// ecliptic place, or in the solar-system view its heliocentric place.
void CentreChartOn(const solar::BodyState& body);

// Panning by dragging the sky: from the view `start` that the chart of the
// context shows, the current frame's centre turns so that the sky under
// (x0, y0) comes under (x1, y1). False (nothing changed) in the
// solar-system view or where a point has no sky.
bool PanChart(const ChartContext& ctx, const ChartView& start, int x0, int y0, int x1, int y1);

// Keeps a field of modes 0 and 1 between one arcsecond and 180°.
double ClampField(double field);

// Zooming by a circle dragged from (x0, y0) to (x1, y1) on the chart of the
// context: a radius of 9 pixels or less does nothing (false); otherwise the
// chart is centred on the sky under the start point and the field becomes
// F × 2r / h, at most 180°.
bool ZoomToDraggedCircle(const ChartContext& ctx, int x0, int y0, int x1, int y1);

}  // namespace vantor::chart
