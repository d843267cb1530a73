// The search providers of the program's own catalogues: the stars (names,
// Bayer and Flamsteed designations, HIP, HD, SAO and HR numbers), the
// deep-sky objects (every designation and common name), the Sun, the Moon,
// the planets and their satellites.
#include <charconv>

#include "catalog/catalogue.h"
#include "catalog/constellation_names.h"
#include "catalog/cross_index.h"
#include "catalog/deep_sky.h"
#include "catalog/named_stars.h"
#include "catalog/star_position.h"
#include "search/search.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "shell/progdir.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::search {
namespace {

using solar::ObjectKind;
using solar::ObjectRef;

// Folds one key text and keeps it only when folding leaves something, so a missing alias piece or
// a planet index without an English name adds no key.
void AddKey(std::vector<std::string>& keys, std::string_view text) {
    std::string folded = FoldForSearch(text);
    if (!folded.empty()) keys.push_back(std::move(folded));
}

// The lowest (best) rank over all keys of one object; none when no key contains the query. With
// keys "sirius" and "alphacma" and the query "a", "sirius" gives none and "alphacma" gives Prefix,
// so the answer is Prefix.
std::optional<MatchRank> BestMatch(const std::vector<std::string>& keys, std::string_view query) {
    std::optional<MatchRank> best;
    for (const std::string& key : keys) {
        const auto rank = Match(key, query);
        if (rank && (!best || *rank < *best)) best = rank;
    }
    return best;
}

// A catalogue number typed as "HIP 32349", "hd48915", "SAO 151881",
// "HR 2491" or "star 42"; the folded text.
struct CatalogueNumber {
    // Names the literal prefix it came from, with "hde" and "ybs" mapped to "hd" and "hr", so it
    // always views static text.
    std::string_view catalogue;
    // Never 0 once parsed, since the parser refuses a number of 0.
    uint32_t number = 0;
};
std::optional<CatalogueNumber> ParseCatalogueNumber(std::string_view folded) {
    // "hde" must be tried before "hd": "hde48915" also starts with "hd", and its rest "e48915"
    // would fail as a number. The first prefix that matches decides; if its digits fail, the parse
    // ends instead of trying later prefixes.
    for (std::string_view prefix : {"hip", "hde", "hd", "sao", "hr", "ybs", "star"}) {
        if (!folded.starts_with(prefix)) continue;
        const std::string_view digits = folded.substr(prefix.size());
        uint32_t n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The rest must be only digits that fit uint32_t and must not be zero, so "hip", "hip12a"
        // and "hip0" all give none.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            n == 0)
            return std::nullopt;
        if (prefix == "hde") prefix = "hd";
        if (prefix == "ybs") prefix = "hr";
        return CatalogueNumber{prefix, n};
    }
    return std::nullopt;
}

// Offers named stars by their folded names and designations, and any catalogue star by a typed
// number; its hits refer to the star as ObjectKind::Star with the star number as index.
class StarProvider final : public SearchProvider {
  public:
    void Collect(const SearchQuery& query, std::vector<SearchHit>& hits) override {
        const auto& tables = catalog::Catalogue().named;
        Refresh(tables);
        // keys_[i] belongs to tables.namedStars[i]; Refresh keeps both lists the same length and
        // order.
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (const auto rank = BestMatch(keys_[i], query.folded))
                hits.push_back(QuickHit(tables.namedStars[i], *rank));
        }
        // A catalogue number is tried in addition to the key matches, and a star found this way
        // counts as a whole match.
        if (const auto number = ParseCatalogueNumber(query.folded)) {
            // StarOfNumber gives 0 when no star has the number, and 0 adds no hit.
            if (const uint32_t star = StarOfNumber(*number))
                hits.push_back(HitOf(tables, star, MatchRank::Exact));
        }
    }

    bool Owns(ObjectKind kind) const override {
        return kind == ObjectKind::Star || kind == ObjectKind::NamedStar;
    }

    // A star's place comes from its record alone, so the instant context is not used.
    bool Locate(const ObjectRef& object, astro::InstantContext&, solar::BodyState& body) override {
        const auto star = catalog::ReadStarRecord(StarNumberOf(object));
        if (!star) return false;
        catalog::StarToBodyState(body, *star);
        return true;
    }

