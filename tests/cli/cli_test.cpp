// The command-line contract that every subcommand shares.
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace vantor::test {
namespace {

// Only substrings are checked, so the help text may change around them; it must succeed and
// mention both the time subcommand and the global --progdir option.
TEST(CliContract, HelpListsCommands) {
    const auto r = RunCli({"--help"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_NE(r.out.find("time"), std::string::npos);
    EXPECT_NE(r.out.find("--progdir"), std::string::npos);
}

// Each list is a different usage fault (an unknown subcommand, an unknown global option, an
// unknown option of a subcommand and an unparseable time), and each must end with status 2 and
// exactly one newline on stderr.
TEST(CliContract, BadArgumentsGiveOneLineAndStatusTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"nosuchcommand"}, {"--bogus"}, {"time", "--bogus"}, {"time", "--utc", "yesterday"}}) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitStatus, 2) << args.back();
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace vantor::test
