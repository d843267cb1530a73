/*
 * Tests how window sizes are parsed from and formatted to text. It also tests how ChooseScreenMode
 * picks between a stored size, a default derived from the free screen area, and the user's answer
 * through a callback. The store flag of the choice is true only when the user supplied a new size.
 */
#include "shell/screen_mode.h"

#include <gtest/gtest.h>

namespace vantor::shell {
namespace {

TEST(ScreenMode, ParsesSizesAndFullscreen) {
    EXPECT_EQ(ParseScreenMode("1600x1000"), (ScreenMode{1600, 1000, false}));
    // Leading and trailing blanks, spaces around the separator and an upper-case X are tolerated.
    EXPECT_EQ(ParseScreenMode(" 1024 X 768\n"), (ScreenMode{1024, 768, false}));
    // The multiplication sign U+00D7 is accepted as a separator as well.
    EXPECT_EQ(ParseScreenMode("1920\u00d71080"), (ScreenMode{1920, 1080, false}));
    EXPECT_EQ(ParseScreenMode("FullScreen"), (ScreenMode{0, 0, true}));
    EXPECT_EQ(FormatScreenMode({1600, 1000, false}), "1600x1000");
    EXPECT_EQ(FormatScreenMode({0, 0, true}), "fullscreen");
}

TEST(ScreenMode, RefusesWhatIsNoWindowSize) {
    // 639x480 and 640x479 are refused while 640x480 would not be, which marks the smallest size
    // accepted. 20000 is refused as too wide, and text with anything around the size is refused.
    for (const char* text : {"", "1600", "x1000", "1600x", "abcxdef", "1600x1000x3", "-800x600",
                             "639x480", "640x479", "20000x1000", "CYBERVISION:1024x768 16bit"}) {
        EXPECT_EQ(ParseScreenMode(text), std::nullopt) << text;
    }
}

TEST(ScreenMode, AStoredSizeThatFitsIsTaken) {
    bool asked = false;
    // A stored size within a 1920x1050 screen is used without calling the callback, and it is not
    // stored again.
    const auto choice = ChooseScreenMode("1280x800", 1920, 1050, [&] {
        asked = true;
        return std::optional<ScreenMode>();
    });
    EXPECT_FALSE(asked);
    EXPECT_FALSE(choice.store);
    EXPECT_EQ(choice.mode, (ScreenMode{1280, 800, false}));
}

TEST(ScreenMode, WithNothingStoredTheScreenChoosesWithoutAsking) {
    bool asked = false;
    const auto choice = ChooseScreenMode(std::nullopt, 1920, 1050, [&] {
        asked = true;
        return std::optional<ScreenMode>();
    });
    EXPECT_FALSE(asked);
    // With nothing stored, the callback is not called and 1920x1050 of free area gives 1632x892.
    EXPECT_EQ(choice.mode, (ScreenMode{1632, 892, false}));
    // A small screen gets the whole free area rather than more than it has.
    EXPECT_EQ(DefaultScreenMode(800, 560), (ScreenMode{680, 480, false}));
    EXPECT_EQ(DefaultScreenMode(600, 400), (ScreenMode{600, 400, false}));
}

TEST(ScreenMode, AStoredSizeTheScreenCannotHoldAsksTheUser) {
    // 2560x1600 does not fit 1920x1050, so the user is asked. Their 1440x900 is used and marked to
    // be stored.
    auto choice = ChooseScreenMode("2560x1600", 1920, 1050, [] {
        return std::optional<ScreenMode>(ScreenMode{1440, 900});
    });
    EXPECT_TRUE(choice.store);
    EXPECT_EQ(choice.mode, (ScreenMode{1440, 900, false}));
    // Cancelled (or nobody there to answer): the size chosen from the screen.
    choice = ChooseScreenMode("garbage", 1920, 1050, [] { return std::optional<ScreenMode>(); });
    EXPECT_FALSE(choice.store);
    EXPECT_EQ(choice.mode, DefaultScreenMode(1920, 1050));
}

}  // namespace
}  // namespace vantor::shell
