// The rise, transit and set of an object on one local day, as the table's
// event columns and the information texts' rise-and-set block need them.
// This is the one place where the tables meet the almanac's search: every
// caller goes through these two functions.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "astro/observer.h"
#include "astro/time.h"
#include "solar/body_state.h"

namespace vantor::tables {

// Minutes of the local civil day, 0 to 1439; 1440 and above: the event does
// not happen that day.
inline constexpr unsigned kNoEvent = 1440;

struct DayEvents {
    unsigned twilightBegin = kNoEvent;  // the Sun only
    unsigned rise = kNoEvent;
    unsigned transit = kNoEvent;
    unsigned set = kNoEvent;
    unsigned twilightEnd = kNoEvent;  // the Sun only
    double transitAltitude = 0.0;     // radians
};

// The object whose events the almanac searches for a chart object: a
// satellite rises and sets with its planet, any star is searched by its
// StarNumber (named stars included). None for objects without events.
std::optional<solar::ObjectRef> EventObjectOf(const solar::ObjectRef& object);

// The events of the local civil day of `day` (in its zone) for an observer
// on the Earth. None when the almanac has no search for the object, or
// cannot give one. Leaves every global record as it found it.
std::optional<DayEvents> EventsOfDay(const astro::CivilTime& day, const astro::Observer& observer,
                                     const solar::ObjectRef& object);

// The rise-and-set block of the information texts for the same day, with the
// formatting codes of the texts; empty when there is none. The caller
// appends it to its own text.
std::string RiseSetBlock(const astro::CivilTime& day, const astro::Observer& observer,
                         const solar::ObjectRef& object);

}  // namespace vantor::tables
