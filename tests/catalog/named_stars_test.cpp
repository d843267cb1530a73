// The named-star file: parsing, display names, Greek letters in plain text
// and UTF-8, and the lookups by star number and by name.
#include "catalog/named_stars.h"

#include <gtest/gtest.h>

#include "catalog/catalogue.h"
#include "catalog/catalogue_fixtures.h"

namespace vantor::catalog {
namespace {

using test::Bytes;
using test::InfoFileBytes;

// When no tables come back, the parse error is shown in the failure message.
NamedStarTables Parse(const Bytes& b) {
    auto result = ParseInfoFile(b.data);
    EXPECT_TRUE(result.tables) << result.error;
    return std::move(*result.tables);
}

// Each record gives a constellation, a star number, and five texts: Flamsteed, Bayer, proper name,
// alias and web address. Each constellation keeps the first and last index of its named stars,
// inclusive: 0 to 1 for constellation 0, and 2 to 2 for constellation 13.
TEST(InfoFileTest, ReadsRecordsTextsAndConstellationRanges) {
    const auto tables =
        Parse(InfoFileBytes({{0, 5, "21", "\x88", "Alpheratz", "Sirrah", "http://x"},
                             {0, 9, "", "\x89", "", "", ""},
                             {13, 1, "9", "\x88", "Sirius", "", ""}}));
    ASSERT_EQ(tables.namedStars.size(), 3u);
    const NamedStar& a = tables.namedStars[0];
    EXPECT_EQ(a.constellation, 0);
    EXPECT_EQ(a.starNumber, 5u);
    EXPECT_EQ(a.flamsteed, "21");
    EXPECT_EQ(a.bayer, "\x88");
    EXPECT_EQ(a.properName, "Alpheratz");
    EXPECT_EQ(a.aliasText, "Sirrah");
    EXPECT_EQ(a.webAddress, "http://x");
    EXPECT_FALSE(tables.namedStars[1].flamsteed);  // an empty text is no text
    EXPECT_FALSE(tables.namedStars[1].webAddress);

    EXPECT_TRUE(tables.constellations[0].hasNamedStars);
    EXPECT_EQ(tables.constellations[0].firstNamedStar, 0u);
    EXPECT_EQ(tables.constellations[0].lastNamedStar, 1u);
    EXPECT_EQ(tables.constellations[13].firstNamedStar, 2u);
    EXPECT_EQ(tables.constellations[13].lastNamedStar, 2u);
    EXPECT_FALSE(tables.constellations[1].hasNamedStars);  // none: an empty range
    EXPECT_EQ(tables.constellations[87].nameA, "Name87");
    EXPECT_EQ(tables.constellations[87].nameB, "N87");
}

TEST(InfoFileTest, BuildsDisplayNames) {
    const auto tables = Parse(InfoFileBytes({{13, 1, "9", "\x88", "Sirius", "", ""},
                                             {13, 2, "", "\x89", "", "", ""},
                                             {13, 3, "", "", "", "", ""},
                                             {13, 4, "17", "", "", "", ""}}));
    EXPECT_EQ(tables.namedStars[0].displayName, "9 \x88 Sirius");
    EXPECT_EQ(tables.namedStars[1].displayName, "\x89 ");  // the trailing space stays
    EXPECT_EQ(tables.namedStars[2].displayName, "??? N13");
    EXPECT_EQ(tables.namedStars[3].displayName, "17 ");
}

// The refused files are: empty, cut three bytes short, a count far beyond the data, a text without
// its terminator, constellation 88 (past the last, 87), and constellation 1 split around
// constellation 2.
TEST(InfoFileTest, RefusesDamagedFiles) {
    const Bytes good = InfoFileBytes({{13, 1, "9", "\x88", "Sirius", "", ""}});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes cut;
    cut.data.assign(good.data.begin(), good.data.end() - 3);
    Bytes hugeCount = good;
    hugeCount.data[0] = 0x7f;
    Bytes unterminated;
    unterminated.U32(1).U16(0).U32(1).Raw("9");
    // The layout is: a 4-byte count, then for each record a 2-byte constellation, a 4-byte star
    // number and five texts.
    Bytes badConstellation;
    badConstellation.U32(1).U16(88).U32(1);
    for (int i = 0; i < 5; ++i) badConstellation.Text("");
    const Bytes scattered = InfoFileBytes({{1, 1, "", "\x88", "", "", ""},
                                           {2, 2, "", "\x88", "", "", ""},
                                           {1, 3, "", "\x89", "", "", ""}});
    for (const Case& c :
         {Case{"empty", Bytes{}}, Case{"cut short", cut}, Case{"huge count", hugeCount},
          Case{"unterminated text", unterminated}, Case{"constellation 88", badConstellation},
          Case{"constellation not together", scattered}}) {
        const auto result = ParseInfoFile(c.bytes.data);
        EXPECT_FALSE(result.tables) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
    }
}

// Bytes 0x88 to 0x9f become Greek letter names. The neighbours 0x87 and 0xa0 pass through
// unchanged.
TEST(GreekLetterTest, PlainTextSpellsTheLettersAndKeepsOtherBytes) {
    EXPECT_EQ(SpellGreekLetters("\x88"), "Alpha");
    EXPECT_EQ(SpellGreekLetters("\x9f"), "Omega");
    EXPECT_EQ(SpellGreekLetters("\x96 \x9b"), "Omikron Ypsilon");
    EXPECT_EQ(SpellGreekLetters("\x87\xa0"), "\x87\xa0");
    // The literal is split so that the "2" is not read as part of the hex escape.
    EXPECT_EQ(SpellGreekLetters("9 \x88"
                                "2 Sirius"),
              "9 Alpha2 Sirius");
}

// The Greek bytes map to Greek letters in UTF-8, and other high bytes map to the Latin-1 character
// with the same value. Going back, a character with no byte becomes '?', or its plain form.
TEST(GreekLetterTest, ConvertsToAndFromUtf8) {
    EXPECT_EQ(CatalogueTextToUtf8("\x88 CMa"), "α CMa");
    EXPECT_EQ(CatalogueTextToUtf8("\x9f\x98\x99"), "ωρσ");
    EXPECT_EQ(CatalogueTextToUtf8("Bel\xe9nos"), "Bel\u00e9nos");
    EXPECT_EQ(Utf8ToCatalogueText("α CMa"), "\x88 CMa");
    EXPECT_EQ(Utf8ToCatalogueText("ρσςτ"), "\x98\x99?\x9a");  // no byte for the final sigma
    // The superscript one becomes the digit 1.
    EXPECT_EQ(Utf8ToCatalogueText("γ¹"),
              "\x8a"
              "1");
    // The counter counts approximated characters: ā becomes a and ’ becomes ', giving 2. ö has its
    // own byte, 0xf6.
    size_t replaced = 0;
    EXPECT_EQ(Utf8ToCatalogueText("Sāmaya’s", &replaced), "Samaya's");
    EXPECT_EQ(replaced, 2u);
    EXPECT_EQ(Utf8ToCatalogueText("Mönch"), "M\xf6nch");
}

// Entries 2 and 4 share star number 5. Entry 3 has no proper name.
class NamedStarLookupTest : public ::testing::Test {
  protected:
    NamedStarTables tables =
        Parse(InfoFileBytes({{13, 1, "9", "\x88", "Sirius", "Dog Star, Canicula", ""},
                             {13, 40, "",
                              "\x89"
                              "1",
                              "Mirzam", "", ""},
                             {51, 5, "3", "\x88", "Vega", "", ""},
                             {61, 8, "", "\x8b", "", "", ""},
                             {83, 5, "", "", "Wega", "", ""}}));
};

// Star 5 appears at entries 2 and 4, and the lookup gives the first. No entry has star number 2.
TEST_F(NamedStarLookupTest, FindNamedStarGivesTheFirstEntryOfAStar) {
    EXPECT_EQ(FindNamedStar(tables, 5), 2u);
    EXPECT_EQ(FindNamedStar(tables, 1), 0u);
    EXPECT_FALSE(FindNamedStar(tables, 2));
}

// The search runs over display names and aliases, but only for entries with a proper name: "ega"
// matches Vega and Wega, and "Dog" matches an alias. Entry 3 is left out even though its Bayer
// letter matches, and the comparison is case-sensitive.
TEST_F(NamedStarLookupTest, SearchMatchesDisplayNamesAndAliasesOfProperlyNamedStars) {
    EXPECT_EQ(SearchNamedStars(tables, "ega"), (std::vector<size_t>{2, 4}));
    EXPECT_EQ(SearchNamedStars(tables, "Dog"), (std::vector<size_t>{0}));
    EXPECT_EQ(SearchNamedStars(tables, "\x88"), (std::vector<size_t>{0, 2}));
    EXPECT_TRUE(SearchNamedStars(tables, "\x8b").empty());    // no proper name
    EXPECT_TRUE(SearchNamedStars(tables, "sirius").empty());  // bytes compared as they are
}

// Name lookup ignores letter case. A Greek letter may be typed in UTF-8 or spelled out, a
// superscript digit counts as the plain digit, and the Flamsteed number also works. Each name in a
// comma-separated alias list counts, as "Canicula" shows.
TEST_F(NamedStarLookupTest, FindStarByNameKnowsNamesAndDesignations) {
    struct Case {
        const char* text;
        std::optional<size_t> expected;
    };
    for (const Case& c :
         {Case{"Sirius", 0}, Case{"sirius", 0}, Case{"α CMa", 0}, Case{"Alpha CMa", 0},
          Case{"alpha cma", 0}, Case{"9 CMa", 0}, Case{"β1 CMa", 1}, Case{"Beta1 CMa", 1},
          Case{"Mirzam", 1}, Case{"α Lyr", 2}, Case{"Delta Peg", 3}, Case{"δ Peg", 3},
          Case{"Canicula", 0}, Case{"Alpha Peg", std::nullopt}, Case{"Nosuchstar", std::nullopt},
          Case{"", std::nullopt}}) {
        EXPECT_EQ(FindStarByName(tables, c.text), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace vantor::catalog
