/*
 * Reads the user's places from either file format into the per-country lists, writes them back in
 * the current format, and moves an observer and clock to a chosen place. LoadPlaces picks the
 * first file that exists and hands it to ReadCurrentPlacesFile or ReadOlderPlacesFile. Both loop
 * over entries, reading text fields with ReadLine and the 28-byte block with ReadBlock and
 * DecodeBlock, and file each place through File, which keeps the result's counters. SavePlaces
 * does the reverse through EncodePlaceEntry, with NameForFile deciding the stored name, so a saved
 * list reads back through ReadCurrentPlacesFile.
 */
#include "catalog/places.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numeric>

#include "catalog/big_endian.h"
#include "catalog/text_fold.h"
#include "shell/buffered_file.h"
#include "shell/error_reporters.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

// Buffer size given to OpenBuffered both when reading and when saving.
constexpr std::size_t kFileBuffer = 8192;
// One line of the files: up to 98 characters, the newline and the end mark.
constexpr std::size_t kLineBuffer = 100;

// kEnd is an end of file with nothing read; kError is a failed read.
enum class LineRead { kLine, kEnd, kError };

// Reads one line without its newline. A line longer than the buffer is cut
// to the longest name the files hold and the reading continues after its
// newline, so that the rest of a long name is not taken for the next field.
LineRead ReadLine(shell::BufferedFile& file, std::string& text, bool& cut) {
    char buffer[kLineBuffer];
    const std::int64_t got = file.ReadLine(buffer);
    if (got < 0) return LineRead::kError;
    if (got == 0) return LineRead::kEnd;
    text.assign(buffer, static_cast<std::size_t>(got));
    cut = false;
    if (text.back() == '\n') {
        text.pop_back();
        return LineRead::kLine;
    }
    // No newline but room left in the buffer (98 bytes or fewer) means the file ended mid-line, so
    // a last line without a newline is still whole. With 99 bytes and no newline, the buffer
    // filled before the line ended.
    if (static_cast<std::size_t>(got) + 1 < kLineBuffer) return LineRead::kLine;  // last line
    cut = true;
    // The cut falls on a UTF-8 character boundary, so a 120-byte name keeps at most its first 98
    // bytes and never half a character.
    text = std::string(Utf8Prefix(text, kMaxPlaceNameBytes));
    // Skips the rest of the long line. For a 120-byte name, the next read returns its remaining 21
    // bytes and the newline, and the loop stops with the file at the next field.
    for (;;) {
        const std::int64_t rest = file.ReadLine(buffer);
        if (rest < 0) return LineRead::kError;
        if (rest == 0 || buffer[rest - 1] == '\n') return LineRead::kLine;
    }
}

Place DecodeBlock(std::string name, const uint8_t* block) {
    Place p;
    p.name = std::move(name);
    p.latitude = LoadF64(block);
    p.longitude = LoadF64(block + 8);
    p.zone = LoadF64(block + 16);
    // The height's 32 bits are read unsigned and taken as signed, so a stored 0xFFFFFFFF is -1 m,
    // matching the cast in EncodePlaceEntry.
    p.height = static_cast<int32_t>(LoadU32(block + 24));
    return p;
}

// False with the reason when the block is not all there.
bool ReadBlock(shell::BufferedFile& file, uint8_t* block, std::string& error) {
    const std::int64_t got = file.Read(std::as_writable_bytes(std::span(block, kPlaceBlockSize)));
    // Only a full 28-byte block counts. A short read at the end of the file reports how many bytes
    // were there, e.g. "(20 of 28 bytes)".
    if (got == static_cast<std::int64_t>(kPlaceBlockSize)) return true;
    if (got < 0) {
        error = std::string("read error: ") + std::strerror(errno);
    } else {
        error = "the last place is cut short (" + std::to_string(got) + " of " +
                std::to_string(kPlaceBlockSize) + " bytes)";
    }
    return false;
}

// The older program kept the list entry's text, which may begin with the
// picture escape of the country list; what counts is the name after it.
std::string_view PlainCountryName(std::string_view text) {
    // Drops everything up to and including the first ']' and the blanks after it. A text that
    // starts with the escape but holds no ']' is returned whole.
    if (!text.empty() && text[0] == '\x1b') {
        const std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            text.remove_prefix(close + 1);
            while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
        }
    }
    return text;
}

