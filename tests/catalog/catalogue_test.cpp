// The start-up loader: the files in their order, and every required file
// that is missing or unusable reported by name.
#include "catalog/catalogue.h"

#include <gtest/gtest.h>

#include "catalog/catalogue_fixtures.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

using test::Bytes;
using test::FixtureTree;

class CatalogueLoadTest : public ::testing::Test {
  protected:
    // Each test points the program directory at its own fixture tree before loading, because the
    // loader finds its files through that directory.
    void SetUp() override { shell::SetProgramDirectory(tree.dir.Path()); }
    // Releases the loaded tables so the next test starts without them.
    void TearDown() override { ReleaseCatalogueFiles(); }
    FixtureTree tree;
};

TEST_F(CatalogueLoadTest, LoadsEveryTable) {
    const auto error = LoadCatalogueFiles();
    // An empty result means success; on failure the message and detail are printed.
    ASSERT_FALSE(error) << error->Message() << ": " << error->detail;
    const CatalogueTables& c = Catalogue();
    EXPECT_TRUE(c.loaded);
    EXPECT_EQ(StarCount(), 5000u);
    EXPECT_EQ(c.named.namedStars.size(), 3u);
    EXPECT_EQ(c.named.namedStars[0].displayName, "9 \x88 Sirius");
    EXPECT_EQ(c.boundaries.size(), 2u);
    EXPECT_EQ(c.milkyWay.size(), 489u);
    EXPECT_EQ(c.figureSegments.size(), 2u);
    EXPECT_TRUE(c.planetWebAddresses.empty());
    EXPECT_EQ(FindNamedStar(2), 2u);
    EXPECT_EQ(SearchNamedStars("Sir"), std::vector<size_t>{0});
    // ReadStarRecord counts from 1, so 5000 is fixture star n = 4999 with mag10 4999 / 50 = 99.
    // StarBlockRecord counts from 0, so 4096 gives 4096 / 50 = 81.
    EXPECT_EQ(ReadStarRecord(5000)->mag10, 99);
    EXPECT_EQ(StarBlockRecord(4096)->mag10, 81);
}

TEST_F(CatalogueLoadTest, ConstellationNamesInTheUsersLanguage) {
    // Without a message catalogue the Latin name stands in.
    ASSERT_FALSE(LoadCatalogueFiles());
    EXPECT_EQ(Catalogue().named.constellations[13].localizedName, "Name13");

    // The English message catalogue is copied from the source tree so that OpenMessageCatalogue
    // finds it under the program directory.
    std::filesystem::create_directories(tree.dir.Path() / "Catalogs/english");
    std::filesystem::copy_file(
        std::filesystem::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog",
        tree.dir.Path() / "Catalogs/english/Vantor3.catalog");
    const std::vector<std::string> english{"english"};
    ASSERT_TRUE(shell::OpenMessageCatalogue(english));
    const auto error = LoadCatalogueFiles();
    // The message catalogue is closed right after loading, yet the localized names below are still
    // read, so they must be taken at load time.
    shell::CloseMessageCatalogue();
    ASSERT_FALSE(error);
    EXPECT_EQ(Catalogue().named.constellations[13].localizedName, "Canis Major");
    EXPECT_EQ(Catalogue().named.constellations[87].localizedName, "Vulpecula");
}

TEST_F(CatalogueLoadTest, ReadsTheOptionalPlanetPagesLineByLine) {
    // Three lines: the empty middle line is kept as an empty entry, and the trailing CR of the
    // last line is stripped.
    tree.dir.Write("User/url_planet.data", std::string_view("https://a\n\nhttps://c\r\n"));
    ASSERT_FALSE(LoadCatalogueFiles());
    EXPECT_EQ(Catalogue().planetWebAddresses,
              (std::vector<std::string>{"https://a", "", "https://c"}));
}

TEST_F(CatalogueLoadTest, NamesTheFirstMissingFileInLoadingOrder) {
    // The array lists the files in the loader's order. All of them are removed first, so each load
    // fails on the earliest one still missing.
    const char* order[] = {"Data/info.data", "Data/stars.data", "Data/bounds.data", "Data/mw.data",
                           "Data/constellation.data"};
    for (const char* name : order) tree.Remove(name);
    for (const char* name : order) {
        const auto error = LoadCatalogueFiles();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Message(), std::string("Can't open ") + name);
        EXPECT_FALSE(Catalogue().loaded);
        // Put back a good copy and find the next one missing.
        FixtureTree good;
        std::filesystem::copy_file(good.dir.Path() / name, tree.dir.Path() / name);
    }
    // Once every file is back, the load succeeds.
    EXPECT_FALSE(LoadCatalogueFiles());
}

TEST_F(CatalogueLoadTest, TreatsUnusableFilesLikeMissingOnes) {
    struct Case {
        const char* file;
        Bytes bytes;
    };
    // One star record plus a stray byte gives a size that is not a whole number of records.
    Bytes oddStars = test::StarRecordBytes(1, 2, 3);
    oddStars.U8(0);
    Bytes figureBeyond;  // a vertex beyond the 5,000 stars of the fixture
    figureBeyond.U16(1).U16(0).U16(5001).U16(0).U16(0).U16(0);
    Bytes shortMilkyWay;
    for (int p = 0; p < 300; ++p) shortMilkyWay.F64(0).F64(0);
    Bytes oddBounds;
    oddBounds.F64(0).F64(0).F64(0);
    // Star number 5001 is past the 5000 stars of the fixture.
    const Bytes namedBeyond = test::InfoFileBytes({{0, 5001, "", "\x88", "", "", ""}});
    for (const Case& c :
         {Case{"Data/stars.data", oddStars}, Case{"Data/stars.data", Bytes{}},
          Case{"Data/constellation.data", figureBeyond}, Case{"Data/mw.data", shortMilkyWay},
          Case{"Data/bounds.data", oddBounds}, Case{"Data/info.data", namedBeyond}}) {
        FixtureTree fresh;
        // Each case gets a fresh tree, so only the replaced file is bad.
        shell::SetProgramDirectory(fresh.dir.Path());
        fresh.Replace(c.file, c.bytes);
        const auto error = LoadCatalogueFiles();
        ASSERT_TRUE(error) << c.file;
        EXPECT_EQ(error->Message(), std::string("Can't open ") + c.file);
        // Besides naming the file, the error carries a detail.
        EXPECT_FALSE(error->detail.empty());
    }
}

TEST_F(CatalogueLoadTest, AFailedLoadKeepsTheTablesOfTheLastGoodOne) {
    ASSERT_FALSE(LoadCatalogueFiles());
    tree.Remove("Data/mw.data");
    // The failed reload reports an error but leaves the earlier tables, including the 489-point
    // Milky Way.
    ASSERT_TRUE(LoadCatalogueFiles());
    EXPECT_TRUE(Catalogue().loaded);
    EXPECT_EQ(Catalogue().milkyWay.size(), 489u);
}

TEST_F(CatalogueLoadTest, ReleasingStarBlocksKeepsTheCatalogueReadable) {
    ASSERT_FALSE(LoadCatalogueFiles());
    // Reading record 10 loads one block; its mag10 is 10 / 50 = 0.
    EXPECT_EQ(StarBlockRecord(10)->mag10, 0);
    EXPECT_EQ(Catalogue().stars->LoadedBlocks(), 1u);
    ReleaseStarBlocks();
    EXPECT_EQ(Catalogue().stars->LoadedBlocks(), 0u);
    // Records are still readable after the blocks are released.
    EXPECT_EQ(StarBlockRecord(4999)->mag10, 99);
}

}  // namespace
}  // namespace vantor::catalog
