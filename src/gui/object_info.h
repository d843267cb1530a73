// Where the desktop places one object of the chart at an instant (for
// centring and tracking): its record from the position pipelines, through
// the same prepared objects that the information texts and the ephemeris
// table compute with (tables/objects.h), so that every window agrees.
#pragma once

#include <optional>

#include "astro/instant_context.h"
#include "solar/body_state.h"

namespace vantor::gui {

// The object's record for an instant context (horizontal fields filled when
// the context has an observer): the Sun, the Moon, the planets and their
// satellites, asteroids and comets, the stars of the main catalogue (by
// StarNumber) and deep-sky objects. None for an unknown object and for a
// record that cannot be computed.
std::optional<solar::BodyState> ComputeObjectState(const solar::ObjectRef& object,
                                                   astro::InstantContext& context);

}  // namespace vantor::gui
