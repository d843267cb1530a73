// The constellation and search commands: plain and JSON output, malformed
// arguments, and missing or damaged catalogue files.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "catalog/catalogue_fixtures.h"
#include "support/run_command.h"

namespace vantor::test {
namespace {

TEST(ConstellationCommand, NamesTheConstellationOfAPosition) {
    auto r = RunCli({"constellation", "--ra", "101.287", "--dec", "-16.716"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "CMa\n");
    r = RunCli({"constellation", "--ra", "0", "--dec", "-89", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["abbreviation"], "Oct");
    EXPECT_EQ(json["name"], "Octans");
    // A place referred to another equinox: Dra runs from 9h10m north of
    // +73.5 degrees in B1875.0.
    r = RunCli(
        {"constellation", "--ra", "137.6", "--dec", "74", "--equinox-jd", "2405889.258550475"});
    EXPECT_EQ(r.out, "Dra\n");
}

TEST(ConstellationCommand, MalformedArgumentsNameTheArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    for (const Case& c :
         {Case{{"constellation", "--dec", "10"}, "--ra"},
          Case{{"constellation", "--ra", "10"}, "--dec"},
          Case{{"constellation", "--ra", "x", "--dec", "0"}, "--ra"},
          Case{{"constellation", "--ra", "361", "--dec", "0"}, "--ra"},
          Case{{"constellation", "--ra", "10", "--dec", "91"}, "--dec"},
          Case{{"constellation", "--ra", "10", "--dec", "0", "--equinox-jd", "soon"},
               "--equinox-jd"}}) {
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

class SearchCommand : public ::testing::Test {
  protected:
    CommandResult Search(std::vector<std::string> args) {
        args.insert(args.begin(), {"--progdir", tree.dir.Path().string(), "search"});
        return RunCli(args);
    }
    FixtureTree tree;
};

TEST_F(SearchCommand, ListsMatchingNamedStars) {
    auto r = Search({"Sir"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "9 α Sirius (N13), star 1\n");
    r = Search({"ga", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["matches"].size(), 1u);
    EXPECT_EQ(json["matches"][0]["proper_name"], "Vega");
    EXPECT_EQ(json["matches"][0]["star_number"], 2);
    EXPECT_EQ(json["matches"][0]["plain_name"], "3 Alpha Vega");
    r = Search({"Nothing"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "No named star matches \"Nothing\".\n");
}

TEST_F(SearchCommand, MissingOrDamagedCatalogueEndsWithStatus20) {
    tree.Remove("Data/mw.data");
    auto r = Search({"Sir"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/mw.data"), std::string::npos) << r.err;
    tree.dir.Write("Data/mw.data", std::string_view("short"));
    r = Search({"Sir"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/mw.data"), std::string::npos) << r.err;
}

TEST_F(SearchCommand, NeedsOneText) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        const auto r = Search(args);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// On the generated data tree: the real names.
TEST(SearchCommandOnData, FindsTheBrightStars) {
    if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/info.data")) {
        GTEST_SKIP() << "no generated data tree";
    }
    const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "search", "Sirius", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    ASSERT_FALSE(json["matches"].empty());
    EXPECT_EQ(json["matches"][0]["star_number"], 1);
    EXPECT_EQ(json["matches"][0]["constellation"], "CMa");
    EXPECT_EQ(json["matches"][0]["bayer"], "α");
}

}  // namespace
}  // namespace vantor::test
