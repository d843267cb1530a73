/*
 * Turns navigation codes, reset and centring requests and mouse drags into changes of gChartView
 * for the current frame, or for the frame of a passed context. Sky frames move a centre latitude
 * and longitude and a field, reached through FrameFields. The solar-system view moves a camera
 * elevation, rotation, target and field instead. Latitudes are clamped to ±90° and longitudes are
 * wrapped by NormalizeAngle. Fields stay between kNarrowestField and the frame's widest field, and
 * the pan inverts and re-projects chart points through the projection functions.
 */
#include "chart/navigation.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "chart/projection.h"
#include "chart/settings.h"
#include "solar/positions.h"

namespace vantor::chart {

namespace {

// One arrow step of the camera is 10° of elevation or rotation, whatever the field.
constexpr double kCameraStep = 10.0 * astro::kDegreesToRadians;
constexpr double kHalfPi = astro::kPi / 2;

// Elevation stops straight above or below instead of wrapping, while rotation wraps freely.
void StepCamera(int vertical, int horizontal) {
    ChartView& v = gChartView;
    if (vertical != 0) {
        v.spaceElevation = std::clamp(v.spaceElevation + vertical * kCameraStep, -kHalfPi, kHalfPi);
    }
    if (horizontal != 0) {
        v.spaceRotation = astro::NormalizeAngle(v.spaceRotation + horizontal * kCameraStep);
    }
}

// vertical: +1 up, −1 down; horizontal: −1 left, +1 right.
void StepFrame(ChartFrame frame, int vertical, int horizontal) {
    // f points into gChartView, so the writes below change the live view of that frame.
    const FrameView f = FrameFields(gChartView, frame);
    // A step moves a quarter of the current field, so at a 1 rad field a key travels 0.25 rad, and
    // less when zoomed in.
    const double quarter = *f.field / 4;
    if (vertical != 0) {
        *f.latitude = std::clamp(*f.latitude + vertical * quarter, -kHalfPi, kHalfPi);
    }
    if (horizontal != 0) {
        // Left raises right ascension and ecliptic longitude (east is left)
        // but lowers azimuth (which grows to the right).
        const double sign = frame == ChartFrame::Horizontal ? 1.0 : -1.0;
        *f.longitude = astro::NormalizeAngle(*f.longitude + sign * horizontal * quarter);
    }
}

}  // namespace

double ClampField(double field) {
    return std::clamp(field, kNarrowestField, kWidestField);
}

bool NavigateChart(int code) {
    if (code < 0 || code > 9) return false;
    const ChartFrame frame = CurrentFrame();
    if (code == kNavigateZoomIn || code == kNavigateZoomOut) {
        double& field = *FrameFields(gChartView, frame).field;
        const double widest = frame == ChartFrame::Space ? kWidestSpaceField : kWidestField;
        // Zooming halves or doubles the field, up to 170° in the solar-system view and 180° in the
        // sky frames. For example, a 100° sky field zoomed out becomes 200° and is held at 180°.
        field = std::clamp(code == kNavigateZoomIn ? field * 0.5 : field * 2.0, kNarrowestField,
                           widest);
        return true;
    }
    // Codes 0–2 step up and 3–5 down; 0, 3 and 6 step left and 2, 5 and 7 right. Codes 1 and 4
    // move only vertically, and 6 and 7 only horizontally.
    int vertical = 0, horizontal = 0;
    if (code <= 2) vertical = 1;
    if (code >= 3 && code <= 5) vertical = -1;
    if (code == 0 || code == 3 || code == 6) horizontal = -1;
    if (code == 2 || code == 5 || code == 7) horizontal = 1;
    if (frame == ChartFrame::Space) {
        StepCamera(vertical, horizontal);
    } else {
        // A combined step moves vertically first.
        StepFrame(frame, vertical, 0);
        StepFrame(frame, 0, horizontal);
    }
    return true;
}

void ResetView() {
    // A default-constructed view holds the reset values, and only the current frame's fields are
    // copied from it, so the other frames keep their places.
    const ChartView reset;
    ChartView& v = gChartView;
    switch (CurrentFrame()) {
        case ChartFrame::Equatorial:
            v.equatorialLongitude = reset.equatorialLongitude;
            v.equatorialLatitude = reset.equatorialLatitude;
            v.equatorialField = reset.equatorialField;
            break;
        case ChartFrame::Horizontal:
            v.horizontalLongitude = reset.horizontalLongitude;
            v.horizontalLatitude = reset.horizontalLatitude;
            v.horizontalField = reset.horizontalField;
            break;
        case ChartFrame::Ecliptic:
            v.eclipticLongitude = reset.eclipticLongitude;
            v.eclipticLatitude = reset.eclipticLatitude;
            v.eclipticField = reset.eclipticField;
            break;
        case ChartFrame::Space:
            v.spaceField = reset.spaceField;
            v.spaceFirst = reset.spaceFirst;
            v.spaceElevation = reset.spaceElevation;
            v.spaceRotation = reset.spaceRotation;
            v.spaceTarget = reset.spaceTarget;
            break;
    }
}

void CentreChartOn(double latitude, double longitude, double apparentDiameter) {
    const ChartFrame frame = CurrentFrame();
    // Angles have no meaning in the solar-system view, which is centred through CentreSpaceViewOn.
    if (frame == ChartFrame::Space) return;
    const FrameView f = FrameFields(gChartView, frame);
    *f.latitude = std::clamp(latitude, -kHalfPi, kHalfPi);
    *f.longitude = astro::NormalizeAngle(longitude);
    // For example, an apparent diameter of 0.01 rad gives a field of 0.03 rad, and a zero diameter
    // keeps the field.
    if (gChartOptions.zoomToObject && apparentDiameter > 0) {
        *f.field = ClampField(3.0 * apparentDiameter);
    }
}

void CentreSpaceViewOn(const astro::Vector3& heliocentric, double apparentDiameter) {
    gChartView.spaceTarget = heliocentric;
    if (gChartOptions.zoomToObject && apparentDiameter > 0) {
        gChartView.spaceField =
            std::clamp(3.0 * apparentDiameter, kNarrowestField, kWidestSpaceField);
    }
}

void CentreChartOn(const solar::BodyState& body) {
    const double diameter = body.equatorialDiameter;
    switch (CurrentFrame()) {
        case ChartFrame::Equatorial:
            CentreChartOn(body.declination, body.rightAscension, diameter);
            break;
        case ChartFrame::Horizontal: {
            // The altitude and azimuth go into a copy, so the caller's state is not changed.
            // Without a context, the copy's existing altitude and azimuth are used as they are.
            solar::BodyState place = body;
            if (body.context) solar::FillHorizontal(place, *body.context);
            CentreChartOn(place.altitude, place.azimuth, diameter);
            break;
        }
        case ChartFrame::Ecliptic:
            CentreChartOn(body.geocentric.latitude, body.geocentric.longitude, diameter);
            break;
        case ChartFrame::Space:
            CentreSpaceViewOn(astro::RectangularFromSpherical(body.heliocentric), diameter);
            break;
    }
}

bool PanChart(const ChartContext& ctx, const ChartView& start, int x0, int y0, int x1, int y1) {
    if (ctx.frame == ChartFrame::Space) return false;
    // Both points are read back through the chart of ctx, which shows start. Every call during one
    // drag therefore measures from the same view, not from the last moved one.
    const std::optional<FrameAngles> grabbed = ChartToSky(ctx, x0, y0);
    const std::optional<FrameAngles> under = ChartToSky(ctx, x1, y1);
    if (!grabbed || !under) return false;
    // The rotation that takes the sky now under the pointer to the grabbed
    // point, applied to the centre (Rodrigues' formula): the grabbed point
    // then lies where the pointer is.
    const astro::Vector3 a = astro::UnitVector(under->latitude, under->longitude);
    const astro::Vector3 b = astro::UnitVector(grabbed->latitude, grabbed->longitude);
    const astro::Vector3 k = astro::Cross(a, b);
    // s2 is the squared sine of the angle between the points and c is its cosine. k is left
    // unnormalised, and the division by s2 makes up for it.
    const double s2 = astro::Dot(k, k), c = astro::Dot(a, b);
    ChartView view = start;
    const FrameView f = FrameFields(view, ctx.frame);
    if (s2 > 1e-24) {
        const astro::Vector3 centre = astro::UnitVector(*f.latitude, *f.longitude);
        const astro::Vector3 moved =
            centre * c + astro::Cross(k, centre) + k * (astro::Dot(k, centre) * (1.0 - c) / s2);
        *f.latitude = std::asin(std::clamp(moved.z, -1.0, 1.0));
        *f.longitude = astro::NormalizeAngle(std::atan2(moved.y, moved.x));
    }
    // The chart keeps north up, which that rotation does not: a few Newton
    // steps on the centre put the grabbed point under the pointer exactly.
    ChartContext moved = ctx;
    // Projects the grabbed point as it would appear with the centre at the given angles, using a
    // copy of the context.
    const auto at = [&](double latitude, double longitude) {
        moved.centreLatitude = latitude;
        moved.centreLongitude = longitude;
        moved.sinCentreLatitude = std::sin(latitude);
        moved.cosCentreLatitude = std::cos(latitude);
        return ProjectFrameAnglesF(moved, grabbed->latitude, grabbed->longitude);
    };
    constexpr double h = 1e-7;
    for (int step = 0; step < 6; ++step) {
        const double lat = *f.latitude, lon = *f.longitude;
        const ProjectionF p = at(lat, lon);
        // The latitude difference steps towards the equator, so it never crosses a pole.
        const ProjectionF pLat = at(lat + (lat > 0 ? -h : h), lon);
        const ProjectionF pLon = at(lat, lon + h);
        if (!p.visible || !pLat.visible || !pLon.visible) break;
        const double ex = p.x - x1, ey = p.y - y1;
        // Refinement stops once the grabbed point lies within 0.01 pixel of (x1, y1).
        if (ex * ex + ey * ey < 1e-4) break;
        const double sLat = lat > 0 ? -h : h;
        const double a = (pLat.x - p.x) / sLat, b = (pLon.x - p.x) / h;
        const double cy = (pLat.y - p.y) / sLat, d = (pLon.y - p.y) / h;
        const double det = a * d - b * cy;
        // A singular Jacobian, or a NaN, ends the refinement with the last centre. Otherwise the
        // centre moves by the inverse Jacobian times the pixel error, which is the Newton step of
        // the 2×2 system.
        if (!(std::fabs(det) > 1e-9)) break;
        *f.latitude = std::clamp(lat - (d * ex - b * ey) / det, -kHalfPi, kHalfPi);
        *f.longitude = astro::NormalizeAngle(lon - (a * ey - cy * ex) / det);
    }
    // The view is written back only here, after the rotation and the refinement.
    gChartView = view;
    return true;
}

bool ZoomToDraggedCircle(const ChartContext& ctx, int x0, int y0, int x1, int y1) {
    if (ctx.frame == ChartFrame::Space) return false;
    const double dx = x1 - x0, dy = y1 - y0;
    const int r = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (r <= 9) return false;
    const std::optional<FrameAngles> centre = ChartToSky(ctx, x0, y0);
    if (!centre) return false;
    // The circle's diameter becomes the chart height. For example, a 1 rad field, r = 100 and a
    // height of 800 give 0.25 rad, which ClampField then bounds.
    const FrameView f = FrameFields(gChartView, ctx.frame);
    *f.latitude = centre->latitude;
    *f.longitude = centre->longitude;
    *f.field = ClampField(ctx.field * 2.0 * r / ctx.height);
    return true;
}

}  // namespace vantor::chart
