/*
 * Finds an object's rise, transit, set and twilight minutes for one local day, using a search
 * object that the SkyObject itself supplies. EventObjectOf maps chart objects to the object whose
 * events are searched. DayEventSearch builds its search once in the constructor and may hold none.
 * EventsOf copies the search's results into DayEvents and records whether it succeeded. Block then
 * returns the search's text only after a successful call.
 */
#include "tables/day_events.h"

#include "tables/objects.h"

namespace vantor::tables {

using solar::ObjectKind;

std::optional<solar::ObjectRef> EventObjectOf(const solar::ObjectRef& object) {
    switch (object.kind) {
        case ObjectKind::Sun:
        case ObjectKind::Moon:
        case ObjectKind::Planet:
        case ObjectKind::MinorBody:
        case ObjectKind::Star:
        case ObjectKind::DeepSky:
            return object;
        // The planet index is 3 plus the kind's distance from MarsSatellite. This holds only while
        // the six satellite kinds follow one another in ObjectKind; e.g. the third of them gives
        // 5.
        case ObjectKind::MarsSatellite:
        case ObjectKind::JupiterSatellite:
        case ObjectKind::SaturnSatellite:
        case ObjectKind::UranusSatellite:
        case ObjectKind::NeptuneSatellite:
        case ObjectKind::PlutoSatellite:
            // Mars (3) to Pluto (8).
            return solar::ObjectRef{
                ObjectKind::Planet,
                3 + static_cast<int>(object.kind) - static_cast<int>(ObjectKind::MarsSatellite)};
        case ObjectKind::NamedStar:
            // The almanac knows stars by their StarNumber; SkyObject gives it.
            return std::nullopt;
    }
    // Reached only for a kind value that the switch does not list.
    return std::nullopt;
}

DayEventSearch::DayEventSearch(const SkyObject& object,
                               const astro::CorrectionSettings& corrections,
                               const astro::Observer& site)
    : search_(object.MakeEventSearch(events::RiseSetSky(corrections, site))) {}

DayEventSearch::~DayEventSearch() = default;

std::optional<DayEvents> DayEventSearch::EventsOf(const astro::CivilTime& day) {
    // found_ is recomputed on every call, so a failed or searchless call makes Block return an
    // empty text until a later call succeeds.
    found_ = search_ && search_->FindEvents(day) == events::SearchStatus::Found;
    if (!found_) return std::nullopt;
    const events::RiseSetEvents& e = search_->events();
    DayEvents out;
    out.twilightBegin = e.twilightBegin;
    out.rise = e.rise;
    out.transit = e.transit;
    out.set = e.set;
    out.twilightEnd = e.twilightEnd;
    out.transitAltitude = e.transitAltitude;
    out.riseAzimuth = e.riseAzimuth;
    out.setAzimuth = e.setAzimuth;
    return out;
}

// With found_ true, search_ is known to be non-null, because EventsOf set found_ only after
// checking it.
std::string DayEventSearch::Block() const {
    return found_ ? search_->EventText() : std::string();
}

}  // namespace vantor::tables
