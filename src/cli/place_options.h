// The place option shared by every command that computes for a site on the
// Earth: --place NAME picks one of the user's places (vantor-cli places
// list) or, failing that, a town of the gazetteer (vantor-cli places
// search), and with it the observer's site and time zone. Commands list
// kPlaceOption beside their --lat/--lon/--height and ask PlaceFromOptions
// first.
#pragma once

#include <optional>
#include <string>

#include "astro/observer.h"
#include "astro/time.h"
#include "catalog/place_search.h"
#include "cli/arguments.h"

namespace vantor::cli {

inline constexpr OptionSpec kPlaceOption{
    "place", true,
    "NAME  the site: one of the user's places, else a town of the gazetteer "
    "(\"Berlin\", \"Sao Paulo\", \"San Fernando, Spain\")"};

struct ChosenPlace {
    catalog::PlaceMatch match;
    astro::Observer site;  // latitude, longitude and height; default weather

    // The place's zone at an instant (UT), hours east: its named zone through
    // the C library's tz database, daylight saving included, else its fixed
    // zone.
    double ZoneAt(astro::JulianDay julianDay) const;
    // The clock at the same instant, shown in the place's zone.
    astro::CivilTime LocalClock(const astro::CivilTime& clock) const;
};

// None without --place. --place together with --lat, --lon or --height, or a
// name that is unknown or means several places, is a UsageError that lists
// the best candidates.
std::optional<ChosenPlace> PlaceFromOptions(const ParsedArguments& args);

// Gives one of the user's places the named zone of the same town in the
// gazetteer (catalog::TwinTimeZone), through the C library's tz database.
void AttachTwinTimeZone(catalog::PlaceMatch& place, const catalog::Gazetteer* gazetteer);

// The user's places and the gazetteer, loaded once for the command (the
// message catalogue opened for the countries' names).
const catalog::PlaceLists& UserPlaces(catalog::PlacesLoadResult* loaded = nullptr);
const catalog::Gazetteer* GazetteerIfPresent();

}  // namespace vantor::cli
