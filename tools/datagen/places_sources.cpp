/*
 * Reads the place and country sources that the generator combines: citydb's SQLite city table, the
 * gzip-compressed base_locations stream in Qt 5's QDataStream encoding, the tz database's zone
 * tables and link lines, a region table, and GeoJSON country borders. ChooseCountry then settles a
 * location's country from the countries of its time zone. It narrows them by the border polygon
 * containing the point, by region, by a same-named city within 30 km, or by the nearest city.
 * Failures in the file-reading functions throw DatagenError.
 */
#include "tools/datagen/places_sources.h"

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalog/text_fold.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Mean Earth radius; DistanceKm treats the Earth as a sphere of this size.
constexpr double kEarthRadiusKm = 6371.0;
// A citydb city this close with the same name is the same town.
constexpr double kSameTownKm = 30.0;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // SQLite gives a null pointer for a NULL column, which becomes "".
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    // Empty fields between tabs are kept ("a\t\tb" gives "a", "", "b"), but a tab at the very end
    // adds no trailing empty field.
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// Lines of a tab-separated table without its comments.
template <typename Visit>
void ForEachTableLine(const std::filesystem::path& file, Visit visit) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    for (std::string line; std::getline(in, line);) {
        // Strips the CR of CRLF files before the blank and '#' checks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        visit(SplitTabs(line));
    }
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    // Empty parts are dropped: "AA,,BB," gives AA and BB.
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Reads the QDataStream encoding of Qt 5: big-endian integers and doubles,
// strings as a byte length (0xFFFFFFFF for a null string) and UTF-16BE.
class DataStream {
  public:
    // The stream views the caller's bytes without owning them, so the buffer must outlive it.
    // Every read calls Need first, so running past the end throws instead of reading out of range.
    explicit DataStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint32_t U32() {
        Need(4);
        uint32_t v = 0;
        // Big-endian: the first byte becomes the most significant.
        for (int i = 0; i < 4; ++i) v = v << 8 | bytes_[at_++];
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint16_t U16() {
        Need(2);
        const uint16_t v = static_cast<uint16_t>(bytes_[at_] << 8 | bytes_[at_ + 1]);
        at_ += 2;
        return v;
    }
    double F64() {
        // The high word is read in its own statement because the order in which operands of | are
        // evaluated is unspecified; both U32 calls in one expression could swap the halves.
        const uint64_t high = U32();
        return std::bit_cast<double>(high << 32 | U32());
    }
    bool Bool() {
        Need(1);
        return bytes_[at_++] != 0;
    }
    std::string String() {
        const uint32_t length = U32();
        // A null string and an empty one both come back as "".
        if (length == 0xFFFFFFFF) return {};
        // UTF-16 units are two bytes, so an odd byte count cannot be a whole string.
        if (length % 2 != 0) throw DatagenError("base_locations: odd string length");
        Need(length);
        std::string out;
        for (uint32_t i = 0; i < length; i += 2) {
            char32_t c = static_cast<char32_t>(bytes_[at_ + i] << 8 | bytes_[at_ + i + 1]);
            // A high surrogate joins the next unit into one code point. D83D DE00 gives 0x10000 +
            // (0x3D << 10) + 0x200 = 0x1F600. The i + 3 < length test keeps the second unit inside
            // the string.
            if (c >= 0xD800 && c <= 0xDBFF && i + 3 < length) {
                const char32_t low =
                    static_cast<char32_t>(bytes_[at_ + i + 2] << 8 | bytes_[at_ + i + 3]);
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
            AppendUtf8(out, c);
        }
        // The cursor moves only after decoding, which indexed from at_ by offset.
        at_ += length;
        return out;
    }
    // ParseLocations uses this to reject bytes left after the last record.
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    void Need(std::size_t n) const {
        if (at_ + n > bytes_.size()) throw DatagenError("base_locations: the stream is cut short");
    }
    // Encodes a code point in one to four UTF-8 bytes by range. For example, U+00E9 becomes C3 A9.
    static void AppendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::span<const uint8_t> bytes_;
    // Offset of the next unread byte.
    std::size_t at_ = 0;
};

}  // namespace

std::vector<City> ReadCityDatabase(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // On failure sqlite3_open_v2 still returns a handle that must be closed; a null handle means
    // SQLite could not allocate one.
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string why = raw ? sqlite3_errmsg(raw) : "out of memory";
        sqlite3_close(raw);
        throw DatagenError("cannot open " + file.string() + ": " + why);
    }
    // From here the handle is owned, so any later throw closes the database.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    sqlite3_stmt* rawStatement = nullptr;
    const char* query =
        "SELECT Name, Province, Country, Latitude, Longitude, TZ, Elevation FROM city ORDER BY id";
    if (sqlite3_prepare_v2(db.get(), query, -1, &rawStatement, nullptr) != SQLITE_OK) {
        throw DatagenError(file.filename().string() + ": " + sqlite3_errmsg(db.get()));
    }
    // Declared after `db`, so it is destroyed first: the statement is finalized before the
    // database is closed.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(rawStatement, sqlite3_finalize);
    std::vector<City> cities;
    int step = 0;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        City c;
        c.name = ColumnText(statement.get(), 0);
        c.province = ColumnText(statement.get(), 1);
        c.country = ColumnText(statement.get(), 2);
        const auto latitude = ParseDegreesMinutesSeconds(ColumnText(statement.get(), 3));
        const auto longitude = ParseDegreesMinutesSeconds(ColumnText(statement.get(), 4));
        // Latitude beyond ±90° is rejected; longitude is not range-checked.
        if (!latitude || !longitude || std::fabs(*latitude) > 90) {
            throw DatagenError("citydb: unreadable position of " + c.name);
        }
        c.latitudeDeg = *latitude;
        c.longitudeDeg = *longitude;
        // The TZ column is read as a number of hours.
        c.zoneHours = sqlite3_column_double(statement.get(), 5);
        // citydb marks a missing elevation with -10.
        const double elevation = sqlite3_column_double(statement.get(), 6);
        // Any other value is stored; the sentinel leaves elevation at its default.
        if (elevation != -10.0) c.elevation = elevation;
        cities.push_back(std::move(c));
    }
    // The loop ends on any result other than a row; only SQLITE_DONE is a normal end.
    if (step != SQLITE_DONE) {
        throw DatagenError(file.filename().string() + ": " + sqlite3_errmsg(db.get()));
    }
    return cities;
}

