/*
 * Tests how the program directory is resolved and used. A given option is preferred to
 * VANTOR_PROGDIR, and with neither the directory of the running test executable is used. PROGDIR:
 * names are then mapped onto the directory set.
 */
#include "shell/progdir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace vantor::shell {
namespace {

TEST(ProgramDirectory, OptionWinsOverEnvironment) {
    setenv("VANTOR_PROGDIR", "/from/env", 1);
    EXPECT_EQ(ResolveProgramDirectory("/from/option"), "/from/option");
    EXPECT_EQ(ResolveProgramDirectory(std::nullopt), "/from/env");
    // The variable is removed again so that later tests in the process do not see it.
    unsetenv("VANTOR_PROGDIR");
}

TEST(ProgramDirectory, DefaultsToTheExecutablesDirectory) {
    unsetenv("VANTOR_PROGDIR");
    const auto dir = ResolveProgramDirectory(std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(dir / "shell_tests"));
}

TEST(ProgramDirectory, ResolvesProgdirNames) {
    // ProgPath replaces the PROGDIR: prefix with the set directory and leaves an absolute path
    // unchanged.
    SetProgramDirectory("/opt/vantor");
    EXPECT_EQ(ProgPath("PROGDIR:Data/stars.data"), "/opt/vantor/Data/stars.data");
    EXPECT_EQ(ProgPath("/tmp/project.vtp"), "/tmp/project.vtp");
}

}  // namespace
}  // namespace vantor::shell
