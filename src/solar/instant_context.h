// The complete instant context: astro::BuildInstantContext's time arguments,
// obliquity, nutation, sidereal time, matrices and site vectors, then the
// Sun's pipeline, which adds the geocentric Sun and the Earth's velocity that
// every other position pipeline reads. Build one per instant and observer,
// and again whenever a correction setting or the observer's body changes.
#pragma once

#include "astro/instant_context.h"
#include "solar/body_state.h"

namespace vantor::solar {

// Returns false when the observer's body cannot be placed (see
// ObserverHeliocentric); the context then has no Sun. The context refers to
// civilTime and observer, so both must outlive it. With `sun` given, the
// Sun's record of the same computation is stored there.
bool BuildInstantContext(astro::InstantContext& context, const astro::CivilTime& civilTime,
                         const astro::Observer& observer, BodyState* sun = nullptr);
bool BuildInstantContext(astro::InstantContext&, const astro::CivilTime&&, const astro::Observer&,
                         BodyState* = nullptr) = delete;
bool BuildInstantContext(astro::InstantContext&, const astro::CivilTime&, const astro::Observer&&,
                         BodyState* = nullptr) = delete;

}  // namespace vantor::solar