// Sign only at the front, after spaces. Any non-digit separates up to three numbers, and anything
// after the third is ignored. "-47:50:02" gives −(47 + 50/60 + 2/3600) = −47.8339.
std::optional<double> ParseDegreesMinutesSeconds(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    while (i < text.size() && count < 3) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        // One entry gives decimal degrees ("47.8339").
        double value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            value = value * 10 + (text[i++] - '0');
        // A '.' right after digits adds a fraction to that same number, so one entry can carry
        // decimals.
        if (i < text.size() && text[i] == '.') {
            double scale = 0.1;
            for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
                value += (text[i] - '0') * scale;
        }
        parts[count++] = value;
    }
    // No digits at all, or minutes or seconds of 60 or more, give nullopt.
    if (count == 0 || parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
    const double degrees = parts[0] + parts[1] / 60 + parts[2] / 3600;
    return negative ? -degrees : degrees;
}

std::optional<int> CountryOfCity(std::string_view country, std::string_view city,
                                 const std::map<std::string, int>& countryByFoldedName) {
    // citydb's names that differ from the list's, and the towns it files
    // under "US Territory" by where they are.
    static const std::map<std::string_view, std::string_view> kCountryNames{
        {"Ascension Island", "Saint Helena, Ascension and Tristan da Cunha"},
        {"Bénin", "Benin"},
        {"Cape Verde", "Cabo Verde"},
        {"Congo (Democratic Republic)", "Democratic Republic of the Congo"},
        {"Dem rep of Congo", "Democratic Republic of the Congo"},
        {"Czechia", "Czech Republic"},
        {"Guinea Bissau", "Guinea-Bissau"},
        {"Ivory coast", "Côte d'Ivoire"},
        {"Macedonia", "North Macedonia"},
        {"Pitcairn Islands", "Other places"},
        {"St. Lucia", "Saint Lucia"},
        {"Swaziland", "Eswatini"},
        {"USA", "United States"},
        {"Vatican", "Vatican City"},
        {"Virgin Islands", "United States Virgin Islands"},
        {"Yugoslavia", "Serbia"},  // Belgrade
    };
    static const std::map<std::string_view, std::string_view> kUsTerritories{
        {"Diego Garcia", "Other places"},
        {"Johnston Atoll", "United States"},
        {"Midway Island", "United States"},
        {"Wake Island", "United States"},
        {"Pagan Island", "Northern Mariana Islands"},
        {"Rota Island", "Northern Mariana Islands"},
        {"Saipan Island", "Northern Mariana Islands"},
        {"Tinian Island", "Northern Mariana Islands"},
    };
    std::string_view name = country;
    // US Territory entries are resolved by the city's name alone. A city missing from the table
    // gives nullopt, even if a country of that name exists.
    if (country == "US Territory") {
        const auto found = kUsTerritories.find(city);
        if (found == kUsTerritories.end()) return std::nullopt;
        name = found->second;
    } else if (const auto found = kCountryNames.find(country); found != kCountryNames.end()) {
        name = found->second;
    }
    // Country names not in kCountryNames are used as they stand. The key is the FoldForSearch
    // form, so the map must be keyed the same way.
    const auto match = countryByFoldedName.find(catalog::FoldForSearch(name));
    if (match == countryByFoldedName.end()) return std::nullopt;
    return match->second;
}

