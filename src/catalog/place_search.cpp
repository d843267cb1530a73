/*
 * Searches the user's place lists and the gazetteer for a typed name and ranks the hits. It also
 * turns a chosen hit into a Place, or finds the gazetteer time zone that matches it. MakeQuery
 * folds the query and splits it at its last comma. FindAll scores each place with Fit, which
 * applies Quality to the name and Narrows to the part after the comma, keeping places no worse
 * than a limit. Sort orders the hits and Take moves the first ones out; ResolvePlace first looks
 * for a single whole-name match.
 */
#include "catalog/place_search.h"

#include <algorithm>
#include <cmath>

#include "astro/time.h"
#include "catalog/countries.h"
#include "catalog/text_fold.h"

namespace vantor::catalog {
namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;
constexpr int kNoMatch = 99;

// The query split at its last comma: the name and what narrows it down.
struct Query {
    std::string whole;      // folded, the comma a blank
    std::string name;       // folded part before the last comma
    std::string qualifier;  // folded part after it; empty without a comma
};

Query MakeQuery(std::string_view text) {
    Query q;
    q.whole = FoldForSearch(text);
    const std::size_t comma = text.rfind(',');
    if (comma != std::string_view::npos) {
        q.name = FoldForSearch(text.substr(0, comma));
        q.qualifier = FoldForSearch(text.substr(comma + 1));
    }
    return q;
}

// Scores: 0 the same text, 1 a prefix, 2 found where a word starts, 3 found anywhere; "york" in
// "new york" scores 2, and an empty wanted text matches nothing.
int Quality(std::string_view name, std::string_view wanted) {
    if (wanted.empty()) return kNoMatch;
    if (name == wanted) return 0;
    if (name.starts_with(wanted)) return 1;
    for (std::size_t at = name.find(wanted); at != std::string_view::npos;
         at = name.find(wanted, at + 1)) {
        // A hit at position 0 has already returned 1 above, so every hit here has a character
        // before it.
        if (name[at - 1] == ' ') return 2;
    }
    return name.find(wanted) != std::string_view::npos ? 3 : kNoMatch;
}

bool Narrows(std::string_view qualifier, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) {
        const std::string folded = FoldForSearch(t);
        if (folded.starts_with(qualifier)) return true;
        // A word of the text: "Trondelag" in "Trondelag county".
        if (folded.find(" " + std::string(qualifier)) != std::string::npos) return true;
    }
    return false;
}

// How well a place of this folded name, region and country fits the query.
int Fit(const Query& q, std::string_view folded, std::string_view region, std::string_view country,
        std::string_view iso) {
    int best = Quality(folded, q.whole);
    if (!q.qualifier.empty() && !q.name.empty()) {
        const int named = Quality(folded, q.name);
        // The name before the comma is used only when it scores better than the whole query and
        // the part after the comma matches the region, country name or ISO code; a query "Name,
        // Country" can thus score 0.
        if (named < best && Narrows(q.qualifier, {region, country, iso})) best = named;
    }
    return best;
}

PlaceMatch UserMatch(int country, std::size_t index, const Place& p) {
    PlaceMatch m;
    m.source = PlaceSource::kUser;
    m.name = ToUtf8(p.name);
    m.country = country;
    m.countryName = CountryName(country);
    m.latitudeDeg = p.latitude / kDegree;
    m.longitudeDeg = p.longitude / kDegree;
    m.height = p.height;
    m.zone = p.zone;
    m.index = index;
    return m;
}

PlaceMatch GazetteerMatch(const GazetteerEntry& e, std::size_t index) {
    PlaceMatch m;
    m.source = PlaceSource::kGazetteer;
    m.name = e.name;
    m.region = e.region;
    m.country = e.country;
    // A country without a list keeps the name the gazetteer gives it.
    const bool ownList = e.country != kOtherPlacesCountry || e.countryName.empty();
    m.countryName = ownList ? CountryName(e.country) : e.countryName;
    m.latitudeDeg = e.latitudeDeg;
    m.longitudeDeg = e.longitudeDeg;
    m.height = e.height;
    m.timeZone = e.timeZone;
    // Until the zone database says otherwise: the zone of the meridian.
    m.zone = std::round(e.longitudeDeg / 15.0);
    m.index = index;
    return m;
}

struct Ranked {
    PlaceMatch match;
    long population = 0;
};

// User places carry population 0, so among themselves they fall back to name order.
void Sort(std::vector<Ranked>& found) {
    std::stable_sort(found.begin(), found.end(), [](const Ranked& a, const Ranked& b) {
        if (a.match.quality != b.match.quality) return a.match.quality < b.match.quality;
        if (a.match.source != b.match.source) return a.match.source == PlaceSource::kUser;
        if (a.population != b.population) return a.population > b.population;
        return a.match.name < b.match.name;
    });
}

