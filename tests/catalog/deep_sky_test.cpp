// The deep-sky catalogue: the record formats, loading with counts from the
// file sizes, lookups by designation and name, common names, Dreyer's
// abbreviations and the descriptions, and the apparent place.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "astro/constants.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_fixtures.h"
#include "catalog/deep_sky.h"
#include "catalog/dreyer.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

using test::Bytes;
using test::DeepSkyFixture;
using test::FixtureTree;

// The fixture builds one 96-byte record field by field: two 4-byte floats, then five 2-byte fields
// (18 bytes), then thirteen 6-byte designation slots of an unsigned code and two signed numbers
// (78 bytes). The loop zero-fills slots 2 to 12. Decoding and then encoding again must give back
// the same bytes, so the layout is checked in both directions.
TEST(DeepSkyRecord, DecodesTheBigEndianLayout) {
    Bytes b;
    b.F32(0.5f).F32(-0.25f).I16(34).U16(11347).U16(3701).U16(35).I16(0);
    b.U16(9).I16(31).I16(0).U16(1).I16(224).I16(0);
    for (int k = 2; k < 13; ++k) b.U16(0).I16(0).I16(0);
    ASSERT_EQ(b.Size(), kDeepSkyRecordSize);
    // The span's fixed extent of 96 matches the size asserted just above. A record of a different
    // size would not compile into this call.
    const DeepSkyRecord r =
        DecodeDeepSkyRecord(std::span<const uint8_t, kDeepSkyRecordSize>(b.data.data(), 96));
    EXPECT_EQ(r.ra, 0.5f);
    EXPECT_EQ(r.dec, -0.25f);
    EXPECT_EQ(r.mag10, 34);
    EXPECT_EQ(r.majorAxis, 11347);
    EXPECT_EQ(r.minorAxis, 3701);
    EXPECT_EQ(r.positionAngle, 35);
    ASSERT_EQ(r.Designations().size(), 2u);
    // Slot 0 holds {9, 31, 0} and slot 1 holds {1, 224, 0}, and slot 2 is zero. So the list ends
    // after two entries.
    EXPECT_EQ(r.Designations()[1], (Designation{1, 224, 0}));
    std::array<uint8_t, kDeepSkyRecordSize> back;
    EncodeDeepSkyRecord(r, back);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), b.data.begin()));
}

// Slot 1 is left empty while slot 2 is set. The list therefore stops after slot 0, and Holds does
// not see the designation placed beyond the gap.
TEST(DeepSkyRecord, ReadsDesignationsOnlyUpToTheFirstEmptySlot) {
    DeepSkyRecord r;
    r.designations[0] = {1, 1, 0};
    r.designations[2] = {2, 2, 0};  // after the end of the list
    EXPECT_EQ(r.Designations().size(), 1u);
    EXPECT_FALSE(r.Holds({2, 2, 0}));
    for (auto& d : r.designations) d = {1, 7, 0};
    EXPECT_EQ(r.Designations().size(), 13u);  // never past the 13th slot
    // TypeIndex gives -1 for object types outside its accepted range; -3 and 10 both fall outside
    // it.
    r.objectType = -3;
    EXPECT_EQ(r.TypeIndex(), -1);
    r.objectType = 10;
    EXPECT_EQ(r.TypeIndex(), -1);
}

// Each test points the program directory at a fresh fixture tree and releases the loaded files
// afterwards. Without this, catalogue state would carry over from one test to the next.
class DeepSkyLoadTest : public ::testing::Test {
  protected:
    void SetUp() override { shell::SetProgramDirectory(tree.dir.Path()); }
    void TearDown() override { ReleaseCatalogueFiles(); }
    FixtureTree tree{100};
};

// LoadCatalogueFiles returns an empty optional on success. The fixture's data file gives three
// records, and its index file gives six entries over those records.
TEST_F(DeepSkyLoadTest, CountsComeFromTheFileSizes) {
    ASSERT_FALSE(LoadCatalogueFiles());
    EXPECT_EQ(DeepSky().records.size(), 3u);
    EXPECT_EQ(DeepSky().index.size(), 6u);
    EXPECT_EQ(FindDeepSkyObject(DeepSky(), *ParseDesignation("NGC 224")), 0u);
    EXPECT_EQ(FindDeepSkyObject(DeepSky(), *ParseDesignation("PK 36-57.1")), 1u);
}

// A data file whose length is not a positive multiple of the 96-byte record is refused like a
// missing file. Examples are 0, 95, 97 and 200 bytes, where 200 = 2 × 96 + 8. Each case gives the
// same message and leaves the catalogue unloaded.
TEST_F(DeepSkyLoadTest, AnUnusableFileIsAMissingFile) {
    tree.Remove("Data/DeepSky/ds.data");
    auto error = LoadCatalogueFiles();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message(), "Can't open Data/DeepSky/ds.data");
    EXPECT_FALSE(Catalogue().loaded);
    for (size_t size : {size_t{0}, size_t{95}, size_t{97}, size_t{200}}) {
        tree.dir.Write("Data/DeepSky/ds.data", std::vector<uint8_t>(size, 0));
        error = LoadCatalogueFiles();
        ASSERT_TRUE(error) << size;
        EXPECT_EQ(error->Message(), "Can't open Data/DeepSky/ds.data");
    }
}

