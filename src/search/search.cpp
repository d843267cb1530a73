/*
 * Finds catalogue objects by name through a registry of SearchProvider objects. FoldForSearch
 * reduces a name to a key by dropping spaces, lowering ASCII, spelling Greek letters out and
 * turning superscripts into digits, and Match ranks a key against a folded query. SearchObjects
 * passes the query to every provider's Collect, merges hits for the same object, sorts and trims
 * them, and only then has the owning provider Describe each survivor.
 */
#include "search/search.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "solar/positions.h"
#include "solar/state.h"

namespace vantor::search {
namespace {

// A function-local static exists before the first registration, whatever the order of static
// initialisation.
std::vector<std::unique_ptr<SearchProvider>>& Registry() {
    static std::vector<std::unique_ptr<SearchProvider>> providers;
    return providers;
}

constexpr std::string_view kGreekNames[] = {
    "alpha", "beta",  "gamma",  "delta",   "epsilon", "zeta", "eta",     "theta",
    "iota",  "kappa", "lambda", "mu",      "nu",      "xi",   "omicron", "pi",
    "rho",   "sigma", "tau",    "upsilon", "phi",     "chi",  "psi",     "omega"};

// Greek small letters alpha (U+03B1) to omega (U+03C9), with final sigma
// (U+03C2) as sigma; capitals U+0391 to U+03A9 likewise.
int GreekLetterOfCodePoint(uint32_t cp) {
    uint32_t base = 0;
    if (cp >= 0x03B1 && cp <= 0x03C9)
        base = 0x03B1;
    else if (cp >= 0x0391 && cp <= 0x03A9)
        base = 0x0391;
    else
        return -1;
    // E.g. U+03C2 (final sigma) gives k 17, sigma; U+03C3 gives 18, moved down to 17, sigma too;
    // U+03C9 gives 24, moved to 23, omega.
    int k = static_cast<int>(cp - base);
    if (k == 17) return 17;     // final sigma / the gap among the capitals
    return k > 17 ? k - 1 : k;  // the letters after sigma move down by one
}

int SuperscriptDigit(uint32_t cp) {
    if (cp == 0x00B9) return 1;
    if (cp == 0x00B2) return 2;
    if (cp == 0x00B3) return 3;
    if (cp == 0x2070) return 0;
    // U+2074 to U+2079 are superscripts four to nine, so subtracting U+2070 gives the digit.
    if (cp >= 0x2074 && cp <= 0x2079) return static_cast<int>(cp - 0x2070);
    return -1;
}

// Decodes one UTF-8 sequence at text[at]; a byte that does not start a
// valid sequence stands for itself (the catalogue texts use single bytes).
uint32_t NextCodePoint(std::string_view text, size_t& at, bool& single) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(at);
    single = true;
    if (b0 < 0x80) return text[at++];
    int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 ? 2 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > text.size()) return byte(at++);
    // 0x7F >> length keeps the lead byte's payload bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 =
    // 0xE9.
    uint32_t cp = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // A bad continuation byte rejects the sequence and advances one byte only, so the next
        // call starts from the following byte.
        if ((byte(at + static_cast<size_t>(k)) & 0xC0) != 0x80) return byte(at++);
        cp = cp << 6 | (byte(at + static_cast<size_t>(k)) & 0x3F);
    }
    at += static_cast<size_t>(length);
    single = false;
    return cp;
}

