// Loading the meteor shower files and finding a day's showers.
#include "events/meteors.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantor::events {
namespace {

// meteor0..meteor2 and meteor4 exist, meteor3 does not: three showers, in
// file order; the fourth is never reached.
TEST(MeteorShowers, ReadsUpToTheFirstGap) {
    test::TempDir dir;
    dir.Write("meteor0.data",
              "Perseids\n12 8 100\nJuly 17 to August 24\nAugust 12\nRA 48, Dec +58\nLine "
              "one.\nLine two.\n");
    dir.Write("meteor1.data", "Lyrids\n22 4\nApril 16 to 25\nApril 22\nRA 271, Dec +34\n");
    dir.Write("meteor2.data", "Twin\n12 8 5\n\n\n\n");
    dir.Write("meteor4.data", "Unreached\n1 1 1\n");
    const std::vector<Meteor> showers = ReadMeteorShowers(dir.Path());
    ASSERT_EQ(showers.size(), 3u);
    EXPECT_EQ(showers[0].name, "Perseids");
    EXPECT_EQ(showers[0].maximumDay, 12);
    EXPECT_EQ(showers[0].maximumMonth, 8);
    EXPECT_EQ(showers[0].hourlyRate, 100);
    EXPECT_EQ(showers[0].text2, "July 17 to August 24");
    EXPECT_EQ(showers[0].text4, "RA 48, Dec +58");
    EXPECT_EQ(showers[0].description, "Line one.\nLine two.\n");
    // A second line with two numbers leaves the rate 0.
    EXPECT_EQ(showers[1].maximumMonth, 4);
    EXPECT_EQ(showers[1].hourlyRate, 0);
    EXPECT_EQ(showers[2].text3, "");
    // Two showers on one day are both found.
    EXPECT_EQ(MeteorsOn(showers, 12, 8), (std::vector<size_t>{0, 2}));
    EXPECT_TRUE(MeteorsOn(showers, 13, 8).empty());
}

TEST(MeteorShowers, NoFilesNoShowers) {
    test::TempDir dir;
    EXPECT_TRUE(ReadMeteorShowers(dir.Path()).empty());
    EXPECT_TRUE(ReadMeteorShowers(dir.Path() / "missing").empty());
}

TEST(MeteorShowers, TextShowsEveryField) {
    Meteor m{"Geminids", "December 4 to 20", "December 14", "RA 112, Dec +33", "Bright.\n", 14, 12,
             120};
    EXPECT_EQ(MeteorText(m),
              "\33c\33b[message 587] Geminids\33n\n\n[message 588]December 4 to 20\n[message 589]"
              "December 14\n[message 590]120/h\n[message 591]RA 112, Dec +33\n\nBright.\n");
}

}  // namespace
}  // namespace vantor::events
