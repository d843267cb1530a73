// Chart texts with the named-star file's Greek letters, and the colour
// tables.
#include <gtest/gtest.h>

#include "chart/colours.h"
#include "chart/text.h"

namespace vantor::chart::test {
namespace {

TEST(ChartText, GreekLetterBytesBecomeGreekLetters) {
    EXPECT_EQ(ChartTextToUtf8("\x88 Ori"), "α Ori");
    EXPECT_EQ(ChartTextToUtf8("\x96\x9B\x9F"), "ουω");
    EXPECT_EQ(ChartTextToUtf8("\x99 Sco"), "σ Sco");
    EXPECT_EQ(DecodeChartText("\x9F")[0], U'\u03C9');
}

TEST(ChartText, Utf8PassesAndStrayBytesAreLatin1) {
    EXPECT_EQ(ChartTextToUtf8("Boötes 23°"), "Boötes 23°");
    EXPECT_EQ(ChartTextToUtf8("Alpha \x88"), "Alpha α");
    // A lone Latin-1 letter that does not begin a UTF-8 sequence.
    EXPECT_EQ(ChartTextToUtf8("Gl\xE9"), "Glé");
    EXPECT_EQ(ChartTextToUtf8("\xC3"), "Ã");
    // Outside the Greek range the C1 bytes stay themselves.
    EXPECT_EQ(DecodeChartText("\x87\xA0")[0], U'\u0087');
    EXPECT_EQ(DecodeChartText("\x87\xA0")[1], U'\u00A0');
    EXPECT_EQ(ChartTextToUtf8(""), "");
}

TEST(Colours, NormalTable) {
    const ColourTable t = BuildColourTable(kDefaultPalette, false);
    EXPECT_EQ(t[32], (Rgb{255, 255, 255}));
    EXPECT_EQ(t[33], (Rgb{247, 247, 247}));
    EXPECT_EQ(t[63], (Rgb{7, 7, 7}));
    EXPECT_EQ(t[kBackgroundPen], (Rgb{0, 0, 0}));
    EXPECT_EQ(t[65], (Rgb{64, 0, 64}));
    EXPECT_EQ(t[71], (Rgb{192, 0, 0}));
    EXPECT_EQ(t[PalettePen(kSlotMilkyWay)], (Rgb{8, 8, 16}));
    EXPECT_EQ(t[kTextPen], (Rgb{255, 255, 255}));
}

TEST(Colours, NightModeKeepsTheMeanLevelInRed) {
    const ColourTable t = BuildColourTable(kDefaultPalette, true);
    EXPECT_EQ(t[40], (Rgb{191, 0, 0}));
    EXPECT_EQ(t[68], (Rgb{42, 0, 0}));   // (0 + 128 + 0) / 3
    EXPECT_EQ(t[69], (Rgb{149, 0, 0}));  // (224 + 224 + 0) / 3
    EXPECT_EQ(t[PalettePen(kSlotStarNames)], (Rgb{106, 0, 0}));
    for (const Rgb& c : t) {
        EXPECT_EQ(c.g, 0);
        EXPECT_EQ(c.b, 0);
    }
}

}  // namespace
}  // namespace vantor::chart::test
