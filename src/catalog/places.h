// The user's observing places, one list per country, kept in
// "PROGDIR:User/placeV54.data"; the older "PROGDIR:User/place.data" is still
// read when the current file does not exist, and a new user starts from the
// generated list "PROGDIR:Data/Places/placeV54.data". Saving always writes
// the current format, through a temporary file that replaces the old one only
// when every byte reached the disk.
//
// File formats (big-endian, no padding), one entry after another:
//   current  country number (unsigned 16 bits), name + '\n', 28-byte block
//   older    country name + '\n', name + '\n', 28-byte block
// The block holds latitude, longitude (radians) and zone (hours east) as
// IEEE doubles, then the height in metres as a signed 32-bit integer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/observer.h"
#include "astro/time.h"
#include "catalog/countries.h"

namespace vantor::catalog {

struct Place {
    std::string name;        // as stored: UTF-8 in the files we write
    double latitude = 0.0;   // geodetic, radians, north positive
    double longitude = 0.0;  // radians, east positive
    double zone = 0.0;       // hours east of Greenwich
    int32_t height = 0;      // metres above sea level

    bool operator==(const Place&) const = default;
};

inline constexpr std::size_t kPlaceBlockSize = 28;
// The longest name the files hold, in bytes; longer names are cut on saving.
inline constexpr std::size_t kMaxPlaceNameBytes = 98;

// One list per country number; a place filed under a number without a list
// goes to the catch-all list.
class PlaceLists {
  public:
    std::vector<Place>& Of(int country) { return lists_[Index(country)]; }
    const std::vector<Place>& Of(int country) const { return lists_[Index(country)]; }
    void Add(int country, Place place) { Of(country).push_back(std::move(place)); }
    std::size_t Count() const;
    void Clear();
    bool operator==(const PlaceLists&) const = default;

  private:
    static std::size_t Index(int country) {
        return static_cast<std::size_t>(ListOfCountry(country) - 1);
    }
    std::array<std::vector<Place>, kCountryCount> lists_;
};

struct PlacesFiles {
    std::filesystem::path current;   // read and written
    std::filesystem::path older;     // read when the current file does not exist
    std::filesystem::path starting;  // a new user's list, when neither exists
    // "PROGDIR:User/placeV54.data", "PROGDIR:User/place.data",
    // "PROGDIR:Data/Places/placeV54.data".
    static PlacesFiles InProgramDirectory();
};

enum class PlacesSource { kNone, kCurrent, kOlder, kStarting };

struct PlacesLoadResult {
    PlacesSource source = PlacesSource::kNone;
    std::filesystem::path file;  // the file read, when one was
    std::size_t places = 0;
    // Places filed under a number without a list (or outside 1..268), or
    // under a country name that is not known, put in the catch-all list.
    std::size_t toOtherPlaces = 0;
    std::size_t namesCut = 0;  // names longer than the file allows
    // Empty when the file was read to its end; otherwise what stopped the
    // reading (the places before it are kept).
    std::string error;
};

// Empties the lists and fills them from the first of the files that exists.
// A read error, or a place whose 28-byte block is cut short, stops the
// loading with the I/O requester; what was read so far stays.
PlacesLoadResult LoadPlaces(PlaceLists& lists,
                            const PlacesFiles& files = PlacesFiles::InProgramDirectory());

// Reads one file of either format into the lists (appending); no requester.
PlacesLoadResult ReadCurrentPlacesFile(const std::filesystem::path& file, PlaceLists& lists);
PlacesLoadResult ReadOlderPlacesFile(const std::filesystem::path& file, PlaceLists& lists);

struct PlacesSaveResult {
    bool ok = false;
    std::string error;         // what failed, naming the file
    std::size_t namesCut = 0;  // names cut to kMaxPlaceNameBytes
    explicit operator bool() const { return ok; }
};

// Writes every list in the current format, country by country in ascending
// number and each in list order. The previous file is replaced only when the
// whole new file reached the disk; a failure shows the I/O requester and
// leaves it as it was.
PlacesSaveResult SavePlaces(const PlaceLists& lists, const std::filesystem::path& file =
                                                         PlacesFiles::InProgramDirectory().current);

// The bytes SavePlaces writes for one place: name (cut to the longest the
// files hold, line breaks made blanks), newline, block.
std::string EncodePlaceEntry(int country, const Place& place);

// Puts the observer at the place (latitude, longitude, height; the weather
// stays) and sets the clock's zone to the place's (the clock fields stay).
// False, with nothing changed, when a value is outside what the observer or
// the clock accept.
bool SelectPlace(const Place& place, astro::Observer& observer, astro::CivilTime& clock);

}  // namespace vantor::catalog
