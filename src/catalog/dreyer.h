// The historical descriptions of NGC, IC and Messier objects, written in
// the abbreviated style of Dreyer's catalogue ("vF, S, R, bM"), and the key
// of those abbreviations (Data/DeepSky/dreyer.data) that turns them into
// words. The description files themselves are optional: without them an
// object simply has no description.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::catalog {

struct DreyerEntry {
    std::string abbreviation;  // at most 8 characters, never empty
    std::string expansion;     // at most 48 characters
};

// The abbreviations in file order: the first entry whose abbreviation
// matches at a position wins, so longer ones must stand before their
// prefixes.
using DreyerTable = std::vector<DreyerEntry>;

// Pairs of lines, abbreviation then expansion, to the end of the text; an
// unpaired last line is dropped, and a pair with an empty abbreviation is
// skipped (it would match everywhere without advancing).
DreyerTable ParseDreyerText(std::string_view text);
// The file; a missing file gives an empty table.
DreyerTable LoadDreyerAbbreviations(const std::filesystem::path& file);

// A coded description in words: one line per comma-separated part, opened
// by "* ", each token's abbreviations expanded and the pieces separated by
// single spaces; text without a matching abbreviation stays as it is.
std::string ExpandDreyerText(const DreyerTable& table, std::string_view coded);

// The description and notes of one designation text (spaces removed, e.g.
// "NGC224") from a description file's content: four lines per object (key,
// an unused line, description, notes). Appends a "Description" block (the
// line and its expansion) and a "Notes" block under the given headings;
// nothing for lines of at most one character or a key that is not there.
void AppendDescription(const DreyerTable& table, std::string_view fileText, std::string_view key,
                       std::string_view descriptionHeading, std::string_view notesHeading,
                       std::string& out);

}  // namespace vantor::catalog
