#include "tables/day_events.h"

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
            // The caller gives named stars by their StarNumber (see
            // tables/objects.h); the almanac knows stars only by it.
            return solar::ObjectRef{ObjectKind::Star, object.index};
    }
    return std::nullopt;
}

// The almanac's rise, transit and set search is not part of the program yet:
// until it is, no object has events and the columns show "--:--".
std::optional<DayEvents> EventsOfDay(const astro::CivilTime&, const astro::Observer&,
                                     const solar::ObjectRef&) {
    return std::nullopt;
}

std::string RiseSetBlock(const astro::CivilTime&, const astro::Observer&, const solar::ObjectRef&) {
    return {};
}

}  // namespace vantor::tables
