// vantor-cli places: the user's observing places and the gazetteer.
//   places search TEXT [--limit N]   places whose name holds TEXT, best first
//   places list [--country NAME]     the user's places, country by country
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/angles.h"
#include "catalog/countries.h"
#include "catalog/text_fold.h"
#include "cli/commands.h"
#include "cli/place_options.h"

namespace vantor::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"limit", true, "N  at most N matches of a search (default 10)"},
    {"country", true, "NAME  list only the places of this country (name or ISO code)"},
    {"json", false, "machine-readable output"},
};

constexpr std::size_t kDefaultLimit = 10;
constexpr std::size_t kLargestLimit = 100000;

std::string ZoneText(double hours) {
    const int minutes = static_cast<int>(std::round(std::min(std::fabs(hours), 99.0) * 60.0));
    char text[32];
    std::snprintf(text, sizeof text, "UTC%c%02d:%02d", hours < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

std::string Coordinates(double latitudeDeg, double longitudeDeg) {
    char text[48];
    std::snprintf(text, sizeof text, "%8.4f°%c %9.4f°%c", std::fabs(latitudeDeg),
                  latitudeDeg < 0 ? 'S' : 'N', std::fabs(longitudeDeg),
                  longitudeDeg < 0 ? 'W' : 'E');
    return text;
}

nlohmann::json Height(const std::optional<int>& height) {
    return height ? nlohmann::json(*height) : nlohmann::json();
}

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
    if (words.size() != 2 || catalog::FoldForSearch(words[1]).empty()) {
        throw UsageError("places search: give one name to look for, e.g. places search Tromsø");
    }
    if (args.Has("country")) throw UsageError("--country belongs to places list");
    const std::size_t limit = LimitOf(args);
    std::string gazetteerError;
    const catalog::Gazetteer* gazetteer = catalog::ProgramGazetteer(&gazetteerError);
    if (!gazetteer)
        std::cerr << "vantor-cli: " << gazetteerError << "; searching your places only\n";
    auto found = catalog::SearchPlaces(words[1], &UserPlaces(), gazetteer, limit);
    for (auto& m : found) AttachTwinTimeZone(m, gazetteer);
    if (args.Has("json")) {
        nlohmann::json matches = nlohmann::json::array();
        for (const auto& m : found) matches.push_back(MatchJson(m));
        std::cout << nlohmann::json{{"query", words[1]}, {"matches", matches}}.dump(2) << '\n';
        return 0;
    }
    if (found.empty()) std::cout << "No place matches \"" << words[1] << "\".\n";
    for (const auto& m : found) {
        std::cout << m.Description() << "  " << Coordinates(m.latitudeDeg, m.longitudeDeg);
        if (m.height) std::cout << "  " << *m.height << " m";
        std::cout << "  " << (m.timeZone.empty() ? ZoneText(m.zone) : m.timeZone)
                  << (m.source == catalog::PlaceSource::kUser ? "  [your places]" : "") << '\n';
    }
    return 0;
}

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

int List(const ParsedArguments& args) {
    if (args.Positionals().size() != 1) throw UsageError("places list takes no further words");
    if (args.Has("limit")) throw UsageError("--limit belongs to places search");
    catalog::PlacesLoadResult loaded;
    const catalog::PlaceLists& lists = UserPlaces(&loaded);
    std::optional<int> only;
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
    for (int c = 1; c <= catalog::kCountryCount; ++c) {
        if (!catalog::CountryHasList(c) || (only && *only != c) || lists.Of(c).empty()) continue;
        if (!args.Has("json")) std::cout << catalog::CountryName(c) << '\n';
        for (const catalog::Place& p : lists.Of(c)) {
            ++count;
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
    if (args.Has("json")) {
        std::cout << nlohmann::json{{"source", SourceName(loaded.source)},
                                    {"file", loaded.file.string()},
                                    {"count", count},
                                    {"places", places}}
                         .dump(2)
                  << '\n';
    } else if (count == 0) {
        std::cout << "No places.\n";
    }
    return 0;
}

int RunPlaces(const ParsedArguments& args) {
    const auto& words = args.Positionals();
    if (words.empty()) throw UsageError("places: say search TEXT or list");
    if (words[0] == "search") return Search(args);
    if (words[0] == "list") return List(args);
    throw UsageError("places: unknown action \"" + words[0] + "\" (search or list)");
}

}  // namespace

extern const Command kPlacesCommand{
    "places", "the user's places (list [--country NAME]) and the gazetteer (search TEXT)", kOptions,
    RunPlaces};

}  // namespace vantor::cli
