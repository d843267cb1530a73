// What the star and constellation commands share: loading the catalogue
// tables as the program does at start-up (a missing or unusable file ends
// the command with the loader's message and status 20), naming stars from
// the command line, and the JSON record of a named star.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "catalog/named_stars.h"
#include "catalog/star_record.h"

namespace vantor::cli {

void LoadStarCatalogue();

struct StarChoice {
    catalog::StarNumber number = 0;
    std::optional<size_t> namedStar;  // index into the named-star table
};

// "star:N", a proper name, a designation ("α CMa", "Alpha CMa") or a
// display name; none when the text names no star of the catalogue. A
// malformed "star:" number is a usage error naming `what`.
std::optional<StarChoice> FindStar(std::string_view text, std::string_view what);

// Names and designations of a named star, in UTF-8.
nlohmann::json NamedStarJson(const catalog::NamedStar& star);

}  // namespace vantor::cli