// Losing the index file does not fail the load. Instead, designation lookups fail and indexProblem
// records why.
TEST_F(DeepSkyLoadTest, WithoutAFittingIndexEveryLookupFails) {
    tree.Remove("Data/DeepSky/dsident.data");
    ASSERT_FALSE(LoadCatalogueFiles());
    EXPECT_FALSE(FindDeepSkyObject(DeepSky(), *ParseDesignation("M 31")));
    EXPECT_FALSE(DeepSky().indexProblem.empty());
    // An index naming a record beyond the catalogue, or of a broken size.
    for (Bytes bad : {Bytes().U16(1).I16(224).I16(0).U16(0).U32(3), Bytes().U16(1)}) {
        tree.Replace("Data/DeepSky/dsident.data", bad);
        ASSERT_FALSE(LoadCatalogueFiles());
        EXPECT_TRUE(DeepSky().index.empty());
        EXPECT_FALSE(FindDeepSkyObject(DeepSky(), *ParseDesignation("NGC 224")));
    }
}

// IC 5 is found through the second designation of record 1. NGC 4 is in no record, so it is not
// found.
TEST(FindDeepSkyObject, LooksUpTheIndexAndChecksTheRecord) {
    DeepSkyTables t;
    t.records = {DeepSkyFixture(0, 0, {"NGC 1"}, 10), DeepSkyFixture(0, 0, {"NGC 2", "IC 5"}, 20),
                 DeepSkyFixture(0, 0, {"NGC 3"}, 30)};
    // The index is in designation order (code first), so its entries run NGC 1, NGC 2, NGC 3, IC
    // 5. That is why position 2 is NGC 3.
    t.index = BuildDeepSkyIndex(t.records);
    EXPECT_EQ(FindDeepSkyObject(t, {2, 5, 0}), 1u);
    EXPECT_FALSE(FindDeepSkyObject(t, {1, 4, 0}));
    // In the catalogue but left out of the index: not found.
    t.index.erase(t.index.begin() + 2);  // NGC 3
    EXPECT_FALSE(FindDeepSkyObject(t, {1, 3, 0}));
    // An index that does not fit: the primary designations are scanned.
    t.index = {{{1, 3, 0}, 0}};
    // The only entry sends NGC 3 to record 0, which holds NGC 1. The check against the record
    // fails, and the scan finds NGC 3 as the first designation of record 2.
    EXPECT_EQ(FindDeepSkyObject(t, {1, 3, 0}), 2u);
}

// Lookup by name accepts any designation of a record, in any letter case, with or without the
// space. It also accepts the common name with doubled spaces. The display name is the common name
// followed by the first designation in parentheses.
TEST_F(DeepSkyLoadTest, FindsObjectsByAnyDesignationOrCommonName) {
    ASSERT_FALSE(LoadCatalogueFiles());
    for (const char* text : {"M 31", "M31", "m 31", "NGC 224", "ngc224", "PGC 2557",
                             "Andromeda Galaxy", "andromeda  galaxy"}) {
        EXPECT_EQ(FindDeepSkyByName(DeepSky(), text), 0u) << text;
    }
    EXPECT_EQ(FindDeepSkyByName(DeepSky(), "Helix Nebula"), 1u);
    EXPECT_FALSE(FindDeepSkyByName(DeepSky(), "M 32"));
    EXPECT_EQ(DeepSkyCommonName(DeepSky(), 0), "Andromeda Galaxy");
    EXPECT_FALSE(DeepSkyCommonName(DeepSky(), 2));
    EXPECT_EQ(DeepSkyDisplayName(DeepSky(), 0), "Andromeda Galaxy (M 31)");
    EXPECT_EQ(DeepSkyDesignationTexts(DeepSky().records[0]),
              (std::vector<std::string>{"M 31", "NGC 224", "PGC 2557"}));
}

// The personal names file alternates a name line with a designation line. "Great Nebula" replaces
// the fixture's common name for record 0. The pair with "XYZ 12" cannot be read, so it is listed,
// but reading continues and "Fog" still reaches record 2. The original common name still finds
// record 0.
TEST_F(DeepSkyLoadTest, PersonalNamesComeFirstAndUnreadableOnesAreReported) {
    tree.dir.Write("User/dsnames.data",
                   std::string_view("Great Nebula\nM 31\nNowhere\nXYZ 12\nFog\nLDN 1622\n"));
    ASSERT_FALSE(LoadCatalogueFiles());
    EXPECT_EQ(DeepSkyCommonName(DeepSky(), 0), "Great Nebula");
    EXPECT_EQ(DeepSkyCommonName(DeepSky(), 2), "Fog");  // read after the bad pair
    EXPECT_EQ(DeepSky().unreadableNames, std::vector<std::string>{"XYZ 12"});
    EXPECT_EQ(FindDeepSkyByName(DeepSky(), "Andromeda Galaxy"), 0u);
}

