/*
 * Turns a body's record into a GlobeScene, renders it with RenderGlobe and blends the image onto
 * the chart at the body's position. DrawTexturedGlobe returns false before drawing anything when
 * the body has no physical identity, no surface map or no rotation elements, so the caller can
 * fall back to a plain disc. Once the scene is built it returns true. The viewing direction, sky
 * axes and body axes share one frame, and the planet's satellites among `others` become shadow
 * casters in kilometres.
 */
#include "chart/globe_layer.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "catalog/surface_maps.h"
#include "chart/globe.h"
#include "solar/physical.h"
#include "solar/physical_data.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::chart {
namespace {

using astro::Vector3;

std::optional<solar::BodyId> BodyIdOf(const solar::ObjectRef& ref) {
    return solar::PhysicalBodyOf(ref);
}

// A zero vector comes back unchanged rather than being divided by zero, so callers get a zero
// direction instead of NaNs.
Vector3 Unit(const Vector3& v) {
    const double l = astro::Length(v);
    return l > 0 ? v / l : v;
}

}  // namespace

bool DrawTexturedGlobe(const ChartContext& ctx, const GlobeBody& body, Projection at, double radius,
                       PointF northOnChart, PointF eastOnChart, std::span<const GlobeBody> others,
                       const std::optional<astro::Vector3>& sight) {
    const std::optional<solar::BodyId> id = BodyIdOf(body.ref);
    if (!id) return false;
    const int mapBody = catalog::SurfaceMapBody(id->planet, id->satellite);
    const catalog::SurfaceMap* map = catalog::GetSurfaceMap(mapBody);
    if (!map) return false;
    const solar::BodyState& s = *body.state;
    const std::optional<solar::RotationState> rotation =
        solar::RotationElements(*id, s.lightTimeCenturiesTT);
    if (!rotation) return false;

    // Everything in the frame of the record's apparent places: of date for
    // an observer on the Earth, J2000 for one elsewhere.
    const astro::RotationMatrix frame =
        ctx.observerOnEarth ? solar::ApparentFrameFromJ2000(*ctx.instant) : astro::RotationMatrix{};
    GlobeScene scene;
    scene.radiusPixels = radius;
    scene.radiusKm = s.equatorialRadius;
    // Flattening from the two radii: 71492 and 66854 km give 1 − 66854/71492 ≈ 0.065. A zero
    // equatorial radius is treated as a sphere.
    scene.flattening = s.equatorialRadius > 0 ? 1.0 - s.polarRadius / s.equatorialRadius : 0.0;
    const Vector3 u = sight ? Unit(*sight) : astro::UnitVector(s.declination, s.rightAscension);
    // Right ascension and declination are recovered from the unit vector; clamping z keeps asin
    // defined when rounding pushes it just past ±1.
    const double ra = std::atan2(u.y, u.x), dec = std::asin(std::clamp(u.z, -1.0, 1.0));
    // u points from the viewer to the body, so the observer lies along its negative.
    scene.towardsObserver = -u;
    // North and east are the derivatives of the direction with respect to declination and right
    // ascension: at ra = 0, dec = 0 north is (0, 0, 1) and east is (0, 1, 0).
    scene.skyNorth = {-std::sin(dec) * std::cos(ra), -std::sin(dec) * std::sin(ra), std::cos(dec)};
    scene.skyEast = {-std::sin(ra), std::cos(ra), 0.0};
    scene.bodyAxes = frame * solar::BodyFrame(*rotation);
    // The Sun's direction is the negated equatorial vector. The Sun itself gets none, so it is not
    // shaded.
    if (body.ref.kind != solar::ObjectKind::Sun) scene.towardsSun = Unit(-s.equatorialVector);
    scene.chartNorth = northOnChart;
    scene.chartEast = eastOnChart;
    scene.map = map;
    if (mapBody == catalog::SurfaceMapBody(2, -1))
        scene.nightMap = catalog::GetSurfaceMap(77);  // the Earth's lights
    scene.rings = body.ref.kind == solar::ObjectKind::Planet && body.ref.index == 5;

    // The planet's satellites, where they stand, cast their shadows.
    if (body.ref.kind == solar::ObjectKind::Planet) {
        for (const GlobeBody& other : others) {
            const auto satellite = solar::SatelliteOfObject(other.ref);
            if (!satellite || satellite->planet != body.ref.index) continue;
            const Vector3 offset =
                (other.state->equatorialVector - s.equatorialVector) * astro::kAstronomicalUnitKm;
            scene.shadowCasters.push_back({offset, other.state->equatorialRadius});
        }
    }

    // The chart rectangle is shifted so that the body's centre pixel is the origin, the frame in
    // which RenderGlobe clips and places its image.
    const Rect clip{-at.x, -at.y, ctx.width, ctx.height};
    const GlobeImage image = RenderGlobe(scene, clip);
    // A globe wholly outside the clip yields no pixels; it still reports success so that the
    // caller does not draw the plain disc instead.
    if (image.argb.empty()) return true;
    ctx.raster->DrawImage(ctx.chart.left + at.x + image.left, ctx.chart.top + at.y + image.top,
                          image.width, image.height, image.argb);
    return true;
}

}  // namespace vantor::chart