    std::string Name(const ObjectRef& object) override {
        return HitOf(catalog::Catalogue().named, StarNumberOf(object), MatchRank::Exact).name;
    }

  private:
    // Both kinds resolve to a catalogue star number. A NamedStar index points into the named-star
    // table, and a Star index is the number itself. An index out of range or not positive gives 0.
    static catalog::StarNumber StarNumberOf(const ObjectRef& object) {
        if (object.kind == ObjectKind::NamedStar) {
            const auto& named = catalog::Catalogue().named.namedStars;
            if (object.index < 0 || static_cast<size_t>(object.index) >= named.size()) return 0;
            return named[static_cast<size_t>(object.index)].starNumber;
        }
        return object.index > 0 ? static_cast<catalog::StarNumber>(object.index) : 0;
    }

    // The cross-index files, read once when first needed.
    static const catalog::CrossIndexInMemory& CrossIndex() {
        // As a function-local static, the index files are loaded on the first call only and shared
        // by every later lookup.
        static const catalog::CrossIndexInMemory index =
            catalog::CrossIndexInMemory::Load(shell::ProgPath("PROGDIR:Data/Index"));
        return index;
    }

    static uint32_t StarOfNumber(const CatalogueNumber& n) {
        // "star N" is a direct star number, accepted up to StarCount. The others go through the
        // cross index, and anything not hip, hd or sao falls to the YBS table, which is where "hr"
        // lands.
        if (n.catalogue == "star") return n.number <= catalog::StarCount() ? n.number : 0;
        const auto& index = CrossIndex();
        if (n.catalogue == "hip") return index.StarOfHip(n.number).starNumber;
        if (n.catalogue == "hd") return index.StarOfHd(n.number).starNumber;
        if (n.catalogue == "sao") return index.StarOfSao(n.number).starNumber;
        return index.StarOfYbs(n.number).starNumber;
    }

    // The keys of every named star, rebuilt when the table changes.
    void Refresh(const catalog::NamedStarTables& tables) {
        // Keys are reused while the table is the same vector object with the same size and buffer.
        // The buffer check is skipped for an empty table, whose data pointer means nothing. A
        // reload that moves or resizes the table rebuilds every key.
        if (built_ == &tables.namedStars && keys_.size() == tables.namedStars.size() &&
            (keys_.empty() || data_ == tables.namedStars.data()))
            return;
        keys_.clear();
        for (const catalog::NamedStar& s : tables.namedStars) {
            std::vector<std::string> keys;
            const std::string_view abbreviation =
                catalog::ConstellationAbbreviations()[s.constellation];
            if (s.properName) AddKey(keys, catalog::CatalogueTextToUtf8(*s.properName));
            if (s.bayer) {
                // The Bayer letter and the constellation are joined without a blank; folding drops
                // blanks anyway, so the typed "α CMa" and "alphacma" meet the same key.
                AddKey(keys, catalog::CatalogueTextToUtf8(*s.bayer) + std::string(abbreviation));
            }
            if (s.flamsteed) AddKey(keys, std::string(*s.flamsteed) + std::string(abbreviation));
            if (s.aliasText) {
                const std::string aliases = catalog::CatalogueTextToUtf8(*s.aliasText);
                // Splits the alias list at ", ". For "A, B", "A" runs from 0 to 1; then start is
                // 3, find fails, so end is 4 and "B" is taken; then start is 6 and the loop ends.
                // An empty list yields one empty piece, which AddKey drops.
                for (size_t start = 0; start <= aliases.size();) {
                    const size_t end = std::min(aliases.find(", ", start), aliases.size());
                    AddKey(keys, aliases.substr(start, end - start));
                    start = end + 2;
                }
            }
            keys_.push_back(std::move(keys));
        }
        built_ = &tables.namedStars;
        data_ = tables.namedStars.data();
    }

