#include "solar/positions.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "solar/physical.h"
#include "solar/series_evaluation.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

using astro::InstantContext;
using astro::SphericalTriple;
using astro::Vector3;

const astro::CorrectionSettings& Settings() {
    return astro::ActiveCorrections();
}

// One second in Julian centuries, the step of the velocity difference.
constexpr double kOneSecondInCenturies = 3.1688087814028947e-10;

// The obliquity of J2000, for the views from other bodies, whose places
// stay on the mean ecliptic and equinox of J2000.
double ObliquityJ2000() {
    static const double obliquity = astro::MeanObliquity(0.0);
    return obliquity;
}

Vector3 MoonGeocentricJ2000(double centuriesTT) {
    return astro::EclipticPrecessionMatrix(centuriesTT, 0.0) *
           astro::RectangularFromSpherical(MoonGeocentric(centuriesTT));
}

Vector3 VelocityOverC(const Vector3& at, const Vector3& oneSecondLater) {
    return (oneSecondLater - at) * (astro::kAstronomicalUnitKm / astro::kSpeedOfLightKmPerSecond);
}

// Ecliptic of date (or J2000, as precession is set) to the frame in which
// the apparent places are formed: nutation in longitude, then the equator.
Vector3 EclipticToEquatorOfDate(const InstantContext& context, const Vector3& v) {
    return context.eclipticToEquator * (context.eclipticNutation * v);
}

// The Earth's velocity over c in the frame of the apparent places, from its
// velocity in AU per day (ecliptic J2000).
Vector3 EarthVelocityOfDate(const InstantContext& context, const Vector3& velocityJ2000) {
    Vector3 v = velocityJ2000 * kLightTimeDaysPerAu;
    if (Settings().ApplyPrecession) v = context.eclipticFromJ2000 * v;
    return EclipticToEquatorOfDate(context, v);
}

// ApparentFrameFromJ2000 from the context's matrices.
astro::RotationMatrix ApparentFrame(const InstantContext& context) {
    static const astro::RotationMatrix kEquatorJ2000ToEcliptic =
        astro::RotationAboutX(-astro::MeanObliquity(0.0));
    const astro::RotationMatrix toDate = Settings().ApplyPrecession
                                             ? context.eclipticFromJ2000 * kEquatorJ2000ToEcliptic
                                             : kEquatorJ2000ToEcliptic;
    return context.eclipticToEquator * (context.eclipticNutation * toDate);
}

void FinishApparentPlace(BodyState& body, const Vector3& apparent, double distance) {
    const SphericalTriple s = astro::SphericalFromRectangular(apparent);
    body.rightAscension = s.longitude;
    body.declination = s.latitude;
    body.distance = distance;
}

void FinishApparentPlace(BodyState& body, const ObservedPlace& place) {
    FinishApparentPlace(body, place.apparent, place.distance);
}

// The body seen from the observer without aberration: the observer-centred
// place that sizes, magnitudes and the sub-observer point belong to.
Vector3 GeometricFromObserver(const InstantContext& context, const Vector3& geocentric) {
    return Settings().ApplyTopocentric ? geocentric - context.observerPosition : geocentric;
}

