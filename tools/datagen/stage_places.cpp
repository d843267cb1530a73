// The places data: a new user's starting places list (Places/placeV54.data)
// from kstars-data's citydb, the gazetteer that the place search reads
// (Places/gazetteer.tsv) from stellarium-data's locations with each place's
// country from the time-zone database, and the country flags (Flags/NNN.png)
// from the flag-icons package.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "catalog/countries.h"
#include "catalog/gazetteer.h"
#include "catalog/places.h"
#include "catalog/text_fold.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/places_sources.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

// Converts degrees to radians: 45 × kDegree ≈ 0.7854.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Flags are drawn at 4:3; twice the size the places list shows them, and
// larger for the country pages (Flags/Large).
constexpr int kFlagWidth = 48;
constexpr int kFlagHeight = 36;
// The large size keeps the same 4:3 shape as the small one.
constexpr int kLargeFlagWidth = 160;
constexpr int kLargeFlagHeight = 120;

// The country names of the list, in English, by their folded text.
std::map<std::string, int> CountryNamesInEnglish(const GenerationContext& context) {
    // The message catalogue is found through the program directory, so that is set before the
    // English catalogue is opened. The catalogue is closed once the names are read.
    shell::SetProgramDirectory(context.progdir);
    const std::vector<std::string> english{"english"};
    const auto status = shell::OpenMessageCatalogue(english);
    if (!status) throw DatagenError("the country names: " + status.message);
    std::map<std::string, int> names;
    for (int c = 1; c <= catalog::kCountryCount; ++c) {
        // Only countries with a list are keyed, by their English name folded the way the search
        // folds it. Folded names that collide keep the higher number.
        if (catalog::CountryHasList(c)) names[catalog::FoldForSearch(catalog::CountryName(c))] = c;
    }
    shell::CloseMessageCatalogue();
    return names;
}

// The tzdata tables: the pinned package, or the system's copy when the pinned
// version is no longer offered (the zone-to-country tables change rarely).
std::filesystem::path ZoneTables(const GenerationContext& context) {
    // Only a DatagenError from the fetch falls back. If the system has no zone1970.tab, the
    // original error is rethrown unchanged.
    try {
        return FetchSource(Source("tzdata")) / "usr/share/zoneinfo";
    } catch (const DatagenError& e) {
        const std::filesystem::path system = "/usr/share/zoneinfo";
        if (!std::filesystem::exists(system / "zone1970.tab")) throw;
        // The report records that the system's tables were used.
        context.report << "tzdata: " << e.what() << "; using the system's zone tables\n";
        return system;
    }
}

// A place together with its country number, so the list can be sorted by country before it is
// encoded.
struct SeedPlace {
    int country;
    catalog::Place place;
};

// Two passes. The first finds each city's country and counts its name per country, failing once
// with every unplaced city listed in sorted order. The second builds the places.
std::vector<SeedPlace> StartingPlaces(const std::vector<City>& cities,
                                      const std::map<std::string, int>& countries) {
    // Towns that share a name within a country are told apart by province.
    std::map<std::pair<int, std::string>, int> namesakes;
    std::vector<int> numbers;
    std::set<std::string> unplaced;
    for (const City& c : cities) {
        const auto number = CountryOfCity(c.country, c.name, countries);
        if (!number) {
            unplaced.insert(c.country + " (" + c.name + ")");
            // A 0 keeps numbers aligned with cities by index.
            numbers.push_back(0);
            continue;
        }
        numbers.push_back(*number);
        ++namesakes[{*number, c.name}];
    }
    if (!unplaced.empty()) {
        std::string list;
        for (const auto& u : unplaced) list += (list.empty() ? "" : ", ") + u;
        throw DatagenError("citydb: no country of the list for " + list);
    }
    std::vector<SeedPlace> places;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const City& c = cities[i];
        catalog::Place p;
        p.name = c.name;
        // For example, two towns named "Springfield" in one country with provinces "Ohio" and
        // "Oregon" become "Springfield, Ohio" and "Springfield, Oregon". A namesake without a
        // province keeps its bare name.
        if (namesakes[{numbers[i], c.name}] > 1 && !c.province.empty()) p.name += ", " + c.province;
        // A name too long for the file, or holding a line break, stops the stage rather than being
        // cut.
        if (p.name.size() > catalog::kMaxPlaceNameBytes || p.name.find('\n') != std::string::npos) {
            throw DatagenError("citydb: a name the places file cannot hold: " + p.name);
        }
        // Degrees become radians. A missing elevation is written as 0 m, and other elevations are
        // rounded to the nearest metre.
        p.latitude = c.latitudeDeg * kDegree;
        p.longitude = c.longitudeDeg * kDegree;
        p.zone = c.zoneHours;
        p.height = static_cast<int32_t>(std::lround(c.elevation.value_or(0.0)));
        places.push_back({numbers[i], std::move(p)});
    }
    // The sort is stable, so towns whose folded names are equal keep citydb's order within their
    // country.
    std::stable_sort(places.begin(), places.end(), [](const SeedPlace& a, const SeedPlace& b) {
        if (a.country != b.country) return a.country < b.country;
        return catalog::FoldForSearch(a.place.name) < catalog::FoldForSearch(b.place.name);
    });
    return places;
}