    // The name and magnitude of one named-star entry.
    static SearchHit QuickHit(const catalog::NamedStar& s, MatchRank rank) {
        // Built for every matching entry during a search, so it reads only the entry and the star
        // block, never the cross index. The name may stay empty here; Describe fills it later.
        SearchHit hit;
        hit.object = {ObjectKind::Star, static_cast<int>(s.starNumber)};
        hit.rank = rank;
        const std::string abbreviation(catalog::ConstellationAbbreviations()[s.constellation]);
        if (s.properName) {
            hit.name = catalog::CatalogueTextToUtf8(*s.properName);
        } else if (s.bayer) {
            hit.name = catalog::CatalogueTextToUtf8(*s.bayer) + " " + abbreviation;
        } else if (s.flamsteed) {
            hit.name = std::string(*s.flamsteed) + " " + abbreviation;
        }
        if (const auto record = catalog::StarBlockRecord(s.starNumber - 1))
            hit.magnitude = record->Magnitude();
        return hit;
    }

  public:
    // Keeps the name already shown in the list and gathers every other name of the star. If the
    // full name differs from the shown one, it goes first; the designations follow without the
    // shown name.
    void Describe(SearchHit& hit) override {
        const SearchHit full =
            HitOf(catalog::Catalogue().named, StarNumberOf(hit.object), hit.rank);
        if (hit.name.empty()) hit.name = full.name;
        hit.designations.clear();
        for (const std::string& d : full.designations)
            if (d != hit.name) hit.designations.push_back(d);
        if (full.name != hit.name) hit.designations.insert(hit.designations.begin(), full.name);
    }

  private:
    // A star may have several named-star entries. All of them are scanned: the first proper name
    // wins, and every Bayer and Flamsteed designation is gathered. Without a proper name, the
    // first designation becomes the name. Cross-index numbers follow, and a star with neither gets
    // e.g. "Star 42".
    static SearchHit HitOf(const catalog::NamedStarTables& tables, catalog::StarNumber star,
                           MatchRank rank) {
        SearchHit hit;
        hit.object = {ObjectKind::Star, static_cast<int>(star)};
        hit.rank = rank;
        for (const catalog::NamedStar& s : tables.namedStars) {
            if (s.starNumber != star) continue;
            const std::string abbreviation(catalog::ConstellationAbbreviations()[s.constellation]);
            if (s.properName && hit.name.empty())
                hit.name = catalog::CatalogueTextToUtf8(*s.properName);
            if (s.bayer)
                hit.designations.push_back(catalog::CatalogueTextToUtf8(*s.bayer) + " " +
                                           abbreviation);
            if (s.flamsteed)
                hit.designations.push_back(std::string(*s.flamsteed) + " " + abbreviation);
        }
        if (hit.name.empty() && !hit.designations.empty()) {
            hit.name = hit.designations.front();
            hit.designations.erase(hit.designations.begin());
        }
        const catalog::StarIdentifiers ids = CrossIndex().IdentifiersOfStar(star);
        if (ids.hip) hit.designations.push_back("HIP " + std::to_string(ids.hip));
        if (ids.hd) hit.designations.push_back("HD " + std::to_string(ids.hd));
        if (ids.sao) hit.designations.push_back("SAO " + std::to_string(ids.sao));
        if (ids.ybs) hit.designations.push_back("HR " + std::to_string(ids.ybs));
        if (hit.name.empty()) hit.name = "Star " + std::to_string(star);
        if (const auto record = catalog::ReadStarRecord(star)) hit.magnitude = record->Magnitude();
        return hit;
    }

    // The table and its buffer as Refresh last saw them; they are only compared, never
    // dereferenced.
    const void* built_ = nullptr;
    const void* data_ = nullptr;
    std::vector<std::vector<std::string>> keys_;
};

class DeepSkyProvider final : public SearchProvider {
  public:
    void Collect(const SearchQuery& query, std::vector<SearchHit>& hits) override {
        const catalog::DeepSkyTables& tables = catalog::DeepSky();
        Refresh(tables);
        // The best rank of each object over its keys.
        constexpr int kNone = 3;
        std::vector<int8_t> best(tables.records.size(), kNone);
        for (const Key& key : keys_) {
            if (const auto rank = Match(key.folded, query.folded))
                best[key.record] = std::min<int8_t>(best[key.record], static_cast<int8_t>(*rank));
        }
        // A designation in any spelling the parser knows ("N 224", "ESO
        // 123-45A", "Messier 31") is a whole match.
        if (const auto designation = catalog::ParseDesignation(query.text)) {
            // The parser is given the text as typed, not the folded form. Each record it finds is
            // set to Exact, whatever rank its keys gave.
            for (uint32_t record : catalog::FindDeepSkyObjects(tables, *designation))
                best[record] = static_cast<int8_t>(MatchRank::Exact);
        }
        // Hits come out in record order; ranking them is left to the search.
        for (uint32_t record = 0; record < best.size(); ++record) {
            if (best[record] != kNone)
                hits.push_back(HitOf(tables, record, static_cast<MatchRank>(best[record])));
        }
    }

