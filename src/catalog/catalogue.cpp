/*
 * Builds the program's single set of catalogue tables and answers queries on it.
 * LoadCatalogueFiles fills a local CatalogueTables one file at a time. Each file goes through
 * LoadDataFile: a size cap, an optional manifest check, then a parser callback. The result is
 * moved into the static behind Catalogue only after every required file has passed, so a failure
 * leaves the previous tables in place. The star-record accessors forward to the open StarFile and
 * answer empty or zero when none is loaded. The name lookups scan NamedStarTables linearly,
 * FindStarByName trying several kinds of name in turn.
 */
#include "catalog/catalogue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "catalog/star_details.h"
#include "shell/data_file.h"
#include "shell/data_manifest.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

// The largest file of each kind that can be one (the real files are a
// fraction of this); anything larger is refused before it is read.
constexpr uint64_t kLargestInfoFile = 8 << 20;
// These limits are in bytes and are passed to the file readers; for example 1 << 20 is 1 MiB and 8
// << 20 is 8 MiB.
constexpr uint64_t kLargestOutlineFile = 1 << 20;  // bounds.data, mw.data
constexpr uint64_t kLargestFigureFile = 1 << 16;
constexpr uint64_t kLargestParallaxFile = 16 << 20;
constexpr uint64_t kLargestWebAddressFile = 1 << 16;

shell::DataFileError Unusable(std::string_view name, std::string detail) {
    return {std::string(name), std::move(detail)};
}

// Reads "PROGDIR:" + name, compares it with the manifest when there is one,
// and hands the bytes to parse, which returns the error text of a damaged
// file (empty when it took the content).
template <typename Parse>
std::optional<shell::DataFileError> LoadDataFile(std::string_view name, uint64_t largest,
                                                 const shell::DataManifest* manifest,
                                                 Parse&& parse) {
    std::string error;
    const auto bytes =
        shell::ReadDataFile(shell::ProgPath("PROGDIR:" + std::string(name)), largest, error);
    if (!bytes) return Unusable(name, error);
    // The manifest check comes first, and its text replaces the reader's empty error.
    if (manifest) error = manifest->CheckContent(name, *bytes);
    // The parser sees the bytes only when there is no manifest or the manifest accepted them, so a
    // rejected file is never parsed.
    if (error.empty()) error = parse(std::span<const uint8_t>(*bytes));
    if (!error.empty()) return Unusable(name, error);
    return std::nullopt;
}

