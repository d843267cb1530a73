/*
 * Reads, writes and queries the orbit directory. Each regular, non-hidden file there holds
 * fixed-size binary orbit records. They are loaded in sorted path order into one record list, with
 * a span per file. LoadOrbitDatabase first runs the asteroid-installation recovery, then stops at
 * the first unreadable file and returns an empty database with its error. Lookups go by name:
 * SearchOrbitDatabase by substring, and FindMinorBody by the exact forms that AnyKey derives from
 * a name. SaveOrbitFile writes records through a replacing buffered file.
 */
#include "minor/orbit_database.h"

#include "shell/data_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "astro/time.h"
#include "minor/asteroid_catalogue.h"
#include "minor/orbital_motion.h"
#include "shell/buffered_file.h"

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char keeps std::tolower defined for bytes above 0x7f.
char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
    // An empty needle matches every name, so an empty search returns the first `limit` records.
    if (needle.empty()) return true;
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                       [](char x, char y) { return Lower(x) == Lower(y); }) != haystack.end();
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// An empty string is not all digits, so "" never counts as a number.
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The temporary of an interrupted replacing save: the target's name and a
// dot with six random characters.
bool IsSaveTemporary(std::string_view name) {
    // "asteroids.dat.a1B2c3" passes: six alphanumeric characters after the last dot, and a dot
    // before it. "notes.abcdef" fails because "notes" has no dot, so that file stays in the
    // listing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot != 7 || dot == 0) return false;
    const std::string_view tail = name.substr(dot + 1);
    const bool random = std::all_of(tail.begin(), tail.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    });
    return random && name.substr(0, dot).find('.') != std::string_view::npos;
}

// Calls `key` with every name a record answers to, until it returns true.
template <typename KeyFn>
bool AnyKey(std::string_view name, KeyFn&& key) {
    name = Trimmed(name);
    if (name.empty()) return false;
    if (key(name)) return true;
    // Asteroids: "1 Ceres", "87269 2000 OO67".
    const std::size_t space = name.find(' ');
    // "87269 2000 OO67" also answers to "87269" and "2000 OO67".
    if (space != std::string_view::npos && AllDigits(name.substr(0, space))) {
        const std::string_view number = name.substr(0, space);
        const std::string_view rest = Trimmed(name.substr(space + 1));
        if (key(number) || key(rest)) return true;
    }
    // Comets and designations with a name in brackets: "C/2020 F3 (NEOWISE)".
    std::string_view designation = name;
    // "C/2020 F3 (NEOWISE)" also answers to "C/2020 F3" and "NEOWISE". Without a ')', the bracket
    // takes the rest of the name.
    if (const std::size_t open = name.find(" ("); open != std::string_view::npos) {
        designation = Trimmed(name.substr(0, open));
        std::string_view inner = name.substr(open + 2);
        if (const std::size_t close = inner.find(')'); close != std::string_view::npos) {
            inner = inner.substr(0, close);
        }
        if (key(designation) || key(Trimmed(inner))) return true;
    }
    // Numbered periodic comets: "1P/Halley" answers to "1P" and "Halley".
    if (const std::size_t slash = designation.find('/'); slash != std::string_view::npos) {
        const std::string_view prefix = designation.substr(0, slash);
        // Only the characters before the prefix's last one must be digits; the last may be any
        // character.
        if (prefix.size() > 1 && AllDigits(prefix.substr(0, prefix.size() - 1))) {
            if (key(prefix) || key(designation.substr(slash + 1))) return true;
        }
    }
    return false;
}

}  // namespace

// A linear scan over the spans. It returns null for an index past every file.
const OrbitFileSpan* OrbitDatabase::FileOf(std::size_t index) const {
    for (const OrbitFileSpan& f : files) {
        if (index >= f.first && index < f.first + f.count) return &f;
    }
    return nullptr;
}

std::vector<fs::path> OrbitFilesIn(const fs::path& directory) {
    std::vector<fs::path> out;
    std::error_code ec;
    // On an iteration error, ec is set and the loop runs no times, giving an empty list.
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        // Hidden files and leftover save temporaries are never loaded.
        if (name.empty() || name.front() == '.' || IsSaveTemporary(name)) continue;
        if (!entry.is_regular_file(ec)) continue;
        out.push_back(entry.path());
    }
    // Sorting fixes the load order, and every record index depends on it.
    std::sort(out.begin(), out.end());
    return out;
}