// The physical ephemeris of a body whose place is in `body`: size, phase,
// brightness and orientation at the instant the light left it (solar/
// physical.h). `apparent` is the corrected place, `geometric` the same
// without aberration, `heliocentric` the body seen from the Sun, all in the
// frame that frameFromJ2000 leads to.
void AddPhysicalData(BodyState& body, BodyId id, const Vector3& apparent, const Vector3& geometric,
                     const Vector3& heliocentric, const astro::RotationMatrix& frameFromJ2000,
                     const InstantContext& context) {
    BodyGeometry g;
    g.centuriesTT = body.lightTimeCenturiesTT;
    g.apparent = apparent;
    g.geometric = geometric;
    g.heliocentric = heliocentric;
    g.frameFromJ2000 = frameFromJ2000;
    const std::optional<PhysicalEphemeris> e =
        ComputePhysicalEphemeris(id, g, context, gOrientationFrame);
    if (!e) return;
    body.equatorialRadius = e->figure.equatorialRadiusKm;
    body.polarRadius = e->figure.PolarRadiusKm();
    body.equatorialDiameter = e->diameters.equatorial;
    body.polarDiameter = e->diameters.polar;
    if (e->hasPhase) {
        body.elongation = e->phase.elongation;
        body.phaseAngle = e->phase.phaseAngle;
        body.illuminatedFraction = e->phase.illuminatedFraction;
    }
    if (e->hasMagnitude) body.magnitude = e->magnitude;
    body.brightLimbAngle = e->orientation.brightLimb;
    body.chartBrightLimbAngle = e->orientation.chartBrightLimb;
    if (e->hasRotation) {
        body.poleAngle = e->orientation.axis;
        body.chartPoleAngle = e->orientation.chartAxis;
        body.centralMeridian = e->subObserver.longitude;
        body.subObserverLatitude = e->subObserver.planetocentricLatitude;
        body.subSolarLatitude = e->subSolar.planetocentricLatitude;
        body.subSolarLongitude = e->subSolar.longitude;
    }
}

// --- Views from another body -------------------------------------------

bool ObserverIs(ObjectKind kind, int index = 0) {
    const ObserverBody& o = ActiveObserverBody();
    if (o.kind != kind) return false;
    return kind == ObjectKind::Sun || kind == ObjectKind::Moon || o.index == index;
}

// A body's heliocentric position for the view from elsewhere.
using HeliocentricPath = Vector3 (*)(int planet, double centuriesTT);

Vector3 SunPath(int, double) {
    return {};
}
Vector3 PlanetPath(int planet, double T) {
    return PlanetHeliocentricRect(static_cast<PlanetIndex>(planet), T);
}
Vector3 MoonPath(int, double T) {
    return EarthHeliocentricRect(T) + MoonGeocentricJ2000(T);
}

// What a pipeline fills: the place alone, or the place and the physical
// ephemeris.
enum class Detail { Place, Full };

bool ComputeFromElsewhere(BodyState& body, HeliocentricPath path, int planet, bool isObserver,
                          BodyId id, const InstantContext& context, Detail detail) {
    const double T = context.centuriesTT;
    const auto observer = ObserverHeliocentric(ActiveObserverBody(), T);
    if (!observer) return false;
    body.context = &context;
    Vector3 P = path(planet, T);
    body.lightTimeCenturiesTT = T;
    if (isObserver) {
        // Standing on the body: only its heliocentric place means anything.
        body.heliocentric = astro::SphericalFromRectangular(P);
        body.geocentric = {};
        body.rightAscension = body.declination = body.distance = 0.0;
        body.equatorialVector = {};
        return true;
    }
    Vector3 G = P - *observer;
    if (Settings().ApplyLightTime) {
        body.lightTimeCenturiesTT = T - LightTimeCenturies(astro::Length(G));
        P = path(planet, body.lightTimeCenturiesTT);
        G = P - *observer;
    }
    body.heliocentric = astro::SphericalFromRectangular(P);
    body.geocentric = astro::SphericalFromRectangular(G);
    body.equatorialVector = astro::RotateAboutX(P, ObliquityJ2000());
    const Vector3 E = astro::RotateAboutX(G, ObliquityJ2000());
    FinishApparentPlace(body, E, body.geocentric.r);
    // Places from elsewhere stay on the J2000 equator.
    if (detail == Detail::Full) {
        AddPhysicalData(body, id, E, E, body.equatorialVector, astro::RotationMatrix{}, context);
    }
    return true;
}

}  // namespace

// --- Shared helpers ------------------------------------------------------

Vector3 PlanetHeliocentricRect(PlanetIndex planet, double centuriesTT) {
    if (planet == PlanetIndex::Earth) return EarthHeliocentricRect(centuriesTT);
    return astro::RectangularFromSpherical(PlanetHeliocentric(planet, centuriesTT));
}

SphericalTriple SunGeocentric(double centuriesTT) {
    return astro::OppositeDirection(PlanetHeliocentric(PlanetIndex::Earth, centuriesTT));
}

