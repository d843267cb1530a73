// vantor-cli places and the --place option, on a small program directory:
// the English catalogue, a user's places file and a gazetteer of a few
// towns.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numbers>

#include "catalog/places.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

// Converts degrees to radians for the latitudes and longitudes passed to EncodePlaceEntry below.
constexpr double kDeg = std::numbers::pi / 180.0;

// The rows follow the header's column order. Tromso leaves its height empty, which the search test
// expects back as a null height_m. The two San Fernando rows in different countries make that name
// ambiguous. The third column carries the same numbers the user's entries pass, 88 and 177.
constexpr std::string_view kGazetteer =
    "# name\tregion\tcountry\tiso\tcountry name\tlatitude\tlongitude\theight\ttime "
    "zone\tpopulation\n"
    "Tromso\tTroms og Finnmark\t177\tno\t\t69.64890\t18.95508\t\tEurope/Oslo\t52436\n"
    "Berlin\tBerlin\t88\tde\t\t52.52437\t13.41053\t43\tEurope/Berlin\t3426354\n"
    "Adelaide\tSouth Australia\t13\tau\t\t-34.92866\t138.59863\t59\tAustralia/Adelaide\t1225235\n"
    "San Fernando\tPampanga\t187\tph\t\t15.02860\t120.68980\t15\tAsia/Manila\t306659\n"
    "San Fernando\tAndalusia\t219\tes\t\t36.47590\t-6.19817\t30\tEurope/Madrid\t95174\n";

// Each test gets a fresh temporary program directory holding a copy of the English catalogue from
// the source tree, the gazetteer and a user places file.
class PlacesCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "Catalogs/english");
        std::filesystem::copy_file(
            std::filesystem::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog",
            dir.Path() / "Catalogs/english/Vantor3.catalog");
        dir.Write("Data/Places/gazetteer.tsv", kGazetteer);
        std::string file;
        // The user's own Berlin, with its fixed zone, and a place of their own.
        file += catalog::EncodePlaceEntry(88, {"Berlin", 52.52 * kDeg, 13.40 * kDeg, 1.0, 34});
        file += catalog::EncodePlaceEntry(88, {"Sternwarte", 52.46 * kDeg, 13.48 * kDeg, 1.0, 41});
        file += catalog::EncodePlaceEntry(177, {"Tromsø", 69.65 * kDeg, 18.96 * kDeg, 1.0, 10});
        // The encoded entries are concatenated, in this order, to form the user places file.
        dir.Write("User/placeV54.data", file);
    }

    // Puts --progdir first, so every command reads this test's directory instead of the build's.
    CommandResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--progdir", dir.Path().string()});
        return RunCli(args);
    }
    // A nonzero exit is recorded as a failure, but the output is parsed regardless.
    nlohmann::json Json(const std::vector<std::string>& args) {
        const CommandResult r = Cli(args);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }

    TempDir dir;
};

// "Tromsø", "tromso" and "TROMSO" must all give the same two matches, so matching ignores case and
// the ø/o difference. The user's entry comes first with its own spelling, then the gazetteer row.
// That row's country comes out as Norway even though its country-name column is empty.
TEST_F(PlacesCommand, SearchFindsTheUsersPlacesFirstWhateverTheSpelling) {
    for (const char* text : {"Tromsø", "tromso", "TROMSO"}) {
        const auto j = Json({"places", "search", text, "--json"});
        ASSERT_EQ(j["matches"].size(), 2u) << text;
        EXPECT_EQ(j["matches"][0]["source"], "user");
        EXPECT_EQ(j["matches"][0]["name"], "Tromsø");
        const auto& g = j["matches"][1];
        EXPECT_EQ(g["source"], "gazetteer");
        EXPECT_EQ(g["name"], "Tromso");
        EXPECT_EQ(g["country"], "Norway");
        EXPECT_EQ(g["tz"], "Europe/Oslo");
        EXPECT_NEAR(g["lat_deg"].get<double>(), 69.6489, 1e-9);
        EXPECT_TRUE(g["height_m"].is_null());
    }
    // The text "san" matches more than one row, and --limit 1 must return exactly one of them.
    EXPECT_EQ(Json({"places", "search", "san", "--limit", "1", "--json"})["matches"].size(), 1u);
}

// Without a source option, list shows the user's file. The country filter ignores case, so
// "germany" gives the two entries under 88 (Berlin, then Sternwarte), no filter gives all three,
// and an unknown country is a usage error.
TEST_F(PlacesCommand, ListShowsTheUsersPlacesByCountry) {
    const auto j = Json({"places", "list", "--country", "germany", "--json"});
    EXPECT_EQ(j["source"], "user");
    ASSERT_EQ(j["count"], 2);
    EXPECT_EQ(j["places"][0]["name"], "Berlin");
    EXPECT_EQ(j["places"][1]["name"], "Sternwarte");
    EXPECT_EQ(j["places"][1]["height_m"], 41);
    EXPECT_EQ(Json({"places", "list", "--json"})["count"], 3);
    EXPECT_EQ(Cli({"places", "list", "--country", "Atlantis"}).exitStatus, 2);
}