OrbitFileContents ReadOrbitFile(const fs::path& path) {
    OrbitFileContents out;
    // Only a regular file of an orbit file's size is read.
    std::string reason;
    // OpenDataFile is given a 1 GiB ceiling.
    auto opened = shell::OpenDataFile(path, 1ull << 30, reason);
    if (!opened) {
        out.error = path.string() + ": " + reason;
        return out;
    }
    const shell::FileStream& file = opened->stream;
    std::vector<std::byte> bytes;
    std::byte chunk[1 << 16];
    for (;;) {
        // A short read ends the loop; ferror below then tells an error from the end of the file.
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) {
        out.error = path.string() + ": read error";
        return out;
    }
    // Only whole records are decoded, so a file cut mid-record loses just that record.
    const std::size_t count = bytes.size() / kOrbitRecordSize;  // a partial tail is ignored
    out.records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.records.push_back(DecodeOrbitRecord(std::span<const std::byte, kOrbitRecordSize>(
            bytes.data() + i * kOrbitRecordSize, kOrbitRecordSize)));
    }
    return out;
}

std::string SaveOrbitFile(const fs::path& path, std::span<const OrbitDataDisk> records) {
    auto file = shell::BufferedFile::Open(path, shell::FileMode::kReplace, 1 << 16);
    if (!file) return path.string() + ": " + std::strerror(errno);
    bool ok = true;
    for (const OrbitDataDisk& r : records) {
        const OrbitRecordBytes bytes = EncodeOrbitRecord(r);
        // A short write stops the loop, and the file is abandoned rather than closed.
        if (file->Write(bytes) != static_cast<std::int64_t>(bytes.size())) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        file->Abandon();
        return path.string() + ": write failed";
    }
    // Close can still fail while writing out the buffer; errno then gives the reason. An empty
    // string means success.
    if (!file->Close()) return path.string() + ": write failed: " + std::strerror(errno);
    return {};
}

DatabaseLoad LoadOrbitDatabase(const fs::path& directory) {
    DatabaseLoad load;
    std::error_code ec;
    // A missing directory is not an error: it gives an empty database with no message.
    if (!fs::is_directory(directory, ec)) return load;
    // Recovery runs before any file is read. A non-empty message from it aborts the load.
    if (std::string recovered = RecoverAsteroidInstallation(directory); !recovered.empty()) {
        load.error = recovered;
        return load;
    }
    OrbitDatabase& db = load.database;
    for (const fs::path& path : OrbitFilesIn(directory)) {
        OrbitFileContents contents = ReadOrbitFile(path);
        if (!contents.error.empty()) {
            load.error = contents.error;
            load.database = {};
            return load;
        }
        // The span takes its first index before the insert below, so it covers exactly this file's
        // records.
        db.files.push_back({path.filename().string(), db.records.size(), contents.records.size()});
        for (const OrbitDataDisk& r : contents.records) {
            // Rejected records are counted but kept, so record indexes stay aligned with the file
            // spans.
            if (CheckElements(ElementsOf(r)) != ElementsFault::None) ++db.rejected;
        }
        db.records.insert(db.records.end(), contents.records.begin(), contents.records.end());
    }
    return load;
}

std::vector<std::size_t> SearchOrbitDatabase(const OrbitDatabase& db, std::string_view text,
                                             std::size_t limit) {
    std::vector<std::size_t> found;
    // The limit caps the hits, so a limit of 0 finds nothing.
    for (std::size_t i = 0; i < db.records.size() && found.size() < limit; ++i) {
        if (ContainsIgnoringCase(db.records[i].Name(), text)) found.push_back(i);
    }
    return found;
}

std::optional<std::size_t> FindMinorBody(const OrbitDatabase& db, std::string_view text) {
    std::string_view wanted = Trimmed(text);
    // "(1)" is asteroid number 1.
    if (wanted.size() > 2 && wanted.front() == '(' && wanted.back() == ')' &&
        AllDigits(wanted.substr(1, wanted.size() - 2))) {
        wanted = wanted.substr(1, wanted.size() - 2);
    }
    if (wanted.empty()) return std::nullopt;
    // The first record in database order that matches wins.
    for (std::size_t i = 0; i < db.records.size(); ++i) {
        if (AnyKey(db.records[i].Name(),
                   [&](std::string_view key) { return EqualIgnoringCase(key, wanted); })) {
            return i;
        }
    }
    return std::nullopt;
}

std::string FormatOrbitDate(const OrbitDataDisk& record) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const astro::CalendarDate d = astro::CalendarFromJulianDay(record.timeOrigin, 0.0);
    char text[64];
    // The clamp keeps the month table index in range for any date returned.
    const int month = std::clamp(d.month, 1, 12);
    // 'P' marks comet-form records, whose timeOrigin ConvertCometLine sets to the perihelion time;
    // other records get 'E'. The output reads like "P 2020-Jul-3.678".
    std::snprintf(text, sizeof text, "%c %d-%s-%.3f", record.IsCometForm() ? 'P' : 'E', d.year,
                  kMonths[month - 1], d.day + d.dayFraction);
    return text;
}

}  // namespace vantor::minor
