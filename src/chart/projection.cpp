/*
 * Maps sky angles, frame vectors and heliocentric points to chart pixels and back. Sky frames use
 * a projection whose radial distance is twice the angular distance from the chart centre, cut off
 * beyond 120°. The solar-system view uses a perspective camera instead. Both paths produce an
 * offset from the chart centre, shaped by the flip and mirror flags and the scale, which ToPixels
 * truncates and ToPoint keeps fractional. The apparent, ecliptic and catalogue entry points first
 * convert a place into the context's frame and then project it.
 */
#include "chart/projection.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/instant_context.h"
#include "astro/observer.h"
#include "chart/star_frame.h"

namespace vantor::chart {

namespace {

constexpr double kCentreTolerance = 1e-20;
// Offsets are held within ±1e9 pixels so that the conversion to int cannot overflow.
constexpr double kPixelLimit = 1e9;

// The offset from the centre for the radial distance and the unit direction
// on the chart, in pixels.
struct Offset {
    bool visible = false;
    double dx = 0.0;
    double dy = 0.0;
};

Offset Place(const ChartContext& ctx, double rho, double u, double v) {
    if (ctx.flipHorizontal) u = -u;
    // flipHorizontal and mirrorLeftRight each negate the horizontal direction, so with both on
    // they cancel.
    if (ctx.mirrorLeftRight) u = -u;
    if (ctx.mirrorTopBottom) v = -v;
    return {true, rho * u * ctx.scale, rho * v * ctx.scale};
}

Offset FrameAnglesOffset(const ChartContext& ctx, double latitude, double longitude) {
    const double delta = ctx.centreLongitude - longitude;
    const double sinPhi = std::sin(latitude), cosPhi = std::cos(latitude);
    const double sinDelta = std::sin(delta), cosDelta = std::cos(delta);
    // cosC is the cosine of the angular distance c from the centre. Points more than 120° away
    // (cosC < −0.5) are not shown.
    const double cosC = sinPhi * ctx.sinCentreLatitude + cosPhi * ctx.cosCentreLatitude * cosDelta;
    if (cosC < -0.5) return {};
    // asin(cos c) equals 90° − c, so rho is 2c. For example, a point 10° from the centre lies 20°
    // (0.349 rad) times the scale out. fmin absorbs rounding above 1.
    const double rho = astro::kPi - 2.0 * std::asin(std::fmin(cosC, 1.0));
    const double u = cosPhi * sinDelta;
    const double v = cosPhi * ctx.sinCentreLatitude * cosDelta - sinPhi * ctx.cosCentreLatitude;
    const double norm2 = u * u + v * v;
    // At the centre itself the direction is undefined, so the point goes to the centre pixel.
    if (norm2 <= kCentreTolerance) return {true, 0.0, 0.0};
    const double norm = std::sqrt(norm2);
    return Place(ctx, rho, u / norm, v / norm);
}

Offset SpaceOffset(const ChartContext& ctx, const astro::Vector3& heliocentric) {
    const astro::Vector3 p = ctx.camera.rotation * (heliocentric - ctx.camera.target);
    const double depth = ctx.camera.distance - p.x;
    // Points at or behind the camera plane, and NaN depths, are hidden.
    if (!(depth > 0)) return {};
    // Perspective scaling: a point at the target's depth gets pixelsPerAu, and a point twice as
    // far from the camera gets half of it.
    const double k = ctx.camera.distance / depth * ctx.camera.pixelsPerAu;
    double right = p.y, up = p.z;
    if (ctx.mirrorLeftRight) right = -right;
    if (ctx.mirrorTopBottom) up = -up;
    // Chart y grows downwards, so the up component is negated.
    return {true, right * k, -(up * k)};
}

Projection ToPixels(const ChartContext& ctx, const Offset& o) {
    if (!o.visible) return {};
    return {true, ctx.centreX + TruncatePixels(o.dx), ctx.centreY + TruncatePixels(o.dy)};
}

ProjectionF ToPoint(const ChartContext& ctx, const Offset& o) {
    if (!o.visible) return {};
    return {true, ctx.centreX + o.dx, ctx.centreY + o.dy};
}

}  // namespace

int TruncatePixels(double pixels) {
    // NaN fails the first test and becomes −1e9. Other values are truncated towards zero.
    if (!(pixels > -kPixelLimit)) return static_cast<int>(-kPixelLimit);
    if (!(pixels < kPixelLimit)) return static_cast<int>(kPixelLimit);
    return static_cast<int>(pixels);
}

Projection ProjectFrameAngles(const ChartContext& ctx, double latitude, double longitude) {
    return ToPixels(ctx, FrameAnglesOffset(ctx, latitude, longitude));
}

ProjectionF ProjectFrameAnglesF(const ChartContext& ctx, double latitude, double longitude) {
    return ToPoint(ctx, FrameAnglesOffset(ctx, latitude, longitude));
}

Projection ProjectFrameVector(const ChartContext& ctx, const astro::Vector3& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0)) return {};
    // The vector's z points at the chart centre, so z/length is cos c and the same 120° cut
    // applies. A zero vector is invisible.
    const double cosC = v.z / length;
    if (cosC < -0.5) return {};
    const double norm2 = v.x * v.x + v.y * v.y;
    // The centre test scales with the squared length, so it does not depend on the vector's size.
    if (norm2 <= kCentreTolerance * length * length) return {true, ctx.centreX, ctx.centreY};
    const double rho = astro::kPi - 2.0 * std::asin(std::fmin(cosC, 1.0));
    const double norm = std::sqrt(norm2);
    // y gives the horizontal chart direction and x the vertical one.
    return ToPixels(ctx, Place(ctx, rho, v.y / norm, v.x / norm));
}

