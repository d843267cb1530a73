// The rise, transit and set of an object on one local day, as the table's
// event columns and the information texts' rise-and-set block need them,
// from the almanac's search (events/riseset.h). One DayEventSearch follows
// one object day after day, so that the search's fitted tracks serve the
// days that follow.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "events/riseset.h"
#include "solar/body_state.h"

namespace vantor::tables {

class SkyObject;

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
    double riseAzimuth = 0.0;         // radians from the south through the west
    double setAzimuth = 0.0;
};

// The object whose events the almanac searches for a chart object: a
// satellite rises and sets with its planet, any star is searched by its
// StarNumber (named stars included by the caller). None for objects without
// events.
std::optional<solar::ObjectRef> EventObjectOf(const solar::ObjectRef& object);

class DayEventSearch {
  public:
    // For an observer on the Earth at `site`, with the user's correction
    // settings (the search forces those it needs).
    DayEventSearch(const SkyObject& object, const astro::CorrectionSettings& corrections,
                   const astro::Observer& site);
    ~DayEventSearch();
    DayEventSearch(const DayEventSearch&) = delete;
    DayEventSearch& operator=(const DayEventSearch&) = delete;

    // Whether the almanac has a search for the object's kind.
    bool Available() const { return search_ != nullptr; }
    // The events of the local civil day of `day` (in its zone); none when
    // there is no search or it failed.
    std::optional<DayEvents> EventsOf(const astro::CivilTime& day);
    // The rise-and-set block of the information texts for the day of the
    // last EventsOf that found its events, with the formatting codes of the
    // texts; empty when there is none. The caller appends it to its own text.
    std::string Block() const;

  private:
    std::unique_ptr<events::RiseSet> search_;
    bool found_ = false;
};

}  // namespace vantor::tables