std::vector<Location> ReadLocations(const std::filesystem::path& file) {
    // The whole decompressed stream is held in memory before parsing.
    gzFile in = gzopen(file.c_str(), "rb");
    if (in == nullptr) throw DatagenError("cannot open " + file.string());
    std::vector<uint8_t> bytes;
    uint8_t buffer[1 << 16];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // A negative gzread result means a read error; the file is closed before throwing.
    const bool failed = got < 0;
    gzclose(in);
    if (failed) throw DatagenError(file.filename().string() + ": damaged gzip stream");
    return ParseLocations(bytes);
}

std::vector<Location> ParseLocations(std::span<const uint8_t> stream) {
    // Fields must be read in the stream's exact order. Skipped fields are still read so the cursor
    // stays aligned with the next record.
    DataStream in(stream);
    const uint32_t count = in.U32();
    std::vector<Location> locations;
    // The record count comes from the stream's first word.
    locations.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        in.String();  // the key: "name, region"
        Location l;
        l.name = in.String();
        l.state = in.String();
        l.region = in.String();
        // The role is a 16-bit character unit narrowed to char, keeping only its low byte.
        l.role = static_cast<char>(in.U16());
        l.population = in.I32();
        l.latitudeDeg = in.F64();
        l.longitudeDeg = in.F64();
        l.altitude = in.I32();
        in.I32();  // light pollution
        l.timeZone = in.String();
        l.planet = in.String();
        in.String();  // landscape
        in.Bool();    // whether the user added it
        locations.push_back(std::move(l));
    }
    if (!in.AtEnd()) throw DatagenError("base_locations: data after the last location");
    return locations;
}

ZoneCountries ZoneCountries::Read(const std::filesystem::path& zoneinfo) {
    ZoneCountries z;
    // zone.tab rows are code, coordinates, zone. zoneTab maps each zone to its single code, and a
    // later row for the same zone overwrites an earlier one.
    ForEachTableLine(zoneinfo / "zone.tab", [&](const std::vector<std::string>& f) {
        if (f.size() >= 3) z.zoneTab[f[2]] = f[0];
    });
    ForEachTableLine(zoneinfo / "zone1970.tab", [&](const std::vector<std::string>& f) {
        // zone1970.tab lists several comma-separated codes in its first column.
        if (f.size() >= 3) z.zone1970[f[2]] = SplitCommas(f[0]);
    });
    ForEachTableLine(zoneinfo / "iso3166.tab", [&](const std::vector<std::string>& f) {
        if (f.size() >= 2) z.isoNames[f[0]] = f[1];
    });
    // tzdata.zi is not checked for opening. If it cannot be read, `links` stays empty and only the
    // three tables are required below.
    std::ifstream zi(zoneinfo / "tzdata.zi");
    for (std::string line; std::getline(zi, line);) {
        // "L target alias"
        if (line.size() > 2 && line[0] == 'L' && line[1] == ' ') {
            std::istringstream words(line.substr(2));
            std::string target, alias;
            if (words >> target >> alias) z.links[alias] = target;
        }
    }
    if (z.zoneTab.empty() || z.zone1970.empty() || z.isoNames.empty()) {
        throw DatagenError("the zone tables in " + zoneinfo.string() + " are empty");
    }
    return z;
}