void WriteStartingPlaces(const GenerationContext& context, const std::vector<SeedPlace>& places) {
    std::string bytes;
    std::set<int> countries;
    for (const auto& s : places) {
        // Entries are joined in the sorted order; countries only counts distinct numbers for the
        // report.
        bytes += catalog::EncodePlaceEntry(s.country, s.place);
        countries.insert(s.country);
    }
    const auto file = context.Data() / "Places/placeV54.data";
    std::filesystem::create_directories(file.parent_path());
    WriteFileAtomically(file,
                        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));

    catalog::PlaceLists lists;
    const auto read = catalog::ReadCurrentPlacesFile(file, lists);
    // Read back: the place count must match, and no place may land in the list of other places.
    if (!read.error.empty() || read.places != places.size() || read.toOtherPlaces != 0) {
        throw DatagenError("Places/placeV54.data does not read back: " + read.error);
    }
    context.report << "Places/placeV54.data: " << places.size() << " places in " << countries.size()
                   << " countries (citydb: " << places.size() << " cities)\n";
}

// A tab-separated text field: tabs and line breaks would split the record.
std::string Field(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void WriteGazetteer(const GenerationContext& context, const std::vector<City>& cities,
                    const std::map<std::string, int>& countries) {
    // All sources are read before the table is built.
    const auto stellarium = FetchSource(Source("stellarium-data")) / "usr/share/stellarium/data";
    const std::vector<Location> all = ReadLocations(stellarium / "base_locations.bin.gz");
    const auto regions = ReadRegions(stellarium / "regions-geoscheme.tab");
    const ZoneCountries zones = ZoneCountries::Read(ZoneTables(context));
    const CountryBorders borders = CountryBorders::Read(
        FetchSource(Source("@rapideditor/country-coder")) / "src/data/borders.json");

    // known holds the citydb towns with a resolved country and its upper-case ISO code, for
    // ChooseCountry. A town with no number or with an empty code is left out.
    std::vector<CityCountry> known;
    for (const City& c : cities) {
        const auto number = CountryOfCity(c.country, c.name, countries);
        std::string iso(catalog::CountryIsoCode(number.value_or(0)));
        if (iso.empty()) continue;
        // Shifts each letter from lower to upper case, so "de" becomes "DE".
        for (char& ch : iso) ch = static_cast<char>(ch - 'a' + 'A');
        known.push_back({catalog::FoldForSearch(c.name), c.latitudeDeg, c.longitudeDeg, iso});
    }

    // The names are folded once here, index-aligned with cities, for the height lookup in the loop
    // below.
    std::vector<std::string> foldedCities;
    for (const City& c : cities) foldedCities.push_back(catalog::FoldForSearch(c.name));

    // These are pointers into all, which outlives the loop. Locations on other planets are left
    // out of the gazetteer.
    std::vector<const Location*> earth;
    for (const Location& l : all) {
        if (l.planet == "Earth") earth.push_back(&l);
    }
    std::map<CountryRule, int> rules;
    int borrowedZones = 0, heightsFromCityDb = 0, unknownHeights = 0, clampedHeights = 0;
    int toOther = 0;
    std::set<std::string> countryCodes;
    std::ostringstream out;
    out << catalog::kGazetteerHeader << '\n';
    for (const Location* l : earth) {
        std::string zone = l->timeZone;
        if (zone.empty()) {
            // A few observatories have no zone: that of the nearest town.
            const Location* nearest = nullptr;
            double best = 0;
            for (const Location* other : earth) {
                if (other->timeZone.empty()) continue;
                const double km = DistanceKm(l->latitudeDeg, l->longitudeDeg, other->latitudeDeg,
                                             other->longitudeDeg);
                // Only a strictly smaller distance replaces the best, so of equally near towns the
                // first in the source wins.
                if (!nearest || km < best) {
                    nearest = other;
                    best = km;
                }
            }
            zone = nearest->timeZone;
            ++borrowedZones;
        }
        const auto region = regions.find(l->region);
        // The border lookup runs only when the zone spans more than one country; otherwise border
        // stays empty.
        const std::vector<std::string> zoneCountries = zones.CountriesOf(zone);
        const std::string border = zoneCountries.size() > 1
                                       ? borders.CountryAt(l->latitudeDeg, l->longitudeDeg)
                                       : std::string();
        const CountryChoice choice = ChooseCountry(
            *l, zoneCountries, region == regions.end() ? nullptr : &region->second, known, border);
        // rules counts how each country was chosen, for the report.
        ++rules[choice.rule];
        const auto number = catalog::CountryOfIsoCode(choice.iso);
        std::string countryName;
        // A code with no catalog number goes to the catch-all list. Its name comes from the zone
        // tables' names, or stays empty.
        if (!number) {
            ++toOther;
            const auto name = zones.isoNames.find(choice.iso);
            countryName = name == zones.isoNames.end() ? "" : name->second;
        }
        // countryCodes counts the distinct non-empty codes for the report.
        if (!choice.iso.empty()) countryCodes.insert(choice.iso);

        std::string height;
        // An altitude of -9999 takes the else branch, which looks for a height in citydb instead.
        if (l->altitude != -9999) {
            // An observer stands between 1 km below the sea and 100 km above
            // it; the one place deeper is a mine.
            const int clamped = std::clamp(l->altitude, -1000, 100000);
            // For example, -2000 becomes -1000 and is counted.
            if (clamped != l->altitude) ++clampedHeights;
            height = std::to_string(clamped);
        } else {
            // citydb's height of the same town, where it has one.
            const std::string folded = catalog::FoldForSearch(l->name);
            // Takes the first citydb town that has a height, the same folded name and lies within
            // 30 km; its height is rounded to whole metres.
            for (std::size_t i = 0; i < cities.size(); ++i) {
                const City& c = cities[i];
                if (c.elevation && foldedCities[i] == folded &&
                    DistanceKm(l->latitudeDeg, l->longitudeDeg, c.latitudeDeg, c.longitudeDeg) <
                        30.0) {
                    height = std::to_string(std::lround(*c.elevation));
                    ++heightsFromCityDb;
                    break;
                }
            }
            // No match leaves the height field empty.
            if (height.empty()) ++unknownHeights;
        }
        std::string iso = choice.iso;
        // The gazetteer stores the code in lower case, so "DE" becomes "de".
        for (char& ch : iso) ch = static_cast<char>(ch - 'A' + 'a');
        // Columns: name, state, catalog number (kOtherPlacesCountry when there is none), code,
        // country name (only for places outside the lists), latitude and longitude to 5 decimals,
        // height, zone and population.
        out << Field(l->name) << '\t' << Field(l->state) << '\t'
            << number.value_or(catalog::kOtherPlacesCountry) << '\t' << iso << '\t'
            << Field(countryName) << '\t' << Number(l->latitudeDeg, 5) << '\t'
            << Number(l->longitudeDeg, 5) << '\t' << height << '\t' << zone << '\t' << l->population
            << '\n';
    }
    const std::string text = out.str();
    const auto file = context.Data() / "Places/gazetteer.tsv";
    std::filesystem::create_directories(file.parent_path());
    WriteFileAtomically(file,
                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));

    std::string error;
    const auto read = catalog::Gazetteer::Load(file, error);
    // Every Earth location must come back as exactly one row.
    if (!read || read->Size() != earth.size()) {
        throw DatagenError("Places/gazetteer.tsv does not read back: " + error);
    }
    context.report << "Places/gazetteer.tsv: " << earth.size() << " places on the Earth ("
                   << all.size() << " locations in the source), " << countryCodes.size()
                   << " countries; country by the zone alone " << rules[CountryRule::kOnlyOne]
                   << ", by the borders among the zone's countries " << rules[CountryRule::kBorders]
                   << ", by the same town in citydb " << rules[CountryRule::kSameTown]
                   << ", by the nearest citydb town of the zone's countries "
                   << rules[CountryRule::kNearestTown] << ", by the zone's first country "
                   << rules[CountryRule::kZone] << ", none " << rules[CountryRule::kNone] << "; "
                   << toOther << " in countries without a list; " << borrowedZones
                   << " zones taken from the nearest town; heights from citydb "
                   << heightsFromCityDb << ", unknown " << unknownHeights
                   << ", brought into -1000..100000 m " << clampedHeights << "\n";
}

