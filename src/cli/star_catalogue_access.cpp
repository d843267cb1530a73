/*
 * Loads the star catalogue on demand, turns command-line text into a star number with its optional
 * named-star index, and renders a named star as JSON. FindStar and NamedStarJson read the tables
 * behind catalog::Catalogue(), so LoadStarCatalogue must run first. A load failure becomes a
 * CommandError carrying the loader's message, its detail and the start-up failure status.
 */
#include "cli/star_catalogue_access.h"

#include <charconv>

#include "catalog/catalogue.h"
#include "catalog/constellation_names.h"
#include "cli/arguments.h"
#include "shell/data_error.h"

namespace vantor::cli {

void LoadStarCatalogue() {
    // A second call after a successful load returns here, so every command can call it without
    // reloading.
    if (catalog::Catalogue().loaded) return;
    if (const auto error = catalog::LoadCatalogueFiles()) {
        throw CommandError(error->Message() + " (" + error->detail + ")",
                           shell::kExitStartupFailure);
    }
}

std::optional<StarChoice> FindStar(std::string_view text, std::string_view what) {
    constexpr std::string_view kPrefix = "star:";
    if (text.starts_with(kPrefix)) {
        const std::string_view digits = text.substr(kPrefix.size());
        catalog::StarNumber number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Rejects an empty number, a non-number, trailing text and zero: for "star:12x",
        // from_chars stops at 'x', so end falls short of the text's end.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            number == 0) {
            throw UsageError(std::string(what) + ": \"" + std::string(text) +
                             "\" needs a star number from 1 after \"star:\"");
        }
        // A well-formed number past the catalogue's last star is no error: the text simply names
        // no star.
        if (number > catalog::StarCount()) return std::nullopt;
        // A numbered star keeps an empty named-star index when it has no entry in the named table.
        return StarChoice{number, catalog::FindNamedStar(number)};
    }
    const auto& tables = catalog::Catalogue().named;
    const auto index = catalog::FindStarByName(tables, text);
    if (!index) return std::nullopt;
    return StarChoice{tables.namedStars[*index].starNumber, index};
}

nlohmann::json NamedStarJson(const catalog::NamedStar& star) {
    auto text = [](const std::optional<std::string_view>& t) -> nlohmann::json {
        if (!t) return nullptr;
        return catalog::CatalogueTextToUtf8(*t);
    };
    return {
        {"display_name", catalog::CatalogueTextToUtf8(star.displayName)},
        {"plain_name", catalog::CatalogueTextToUtf8(catalog::SpellGreekLetters(star.displayName))},
        {"proper_name", text(star.properName)},
        {"bayer", text(star.bayer)},
        {"flamsteed", text(star.flamsteed)},
        {"aliases", text(star.aliasText)},
        {"constellation", catalog::ConstellationAbbreviations()[star.constellation]}};
}

}  // namespace vantor::cli
