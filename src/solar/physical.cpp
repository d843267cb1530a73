#include "solar/physical.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/precession.h"
#include "astro/settings.h"

namespace vantor::solar {
namespace {

using astro::kPi;
using astro::kRadiansToDegrees;
using astro::kTwoPi;
using astro::NormalizeAngle;
using astro::Vector3;

// The angle between two vectors; atan2 keeps it accurate near 0 and 180°,
// where acos of a dot product loses half its digits.
double AngleBetween(const Vector3& a, const Vector3& b) {
    return std::atan2(astro::Length(astro::Cross(a, b)), astro::Dot(a, b));
}

double ClampedAcos(double c) {
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// An equatorial vector of date in the horizontal frame of the site: x to
// the south point, y to the west, z to the zenith (azimuths from the south
// through the west).
Vector3 ToHorizontal(const Vector3& v, double siderealTime, double sinLatitude,
                     double cosLatitude) {
    // Longitude −H in the frame of the local meridian; flip y for H = θ − α.
    const Vector3 m = astro::RotateAboutZ(v, -siderealTime);
    const Vector3 u{m.x, -m.y, m.z};
    return {sinLatitude * u.x - cosLatitude * u.z, u.y, cosLatitude * u.x + sinLatitude * u.z};
}

}  // namespace

astro::RotationMatrix BodyFrame(const RotationState& rotation) {
    return astro::RotationAboutZ(rotation.poleRightAscension + kPi / 2) *
           astro::RotationAboutX(kPi / 2 - rotation.poleDeclination) *
           astro::RotationAboutZ(rotation.primeMeridian);
}

astro::RotationMatrix ApparentFrameFromJ2000(const astro::InstantContext& context) {
    const auto& settings = astro::ActiveCorrections();
    astro::RotationMatrix m = astro::RotationAboutX(-astro::MeanObliquity(0.0));
    if (settings.ApplyPrecession) m = context.eclipticFromJ2000 * m;
    if (settings.ApplyNutation) m = astro::RotationAboutZ(context.nutationLongitude) * m;
    return astro::RotationAboutX(context.trueObliquity) * m;
}

SurfacePoint SubPoint(const Vector3& bodyPosition, LongitudeSense sense,
                      const astro::RotationMatrix& bodyFrame, double flattening) {
    SurfacePoint point;
    point.pole = {bodyFrame(0, 2), bodyFrame(1, 2), bodyFrame(2, 2)};
    // The viewer seen from the body, in the body's own axes.
    const Vector3 viewer = -astro::TransposedTimes(bodyFrame, bodyPosition);
    const double distance = astro::Length(viewer);
    if (!(distance > 0.0)) return point;
    const double latitude = std::asin(std::clamp(viewer.z / distance, -1.0, 1.0));
    const double eastLongitude = NormalizeAngle(std::atan2(viewer.y, viewer.x));
    const double squash = (1.0 - flattening) * (1.0 - flattening);
    point.planetocentricLatitude = latitude;
    point.planetocentricLongitude = eastLongitude;
    // tan φ' = tan φ / (1 − f)², written so that the poles stay finite.
    point.planetographicLatitude = std::atan2(std::sin(latitude), squash * std::cos(latitude));
    point.longitude =
        sense == LongitudeSense::East ? eastLongitude : NormalizeAngle(kTwoPi - eastLongitude);
    return point;
}

SurfacePoint SubPoint(const Vector3& bodyPosition, LongitudeSense sense,
                      const RotationState& rotation, double flattening) {
    return SubPoint(bodyPosition, sense, BodyFrame(rotation), flattening);
}

PhaseAngles PhaseGeometry(double r, double delta, double R) {
    PhaseAngles phase;
    if (delta * R > 0.0) {
        phase.elongation = ClampedAcos((delta * delta + R * R - r * r) / (2.0 * delta * R));
    }
    if (delta * r > 0.0) {
        phase.phaseAngle = ClampedAcos((delta * delta + r * r - R * R) / (2.0 * delta * r));
    }
    phase.illuminatedFraction = (1.0 + std::cos(phase.phaseAngle)) / 2.0;
    return phase;
}

PhaseAngles PhaseGeometry(const Vector3& heliocentric, const Vector3& fromObserver) {
    PhaseAngles phase;
    // At the body the Sun lies along −heliocentric and the observer along
    // −fromObserver; at the observer the Sun lies along fromObserver −
    // heliocentric.
    phase.phaseAngle = AngleBetween(heliocentric, fromObserver);
    phase.elongation = AngleBetween(fromObserver - heliocentric, fromObserver);
    phase.illuminatedFraction = (1.0 + std::cos(phase.phaseAngle)) / 2.0;
    return phase;
}

ApparentSize ApparentDiameters(double radiusKm, double flattening, double distance,
                               double subObserverLatitude) {
    const double distanceKm = distance * astro::kAstronomicalUnitKm;
    const auto angularDiameter = [distanceKm](double radius) {
        return distanceKm > radius ? 2.0 * std::asin(radius / distanceKm) : kPi;
    };
    // The outline of the ellipsoid seen from latitude D has the semi-axes a
    // and a·sqrt(sin²D + (1 − f)²cos²D).
    // A sphere's outline is a circle, whatever sin² + cos² rounds to.
    if (flattening == 0.0) return {angularDiameter(radiusKm), angularDiameter(radiusKm)};
    const double s = std::sin(subObserverLatitude);
    const double c = std::cos(subObserverLatitude) * (1.0 - flattening);
    return {angularDiameter(radiusKm), angularDiameter(radiusKm * std::sqrt(s * s + c * c))};
}

std::optional<double> VisualMagnitude(BodyId body, double r, double delta, double phaseAngle,
                                      double ringLatitude, double ringLongitudeDifference) {
    const std::optional<MagnitudeLaw> law = BodyMagnitudeLaw(body);
    if (!law || !(r > 0.0) || !(delta > 0.0)) return std::nullopt;
    const double x = std::abs(phaseAngle) * kRadiansToDegrees / 100.0;
    double m = law->absolute +
               x * (law->phase1 + x * (law->phase2 + x * (law->phase3 + x * law->phase4))) +
               5.0 * std::log10(r * delta);
    if (body == PlanetBody(kSaturnPlanet)) {
        // The rings: brighter the wider they open towards the observer, and
        // a little fainter the more the Sun lights them from another side.
        double u = NormalizeAngle(ringLongitudeDifference) * kRadiansToDegrees / 100.0;
        if (u > 1.8) u = std::abs(u - 3.6);
        const double sinB = std::sin(ringLatitude);
        m += 4.4 * u - 2.6 * std::abs(sinB) + 1.25 * sinB * sinB;
    }
    return m;
}

double PositionAngle(const Vector3& p, const Vector3& v) {
    const double length = astro::Length(p);
    if (!(length > 0.0)) return 0.0;
    const double numerator = p.x * v.y - p.y * v.x;
    const double denominator =
        ((p.x * p.x + p.y * p.y) * v.z - p.x * p.z * v.x - p.y * p.z * v.y) / length;
    if (numerator == 0.0 && denominator == 0.0) return 0.0;
    return NormalizeAngle(std::atan2(numerator, denominator));
}

DiscOrientation OrientationAngles(const astro::InstantContext& context, const Vector3& apparent,
                                  const Vector3& pole, const Vector3& heliocentric,
                                  ChartFrame frame) {
    DiscOrientation o;
    const Vector3 towardsSun = -heliocentric;
    o.axis = PositionAngle(apparent, pole);
    o.brightLimb = PositionAngle(apparent, towardsSun);
    o.chartAxis = o.axis;
    o.chartBrightLimb = o.brightLimb;
    if (frame == ChartFrame::Horizontal && context.observer != nullptr) {
        const auto horizontal = [&](const Vector3& v) {
            return ToHorizontal(v, context.siderealTime, context.observer->sinLatitude(),
                                context.observer->cosLatitude());
        };
        // Azimuths grow westward: negate to count towards the east-facing side
        // as the equatorial angles do.
        const Vector3 place = horizontal(apparent);
        o.chartAxis = NormalizeAngle(-PositionAngle(place, horizontal(pole)));
        o.chartBrightLimb = NormalizeAngle(-PositionAngle(place, horizontal(towardsSun)));
    } else if (frame == ChartFrame::Ecliptic) {
        const double obliquity = context.meanObliquity;
        const Vector3 place = astro::RotateAboutX(apparent, -obliquity);
        o.chartAxis = PositionAngle(place, astro::RotateAboutX(pole, -obliquity));
        o.chartBrightLimb = PositionAngle(place, astro::RotateAboutX(towardsSun, -obliquity));
    }
    return o;
}

std::optional<PhysicalEphemeris> ComputePhysicalEphemeris(BodyId body, const BodyGeometry& geometry,
                                                          const astro::InstantContext& context,
                                                          ChartFrame frame) {
    const std::optional<BodyFigure> figure = BodyRadius(body);
    if (!figure) return std::nullopt;
    const bool isSun = body == kSun;
    PhysicalEphemeris e;
    e.figure = *figure;

    if (const std::optional<RotationState> rotation =
            RotationElements(body, geometry.centuriesTT)) {
        // The body's axes carried into the frame of the vectors: precession
        // and nutation turn the prime meridian's origin as well as the pole.
        const astro::RotationMatrix bodyFrame = geometry.frameFromJ2000 * BodyFrame(*rotation);
        const LongitudeSense sense = PlanetographicLongitudeSense(body, *rotation);
        e.hasRotation = true;
        e.rotation = *rotation;
        e.subObserver = SubPoint(geometry.geometric, sense, bodyFrame, figure->flattening);
        if (!isSun) {
            e.subSolar = SubPoint(geometry.heliocentric, sense, bodyFrame, figure->flattening);
        }
        e.orientation = OrientationAngles(context, geometry.apparent, e.subObserver.pole,
                                          geometry.heliocentric, frame);
    } else {
        // No axis to show; the bright limb still faces the Sun.
        e.orientation = OrientationAngles(context, geometry.apparent, {0.0, 0.0, 1.0},
                                          geometry.heliocentric, frame);
    }

    const double delta = astro::Length(geometry.geometric);
    double r = delta;  // the Sun's magnitude law takes r = Δ
    if (!isSun) {
        e.hasPhase = true;
        e.phase = PhaseGeometry(geometry.heliocentric, geometry.geometric);
        r = astro::Length(geometry.heliocentric);
    }
    // Saturn's rings open towards the observer by the planetocentric latitude
    // of the observer, not of the Sun.
    const double ringLongitudeDifference =
        e.subSolar.planetocentricLongitude - e.subObserver.planetocentricLongitude;
    if (const std::optional<double> m =
            VisualMagnitude(body, r, delta, e.phase.phaseAngle,
                            e.subObserver.planetocentricLatitude, ringLongitudeDifference)) {
        e.hasMagnitude = true;
        e.magnitude = *m;
    }
    e.diameters = ApparentDiameters(figure->equatorialRadiusKm, figure->flattening, delta,
                                    e.subObserver.planetocentricLatitude);
    return e;
}

}  // namespace vantor::solar
