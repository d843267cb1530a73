// Lit, textured globes of the Sun, the Moon, the planets and the large
// satellites, and Saturn's rings, rendered pixel by pixel into an image that
// the solar-system layer blends onto the chart.
//
// Every pixel of the body's disc is traced back onto the body's ellipsoid
// (seen from afar, rays are parallel), turned into the body's own frame with
// its rotation elements (pole and prime meridian), and looked up in its
// surface map by planetocentric latitude and east longitude; the Sun's
// direction shades it (the terminator and the phase follow by themselves),
// shadows of the planet's satellites and of the rings darken it. The rings
// are a plane in the body's equator, in front of or behind the globe as the
// ray meets them, and in the planet's shadow where the Sun's ray from them
// meets the globe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "astro/vector.h"
#include "catalog/surface_maps.h"
#include "chart/raster.h"

namespace vantor::chart {

struct GlobeShadowCaster {
    astro::Vector3 offsetKm;  // from the globe's centre, the frame of `GlobeScene::towardsObserver`
    double radiusKm = 0.0;
};

struct GlobeScene {
    double radiusPixels = 0.0;  // equatorial radius on the chart
    double radiusKm = 0.0;
    double flattening = 0.0;
    // In one equatorial frame (J2000 is close enough for a picture): the
    // unit vector from the body towards the observer and towards the Sun
    // (empty for the Sun itself, which shines), the sky's north and east
    // at the body, and the body's axes (columns: prime meridian, 90° east,
    // north pole).
    astro::Vector3 towardsObserver;
    std::optional<astro::Vector3> towardsSun;
    astro::Vector3 skyNorth, skyEast;
    astro::RotationMatrix bodyAxes;
    // The chart's pixel directions of the sky's north and east at the body.
    PointF chartNorth{0, -1}, chartEast{-1, 0};
    const catalog::SurfaceMap* map = nullptr;
    const catalog::SurfaceMap* nightMap = nullptr;  // the Earth's lights
    Rgb plainColour{200, 200, 200};                 // without a map
    bool rings = false;                             // Saturn's
    double ringLimbTilt = 0.0;
    std::vector<GlobeShadowCaster> shadowCasters;
};

struct GlobeImage {
    int left = 0, top = 0;  // relative to the body's centre pixel
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// Renders the scene, clipped to the chart rectangle given relative to the
// body's centre (pixels outside are not computed).
GlobeImage RenderGlobe(const GlobeScene& scene, const Rect& clipRelative);

// Saturn's rings in planet radii: inner and outer edges of the C, B and A
// rings (Cassini's division between B and A).
inline constexpr double kSaturnRingInner = 1.239;
inline constexpr double kSaturnRingOuter = 2.270;

}  // namespace vantor::chart