Projection ProjectSpacePoint(const ChartContext& ctx, const astro::Vector3& heliocentric) {
    return ToPixels(ctx, SpaceOffset(ctx, heliocentric));
}

ProjectionF ProjectSpacePointF(const ChartContext& ctx, const astro::Vector3& heliocentric) {
    return ToPoint(ctx, SpaceOffset(ctx, heliocentric));
}

std::optional<FrameAngles> ChartToSky(const ChartContext& ctx, int x, int y) {
    if (ctx.frame == ChartFrame::Space) return std::nullopt;
    // Undoes Place: pixels go back to unscaled offsets, and the mirrors and flip are negated
    // again.
    double dx = (x - ctx.centreX) * ctx.inverseScale;
    double dy = (y - ctx.centreY) * ctx.inverseScale;
    if (ctx.mirrorLeftRight) dx = -dx;
    if (ctx.mirrorTopBottom) dy = -dy;
    if (ctx.flipHorizontal) dx = -dx;
    const double rho = std::sqrt(dx * dx + dy * dy);
    double theta = std::atan2(dx, dy);
    if (theta < 0) theta += astro::kTwoPi;
    // h is 90° − c with c = rho/2, so sinH is cos c. sinH < −0.5 rejects the same points beyond
    // 120° that the forward projection hides.
    const double h = (astro::kPi - rho) / 2;
    const double sinH = std::sin(h), cosH = std::cos(h);
    if (sinH < -0.5) return std::nullopt;
    // Inverts the forward formulas on the sphere. The latitude comes from the centre latitude, c
    // and the bearing theta, and delta is the longitude offset subtracted from the centre
    // longitude.
    const double sinPhi =
        ctx.sinCentreLatitude * sinH - ctx.cosCentreLatitude * cosH * std::cos(theta);
    const double delta =
        std::atan2(std::sin(theta) * cosH,
                   ctx.cosCentreLatitude * sinH + ctx.sinCentreLatitude * cosH * std::cos(theta));
    return FrameAngles{std::asin(std::fmax(-1.0, std::fmin(1.0, sinPhi))),
                       astro::NormalizeAngle(ctx.centreLongitude - delta)};
}

FrameAngles FrameAnglesOfApparentPlace(const ChartContext& ctx, double rightAscension,
                                       double declination) {
    // The equatorial frame falls through and keeps declination and right ascension as they are.
    switch (ctx.frame) {
        case ChartFrame::Horizontal: {
            const astro::HorizontalAngles h =
                astro::BodyToHorizontal(*ctx.instant, rightAscension, declination);
            return {h.altitude, h.azimuth};
        }
        case ChartFrame::Ecliptic:
        case ChartFrame::Space: {
            // Only observers off the Earth draw these frames, and their
            // places are referred to the mean equator and ecliptic of J2000.
            const astro::EclipticAngles e =
                astro::EquatorialToEcliptic(declination, rightAscension, J2000Obliquity());
            return {e.latitude, e.longitude};
        }
        case ChartFrame::Equatorial:
            break;
    }
    return {declination, rightAscension};
}

Projection ProjectEclipticPlace(const ChartContext& ctx, double latitude, double longitude) {
    if (ctx.frame == ChartFrame::Space) {
        // The solar-system view places sky points on a sphere of radius kCelestialSphereAu around
        // the Sun.
        return ProjectSpacePoint(ctx, astro::UnitVector(latitude, longitude) * kCelestialSphereAu);
    }
    if (ctx.frame == ChartFrame::Ecliptic) return ProjectFrameAngles(ctx, latitude, longitude);
    const astro::EquatorialAngles e =
        astro::EclipticToEquatorial(latitude, longitude, ctx.instant->trueObliquity);
    return ProjectApparentPlace(ctx, e.rightAscension, e.declination);
}

Projection ProjectApparentPlace(const ChartContext& ctx, double rightAscension,
                                double declination) {
    if (ctx.frame == ChartFrame::Horizontal) {
        // Through the horizon matrix and the refraction table: the same
        // place as the horizontal conversion, at a fraction of the cost.
        const StarFrame& f = ctx.starFrame;
        astro::Vector3 h = f.equatorToHorizon * astro::UnitVector(declination, rightAscension);
        if (f.refraction) h = Refract(*f.refraction, h);
        return ProjectFrameVector(ctx, f.centre * h);
    }
    const FrameAngles a = FrameAnglesOfApparentPlace(ctx, rightAscension, declination);
    if (ctx.frame == ChartFrame::Space) {
        return ProjectSpacePoint(ctx,
                                 astro::UnitVector(a.latitude, a.longitude) * kCelestialSphereAu);
    }
    return ProjectFrameAngles(ctx, a.latitude, a.longitude);
}

Projection ProjectCatalogPlace(const ChartContext& ctx, double rightAscension, double declination) {
    if (ctx.frame != ChartFrame::Space) {
        // The star frame carries a J2000 place to the chart exactly as the
        // apparent place of a fixed object and the horizontal conversion do.
        return ProjectStarFast(ctx, astro::UnitVector(declination, rightAscension));
    }
    // Off the Earth the catalogue places are used as they are, in the J2000
    // ecliptic.
    const astro::EclipticAngles e =
        astro::EquatorialToEcliptic(declination, rightAscension, J2000Obliquity());
    return ProjectEclipticPlace(ctx, e.latitude, e.longitude);
}

}  // namespace vantor::chart
