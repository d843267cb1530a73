// The country pages' facts (Places/countries.tsv): names, capitals, region,
// area, languages, currencies, calling codes, domains and neighbours from
// the world-countries package, the population from country-json, and each
// country's named time zones from the time-zone database's zone.tab.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "catalog/countries.h"
#include "catalog/country_facts.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

// Parses the whole file as one JSON document. An unopenable file and a parse error both become a
// DatagenError that names the file, so a failed stage says which source broke.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The open is checked before parsing, so a missing file is reported as unopenable rather than
    // as a syntax error.
    if (!in) throw DatagenError("cannot open " + file.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw DatagenError(file.string() + ": " + e.what());
    }
}

// A member of an object, or null where it is missing (or the object is none).
nlohmann::json Member(const nlohmann::json& object, const char* key) {
    // A non-object (null, array, number) gives null instead of throwing, so lookups can chain
    // through absent levels: Text(Member(c, "name"), "common") is empty when "name" is missing.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nlohmann::json() : *found;
}

// A member that is missing or not a string, such as a number, gives the empty string, which later
// becomes an empty field.
std::string Text(const nlohmann::json& object, const char* key) {
    const nlohmann::json value = Member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The texts of an array member, or of an object member's values.
std::vector<std::string> Texts(const nlohmann::json& object, const char* key) {
    // For an object member the values come in the library's key order, which is alphabetical for
    // the default nlohmann::json. Non-string items are skipped, and a scalar member gives an empty
    // list.
    std::vector<std::string> texts;
    const nlohmann::json value = Member(object, key);
    if (!value.is_array() && !value.is_object()) return texts;
    for (const auto& item : value) {
        if (item.is_string()) texts.push_back(item.get<std::string>());
    }
    return texts;
}

// One item of a field: no tab, line break or list separator inside.
std::string Item(std::string text) {
    // Tabs and line breaks would split the TSV record, and ';' would split the list that Joined
    // builds. For example "A;B\t" becomes "A B " and then "A B" after trimming; leading spaces
    // stay.
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ';'; }, ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Cleans each item with Item, drops those left empty and separates the rest with ';'. For example
// {"", "Paris", " "} gives "Paris", since " " trims to nothing. Duplicates are kept.
std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) {
        const std::string item = Item(i);
        if (item.empty()) continue;
        // The separator goes only between items, so there is neither a leading nor a trailing ';'.
        out += (out.empty() ? "" : ";") + item;
    }
    return out;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, which is undefined behaviour.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Fixed-point text with the given decimals, rounded by snprintf. For example Number(0.444, 2) is
// "0.44" and Number(1234.6, 0) is "1235".
std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// zone.tab: the zones of each country in the file's order (its most
// populous region first).
std::map<std::string, std::vector<std::string>> ZonesByCountry(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::map<std::string, std::vector<std::string>> zones;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and '#' comment lines carry no zone.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string code, coordinates, zone;
        // A line needs at least code, coordinates and zone, separated by tabs, and further columns
        // are ignored. A shorter line, a code that is not two characters or an empty zone stops
        // the stage.
        if (!std::getline(fields, code, '\t') || !std::getline(fields, coordinates, '\t') ||
            !std::getline(fields, zone, '\t') || code.size() != 2 || zone.empty()) {
            throw DatagenError(file.string() + ": unreadable line: " + line);
        }
        // Keys are the codes as the file spells them, and RunCountries looks them up with the
        // upper-cased ISO code.
        zones[code].push_back(zone);
    }
    return zones;
}

// "+49"; the North American numbering plan's area codes as "+1 809"; a
// country whose code is shared out by single digits ("+7" 3, 4, 5 ...) by
// its code alone.
std::vector<std::string> CallingCodes(const nlohmann::json& idd) {
    // Traced: root "+4" with suffixes ["9"] gives "+49"; root "+1" with ["809", "829"] gives "+1
    // 809" and "+1 829"; root "+1" with four or more suffixes gives "+1"; root "+7" with ["3",
    // "4", "5"] gives "+7".
    const std::string root = Text(idd, "root");
    const std::vector<std::string> suffixes = Texts(idd, "suffixes");
    // Without a root nothing is written, whatever the suffixes.
    if (root.empty()) return {};
    // all_of is true on an empty list, but singleDigits is only used when there is more than one
    // suffix.
    const bool singleDigits = std::all_of(suffixes.begin(), suffixes.end(),
                                          [](const std::string& s) { return s.size() == 1; });
    if (suffixes.empty() || (root == "+1" && suffixes.size() > 3) ||
        (suffixes.size() > 1 && singleDigits))
        return {root};
    std::vector<std::string> codes;
    // Only the +1 codes get a space between root and suffix.
    for (const auto& s : suffixes) codes.push_back(root + (root == "+1" ? " " : "") + s);
    return codes;
}

