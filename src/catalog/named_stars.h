// The named stars and the constellation table, read from Data/info.data:
// proper names and Bayer and Flamsteed designations of catalogue stars,
// grouped by constellation, then the 88 constellations' two names. Texts are
// ISO 8859-1 bytes in which 0x88 to 0x9F stand for the Greek letters alpha
// to omega; the chart's fonts draw them as Greek glyphs and plain text
// spells them out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/constellation_names.h"
#include "catalog/star_record.h"

namespace vantor::catalog {

inline constexpr uint8_t kGreekLetterFirstByte = 0x88;
inline constexpr int kGreekLetterCount = 24;
inline bool IsGreekLetterByte(char c) {
    const auto b = static_cast<uint8_t>(c);
    return b >= kGreekLetterFirstByte && b < kGreekLetterFirstByte + kGreekLetterCount;
}

struct NamedStar {
    uint16_t constellation = 0;  // constellation index
    StarNumber starNumber = 0;
    // Texts in the file's text pool; none when the file has an empty text.
    std::optional<std::string_view> flamsteed;
    std::optional<std::string_view> bayer;
    std::optional<std::string_view> properName;
    std::optional<std::string_view> aliasText;
    std::optional<std::string_view> webAddress;
    std::string displayName;  // flamsteed, bayer and proper name joined
};

struct ConstellationEntry {
    std::string_view nameA;     // full (Latin) name
    std::string localizedName;  // in the user's language
    std::string_view nameB;     // short name, the abbreviation
    // The constellation's named stars are the index entries firstNamedStar
    // to lastNamedStar inclusive; a constellation without any has none.
    bool hasNamedStars = false;
    uint32_t firstNamedStar = 0;
    uint32_t lastNamedStar = 0;
};

// Everything read from info.data. The texts point into `pool`, so the tables
// move but never copy.
struct NamedStarTables {
    NamedStarTables() = default;
    NamedStarTables(NamedStarTables&&) = default;
    NamedStarTables& operator=(NamedStarTables&&) = default;
    NamedStarTables(const NamedStarTables&) = delete;
    NamedStarTables& operator=(const NamedStarTables&) = delete;

    std::vector<char> pool;
    std::vector<NamedStar> namedStars;
    std::array<ConstellationEntry, kConstellationCount> constellations;
};

struct InfoFileResult {
    std::optional<NamedStarTables> tables;
    std::string error;  // what is wrong with the file when there are no tables
};

// Parses the whole file. Every count and text is checked against the bytes
// that are there: a short or malformed file gives an error, never garbage.
InfoFileResult ParseInfoFile(std::span<const uint8_t> bytes);

// The joined name: flamsteed, bayer and proper name, each present one
// followed by one space except the proper name; "??? " and the
// constellation's short name when the star has none of the three.
std::string BuildDisplayName(const NamedStar& star, std::string_view constellationNameB);

// Plain text: each Greek letter byte spelled out ("Alpha" .. "Omega"), every
// other byte as it is.
std::string SpellGreekLetters(std::string_view text);
// The spelled name of one Greek letter, 0 alpha to 23 omega.
std::string_view GreekLetterName(int letter);

// Text of the catalogue files as UTF-8 for the terminal and the window
// system: Greek letter bytes become Greek letters, other bytes are ISO 8859-1.
std::string CatalogueTextToUtf8(std::string_view text);
// And back, for names from the sources and names the user types: Greek
// letters become their bytes, superscript digits plain digits; the few
// characters outside ISO 8859-1 that names use are transliterated, any
// other becomes '?'. `replaced` counts the characters not kept as they were.
std::string Utf8ToCatalogueText(std::string_view utf8, size_t* replaced = nullptr);

}  // namespace vantor::catalog
