/*
 * Reads the tab-separated place list into a Gazetteer and keeps one program-wide copy of it. Parse
 * checks each line through ParseEntry and stores the entry and its folded search name at the same
 * index; the first bad line fails the whole text. ProgramGazetteer loads the file on its first
 * call and caches the result or the error, and ReleaseProgramGazetteer clears that cache so that
 * the next call reads the file again.
 */
#include "catalog/gazetteer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "catalog/countries.h"
#include "catalog/text_fold.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

constexpr std::size_t kFields = 10;

// Every tab starts a new field, so "a\t\tb" gives three fields and an empty line gives one empty
// field.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    return fields;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    // The whole field must be consumed: "12x" and "" both fail.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseEntry(std::string_view line, GazetteerEntry& e, std::string& why) {
    const auto f = SplitTabs(line);
    if (f.size() != kFields) {
        why = std::to_string(f.size()) + " fields, not " + std::to_string(kFields);
        return false;
    }
    e.name = f[0];
    e.region = f[1];
    e.iso = f[3];
    e.countryName = f[4];
    e.timeZone = f[8];
    // The comma expression stores the reason and then returns false.
    if (e.name.empty()) return why = "no name", false;
    if (!ParseNumber(f[2], e.country) || e.country < 1 || e.country > kCountryCount)
        return why = "country number " + std::string(f[2]), false;
    // The negated test also refuses NaN and infinity, which from_chars can produce and which fail
    // every comparison.
    if (!ParseNumber(f[5], e.latitudeDeg) || !(std::fabs(e.latitudeDeg) <= 90.0))
        return why = "latitude " + std::string(f[5]), false;
    if (!ParseNumber(f[6], e.longitudeDeg) || !(std::fabs(e.longitudeDeg) <= 360.0))
        return why = "longitude " + std::string(f[6]), false;
    // An empty height leaves the optional empty, whereas an empty population field fails the line.
    if (!f[7].empty()) {
        int height = 0;
        if (!ParseNumber(f[7], height) || height < -1000 || height > 100000)
            return why = "height " + std::string(f[7]), false;
        e.height = height;
    }
    if (!ParseNumber(f[9], e.population)) return why = "population " + std::string(f[9]), false;
    return true;
}

// Function-local statics, created on first call, hold the loaded gazetteer, the load error and
// whether loading was tried.
std::unique_ptr<Gazetteer>& Loaded() {
    static std::unique_ptr<Gazetteer> gazetteer;
    return gazetteer;
}
std::string& LoadError() {
    static std::string error;
    return error;
}
bool& Tried() {
    static bool tried = false;
    return tried;
}

}  // namespace

std::optional<Gazetteer> Gazetteer::Parse(std::string_view text, std::string_view name,
                                          std::string& error) {
    Gazetteer g;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Comment lines, such as the header, and blank lines are skipped but still counted, so the
        // line number in an error matches the file.
        if (line.empty() || line[0] == '#') continue;
        GazetteerEntry e;
        std::string why;
        if (!ParseEntry(line, e, why)) {
            error = std::string(name) + ", line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        // folded_ and entries_ grow together, which keeps FoldedNames() aligned by index with
        // Entries().
        g.folded_.push_back(FoldForSearch(e.name));
        g.entries_.push_back(std::move(e));
    }
    return g;
}

std::optional<Gazetteer> Gazetteer::Load(const std::filesystem::path& file, std::string& error) {
    // The gazetteer is a few megabytes.
    std::string reason;
    // 64 << 20 is 64 MiB, the size limit passed to ReadTextFile.
    const auto content = shell::ReadTextFile(file, 64 << 20, reason);
    if (!content) {
        error = "Can't open " + file.string() + " (" + reason + ")";
        return std::nullopt;
    }
    return Parse(*content, file.string(), error);
}

const Gazetteer* ProgramGazetteer(std::string* error) {
    // A failed load is not retried: until ReleaseProgramGazetteer is called, every call returns
    // null and the stored error.
    if (!Tried()) {
        Tried() = true;
        auto loaded =
            Gazetteer::Load(shell::ProgPath("PROGDIR:Data/Places/gazetteer.tsv"), LoadError());
        if (loaded) Loaded() = std::make_unique<Gazetteer>(std::move(*loaded));
    }
    if (error && !Loaded()) *error = LoadError();
    return Loaded().get();
}

void ReleaseProgramGazetteer() {
    Loaded().reset();
    LoadError().clear();
    Tried() = false;
}

}  // namespace vantor::catalog