void RunCountries(const GenerationContext& context) {
    // All four sources are read before anything is written, so a missing or unreadable source
    // fails the stage before the table is touched.
    const auto world = ReadJson(FetchSource(Source("world-countries")) / "countries.json");
    const auto json = FetchSource(Source("country-json")) / "src";
    const auto populations = ReadJson(json / "country-by-population.json");
    const auto abbreviations = ReadJson(json / "country-by-abbreviation.json");
    const auto zones =
        ZonesByCountry(FetchSource(Source("tzdata")) / "usr/share/zoneinfo/zone.tab");

    // country-json's population file names countries but gives no code, so the code is found
    // through its abbreviation file by the same name. A repeated name keeps the last abbreviation.
    std::map<std::string, std::string> codeOfName;  // country-json's names
    for (const auto& a : abbreviations) codeOfName[Text(a, "country")] = Text(a, "abbreviation");
    // Keyed by the abbreviation as country-json spells it. The lookup uses the upper-cased ISO
    // code, so only codes spelled that way match.
    std::map<std::string, long long> population;  // by upper-case code
    for (const auto& p : populations) {
        const auto code = codeOfName.find(Text(p, "country"));
        const nlohmann::json count = Member(p, "population");
        // Entries with no known abbreviation or with a non-numeric population are dropped.
        if (code == codeOfName.end() || !count.is_number()) continue;
        // A fractional population is cut to a whole number by the conversion to long long.
        const long long people = count.get<long long>();
        // Zero or negative counts are treated as unknown and leave the population field empty; a
        // repeated code keeps the later count.
        if (people > 0) population[code->second] = people;
    }
    std::map<std::string, std::string> iso2OfIso3;
    // Maps world-countries' three-letter codes to two-letter ones, because the borders lists give
    // neighbours by cca3.
    for (const auto& c : world) iso2OfIso3[Text(c, "cca3")] = Text(c, "cca2");

    std::ostringstream out;
    // The header text comes from the catalog rather than being spelled out here.
    out << catalog::kCountryFactsHeader << '\n';
    // written must equal the row count the loader reads back at the end; the other two counters
    // only feed the report.
    int written = 0, withPopulation = 0, withZones = 0;
    std::string missing;
    // Numbers with no ISO code or no list are skipped silently. Only numbers whose code
    // world-countries lacks are listed as missing.
    for (int number = 1; number <= catalog::kCountryCount; ++number) {
        const std::string iso(catalog::CountryIsoCode(number));
        if (iso.empty() || !catalog::CountryHasList(number)) continue;
        // A linear search per country that compares the catalog's lower-case code with cca2
        // lowered, so "DE" matches "de".
        const auto c = std::find_if(world.begin(), world.end(), [&](const nlohmann::json& w) {
            return Lower(Text(w, "cca2")) == iso;
        });
        if (c == world.end()) {
            // For example, number 5 with code "ab" adds " 5 (ab)" to the report's list.
            missing += " " + std::to_string(number) + " (" + iso + ")";
            continue;
        }
        // The population and zone tables are keyed by upper-case codes.
        const std::string code = Upper(iso);
        const nlohmann::json name = Member(*c, "name");
        std::vector<std::string> natives;
        const nlohmann::json native = Member(name, "native");
        // Native names are each language's common name, in the order of the language keys. A name
        // equal to the English common name, or one already taken, is left out.
        if (native.is_object()) {
            for (const auto& n : native) {
                const std::string common = Text(n, "common");
                if (common.empty() || common == Text(name, "common")) continue;
                if (std::find(natives.begin(), natives.end(), common) == natives.end())
                    natives.push_back(common);
            }
        }
        const std::vector<std::string> capitals = Texts(*c, "capital");
        const std::vector<std::string> languages = Texts(*c, "languages");
        std::vector<std::string> currencies;
        const nlohmann::json money = Member(*c, "currencies");
        if (money.is_object()) {
            // Each currency is written as "name (key, symbol)": key "EUR", name "Euro" and symbol
            // "€" give "Euro (EUR, €)". Without a name the key stands in, and without a symbol
            // that part is left out, as in "EUR (EUR)".
            for (const auto& [key, currency] : money.items()) {
                const std::string symbol = Text(currency, "symbol");
                const std::string title = Text(currency, "name");
                currencies.push_back((title.empty() ? key : title) + " (" + key +
                                     (symbol.empty() ? "" : ", " + symbol) + ")");
            }
        }
        const std::vector<std::string> domains = Texts(*c, "tld");
        std::vector<std::string> neighbours;
        // Neighbours are written as catalog numbers: cca3 to cca2 through iso2OfIso3, then to the
        // catalog's number. A border code found in neither table is dropped.
        for (const std::string& b : Texts(*c, "borders")) {
            const auto two = iso2OfIso3.find(b);
            if (two == iso2OfIso3.end()) continue;
            if (const auto n = catalog::CountryOfIsoCode(two->second))
                neighbours.push_back(std::to_string(*n));
        }
        const nlohmann::json areaValue = Member(*c, "area");
        // A missing or non-numeric area becomes 0, which is written as an empty field.
        const double area = areaValue.is_number() ? areaValue.get<double>() : 0.0;
        const auto people = population.find(code);
        const nlohmann::json latlng = Member(*c, "latlng");
        // The coordinates are used only when latlng is exactly two numbers; otherwise both are
        // written as 0.00.
        const bool middle = latlng.is_array() && latlng.size() == 2 && latlng[0].is_number() &&
                            latlng[1].is_number();
        const auto countryZones = zones.find(code);
        if (people != population.end()) ++withPopulation;
        if (countryZones != zones.end()) ++withZones;

        // One row per country, in the header's column order. Areas below 100 get two decimals and
        // larger ones none, so 0.44 stays "0.44" and 357114.2 becomes "357114". landlocked is 1
        // only for a JSON true.
        out << number << '\t' << iso << '\t' << Item(Text(*c, "cca3")) << '\t'
            << Item(Text(name, "official")) << '\t' << Joined(natives) << '\t' << Joined(capitals)
            << '\t' << Item(Text(*c, "region")) << '\t' << Item(Text(*c, "subregion")) << '\t'
            << (area > 0 ? Number(area, area < 100 ? 2 : 0) : "") << '\t'
            << (people != population.end() ? std::to_string(people->second) : "") << '\t'
            << Joined(languages) << '\t' << Joined(currencies) << '\t'
            << Joined(CallingCodes(Member(*c, "idd"))) << '\t' << Joined(domains) << '\t'
            << Joined(neighbours) << '\t' << (Member(*c, "landlocked") == true ? 1 : 0) << '\t'
            << Number(middle ? latlng[0].get<double>() : 0.0, 2) << '\t'
            << Number(middle ? latlng[1].get<double>() : 0.0, 2) << '\t'
            << (countryZones != zones.end() ? Joined(countryZones->second) : "") << '\n';
        ++written;
    }
    // The whole table is built in memory and written in one atomic step. The Places folder is
    // created first because it may not exist yet.
    const std::string text = out.str();
    const auto file = context.Data() / "Places/countries.tsv";
    std::filesystem::create_directories(file.parent_path());
    WriteFileAtomically(file,
                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    std::string error;
    // The file is loaded back through the program's own reader. A row count other than written
    // also fails the stage, and in that case error may be empty.
    const auto read = catalog::CountryFactsTable::Load(file, error);
    if (!read || read->Size() != static_cast<std::size_t>(written)) {
        throw DatagenError("Places/countries.tsv does not read back: " + error);
    }
    // The report ends with the numbers that had no world-countries entry, if there were any.
    context.report << "Places/countries.tsv: " << written << " countries with facts, "
                   << withPopulation << " with their population, " << withZones
                   << " with named time zones" << (missing.empty() ? "" : "; none for" + missing)
                   << "\n";
}

}  // namespace

// The stage's name, a second string, the sources it fetches, the output file it names and the
// function that makes it.
extern const Stage kCountriesStage{"countries",
                                   "1",
                                   {"world-countries", "country-json", "tzdata"},
                                   {"Places/countries.tsv"},
                                   RunCountries};

}  // namespace vantor::datagen
