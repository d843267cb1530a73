#include "chart/star_frame.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "chart/refraction_table.h"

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
    ctx.starFrame.centre = centre;
    ctx.starFrame.equatorToHorizon = toHorizon;
    ctx.starFrame.refraction = nullptr;
    if (ctx.frame == ChartFrame::Horizontal && astro::gCorrections.ApplyRefraction) {
        const astro::Observer& site = *ctx.instant->observer;
        ctx.starFrame.refraction = &RefractionTableFor(site.temperature(), site.pressure());
    }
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

astro::Vector3 Refract(const RefractionTable& table, const astro::Vector3& h) {
    const double across2 = h.x * h.x + h.y * h.y;
    const double length = std::sqrt(across2 + h.z * h.z);
    if (!(length > 0)) return h;
    const double s = h.z / length, c = std::sqrt(across2) / length;
    const double r = table.AtSineOfTrueAltitude(s);
    if (r == 0.0 || !(c > 1e-12)) return h;  // the zenith does not move
    // Raise the altitude by r (at most about 0.7°, so two terms of each
    // series are exact to 1e-9).
    const double sinR = r - r * r * r / 6, cosR = 1 - r * r / 2;
    const double sApparent = s * cosR + c * sinR;
    const double cApparent = c * cosR - s * sinR;
    const double k = cApparent / c;
    return {h.x * k, h.y * k, length * sApparent};
}

double FastSineAltitude(const ChartContext& ctx, const astro::Vector3& j2000) {
    const astro::Vector3 h = ctx.starFrame.horizonMatrix * j2000 + ctx.starFrame.horizonOffset;
    return h.z / astro::Length(h);
}

}  // namespace vantor::chart