    bool Owns(ObjectKind kind) const override { return kind == ObjectKind::DeepSky; }

    bool Locate(const ObjectRef& object, astro::InstantContext&, solar::BodyState& body) override {
        // The index is checked through DeepSkyRecordAt before tables.records is touched, so a
        // stale or negative index gives false here and an empty name below.
        const catalog::DeepSkyRecord* r = catalog::DeepSkyRecordAt(object.index);
        if (!r) return false;
        catalog::DeepSkyToBodyState(body, *r);
        return true;
    }

    std::string Name(const ObjectRef& object) override {
        const auto& tables = catalog::DeepSky();
        if (!catalog::DeepSkyRecordAt(object.index)) return {};
        return HitOf(tables, static_cast<uint32_t>(object.index), MatchRank::Exact).name;
    }

  private:
    struct Key {
        std::string folded;
        uint32_t record;
    };

    void Refresh(const catalog::DeepSkyTables& tables) {
        // Keys are rebuilt only when the tables report a new generation. Each key carries its
        // record, so one record gets a key for every designation and every name.
        if (generation_ == tables.generation) return;
        keys_.clear();
        for (uint32_t i = 0; i < tables.records.size(); ++i) {
            for (const std::string& text : catalog::DeepSkyDesignationTexts(tables.records[i]))
                keys_.push_back({FoldForSearch(text), i});
        }
        for (const catalog::DeepSkyName& n : tables.names) {
            // A name with a negative record belongs to no record and gives no key.
            if (n.record >= 0)
                keys_.push_back({FoldForSearch(n.name), static_cast<uint32_t>(n.record)});
        }
        generation_ = tables.generation;
    }

    // The common name (or the primary designation) and the magnitude.
    static SearchHit HitOf(const catalog::DeepSkyTables& tables, uint32_t record, MatchRank rank) {
        const catalog::DeepSkyRecord& r = tables.records[record];
        SearchHit hit;
        hit.object = {ObjectKind::DeepSky, static_cast<int>(record)};
        hit.rank = rank;
        if (const auto name = catalog::DeepSkyCommonName(tables, record)) {
            hit.name = std::string(*name);
        } else {
            hit.name = catalog::FormatDesignation(r.Primary());
        }
        if (r.HasMagnitude()) hit.magnitude = r.Magnitude();
        return hit;
    }

  public:
    void Describe(SearchHit& hit) override {
        const catalog::DeepSkyRecord* r = catalog::DeepSkyRecordAt(hit.object.index);
        if (!r) return;
        hit.designations.clear();
        // Each designation text is moved into the hit, except the one equal to the shown name.
        for (std::string& text : catalog::DeepSkyDesignationTexts(*r))
            if (text != hit.name) hit.designations.push_back(std::move(text));
    }

  private:
    // The generation of the tables that keys_ was built from.
    uint64_t generation_ = 0;
    std::vector<Key> keys_;
};

class BodyProvider final : public SearchProvider {
  public:
    void Collect(const SearchQuery& query, std::vector<SearchHit>& hits) override {
        // The bodies and their keys are built anew for each query, from both the English and the
        // localised name, so either may be typed. The body equal to solar::gObserverBody is left
        // out.
        for (const ObjectRef& body : Bodies()) {
            if (body == solar::gObserverBody) continue;
            std::vector<std::string> keys;
            AddKey(keys, EnglishName(body));
            AddKey(keys, Name(body));
            if (const auto rank = BestMatch(keys, query.folded)) {
                // Body hits carry no magnitude.
                SearchHit hit;
                hit.object = body;
                hit.name = Name(body);
                hit.rank = *rank;
                hits.push_back(std::move(hit));
            }
        }
    }

