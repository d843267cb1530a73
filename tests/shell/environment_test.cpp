/*
 * Tests the per-user variable store, where each variable is a file under <config>/vantor/env.
 * <config> is an absolute XDG_CONFIG_HOME, or else $HOME/.config. A value is the first line of its
 * file, cut at 255 bytes, returned either as an optional string or copied into a caller's char
 * buffer. GetEnvironmentNumber converts that text with TextToInteger. The fixture points
 * XDG_CONFIG_HOME at a fresh temporary directory, and ScopedEnv puts the variables back
 * afterwards.
 */
#include "shell/environment.h"

#include <gtest/gtest.h>

#include <climits>

#include "scoped_env.h"
#include "support/temp_dir.h"

namespace vantor::shell {
namespace {

class Environment : public ::testing::Test {
  protected:
    void SetUp() override { env_.Set("XDG_CONFIG_HOME", dir_.Path().string()); }
    // Gives the file a variable name maps to, such as VT3/Screenmode, so tests can inspect or
    // create it directly.
    std::filesystem::path VariableFile(std::string_view name) const {
        return dir_.Path() / "vantor/env" / name;
    }
    test::TempDir dir_;
    test::ScopedEnv env_;
};

TEST_F(Environment, LivesUnderTheConfigDirectory) {
    EXPECT_EQ(EnvironmentDirectory(), dir_.Path() / "vantor/env");
    env_.Clear("XDG_CONFIG_HOME").Set("HOME", "/home/observer");
    EXPECT_EQ(EnvironmentDirectory(), "/home/observer/.config/vantor/env");
    // A relative XDG_CONFIG_HOME is not valid and is ignored.
    env_.Set("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(EnvironmentDirectory(), "/home/observer/.config/vantor/env");
}

TEST_F(Environment, AnAbsentVariableHasNoValue) {
    EXPECT_EQ(GetEnvironmentVariable(kEnvScreenmode), std::nullopt);
    char buffer[256] = "unchanged";
    // The buffer overload returns -1 for an absent variable and still empties the buffer, so no
    // stale text stays in it.
    EXPECT_EQ(GetEnvironmentVariable(kEnvScreenmode, buffer), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(GetEnvironmentNumber(kEnvToolbar), std::nullopt);
}

TEST_F(Environment, WrittenValuesPersistAndReadBack) {
    ASSERT_TRUE(SetEnvironmentVariable(kEnvScreenmode, "1920x1080 True Color"));
    EXPECT_TRUE(std::filesystem::is_regular_file(VariableFile("VT3/Screenmode")));
    EXPECT_EQ(GetEnvironmentVariable(kEnvScreenmode), "1920x1080 True Color");
    char buffer[256];
    // The buffer overload returns the copied length: 20 characters for "1920x1080 True Color".
    EXPECT_EQ(GetEnvironmentVariable(kEnvScreenmode, buffer), 20);
    EXPECT_STREQ(buffer, "1920x1080 True Color");

    ASSERT_TRUE(SetEnvironmentVariable(kEnvScreenmode, "800x600"));
    EXPECT_EQ(GetEnvironmentVariable(kEnvScreenmode), "800x600");
    // The replacement leaves no temporary files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(VariableFile("VT3")),
                            std::filesystem::directory_iterator()),
              1);
}

// A value is one short line: a huge file (here 300 MB without a line end,
// sparse on disk) is read no further than the value can be long.
TEST_F(Environment, OnlyTheFirstBytesOfAHugeFileAreRead) {
    ASSERT_TRUE(SetEnvironmentVariable(kEnvScreenmode, "1600x1000"));
    // 300u << 20 is 314572800 bytes. resize_file appends zero bytes, so the reader meets no line
    // feed and must stop at its limit.
    std::filesystem::resize_file(VariableFile("VT3/Screenmode"), 300u << 20);
    const auto value = GetEnvironmentVariable(kEnvScreenmode);
    ASSERT_TRUE(value);
    // 255 bytes come back: the nine written characters followed by zero bytes that resize_file
    // appended.
    EXPECT_EQ(value->size(), 255u);
    EXPECT_EQ(value->substr(0, 9), "1600x1000");
}

TEST_F(Environment, AnEmptyValueExists) {
    // Empty is not absent: the value is "" and its number is 0, not nullopt.
    ASSERT_TRUE(SetEnvironmentVariable(kEnvToolbar, ""));
    EXPECT_EQ(GetEnvironmentVariable(kEnvToolbar), "");
    EXPECT_EQ(GetEnvironmentNumber(kEnvToolbar), 0);
}

TEST_F(Environment, TheValueEndsAtTheFirstLineFeed) {
    // Written directly so the file holds a second line, which the reader must leave out.
    dir_.Write("vantor/env/VT3/Toolbar", "1\nsecond line\n");
    EXPECT_EQ(GetEnvironmentVariable(kEnvToolbar), "1");
    EXPECT_EQ(GetEnvironmentNumber(kEnvToolbar), 1);
}

TEST_F(Environment, ALongValueIsCutToTheBuffer) {
    ASSERT_TRUE(SetEnvironmentVariable(kEnvScreenmode, "ABCDEFGHIJ"));
    char buffer[5];
    // Five bytes leave room for four characters and the terminator. The return is the count
    // copied, 4, not the full length of 10.
    EXPECT_EQ(GetEnvironmentVariable(kEnvScreenmode, buffer), 4);
    EXPECT_STREQ(buffer, "ABCD");
}

TEST_F(Environment, NamesThatWouldLeaveTheDirectoryAreRefused) {
    // Each name is empty, is absolute, climbs with "..", holds an empty or "." component, or ends
    // with a slash. All three functions must refuse every one.
    for (const std::string_view name :
         {"", "/etc/passwd", "../outside", "VT3/../../x", "VT3//x", "VT3/", "./VT3", "."}) {
        EXPECT_EQ(EnvironmentVariablePath(name), std::nullopt) << name;
        EXPECT_FALSE(SetEnvironmentVariable(name, "1")) << name;
        EXPECT_EQ(GetEnvironmentVariable(name), std::nullopt) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "outside"));
}

TEST_F(Environment, ADirectoryIsNotAVariable) {
    // A directory at the variable's path is neither read nor overwritten.
    std::filesystem::create_directories(VariableFile("VT3/Backdrop"));
    EXPECT_EQ(GetEnvironmentVariable(kEnvBackdrop), std::nullopt);
    EXPECT_FALSE(SetEnvironmentVariable(kEnvBackdrop, "1"));
}

TEST_F(Environment, NumbersFollowTheTextToIntegerRule) {
    // Leading blanks are skipped and conversion stops at the first non-digit, so "  -12abc" gives
    // -12.
    ASSERT_TRUE(SetEnvironmentVariable(kEnvMouseCoords, "  -12abc"));
    EXPECT_EQ(GetEnvironmentNumber(kEnvMouseCoords), -12);
}

struct IntegerCase {
    std::string_view text;
    int value;
};

class TextToIntegerRule : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(TextToIntegerRule, MatchesTheCLibrary) {
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value);
}

// The values atoi gives for the same texts (within the int range, where
// atoi is defined); beyond it the value is clamped.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToIntegerRule,
    ::testing::Values(IntegerCase{"1", 1}, IntegerCase{"0", 0}, IntegerCase{"", 0},
                      IntegerCase{"yes", 0}, IntegerCase{"42abc", 42}, IntegerCase{" \t\n 7", 7},
                      IntegerCase{"+5", 5}, IntegerCase{"-5", -5}, IntegerCase{"- 5", 0},
                      IntegerCase{"0x10", 0}, IntegerCase{"010", 10}, IntegerCase{"3.9", 3},
                      IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
                      IntegerCase{"99999999999999999999", INT_MAX},
                      IntegerCase{"-99999999999999999999", INT_MIN}));

}  // namespace
}  // namespace vantor::shell
