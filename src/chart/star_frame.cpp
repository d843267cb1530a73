#include "chart/star_frame.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/precession.h"
#include "astro/settings.h"

namespace vantor::chart {

namespace {

// J2000 equatorial to the frame of date the chart's longitudes and
// latitudes refer to, before the centre rotation.
astro::RotationMatrix J2000ToFrame(const ChartContext& ctx, astro::RotationMatrix* toHorizon) {
    if (ctx.frame == ChartFrame::Ecliptic || ctx.frame == ChartFrame::Space) {
        // Observers off the Earth see the J2000 places turned into the
        // J2000 ecliptic, the frame of the bodies' places; nothing else is
        // applied.
        return astro::RotationAboutX(-J2000Obliquity());
    }
    const astro::InstantContext& in = *ctx.instant;
    astro::RotationMatrix m;
    if (astro::gCorrections.ApplyPrecession) m = in.equatorialFromJ2000;
    if (astro::gCorrections.ApplyNutation) m = in.nutation * m;
    if (ctx.frame == ChartFrame::Horizontal) {
        const astro::Observer& site = *in.observer;
        *toHorizon = HorizonRotation(in.siderealTime, site.sinLatitude(), site.cosLatitude());
        m = *toHorizon * m;
    }
    return m;
}

}  // namespace

double J2000Obliquity() {
    static const double obliquity = astro::MeanObliquity(0.0);
    return obliquity;
}

astro::RotationMatrix CentreRotation(const ChartContext& ctx) {
    const double sl = std::sin(ctx.centreLongitude), cl = std::cos(ctx.centreLongitude);
    const double sp = ctx.sinCentreLatitude, cp = ctx.cosCentreLatitude;
    return astro::MatrixFromRows(sp * cl, sp * sl, -cp,  //
                                 sl, -cl, 0.0,           //
                                 cp * cl, cp * sl, sp);
}

astro::RotationMatrix HorizonRotation(double siderealTime, double sinLatitude, double cosLatitude) {
    // Hour angle H = θ − α: the local equatorial vector is
    // (cos δ cos H, cos δ sin H, sin δ).
    const double st = std::sin(siderealTime), ct = std::cos(siderealTime);
    const astro::RotationMatrix local = astro::MatrixFromRows(ct, st, 0, st, -ct, 0, 0, 0, 1);
    const astro::RotationMatrix horizon =
        astro::MatrixFromRows(sinLatitude, 0, -cosLatitude, 0, 1, 0, cosLatitude, 0, sinLatitude);
    return horizon * local;
}

void BuildStarFrame(ChartContext& ctx) {
    astro::RotationMatrix toHorizon;  // identity outside the horizontal chart
    const astro::RotationMatrix centre = CentreRotation(ctx);
    const astro::RotationMatrix toFrame = J2000ToFrame(ctx, &toHorizon);
    ctx.starFrame.matrix = centre * toFrame;
    ctx.starFrame.horizonMatrix = toFrame;
    ctx.starFrame.offset = {};
    ctx.starFrame.horizonOffset = {};
    if (!ctx.observerOnEarth || ctx.frame == ChartFrame::Space) return;
    // Aberration moves a direction by a small vector of date: towards the
    // apex of the Earth's motion and of the site's rotation.
    astro::Vector3 shift;
    if (astro::gCorrections.ApplyAnnualAberration) shift += ctx.instant->earthVelocity;
    if (astro::gCorrections.ApplyDiurnalAberration) shift -= ctx.instant->diurnalVector;
    ctx.starFrame.horizonOffset = toHorizon * shift;
    ctx.starFrame.offset = centre * ctx.starFrame.horizonOffset;
}

astro::Vector3 ApplyProperMotion(const astro::Vector3& direction, double pmRightAscension,
                                 double pmDeclination, double centuries) {
    if (pmRightAscension == 0.0 && pmDeclination == 0.0) return direction;
    const astro::SphericalTriple s = astro::SphericalFromRectangular(direction);
    return astro::UnitVector(s.latitude + pmDeclination * centuries,
                             s.longitude + pmRightAscension * centuries);
}

double FastSineAltitude(const ChartContext& ctx, const astro::Vector3& j2000) {
    const astro::Vector3 h = ctx.starFrame.horizonMatrix * j2000 + ctx.starFrame.horizonOffset;
    return h.z / astro::Length(h);
}

}  // namespace vantor::chart