    bool Owns(ObjectKind kind) const override {
        return kind == ObjectKind::Sun || kind == ObjectKind::Moon || kind == ObjectKind::Planet ||
               solar::SatelliteOfObject({kind, 0}).has_value();
    }

    bool Locate(const ObjectRef& object, astro::InstantContext& context,
                solar::BodyState& body) override {
        // A true result from LoadSeriesFiles counts as failure, and then no body can be placed.
        if (solar::LoadSeriesFiles()) return false;
        if (const auto satellite = solar::SatelliteOfObject(object)) {
            // Measured from its planet, whose light time it shares.
            if (!solar::SatelliteFilesLoaded() && solar::LoadSatelliteFiles()) return false;
            solar::BodyState planet;
            // The planet is computed first and handed to ComputeSatellite; the && runs the
            // satellite step only when the planet succeeded.
            return solar::ComputePlanet(planet, static_cast<solar::PlanetIndex>(satellite->planet),
                                        context) &&
                   solar::ComputeSatellite(body, satellite->planet, satellite->index, planet,
                                           context);
        }
        switch (object.kind) {
            case ObjectKind::Sun:
                return solar::ComputeSun(body, context);
            case ObjectKind::Moon:
                return solar::ComputeMoon(body, context);
            case ObjectKind::Planet:
                // Keeps the cast to PlanetIndex within the planets.
                if (object.index < 0 || object.index >= solar::kPlanetCount) return false;
                return solar::ComputePlanet(body, static_cast<solar::PlanetIndex>(object.index),
                                            context);
            default:
                return false;
        }
    }

    std::string Name(const ObjectRef& object) override {
        if (const auto satellite = solar::SatelliteOfObject(object))
            return std::string(solar::SatelliteName(satellite->planet, satellite->index));
        // The Sun's message is the default, replaced for the Moon and the planets; when the
        // catalogue lacks the text, the English name is used.
        shell::MessageNumber message = shell::kMsgSunName;
        if (object.kind == ObjectKind::Moon) message = shell::kMsgMoonName;
        if (object.kind == ObjectKind::Planet)
            message = shell::PlanetNameMessage(unsigned(object.index));
        if (const std::string* text = shell::FindCatalogueText(message)) return *text;
        return EnglishName(object);
    }

  private:
    // The Sun, the Moon, planet indexes 0 to kPlanetCount-1, then every satellite of the planets
    // kFirstSatellitePlanet to kLastSatellitePlanet, numbered from 0 within its planet.
    static std::vector<ObjectRef> Bodies() {
        std::vector<ObjectRef> bodies{{ObjectKind::Sun, 0}, {ObjectKind::Moon, 0}};
        for (int p = 0; p < solar::kPlanetCount; ++p) bodies.push_back({ObjectKind::Planet, p});
        for (int p = solar::kFirstSatellitePlanet; p <= solar::kLastSatellitePlanet; ++p) {
            for (int i = 0; i < solar::PlanetSatelliteCount(p); ++i)
                bodies.push_back({solar::SatelliteKind(p), i});
        }
        return bodies;
    }
    static std::string EnglishName(const ObjectRef& object) {
        static constexpr std::string_view kPlanets[] = {
            "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"};
        if (object.kind == ObjectKind::Sun) return "Sun";
        if (object.kind == ObjectKind::Moon) return "Moon";
        if (const auto satellite = solar::SatelliteOfObject(object))
            return std::string(solar::SatelliteName(satellite->planet, satellite->index));
        // Indexes 0 to 8 follow kPlanets; any other index gives an empty name, which AddKey drops.
        if (object.index >= 0 && object.index < 9) return std::string(kPlanets[object.index]);
        return {};
    }
};

}  // namespace

// The static flag makes later calls register nothing. The order body, star, deep sky is the order
// in which providers are asked.
void RegisterStandardProviders() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterSearchProvider(std::make_unique<BodyProvider>());
    RegisterSearchProvider(std::make_unique<StarProvider>());
    RegisterSearchProvider(std::make_unique<DeepSkyProvider>());
}

}  // namespace vantor::search
