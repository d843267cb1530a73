// The countries' facts file and what the places and the gazetteer add to a
// country page: its towns, their latitudes and the capital's place.
#include "catalog/country_facts.h"

#include <gtest/gtest.h>

#include <numbers>

#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "support/temp_dir.h"

namespace vantor::catalog {
namespace {

// Degrees to radians, for the place coordinates passed to PlaceLists.
constexpr double kDeg = std::numbers::pi / 180.0;

// Germany (88) and Nepal (166) as vantor-datagen writes them.
constexpr std::string_view kFacts =
    "# number\tiso\t...\n"
    "88\tde\tDEU\tFederal Republic of Germany\tDeutschland\tBerlin\tEurope\tWestern Europe\t"
    "357114\t82905782\tGerman\tEuro (EUR, €)\t+49\t.de\t15;62\t0\t51.00\t9.00\t"
    "Europe/Berlin;Europe/Busingen\n"
    "166\tnp\tNPL\tFederal Democratic Republic of Nepal\tनेपाल\tKathmandu\tAsia\t"
    "Southern Asia\t147181\t28087871\tNepali\tNepalese rupee (NPR, ₨)\t+977\t.np\t48;109\t1\t"
    "28.00\t84.00\tAsia/Kathmandu\n";

// A header line, then tab-separated towns: name, region, country number, ISO code, an empty
// country name, latitude, longitude, height, time zone and population. Two towns are called
// Berlin, in different regions, with 3426354 and 120 inhabitants.
constexpr std::string_view kGazetteer =
    "# name\tregion\tcountry\tiso\tcountry name\tlatitude\tlongitude\theight\ttime "
    "zone\tpopulation\n"
    "Berlin\tBerlin\t88\tde\t\t52.52437\t13.41053\t43\tEurope/Berlin\t3426354\n"
    "Berlin\tSaxony\t88\tde\t\t50.90000\t12.90000\t300\tEurope/Berlin\t120\n"
    "Flensburg\tSchleswig-Holstein\t88\tde\t\t54.78431\t9.43961\t12\tEurope/Berlin\t82258\n"
    "Oberstdorf\tBavaria\t88\tde\t\t47.40724\t10.27939\t815\tEurope/Berlin\t9893\n"
    "Kathmandu\tBagmati Province\t166\tnp\t\t27.70169\t85.32061\t1296\tAsia/Kathmandu\t1442271\n";

class CountryFactsTest : public ::testing::Test {
  protected:
    // Copies the English message catalogue into a temporary program directory and opens it before
    // parsing both fixtures. Each Parse returns an empty result and fills error on failure, which
    // the asserts print.
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "Catalogs/english");
        std::filesystem::copy_file(
            std::filesystem::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog",
            dir.Path() / "Catalogs/english/Vantor3.catalog");
        shell::SetProgramDirectory(dir.Path());
        const std::vector<std::string> english{"english"};
        ASSERT_TRUE(shell::OpenMessageCatalogue(english));
        std::string error;
        auto facts = CountryFactsTable::Parse(kFacts, "fixture", error);
        ASSERT_TRUE(facts) << error;
        // The parsed tables are moved into the members the tests read.
        table = std::move(*facts);
        auto towns = Gazetteer::Parse(kGazetteer, "fixture", error);
        ASSERT_TRUE(towns) << error;
        gazetteer = std::move(*towns);
    }
    // Closes the message catalogue opened in SetUp.
    void TearDown() override { shell::CloseMessageCatalogue(); }

    test::TempDir dir;
    CountryFactsTable table;
    Gazetteer gazetteer;
};

TEST_F(CountryFactsTest, ReadsEveryField) {
    ASSERT_EQ(table.Size(), 2u);
    const CountryFacts* de = table.Of(88);
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->iso3, "DEU");
    EXPECT_EQ(de->officialName, "Federal Republic of Germany");
    EXPECT_EQ(de->capitals, std::vector<std::string>{"Berlin"});
    // The area and population columns, 357114 and 82905782, are read as numbers. The
    // semicolon-separated neighbours 15;62 become a list of two.
    EXPECT_EQ(de->areaKm2, 357114.0);
    EXPECT_EQ(de->population, 82905782);
    EXPECT_EQ(de->currencies, std::vector<std::string>{"Euro (EUR, €)"});
    EXPECT_EQ(de->neighbours, (std::vector<int>{15, 62}));
    EXPECT_FALSE(de->landlocked);
    EXPECT_EQ(de->timeZones, (std::vector<std::string>{"Europe/Berlin", "Europe/Busingen"}));
    // Nepal's landlocked column is 1; Germany's is 0.
    EXPECT_TRUE(table.Of(166)->landlocked);
    EXPECT_EQ(table.Of(264), nullptr);  // the catch-all list has no facts
    EXPECT_EQ(table.Of(14), nullptr);
}