std::vector<Ranked> FindAll(const Query& q, const PlaceLists* user, const Gazetteer* gazetteer,
                            int worst) {
    std::vector<Ranked> found;
    if (user) {
        // User places have no region, so only the country name or ISO code can narrow them.
        for (int c = 1; c <= kCountryCount; ++c) {
            if (!CountryHasList(c)) continue;
            const auto& list = user->Of(c);
            for (std::size_t i = 0; i < list.size(); ++i) {
                const int quality =
                    Fit(q, FoldForSearch(list[i].name), "", CountryName(c), CountryIsoCode(c));
                if (quality > worst) continue;
                Ranked r{UserMatch(c, i, list[i])};
                r.match.quality = quality;
                found.push_back(std::move(r));
            }
        }
    }
    if (gazetteer) {
        const auto entries = gazetteer->Entries();
        const auto folded = gazetteer->FoldedNames();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The cheap test first: most names do not hold the text at all.
            const bool mayFit = folded[i].find(q.whole) != std::string::npos ||
                                (!q.name.empty() && folded[i].find(q.name) != std::string::npos);
            // Fit can beat kNoMatch only when the folded name contains the whole query or its name
            // part, so this test drops no hit.
            if (!mayFit) continue;
            const GazetteerEntry& e = entries[i];
            PlaceMatch m = GazetteerMatch(e, i);
            const int quality = Fit(q, folded[i], e.region, m.countryName, e.iso);
            if (quality > worst) continue;
            m.quality = quality;
            found.push_back({std::move(m), e.population});
        }
    }
    Sort(found);
    return found;
}

std::vector<PlaceMatch> Take(std::vector<Ranked>& found, std::size_t limit) {
    std::vector<PlaceMatch> out;
    for (std::size_t i = 0; i < found.size() && i < limit; ++i)
        out.push_back(std::move(found[i].match));
    return out;
}

}  // namespace

std::string PlaceMatch::Description() const {
    std::string where = region;
    if (!countryName.empty()) where += (where.empty() ? "" : ", ") + countryName;
    return where.empty() ? name : name + " (" + where + ")";
}

Place PlaceMatch::AsPlace(double zoneHours) const {
    Place p;
    p.name = name;
    p.latitude = latitudeDeg * kDegree;
    p.longitude = longitudeDeg * kDegree;
    p.zone = zoneHours;
    p.height = height.value_or(0);
    return p;
}

// Returns the zone of a gazetteer entry that has the same folded name, lies within 30 km and has
// the place's offset on 1 January or 1 July. Returns an empty string when none qualifies; testing
// both dates lets either half-year's offset match.
std::string TwinTimeZone(const PlaceMatch& place, const Gazetteer& gazetteer,
                         const ZoneOffsetAt& offsetAt, int year) {
    constexpr double kSameTownKm = 30.0;
    const std::string folded = FoldForSearch(place.name);
    const auto entries = gazetteer.Entries();
    const auto names = gazetteer.FoldedNames();
    // 1 January and 1 July, 12:00 UT, of the year, in seconds since 1970.
    const auto secondsAt = [&](int month) {
        const double julianDay = astro::JulianDayFromCalendar(1, month, year, 0.5, 0.0);
        // 2440587.5 is the Julian day of 1970 January 1, 0h UT, so the difference in days times
        // 86400 gives seconds since then.
        return std::llround((julianDay - 2440587.5) * 86400.0);
    };
    const long long january = secondsAt(1), july = secondsAt(7);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GazetteerEntry& e = entries[i];
        if (names[i] != folded || e.timeZone.empty()) continue;
        const double dLat = (e.latitudeDeg - place.latitudeDeg) * kDegree;
        // remainder puts the difference in -180 to 180 degrees, so places on either side of the
        // 180th meridian count as near; the cosine turns it into distance along the parallel.
        const double dLon = std::remainder(e.longitudeDeg - place.longitudeDeg, 360.0) * kDegree *
                            std::cos(place.latitudeDeg * kDegree);
        // A flat approximation in radians times 6371 km; 30 km is about 0.27 degrees of latitude.
        if (std::hypot(dLat, dLon) * 6371.0 > kSameTownKm) continue;
        for (const long long at : {january, july}) {
            const std::optional<double> offset = offsetAt(e.timeZone, at);
            if (offset && std::fabs(*offset - place.zone) < 1e-9) return e.timeZone;
        }
    }
    return {};
}

std::vector<PlaceMatch> SearchPlaces(std::string_view text, const PlaceLists* user,
                                     const Gazetteer* gazetteer, std::size_t limit) {
    const Query q = MakeQuery(text);
    if (q.whole.empty() || limit == 0) return {};
    // A worst quality of 3 keeps every place that holds the text anywhere.
    auto found = FindAll(q, user, gazetteer, 3);
    return Take(found, limit);
}

PlaceResolution ResolvePlace(std::string_view name, const PlaceLists* user,
                             const Gazetteer* gazetteer, std::size_t limit) {
    PlaceResolution result;
    const Query q = MakeQuery(name);
    if (q.whole.empty()) return result;
    auto all = FindAll(q, user, gazetteer, 3);
    // Whole names only, the user's places before the gazetteer's.
    for (PlaceSource source : {PlaceSource::kUser, PlaceSource::kGazetteer}) {
        std::vector<Ranked> exact;
        for (const Ranked& r : all) {
            if (r.match.quality == 0 && r.match.source == source) exact.push_back(r);
        }
        // One exact user place wins even when the gazetteer has exact ones too; several make the
        // result ambiguous; none lets the gazetteer be tried.
        if (exact.size() == 1) {
            result.place = std::move(exact.front().match);
            return result;
        }
        if (exact.size() > 1) {
            result.ambiguous = true;
            result.candidates = Take(exact, limit);
            return result;
        }
    }
    // With no exact hit, place stays empty and the best matches of any quality are offered.
    result.candidates = Take(all, limit);
    return result;
}

}  // namespace vantor::catalog
