// vantor-cli message: catalogue texts from the command line.
#include <gtest/gtest.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

// A program directory with a small English and German catalogue.
class MessageCommand : public ::testing::Test {
  protected:
    // The English catalogue holds 10, 11 and 601, while the German one holds only 10. That gap
    // lets a German run show that a number missing from its own language falls back to the English
    // text.
    void SetUp() override {
        dir_.Write("Catalogs/english/Vantor3.catalog",
                   "10 = Solar eclipse\n11 = Lunar eclipse\n601 = AU\n");
        dir_.Write("Catalogs/deutsch/Vantor3.catalog", "10 = Sonnenfinsternis\n");
    }
    // Each test passes only the arguments of the message command itself. The program directory and
    // the command word are put in front, so the given arguments follow them in order.
    CommandResult Run(std::vector<std::string> args, std::vector<std::string> environment = {}) {
        args.insert(args.begin(), {"--progdir", dir_.Path().string(), "message"});
        // Empty LC_ALL and LANGUAGE entries are appended after the caller's entries. That leaves
        // the LANG chosen by each test as the only language setting it gives.
        environment.push_back("LC_ALL=");
        environment.push_back("LANGUAGE=");
        return RunCli(args, environment);
    }
    TempDir dir_;
};

// de_DE selects the deutsch catalogue, and 11 comes out in English because that catalogue lacks
// it. C.UTF-8 selects english, and --language deutsch wins over LANG.
TEST_F(MessageCommand, PrintsTextsInTheUsersLanguage) {
    auto r = Run({"10", "11"}, {"LANG=de_DE.UTF-8"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "Sonnenfinsternis\nLunar eclipse\n");
    r = Run({"10"}, {"LANG=C.UTF-8"});
    EXPECT_EQ(r.out, "Solar eclipse\n");
    r = Run({"10", "--language", "deutsch"}, {"LANG=C.UTF-8"});
    EXPECT_EQ(r.out, "Sonnenfinsternis\n");
}

// The JSON is checked by substring, not parsed, so field order and spacing are free. The catalogue
// must be named by its full path under the program directory.
TEST_F(MessageCommand, JsonNamesLanguageAndCatalogue) {
    const auto r = Run({"601", "--json"}, {"LANG=en_GB.UTF-8"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string catalogue = (dir_.Path() / "Catalogs/english/Vantor3.catalog").string();
    for (const std::string& expected :
         std::vector<std::string>{R"("language": "english")", R"("catalogue": ")" + catalogue + '"',
                                  R"("number": 601)", R"("text": "AU")"}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << " in " << r.out;
    }
}

// The cases are: no number, a word, a negative number, 4294967296 (2^32, one past the 32-bit
// unsigned range) and a language name that climbs out of Catalogs. Each must end with status 2 and
// exactly one line on stderr.
TEST_F(MessageCommand, ArgumentFaultsGiveStatusTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"ten"}, {"-1"}, {"4294967296"}, {"10", "--language", "../x"}}) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitStatus, 2) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// With the whole Catalogs folder gone, the error must name the english catalogue path it tried.
// Status 20 is kept apart from argument faults.
TEST_F(MessageCommand, AMissingCatalogueEndsWithStatusTwenty) {
    std::filesystem::remove_all(dir_.Path() / "Catalogs");
    const auto r = Run({"10"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Catalogs/english/Vantor3.catalog"), std::string::npos) << r.err;
}

// The second line lacks '='. The error must name the file and the 1-based line, and it gives the
// same status 20 as a missing catalogue.
TEST_F(MessageCommand, AMalformedCatalogueIsNamedWithItsLine) {
    dir_.Write("Catalogs/english/Vantor3.catalog", "10 = Solar eclipse\n11 Lunar eclipse\n");
    const auto r = Run({"10"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Vantor3.catalog, line 2: expected '='"), std::string::npos) << r.err;
}

// 10 exists but 9999 does not. A number without text gives status 1, which differs from both 2 and
// 20.
TEST_F(MessageCommand, ANumberWithoutTextIsAnError) {
    const auto r = Run({"10", "9999"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("no message 9999"), std::string::npos) << r.err;
}

// The catalogue the build installs into its program directory.
TEST(MessageCommandInstalled, ReadsTheInstalledEnglishCatalogue) {
    // VANTOR_BUILD_PROGDIR is a build-time macro naming the directory the build installs into.
    const std::filesystem::path progdir = VANTOR_BUILD_PROGDIR;
    // The build always installs it.
    ASSERT_TRUE(std::filesystem::exists(progdir / "Catalogs/english/Vantor3.catalog")) << progdir;
    // The environment is given in full here because this test does not go through the fixture's
    // Run.
    const auto r = RunCli({"--progdir", progdir.string(), "message", "679", "767", "1138"},
                          {"LANG=C.UTF-8", "LC_ALL=", "LANGUAGE="});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "Andromeda\nGalaxy\nOther places\n");
}

}  // namespace
}  // namespace vantor::test
