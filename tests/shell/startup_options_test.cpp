/*
 * Tests ParseStartupCommandLine on both the upper-case keyword switches and the double-dash
 * options. The result converts to true on success and then holds commandLine with the startup
 * options and the extra settings. On failure it converts to false, and fault holds text that names
 * the offending argument.
 */
#include "shell/startup_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::shell {
namespace {

// Takes the arguments by value so braced lists can be passed directly.
StartupCommandLineResult Parse(std::vector<std::string> args) {
    return ParseStartupCommandLine(args);
}

// One accepted command line with the project name and the three flags it must produce.
struct OptionCase {
    std::vector<std::string> args;
    std::string project;
    bool noStartup;
    bool noFlags;
    bool noSounds;
};

class StartupOptionsAccepted : public ::testing::TestWithParam<OptionCase> {};

TEST_P(StartupOptionsAccepted, SetsTheFlagsAndProject) {
    const OptionCase& c = GetParam();
    const auto result = Parse(c.args);
    ASSERT_TRUE(result) << result.fault;
    const StartupOptions& o = result.commandLine->options;
    EXPECT_EQ(o.projectName, c.project);
    EXPECT_EQ(o.noStartupProject, c.noStartup);
    EXPECT_EQ(o.noFlags, c.noFlags);
    EXPECT_EQ(o.noSounds, c.noSounds);
}

INSTANTIATE_TEST_SUITE_P(
    Template, StartupOptionsAccepted,
    // The template's spellings (keywords, aliases, case) are shell/arg_template_test's;
    // here each switch reaches its flag, NOBATTCLOCK none.
    ::testing::Values(
        OptionCase{{}, "", false, false, false}, OptionCase{{"NOSTARTUP"}, "", true, false, false},
        OptionCase{{"NOFLAGS"}, "", false, true, false},
        OptionCase{
            {"NOSOUNDS", "my sky.vantor", "NOBATTCLOCK"}, "my sky.vantor", false, false, true},
        // The Linux spelling of the same switches.
        OptionCase{{"--nostartup", "--noflags", "--nosounds"}, "", true, true, true},
        OptionCase{{"--nso", "/tmp/a.vantor"}, "/tmp/a.vantor", false, false, true},
        // After "--" a name that looks like an option is a file.
        OptionCase{{"--", "-odd.vantor"}, "-odd.vantor", false, false, false}));

TEST(StartupOptions, LinuxOnlyOptions) {
    // The trailing word ns sets noStartupProject, so it is not taken as a project name.
    auto result = Parse({"--progdir", "/opt/vantor", "--quit-after=250", "--trace-startup", "ns"});
    ASSERT_TRUE(result) << result.fault;
    EXPECT_EQ(result.commandLine->progdir, "/opt/vantor");
    EXPECT_EQ(result.commandLine->quitAfterMilliseconds, 250);
    EXPECT_TRUE(result.commandLine->traceStartup);
    EXPECT_TRUE(result.commandLine->options.noStartupProject);

    // Both the --name=value and the --name value forms are accepted. A quit-after of 0 is valid.
    result = Parse({"--progdir=/x", "--quit-after", "0"});
    ASSERT_TRUE(result) << result.fault;
    EXPECT_EQ(result.commandLine->progdir, "/x");
    EXPECT_EQ(result.commandLine->quitAfterMilliseconds, 0);

    EXPECT_TRUE(Parse({"--help"}).commandLine->help);
    EXPECT_TRUE(Parse({"-h"}).commandLine->help);
    EXPECT_TRUE(Parse({"--version"}).commandLine->version);
}

// One refused command line and a piece of text its fault must contain.
struct RefusedCase {
    std::vector<std::string> args;
    std::string faultContains;
};

class StartupOptionsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(StartupOptionsRefused, NamesWhatIsWrong) {
    const auto result = Parse(GetParam().args);
    EXPECT_FALSE(result);
    EXPECT_NE(result.fault.find(GetParam().faultContains), std::string::npos) << result.fault;
}

// The cases are: a misspelt option, a second project name, a switch given a value, FILE with no
// name after it, --progdir without a value or with an empty one, and a quit-after that is not a
// number or is negative.
INSTANTIATE_TEST_SUITE_P(Faults, StartupOptionsRefused,
                         ::testing::Values(RefusedCase{{"--nostartpu"}, "--nostartpu"},
                                           RefusedCase{{"a.vantor", "b.vantor"}, "b.vantor"},
                                           RefusedCase{{"NOSOUNDS=1"}, "NOSOUNDS=1"},
                                           RefusedCase{{"FILE"}, "FILE"},
                                           RefusedCase{{"--progdir"}, "--progdir"},
                                           RefusedCase{{"--progdir="}, "--progdir"},
                                           RefusedCase{{"--quit-after", "soon"}, "soon"},
                                           RefusedCase{{"--quit-after=-5"}, "-5"}));

// The usage text must mention every double-dash switch and the keyword spelling of NOSTARTUP.
TEST(StartupOptions, UsageNamesEverySwitch) {
    const std::string usage = StartupUsage();
    for (const char* word : {"--nostartup", "--noflags", "--nosounds", "--nobattclock", "NOSTARTUP",
                             "--progdir", "--quit-after", "--version"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace vantor::shell
