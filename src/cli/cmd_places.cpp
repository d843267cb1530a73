// vantor-cli places: the user's observing places and the gazetteer.
//   places search TEXT [--limit N]   places whose name holds TEXT, best first
//   places list [--country NAME]     the user's places, country by country
//   places country NAME              the country's facts and time zones
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/angles.h"
#include "catalog/countries.h"
#include "catalog/country_facts.h"
#include "catalog/text_fold.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/place_options.h"
#include "shell/time_zone.h"

namespace vantor::cli {
namespace {

// --limit belongs only to search and --country only to list; each action refuses the other's
// option, and country refuses both.
constexpr OptionSpec kOptions[] = {
    {"limit", true, "N  at most N matches of a search (default 10)"},
    {"country", true, "NAME  list only the places of this country (name or ISO code)"},
    {"json", false, "machine-readable output"},
};

// The number of search matches when --limit is not given.
constexpr std::size_t kDefaultLimit = 10;
// Upper bound for --limit.
constexpr std::size_t kLargestLimit = 100000;

// Formats an offset in hours as UTC±HH:MM; the size is clamped to 99 h and rounded to whole
// minutes, so 5.75 gives 345 minutes and "UTC+05:45", and -3.5 gives "UTC-03:30". The sign is
// taken from hours itself, not from the rounded minutes.
std::string ZoneText(double hours) {
    const int minutes = static_cast<int>(std::round(std::min(std::fabs(hours), 99.0) * 60.0));
    char text[32];
    std::snprintf(text, sizeof text, "UTC%c%02d:%02d", hours < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

// Latitude and longitude in degrees with four decimals and a hemisphere letter; the fixed widths
// keep columns aligned, so -33.8688, 151.2093 gives " 33.8688°S  151.2093°E".
std::string Coordinates(double latitudeDeg, double longitudeDeg) {
    char text[48];
    std::snprintf(text, sizeof text, "%8.4f°%c %9.4f°%c", std::fabs(latitudeDeg),
                  latitudeDeg < 0 ? 'S' : 'N', std::fabs(longitudeDeg),
                  longitudeDeg < 0 ? 'W' : 'E');
    return text;
}

// An unknown height becomes JSON null rather than a number.
nlohmann::json Height(const std::optional<int>& height) {
    return height ? nlohmann::json(*height) : nlohmann::json();
}

// A match as JSON; a match without a time zone name gets null for "tz", and only the user's own
// places get "zone_hours".
nlohmann::json MatchJson(const catalog::PlaceMatch& m) {
    nlohmann::json out = {
        {"name", m.name},
        {"country", m.countryName},
        {"lat_deg", m.latitudeDeg},
        {"lon_deg", m.longitudeDeg},
        {"height_m", Height(m.height)},
        {"tz", m.timeZone.empty() ? nlohmann::json() : nlohmann::json(m.timeZone)},
        {"source", m.source == catalog::PlaceSource::kUser ? "user" : "gazetteer"},
        {"region", m.region},
        {"country_number", m.country},
    };
    if (m.source == catalog::PlaceSource::kUser) out["zone_hours"] = m.zone;
    return out;
}

// Returns the search limit, 10 when --limit is absent; it must be a whole number from 1 to 100000.
// The error text dereferences the option's value, which is reached only when --limit was given,
// because the default of 10 always passes.
std::size_t LimitOf(const ParsedArguments& args) {
    const double limit = args.Number("limit", static_cast<double>(kDefaultLimit));
    if (limit < 1 || limit > kLargestLimit || limit != std::floor(limit)) {
        throw UsageError("--limit: a whole number from 1 to " + std::to_string(kLargestLimit) +
                         ": " + *args.Value("limit"));
    }
    return static_cast<std::size_t>(limit);
}

int Search(const ParsedArguments& args) {
    const auto& words = args.Positionals();
    // words[0] is "search" and words[1] the text; exactly one text is allowed, and one that folds
    // to nothing for searching is refused.
    if (words.size() != 2 || catalog::FoldForSearch(words[1]).empty()) {
        throw UsageError("places search: give one name to look for, e.g. places search Tromsø");
    }
    if (args.Has("country")) throw UsageError("--country belongs to places list");
    const std::size_t limit = LimitOf(args);
    std::string gazetteerError;
    // A missing gazetteer is not fatal: its error goes to stderr and the search runs over the
    // user's places alone, with a null gazetteer.
    const catalog::Gazetteer* gazetteer = catalog::ProgramGazetteer(&gazetteerError);
    if (!gazetteer)
        std::cerr << "vantor-cli: " << gazetteerError << "; searching your places only\n";
    auto found = catalog::SearchPlaces(words[1], &UserPlaces(), gazetteer, limit);
    // Each match gets its time zone through AttachTwinTimeZone before either output, so JSON and
    // plain text show the same zone.
    for (auto& m : found) AttachTwinTimeZone(m, gazetteer);
    if (args.Has("json")) {
        nlohmann::json matches = nlohmann::json::array();
        for (const auto& m : found) matches.push_back(MatchJson(m));
        PrintJson(nlohmann::json{{"query", words[1]}, {"matches", matches}});
        return 0;
    }
    if (found.empty()) std::cout << "No place matches \"" << words[1] << "\".\n";
    for (const auto& m : found) {
        std::cout << m.Description() << "  " << Coordinates(m.latitudeDeg, m.longitudeDeg);
        if (m.height) std::cout << "  " << *m.height << " m";
        // A time zone name is shown when there is one; otherwise the fixed offset in hours is
        // shown as text.
        std::cout << "  " << (m.timeZone.empty() ? ZoneText(m.zone) : m.timeZone)
                  << (m.source == catalog::PlaceSource::kUser ? "  [your places]" : "") << '\n';
    }
    return 0;
}

// Name of the file the places were loaded from, for the JSON output; kNone and any value outside
// the enumeration reach the final return and give "none".
std::string_view SourceName(catalog::PlacesSource source) {
    switch (source) {
        case catalog::PlacesSource::kCurrent:
            return "user";
        case catalog::PlacesSource::kOlder:
            return "older";
        case catalog::PlacesSource::kStarting:
            return "starting";
        case catalog::PlacesSource::kNone:
            break;
    }
    return "none";
}

// Lists the user's places country by country, optionally for one country, and counts them for the
// summary.
int List(const ParsedArguments& args) {
    if (args.Positionals().size() != 1) throw UsageError("places list takes no further words");
    if (args.Has("limit")) throw UsageError("--limit belongs to places search");
    catalog::PlacesLoadResult loaded;
    // UserPlaces fills loaded, whose source and file appear in the JSON output.
    const catalog::PlaceLists& lists = UserPlaces(&loaded);
    std::optional<int> only;
    // The country is resolved in order by name, then by ISO code, then by comparing the folded
    // text with the folded name of the other-places group; the first that matches wins.
    if (const auto country = args.Value("country")) {
        only = catalog::CountryNamed(*country);
        if (!only) only = catalog::CountryOfIsoCode(*country);
        if (!only && catalog::FoldForSearch(*country) ==
                         catalog::FoldForSearch(catalog::CountryName(catalog::kOtherPlacesCountry)))
            only = catalog::kOtherPlacesCountry;
        if (!only)
            throw UsageError("--country: no country of the places lists is named \"" + *country +
                             "\"");
    }
    nlohmann::json places = nlohmann::json::array();
    std::size_t count = 0;
    // Countries are walked by number from 1 to kCountryCount; those without a list, not chosen by
    // --country, or with no places are skipped, so no heading is printed for an empty country.
    for (int c = 1; c <= catalog::kCountryCount; ++c) {
        if (!catalog::CountryHasList(c) || (only && *only != c) || lists.Of(c).empty()) continue;
        if (!args.Has("json")) std::cout << catalog::CountryName(c) << '\n';
        for (const catalog::Place& p : lists.Of(c)) {
            ++count;
            // Places keep their coordinates in radians; both outputs show degrees.
            const double latitude = p.latitude * astro::kRadiansToDegrees;
            const double longitude = p.longitude * astro::kRadiansToDegrees;
            const std::string name = catalog::ToUtf8(p.name);
            if (args.Has("json")) {
                places.push_back({{"name", name},
                                  {"country", catalog::CountryName(c)},
                                  {"country_number", c},
                                  {"lat_deg", latitude},
                                  {"lon_deg", longitude},
                                  {"height_m", p.height},
                                  {"zone_hours", p.zone}});
            } else {
                std::cout << "  " << name << "  " << Coordinates(latitude, longitude) << "  "
                          << p.height << " m  " << ZoneText(p.zone) << '\n';
            }
        }
    }
    // No places means "No places." in plain text, while JSON still prints a count of 0 and an
    // empty array.
    if (args.Has("json")) {
        PrintJson(nlohmann::json{{"source", SourceName(loaded.source)},
                                 {"file", loaded.file.string()},
                                 {"count", count},
                                 {"places", places}});
    } else if (count == 0) {
        std::cout << "No places.\n";
    }
    return 0;
}

// A zone's offsets this year: the standard one (the smaller of January's
// and July's) and the daylight-saving one when it differs.
struct ZoneSeasons {
    // now is the offset at the current instant; each value stays empty when the zone lookup fails.
    std::optional<double> now, standard, daylight;
};

// Samples the zone at noon UTC on 15 January and 15 July of the current UTC year; the smaller
// offset is standard time and the larger, when it differs, daylight saving. For a zone at +1 in
// winter and +2 in summer this gives standard 1 and daylight 2; in the southern hemisphere January
// holds the larger offset and min still picks standard time.
ZoneSeasons SeasonsOf(const std::string& zone, std::time_t now) {
    ZoneSeasons seasons;
    seasons.now = shell::TimeZoneOffsetHours(zone, now);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const auto at = [&](int month) {
        std::tm t{};
        t.tm_year = utc.tm_year;
        t.tm_mon = month;
        t.tm_mday = 15;
        t.tm_hour = 12;
        return shell::TimeZoneOffsetHours(zone, timegm(&t));
    };
    const auto january = at(0), july = at(6);
    // If either sample fails, standard and daylight stay empty while now may still be set.
    if (!january || !july) return seasons;
    seasons.standard = std::min(*january, *july);
    if (*january != *july) seasons.daylight = std::max(*january, *july);
    return seasons;
}

nlohmann::json Optional(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}

// Joins the items with the separator between them; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items, std::string_view separator = ", ") {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : std::string(separator)) + i;
    return out;
}

// Shows a country's facts, its time zones with their seasons, and how many user places and
// gazetteer towns it holds.
int Country(const ParsedArguments& args) {
    const auto& words = args.Positionals();
    if (words.size() != 2) {
        throw UsageError(
            "places country: give one country's name or ISO code, e.g. places "
            "country Nepal");
    }
    if (args.Has("limit") || args.Has("country"))
        throw UsageError("places country takes no --limit or --country");
    // The user's places first: loading them opens the catalogue of country names.
    const catalog::PlaceLists& user = UserPlaces();
    std::string factsError;
    // A missing facts table is only warned about; FindCountry is still given the null table and
    // finds the country by other means.
    const catalog::CountryFactsTable* table = catalog::ProgramCountryFacts(&factsError);
    const auto country = catalog::FindCountry(words[1], table);
    // An unknown country is a usage error raised before the missing-facts warning, so that warning
    // is printed only for a country that was found.
    if (!country) {
        throw UsageError("places country: no country of the places lists is named \"" + words[1] +
                         "\"");
    }
    if (!table) std::cerr << "vantor-cli: " << factsError << "; no facts about the country\n";
    // facts is null when the table is missing or holds no entry for the country; every facts block
    // below checks it.
    const catalog::CountryFacts* facts = table ? table->Of(*country) : nullptr;
    const catalog::Gazetteer* gazetteer = catalog::ProgramGazetteer();
    const catalog::CountryPlaces places =
        catalog::PlacesOfCountry(*country, facts, &user, gazetteer);
    // One instant is taken for all time zones, so every zone row refers to the same moment.
    const std::time_t now = std::time(nullptr);

    if (args.Has("json")) {
        nlohmann::json out = {{"country", catalog::CountryName(*country)},
                              {"country_number", *country},
                              {"iso", std::string(catalog::CountryIsoCode(*country))},
                              {"your_places", places.userPlaces},
                              {"gazetteer_towns", places.towns}};
        // The latitude span of the towns is written only when at least one town was counted.
        if (places.towns > 0) {
            out["towns_south_deg"] = places.southDeg;
            out["towns_north_deg"] = places.northDeg;
        }
        if (facts) {
            std::vector<std::string> neighbours;
            for (int n : facts->neighbours) neighbours.push_back(catalog::CountryName(n));
            nlohmann::json zones = nlohmann::json::array();
            for (const auto& z : facts->timeZones) {
                const ZoneSeasons s = SeasonsOf(z, now);
                zones.push_back({{"tz", z},
                                 {"offset_now_h", Optional(s.now)},
                                 {"standard_h", Optional(s.standard)},
                                 {"daylight_h", Optional(s.daylight)}});
            }
            // update merges the fact keys into the object already holding the country and its
            // counts.
            out.update(
                {{"iso3", facts->iso3},
                 {"official_name", facts->officialName},
                 {"native_names", facts->nativeNames},
                 {"capitals", facts->capitals},
                 {"region", facts->region},
                 {"subregion", facts->subregion},
                 {"area_km2", facts->areaKm2 ? nlohmann::json(*facts->areaKm2) : nlohmann::json()},
                 {"population",
                  facts->population ? nlohmann::json(*facts->population) : nlohmann::json()},
                 {"population_year", catalog::kPopulationYear},
                 {"languages", facts->languages},
                 {"currencies", facts->currencies},
                 {"calling_codes", facts->callingCodes},
                 {"domains", facts->domains},
                 {"neighbours", neighbours},
                 {"landlocked", facts->landlocked},
                 {"lat_deg", facts->latitudeDeg},
                 {"lon_deg", facts->longitudeDeg},
                 {"time_zones", zones}});
        }
        if (places.capital) {
            out["capital_place"] = {{"name", places.capital->name},
                                    {"lat_deg", places.capital->latitudeDeg},
                                    {"lon_deg", places.capital->longitudeDeg},
                                    {"height_m", Height(places.capital->height)},
                                    {"tz", places.capital->timeZone}};
        }
        PrintJson(out);
        return 0;
    }
    std::cout << catalog::CountryName(*country);
    // The official name is shown in parentheses only when it is present and differs from the short
    // name.
    if (facts && !facts->officialName.empty() &&
        facts->officialName != catalog::CountryName(*country))
        std::cout << " (" << facts->officialName << ")";
    std::cout << '\n';
    if (facts) {
        // Prints a labelled line only when its value is non-empty, so missing facts leave no blank
        // labels.
        const auto line = [](std::string_view label, const std::string& value) {
            if (!value.empty()) std::cout << "  " << label << value << '\n';
        };
        line("Native names:  ", Joined(facts->nativeNames));
        std::string capital = Joined(facts->capitals);
        if (places.capital) {
            capital +=
                "  " + Coordinates(places.capital->latitudeDeg, places.capital->longitudeDeg);
        }
        line("Capital:       ", capital);
        line("Region:        ",
             facts->region + (facts->subregion.empty() ? "" : ", " + facts->subregion));
        if (facts->areaKm2) {
            char text[48];
            std::snprintf(text, sizeof text, "%.0f km²%s", *facts->areaKm2,
                          facts->landlocked ? ", landlocked" : "");
            line("Area:          ", text);
        }
        if (facts->population) {
            line("Population:    ", std::to_string(*facts->population) + " (" +
                                        std::to_string(catalog::kPopulationYear) + ")");
        }
        line("Languages:     ", Joined(facts->languages));
        line("Currencies:    ", Joined(facts->currencies));
        line("Calling codes: ", Joined(facts->callingCodes));
        line("Domains:       ", Joined(facts->domains));
        std::vector<std::string> neighbours;
        for (int n : facts->neighbours) neighbours.push_back(catalog::CountryName(n));
        line("Neighbours:    ", Joined(neighbours));
        for (const auto& z : facts->timeZones) {
            const ZoneSeasons s = SeasonsOf(z, now);
            std::string text = z;
            if (s.standard) text += "  standard " + ZoneText(*s.standard);
            if (s.daylight) text += ", daylight saving " + ZoneText(*s.daylight);
            if (s.now) text += ", now " + ZoneText(*s.now);
            // Comparing addresses with the front element gives the first zone the label and every
            // later zone blank padding of the same width.
            line(&z == &facts->timeZones.front() ? "Time zones:    " : "               ", text);
        }
    }
    std::cout << "  Your places:   " << places.userPlaces << '\n'
              << "  Gazetteer:     " << places.towns << " towns";
    if (places.towns > 0) {
        char text[64];
        std::snprintf(text, sizeof text, ", latitudes %.1f° to %.1f°", places.southDeg,
                      places.northDeg);
        std::cout << text;
    }
    std::cout << '\n';
    return 0;
}

// Dispatches on the first positional word to search, list or country; any other word is a usage
// error.
int RunPlaces(const ParsedArguments& args) {
    const auto& words = args.Positionals();
    if (words.empty()) throw UsageError("places: say search TEXT, list or country NAME");
    if (words[0] == "search") return Search(args);
    if (words[0] == "list") return List(args);
    if (words[0] == "country") return Country(args);
    throw UsageError("places: unknown action \"" + words[0] + "\" (search, list or country)");
}

}  // namespace

extern const Command kPlacesCommand{
    "places",
    "the user's places (list [--country NAME]), the gazetteer (search TEXT) and the countries "
    "(country NAME)",
    kOptions, RunPlaces};

}  // namespace vantor::cli
