/*
 * Turns fixed-column catalogue lines into orbit records and installs them as numbered files in an
 * orbit directory. ConvertAsteroidCatalogue takes a file lock and finishes or clears any earlier
 * install first. It then reads the lines, encodes valid ones into 5,000-record batches written to
 * a staging directory, flushes the file system, and writes a journal naming the file count before
 * CompleteSwitch moves the files in. The journal is the commit point: failures before it remove
 * the staging directory, and after it the switch can be repeated. RecoverLocked either replays
 * CompleteSwitch from the journal or discards a staging directory that has none.
 */
#include "minor/asteroid_catalogue.h"

#include "shell/data_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <sstream>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "astro/time.h"
#include "minor/text_source.h"
#include "shell/buffered_file.h"

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;

constexpr double kDegToRad = 0.0174532925199;
// Staging, journal and lock all live inside the orbit directory, so every rename moves a file
// between two of its own directories.
constexpr std::string_view kStagingName = ".asteroids-install";
constexpr std::string_view kJournalName = ".asteroids-install.journal";
constexpr std::string_view kLockName = ".install.lock";
constexpr std::size_t kNameEnd = 25;  // the name field is bytes 0..24
// Through the semi-major axis (columns 170-181): a line cut inside a field
// would otherwise give a wrong number.
constexpr std::size_t kShortestLine = 181;
// Only this many faulty lines are quoted in the report; the count of skipped lines has no limit.
constexpr std::size_t kSkippedExamples = 5;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A number that starts at `offset` after blanks and runs to the next blank
// (or the end of `line`); the whole token must be the number.
template <typename T>
bool ParseToken(std::string_view line, std::size_t offset, T& out) {
    // The token may run past the nominal field into the next columns when no blank separates them.
    // from_chars must consume it whole, so "12.5x" fails.
    std::size_t i = offset;
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end == i) return false;
    const auto [ptr, ec] = std::from_chars(line.data() + i, line.data() + end, out);
    return ec == std::errc() && ptr == line.data() + end;
}

// A number in the fixed columns [offset, offset + width); blank columns are
// `blankValue` when given.
template <typename T>
bool ParseColumns(std::string_view line, std::size_t offset, std::size_t width, T& out,
                  std::optional<T> blankValue = std::nullopt) {
    // A line that ends before the field counts as a blank field.
    if (offset >= line.size()) {
        if (!blankValue) return false;
        out = *blankValue;
        return true;
    }
    // substr stops at the end of the line, so a field cut short by the line end is parsed as far
    // as it goes.
    std::string_view field = line.substr(offset, width);
    while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
    if (field.empty()) {
        if (!blankValue) return false;
        out = *blankValue;
        return true;
    }
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    return ec == std::errc() && ptr == field.data() + field.size();
}

std::string Column(std::size_t offset) {
    // Columns are counted from 1 in messages: offset 42 reads as "column 43".
    return "column " + std::to_string(offset + 1);
}

// The name field without its surrounding blanks; bytes that are not
// printable become '?'.
std::string NameField(std::string_view line) {
    std::string_view field = line.substr(0, std::min(kNameEnd, line.size()));
    while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
    std::string name(field);
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes and DEL become '?'; bytes of 0x80 and above are kept as they are.
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return name;
}

// One numeric element: where its token starts, its name for messages, and the variable it is
// parsed into.
struct Field {
    std::size_t offset;
    const char* what;
    double low, high;  // accepted range, inclusive
    double* into;
};

