/*
 * Loads and queries the deep-sky catalogue. LoadDeepSkyFiles first recovers an interrupted edit,
 * then reads and checks the fixed-size records of ds.data. It then reads the sorted designation
 * index dsident.data, which is checked against the record count, along with the Dreyer
 * abbreviations. Last it reads the program's and the user's name files, whose entries are resolved
 * to records through the index. The tables must therefore be filled in that order. The lookups
 * search the index by designation (falling back to a scan when the index disagrees with the
 * records) or the name list by folded name. The text helpers and DeepSkyToBodyState turn a record
 * into display text or a chart position.
 */
#include "catalog/deep_sky.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/frames.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky_edit.h"
#include "shell/data_file.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::catalog {
namespace {

// Used as the distance of every object's geocentric place in the ecliptic frame.
constexpr double kObjectDistanceAu = 10'000'000.0;

// The deep-sky files are some megabytes; a file far larger is not one of
// them, and only a regular file is read (shell/data_file.h).
constexpr uint64_t kLargestDeepSkyFile = 64u << 20;

// error is written only on failure and only when a pointer is given; the name-file readers pass
// null and treat a missing file as no names.
std::optional<std::string> ReadText(const std::filesystem::path& file, std::string* error) {
    std::string reason;
    auto text = shell::ReadTextFile(file, kLargestDeepSkyFile, reason);
    if (!text && error) *error = reason;
    return text;
}

// Why a record cannot be an object of the sky: a place that is not a
// number or off the sphere, or a brightness no object has.
std::optional<std::string> RecordFault(const DeepSkyRecord& r) {
    // A tolerance of 0.001 radians on both axes lets rounding at 0h, 24h and the poles pass.
    if (!std::isfinite(r.ra) || r.ra < -0.001f || r.ra > float(astro::kTwoPi) + 0.001f)
        return "a right ascension outside 0 to 24h";
    if (!std::isfinite(r.dec) || std::fabs(r.dec) > float(astro::kPi / 2) + 0.001f)
        return "a declination outside -90 to +90 degrees";
    // mag10 is in tenths: -300 to 400 pass, as do values from kNoMagnitude10 upward. Example: -305
    // fails with "a magnitude of -30.500000", since std::to_string prints six decimals.
    if (r.mag10 < -300 || (r.mag10 > 400 && r.mag10 < kNoMagnitude10))
        return "a magnitude of " + std::to_string(r.mag10 / 10.0);
    return std::nullopt;
}

// Letters and digits only, lower case: "Andromeda Galaxy" and
// "andromeda  galaxy" compare equal.
std::string Folded(std::string_view text) {
    // Only spaces and tabs are dropped. Punctuation stays, so "M-31" and "M31" still differ.
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A final newline adds no empty line, but blank lines in the middle are kept: "a\n\nb\n" gives
// "a", "", "b".
std::vector<std::string_view> Lines(std::string_view text) {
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

DeepSkyFileResult ReadDeepSkyFile(const std::filesystem::path& file) {
    DeepSkyFileResult result;
    const auto text = ReadText(file, &result.error);
    if (!text) return result;
    // The file holds nothing but whole records, so an empty file or a partial record at the end
    // rejects the file.
    if (text->empty() || text->size() % kDeepSkyRecordSize != 0) {
        result.error = "size " + std::to_string(text->size()) + " is not a non-zero multiple of " +
                       std::to_string(kDeepSkyRecordSize);
        return result;
    }
    // The text buffer is reused as raw bytes; ReadTextFile does no conversion that would alter
    // them here.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->data());
    result.records.reserve(text->size() / kDeepSkyRecordSize);
    for (size_t at = 0; at < text->size(); at += kDeepSkyRecordSize) {
        const DeepSkyRecord r = DecodeDeepSkyRecord(
            std::span<const uint8_t, kDeepSkyRecordSize>(bytes + at, kDeepSkyRecordSize));
        // Record numbers are what the index and the names lead to, so a
        // damaged record makes the file damaged rather than being skipped.
        if (const auto fault = RecordFault(r)) {
            result.records.clear();
            // The record number in the message is 0-based, the same numbering the index uses.
            result.error = "record " + std::to_string(at / kDeepSkyRecordSize) + " has " + *fault;
            return result;
        }
        result.records.push_back(r);
    }
    return result;
}

DeepSkyIndexResult ReadDeepSkyIndex(const std::filesystem::path& file, size_t recordCount) {
    DeepSkyIndexResult result;
    std::string error;
    const auto text = ReadText(file, &error);
    if (!text) {
        result.problem = error;
        return result;
    }
    // A size of 0 passes and gives an empty index, which makes every designation lookup miss.
    if (text->size() % kDeepSkyIdentRecordSize != 0) {
        result.problem = "size " + std::to_string(text->size()) + " is not a multiple of " +
                         std::to_string(kDeepSkyIdentRecordSize);
        return result;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(text->data());
    std::vector<DeepSkyIdentRecord> index;
    index.reserve(text->size() / kDeepSkyIdentRecordSize);
    for (size_t at = 0; at < text->size(); at += kDeepSkyIdentRecordSize) {
        const DeepSkyIdentRecord r = DecodeDeepSkyIdentRecord(
            std::span<const uint8_t, kDeepSkyIdentRecordSize>(bytes + at, kDeepSkyIdentRecordSize));
        // Every entry must point into the loaded records. The first bad entry ends the read,
        // leaving the index empty and only problem set.
        if (r.record >= recordCount) {
            result.problem = "names record " + std::to_string(r.record) + " of a catalogue of " +
                             std::to_string(recordCount);
            return result;
        }
        // Only designation order is checked; entries with the same designation may have their
        // records in any order.
        if (!index.empty() && r.designation < index.back().designation) {
            result.problem = "not sorted at record " + std::to_string(index.size());
            return result;
        }
        index.push_back(r);
    }
    result.index = std::move(index);
    return result;
}

// Holds one entry per designation of each record, sorted by designation and then by record number.
// Equal designations therefore list their lowest record first, which is what FindDeepSkyObject's
// lower_bound then finds.
std::vector<DeepSkyIdentRecord> BuildDeepSkyIndex(std::span<const DeepSkyRecord> records) {
    std::vector<DeepSkyIdentRecord> index;
    for (uint32_t i = 0; i < records.size(); ++i) {
        for (const Designation& d : records[i].Designations()) index.push_back({d, i});
    }
    std::sort(index.begin(), index.end(), [](const auto& x, const auto& y) {
        if (x.designation != y.designation) return x.designation < y.designation;
        return x.record < y.record;
    });
    return index;
}

std::vector<DeepSkyName> ParseDeepSkyNames(const DeepSkyTables& tables, std::string_view text,
                                           bool personal, std::vector<std::string>* unreadable) {
    const auto lines = Lines(text);
    std::vector<DeepSkyName> names;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const auto designation = ParseDesignation(lines[i + 1]);
        if (!designation) {
            if (unreadable) unreadable->emplace_back(lines[i + 1]);
            continue;
        }
        DeepSkyName n{std::string(lines[i]), std::string(lines[i + 1]), -1, personal};
        if (const auto record = FindDeepSkyObject(tables, *designation))
            n.record = static_cast<int32_t>(*record);
        names.push_back(std::move(n));
    }
    return names;
}

void LoadDeepSkyNames(DeepSkyTables& tables) {
    tables.names.clear();
    tables.unreadableNames.clear();
    // Both files are optional; a missing one just contributes no names.
    if (const auto text = ReadText(shell::ProgPath("PROGDIR:Data/DeepSky/names.data"), nullptr))
        tables.names = ParseDeepSkyNames(tables, *text, false);
    if (const auto text = ReadText(shell::ProgPath("PROGDIR:User/dsnames.data"), nullptr)) {
        auto personal = ParseDeepSkyNames(tables, *text, true, &tables.unreadableNames);
        // The user's own names come first: they are the ones shown.
        personal.insert(personal.end(), std::make_move_iterator(tables.names.begin()),
                        std::make_move_iterator(tables.names.end()));
        tables.names = std::move(personal);
    }
    // firstName maps each record to its first entry in names. Because personal names precede the
    // program's, a user's name wins. FindDeepSkyObject only returns record numbers below
    // records.size(), so the indexing is in range.
    tables.firstName.assign(tables.records.size(), -1);
    for (size_t k = 0; k < tables.names.size(); ++k) {
        const int32_t r = tables.names[k].record;
        if (r >= 0 && tables.firstName[static_cast<size_t>(r)] < 0)
            tables.firstName[static_cast<size_t>(r)] = static_cast<int32_t>(k);
    }
}

bool LoadDeepSkyFiles(DeepSkyTables& tables, std::string& error) {
    // An edit that was interrupted is completed or undone first.
    RecoverDeepSkyEdit(shell::ProgPath("PROGDIR:Data/DeepSky"));
    DeepSkyFileResult file = ReadDeepSkyFile(shell::ProgPath("PROGDIR:Data/DeepSky/ds.data"));
    // Only a broken ds.data fails the load, and it leaves tables as they were. A bad index is
    // recorded in indexProblem and still allows the load.
    if (!file.error.empty()) {
        error = file.error;
        return false;
    }
    tables.records = std::move(file.records);
    // The index is checked against the new record count; the names below need both, so they come
    // last.
    DeepSkyIndexResult index = ReadDeepSkyIndex(
        shell::ProgPath("PROGDIR:Data/DeepSky/dsident.data"), tables.records.size());
    tables.index = std::move(index.index);
    tables.indexProblem = std::move(index.problem);
    tables.dreyer = LoadDreyerAbbreviations(shell::ProgPath("PROGDIR:Data/DeepSky/dreyer.data"));
    LoadDeepSkyNames(tables);
    // The counter is shared by every load, so each successful load gets a number larger than any
    // before.
    static uint64_t generations = 0;
    tables.generation = ++generations;
    return true;
}

std::optional<uint32_t> FindDeepSkyObject(const DeepSkyTables& tables, const Designation& key) {
    // An empty index finds nothing, without the fallback scan below.
    if (tables.index.empty()) return std::nullopt;
    const auto found = std::lower_bound(
        tables.index.begin(), tables.index.end(), key,
        [](const DeepSkyIdentRecord& r, const Designation& k) { return r.designation < k; });
    if (found == tables.index.end() || found->designation != key) return std::nullopt;
    // The entry must also agree with its record, which guards against an index written for other
    // data.
    if (found->record < tables.records.size() && tables.records[found->record].Holds(key))
        return found->record;
    // An index that does not fit the data: the first record whose primary
    // designation is the key.
    for (uint32_t i = 0; i < tables.records.size(); ++i) {
        if (tables.records[i].Primary() == key) return i;
    }
    return std::nullopt;
}

std::vector<uint32_t> FindDeepSkyObjects(const DeepSkyTables& tables, const Designation& key) {
    std::vector<uint32_t> found;
    // Every index entry with the key is visited; entries pointing past the records or at a record
    // that does not hold the key are dropped.
    const auto [first, last] =
        std::equal_range(tables.index.begin(), tables.index.end(), DeepSkyIdentRecord{key, 0},
                         [](const DeepSkyIdentRecord& x, const DeepSkyIdentRecord& y) {
                             return x.designation < y.designation;
                         });
    for (auto it = first; it != last; ++it) {
        if (it->record < tables.records.size() && tables.records[it->record].Holds(key))
            found.push_back(it->record);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<uint32_t> FindDeepSkyByName(const DeepSkyTables& tables, std::string_view text) {
    // A text that parses as a designation is tried first. Only if that finds nothing are the names
    // compared, in list order with the user's first; names with no record are skipped.
    if (const auto designation = ParseDesignation(text)) {
        if (const auto record = FindDeepSkyObject(tables, *designation)) return record;
    }
    const std::string wanted = Folded(text);
    // A text of only spaces and tabs folds to empty and matches nothing.
    if (wanted.empty()) return std::nullopt;
    for (const DeepSkyName& n : tables.names) {
        if (n.record >= 0 && Folded(n.name) == wanted) return static_cast<uint32_t>(n.record);
    }
    return std::nullopt;
}

// The returned view points into tables.names and is valid until the names are loaded again.
std::optional<std::string_view> DeepSkyCommonName(const DeepSkyTables& tables, uint32_t record) {
    if (record >= tables.firstName.size() || tables.firstName[record] < 0) return std::nullopt;
    return tables.names[static_cast<size_t>(tables.firstName[record])].name;
}

std::vector<std::string> DeepSkyDesignationTexts(const DeepSkyRecord& r) {
    std::vector<std::string> texts;
    for (const Designation& d : r.Designations()) {
        std::string text = FormatDesignation(d);
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return texts;
}

std::string DeepSkyDisplayName(const DeepSkyTables& tables, uint32_t record) {
    if (record >= tables.records.size()) return {};
    const std::string primary = FormatDesignation(tables.records[record].Primary());
    if (const auto name = DeepSkyCommonName(tables, record))
        return std::string(*name) + " (" + primary + ")";
    return primary;
}

std::string DeepSkyTypeName(int type) {
    static constexpr const char* kEnglish[kDeepSkyTypeCount] = {
        "Galaxy",           "Galaxy cluster",    "Open cluster",
        "Globular cluster", "Bright nebula",     "Planetary nebula",
        "Dark nebula",      "Supernova remnant", "Cluster with nebulosity",
        "Other object"};
    // An out-of-range type gets the untranslated "Unknown"; a known type prefers the message
    // catalogue's text over the English one.
    if (type < 0 || type >= kDeepSkyTypeCount) return "Unknown";
    if (const std::string* text =
            shell::FindCatalogueText(shell::DeepSkyTypeMessage(static_cast<unsigned>(type))))
        return *text;
    return kEnglish[type];
}

// Messier wins outright; otherwise NGC replaces any earlier choice, and IC is taken only while no
// NGC has been chosen. Example: IC 1, NGC 2, IC 3 picks NGC 2. A record with none of the three, or
// a missing string file, gives empty text.
std::string DeepSkyDescription(const DeepSkyTables& tables, const DeepSkyRecord& r,
                               const std::filesystem::path& deepSkyDir,
                               std::string_view descriptionHeading, std::string_view notesHeading) {
    // Messier first; otherwise NGC before IC.
    const Designation* chosen = nullptr;
    for (const Designation& d : r.Designations()) {
        if (d.code == kCodeMessier) {
            chosen = &d;
            break;
        }
        if (d.code == kCodeNgc || (d.code == kCodeIc && (!chosen || chosen->code != kCodeNgc)))
            chosen = &d;
    }
    if (!chosen) return {};
    const char* file = chosen->code == kCodeMessier ? "messierstring.data"
                       : chosen->code == kCodeNgc   ? "ngcstring.data"
                                                    : "icstring.data";
    const auto text = ReadText(deepSkyDir / file, nullptr);
    if (!text) return {};
    std::string key = FormatDesignation(*chosen);
    // The key for the string file is the formatted designation with all spaces removed.
    std::erase(key, ' ');
    std::string out;
    AppendDescription(tables.dreyer, *text, key, descriptionHeading, notesHeading, out);
    return out;
}

// The text has one line per item: the common name when there is one, the designations joined by
// commas, the type, the magnitude with one decimal when known, and the size, followed by the
// description. An out-of-range record gives empty text.
std::string DeepSkyInformation(const DeepSkyTables& tables, uint32_t record) {
    if (record >= tables.records.size()) return {};
    const DeepSkyRecord& r = tables.records[record];
    const auto text = [](shell::MessageNumber number, const char* fallback) {
        const std::string* found = shell::FindCatalogueText(number);
        return found ? *found : std::string(fallback);
    };
    std::string out;
    if (const auto name = DeepSkyCommonName(tables, record)) out += std::string(*name) + "\n";
    const auto designations = DeepSkyDesignationTexts(r);
    for (size_t k = 0; k < designations.size(); ++k) out += (k ? ", " : "") + designations[k];
    out += "\n";
    out +=
        text(shell::kMsgDeepSkyTypeHeading, "Type") + ": " + DeepSkyTypeName(r.TypeIndex()) + "\n";
    char line[96];
    if (r.HasMagnitude()) {
        std::snprintf(line, sizeof line, "%.1f", r.Magnitude());
        out += text(shell::kMsgMagnitude, "Magnitude") + ": " + line + "\n";
    }
    if (r.majorAxis > 0) {
        // Below one arcminute the size is shown in arcseconds; from 60 it is shown in arcminutes
        // with one decimal, so 150 appears as 2.5'.
        const auto size = [](unsigned arcsec) {
            char s[32];
            if (arcsec < 60) {
                std::snprintf(s, sizeof s, "%u\"", arcsec);
            } else {
                std::snprintf(s, sizeof s, "%.1f'", arcsec / 60.0);
            }
            return std::string(s);
        };
        out += text(shell::kMsgApparentDiameter, "Size") + ": " + size(r.majorAxis);
        // A missing or equal minor axis is left out. The position angle is printed whenever there
        // is a major axis.
        if (r.minorAxis > 0 && r.minorAxis != r.majorAxis) out += " x " + size(r.minorAxis);
        out += ", PA " + std::to_string(r.positionAngle) + "°\n";
    }
    out += DeepSkyDescription(tables, r, shell::ProgPath("PROGDIR:Data/DeepSky"),
                              text(shell::kMsgDeepSkyDescriptionHeading, "Description"),
                              text(shell::kMsgDeepSkyNotesHeading, "Notes"));
    return out;
}

void DeepSkyToBodyState(solar::BodyState& body, const DeepSkyRecord& r, ChartFrame frame) {
    body.rightAscension = r.ra;
    body.declination = r.dec;
    body.magnitude = r.Magnitude();
    // The axes are stored in arcseconds and converted to radians for the body state.
    body.equatorialDiameter = r.majorAxis / astro::kArcsecondsPerRadian;
    body.polarDiameter = r.minorAxis / astro::kArcsecondsPerRadian;
    // The settings in force on this thread: a search puts its own in place.
    const auto& c = astro::ActiveCorrections();
    // The apparent place is computed only for an observer on Earth with at least one correction
    // enabled; otherwise the catalogue place is kept. body.context must be set, because it is
    // dereferenced here and below.
    if (solar::IsOnEarth(solar::ActiveObserverBody()) &&
        (c.ApplyPrecession || c.ApplyNutation || c.ApplyAnnualAberration ||
         c.ApplyDiurnalAberration)) {
        const auto place =
            astro::ApparentPlaceOfFixedObject(*body.context, body.rightAscension, body.declination);
        body.rightAscension = place.rightAscension;
        body.declination = place.declination;
    }
    // Only the ecliptic frame sets geocentric, with heliocentric equal to it; in other frames both
    // keep their previous values.
    if (frame == ChartFrame::Ecliptic) {
        const astro::EclipticAngles e = astro::EquatorialToEcliptic(
            body.declination, body.rightAscension, body.context->trueObliquity);
        body.geocentric = {kObjectDistanceAu, e.latitude, e.longitude};
        body.heliocentric = body.geocentric;
    }
}

const DeepSkyTables& DeepSky() {
    return Catalogue().deepSky;
}

// A negative or too-large record gives null. The pointer stays valid only until the catalogue's
// records are replaced.
const DeepSkyRecord* DeepSkyRecordAt(int64_t record) {
    const auto& records = Catalogue().deepSky.records;
    if (record < 0 || static_cast<uint64_t>(record) >= records.size()) return nullptr;
    return &records[static_cast<size_t>(record)];
}

}  // namespace vantor::catalog
