// Solar and lunar eclipses: their type, the instant and place of greatest
// eclipse, the contacts, the magnitudes of a lunar eclipse, and for a
// central solar eclipse the point of the central line on the Earth at any
// instant with the duration of totality or annularity there.
//
// Geometry: the geocentric apparent Sun and Moon (light time, aberration,
// nutation; TT arguments), fitted over the eclipse's day (ApparentTrack).
// Solar: the shadow cones of the fundamental plane, lengths in Earth
// equatorial radii with the Earth's polar axis stretched by 1/0.996633 so
// that the Earth is a unit sphere; the Moon's radius 0.2725076 (IAU) for
// the penumbra and 0.272281 for the umbra (the smaller value of the NASA
// canon, for the valleys of the limb). Lunar: the Earth's radius at
// latitude 45° (0.998340 of the equatorial one) enlarged by 1/85 for its
// atmosphere (Danjon's rule, as the French almanac has it).
// Contacts and greatest eclipse are refined to 0.05 s.
//
// Accuracy for 2000-2030 (tests/events/eclipses_test.cpp): contacts within
// two minutes and the greatest-eclipse point within 0.5° of Swiss
// Ephemeris; central durations within 10 s.
#pragma once

#include <optional>
#include <stop_token>
#include <vector>

#include "astro/vector.h"
#include "events/search.h"
#include "events/sky.h"

namespace vantor::events {

// Solar eclipse type codes.
enum SolarEclipseType : unsigned {
    kNoSolarEclipse = 0,
    kPartialSolar = 1,
    kNonCentralAnnular = 2,
    kNonCentralTotal = 3,
    kCentralAnnular = 4,
    kCentralTotal = 5,
};
// Lunar eclipse type codes.
enum LunarEclipseType : unsigned {
    kNoLunarEclipse = 0,
    kPartialPenumbral = 1,
    kTotalPenumbral = 2,
    kPartialUmbral = 3,
    kTotalUmbral = 4,
};

// The shadow of the Moon at one instant.
struct ShadowGeometry {
    unsigned type = kNoSolarEclipse;
    double axisDistance = 0.0;      // m: the axis from the Earth's centre, Earth radii
    double penumbraDiameter = 0.0;  // on the fundamental plane
    double umbraSize = 0.0;         // at the surface point when central, else on the plane;
                                    // negative: total
    astro::Vector3 axis;            // unit, from the Sun towards the Moon (stretched frame)
    astro::Vector3 surfacePoint;    // where the axis meets the Earth (central only), Earth radii,
                                    // equatorial of date
};

// The geometry for geocentric equatorial vectors of the Sun and the Moon
// (AU, equator of date).
ShadowGeometry SolarEclipseGeometry(const astro::Vector3& sun, const astro::Vector3& moon);

struct SolarEclipse {
    unsigned type = kNoSolarEclipse;  // at greatest eclipse
    bool hybrid = false;              // central, total somewhere and annular elsewhere
    Instant greatest;                 // the axis closest to the Earth's centre
    Instant begin, end;               // first and last contact of the penumbra with the Earth
    std::optional<Instant> centralBegin, centralEnd;  // the axis meets the Earth
    std::optional<Instant> umbraBegin, umbraEnd;      // the umbra (or antumbra) touches it
    double latitude = 0.0;                            // of greatest eclipse, geographic, radians
    double longitude = 0.0;                           // east, (−π, π]
    double centralDurationSeconds = 0.0;              // at the greatest eclipse, 0 when not central
    double magnitude = 0.0;                           // greatest, fraction of the Sun's diameter
};

struct LunarEclipse {
    unsigned type = kNoLunarEclipse;
    Instant greatest;  // the Moon's centre closest to the shadow's axis
    double penumbralMagnitude = 0.0;
    double umbralMagnitude = 0.0;
    // Contacts: the penumbra, the umbra outside, the umbra inside (total).
    std::optional<Instant> p1, u1, u2, u3, u4, p4;
};

// The solar eclipse of a new moon (given within a few hours), if any.
std::optional<SolarEclipse> SolarEclipseNear(const Instant& newMoon);
// The lunar eclipse of a full moon (given within a few hours), if any.
std::optional<LunarEclipse> LunarEclipseNear(const Instant& fullMoon);

struct Eclipses {
    std::vector<SolarEclipse> solar;
    std::vector<LunarEclipse> lunar;
};
// Every eclipse whose greatest instant lies in the window.
Search<Eclipses> EclipsesIn(Window window, std::stop_token stop = {});

// The point of the central line at an instant.
struct CentralLinePoint {
    unsigned type = kNoSolarEclipse;  // the geometry's type; the point only for 4 and 5
    double longitude = 0.0;           // east, (−π, π]
    double latitude = 0.0;            // geographic
    double durationSeconds = 0.0;     // of totality or annularity there
};

// The central line of a solar eclipse, its northern and southern limits
// (the edges of the umbra's path), at a step through the central phase.
struct EclipsePathPoint {
    Instant at;
    double longitude = 0.0;
    double latitude = 0.0;
};
struct EclipsePath {
    std::vector<EclipsePathPoint> central, north, south;
};

// A view of one eclipse's geometry: the Sun and the Moon fitted over a
// window about the syzygy, read at any instant within it.
class EclipseSky {
  public:
    // A window of 0.7 day about the instant. None when the bodies cannot be
    // placed (no series).
    static std::optional<EclipseSky> Around(const Instant& syzygy);

    ShadowGeometry ShadowAt(const Instant& t) const;
    CentralLinePoint CentralPointAt(const Instant& t) const;
    EclipsePath Path(const SolarEclipse& e, double stepMinutes) const;
    Window window() const { return window_; }

    // Geocentric apparent places, equatorial of date, AU.
    astro::Vector3 SunAt(const Instant& t) const { return sun_.GeocentricAt(t.julianDayUT); }
    astro::Vector3 MoonAt(const Instant& t) const { return moon_.GeocentricAt(t.julianDayUT); }
    // Greenwich apparent sidereal time, radians.
    double SiderealTimeAt(const Instant& t) const;

  private:
    Window window_;
    ApparentTrack sun_, moon_;
    double trueObliquity_ = 0.0, nutationLongitude_ = 0.0;
};

}  // namespace vantor::events