void Replace(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement containing from is never
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        bool single = false;
        const uint32_t cp = NextCodePoint(text, at, single);
        // Only raw single bytes take this branch: byte 0x88 gives kGreekNames[0], "alpha", and
        // 0x9F gives kGreekNames[23], "omega"; a valid UTF-8 sequence for these code points passes
        // through unchanged.
        if (single && cp >= 0x88 && cp <= 0x9F) {  // the catalogue's Greek letter bytes
            out += kGreekNames[cp - 0x88];
            continue;
        }
        // Spaces, tabs and no-break spaces vanish, so "alpha Cen" and "alphaCen" both fold to
        // "alphacen".
        if (cp == ' ' || cp == '\t' || cp == 0xA0) continue;
        if (cp < 0x80) {
            out += static_cast<char>(std::tolower(static_cast<int>(cp)));
            continue;
        }
        if (const int g = GreekLetterOfCodePoint(cp); g >= 0) {
            out += kGreekNames[g];
            continue;
        }
        if (const int d = SuperscriptDigit(cp); d >= 0) {
            out += static_cast<char>('0' + d);
            continue;
        }
        // Anything else as it came (Latin-1 bytes, other scripts).
        if (single) {
            out += static_cast<char>(cp);
        } else {
            char buffer[4];
            int n = 0;
            if (cp < 0x800) {
                buffer[n++] = static_cast<char>(0xC0 | cp >> 6);
            } else if (cp < 0x10000) {
                buffer[n++] = static_cast<char>(0xE0 | cp >> 12);
                buffer[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            } else {
                buffer[n++] = static_cast<char>(0xF0 | cp >> 18);
                buffer[n++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
                buffer[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            }
            buffer[n++] = static_cast<char>(0x80 | (cp & 0x3F));
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    // Variant spellings are folded after the letters are spelled out, so either spelling matches.
    Replace(out, "jota", "iota");
    Replace(out, "omikron", "omicron");
    Replace(out, "ypsilon", "upsilon");
    return out;
}

std::optional<MatchRank> Match(std::string_view key, std::string_view foldedQuery) {
    if (foldedQuery.empty()) return std::nullopt;
    const size_t at = key.find(foldedQuery);
    if (at == std::string_view::npos) return std::nullopt;
    // E.g. key "alphacen" against query "alphacen" is Exact, against "alpha" Prefix, against "cen"
    // Substring.
    if (at == 0) return key.size() == foldedQuery.size() ? MatchRank::Exact : MatchRank::Prefix;
    return MatchRank::Substring;
}

void RegisterSearchProvider(std::unique_ptr<SearchProvider> provider) {
    Registry().push_back(std::move(provider));
}

void ClearSearchProviders() {
    Registry().clear();
}

std::span<const std::unique_ptr<SearchProvider>> SearchProviders() {
    return Registry();
}

std::vector<SearchHit> SearchObjects(std::string_view text, size_t limit) {
    SearchQuery query{std::string(text), FoldForSearch(text)};
    // A query of nothing but whitespace folds to empty and finds nothing.
    if (query.folded.empty()) return {};
    std::vector<SearchHit> hits;
    for (const auto& provider : Registry()) provider->Collect(query, hits);

    // One entry per object, with its best rank and the first name it came
    // with.
    std::map<std::pair<int, int>, size_t> seen;
    std::vector<SearchHit> unique;
    for (SearchHit& hit : hits) {
        const auto key = std::pair{static_cast<int>(hit.object.kind), hit.object.index};
        if (const auto found = seen.find(key); found != seen.end()) {
            SearchHit& kept = unique[found->second];
            kept.rank = std::min(kept.rank, hit.rank);
            continue;
        }
        seen.emplace(key, unique.size());
        unique.push_back(std::move(hit));
    }
    const auto order = [](const SearchHit& a, const SearchHit& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        // A missing magnitude counts as 1e9 and sorts after real ones of equal rank; the name
        // settles what ties remain.
        const double ma = a.magnitude.value_or(1e9), mb = b.magnitude.value_or(1e9);
        if (ma != mb) return ma < mb;
        return a.name < b.name;
    };
    // limit 0 means no limit; otherwise partial_sort orders only the first limit hits before the
    // rest are cut.
    if (limit > 0 && unique.size() > limit) {
        std::partial_sort(unique.begin(), unique.begin() + static_cast<long>(limit), unique.end(),
                          order);
        unique.resize(limit);
    } else {
        std::sort(unique.begin(), unique.end(), order);
    }
    for (SearchHit& hit : unique) {
        if (SearchProvider* provider = ProviderFor(hit.object)) provider->Describe(hit);
    }
    return unique;
}

SearchProvider* ProviderFor(const solar::ObjectRef& object) {
    for (const auto& provider : Registry()) {
        if (provider->Owns(object.kind)) return provider.get();
    }
    return nullptr;
}

bool LocateObject(const solar::ObjectRef& object, astro::InstantContext& context,
                  solar::BodyState& body) {
    SearchProvider* provider = ProviderFor(object);
    if (!provider) return false;
    body.context = &context;
    if (!provider->Locate(object, context, body)) return false;
    // Horizontal coordinates are filled only for an observer on the Earth.
    if (solar::IsOnEarth(solar::gObserverBody)) solar::FillHorizontal(body, context);
    return true;
}

}  // namespace vantor::search
