// The position record of one object of the sky (BodyState), filled by the
// position pipelines of the Sun, the Moon, the planets (solar/positions.h)
// and later the satellites, minor bodies, stars and deep-sky objects; and
// the (kind, index) pair that names any object of the chart (ObjectRef),
// which also names the body the observer stands on (ObserverBody).
#pragma once

#include "astro/instant_context.h"
#include "astro/vector.h"

namespace vantor::solar {

enum class ObjectKind : int {
    Sun = 0,
    Planet = 1,     // index: PlanetIndex
    MinorBody = 2,  // index: entry of the orbit database
    Moon = 10,
    MarsSatellite = 11,  // 11..16 index: the satellite's number within its planet
    JupiterSatellite = 12,
    SaturnSatellite = 13,
    UranusSatellite = 14,
    NeptuneSatellite = 15,
    PlutoSatellite = 16,
    NamedStar = 20,  // index: into the named-star index
    Star = 21,       // index: StarNumber
    DeepSky = 30,    // index: record number in the deep-sky catalogue
};

struct ObjectRef {
    ObjectKind kind = ObjectKind::Sun;
    int index = 0;  // ignored for the Sun and the Moon; -1: no object

    bool operator==(const ObjectRef&) const = default;
};

// The body the observer stands on: the Sun's centre, a planet, the Moon, a
// satellite or a minor body. The normal case is the Earth, (Planet, 2).
using ObserverBody = ObjectRef;

inline constexpr ObserverBody kObserverOnEarth{ObjectKind::Planet, 2};

constexpr bool IsOnEarth(const ObserverBody& observer) {
    return observer == kObserverOnEarth;
}

// Angles are radians, distances AU unless said otherwise. Fields a pipeline
// does not compute keep their previous values; pipelines start from a fresh
// record where that matters.
struct BodyState {
    // The instant and observer this record was last computed for.
    const astro::InstantContext* context = nullptr;

    // Seen from the Sun: r, ecliptic latitude and longitude. For the Sun
    // itself its geocentric triple.
    astro::SphericalTriple heliocentric;
    // Seen from the observer: Δ, ecliptic latitude and longitude, after
    // precession and nutation as set, before aberration.
    astro::SphericalTriple geocentric;
    // The apparent place after every correction that is switched on.
    double rightAscension = 0.0;  // [0, 2π)
    double declination = 0.0;
    // The distance from the observer: from the site when the topocentric
    // correction is on, else from the observer body's centre.
    double distance = 0.0;
    // Horizontal coordinates for the context's site (FillHorizontal);
    // azimuth from the south through the west.
    double altitude = 0.0;
    double azimuth = 0.0;

    // The instant the light left the body, Julian centuries TT: the
    // physical data below are for this instant.
    double lightTimeCenturiesTT = 0.0;

    // Phase and brightness.
    double elongation = 0.0;           // angle Sun-observer-body
    double phaseAngle = 0.0;           // angle Sun-body-observer
    double illuminatedFraction = 0.0;  // of the disc, 0..1
    double phaseArgument = 0.0;        // the Moon: λ − λ☉ in [0, 2π), 0 new, π full
    double magnitude = 0.0;

    // Size and orientation.
    double equatorialRadius = 0.0;    // km
    double polarRadius = 0.0;         // km
    double equatorialDiameter = 0.0;  // apparent
    double polarDiameter = 0.0;       // apparent
    double poleAngle = 0.0;           // position angle of the north pole, equatorial frame
    double brightLimbAngle = 0.0;     // position angle of the bright limb's midpoint
    double chartPoleAngle = 0.0;      // the same two in the chart's frame
    double chartBrightLimbAngle = 0.0;
    double centralMeridian = 0.0;      // sub-observer longitude, in the body's convention
    double subObserverLatitude = 0.0;  // planetocentric
    double subSolarLatitude = 0.0;     // planetocentric
    double subSolarLongitude = 0.0;

    // The Earth's shadow only: apparent diameters at the Moon's distance.
    double umbraDiameter = 0.0;
    double penumbraDiameter = 0.0;

    // Planets and the Moon: the heliocentric vector turned into the
    // equatorial frame (for the physical data). The Sun: its corrected
    // geocentric equatorial vector.
    astro::Vector3 equatorialVector;
};

}  // namespace vantor::solar
