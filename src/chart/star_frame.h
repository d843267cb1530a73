// The fast star path: one matrix that carries a J2000 catalogue direction
// into the chart's projection frame (precession and nutation as set, the
// observer's horizon in the horizontal chart, the ecliptic for observers
// off the Earth), plus the aberration as an offset added before
// normalising, so that a star costs one matrix product and lands within a
// pixel of where the full reduction puts it (refraction aside).
#pragma once

#include "astro/instant_context.h"
#include "astro/vector.h"
#include "chart/context.h"
#include "chart/projection.h"

namespace vantor::chart {

// The mean obliquity of J2000: observers off the Earth see everything in the
// J2000 ecliptic.
double J2000Obliquity();

// The rows that take a frame vector to the projection frame for the
// context's centre: (down, right, centre).
astro::RotationMatrix CentreRotation(const ChartContext& ctx);

// Equatorial of date to horizontal (x towards the south, y towards the
// west, z to the zenith) for the sidereal time and latitude.
astro::RotationMatrix HorizonRotation(double siderealTime, double sinLatitude, double cosLatitude);

// Builds ctx.starFrame from the context's instant and centre.
void BuildStarFrame(ChartContext& ctx);

// Lifts a horizon-frame vector by the refraction of its altitude.
astro::Vector3 Refract(const RefractionTable& table, const astro::Vector3& horizon);

// The fast path for one star direction (J2000, proper motion applied).
inline Projection ProjectStarFast(const ChartContext& ctx, const astro::Vector3& j2000) {
    const StarFrame& f = ctx.starFrame;
    if (f.refraction) {
        const astro::Vector3 h = f.horizonMatrix * j2000 + f.horizonOffset;
        return ProjectFrameVector(ctx, f.centre * Refract(*f.refraction, h));
    }
    return ProjectFrameVector(ctx, f.matrix * j2000 + f.offset);
}

// The sine of the altitude of a J2000 direction in the horizontal chart's
// fast path (third component of the horizon vector), for extinction.
double FastSineAltitude(const ChartContext& ctx, const astro::Vector3& j2000);

}  // namespace vantor::chart
