// The 88 constellations in the two orders the system uses. The constellation
// index (0 to 87) of the constellation table, the named-star file, the
// figure file and the figure settings follows the Latin names alphabetically
// ("Andromeda" to "Vulpecula"). The identification by position numbers them
// by their three-letter abbreviations sorted by character code ("And",
// "Ant", "Aps", "Aql", ...), and its result is always the abbreviation.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vantor::catalog {

inline constexpr int kConstellationCount = 88;

// Latin names and abbreviations, by constellation index.
std::span<const std::string_view, kConstellationCount> ConstellationLatinNames();
std::span<const std::string_view, kConstellationCount> ConstellationAbbreviations();

// Abbreviations in the order of the identification table.
std::span<const std::string_view, kConstellationCount> IdentificationAbbreviations();

// The constellation index of an abbreviation ("CMa"); exact match first,
// then a unique case-insensitive one ("cma").
std::optional<int> ConstellationIndexOfAbbreviation(std::string_view abbreviation);

}  // namespace vantor::catalog
