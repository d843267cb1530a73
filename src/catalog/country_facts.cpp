/*
 * Loads the per-country facts file, one tab-separated line of 19 fields per country, into a table
 * keyed by country number. Parse checks each line against the fixed country tables and stops at
 * the first bad or repeated one; Load reads the file and passes the text on. ProgramCountryFacts
 * keeps the program's table, or its failure, in three function-local statics until
 * ReleaseProgramCountryFacts clears them.
 */
#include "catalog/country_facts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "catalog/countries.h"
#include "catalog/text_fold.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

constexpr std::size_t kFields = 19;

// Keeps empty parts so fields stay in position: "a\t\tb" gives "a", "", "b"; n separators give n +
// 1 parts, an empty text one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

// Semicolon list with empty items dropped: "a;;b;" gives two items.
std::vector<std::string> List(std::string_view field) {
    std::vector<std::string> items;
    if (field.empty()) return items;
    for (std::string_view item : Split(field, ';')) {
        if (!item.empty()) items.emplace_back(item);
    }
    return items;
}

// Fails unless std::from_chars consumed the whole text, so "12x", " 12" and an empty field fail.
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Checks the fields in order; at the first bad one it sets why and returns false, leaving f partly
// filled. Each error return uses the comma operator to assign why and yield false.
bool ParseFacts(std::string_view line, CountryFacts& f, std::string& why) {
    const auto field = Split(line, '\t');
    if (field.size() != kFields) {
        why = std::to_string(field.size()) + " fields, not " + std::to_string(kFields);
        return false;
    }
    // Only numbers with a list may have facts, and the catch-all 264, though it has one, is
    // refused.
    if (!ParseNumber(field[0], f.country) || !CountryHasList(f.country) ||
        f.country == kOtherPlacesCountry)
        return why = "country number " + std::string(field[0]), false;
    f.iso = field[1];
    if (f.iso != CountryIsoCode(f.country))
        return why = "ISO code " + f.iso + " is not that of country " + std::string(field[0]),
               false;
    f.iso3 = field[2];
    f.officialName = field[3];
    f.nativeNames = List(field[4]);
    f.capitals = List(field[5]);
    f.region = field[6];
    f.subregion = field[7];
    // Area and population are optional; a given area must be positive, the negated test also
    // rejecting a NaN that from_chars reads, and a population may be zero but not negative.
    if (!field[8].empty()) {
        double area = 0;
        if (!ParseNumber(field[8], area) || !(area > 0)) return why = "area", false;
        f.areaKm2 = area;
    }
    if (!field[9].empty()) {
        long long people = 0;
        if (!ParseNumber(field[9], people) || people < 0) return why = "population", false;
        f.population = people;
    }
    f.languages = List(field[10]);
    f.currencies = List(field[11]);
    f.callingCodes = List(field[12]);
    f.domains = List(field[13]);
    // Each neighbour must be a number with a list; unlike the country field, 264 is accepted.
    for (const std::string& n : List(field[14])) {
        int neighbour = 0;
        if (!ParseNumber(std::string_view(n), neighbour) || !CountryHasList(neighbour))
            return why = "neighbour " + n, false;
        f.neighbours.push_back(neighbour);
    }
    if (field[15] != "0" && field[15] != "1") return why = "landlocked", false;
    f.landlocked = field[15] == "1";
    // Written as !(… <= 90) so that NaN, for which every comparison is false, fails along with
    // values beyond ±90.
    if (!ParseNumber(field[16], f.latitudeDeg) || !(std::fabs(f.latitudeDeg) <= 90.0))
        return why = "latitude " + std::string(field[16]), false;
    if (!ParseNumber(field[17], f.longitudeDeg) || !(std::fabs(f.longitudeDeg) <= 180.0))
        return why = "longitude " + std::string(field[17]), false;
    f.timeZones = List(field[18]);
    return true;
}

std::unique_ptr<CountryFactsTable>& Loaded() {
    static std::unique_ptr<CountryFactsTable> table;
    return table;
}
std::string& LoadError() {
    static std::string error;
    return error;
}
bool& Tried() {
    static bool tried = false;
    return tried;
}

}  // namespace