// Each comma-separated item becomes a "* ... \n" line. Within an item, the abbreviation tried
// first in file order wins, so "vF" beats "v". Once a character matches no abbreviation, the rest
// of the item is copied unchanged: in "pS" the S stays, and after "vFE" the " x7" is kept. Empty
// items between commas give no line.
TEST(Dreyer, TheFirstMatchingAbbreviationWinsAndTheRestIsKept) {
    const DreyerTable table = ParseDreyerText(
        "vF\nvery faint\nv\nvery\nF\nfaint\nbM\nbrighter in the middle\n"
        "S\nsmall\nR\nround\nE\nextended\n");
    EXPECT_EQ(ExpandDreyerText(table, "vF, S, R, bM"),
              "* very faint \n* small \n* round \n* brighter in the middle \n");
    EXPECT_EQ(ExpandDreyerText(table, "vFE x7,,pS"), "* very faint extended x7 \n* pS \n");
}

// An empty abbreviation would match at every position without consuming input, so it is dropped.
// "S" has no expansion line after it, so it is dropped too.
TEST(Dreyer, AnEmptyAbbreviationIsSkippedAndNeverLoops) {
    const DreyerTable table = ParseDreyerText("\nnothing\nF\nfaint\nS\n");
    ASSERT_EQ(table.size(), 1u);  // the empty one and the unpaired last line dropped
    EXPECT_EQ(ExpandDreyerText(table, "F"), "* faint \n");
}

// Description files come in four-line groups: key, "-", abbreviated text, notes. The leading group
// of 400-character lines checks that groups are counted by whole lines whatever their length. The
// output shows the raw text, then its expansion, then the notes, each under its heading.
TEST(Dreyer, DescriptionsKeepTheirFourLineRhythmWhateverTheLineLength) {
    const DreyerTable table = ParseDreyerText("F\nfaint\n");
    // A key line far longer than any buffer, then the object wanted.
    const std::string longLine(400, 'x');
    const std::string file = longLine + "\n-\n" + longLine + "\n" + longLine + "\n" +
                             "NGC224\n-\nF\nthe notes\n" + "NGC225\n-\n\n\n";
    std::string out;
    AppendDescription(table, file, "NGC224", "Description", "Notes", out);
    EXPECT_EQ(out, "Description\nF\n* faint \n\nNotes\nthe notes\n\n");
    out.clear();
    // Empty description and notes lines give no section.
    AppendDescription(table, file, "NGC225", "Description", "Notes", out);
    EXPECT_EQ(out, "");
}

// Record 0 carries M 31, NGC 224 and PGC 2557, and its description comes from the Messier entry
// rather than the NGC one. The Messier entry has an empty notes line, so no notes section appears.
// Record 2 matches neither file and gets nothing.
TEST_F(DeepSkyLoadTest, DescriptionsComeFromTheFileOfTheChosenCatalogue) {
    ASSERT_FALSE(LoadCatalogueFiles());
    const auto dir = tree.dir.Path() / "Data/DeepSky";
    // No description files: no description, no failure.
    EXPECT_EQ(DeepSkyDescription(DeepSky(), DeepSky().records[0], dir, "D", "N"), "");
    tree.dir.Write("Data/DeepSky/messierstring.data", std::string_view("M31\n-\nvB\n\n"));
    tree.dir.Write("Data/DeepSky/ngcstring.data", std::string_view("NGC224\n-\nngc text\n\n"));
    EXPECT_EQ(DeepSkyDescription(DeepSky(), DeepSky().records[0], dir, "D", "N"),
              "D\nvB\n* vB \n\n");
    EXPECT_EQ(DeepSkyDescription(DeepSky(), DeepSky().records[2], dir, "D", "N"), "");
}

// With every correction off, the catalogue position passes through unchanged.
TEST(DeepSkyToBodyState, GivesTheCataloguePlaceAndSizesWithoutCorrections) {
    const astro::ScopedCorrections none(
        astro::CorrectionSettings{false, false, false, false, false, false, false, false, false});
    const astro::InstantContext context;
    solar::BodyState body;
    body.context = &context;
    // The arguments are right ascension, declination, designations, magnitude in tenths (34), the
    // two axes in arcseconds, and the position angle.
    const DeepSkyRecord r = DeepSkyFixture(10.6847, 41.2687, {"M 31"}, 34, 11347, 3701, 35);
    DeepSkyToBodyState(body, r);
    EXPECT_DOUBLE_EQ(body.rightAscension, r.ra);
    EXPECT_DOUBLE_EQ(body.declination, r.dec);
    // The magnitude is stored in tenths, so 34 becomes 3.4. The axes are converted from arcseconds
    // to radians, so scaling back gives 11347 and 3701.
    EXPECT_NEAR(body.magnitude, 3.4, 1e-12);
    EXPECT_NEAR(body.equatorialDiameter * astro::kArcsecondsPerRadian, 11347, 1e-9);
    EXPECT_NEAR(body.polarDiameter * astro::kArcsecondsPerRadian, 3701, 1e-9);
}

}  // namespace
}  // namespace vantor::catalog