// The English names are read first because both writers need them; citydb is read once and shared.
void RunPlaces(const GenerationContext& context) {
    const auto countries = CountryNamesInEnglish(context);
    const auto cities =
        ReadCityDatabase(FetchSource(Source("kstars-data")) / "usr/share/kstars/citydb.sqlite");
    WriteStartingPlaces(context, StartingPlaces(cities, countries));
    WriteGazetteer(context, cities, countries);
}

// Wraps the path in single quotes and writes an embedded quote as '\'' so the shell reads it
// literally: a'b becomes 'a'\''b'.
std::string ShellQuote(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void RenderFlagAt(const std::filesystem::path& svg, const std::filesystem::path& png, int width,
                  int height) {
    // The flag is rendered to a .partial file and renamed only on success, so a PNG under the
    // final name appears only when complete.
    const auto partial = png.string() + ".partial";
    const std::string command = "rsvg-convert --width " + std::to_string(width) + " --height " +
                                std::to_string(height) + " --format png -o " + ShellQuote(partial) +
                                " " + ShellQuote(svg);
    // Any nonzero status counts as failure. The partial file is then removed, which does nothing
    // if it was never made.
    if (std::system(command.c_str()) != 0) {
        std::filesystem::remove(partial);
        throw DatagenError("rsvg-convert failed on " + svg.filename().string() +
                           " (is librsvg2-bin installed?)");
    }
    std::filesystem::rename(partial, png);
}

// Names are three digits, zero-padded: country 7 gives Flags/007.png, or Flags/Large/007.png for
// the large picture.
std::filesystem::path FlagPath(const GenerationContext& context, int country, bool large = false) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.png", country);
    return context.Data() / "Flags" / (large ? "Large/" : "") / name;
}