std::vector<std::string> ZoneCountries::CountriesOf(std::string_view zone) const {
    std::vector<std::string> codes;
    std::string_view canonical = zone;
    // Follows links until a zone known to either table, at most four hops, so a cycle cannot loop
    // forever.
    for (int hops = 0; hops < 4; ++hops) {
        if (zoneTab.count(canonical) || zone1970.count(canonical)) break;
        const auto link = links.find(canonical);
        if (link == links.end()) break;
        canonical = link->second;
    }
    // The zone's own zone.tab code comes first, then the canonical zone's. zone1970 codes are
    // appended without repeats: zone.tab "AA" and zone1970 "BB,AA" give AA, BB.
    if (const auto own = zoneTab.find(zone); own != zoneTab.end()) {
        codes.push_back(own->second);
    } else if (const auto own2 = zoneTab.find(canonical); own2 != zoneTab.end()) {
        codes.push_back(own2->second);
    }
    if (const auto all = zone1970.find(canonical); all != zone1970.end()) {
        for (const auto& code : all->second) {
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        }
    }
    return codes;
}

std::map<std::string, std::set<std::string>, std::less<>> ReadRegions(
    const std::filesystem::path& file) {
    std::map<std::string, std::set<std::string>, std::less<>> regions;
    ForEachTableLine(file, [&](const std::vector<std::string>& f) {
        // Only rows whose second column is "Earth" count. The third column names the region and
        // the fourth lists its codes; repeated region names merge their sets.
        if (f.size() >= 4 && f[1] == "Earth") {
            for (const auto& code : SplitCommas(f[3])) regions[f[2]].insert(code);
        }
    });
    return regions;
}

CountryBorders CountryBorders::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw DatagenError(file.filename().string() + ": " + e.what());
    }
    CountryBorders borders;
    // Features with null geometry, or without an iso1A2 or country property, are skipped. Any
    // geometry other than Polygon or MultiPolygon throws.
    for (const auto& feature : json.at("features")) {
        const auto& geometry = feature.at("geometry");
        if (geometry.is_null()) continue;
        const auto& properties = feature.at("properties");
        Area area;
        if (properties.contains("iso1A2")) {
            area.iso = properties.at("iso1A2").get<std::string>();
        } else if (properties.contains("country")) {
            area.iso = properties.at("country").get<std::string>();
        } else {
            continue;
        }
        const std::string type = geometry.at("type").get<std::string>();
        std::vector<nlohmann::json> polygons;
        if (type == "Polygon") {
            polygons.push_back(geometry.at("coordinates"));
        } else if (type == "MultiPolygon") {
            for (const auto& p : geometry.at("coordinates")) polygons.push_back(p);
        } else {
            throw DatagenError(file.filename().string() + ": unexpected geometry " + type);
        }
        // Extreme starting values, so the first point sets the box.
        area.south = area.west = 1e9;
        area.north = area.east = -1e9;
        for (const auto& polygon : polygons) {
            // Outer rings and holes are stored side by side as [lon, lat] pairs. The bounding box
            // covers all of them.
            for (const auto& ring : polygon) {
                std::vector<std::pair<double, double>> points;
                for (const auto& point : ring) {
                    const double lon = point.at(0).get<double>(), lat = point.at(1).get<double>();
                    points.emplace_back(lon, lat);
                    area.south = std::min(area.south, lat);
                    area.north = std::max(area.north, lat);
                    area.west = std::min(area.west, lon);
                    area.east = std::max(area.east, lon);
                }
                area.rings.push_back(std::move(points));
            }
        }
        borders.areas.push_back(std::move(area));
    }
    if (borders.areas.empty()) throw DatagenError(file.filename().string() + ": no areas");
    return borders;
}

