// Facts about the countries of the places lists, for the country pages of
// the places window and `vantor-cli places country`: official and native
// names, capital, region, area, population, languages, currencies, calling
// codes, internet domains, neighbours and the named time zones of the
// country ("PROGDIR:Data/Places/countries.tsv", made by vantor-datagen). One
// line per country, tab-separated, UTF-8, after a header line; lists inside
// a field are separated by ";".
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/gazetteer.h"
#include "catalog/places.h"

namespace vantor::catalog {

inline constexpr std::string_view kCountryFactsHeader =
    "# number\tiso\tiso3\tofficial name\tnative names\tcapitals\tregion\tsubregion\tarea km2\t"
    "population\tlanguages\tcurrencies\tcalling codes\tdomains\tneighbours\tlandlocked\t"
    "latitude\tlongitude\ttime zones";
// The year of the population figures.
inline constexpr int kPopulationYear = 2018;

struct CountryFacts {
    int country = 0;           // the list's number
    std::string iso, iso3;     // "de", "DEU"
    std::string officialName;  // "Federal Republic of Germany"
    std::vector<std::string> nativeNames;
    std::vector<std::string> capitals;
    std::string region, subregion;
    std::optional<double> areaKm2;
    std::optional<long long> population;
    std::vector<std::string> languages;
    std::vector<std::string> currencies;    // "Euro (EUR, €)"
    std::vector<std::string> callingCodes;  // "+49"
    std::vector<std::string> domains;       // ".de"
    std::vector<int> neighbours;            // country numbers with a list
    bool landlocked = false;
    double latitudeDeg = 0.0, longitudeDeg = 0.0;  // the country's middle, roughly
    std::vector<std::string> timeZones;            // IANA names, the main one first
};

class CountryFactsTable {
  public:
    // None, with the file and line and what is wrong in `error`, when the
    // file cannot be read or a line is malformed.
    static std::optional<CountryFactsTable> Load(const std::filesystem::path& file,
                                                 std::string& error);
    static std::optional<CountryFactsTable> Parse(std::string_view text, std::string_view name,
                                                  std::string& error);

    // The facts of a country; null when there are none (the catch-all list,
    // a number without a list).
    const CountryFacts* Of(int country) const;
    std::size_t Size() const { return facts_.size(); }

  private:
    std::map<int, CountryFacts> facts_;
};

// The program's table, read on first use; null when the file is missing or
// broken (then `error`, when given, says why).
const CountryFactsTable* ProgramCountryFacts(std::string* error = nullptr);
void ReleaseProgramCountryFacts();

// What the user's lists and the gazetteer hold of a country: the number of
// the user's places and of the gazetteer's towns, the latitudes the towns
// span, and where the capital lies (the gazetteer's largest town of that
// name in the country).
struct CountryPlaces {
    std::size_t userPlaces = 0;
    std::size_t towns = 0;
    double southDeg = 0.0, northDeg = 0.0;  // of the towns; meaningful when towns > 0
    std::optional<GazetteerEntry> capital;
};
CountryPlaces PlacesOfCountry(int country, const CountryFacts* facts, const PlaceLists* user,
                              const Gazetteer* gazetteer);

// The country a user names: its name in the user's language, its ISO code
// (two or three letters), or its official name; none otherwise.
std::optional<int> FindCountry(std::string_view text, const CountryFactsTable* facts);

}  // namespace vantor::catalog