// The list's icon and the country page's picture of one flag.
void RenderFlag(const GenerationContext& context, const std::filesystem::path& svg, int country) {
    RenderFlagAt(svg, FlagPath(context, country), kFlagWidth, kFlagHeight);
    RenderFlagAt(svg, FlagPath(context, country, true), kLargeFlagWidth, kLargeFlagHeight);
}

void RunFlags(const GenerationContext& context) {
    const auto flags = FetchSource(Source("flag-icons")) / "flags/4x3";
    // Creating Flags/Large also creates Flags.
    std::filesystem::create_directories(context.Data() / "Flags/Large");
    // The generic picture: the catch-all list's, and every country's without
    // a flag of its own.
    RenderFlag(context, flags / "xx.svg", catalog::kOtherPlacesCountry);
    // lists counts the countries with a list other than the catch-all; found counts those with an
    // SVG of their own.
    int found = 0, lists = 0;
    std::string missing;
    for (int c = 1; c <= catalog::kCountryCount; ++c) {
        // The catch-all list is skipped here because it was rendered first; its pictures are
        // copied for every country with no flag.
        if (!catalog::CountryHasList(c) || c == catalog::kOtherPlacesCountry) continue;
        ++lists;
        // The SVG's file name is the catalog's code plus ".svg".
        const auto svg = flags / (std::string(catalog::CountryIsoCode(c)) + ".svg");
        if (std::filesystem::exists(svg)) {
            RenderFlag(context, svg, c);
            ++found;
        } else {
            // Both sizes of the generic picture are copied, replacing any older file of that name.
            for (const bool large : {false, true}) {
                std::filesystem::copy_file(FlagPath(context, catalog::kOtherPlacesCountry, large),
                                           FlagPath(context, c, large),
                                           std::filesystem::copy_options::overwrite_existing);
            }
            missing += " " + std::to_string(c);
        }
    }
    context.report << "Flags: " << found << " of " << lists
                   << " countries with a list have their own flag, " << kFlagWidth << "x"
                   << kFlagHeight << " and " << kLargeFlagWidth << "x" << kLargeFlagHeight
                   << " pixels; the generic picture 264"
                   << (missing.empty() ? "" : " also for" + missing) << "\n";
}

}  // namespace

// The places stage: its name, a second string, the four sources it fetches, the two files it
// writes and its run function.
extern const Stage kPlacesStage{
    "places",
    "1",
    {"kstars-data", "stellarium-data", "tzdata", "@rapideditor/country-coder"},
    {"Places/placeV54.data", "Places/gazetteer.tsv"},
    RunPlaces};

// The flags stage: its name, a second string, its source, four of the pictures it writes and its
// run function.
extern const Stage kFlagsStage{
    "flags",
    "2",
    {"flag-icons"},
    {"Flags/264.png", "Flags/088.png", "Flags/Large/264.png", "Flags/Large/088.png"},
    RunFlags};

}  // namespace vantor::datagen