std::vector<std::string> ReadLinesIfPresent(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::string error;
    // A missing or unreadable file simply gives no lines; the reader's error text is dropped.
    const auto text = shell::ReadTextFile(path, kLargestWebAddressFile, error);
    if (!text) return lines;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // find gives npos on a last line with no newline, and min turns that into the end of the
        // text. Example: "a\r\n\nb" gives "a", "" and "b". A single trailing newline adds no empty
        // last line, because the loop stops once nothing is left.
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// The optional parallax file: absent is fine, but one that is there must
// be records of stars of this catalogue and match the manifest.
ParallaxFileCheck CheckParallaxFile(const shell::DataManifest* manifest, size_t starCount) {
    const auto path = shell::ProgPath("PROGDIR:Data/parallaxe.data");
    std::error_code missing;
    // symlink_status does not follow links, so a dangling link counts as present. A path that is
    // absent, or whose status cannot be read, yields a default check with no error.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing))) return {};
    ParallaxFileCheck check;
    auto file = shell::OpenDataFile(path, kLargestParallaxFile, check.error);
    if (!file) return check;
    if (manifest) {
        // The size is compared with the manifest before any record is read.
        check.error = manifest->CheckSize("Data/parallaxe.data", file->size);
        if (!check.error.empty()) return check;
    }
    // Each record is checked against the star count of the catalogue just opened.
    return CheckParallaxRecords(file->stream.get(), file->size, starCount);
}

char Lower(char c) {
    // The cast to unsigned char keeps bytes of 0x80 and above valid input for std::tolower.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths are compared first, then byte by byte after folding each byte with tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// The spellings of the Greek letters a user may type, by letter number.
constexpr std::string_view kGreekSpellings[][2] = {
    {"alpha", "alpha"},     {"beta", "beta"},   {"gamma", "gamma"},     {"delta", "delta"},
    {"epsilon", "epsilon"}, {"zeta", "zeta"},   {"eta", "eta"},         {"theta", "theta"},
    {"iota", "jota"},       {"kappa", "kappa"}, {"lambda", "lambda"},   {"mu", "mu"},
    {"nu", "nu"},           {"xi", "xi"},       {"omicron", "omikron"}, {"pi", "pi"},
    {"rho", "rho"},         {"sigma", "sigma"}, {"tau", "tau"},         {"upsilon", "ypsilon"},
    {"phi", "phi"},         {"chi", "chi"},     {"psi", "psi"},         {"omega", "omega"}};

// "alpha2" -> the Greek letter byte followed by "2"; other text unchanged.
std::string GreekLetterFromSpelling(std::string_view designation) {
    // Counts the leading letters: "alpha2" has 5, and "9" has none.
    size_t letters = 0;
    while (letters < designation.size() &&
           std::isalpha(static_cast<unsigned char>(designation[letters]))) {
        ++letters;
    }
    const std::string_view word = designation.substr(0, letters);
    for (int k = 0; k < kGreekLetterCount; ++k) {
        for (std::string_view spelling : kGreekSpellings[k]) {
            if (EqualIgnoringCase(word, spelling)) {
                // The letter byte is kGreekLetterFirstByte plus the table row, so "Beta2" becomes
                // that byte plus 1, followed by "2".
                std::string out(1, static_cast<char>(kGreekLetterFirstByte + k));
                out += designation.substr(letters);
                return out;
            }
        }
    }
    // Covers a designation with no leading letters, such as a Flamsteed number "9", or letters
    // that match no spelling; the text comes back unchanged.
    return std::string(designation);
}

}  // namespace

CatalogueTables& Catalogue() {
    // A function-local static, constructed on the first call; every accessor and the loader reach
    // the tables only through it.
    static CatalogueTables tables;
    return tables;
}

std::optional<shell::DataFileError> LoadCatalogueFiles() {
    // Built apart from the live tables, so any early return below simply discards it.
    CatalogueTables fresh;
    const shell::ManifestLoad manifestLoad = shell::LoadDataManifest();
    if (manifestLoad.error) return manifestLoad.error;
    // Without a manifest the pointer is null and LoadDataFile skips the content and size
    // comparisons.
    const shell::DataManifest* manifest = manifestLoad.manifest ? &*manifestLoad.manifest : nullptr;

    // The named stars and the constellation table; display names are built
    // as the file is parsed.
    if (auto error = LoadDataFile("Data/info.data", kLargestInfoFile, manifest,
                                  [&](std::span<const uint8_t> bytes) {
                                      auto parsed = ParseInfoFile(bytes);
                                      // The parsed tables are taken only when the parser produced
                                      // them; its error text goes back to LoadDataFile to decide
                                      // the outcome.
                                      if (parsed.tables) fresh.named = std::move(*parsed.tables);
                                      return parsed.error;
                                  })) {
        return error;
    }

    // Constellation names in the user's language, from the message catalogue
    // when the shell has opened one; otherwise the Latin names stand in.
    for (int k = 0; k < kConstellationCount; ++k) {
        // When no localized text is found, the name from info.data is kept.
        const std::string* localized =
            shell::FindCatalogueText(shell::ConstellationNameMessage(static_cast<unsigned>(k)));
        if (localized) fresh.named.constellations[k].localizedName = *localized;
    }

    // The star file stays open; its size gives the star count. The named
    // stars and the figures refer to its records: a star file that no longer
    // matches the tree they were built with is named before they are checked.
    auto stars = StarFile::Open(shell::ProgPath("PROGDIR:Data/stars.data"));
    if (!stars.file) return Unusable("Data/stars.data", stars.error);
    const size_t starCount = stars.file->RecordCount();
    if (manifest) {
        // The expected byte size is the record count times kStarRecordSize.
        if (auto fault = manifest->CheckSize("Data/stars.data", starCount * kStarRecordSize);
            !fault.empty())
            return Unusable("Data/stars.data", fault);
    }
    fresh.stars = std::move(stars.file);
    for (const auto& named : fresh.named.namedStars) {
        // Star numbers are 1-based: in a catalogue of 9000 stars, both 0 and 9001 are refused.
        if (named.starNumber < 1 || named.starNumber > starCount) {
            return Unusable("Data/info.data", "names star " + std::to_string(named.starNumber) +
                                                  " of a catalogue of " +
                                                  std::to_string(starCount));
        }
    }

    if (auto error = LoadDataFile("Data/bounds.data", kLargestOutlineFile, manifest,
                                  [&](std::span<const uint8_t> bytes) {
                                      auto parsed = ParseBoundaryFile(bytes);
                                      if (parsed.segments)
                                          fresh.boundaries = std::move(*parsed.segments);
                                      return parsed.error;
                                  })) {
        return error;
    }
    if (auto error = LoadDataFile("Data/mw.data", kLargestOutlineFile, manifest,
                                  [&](std::span<const uint8_t> bytes) {
                                      auto parsed = ParseMilkyWayFile(bytes);
                                      if (parsed.points) fresh.milkyWay = std::move(*parsed.points);
                                      return parsed.error;
                                  })) {
        return error;
    }
    if (auto error = LoadDataFile("Data/constellation.data", kLargestFigureFile, manifest,
                                  [&](std::span<const uint8_t> bytes) {
                                      // The star count lets the figure parser refuse star numbers
                                      // outside the catalogue.
                                      auto parsed = ParseFigureFile(bytes, starCount);
                                      if (parsed.figures)
                                          fresh.figures = std::move(*parsed.figures);
                                      return parsed.error;
                                  })) {
        return error;
    }
    // Derived from the figures just parsed; no file is involved.
    fresh.figureSegments = FigureSegments(fresh.figures);
    const ParallaxFileCheck parallaxes = CheckParallaxFile(manifest, starCount);
    // A present but damaged parallax file stops the loading; damaged records inside an accepted
    // file are only counted.
    if (!parallaxes.error.empty()) return Unusable("Data/parallaxe.data", parallaxes.error);
    fresh.damagedParallaxRecords = parallaxes.damagedRecords;

    // The deep-sky catalogue, read whole; its size gives the object count.
    if (std::string error; !LoadDeepSkyFiles(fresh.deepSky, error))
        return Unusable("Data/DeepSky/ds.data", error);

    // Optional: a missing file leaves the web addresses empty.
    fresh.planetWebAddresses = ReadLinesIfPresent(shell::ProgPath("PROGDIR:User/url_planet.data"));

    // The meteor showers follow.

    fresh.loaded = true;
    // One move assignment replaces all the tables at once; the old tables, including any StarFile
    // they held, are destroyed here.
    Catalogue() = std::move(fresh);
    return std::nullopt;
}

void ReleaseCatalogueFiles() {
    // Resetting to default tables also sets loaded back to false.
    Catalogue() = CatalogueTables{};
}

void ReleaseStarBlocks() {
    // Does nothing when no star file is open.
    if (Catalogue().stars) Catalogue().stars->ReleaseBlocks();
}

std::optional<StarRecord> ReadStarRecord(StarNumber n) {
    auto& stars = Catalogue().stars;
    return stars ? stars->ReadStarRecord(n) : std::nullopt;
}

std::optional<StarRecord> StarBlockRecord(size_t index) {
    auto& stars = Catalogue().stars;
    return stars ? stars->StarBlockRecord(index) : std::nullopt;
}

size_t DamagedStarRecords() {
    const auto& stars = Catalogue().stars;
    return stars ? stars->DamagedRecords() : 0;
}

bool StarReadFailed() {
    const auto& stars = Catalogue().stars;
    // False when no star file is open.
    return stars && stars->ReadFailed();
}

size_t StarCount() {
    const auto& stars = Catalogue().stars;
    return stars ? stars->RecordCount() : 0;
}

std::optional<size_t> FindNamedStar(const NamedStarTables& tables, StarNumber n) {
    // A linear scan in file order; the first match wins when a star is named more than once.
    for (size_t i = 0; i < tables.namedStars.size(); ++i) {
        if (tables.namedStars[i].starNumber == n) return i;
    }
    return std::nullopt;
}

std::optional<size_t> FindNamedStar(StarNumber n) {
    return FindNamedStar(Catalogue().named, n);
}

std::vector<size_t> SearchNamedStars(const NamedStarTables& tables, std::string_view q) {
    std::vector<size_t> found;
    for (size_t i = 0; i < tables.namedStars.size(); ++i) {
        const NamedStar& s = tables.namedStars[i];
        // Stars without a proper name are skipped, even when their alias text would match.
        if (!s.properName) continue;
        // Both tests are plain, case-sensitive substring searches.
        if (s.displayName.find(q) != std::string::npos ||
            (s.aliasText && s.aliasText->find(q) != std::string_view::npos)) {
            found.push_back(i);
        }
    }
    return found;
}

std::vector<size_t> SearchNamedStars(std::string_view q) {
    return SearchNamedStars(Catalogue().named, q);
}

std::optional<size_t> FindStarByName(const NamedStarTables& tables, std::string_view utf8) {
    // Only ASCII spaces are trimmed, after the conversion to catalogue text.
    std::string text = Utf8ToCatalogueText(utf8);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    if (text.empty()) return std::nullopt;
    const auto& stars = tables.namedStars;

    for (size_t i = 0; i < stars.size(); ++i) {
        // Proper names are tried first, so a proper name wins over a designation spelled the same
        // way.
        if (stars[i].properName && EqualIgnoringCase(*stars[i].properName, text)) return i;
    }
    // A designation and the constellation's abbreviation.
    if (const auto space = text.rfind(' '); space != std::string::npos) {
        if (const auto constellation = ConstellationIndexOfAbbreviation(text.substr(space + 1))) {
            std::string designation = text.substr(0, space);
            while (!designation.empty() && designation.back() == ' ') designation.pop_back();
            // Turns "Alpha" into the Greek letter byte, so it compares equal to a stored Bayer
            // letter; "α" already arrives as that byte.
            designation = GreekLetterFromSpelling(designation);
            for (size_t i = 0; i < stars.size(); ++i) {
                const NamedStar& s = stars[i];
                if (s.constellation != *constellation) continue;
                // Bayer letters are compared without regard to case, Flamsteed numbers byte for
                // byte.
                if ((s.bayer && EqualIgnoringCase(*s.bayer, designation)) ||
                    (s.flamsteed && *s.flamsteed == designation)) {
                    return i;
                }
            }
        }
    }
    for (size_t i = 0; i < stars.size(); ++i) {
        // Trailing spaces of the stored display name are ignored.
        std::string display = stars[i].displayName;
        while (!display.empty() && display.back() == ' ') display.pop_back();
        if (EqualIgnoringCase(display, text)) return i;
    }
    // Further names of a star, listed in its alias text.
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i].aliasText) continue;
        std::string_view aliases = *stars[i].aliasText;
        // Allowing start == size compares the last piece even when it is empty. When the end of
        // the text is reached, start becomes size + 2 and the loop stops. "Canicula, Dog Star"
        // yields "Canicula" and "Dog Star".
        for (size_t start = 0; start <= aliases.size();) {
            const size_t end = std::min(aliases.find(", ", start), aliases.size());
            if (EqualIgnoringCase(aliases.substr(start, end - start), text)) return i;
            start = end + 2;
        }
    }
    return std::nullopt;
}

}  // namespace vantor::catalog
