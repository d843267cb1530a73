// vantor-cli search: every object whose names, designations or catalogue
// numbers match a text (stars, deep-sky objects, bodies, asteroids and
// comets), ranked as the desktop's search box ranks them.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/minor_body_access.h"
#include "cli/star_catalogue_access.h"
#include "minor/minor_search.h"
#include "search/search.h"

namespace vantor::cli {
namespace {

// --limit is parsed by LimitFromOption.
constexpr OptionSpec kOptions[] = {
    {"limit", true, "N  at most N results (default 20; 0 for all)"},
    {"json", false, "machine-readable output"},
};

constexpr size_t kDefaultLimit = 20;

// Accepts whole numbers from 0. A fraction fails the round trip through size_t, e.g. 2.5 becomes
// 2, and 2.0 != 2.5. The default 20 always passes, so when the check fails the limit came from the
// option text, which the message dereferences.
size_t LimitFromOption(const ParsedArguments& args) {
    const double limit = args.Number("limit", kDefaultLimit);
    if (limit < 0 || limit != static_cast<double>(static_cast<size_t>(limit)))
        throw UsageError("--limit: not a whole number from 0: " + *args.Value("limit"));
    return static_cast<size_t>(limit);
}

int RunSearch(const ParsedArguments& args) {
    // An empty query is refused along with a missing one or more than one.
    if (args.Positionals().size() != 1 || args.Positionals().front().empty()) {
        throw UsageError("give one text to search for, e.g. search Sir or search \"M 31\"");
    }
    const std::string& query = args.Positionals().front();
    const size_t limit = LimitFromOption(args);
    // Star catalogue and orbit database are loaded, and all providers registered, before
    // SearchObjects, so every kind of object is searched.
    LoadStarCatalogue();
    LoadOrbitDatabase();
    search::RegisterStandardProviders();
    minor::RegisterMinorBodySearch();
    // The limit is passed through as given, including 0, which the help describes as all results.
    const auto hits = search::SearchObjects(query, limit);
    if (args.Has("json")) {
        nlohmann::json results = nlohmann::json::array();
        for (const search::SearchHit& hit : hits) {
            results.push_back(
                {{"kind", static_cast<int>(hit.object.kind)},
                 {"index", hit.object.index},
                 {"name", hit.name},
                 {"designations", hit.designations},
                 {"magnitude", hit.magnitude ? nlohmann::json(*hit.magnitude) : nlohmann::json()}});
        }
        PrintJson(nlohmann::json{{"query", query}, {"results", results}});
        return 0;
    }
    if (hits.empty()) std::cout << "Nothing matches \"" << query << "\".\n";
    for (const search::SearchHit& hit : hits) {
        std::cout << hit.name;
        // At most four designations are printed; when there are more, the list ends with an
        // ellipsis.
        for (size_t k = 0; k < hit.designations.size() && k < 4; ++k)
            std::cout << (k == 0 ? "  (" : ", ") << hit.designations[k];
        if (!hit.designations.empty()) std::cout << (hit.designations.size() > 4 ? ", …)" : ")");
        if (hit.magnitude) {
            char text[32];
            std::snprintf(text, sizeof text, "  %.1f mag", *hit.magnitude);
            std::cout << text;
        }
        // The object's kind as an integer and its index, as in the JSON output.
        std::cout << "  [" << static_cast<int>(hit.object.kind) << ' ' << hit.object.index << "]\n";
    }
    return 0;
}

}  // namespace

extern const Command kSearchCommand{
    "search",
    "stars, deep-sky objects and bodies whose names or numbers match a text (exact first)",
    kOptions, RunSearch};

}  // namespace vantor::cli