std::optional<CountryFactsTable> CountryFactsTable::Parse(std::string_view text,
                                                          std::string_view name,
                                                          std::string& error) {
    CountryFactsTable table;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        CountryFacts f;
        std::string why;
        if (!ParseFacts(line, f, why) || table.facts_.contains(f.country)) {
            // ParseFacts sets why on every failure, so an empty why means the line parsed but its
            // country was already present.
            if (why.empty()) why = "country " + std::to_string(f.country) + " a second time";
            error = std::string(name) + ", line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        table.facts_.emplace(f.country, std::move(f));
    }
    return table;
}

std::optional<CountryFactsTable> CountryFactsTable::Load(const std::filesystem::path& file,
                                                         std::string& error) {
    // A table of a few hundred countries: far below a megabyte.
    constexpr std::uint64_t kLargest = 8u << 20;
    std::string reason;
    // kLargest, 8 << 20 = 8,388,608 bytes, is passed to the reader as the limit.
    const std::optional<std::string> content = shell::ReadTextFile(file, kLargest, reason);
    if (!content) {
        error = "Can't open " + file.string() + (reason.empty() ? "" : " (" + reason + ")");
        return std::nullopt;
    }
    return Parse(*content, file.string(), error);
}

const CountryFacts* CountryFactsTable::Of(int country) const {
    const auto found = facts_.find(country);
    return found == facts_.end() ? nullptr : &found->second;
}

// Tried is set before the outcome is known, so a failure is remembered: later calls return null
// with the stored message without rereading, until ReleaseProgramCountryFacts. error is written
// only when no table is loaded.
const CountryFactsTable* ProgramCountryFacts(std::string* error) {
    if (!Tried()) {
        Tried() = true;
        auto loaded = CountryFactsTable::Load(shell::ProgPath("PROGDIR:Data/Places/countries.tsv"),
                                              LoadError());
        if (loaded) Loaded() = std::make_unique<CountryFactsTable>(std::move(*loaded));
    }
    if (error && !Loaded()) *error = LoadError();
    return Loaded().get();
}

// The next ProgramCountryFacts call loads the file again; pointers returned earlier no longer
// point to a table.
void ReleaseProgramCountryFacts() {
    Loaded().reset();
    LoadError().clear();
    Tried() = false;
}

// Without a gazetteer only userPlaces is filled; without facts no capital is sought. FoldedNames()
// runs in step with Entries(), entry i having folded name i.
CountryPlaces PlacesOfCountry(int country, const CountryFacts* facts, const PlaceLists* user,
                              const Gazetteer* gazetteer) {
    CountryPlaces out;
    if (user) out.userPlaces = user->Of(country).size();
    if (!gazetteer) return out;
    std::vector<std::string> capitals;
    if (facts) {
        for (const auto& c : facts->capitals) capitals.push_back(FoldForSearch(c));
    }
    const auto entries = gazetteer->Entries();
    const auto folded = gazetteer->FoldedNames();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const GazetteerEntry& e = entries[i];
        if (e.country != country) continue;
        // The first town seeds both bounds, so the min and max start from a real latitude.
        if (out.towns == 0) out.southDeg = out.northDeg = e.latitudeDeg;
        out.southDeg = std::min(out.southDeg, e.latitudeDeg);
        out.northDeg = std::max(out.northDeg, e.latitudeDeg);
        ++out.towns;
        // The first capital named is the seat of government; of several
        // towns of that name, the largest.
        if (!capitals.empty() && folded[i] == capitals.front() &&
            (!out.capital || e.population > out.capital->population)) {
            out.capital = e;
        }
    }
    return out;
}

// Tries the translated name, then a two-letter ISO code, then with a facts table the three-letter
// code, official name and native names, countries in number order, first match winning; "de"
// counts as a code only if no country is named "de".
std::optional<int> FindCountry(std::string_view text, const CountryFactsTable* facts) {
    if (const auto named = CountryNamed(text)) return named;
    if (text.size() == 2) {
        if (const auto coded = CountryOfIsoCode(text)) return coded;
    }
    if (!facts) return std::nullopt;
    const std::string wanted = FoldForSearch(text);
    if (wanted.empty()) return std::nullopt;
    for (int c = 1; c <= kCountryCount; ++c) {
        const CountryFacts* f = facts->Of(c);
        if (!f) continue;
        if (FoldForSearch(f->iso3) == wanted || FoldForSearch(f->officialName) == wanted) return c;
        for (const auto& n : f->nativeNames) {
            if (FoldForSearch(n) == wanted) return c;
        }
    }
    return std::nullopt;
}

}  // namespace vantor::catalog
