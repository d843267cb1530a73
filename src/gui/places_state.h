// The desktop program's share of the places: the user's lists (loaded once,
// saved after every change), the gazetteer, the search both use, and the
// named time zone of the observer's place, which the main clock follows
// through Qt's tz database (daylight saving included).
#pragma once

#include <optional>
#include <string>

#include "astro/time.h"
#include "astro/zone_clock.h"
#include "catalog/place_search.h"
#include "catalog/places.h"

namespace vantor::gui {

// The IANA zone of the observer's place ("Europe/Berlin"); empty when the
// place has a fixed zone. Saved with the project.
inline std::string gPlaceTimeZone;

// The user's places, loaded on first use.
catalog::PlaceLists& UserPlaces();
// Writes them; a failure has shown the requester. True when saved.
bool SaveUserPlaces();
// Forgets the loaded lists (tests, another program directory).
void ReloadUserPlaces();

// The places whose names hold the text, the user's and the gazetteer's; a
// user's place that is a gazetteer town carries the town's named zone.
std::vector<catalog::PlaceMatch> FindPlaces(const std::string& text, std::size_t limit);

// The named zone of one of the user's places: that of the gazetteer's town
// of the same name and place (catalog::TwinTimeZone); empty otherwise.
std::string NamedZoneOfUserPlace(const catalog::Place& place);

// A zone's offset in hours east at an instant, from Qt's tz database.
std::optional<double> ZoneOffsetHours(const std::string& zone, astro::JulianDay julianDay);
astro::ZoneOffsetLookup ZoneLookup(const std::string& zone);

// The standard zone of a named zone this year: the smaller of its January
// and July offsets; none for an unknown zone.
std::optional<double> StandardZoneHours(const std::string& zone);

// Makes the place the observer's (site, name, zone; the weather stays). The
// clock keeps its instant when it follows the present moment, and its clock
// fields otherwise. False when the place's values are out of range.
bool UsePlace(const catalog::Place& place, const std::string& timeZone);
bool UsePlace(const catalog::PlaceMatch& match);

// Brings the main clock's zone to the named zone's offset for the instant
// it shows (nothing without a named zone).
void FollowPlaceZone();

}  // namespace vantor::gui
