/*
 * Builds info.data from three Stellarium text files: the designations of name.fab, the western
 * proper names and the constellation names. Each designation line lands in an Entry keyed by its
 * star number and constellation index; entryOf maps that pair to the entry's position in entries,
 * so repeated lines merge into one record. Proper names then join an existing entry or open a new
 * one. The entries are sorted, written big-endian with zero-terminated texts, and followed by each
 * constellation's Latin name and abbreviation. The finished bytes are parsed back with the
 * program's loader before the counts are reported.
 */
#include "tools/datagen/star_names.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "catalog/constellation_identification.h"
#include "catalog/constellation_names.h"
#include "catalog/named_stars.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// One output record: one star as named within one constellation, so a star whose designations name
// two constellations gets two entries. All-digit designations go to flamsteed, the first other one
// to bayer, and the surplus to aliases.
struct Entry {
    int constellation = 0;
    catalog::StarNumber star = 0;
    std::string flamsteed, bayer, properName;
    std::vector<std::string> aliases;
};

// Binary mode keeps every byte, including '\r' at line ends, which Trim removes later.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DatagenError("cannot open " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Strips spaces, tabs and '\r' from both ends; an empty or all-blank input gives "". Example: "
// alf_Ori\r" becomes "alf_Ori".
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\r") - first + 1));
}

// Joins in insertion order with ", "; no aliases give "", which is written as an empty text.
std::string JoinAliases(const std::vector<std::string>& aliases) {
    std::string joined;
    for (const auto& a : aliases) {
        if (!joined.empty()) joined += ", ";
        joined += a;
    }
    return joined;
}

}  // namespace

