/*
 * Computes the place of an orbit-database body for one instant and writes it into a
 * solar::BodyState. ComputeOrbitBody takes the Earth path through the frame of date, nutation and
 * ApplyObserverMotion, and hands any other observer to ComputeFromElsewhere, which works with
 * plain J2000 vector differences. Both paths take one light-time step, set body.context, store the
 * spherical place with FinishApparentPlace and finish in AddPhysicalData. Settings() is read
 * afresh at each step.
 */
#include "minor/pipeline.h"

#include <cmath>
#include <limits>

#include "astro/precession.h"
#include "astro/settings.h"
#include "minor/magnitude.h"
#include "solar/physical.h"
#include "solar/positions.h"
#include "solar/state.h"

namespace vantor::minor {
namespace {

using astro::Vector3;

// The settings in force on this thread: a search puts its own in place.
const astro::CorrectionSettings& Settings() {
    return astro::ActiveCorrections();
}

// Mean obliquity at T = 0, i.e. at J2000; the function-local static computes it once, with
// thread-safe initialisation.
double ObliquityJ2000() {
    static const double obliquity = astro::MeanObliquity(0.0);
    return obliquity;
}

// Phase, size, magnitude and tail from the three vectors of one frame: the
// body seen from the Sun, from the observer without aberration, and its
// apparent place.
void AddPhysicalData(solar::BodyState& body, const OrbitDataDisk& record,
                     const Vector3& heliocentric, const Vector3& geometric, const Vector3& apparent,
                     const astro::InstantContext& context, TailDirection* tail) {
    const solar::PhaseAngles phase = solar::PhaseGeometry(heliocentric, geometric);
    body.elongation = phase.elongation;
    body.phaseAngle = phase.phaseAngle;
    body.illuminatedFraction = phase.illuminatedFraction;
    const double r = astro::Length(heliocentric);
    const double delta = astro::Length(geometric);
    body.magnitude = MinorBodyMagnitude(record, r, delta, phase.phaseAngle)
                         .value_or(std::numeric_limits<double>::quiet_NaN());
    // The body is sized as a sphere: diameter 10 gives radius 5 for both radii, and a zero or
    // negative diameter gives 0.
    const double radius = record.diameter > 0 ? 0.5 * record.diameter : 0.0;
    const solar::ApparentSize size = solar::ApparentDiameters(radius, 0.0, delta, 0.0);
    body.equatorialRadius = body.polarRadius = radius;
    body.equatorialDiameter = size.equatorial;
    body.polarDiameter = size.polar;
    const solar::DiscOrientation lit = solar::OrientationAngles(
        context, apparent, apparent, heliocentric, solar::gOrientationFrame);
    body.brightLimbAngle = lit.brightLimb;
    body.chartBrightLimbAngle = lit.chartBrightLimb;
    if (tail) {
        // The tail points away from the Sun: the bright limb's direction
        // turned round.
        const solar::DiscOrientation away = solar::OrientationAngles(
            context, apparent, apparent, -heliocentric, solar::gOrientationFrame);
        tail->positionAngle = away.brightLimb;
        tail->chartPositionAngle = away.chartBrightLimb;
    }
}

void FinishApparentPlace(solar::BodyState& body, const Vector3& apparent, double distance) {
    const astro::SphericalTriple s = astro::SphericalFromRectangular(apparent);
    body.rightAscension = s.longitude;
    body.declination = s.latitude;
    body.distance = distance;
}

// Seen from another body: plain heliocentric differences with light time,
// on the mean ecliptic and equator of J2000.
bool ComputeFromElsewhere(solar::BodyState& body, const OrbitDataDisk& record,
                          const PreparedOrbit& orbit, const astro::InstantContext& context,
                          TailDirection* tail) {
    const double T = context.centuriesTT;
    const auto observer = solar::ObserverHeliocentric(solar::ActiveObserverBody(), T);
    // When the observer's body cannot be placed, body is left untouched and false is returned.
    if (!observer) return false;
    body.context = &context;
    const double jd = context.julianDayTT;
    Vector3 P = orbit.PositionAt(jd);
    Vector3 G = P - *observer;
    // One light-time step: the distance now gives tau in days, and the body is placed again at jd
    // - tau against the observer's present position; e.g. 2 AU gives tau = 2 *
    // kLightTimeDaysPerAu. tau is not iterated further.
    double tau = 0.0;
    if (Settings().ApplyLightTime) {
        tau = astro::Length(G) * astro::kLightTimeDaysPerAu;
        P = orbit.PositionAt(jd - tau);
        G = P - *observer;
    }
    body.lightTimeCenturiesTT = T - tau / astro::kDaysPerJulianCentury;
    body.heliocentric = astro::SphericalFromRectangular(P);
    body.geocentric = astro::SphericalFromRectangular(G);
    // The J2000 obliquity turns the J2000 ecliptic vectors into equatorial ones; this path applies
    // no precession, nutation or aberration.
    body.equatorialVector = astro::RotateAboutX(P, ObliquityJ2000());
    const Vector3 E = astro::RotateAboutX(G, ObliquityJ2000());
    FinishApparentPlace(body, E, body.geocentric.r);
    // E stands for both the geometric and the apparent vector, since nothing separates them here.
    AddPhysicalData(body, record, body.equatorialVector, E, E, context, tail);
    return true;
}

}  // namespace

bool ComputeOrbitBody(solar::BodyState& body, const OrbitDataDisk& record,
                      const PreparedOrbit& orbit, const astro::InstantContext& context,
                      TailDirection* tail) {
    if (!solar::IsOnEarth(solar::ActiveObserverBody())) {
        return ComputeFromElsewhere(body, record, orbit, context, tail);
    }
    // Elements and perihelion times are TT: the body moves on the TT scale.
    const double jd = context.julianDayTT;
    const double T = context.centuriesTT;
    const Vector3& S = context.sunOfDate;
    // Positions come out in the J2000 ecliptic; with precession on, eclipticFromJ2000 turns them
    // into the ecliptic of date before S is added.
    const auto heliocentricAt = [&](double julianDayTT) {
        const Vector3 P = orbit.PositionAt(julianDayTT);
        return Settings().ApplyPrecession ? context.eclipticFromJ2000 * P : P;
    };
    body.context = &context;
    Vector3 P = heliocentricAt(jd);
    Vector3 G = P + S;
    double tau = 0.0;
    if (Settings().ApplyLightTime) {
        // Where the body was when the light left it, seen from where the
        // Earth is now.
        tau = astro::Length(G) * astro::kLightTimeDaysPerAu;
        P = heliocentricAt(jd - tau);
        G = P + S;
    }
    body.lightTimeCenturiesTT = T - tau / astro::kDaysPerJulianCentury;
    body.heliocentric = astro::SphericalFromRectangular(P);
    // Nutation in longitude is a turn about the ecliptic pole, applied only after
    // body.heliocentric is stored, so that field stays without it.
    if (Settings().ApplyNutation) {
        G = astro::RotateAboutZ(G, context.nutationLongitude);
        P = astro::RotateAboutZ(P, context.nutationLongitude);
    }
    body.geocentric = astro::SphericalFromRectangular(G);
    body.equatorialVector = astro::RotateAboutX(P, context.trueObliquity);
    const Vector3 equatorial = astro::RotateAboutX(G, context.trueObliquity);
    const solar::ObservedPlace place =
        solar::ApplyObserverMotion(context, equatorial, solar::PlaceOrigin::Heliocentric);
    FinishApparentPlace(body, place.apparent, place.distance);
    // Phase and size use the observer's own place only with the topocentric correction on; the
    // apparent place already came from ApplyObserverMotion.
    const Vector3 geometric =
        Settings().ApplyTopocentric ? equatorial - context.observerPosition : equatorial;
    AddPhysicalData(body, record, body.equatorialVector, geometric, place.apparent, context, tail);
    return true;
}

}  // namespace vantor::minor
