// The gazetteer: some 26,000 towns, villages and observatories of the
// world with their heights and time zones, read-only, for finding a place by
// name ("PROGDIR:Data/Places/gazetteer.tsv", made by vantor-datagen). One
// line per place, tab-separated, UTF-8, after a header line:
//   name, region (state or province), country number (264 for a country
//   without a list), ISO code, country name (only for 264), latitude and
//   longitude in degrees, height in metres (empty when unknown), IANA time
//   zone, population.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::catalog {

inline constexpr std::string_view kGazetteerHeader =
    "# name\tregion\tcountry\tiso\tcountry name\tlatitude\tlongitude\theight\ttime zone\t"
    "population";

struct GazetteerEntry {
    std::string name;
    std::string region;
    int country = 0;          // the list the place belongs to
    std::string iso;          // lower-case ISO 3166 code; empty when unknown
    std::string countryName;  // for places of countries without a list
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    std::optional<int> height;  // metres
    std::string timeZone;       // IANA name, "Europe/Berlin"
    long population = 0;
};

class Gazetteer {
  public:
    // None, with the file and line and what is wrong in `error`, when the
    // file cannot be read or a line is malformed.
    static std::optional<Gazetteer> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<Gazetteer> Parse(std::string_view text, std::string_view name,
                                          std::string& error);

    std::span<const GazetteerEntry> Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    // The names as the search compares them, one per entry.
    std::span<const std::string> FoldedNames() const { return folded_; }

  private:
    std::vector<GazetteerEntry> entries_;
    std::vector<std::string> folded_;
};

// The program's gazetteer, read on first use; null when the file is missing
// or broken (then `error`, when given, says why).
const Gazetteer* ProgramGazetteer(std::string* error = nullptr);
// Forgets the loaded gazetteer (tests, a changed program directory).
void ReleaseProgramGazetteer();

}  // namespace vantor::catalog
