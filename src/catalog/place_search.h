// Finding a place by name among the user's places and the gazetteer, shared
// by the places window, the place panel and vantor-cli. Names are compared
// folded (case, accents and punctuation aside: "Tromsø", "tromso" and
// "TROMSO" are one name); "NAME, REGION" narrows the search to places whose
// state, province or country begins with REGION ("San Fernando, Pampanga",
// "Paris, France").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/gazetteer.h"
#include "catalog/places.h"

namespace vantor::catalog {

enum class PlaceSource { kUser, kGazetteer };

struct PlaceMatch {
    PlaceSource source = PlaceSource::kUser;
    std::string name;         // UTF-8
    std::string region;       // state or province, when known
    int country = 0;          // the list the place belongs to
    std::string countryName;  // UTF-8, for showing
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    std::optional<int> height;  // metres; none when unknown
    std::string timeZone;       // IANA name; empty for a place with a fixed zone
    double zone = 0.0;          // the fixed zone, hours east (the user's places)
    std::size_t index = 0;      // in the country's list, or in the gazetteer
    int quality = 0;            // 0 the whole name, 1 its start, 2 a word's start, 3 inside

    // "San Fernando (Pampanga, Philippines)"
    std::string Description() const;
    // The stored form of the site; a gazetteer place's zone is the one given.
    Place AsPlace(double zoneHours) const;
};

// The places whose name holds the text, best first: whole names before
// beginnings of names, beginnings of words and the rest; the user's places
// before the gazetteer's; larger towns first. At most `limit` matches.
std::vector<PlaceMatch> SearchPlaces(std::string_view text, const PlaceLists* user,
                                     const Gazetteer* gazetteer, std::size_t limit = 10);

// The named time zone of one of the user's places, whose file keeps only a
// fixed zone: that of the gazetteer's town of the same name within 30 km,
// when the place's zone is the offset that town's zone keeps in January or
// in July of the given year (offsetAt reads the platform's tz database:
// zone name and seconds since 1970). Empty when there is no such town.
using ZoneOffsetAt = std::function<std::optional<double>(const std::string& zone, long long)>;
std::string TwinTimeZone(const PlaceMatch& place, const Gazetteer& gazetteer,
                         const ZoneOffsetAt& offsetAt, int year);

// The one place a name means: a user's place of that whole name, else a
// gazetteer place of that whole name. When none or several have it, no
// place and the best candidates (at most `limit`).
struct PlaceResolution {
    std::optional<PlaceMatch> place;
    std::vector<PlaceMatch> candidates;
    bool ambiguous = false;  // several places have the name
};
PlaceResolution ResolvePlace(std::string_view name, const PlaceLists* user,
                             const Gazetteer* gazetteer, std::size_t limit = 8);

}  // namespace vantor::catalog
