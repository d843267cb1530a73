// vantor-cli search: the named stars whose names contain a text.
#include <iostream>
#include <nlohmann/json.hpp>

#include "catalog/catalogue.h"
#include "catalog/named_stars.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/star_catalogue_access.h"

namespace vantor::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"json", false, "machine-readable output"},
};

int RunSearch(const ParsedArguments& args) {
    if (args.Positionals().size() != 1 || args.Positionals().front().empty()) {
        throw UsageError("give one text to search for, e.g. search Sir");
    }
    const std::string& query = args.Positionals().front();
    LoadStarCatalogue();
    const auto& tables = catalog::Catalogue().named;
    const auto found = catalog::SearchNamedStars(tables, catalog::Utf8ToCatalogueText(query));
    if (args.Has("json")) {
        nlohmann::json matches = nlohmann::json::array();
        for (size_t i : found) {
            nlohmann::json match = NamedStarJson(tables.namedStars[i]);
            match["index"] = i;
            match["star_number"] = tables.namedStars[i].starNumber;
            matches.push_back(match);
        }
        PrintJson(nlohmann::json{{"query", query}, {"matches", matches}});
        return 0;
    }
    if (found.empty()) std::cout << "No named star matches \"" << query << "\".\n";
    for (size_t i : found) {
        const auto& star = tables.namedStars[i];
        const auto& constellation = tables.constellations[star.constellation];
        std::cout << catalog::CatalogueTextToUtf8(star.displayName) << " ("
                  << catalog::CatalogueTextToUtf8(constellation.nameB) << "), star "
                  << star.starNumber << '\n';
    }
    return 0;
}

}  // namespace

extern const Command kSearchCommand{
    "search", "named stars whose names contain a text (case matters)", kOptions, RunSearch};

}  // namespace vantor::cli