Vector3 PlanetVelocityOverC(PlanetIndex planet, double centuriesTT) {
    return VelocityOverC(PlanetHeliocentricRect(planet, centuriesTT),
                         PlanetHeliocentricRect(planet, centuriesTT + kOneSecondInCenturies));
}

double LightTimeCenturies(double distanceAu) {
    return distanceAu * kLightTimeCenturiesPerAu;
}

ObservedPlace ApplyObserverMotion(const InstantContext& context, const Vector3& equatorial,
                                  PlaceOrigin origin) {
    const double distance = astro::Length(equatorial);
    Vector3 E = equatorial;
    // Towards the apex: the velocity over c, scaled to the body's distance,
    // is added.
    if (Settings().ApplyAnnualAberration && origin == PlaceOrigin::Heliocentric) {
        E += distance * context.earthVelocity;
    }
    // The diurnal vector is minus the site's velocity over c; scaled to the
    // distance like the annual term, so that the Moon is shifted by the same
    // angle as a star.
    if (Settings().ApplyDiurnalAberration) E -= distance * context.diurnalVector;
    Vector3 fromObserver = equatorial;
    if (Settings().ApplyTopocentric) {
        E -= context.observerPosition;
        fromObserver -= context.observerPosition;
    }
    return {E, astro::Length(fromObserver)};
}

bool SetObserverLocator(ObjectKind kind, ObserverLocator locator) {
    const auto slot = static_cast<size_t>(kind);
    const bool placeable = kind == ObjectKind::MinorBody || (kind >= ObjectKind::MarsSatellite &&
                                                             kind <= ObjectKind::PlutoSatellite);
    if (!placeable || slot >= gObserverLocators.size()) return false;
    gObserverLocators[slot] = locator;
    return true;
}

std::optional<Vector3> ObserverHeliocentric(const ObserverBody& observer, double centuriesTT) {
    switch (observer.kind) {
        case ObjectKind::Sun:
            return Vector3{};
        case ObjectKind::Planet:
            if (observer.index < 0 || observer.index >= kPlanetCount) return std::nullopt;
            return PlanetHeliocentricRect(static_cast<PlanetIndex>(observer.index), centuriesTT);
        case ObjectKind::Moon:
            return MoonPath(0, centuriesTT);
        default:
            break;
    }
    const auto slot = static_cast<size_t>(observer.kind);
    if (slot < gObserverLocators.size() && gObserverLocators[slot]) {
        return gObserverLocators[slot](observer.index, centuriesTT);
    }
    return std::nullopt;
}

// --- The pipelines ---------------------------------------------------------

bool ComputeContextSun(InstantContext& context) {
    const double T = context.centuriesTT;
    if (!IsOnEarth(ActiveObserverBody())) {
        const auto observer = ObserverHeliocentric(ActiveObserverBody(), T);
        if (!observer) return false;
        context.sunJ2000 = context.sunOfDate = -*observer;
        context.earthVelocity = {};
        return true;
    }
    // The Earth's place and velocity in one pass over its series.
    const HeliocentricMotion earth = EarthHeliocentricMotion(T, context.eclipticToJ2000);
    context.sunJ2000 = -earth.position;
    context.sunOfDate = Settings().ApplyPrecession ? context.eclipticFromJ2000 * context.sunJ2000
                                                   : context.sunJ2000;
    context.earthVelocity =
        Settings().ApplyAnnualAberration ? EarthVelocityOfDate(context, earth.velocity) : Vector3{};
    return true;
}

