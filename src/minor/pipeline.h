// The apparent place of an asteroid or comet: the position pipeline that
// fills a solar::BodyState for a body of the orbit database, in the same
// steps and with the same corrections as the planets (light time from the
// Earth's place at the instant, precession, nutation, annual and diurnal
// aberration, topocentric shift), its phase, size and magnitude, and the
// direction of a comet's tail.
#pragma once

#include "astro/instant_context.h"
#include "minor/orbit_record.h"
#include "minor/orbital_motion.h"
#include "solar/body_state.h"

namespace vantor::minor {

// Position angles (from the north through the east) of the direction away
// from the Sun at the body's apparent place: in the equatorial frame, and in
// the chart's frame (solar::gOrientationFrame).
struct TailDirection {
    double positionAngle = 0.0;
    double chartPositionAngle = 0.0;
};

// Fills `body` for the context (from solar::BuildInstantContext) under the
// current correction settings and observer body. The magnitude is NaN when
// the record's law gives no finite value. Returns false when the observer's
// body cannot be placed.
bool ComputeOrbitBody(solar::BodyState& body, const OrbitDataDisk& record,
                      const PreparedOrbit& orbit, const astro::InstantContext& context,
                      TailDirection* tail = nullptr);

}  // namespace vantor::minor
