// One search for every object of the sky. A text the user types is folded
// (letters without regard to case, blanks ignored, Greek letters written as
// letters or spelled out alike) and handed to every registered provider:
// the stars, the deep-sky objects, the Sun, Moon and planets, and whatever
// the program adds later (minor bodies, satellites). Each provider answers
// with the objects it knows whose keys match; the search ranks them (the
// whole key first, then keys that begin with the text, then keys that
// contain it; brighter objects first within a rank) and can place any
// object it found for an instant.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/instant_context.h"
#include "solar/body_state.h"

namespace vantor::search {

// How well a key matched: lower is better.
enum class MatchRank : int { Exact = 0, Prefix = 1, Substring = 2 };

struct SearchHit {
    solar::ObjectRef object;
    std::string name;                       // UTF-8, for the result list
    std::vector<std::string> designations;  // further names and numbers, UTF-8
    std::optional<double> magnitude;
    MatchRank rank = MatchRank::Substring;
};

// The folded form of a text: lower-case ASCII letters and digits and the
// other characters as they are, blanks removed, Greek letters (UTF-8, or
// the catalogue's bytes 0x88 to 0x9F) spelled out ("alpha"), the
// alternative spellings "jota", "omikron" and "ypsilon" as "iota",
// "omicron" and "upsilon", superscript digits as digits.
std::string FoldForSearch(std::string_view text);

// How `key` (already folded) matches the folded query; none when it does
// not contain it.
std::optional<MatchRank> Match(std::string_view key, std::string_view foldedQuery);

struct SearchQuery {
    std::string text;    // as typed
    std::string folded;  // FoldForSearch(text)
};

class SearchProvider {
  public:
    virtual ~SearchProvider() = default;
    // Adds the objects whose keys match the query, each with its best rank,
    // name and magnitude; cheaply, for there may be many.
    virtual void Collect(const SearchQuery& query, std::vector<SearchHit>& hits) = 0;
    // Fills the further names of a hit that made the ranked list.
    virtual void Describe(SearchHit& hit) { (void)hit; }
    // Whether the provider answers for objects of this kind.
    virtual bool Owns(solar::ObjectKind kind) const = 0;
    // The object's apparent place for the context (right ascension,
    // declination, magnitude; altitude and azimuth are filled by the
    // caller); false when it cannot be computed.
    virtual bool Locate(const solar::ObjectRef& object, astro::InstantContext& context,
                        solar::BodyState& body) = 0;
    // The object's name, as in the result list.
    virtual std::string Name(const solar::ObjectRef& object) = 0;
};

// The registry: providers are asked in the order they were registered.
void RegisterSearchProvider(std::unique_ptr<SearchProvider> provider);
void ClearSearchProviders();
std::span<const std::unique_ptr<SearchProvider>> SearchProviders();

// Registers the providers of the program's own catalogues (stars, deep-sky
// objects, the Sun, the Moon and the planets) once.
void RegisterStandardProviders();

// The ranked hits for a text; at most `limit` (0: all). An empty text
// finds nothing.
std::vector<SearchHit> SearchObjects(std::string_view text, size_t limit = 0);

// The provider that owns an object's kind, or none.
SearchProvider* ProviderFor(const solar::ObjectRef& object);

// The apparent place and horizontal coordinates of an object for an
// instant context; false when no provider can place it.
bool LocateObject(const solar::ObjectRef& object, astro::InstantContext& context,
                  solar::BodyState& body);

}  // namespace vantor::search