// Each case checks zone_hours and the local time, which is UTC plus the zone. In Adelaide, 12:00 +
// 10.5 h gives 22:30 in January and 12:00 + 9.5 h gives 21:30 in July. The user's Berlin changes
// between 1 and 2 hours, while Sternwarte stays at 1.0 in July.
TEST_F(PlacesCommand, APlaceSetsTheSiteAndTheZoneWithDaylightSaving) {
    struct Case {
        const char* place;
        const char* utc;
        double zone;  // from the tz database (Python's zoneinfo agrees)
        const char* local;
    };
    const Case cases[] = {
        // The user's Berlin follows the zone of the gazetteer's Berlin.
        {"Berlin", "2024-07-15T12:00:00", 2.0, "2024-07-15T14:00:00"},
        {"Berlin", "2024-01-15T12:00:00", 1.0, "2024-01-15T13:00:00"},
        {"adelaide", "2024-01-15T12:00:00", 10.5, "2024-01-15T22:30:00"},
        {"Adelaide", "2024-07-15T12:00:00", 9.5, "2024-07-15T21:30:00"},
        // A place of the user's own keeps its fixed zone.
        {"Sternwarte", "2024-07-15T12:00:00", 1.0, "2024-07-15T13:00:00"},
    };
    for (const Case& c : cases) {
        const auto j = Json({"time", "--place", c.place, "--utc", c.utc, "--json"});
        EXPECT_DOUBLE_EQ(j["zone_hours"].get<double>(), c.zone) << c.place << " " << c.utc;
        EXPECT_EQ(j["local"], c.local) << c.place;
    }
    // A gazetteer town sets the site to its own unrounded coordinates and reports its tz name.
    const auto adelaide =
        Json({"time", "--place", "Adelaide", "--utc", "2024-01-15T12:00:00", "--json"});
    EXPECT_NEAR(adelaide["lon_deg"].get<double>(), 138.59863, 1e-9);
    EXPECT_EQ(adelaide["tz"], "Australia/Adelaide");
}

// Three refusals, each with status 2. A name shared by two rows lists both candidates with region
// and country. A prefix with no exact match offers near names. --place together with --lat is
// refused, since both would set the site.
TEST_F(PlacesCommand, AnUnknownOrAmbiguousPlaceListsTheCandidates) {
    CommandResult r = Cli({"time", "--place", "San Fernando"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("names several places"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("San Fernando (Pampanga, Philippines)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("San Fernando (Andalusia, Spain)"), std::string::npos) << r.err;
    // Adding ", Spain" settles the ambiguity on the Andalusian row, whose tz is Europe/Madrid.
    EXPECT_EQ(Json({"time", "--place", "San Fernando, Spain", "--json"})["tz"], "Europe/Madrid");

    r = Cli({"time", "--place", "Trom"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("no place named \"Trom\"; did you mean:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Tromsø (Norway)"), std::string::npos) << r.err;

    r = Cli({"position", "sun", "--place", "Berlin", "--lat", "10"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("--place names the site"), std::string::npos) << r.err;
}

// Only this test writes the countries file: a single row for country 88 with its codes, names,
// capital, figures, and two tz names separated by a semicolon.
TEST_F(PlacesCommand, ACountryShowsItsFactsPlacesAndZones) {
    dir.Write("Data/Places/countries.tsv",
              "# header\n"
              "88\tde\tDEU\tFederal Republic of Germany\tDeutschland\tBerlin\tEurope\t"
              "Western Europe\t357114\t82905782\tGerman\tEuro (EUR, €)\t+49\t.de\t15;62\t0\t"
              "51.00\t9.00\tEurope/Berlin;Europe/Busingen\n");
    // The country must be found alike by its English name, its two- and three-letter codes and its
    // native name.
    for (const char* name : {"Germany", "de", "DEU", "Deutschland"}) {
        const auto j = Json({"places", "country", name, "--json"});
        EXPECT_EQ(j["country_number"], 88) << name;
    }
    const auto j = Json({"places", "country", "germany", "--json"});
    EXPECT_EQ(j["official_name"], "Federal Republic of Germany");
    EXPECT_EQ(j["population"], 82905782);
    EXPECT_EQ(j["neighbours"], (nlohmann::json{"Austria", "Czech Republic"}));
    // your_places counts the user's two entries under 88, and gazetteer_towns counts the one
    // Berlin row.
    EXPECT_EQ(j["your_places"], 2);
    EXPECT_EQ(j["gazetteer_towns"], 1);
    EXPECT_EQ(j["capital_place"]["tz"], "Europe/Berlin");
    // The tz database's offsets of the zone: +1 in winter, +2 in summer.
    ASSERT_EQ(j["time_zones"].size(), 2u);
    EXPECT_EQ(j["time_zones"][0]["tz"], "Europe/Berlin");
    EXPECT_EQ(j["time_zones"][0]["standard_h"], 1.0);
    EXPECT_EQ(j["time_zones"][0]["daylight_h"], 2.0);

    // The plain output pads labels to a fixed width and writes offsets as UTC±hh:mm.
    const CommandResult plain = Cli({"places", "country", "Germany"});
    EXPECT_EQ(plain.exitStatus, 0) << plain.err;
    EXPECT_NE(plain.out.find("Capital:       Berlin"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("Europe/Berlin  standard UTC+01:00, daylight saving UTC+02:00"),
              std::string::npos)
        << plain.out;

    const CommandResult unknown = Cli({"places", "country", "Atlantis"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_NE(unknown.err.find("no country of the places lists is named \"Atlantis\""),
              std::string::npos)
        << unknown.err;
    // Without the facts file the places are still counted.
    std::filesystem::remove(dir.Path() / "Data/Places/countries.tsv");
    // Germany is still found by name without the facts file, and the user's two entries are still
    // counted.
    const CommandResult bare = Cli({"places", "country", "Germany", "--json"});
    EXPECT_EQ(bare.exitStatus, 0);
    EXPECT_EQ(nlohmann::json::parse(bare.out)["your_places"], 2);
}

}  // namespace
}  // namespace vantor::test
