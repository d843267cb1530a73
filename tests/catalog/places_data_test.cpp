// The places data of the generated tree: what vantor-datagen reported is
// what the files hold. Skipped where the tree has not been generated.
#include <gtest/gtest.h>

#include <set>

#include "catalog/country_facts.h"
#include "catalog/gazetteer.h"
#include "catalog/place_search.h"
#include "catalog/places.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "support/data_tree.h"

namespace vantor::catalog {
namespace {

const std::filesystem::path kData = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";

class PlacesData : public ::testing::Test {
  protected:
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/Places/gazetteer.tsv");
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        const std::vector<std::string> english{"english"};
        ASSERT_TRUE(shell::OpenMessageCatalogue(english));
    }
    void TearDown() override { shell::CloseMessageCatalogue(); }
};

TEST_F(PlacesData, TheFilesHoldWhatTheGeneratorCounted) {
    PlaceLists lists;
    const PlacesLoadResult read = ReadCurrentPlacesFile(kData / "Places/placeV54.data", lists);
    EXPECT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.places, 3428u);  // the cities of citydb
    EXPECT_EQ(read.toOtherPlaces, 0u);
    int countries = 0;
    for (int c = 1; c <= kCountryCount; ++c) countries += CountryHasList(c) && !lists.Of(c).empty();
    EXPECT_EQ(countries, 181);

    std::string error;
    const auto gazetteer = Gazetteer::Load(kData / "Places/gazetteer.tsv", error);
    ASSERT_TRUE(gazetteer) << error;
    EXPECT_EQ(gazetteer->Size(), 26283u);  // the source's places on the Earth

    int flags = 0, largeFlags = 0;
    for (int c = 1; c <= kCountryCount; ++c) {
        char name[32];
        std::snprintf(name, sizeof name, "Flags/%03d.png", c);
        flags += CountryHasList(c) && std::filesystem::exists(kData / name);
        std::snprintf(name, sizeof name, "Flags/Large/%03d.png", c);
        largeFlags += CountryHasList(c) && std::filesystem::exists(kData / name);
    }
    EXPECT_EQ(flags, 233);
    EXPECT_EQ(largeFlags, 233);

    // Countries where a zone is shared: Hanoi keeps the zone of Bangkok.
    for (const auto& [town, country, zone] :
         {std::tuple{"Hanoi", "Vietnam", "Asia/Bangkok"},
          std::tuple{"Tromsø", "Norway", "Europe/Oslo"},
          std::tuple{"São Paulo", "Brazil", "America/Sao_Paulo"}}) {
        const auto found = ResolvePlace(town, nullptr, &*gazetteer);
        ASSERT_TRUE(found.place) << town;
        EXPECT_EQ(found.place->countryName, country) << town;
        EXPECT_EQ(found.place->timeZone, zone) << town;
    }
}

TEST_F(PlacesData, EveryCountryWithACodeHasItsFacts) {
    std::string error;
    const auto facts = CountryFactsTable::Load(kData / "Places/countries.tsv", error);
    ASSERT_TRUE(facts) << error;
    // The 232 countries with a list and an ISO code (264 is everyone else's).
    int coded = 0;
    for (int c = 1; c <= kCountryCount; ++c) {
        coded += CountryHasList(c) && !CountryIsoCode(c).empty();
    }
    EXPECT_EQ(static_cast<int>(facts->Size()), coded);

    const CountryFacts* germany = facts->Of(88);
    ASSERT_NE(germany, nullptr);
    EXPECT_EQ(germany->capitals, std::vector<std::string>{"Berlin"});
    EXPECT_EQ(germany->callingCodes, std::vector<std::string>{"+49"});
    EXPECT_EQ(germany->timeZones.front(), "Europe/Berlin");
    // New Zealand keeps the Chatham Islands' quarter-hour zone beside its own.
    const auto newZealand = CountryNamed("New Zealand");
    ASSERT_TRUE(newZealand);
    const CountryFacts* zealand = facts->Of(*newZealand);
    ASSERT_NE(zealand, nullptr);
    EXPECT_EQ(zealand->timeZones,
              (std::vector<std::string>{"Pacific/Auckland", "Pacific/Chatham"}));
    // The capital lies among the gazetteer's towns.
    const auto gazetteer = Gazetteer::Load(kData / "Places/gazetteer.tsv", error);
    ASSERT_TRUE(gazetteer) << error;
    const CountryPlaces nepal = PlacesOfCountry(166, facts->Of(166), nullptr, &*gazetteer);
    ASSERT_TRUE(nepal.capital);
    EXPECT_EQ(nepal.capital->timeZone, "Asia/Kathmandu");
}

}  // namespace
}  // namespace vantor::catalog