// Writes the records of one file into the staging directory.
bool WriteRecordFile(const fs::path& path, const std::vector<std::byte>& bytes,
                     std::string& error) {
    // The staged file is written through a 64 KiB buffer.
    auto file = shell::BufferedFile::Open(path, shell::FileMode::kWrite, 1 << 16);
    if (!file) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    // A short write counts as failure, but Close is still called so the file is released before
    // the error is reported.
    const bool written = file->Write(bytes) == static_cast<std::int64_t>(bytes.size());
    if (!file->Close() || !written) {
        error = path.string() + ": write failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

// Flushes the staged files to the disk before the journal makes them the
// catalogue, so that a power cut cannot leave a journal pointing at data
// that never arrived.
void SyncDirectoryFileSystem(const fs::path& dir) {
    // syncfs flushes the whole file system holding the directory. A directory that cannot be
    // opened, or a failed sync, is passed over without an error.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// The journal is the single line "files N", the form RecoverLocked reads back.
bool WriteJournal(const fs::path& orbits, unsigned files, std::string& error) {
    auto journal = shell::BufferedFile::Open(orbits / kJournalName, shell::FileMode::kReplace, 0);
    if (!journal) {
        error = (orbits / kJournalName).string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = "files " + std::to_string(files) + "\n";
    const bool ok = journal->WriteLine(text) == static_cast<std::int64_t>(text.size());
    if (!journal->Close() || !ok) {
        error = (orbits / kJournalName).string() + ": write failed";
        return false;
    }
    return true;
}

// Moves the staged files into place and removes the surplus old ones. Each
// step can be repeated, so an interrupted switch is finished by running it
// again.
std::string CompleteSwitch(const fs::path& orbits, unsigned files) {
    // A staged file that no longer exists is taken as already moved, so a repeated run continues
    // where the last one stopped.
    std::error_code ec;
    const fs::path staging = orbits / kStagingName;
    for (unsigned n = 1; n <= files; ++n) {
        const fs::path staged = staging / AsteroidFileName(n);
        if (!fs::exists(staged, ec)) continue;
        fs::rename(staged, orbits / AsteroidFileName(n), ec);
        if (ec) return "cannot move " + staged.string() + ": " + ec.message();
    }
    // Old files numbered above the new count are removed: an old catalogue of 120 files replaced
    // by 118 loses files 119 and 120.
    for (const auto& entry : fs::directory_iterator(orbits, ec)) {
        const auto number = AsteroidFileNumber(entry.path().filename().string());
        if (number && *number > files) {
            fs::remove(entry.path(), ec);
            if (ec) return "cannot remove " + entry.path().string() + ": " + ec.message();
        }
    }
    // The journal goes only after every move and removal has succeeded, so an error here leaves it
    // for the next recovery. Failure to remove the staging directory is not reported.
    fs::remove(orbits / kJournalName, ec);
    if (ec) return "cannot remove the installation journal: " + ec.message();
    fs::remove_all(staging, ec);
    return {};
}

// An exclusive lock on the orbit directory's installations, released when
// the object goes.
class InstallLock {
  public:
    // LOCK_NB makes a second installer fail at once instead of waiting. The lock file is created
    // if absent and never deleted; closing the descriptor releases the lock.
    explicit InstallLock(const fs::path& orbits) {
        fd_ = ::open((orbits / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~InstallLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;
    bool Locked() const { return locked_; }

  private:
    int fd_ = -1;
    bool locked_ = false;
};

// Declared here because ConvertAsteroidCatalogue calls it before its definition.
std::string RecoverLocked(const fs::path& orbits);

}  // namespace

std::string AsteroidFileName(unsigned n) {
    char name[40];
    // %02u pads to at least two digits, so 123 gives "asteroids_123.data".
    std::snprintf(name, sizeof name, "asteroids_%02u.data", n);
    return name;
}

std::optional<unsigned> AsteroidFileNumber(std::string_view name) {
    constexpr std::string_view prefix = "asteroids_", suffix = ".data";
    // Only names AsteroidFileName would produce are accepted. "asteroids_7.data" has too few
    // digits, "asteroids_007.data" parses to 7 but rebuilds as "asteroids_07.data", and 0 is
    // refused.
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return std::nullopt;
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() < 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) {
        return std::nullopt;
    }
    unsigned n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || n == 0 || AsteroidFileName(n) != name) return std::nullopt;
    return n;
}

LineConversion ConvertAsteroidLine(std::string_view line) {
    LineConversion out;
    // The length is checked first, then the eight blank-delimited elements in order, the diameter
    // and code as fixed columns that may be blank, and the epoch last. The first failure sets
    // fault and leaves record empty.
    if (line.size() < kShortestLine) {
        out.fault = "line too short (" + std::to_string(line.size()) + " bytes)";
        return out;
    }
    double H = 0, G = 0, diameter = 0, M = 0, peri = 0, node = 0, incl = 0, e = 0, a = 0;
    const Field fields[] = {
        {42, "absolute magnitude H", -10.0, 40.0, &H},
        {48, "slope parameter G", -2.0, 2.0, &G},
        {115, "mean anomaly", 0.0, 360.0, &M},
        {126, "argument of perihelion", 0.0, 360.0, &peri},
        {137, "ascending node", 0.0, 360.0, &node},
        {148, "inclination", 0.0, 180.0, &incl},
        {158, "eccentricity", 0.0, 0.99999999, &e},
        {169, "semi-major axis", 1e-6, 1e6, &a},
    };
    for (const Field& f : fields) {
        if (!ParseToken(line, f.offset, *f.into)) {
            out.fault = std::string(f.what) + " at " + Column(f.offset) + " is not a number";
            return out;
        }
        // The comparison is negated so that a parsed NaN also fails the range test.
        if (!(*f.into >= f.low && *f.into <= f.high)) {
            out.fault = std::string(f.what) + " out of range";
            return out;
        }
    }
    // A blank diameter becomes 0; otherwise it must lie in [0, 1e5).
    if (!ParseColumns(line, 59, 5, diameter, std::optional<double>(0.0)) ||
        !(diameter >= 0 && diameter < 1e5)) {
        out.fault = "diameter at " + Column(59) + " is not a number";
        return out;
    }
    long code = 0;
    // A blank code is 0. Only its low 8 bits are stored below, so 300 is kept as 44.
    if (!ParseColumns(line, 70, 4, code, std::optional<long>(0)) || code < 0) {
        out.fault = "integer code at " + Column(70) + " is not a whole number";
        return out;
    }
    int year = 0, month = 0, day = 0;
    // The epoch is a four-digit year followed by two-digit month and day, checked as a real
    // calendar date.
    if (!ParseColumns(line, 106, 4, year) || !ParseColumns(line, 110, 2, month) ||
        !ParseColumns(line, 112, 2, day) || !astro::IsValidDate(day, month, year)) {
        out.fault = "epoch at " + Column(106) + " is not a date";
        return out;
    }
    OrbitDataDisk r;
    r.SetName(NameField(line));
    // H and G are kept as rounded hundredths, angles as radians in float, and the semi-major axis
    // as distance.
    r.absMag100 = HundredthsRounded(H);
    r.slope100 = HundredthsRounded(G);
    r.diameter = static_cast<float>(diameter);
    r.code = static_cast<std::uint8_t>(code & 0xff);
    // The epoch is a TT date at 0 h; the civil zone plays no part.
    r.timeOrigin = astro::JulianDayFromCalendar(day, month, year, 0.0, 0.0);
    r.meanAnomaly = static_cast<float>(M * kDegToRad);
    r.argPerihelion = static_cast<float>(peri * kDegToRad);
    r.ascendingNode = static_cast<float>(node * kDegToRad);
    r.inclination = static_cast<float>(incl * kDegToRad);
    r.eccentricity = static_cast<float>(e);
    r.distance = static_cast<float>(a);
    r.form = static_cast<std::uint16_t>(OrbitForm::Asteroid);
    out.record = r;
    return out;
}

InstallReport ConvertAsteroidCatalogue(const fs::path& text, const fs::path& orbits,
                                       const ProgressCallback& progress, std::stop_token stop) {
    InstallReport report;
    std::error_code ec;
    fs::create_directories(orbits, ec);
    if (ec) {
        report.error = orbits.string() + ": " + ec.message();
        return report;
    }
    // The lock is held until the function returns, covering reading, writing and the switch.
    const InstallLock lock(orbits);
    if (!lock.Locked()) {
        report.error = "another installation into " + orbits.string() + " is running";
        return report;
    }
    // Leftovers of an earlier run are finished or removed before the staging directory is reused.
    if (std::string recovered = RecoverLocked(orbits); !recovered.empty()) {
        report.error = recovered;
        return report;
    }
    auto source = TextSource::Open(text, report.error);
    if (!source) return report;

    const fs::path staging = orbits / kStagingName;
    fs::create_directories(staging, ec);
    if (ec) {
        report.error = staging.string() + ": " + ec.message();
        return report;
    }
    // abandon removes the staging directory, records the reason and returns a copy of the report.
    const auto abandon = [&](std::string why) {
        fs::remove_all(staging, ec);
        report.error = std::move(why);
        return report;
    };

    std::vector<std::byte> batch;
    batch.reserve(kAsteroidsPerFile * kOrbitRecordSize);
    std::size_t inBatch = 0;
    std::uint64_t lineNumber = 0;
    std::uint64_t nextProgress = 0;
    // The file count is increased before the write, so files are numbered from 1. An empty batch
    // writes nothing, so a count that is an exact multiple of 5,000 leaves no empty file.
    const auto flush = [&]() {
        if (inBatch == 0) return true;
        ++report.files;
        std::string error;
        if (!WriteRecordFile(staging / AsteroidFileName(report.files), batch, error)) {
            report.error = error;
            return false;
        }
        batch.clear();
        inBatch = 0;
        return true;
    };
    while (const auto line = source->NextLine()) {
        ++lineNumber;
        // Cancellation and progress are checked every 4,096 lines, and progress is reported at
        // most once per MiB read.
        if ((lineNumber & 4095) == 0) {
            if (stop.stop_requested()) {
                report.cancelled = true;
                return abandon("cancelled");
            }
            if (progress && source->BytesRead() >= nextProgress) {
                progress(source->BytesRead(), source->FileSize());
                nextProgress = source->BytesRead() + (1 << 20);
            }
        }
        // Blank lines are passed over without counting as skipped.
        if (line->find_first_not_of(" \t") == std::string_view::npos) continue;
        LineConversion c = ConvertAsteroidLine(*line);
        if (!c.record) {
            ++report.skipped;
            if (report.skippedExamples.size() < kSkippedExamples) {
                report.skippedExamples.push_back("line " + std::to_string(lineNumber) + ": " +
                                                 c.fault);
            }
            continue;
        }
        // Each record is encoded straight onto the end of the batch buffer.
        const std::size_t at = batch.size();
        batch.resize(at + kOrbitRecordSize);
        EncodeOrbitRecord(
            *c.record, std::span<std::byte, kOrbitRecordSize>(batch.data() + at, kOrbitRecordSize));
        ++report.installed;
        if (++inBatch == kAsteroidsPerFile && !flush()) return abandon(report.error);
    }
    // A read error abandons the install even when records were already written.
    if (source->Failed()) return abandon(source->Error());
    if (!flush()) return abandon(report.error);
    if (report.installed == 0) {
        return abandon("no line of " + text.string() + " is an asteroid orbit");
    }
    if (progress) progress(source->FileSize(), source->FileSize());

    // The staged data must be on disk before the journal that commits it.
    SyncDirectoryFileSystem(staging);
    std::string error;
    if (!WriteJournal(orbits, report.files, error)) return abandon(error);
    // From here on the new catalogue is the catalogue: a stop during the
    // switch is completed by the next start.
    if (std::string switched = CompleteSwitch(orbits, report.files); !switched.empty()) {
        report.error = switched;
        return report;
    }
    report.completed = true;
    return report;
}

std::string RecoverAsteroidInstallation(const fs::path& orbits) {
    std::error_code ec;
    if (!fs::is_directory(orbits, ec)) return {};
    // A running installation owns the staging files; it finishes its own
    // switch.
    const InstallLock lock(orbits);
    // An existing directory whose lock is held elsewhere is left alone and counts as success.
    if (!lock.Locked()) return {};
    return RecoverLocked(orbits);
}

namespace {

std::string RecoverLocked(const fs::path& orbits) {
    std::error_code ec;
    const fs::path journal = orbits / kJournalName;
    if (fs::exists(journal, ec)) {
        std::string reason;
        // The journal is read up to 4,096 bytes. A file that cannot be read gives an empty stream
        // and is reported as damaged.
        std::istringstream in(shell::ReadTextFile(journal, 4096, reason).value_or(""));
        std::string word;
        unsigned files = 0;
        if (!(in >> word >> files) || word != "files") {
            return "the installation journal " + journal.string() + " is damaged";
        }
        return CompleteSwitch(orbits, files);
    }
    // Without a journal, the staged files were never committed and are discarded.
    if (fs::exists(orbits / kStagingName, ec)) fs::remove_all(orbits / kStagingName, ec);
    return {};
}

}  // namespace

}  // namespace vantor::minor