void File(PlaceLists& lists, int country, Place place, PlacesLoadResult& result) {
    // Counted here because Add files such a place under the catch-all list without saying so.
    if (!CountryHasList(country)) ++result.toOtherPlaces;
    lists.Add(country, std::move(place));
    ++result.places;
}

// A newline would end the name field early and shift every later field, so it becomes a blank
// before the name is cut to 98 bytes.
std::string NameForFile(const std::string& name) {
    std::string cleaned = name;
    std::replace(cleaned.begin(), cleaned.end(), '\n', ' ');
    return std::string(Utf8Prefix(cleaned, kMaxPlaceNameBytes));
}

}  // namespace

std::size_t PlaceLists::Count() const {
    // Sums over every list, the catch-all list included.
    return std::accumulate(lists_.begin(), lists_.end(), std::size_t{0},
                           [](std::size_t n, const auto& list) { return n + list.size(); });
}

void PlaceLists::Clear() {
    for (auto& list : lists_) list.clear();
}

PlacesFiles PlacesFiles::InProgramDirectory() {
    return {shell::ProgPath("PROGDIR:User/placeV54.data"),
            shell::ProgPath("PROGDIR:User/place.data"),
            shell::ProgPath("PROGDIR:Data/Places/placeV54.data")};
}

PlacesLoadResult ReadCurrentPlacesFile(const std::filesystem::path& path, PlaceLists& lists) {
    PlacesLoadResult result;
    auto file = shell::OpenBuffered(path, shell::FileMode::kRead, kFileBuffer);
    if (!file) {
        result.error = std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
    // Set only once the file is open, so an open failure leaves file empty.
    result.file = path;
    for (;;) {
        uint8_t number[2];
        // A missing country number or name is the end of the list.
        if (!file->ReadExactly(std::as_writable_bytes(std::span(number)))) break;
        std::string name;
        bool cut = false;
        // A name line that is missing or unreadable ends the list. ReadBlock is the only step in
        // this loop that sets an error.
        if (ReadLine(*file, name, cut) != LineRead::kLine) break;
        uint8_t block[kPlaceBlockSize];
        if (!ReadBlock(*file, block, result.error)) break;
        // Counted only once the block is complete, so a place dropped for a short block adds
        // nothing.
        if (cut) ++result.namesCut;
        File(lists, LoadU16(number), DecodeBlock(std::move(name), block), result);
    }
    return result;
}

PlacesLoadResult ReadOlderPlacesFile(const std::filesystem::path& path, PlaceLists& lists) {
    PlacesLoadResult result;
    auto file = shell::OpenBuffered(path, shell::FileMode::kRead, kFileBuffer);
    if (!file) {
        result.error = std::string("cannot open: ") + std::strerror(errno);
        return result;
    }
    result.file = path;
    for (;;) {
        std::string country, name;
        bool countryCut = false, nameCut = false;
        if (ReadLine(*file, country, countryCut) != LineRead::kLine) break;
        if (ReadLine(*file, name, nameCut) != LineRead::kLine) break;
        uint8_t block[kPlaceBlockSize];
        if (!ReadBlock(*file, block, result.error)) break;
        if (nameCut) ++result.namesCut;
        // The country is found by its name after any picture escape; an unknown name leaves number
        // empty.
        const std::optional<int> number = CountryNamed(PlainCountryName(country));
        File(lists, number.value_or(kOtherPlacesCountry), DecodeBlock(std::move(name), block),
             result);
        // An unknown country name is counted here, since File counts only numbers without a list.
        if (!number) ++result.toOtherPlaces;
    }
    return result;
}

PlacesLoadResult LoadPlaces(PlaceLists& lists, const PlacesFiles& files) {
    // Emptied first because both readers append, so after a failed load the lists hold only what
    // the chosen file gave.
    lists.Clear();
    PlacesLoadResult result;
    std::error_code error;
    // Tried in order: current, then older, then the starting list, which uses the current format.
    // On an error, exists gives false, so a file whose presence cannot be checked is passed over.
    if (std::filesystem::exists(files.current, error)) {
        result = ReadCurrentPlacesFile(files.current, lists);
        result.source = PlacesSource::kCurrent;
    } else if (std::filesystem::exists(files.older, error)) {
        result = ReadOlderPlacesFile(files.older, lists);
        result.source = PlacesSource::kOlder;
    } else if (std::filesystem::exists(files.starting, error)) {
        result = ReadCurrentPlacesFile(files.starting, lists);
        result.source = PlacesSource::kStarting;
    } else {
        // With no file at all, source stays kNone and the lists stay empty, with no error.
        return result;
    }
    // The reader's error names no file, so the path is added here. Places read before the failure
    // stay in the lists.
    if (!result.error.empty()) {
        shell::ReportError("Can't read the places from " + result.file.string() + ": " +
                           result.error);
    }
    return result;
}

std::string EncodePlaceEntry(int country, const Place& place) {
    const std::string name = NameForFile(place.name);
    // The exact size of one entry: for the name "Oslo", 2 + 4 + 1 + 28 = 35 bytes, filled in place
    // below.
    std::string out(2 + name.size() + 1 + kPlaceBlockSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    StoreU16(p, static_cast<uint16_t>(country));
    std::memcpy(p + 2, name.data(), name.size());
    p += 2 + name.size();
    *p++ = '\n';
    StoreF64(p, place.latitude);
    StoreF64(p + 8, place.longitude);
    StoreF64(p + 16, place.zone);
    // A negative height keeps its two's-complement bits through the unsigned cast, and DecodeBlock
    // turns them back, so -5 m round-trips.
    StoreU32(p + 24, static_cast<uint32_t>(place.height));
    return out;
}

PlacesSaveResult SavePlaces(const PlaceLists& lists, const std::filesystem::path& path) {
    PlacesSaveResult result;
    // Sets the error naming the file, shows the requester and returns the result, so each failure
    // below ends in a single return.
    const auto fail = [&](std::string what) {
        result.error = "Can't save the places to " + path.string() + ": " + what;
        shell::ReportError(result.error);
        return result;
    };
    std::error_code error;
    // Creating a folder that already exists sets no error, so only a real failure stops the save
    // here.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    // The folder's own failure, not the missing file it leads to.
    if (error)
        return fail("cannot create the folder " + path.parent_path().string() + ": " +
                    error.message());
    auto file = shell::OpenBuffered(path, shell::FileMode::kReplace, kFileBuffer);
    if (!file) return fail(std::strerror(errno));
    // Countries go in ascending number. Numbers without a list of their own are skipped, because
    // Of would hand them the catch-all list again.
    for (int country = 1; country <= kCountryCount; ++country) {
        if (!CountryHasList(country)) continue;
        for (const Place& place : lists.Of(country)) {
            // Counts every name the file will hold differently, whether cut to 98 bytes or with a
            // line break made a blank.
            if (NameForFile(place.name) != place.name) ++result.namesCut;
            const std::string entry = EncodePlaceEntry(country, place);
            if (file->Write(std::as_bytes(std::span(entry.data(), entry.size()))) < 0) {
                // errno is kept before Abandon, which may change it, so the message gives the
                // write's own failure.
                const int failure = errno;
                file->Abandon();
                return fail(std::strerror(failure));
            }
        }
    }
    // Closing can still fail; ok is set only after it succeeds.
    if (!file->Close()) return fail(std::strerror(errno));
    result.ok = true;
    return result;
}

bool SelectPlace(const Place& place, astro::Observer& observer, astro::CivilTime& clock) {
    // Works on copies, so a refused value leaves observer and clock untouched. The setters stop at
    // the first refusal, and a NaN or infinite longitude is refused before any setter runs.
    astro::Observer site = observer;
    astro::CivilTime time = clock;
    if (!std::isfinite(place.longitude) || !astro::SetObserverLatitude(site, place.latitude) ||
        !astro::SetObserverLongitude(site, place.longitude) ||
        !astro::SetObserverHeight(site, place.height) || !time.SetZone(place.zone)) {
        return false;
    }
    observer = site;
    clock = time;
    return true;
}

}  // namespace vantor::catalog