void WriteNamedStarFile(const GenerationContext& context, const StarCatalogue& catalogue,
                        const std::filesystem::path& stellariumRoot) {
    // Counters used only for the report. lossy is handed by pointer to each text conversion, and
    // the report calls it characters transliterated.
    size_t unknownHip = 0, placedByPosition = 0, lossy = 0;
    std::vector<Entry> entries;
    // Stores indices rather than references, because push_back on entries may reallocate. These
    // indices are stale after the sort below, and nothing reads them after that.
    std::map<std::pair<catalog::StarNumber, int>, size_t> entryOf;
    // catalogue.stars is indexed by star number minus one, so star numbers start at 1. The
    // optional index is dereferenced unchecked: the abbreviation found from the star's position
    // must be known.
    auto homeConstellation = [&](catalog::StarNumber star) {
        const auto& s = catalogue.stars[star - 1];
        const auto abbreviation = catalog::ConstellationAt(DeclinationOf(s.direction),
                                                           RightAscensionOf(s.direction), 0.0);
        return *catalog::ConstellationIndexOfAbbreviation(abbreviation);
    };
    // emplace inserts only a new (star, constellation) pair, recording the index the entry is
    // about to take; for a known pair it returns the existing entry. The returned reference holds
    // only until the next push_back.
    auto entryFor = [&](catalog::StarNumber star, int constellation) -> Entry& {
        const auto [it, added] =
            entryOf.emplace(std::make_pair(star, constellation), entries.size());
        if (added) entries.push_back({constellation, star, {}, {}, {}, {}});
        return entries[it->second];
    };

    // Designations: "HIP|designation_Abbr[_component]".
    std::istringstream designations(ReadText(stellariumRoot / "stars/default/name.fab"));
    for (std::string line; std::getline(designations, line);) {
        const auto bar = line.find('|');
        if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
        // std::stoi throws on a line whose text before '|' is not a number, and that exception
        // ends the whole stage.
        const int hip = std::stoi(line.substr(0, bar));
        const auto found = catalogue.byHip.find(hip);
        if (found == catalogue.byHip.end()) {
            ++unknownHip;
            continue;
        }
        // Example: "alf_CMa_A" gives designation "alf" and abbreviation "CMa". With no component,
        // find returns npos, and substr clamps the oversized length to the string's end. With no
        // underscore at all, the abbreviation stays empty.
        const std::string text = Trim(std::string_view(line).substr(bar + 1));
        const auto underscore = text.find('_');
        const std::string designation = text.substr(0, underscore);
        std::string abbreviation;
        if (underscore != std::string::npos) {
            abbreviation =
                text.substr(underscore + 1, text.find('_', underscore + 1) - underscore - 1);
        }
        // When no index is found for the abbreviation, the constellation comes from the star's
        // position, and the line is counted as placed by position.
        auto constellation = catalog::ConstellationIndexOfAbbreviation(abbreviation);
        if (!constellation) {
            constellation = homeConstellation(found->second);
            ++placedByPosition;
        }
        const std::string stored = catalog::Utf8ToCatalogueText(designation, &lossy);
        // A designation that converts to nothing is dropped, even after it has been counted as
        // placed by position.
        if (stored.empty()) continue;
        Entry& e = entryFor(found->second, *constellation);
        // Only the first byte decides Greek. For example, lines giving "58", then a Latin letter,
        // then a Greek letter leave flamsteed "58" and bayer the Greek letter, and move the Latin
        // letter into aliases. Any further designation becomes an alias.
        const bool flamsteed =
            std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool greek = catalog::IsGreekLetterByte(stored[0]);
        if (flamsteed && e.flamsteed.empty()) {
            e.flamsteed = stored;
        } else if (!flamsteed && e.bayer.empty()) {
            e.bayer = stored;
        } else if (greek && !catalog::IsGreekLetterByte(e.bayer[0])) {
            // A Greek letter outranks a Latin one as the star's Bayer letter.
            e.aliases.push_back(e.bayer);
            e.bayer = stored;
        } else {
            e.aliases.push_back(stored);
        }
    }

    // Proper names: "HIP|_("Name") references"; the first is the star's name.
    std::istringstream names(ReadText(stellariumRoot / "skycultures/western/star_names.fab"));
    // Counts only names that became an entry's proper name, not those added as aliases.
    size_t properNames = 0;
    for (std::string line; std::getline(names, line);) {
        const auto bar = line.find('|');
        const auto open = line.find("_(\"");
        if (line.empty() || line[0] == '#' || bar == std::string::npos ||
            open == std::string::npos) {
            continue;
        }
        // The closing quote is searched from the opening one, and open + 3 skips the three
        // characters of _(".
        const auto close = line.find("\")", open);
        if (close == std::string::npos) continue;
        const int hip = std::stoi(line.substr(0, bar));
        const auto found = catalogue.byHip.find(hip);
        if (found == catalogue.byHip.end()) {
            ++unknownHip;
            continue;
        }
        const std::string name =
            catalog::Utf8ToCatalogueText(line.substr(open + 3, close - open - 3), &lossy);
        // The name goes with the star's record in the constellation it lies
        // in, else with its first record, else with a new one.
        const int home = homeConstellation(found->second);
        // Until the sort below, entries is in insertion order, so "first record" means the star's
        // earliest entry from name.fab.
        Entry* target = nullptr;
        if (const auto it = entryOf.find({found->second, home}); it != entryOf.end()) {
            target = &entries[it->second];
        } else {
            for (auto& e : entries) {
                if (e.star == found->second) {
                    target = &e;
                    break;
                }
            }
        }
        // The new entry is created in the star's own constellation. target is taken from the
        // returned reference, so the push_back inside entryFor cannot leave it dangling.
        if (!target) target = &entryFor(found->second, home);
        // The first name wins. A later name is added only when aliases does not already hold it.
        if (target->properName.empty()) {
            target->properName = name;
            ++properNames;
        } else if (std::find(target->aliases.begin(), target->aliases.end(), name) ==
                   target->aliases.end()) {
            target->aliases.push_back(name);
        }
    }

    // Grouped by constellation, the brightest star of each first, so that a
    // constellation's label goes to its brightest star on the chart.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // (constellation, star) pairs are unique through entryOf, so this order is total and
        // stability never decides ties.
        return a.constellation != b.constellation ? a.constellation < b.constellation
                                                  : a.star < b.star;
    });

    // The constellations' names: nameA the Latin name, nameB the abbreviation.
    std::map<std::string, std::string> latinOf;
    std::istringstream constellations(
        ReadText(stellariumRoot / "skycultures/western/constellation_names.eng.fab"));
    // Key: the text before the first tab. Value: the text between the first pair of double quotes.
    // A repeated key keeps its last line.
    for (std::string line; std::getline(constellations, line);) {
        const auto tab = line.find('\t');
        const auto open = line.find('"');
        if (tab == std::string::npos || open == std::string::npos) continue;
        latinOf[line.substr(0, tab)] = line.substr(open + 1, line.find('"', open + 1) - open - 1);
    }

    // Layout: a U32 record count; per record a U16 constellation index, a U32 star number and five
    // zero-terminated texts; then two texts per constellation. A text must not contain a zero
    // byte.
    BigEndianWriter out;
    out.U32(static_cast<uint32_t>(entries.size()));
    auto text = [&](const std::string& s) {
        out.Bytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
        out.U8(0);
    };
    size_t bayer = 0, flamsteed = 0;
    for (const Entry& e : entries) {
        out.U16(static_cast<uint16_t>(e.constellation));
        out.U32(e.star);
        text(e.flamsteed);
        text(e.bayer);
        text(e.properName);
        text(JoinAliases(e.aliases));
        text("");  // no web page of its own: the information links the constellation's
        bayer += !e.bayer.empty();
        flamsteed += !e.flamsteed.empty();
    }
    // Runs through every constellation index in catalogue order. A constellation missing from the
    // names file throws before anything is written.
    for (int k = 0; k < catalog::kConstellationCount; ++k) {
        const std::string abbreviation(catalog::ConstellationAbbreviations()[k]);
        const auto latin = latinOf.find(abbreviation);
        if (latin == latinOf.end()) throw DatagenError("no name for constellation " + abbreviation);
        text(catalog::Utf8ToCatalogueText(latin->second));
        text(abbreviation);
    }
    // The file is written before the read-back checks, so a failed check throws with info.data
    // already in place.
    WriteFileAtomically(context.Data() / "info.data", out.Data());

    // Read it back with the program's own loader.
    const auto parsed = catalog::ParseInfoFile(out.Data());
    if (!parsed.tables) throw DatagenError("info.data does not read back: " + parsed.error);
    if (parsed.tables->namedStars.size() != entries.size()) {
        throw DatagenError("info.data: named-star count differs on reading back");
    }
    // Star numbers must lie in 1 to the catalogue size, the same range homeConstellation indexes
    // with.
    for (const auto& n : parsed.tables->namedStars) {
        if (n.starNumber < 1 || n.starNumber > catalogue.stars.size()) {
            throw DatagenError("info.data: star number out of range");
        }
    }
    context.report << "info.data: " << entries.size() << " named-star records (" << properNames
                   << " proper names, " << bayer << " Bayer letters, " << flamsteed
                   << " Flamsteed numbers), 88 constellations; " << unknownHip
                   << " names of stars not in the catalogue skipped, " << placedByPosition
                   << " designations placed by position, " << lossy
                   << " characters transliterated\n";
}

}  // namespace vantor::datagen