TEST_F(CountryFactsTest, AMalformedLineIsNamed) {
    const struct {
        std::string_view line, why;
    } cases[] = {
        {"88\tde\tDEU", "3 fields"},
        {"14\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t0\t0\t0\t", "country number 14"},
        {"88\tfr\tDEU\t\t\t\t\t\t\t\t\t\t\t\t\t0\t0\t0\t", "ISO code fr"},
        {"88\tde\tDEU\t\t\t\t\t\t-5\t\t\t\t\t\t\t0\t0\t0\t", "area"},
        {"88\tde\tDEU\t\t\t\t\t\t\t\t\t\t\t\t14\t0\t0\t0\t", "neighbour 14"},
        {"88\tde\tDEU\t\t\t\t\t\t\t\t\t\t\t\t\t0\t91\t0\t", "latitude 91"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CountryFactsTable::Parse("# header\n" + std::string(c.line), "f.tsv", error));
        EXPECT_NE(error.find("f.tsv, line 2: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    // The facts text followed by its own lines without the header lists countries 88 and 166
    // twice, and that is rejected.
    EXPECT_FALSE(CountryFactsTable::Parse(
        std::string(kFacts) + std::string(kFacts.substr(kFacts.find('\n') + 1)), "twice", error));
    EXPECT_NE(error.find("a second time"), std::string::npos) << error;
}

TEST_F(CountryFactsTest, ThePlacesOfACountryAndItsCapital) {
    PlaceLists user;
    // A user place in country 88 near Berlin, with its angles in radians.
    user.Add(88, {"Sternwarte", 52.46 * kDeg, 13.48 * kDeg, 1.0, 41});
    // The user place is counted apart from the four gazetteer towns. South and north come from the
    // southernmost and northernmost towns, Oberstdorf and Flensburg.
    const CountryPlaces de = PlacesOfCountry(88, table.Of(88), &user, &gazetteer);
    EXPECT_EQ(de.userPlaces, 1u);
    EXPECT_EQ(de.towns, 4u);
    EXPECT_DOUBLE_EQ(de.southDeg, 47.40724);
    EXPECT_DOUBLE_EQ(de.northDeg, 54.78431);
    // Of the two towns called Berlin, the capital is the large one.
    ASSERT_TRUE(de.capital);
    EXPECT_EQ(de.capital->region, "Berlin");
    EXPECT_EQ(de.capital->timeZone, "Europe/Berlin");

    // Country 13 has no facts and no gazetteer towns, so no towns are found and there is no
    // capital.
    const CountryPlaces none = PlacesOfCountry(13, nullptr, &user, &gazetteer);
    EXPECT_EQ(none.towns, 0u);
    EXPECT_FALSE(none.capital);
}

TEST_F(CountryFactsTest, ACountryIsFoundByNameCodeOrOfficialName) {
    for (const char* text :
         {"Germany", "germany", "DE", "deu", "Deutschland", "Federal Republic of Germany"}) {
        // The English name matches in any letter case, as do the two- and three-letter codes, the
        // native name and the official name.
        EXPECT_EQ(FindCountry(text, &table), 88) << text;
    }
    // Nepal is found by name even without the table.
    EXPECT_EQ(FindCountry("Nepal", nullptr), 166);
    EXPECT_EQ(FindCountry("NPL", nullptr), std::nullopt);  // the three letters need the facts
    EXPECT_EQ(FindCountry("Atlantis", &table), std::nullopt);
    // An empty text finds no country.
    EXPECT_EQ(FindCountry("", &table), std::nullopt);
}

}  // namespace
}  // namespace vantor::catalog