std::string CountryBorders::CountryAt(double latitudeDeg, double longitudeDeg) const {
    const Area* best = nullptr;
    double bestSize = 0;
    // Each area's bounding box is checked first, before the ring test.
    for (const Area& a : areas) {
        if (latitudeDeg < a.south || latitudeDeg > a.north || longitudeDeg < a.west ||
            longitudeDeg > a.east) {
            continue;
        }
        // Even-odd rule over every ring: holes cancel their polygon.
        bool inside = false;
        for (const auto& ring : a.rings) {
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const auto [xi, yi] = ring[i];
                const auto [xj, yj] = ring[j];
                // Counts edges that straddle the latitude and cross it east of the point. The
                // straddle test ensures yj ≠ yi, so the division is never by zero.
                if ((yi > latitudeDeg) != (yj > latitudeDeg) &&
                    longitudeDeg < (xj - xi) * (latitudeDeg - yi) / (yj - yi) + xi) {
                    inside = !inside;
                }
            }
        }
        // Areas nest (a territory inside its country's area): the smallest wins.
        const double size = (a.north - a.south) * (a.east - a.west);
        if (inside && (!best || size < bestSize)) {
            best = &a;
            bestSize = size;
        }
    }
    // An empty string means no area contains the point.
    return best ? best->iso : std::string();
}

double DistanceKm(double lat1, double lon1, double lat2, double lon2) {
    const double d = kPi / 180;
    // Haversine formula. For example, 1° of latitude gives 6371 × π/180 ≈ 111.2 km.
    const double a =
        std::pow(std::sin((lat2 - lat1) * d / 2), 2) +
        std::cos(lat1 * d) * std::cos(lat2 * d) * std::pow(std::sin((lon2 - lon1) * d / 2), 2);
    // Clamping keeps rounding above 1 from making asin return NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

// The rules are tried in order, and the first that decides wins. An empty zone list gives a
// default CountryChoice.
CountryChoice ChooseCountry(const Location& location, std::span<const std::string> zoneCountries,
                            const std::set<std::string>* regionCountries,
                            std::span<const CityCountry> cities, std::string_view borderCountry) {
    if (zoneCountries.empty()) return {};
    if (zoneCountries.size() == 1) return {zoneCountries.front(), CountryRule::kOnlyOne};
    // The border country wins only if the zone also lists it.
    if (std::find(zoneCountries.begin(), zoneCountries.end(), borderCountry) != zoneCountries.end())
        return {std::string(borderCountry), CountryRule::kBorders};
    std::vector<std::string> candidates;
    if (regionCountries) {
        for (const auto& code : zoneCountries) {
            if (regionCountries->count(code)) candidates.push_back(code);
        }
    }
    // If the region keeps none of the zone's countries, all of them stay candidates.
    if (candidates.empty()) candidates.assign(zoneCountries.begin(), zoneCountries.end());
    const auto isCandidate = [&](const std::string& code) {
        return std::find(candidates.begin(), candidates.end(), code) != candidates.end();
    };

    // The same town in citydb, which names its country.
    const std::string folded = catalog::FoldForSearch(location.name);
    for (const CityCountry& city : cities) {
        if (city.name == folded && isCandidate(city.iso) &&
            DistanceKm(location.latitudeDeg, location.longitudeDeg, city.latitudeDeg,
                       city.longitudeDeg) < kSameTownKm) {
            // A match among a single candidate is reported as kOnlyOne, since the rule would have
            // chosen it anyway.
            return {city.iso,
                    candidates.size() == 1 ? CountryRule::kOnlyOne : CountryRule::kSameTown};
        }
    }
    if (candidates.size() == 1) return {candidates.front(), CountryRule::kOnlyOne};

    const CityCountry* nearest = nullptr;
    double nearestKm = 0;
    // The nearest candidate city at any distance decides.
    for (const CityCountry& city : cities) {
        if (!isCandidate(city.iso)) continue;
        const double km = DistanceKm(location.latitudeDeg, location.longitudeDeg, city.latitudeDeg,
                                     city.longitudeDeg);
        if (!nearest || km < nearestKm) {
            nearest = &city;
            nearestKm = km;
        }
    }
    if (nearest) return {nearest->iso, CountryRule::kNearestTown};
    // With no city in any candidate country, the first candidate in zone order is chosen.
    return {candidates.front(), CountryRule::kZone};
}

}  // namespace vantor::datagen