namespace {

bool SunRecord(BodyState& sun, const InstantContext& context, Detail detail) {
    const double T = context.centuriesTT;
    if (!IsOnEarth(ActiveObserverBody())) {
        return ComputeFromElsewhere(sun, SunPath, 0, ObserverIs(ObjectKind::Sun), kSun, context,
                                    detail);
    }
    sun.context = &context;
    // In the Sun's own frame light time moves nothing; the Earth's motion
    // during it is the annual aberration below. The Sun is seen as it was
    // when the light left it, which matters for its rotation only.
    sun.lightTimeCenturiesTT =
        Settings().ApplyLightTime ? T - LightTimeCenturies(astro::Length(context.sunOfDate)) : T;
    Vector3 G = context.sunOfDate;
    if (Settings().ApplyNutation) G = context.eclipticNutation * G;
    sun.geocentric = sun.heliocentric = astro::SphericalFromRectangular(G);
    const Vector3 equatorial = context.eclipticToEquator * G;
    const ObservedPlace place = ApplyObserverMotion(context, equatorial, PlaceOrigin::Heliocentric);
    sun.equatorialVector = place.apparent;
    FinishApparentPlace(sun, place);
    if (detail == Detail::Full) {
        AddPhysicalData(sun, kSun, place.apparent, GeometricFromObserver(context, equatorial),
                        Vector3{}, ApparentFrame(context), context);
    }
    return true;
}

bool PlanetRecord(BodyState& body, PlanetIndex index, const InstantContext& context,
                  Detail detail) {
    const int planet = Index(index);
    if (!IsOnEarth(ActiveObserverBody()) || index == PlanetIndex::Earth) {
        return ComputeFromElsewhere(body, PlanetPath, planet,
                                    ObserverIs(ObjectKind::Planet, planet), PlanetBody(planet),
                                    context, detail);
    }

    const double T = context.centuriesTT;
    const Vector3& S = context.sunOfDate;
    const auto ofDate = [&](const Vector3& P) {
        return Settings().ApplyPrecession ? context.eclipticFromJ2000 * P : P;
    };
    body.context = &context;
    body.lightTimeCenturiesTT = T;
    if (Settings().ApplyLightTime) {
        // One step: where the planet was when the light left it, seen from
        // where the Earth is now. The distance that sets the light time needs
        // only the series' largest terms.
        const Vector3 near =
            ofDate(astro::RectangularFromSpherical(PlanetHeliocentricApproximate(index, T)));
        body.lightTimeCenturiesTT = T - LightTimeCenturies(astro::Length(near + S));
    }
    Vector3 P = ofDate(PlanetHeliocentricRect(index, body.lightTimeCenturiesTT));
    Vector3 G = P + S;
    body.heliocentric = astro::SphericalFromRectangular(P);
    if (Settings().ApplyNutation) {
        G = context.eclipticNutation * G;
        P = context.eclipticNutation * P;
    }
    body.geocentric = astro::SphericalFromRectangular(G);
    body.equatorialVector = context.eclipticToEquator * P;
    const Vector3 equatorial = context.eclipticToEquator * G;
    const ObservedPlace place = ApplyObserverMotion(context, equatorial, PlaceOrigin::Heliocentric);
    FinishApparentPlace(body, place);
    if (detail == Detail::Full) {
        AddPhysicalData(body, PlanetBody(planet), place.apparent,
                        GeometricFromObserver(context, equatorial), body.equatorialVector,
                        ApparentFrame(context), context);
    }
    return true;
}

bool MoonRecord(BodyState& moon, const InstantContext& context, Detail detail) {
    if (!IsOnEarth(ActiveObserverBody())) {
        return ComputeFromElsewhere(moon, MoonPath, 0, ObserverIs(ObjectKind::Moon), kMoon, context,
                                    detail);
    }

    const double T = context.centuriesTT;
    moon.context = &context;
    moon.lightTimeCenturiesTT = T;
    if (Settings().ApplyLightTime) {
        // The distance from the series' largest terms, good to 20 km: 0.07 ms
        // of light, 0.00004″ of the Moon's motion.
        moon.lightTimeCenturiesTT = T - LightTimeCenturies(MoonDistanceApproximate(T));
    }
    const SphericalTriple M = MoonGeocentric(moon.lightTimeCenturiesTT);
    // The theory is of date; without precession everything stays on J2000.
    Vector3 G = astro::RectangularFromSpherical(M);
    if (!Settings().ApplyPrecession) G = context.eclipticToJ2000 * G;
    Vector3 S = context.sunOfDate;
    Vector3 H = G - S;
    if (Settings().ApplyNutation) {
        G = context.eclipticNutation * G;
        H = context.eclipticNutation * H;
        S = context.eclipticNutation * S;
    }
    moon.geocentric = astro::SphericalFromRectangular(G);
    moon.heliocentric = astro::SphericalFromRectangular(H);
    moon.equatorialVector = context.eclipticToEquator * H;
    const Vector3 equatorial = context.eclipticToEquator * G;
    const ObservedPlace place = ApplyObserverMotion(context, equatorial, PlaceOrigin::Geocentric);
    FinishApparentPlace(moon, place);

    // The phase argument: the Moon's longitude from the Sun's.
    const SphericalTriple sun = astro::SphericalFromRectangular(S);
    moon.phaseArgument = astro::NormalizeAngle(moon.geocentric.longitude - sun.longitude);
    if (detail == Detail::Full) {
        // Elongation, phase angle, fraction and magnitude: the true ones,
        // from the Sun-Moon-observer triangle. The Moon moves with the Earth,
        // so in the Earth's frame it lights the Moon from where the Sun
        // appears, aberration included (20″, which is 0.006° of phase angle).
        const Vector3 sunAberration = astro::Length(S) * context.earthVelocity;
        AddPhysicalData(moon, kMoon, place.apparent, GeometricFromObserver(context, equatorial),
                        moon.equatorialVector - sunAberration, ApparentFrame(context), context);
    }
    return true;
}

}  // namespace

