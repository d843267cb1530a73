// The physical ephemeris: what an observer sees of a body whose position the
// pipelines have computed. Its size on the sky, phase and brightness, the
// sub-observer point (central meridian) and sub-solar point, and the
// position angles of the rotation axis and of the bright limb.
//
// The position pipelines call ComputePhysicalEphemeris once per body; the
// single steps are public for the satellite and minor-body pipelines and
// for tests. Vectors are rectangular equatorial coordinates in AU; angles
// are radians.
#pragma once

#include <optional>

#include "astro/instant_context.h"
#include "astro/vector.h"
#include "solar/physical_data.h"

namespace vantor::solar {

// Columns: the body's x axis (prime meridian on its equator), y axis and
// north pole, in J2000 equatorial coordinates. Rz(α0 + 90°)·Rx(90° − δ0)·Rz(W).
astro::RotationMatrix BodyFrame(const RotationState& rotation);

// The matrix that carries J2000 equatorial coordinates into the equatorial
// frame in which the pipelines give apparent vectors for this context: the
// J2000 ecliptic carried to the ecliptic of date when precession is on,
// turned by Δψ when nutation is on, and raised by the true obliquity.
astro::RotationMatrix ApparentFrameFromJ2000(const astro::InstantContext& context);

// A point on a body's surface, below the observer or the Sun.
struct SurfacePoint {
    astro::Vector3 pole;                   // the body's north pole, unit vector
    double planetocentricLatitude = 0.0;   // from the body's centre
    double planetocentricLongitude = 0.0;  // counted eastward, [0, 2π)
    double planetographicLatitude = 0.0;   // of the normal to the body's ellipsoid
    double longitude = 0.0;                // in the body's own convention, [0, 2π)
};

// The point of the body's surface that faces a viewer. bodyPosition is the
// body's position seen from the viewer (observer or Sun), in the frame whose
// orientation of the body is bodyFrame. A viewer at the body's centre sees no
// point: all angles are 0.
SurfacePoint SubPoint(const astro::Vector3& bodyPosition, LongitudeSense sense,
                      const astro::RotationMatrix& bodyFrame, double flattening);
// The same with the body frame of the rotation elements (J2000 vectors).
SurfacePoint SubPoint(const astro::Vector3& bodyPosition, LongitudeSense sense,
                      const RotationState& rotation, double flattening);

struct PhaseAngles {
    double elongation = 0.0;           // Sun–observer–body
    double phaseAngle = 0.0;           // Sun–body–observer
    double illuminatedFraction = 1.0;  // of the disc's area
};

// From the sides of the Sun–body–observer triangle: r the body's distance from
// the Sun, Δ from the observer, R the Sun's from the observer (AU). Sides
// that do not quite close a triangle by rounding give 0 or 180°, not NaN.
PhaseAngles PhaseGeometry(double r, double delta, double R);
// The same from the two vectors, which always close the triangle: the body
// seen from the Sun and seen from the observer, in one frame.
PhaseAngles PhaseGeometry(const astro::Vector3& heliocentric, const astro::Vector3& fromObserver);

struct ApparentSize {
    double equatorial = 0.0;  // radians
    double polar = 0.0;       // radians
};

// The apparent equatorial diameter at distance Δ (AU), and the apparent
// polar diameter of the ellipsoid seen from planetocentric latitude D. An
// observer inside the body sees it fill the sky (π).
ApparentSize ApparentDiameters(double radiusKm, double flattening, double distance,
                               double subObserverLatitude);

// Visual magnitude at distances r and Δ (AU) and phase angle i. For Saturn,
// ringLatitude is the planetocentric latitude of the observer (the tilt of
// the rings towards them) and ringLongitudeDifference the difference of the
// planetocentric longitudes of the Sun and the observer; other bodies ignore
// both. Empty for an unknown body.
std::optional<double> VisualMagnitude(BodyId body, double r, double delta, double phaseAngle,
                                      double ringLatitude = 0.0,
                                      double ringLongitudeDifference = 0.0);

// Position angle, at the place of direction p on the sky, of the direction
// v: counted from the north through the east, [0, 2π); 0 when undefined.
double PositionAngle(const astro::Vector3& p, const astro::Vector3& v);

// The chart frames in which orientation angles are also given.
enum class ChartFrame { Equatorial = 0, Horizontal = 1, Ecliptic = 2 };

struct DiscOrientation {
    double axis = 0.0;        // position angle of the north pole
    double brightLimb = 0.0;  // position angle of the midpoint of the bright limb
    // The same two angles in the chart's frame: from the zenith towards the
    // east-facing side in the horizontal frame, from the ecliptic north pole
    // in the ecliptic frame.
    double chartAxis = 0.0;
    double chartBrightLimb = 0.0;
};

// apparent: the body seen from the observer; pole: its north pole;
// heliocentric: the body seen from the Sun; all equatorial of the context.
DiscOrientation OrientationAngles(const astro::InstantContext& context,
                                  const astro::Vector3& apparent, const astro::Vector3& pole,
                                  const astro::Vector3& heliocentric, ChartFrame frame);

// What a position pipeline knows of a body when its place is computed.
struct BodyGeometry {
    double centuriesTT = 0.0;  // when the light left the body
    // The body seen from the observer, in the frame of the apparent places,
    // as corrected for display (used for directions).
    astro::Vector3 apparent;
    // The body seen from the observer without aberration, in the same frame:
    // its length is the observer distance used for sizes and magnitudes.
    astro::Vector3 geometric;
    // The body seen from the Sun in the same frame; zero for the Sun.
    astro::Vector3 heliocentric;
    // J2000 equatorial to the frame of the three vectors.
    astro::RotationMatrix frameFromJ2000;
};

struct PhysicalEphemeris {
    BodyFigure figure;
    ApparentSize diameters;
    // Not for the Sun.
    bool hasPhase = false;
    PhaseAngles phase;
    bool hasMagnitude = false;
    double magnitude = 0.0;
    // For bodies with a rotation model: the rotation elements at the
    // light-time-corrected instant, the sub-observer point (its longitude is
    // the central meridian), the sub-solar point (not for the Sun) and the
    // position angle of the axis.
    bool hasRotation = false;
    RotationState rotation;
    SurfacePoint subObserver;
    SurfacePoint subSolar;
    DiscOrientation orientation;
};

// The physical ephemeris of a body in the order the pipelines need it:
// figure, rotation at the light-time instant, sub-solar and sub-observer
// points, phase, magnitude, orientation and apparent diameters. Empty for an
// unknown body.
std::optional<PhysicalEphemeris> ComputePhysicalEphemeris(
    BodyId body, const BodyGeometry& geometry, const astro::InstantContext& context,
    ChartFrame frame = ChartFrame::Equatorial);

}  // namespace vantor::solar
