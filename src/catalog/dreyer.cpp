/*
 * Reads the abbreviation key for the coded object descriptions and uses it to turn description
 * lines into words. Lines splits a text into lines, which ParseDreyerText takes in pairs and
 * AppendDescription in records of four. AppendDescription finds a designation's record and passes
 * its description line to ExpandDreyerText, which expands each token piece by piece with the first
 * table entry that fits.
 */
#include "catalog/dreyer.h"

#include <sstream>

#include "shell/data_file.h"

namespace vantor::catalog {
namespace {

// The lines of a text; a final line without its newline counts, a carriage
// return before the newline is dropped. Lines are taken whole, whatever
// their length, so that a long line never shifts the pairing of the next.
std::vector<std::string_view> Lines(std::string_view text) {
    // A text ending in a newline yields no empty last line, because the loop stops once start
    // reaches the end: "a\r\nb\n" gives "a" and "b".
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

DreyerTable ParseDreyerText(std::string_view text) {
    const auto lines = Lines(text);
    DreyerTable table;
    // Stepping by two, even past an empty abbreviation, keeps the following pairs aligned.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i].empty()) continue;
        table.push_back({std::string(lines[i]), std::string(lines[i + 1])});
    }
    return table;
}

DreyerTable LoadDreyerAbbreviations(const std::filesystem::path& file) {
    // A key of some hundred abbreviations; only a regular file of a
    // plausible size is read.
    std::string reason;
    const auto text = shell::ReadTextFile(file, 1u << 20, reason);
    return text ? ParseDreyerText(*text) : DreyerTable{};
}

std::string ExpandDreyerText(const DreyerTable& table, std::string_view coded) {
    std::string out;
    size_t start = 0;
    // The <= lets an empty last part, after a trailing comma or in empty input, be seen and then
    // skipped; a part of only spaces adds no line, so "" yields "".
    while (start <= coded.size()) {
        size_t comma = coded.find(',', start);
        if (comma == std::string_view::npos) comma = coded.size();
        const std::string_view part = coded.substr(start, comma - start);
        start = comma + 1;
        if (part.find_first_not_of(' ') == std::string_view::npos) continue;
        out += "* ";
        std::istringstream tokens{std::string(part)};
        for (std::string token; tokens >> token;) {
            // Greedy scan of one token: at each position the first entry that fits is expanded, or
            // else the rest of the token is copied as it is. With entries b and M, "bM" becomes
            // both expansions, each followed by a space.
            for (size_t at = 0; at < token.size();) {
                const DreyerEntry* match = nullptr;
                for (const DreyerEntry& e : table) {
                    if (!e.abbreviation.empty() &&
                        std::string_view(token).substr(at, e.abbreviation.size()) ==
                            e.abbreviation) {
                        match = &e;
                        break;
                    }
                }
                if (match) {
                    out += match->expansion;
                    at += match->abbreviation.size();
                } else {
                    out.append(token, at);
                    at = token.size();
                }
                out += ' ';
            }
        }
        out += '\n';
    }
    return out;
}

void AppendDescription(const DreyerTable& table, std::string_view fileText, std::string_view key,
                       std::string_view descriptionHeading, std::string_view notesHeading,
                       std::string& out) {
    const auto lines = Lines(fileText);
    for (size_t i = 0; i < lines.size();) {
        // Only every fourth line is compared to the key, so each record must be exactly four
        // lines; every record with the key is appended, not only the first.
        if (lines[i] != key) {
            i += 4;
            continue;
        }
        const std::string_view description = i + 2 < lines.size() ? lines[i + 2] : "";
        const std::string_view notes = i + 3 < lines.size() ? lines[i + 3] : "";
        if (!description.empty()) {
            out.append(descriptionHeading).append("\n").append(description).append("\n");
            out += ExpandDreyerText(table, description);
            out += '\n';
        }
        if (!notes.empty()) out.append(notesHeading).append("\n").append(notes).append("\n\n");
        i += 4;
    }
}

}  // namespace vantor::catalog