bool ComputeSun(BodyState& sun, InstantContext& context) {
    return ComputeContextSun(context) && SunRecord(sun, context, Detail::Full);
}

bool ComputePlanet(BodyState& body, PlanetIndex index, const InstantContext& context) {
    return PlanetRecord(body, index, context, Detail::Full);
}

bool ComputeMoon(BodyState& moon, const InstantContext& context) {
    return MoonRecord(moon, context, Detail::Full);
}

bool ComputeSunPlace(BodyState& sun, const InstantContext& context) {
    return SunRecord(sun, context, Detail::Place);
}

bool ComputePlanetPlace(BodyState& body, PlanetIndex index, const InstantContext& context) {
    return PlanetRecord(body, index, context, Detail::Place);
}

bool ComputeMoonPlace(BodyState& moon, const InstantContext& context) {
    return MoonRecord(moon, context, Detail::Place);
}

bool ComputeEarthShadow(BodyState& shadow, const BodyState& moon, const InstantContext& context) {
    if (!IsOnEarth(ActiveObserverBody())) return false;
    // Opposite the geometric Sun (the shadow moves with the Earth, like the
    // Moon), at the Moon's geocentric distance.
    Vector3 S = context.sunOfDate;
    if (Settings().ApplyNutation) S = context.eclipticNutation * S;
    SphericalTriple centre = astro::OppositeDirection(astro::SphericalFromRectangular(S));
    const double moonDistance = moon.geocentric.r;
    centre.r = moonDistance;

    shadow = BodyState{};
    shadow.context = &context;
    shadow.lightTimeCenturiesTT = moon.lightTimeCenturiesTT;
    shadow.geocentric = centre;
    const ObservedPlace place = ApplyObserverMotion(
        context, context.eclipticToEquator * astro::RectangularFromSpherical(centre),
        PlaceOrigin::Geocentric);
    FinishApparentPlace(shadow, place);

    // The shadow cones at the Moon's distance from the Earth's centre (the
    // Sun's distance taken as 1 AU), seen from the observer's distance.
    constexpr double kSunRadiusKm = 696000.0;
    const double earthRadius = astro::kEarthEquatorialRadiusKm;
    const double umbra = earthRadius - moonDistance * (kSunRadiusKm - earthRadius);
    const double penumbra = earthRadius + moonDistance * (kSunRadiusKm + earthRadius);
    const double seenFrom = place.distance * astro::kAstronomicalUnitKm;
    const auto diameter = [seenFrom](double radius) {
        return 2.0 * std::asin(std::clamp(radius / seenFrom, -1.0, 1.0));
    };
    shadow.umbraDiameter = diameter(umbra);
    shadow.penumbraDiameter = diameter(penumbra);
    return true;
}

void FillHorizontal(BodyState& body, const InstantContext& context) {
    const astro::HorizontalAngles h =
        astro::BodyToHorizontal(context, body.rightAscension, body.declination);
    body.altitude = h.altitude;
    body.azimuth = h.azimuth;
}

}  // namespace vantor::solar
