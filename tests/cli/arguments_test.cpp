/*
 * Tests the command-line parser against a two-option table in which lon takes a value and json is
 * a flag. ParseArguments splits the words into positionals and options, which the result answers
 * through Positionals, Number and Has. Every fault throws UsageError, whose text names the word at
 * fault. ParseDateTime reads a date with an optional time and carries the option name for its
 * messages.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace vantor::cli {
namespace {

// The bool tells the parser whether the option takes a value, so "--lon" needs one and "--json"
// must not have one.
constexpr OptionSpec kOptions[] = {{"lon", true, ""}, {"json", false, ""}};

TEST(Arguments, ValuesFlagsAndPositionals) {
    const std::vector<std::string> args{"sirius", "--lon", "-12.5", "--json"};
    const auto parsed = ParseArguments(args, kOptions);
    EXPECT_EQ(parsed.Positionals(), std::vector<std::string>{"sirius"});
    EXPECT_DOUBLE_EQ(*parsed.Number("lon"), -12.5);
    EXPECT_TRUE(parsed.Has("json"));
    // A value may also be joined to the option by '=', giving 7 here.
    const std::vector<std::string> inlineForm{"--lon=7"};
    EXPECT_DOUBLE_EQ(*ParseArguments(inlineForm, kOptions).Number("lon"), 7.0);
}

TEST(Arguments, FaultsNameTheArgument) {
    // Number is called as well as ParseArguments, so a fault is caught whether it is raised while
    // parsing or when the value is read; "no error" marks a case that threw nothing.
    const auto message = [](std::vector<std::string> args) {
        try {
            (void)ParseArguments(args, kOptions).Number("lon");
        } catch (const UsageError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message({"--latt", "3"}), "unknown option --latt");
    EXPECT_EQ(message({"--lon"}), "option --lon needs a value");
    EXPECT_EQ(message({"--json=1"}), "option --json takes no value");
    EXPECT_EQ(message({"--lon", "12x"}), "--lon: not a number: \"12x\"");
    // "nan" is refused as a number, like text with trailing letters.
    EXPECT_EQ(message({"--lon", "nan"}), "--lon: not a number: \"nan\"");
}

TEST(Arguments, DateTimes) {
    const auto f = ParseDateTime("2000-01-01T12:00:00", "--utc");
    EXPECT_EQ(f.year, 2000);
    EXPECT_EQ(f.hour, 12);
    // Negative years are accepted, and the seconds may be left out.
    EXPECT_EQ(ParseDateTime("-44-03-15T10:30", "--utc").year, -44);
    EXPECT_EQ(ParseDateTime("1987-06-05", "--utc").hour, 0);
    // Month 13, hour 24, year 0, slashes, trailing text and an empty string are each refused.
    for (const char* bad : {"2000-13-01T00:00:00", "2000-01-01T24:00:00", "0-01-01T00:00:00",
                            "2000/01/01", "2000-01-01T12:00:00junk", ""}) {
        EXPECT_THROW(ParseDateTime(bad, "--utc"), UsageError) << bad;
    }
}

}  // namespace
}  // namespace vantor::cli
