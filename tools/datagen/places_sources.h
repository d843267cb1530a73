// The sources of the places data: the cities of kstars-data's citydb (the
// starting places list), the locations of stellarium-data (the gazetteer),
// the time-zone database's tables that tie a zone to its countries, and the
// UN regions of stellarium-data that narrow a zone's countries down.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::datagen {

struct City {
    std::string name, province, country;
    double latitudeDeg = 0, longitudeDeg = 0;
    double zoneHours = 0;
    std::optional<double> elevation;  // metres; none where citydb has no value
};

// The table "city" of citydb.sqlite.
std::vector<City> ReadCityDatabase(const std::filesystem::path& file);

// citydb's angles: " 51° 39' 00\"", "-121° 17' 00\"", "-0° 30' 00\"".
std::optional<double> ParseDegreesMinutesSeconds(std::string_view text);

// The place's country number for citydb's country name (and, for the
// entries citydb files under "US Territory", the city); none for a name that
// neither matches a country of the list (by its English name) nor is in the
// hand-made table of names that differ.
std::optional<int> CountryOfCity(std::string_view country, std::string_view city,
                                 const std::map<std::string, int>& countryByFoldedName);

struct Location {
    std::string name, state, region;
    char role = 0;
    int population = 0;
    double latitudeDeg = 0, longitudeDeg = 0;
    int altitude = 0;  // metres; -9999 where unknown
    std::string timeZone, planet;
};

// stellarium-data's base_locations.bin.gz (a gzip-compressed QDataStream:
// a count, then per location a key and the location's fields).
std::vector<Location> ReadLocations(const std::filesystem::path& file);
std::vector<Location> ParseLocations(std::span<const uint8_t> stream);

// The zone-to-country tables of the time-zone database.
struct ZoneCountries {
    std::map<std::string, std::string, std::less<>> zoneTab;  // zone.tab: zone -> code
    std::map<std::string, std::vector<std::string>, std::less<>> zone1970;  // all codes of a zone
    std::map<std::string, std::string, std::less<>> links;     // alias -> zone (tzdata.zi)
    std::map<std::string, std::string, std::less<>> isoNames;  // code -> English name

    static ZoneCountries Read(const std::filesystem::path& zoneinfo);
    // Every country the zone is used in, upper-case codes; empty for a zone
    // of no country (UTC, Etc/...).
    std::vector<std::string> CountriesOf(std::string_view zone) const;
};

// regions-geoscheme.tab: region name -> its countries' codes.
std::map<std::string, std::set<std::string>, std::less<>> ReadRegions(
    const std::filesystem::path& file);

// Picks a location's country among the zone's countries: the only one; the
// one whose borders hold it; among those of its region, the country of a
// citydb city of the same name within 30 km, then the country of the
// nearest citydb city; then the zone's own country. Upper-case code, empty
// when the zone has no country.
struct CityCountry {
    std::string name;  // folded
    double latitudeDeg, longitudeDeg;
    std::string iso;  // upper case
};
// The countries' borders (country-coder's borders.json, simplified
// polygons): which country a point lies in.
class CountryBorders {
  public:
    static CountryBorders Read(const std::filesystem::path& file);
    // Upper-case code of the most specific area that holds the point; empty
    // at sea and outside every area.
    std::string CountryAt(double latitudeDeg, double longitudeDeg) const;

    struct Area {
        std::string iso;
        double south = 0, north = 0, west = 0, east = 0;            // bounding box, degrees
        std::vector<std::vector<std::pair<double, double>>> rings;  // (lon, lat)
    };
    std::vector<Area> areas;
};

enum class CountryRule { kOnlyOne, kBorders, kSameTown, kNearestTown, kZone, kNone };
struct CountryChoice {
    std::string iso;
    CountryRule rule = CountryRule::kNone;
};
CountryChoice ChooseCountry(const Location& location, std::span<const std::string> zoneCountries,
                            const std::set<std::string>* regionCountries,
                            std::span<const CityCountry> cities, std::string_view borderCountry);

// Great-circle distance in kilometres.
double DistanceKm(double lat1, double lon1, double lat2, double lon2);

}  // namespace vantor::datagen
