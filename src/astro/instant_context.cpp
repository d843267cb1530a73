#include "astro/instant_context.h"

#include "astro/precession.h"
#include "astro/settings.h"

namespace vantor::astro {

void BuildInstantContext(InstantContext& context, const CivilTime& civilTime,
                         const Observer& observer) {
    context = InstantContext{};
    context.civilTime = &civilTime;
    context.observer = &observer;
    context.clockAngle =
        civilTime.hours() * 15.0 + civilTime.minutes() * 0.25 + civilTime.seconds() / 240.0;
    context.centuriesUT = CenturiesSinceJ2000(civilTime.julianDay());
    context.julianDayTT = civilTime.julianDayTT();
    context.centuriesTT = CenturiesSinceJ2000(context.julianDayTT);
    context.meanObliquity = MeanObliquity(context.centuriesTT);

    // Computed whatever the precession setting says; the setting only
    // decides whether they are applied. The way back is the inverse of the
    // way out, a rotation's transpose: the series taken from the date back
    // (EclipticPrecessionMatrix(T, 0)) is a polynomial of its own that
    // differs from the inverse by 0.05 mas within two centuries of J2000.
    context.eclipticFromJ2000 = EclipticPrecessionMatrix(0.0, context.centuriesTT);
    context.eclipticToJ2000 = Transpose(context.eclipticFromJ2000);
    context.equatorialFromJ2000 = EquatorialPrecessionMatrix(0.0, context.centuriesTT);
    context.equatorialToJ2000 = Transpose(context.equatorialFromJ2000);

    context.trueObliquity = context.meanObliquity;
    if (ActiveCorrections().ApplyNutation) {
        const NutationAngles n = Nutation(context.centuriesTT);
        context.nutationObliquity = n.obliquity;
        context.nutationLongitude = n.longitude;
        context.nutation = NutationMatrix(context.meanObliquity, n.obliquity, n.longitude);
        context.trueObliquity += n.obliquity;
    }

    context.eclipticNutation = RotationAboutZ(context.nutationLongitude);
    context.eclipticToEquator = RotationAboutX(context.trueObliquity);

    context.siderealTime = LocalSiderealTime(civilTime.julianDay(), observer.longitude(),
                                             context.trueObliquity, context.nutationLongitude);
    if (ActiveCorrections().ApplyTopocentric) {
        context.observerPosition = ObserverGeocentricPosition(observer, context.siderealTime);
    }
    context.diurnalVector = ObserverDiurnalVector(observer, context.siderealTime);
}

EquatorialAngles ApparentPlaceOfFixedObject(const InstantContext& context, double rightAscension,
                                            double declination) {
    Vector3 u = UnitVector(declination, rightAscension);
    if (ActiveCorrections().ApplyPrecession) u = context.equatorialFromJ2000 * u;
    if (ActiveCorrections().ApplyNutation) u = context.nutation * u;
    // The light seems to come from further towards the apex of the
    // observer's motion: the velocities over c are added.
    if (ActiveCorrections().ApplyAnnualAberration) u += context.earthVelocity;
    if (ActiveCorrections().ApplyDiurnalAberration) u -= context.diurnalVector;
    const SphericalTriple s = SphericalFromRectangular(u);
    return {s.latitude, s.longitude};
}

HorizontalAngles BodyToHorizontal(const InstantContext& context, double rightAscension,
                                  double declination) {
    return BodyToHorizontal(context.siderealTime, *context.observer, rightAscension, declination);
}

EquatorialAngles BodyFromHorizontal(const InstantContext& context, double altitude,
                                    double azimuth) {
    return BodyFromHorizontal(context.siderealTime, *context.observer, altitude, azimuth);
}

}  // namespace vantor::astro
