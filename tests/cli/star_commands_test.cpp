// The constellation and search commands: plain and JSON output, malformed
// arguments, and missing or damaged catalogue files.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "catalog/catalogue_fixtures.h"
#include "support/data_tree.h"
#include "support/run_command.h"

namespace vantor::test {
namespace {

TEST(ConstellationCommand, NamesTheConstellationOfAPosition) {
    // The position lies in Canis Major, so the plain form prints only the abbreviation and a
    // newline.
    auto r = RunCli({"constellation", "--ra", "101.287", "--dec", "-16.716"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, "CMa\n");
    // With --json the same lookup reports both the abbreviation and the full name, here for a
    // place near the south celestial pole.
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

// Each case either lacks an argument, gives a non-number, or is out of range (right ascension
// above 360, declination above 90). The run must end with status 2 and an error that names the
// faulty option.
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
        // Exactly one newline, so the fault is reported as a single line and nothing more.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Runs search against the small fixture tree rather than the generated data, so the results depend
// only on the fixture catalogues.
class SearchCommand : public ::testing::Test {
  protected:
    CommandResult Search(std::vector<std::string> args) {
        // The global --progdir and the subcommand name go in front, ahead of the caller's search
        // text and options.
        args.insert(args.begin(), {"--progdir", tree.dir.Path().string(), "search"});
        return RunCli(args);
    }
    // gtest builds a new fixture object for each test, so each test gets its own tree.
    FixtureTree tree;
};

TEST_F(SearchCommand, ListsRankedMatchesOfEveryKind) {
    auto r = Search({"Sir"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Only the first line is compared: name, designations in parentheses, magnitude to one
    // decimal, and the bracketed 21 1. That pair matches the kind and index the data-tree test
    // below expects for Sirius in JSON.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Sirius  (α CMa, 9 CMa)  0.0 mag  [21 1]");
    r = Search({"ngc", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    auto json = nlohmann::json::parse(r.out);
    ASSERT_EQ(json["results"].size(), 2u);
    // Both NGC objects begin with the text; the brighter leads.
    EXPECT_EQ(json["results"][0]["kind"], 30);
    EXPECT_EQ(json["results"][0]["index"], 0);
    EXPECT_EQ(json["results"][0]["name"], "Andromeda Galaxy");
    // Designations come back as a JSON array, and their order is checked exactly.
    EXPECT_EQ(json["results"][0]["designations"], nlohmann::json({"M 31", "NGC 224", "PGC 2557"}));
    EXPECT_EQ(json["results"][0]["magnitude"], 3.4);
    EXPECT_EQ(json["results"][1]["index"], 1);
    r = Search({"LDN 1622", "--json"});
    json = nlohmann::json::parse(r.out);
    // An object with no magnitude gives JSON null rather than a missing key or zero.
    EXPECT_TRUE(json["results"][0]["magnitude"].is_null());
    r = Search({"a", "--limit", "1", "--json"});
    // --limit 1 cuts the result list to one entry.
    EXPECT_EQ(nlohmann::json::parse(r.out)["results"].size(), 1u);
    r = Search({"Nothing"});
    EXPECT_EQ(r.exitStatus, 0);
    // No match is not an error: status 0 and one line that quotes the search text.
    EXPECT_EQ(r.out, "Nothing matches \"Nothing\".\n");
    r = Search({"a", "--limit", "-1"});
    // A negative limit is a usage error.
    EXPECT_EQ(r.exitStatus, 2);
}

// A missing file and a file too short to be a catalogue both end with status 20 and the same
// message, which names the relative data path.
TEST_F(SearchCommand, MissingOrDamagedCatalogueEndsWithStatus20) {
    tree.Remove("Data/mw.data");
    auto r = Search({"Sir"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/mw.data"), std::string::npos) << r.err;
    // A five-byte file replaces the catalogue, so it exists but cannot be read as one.
    tree.dir.Write("Data/mw.data", std::string_view("short"));
    r = Search({"Sir"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/mw.data"), std::string::npos) << r.err;
}

TEST_F(SearchCommand, NeedsOneText) {
    // Zero texts and two texts are both rejected; search takes exactly one. Each fault is a
    // one-line usage error with status 2.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        const auto r = Search(args);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// On the generated data tree: the real names.
TEST(SearchCommandOnData, FindsTheBrightStars) {
    // Uses the generated data tree under VANTOR_BUILD_PROGDIR rather than the fixture.
    VANTOR_NEEDS_DATA_FILE("Data/info.data");
    // The proper name, the Bayer designation in Latin or Greek letters in any case, and four
    // catalogue numbers must all rank Sirius first.
    for (const char* text :
         {"Sirius", "alpha CMa", "α cma", "HIP 32349", "HD 48915", "SAO 151881", "HR 2491"}) {
        const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "search", text, "--json"});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const auto json = nlohmann::json::parse(r.out);
        ASSERT_FALSE(json["results"].empty()) << text;
        EXPECT_EQ(json["results"][0]["kind"], 21) << text;
        EXPECT_EQ(json["results"][0]["index"], 1) << text;
        EXPECT_EQ(json["results"][0]["name"], "Sirius") << text;
    }
}

}  // namespace
}  // namespace vantor::test

namespace vantor::test {
namespace {

TEST(StarPositionCommand, NamesProperNamesDesignationsAndNumbersTheSameStar) {
    VANTOR_NEEDS_DATA_FILE("Data/stars.data");
    VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
    // Every spelling, including the numeric form star:1, must resolve to star number 1.
    for (const char* name : {"Sirius", "α CMa", "Alpha CMa", "alpha cma", "9 CMa", "star:1"}) {
        const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "position", name, "--utc",
                               "2024-01-01T00:00:00", "--json"});
        ASSERT_EQ(r.exitStatus, 0) << name << ": " << r.err;
        const auto json = nlohmann::json::parse(r.out);
        EXPECT_EQ(json["star_number"], 1) << name;
        // The label joins the Flamsteed number, the Bayer letter and the proper name.
        EXPECT_EQ(json["object"], "9 α Sirius") << name;
    }
}

TEST(StarPositionCommand, ReportsTheStarsData) {
    VANTOR_NEEDS_DATA_FILE("Data/stars.data");
    VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
    const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "position", "Sirius", "--utc",
                           "2024-01-01T00:00:00", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    // Hipparcos (new reduction) as carried by the Stellarium package: parallax
    // 379.21 mas, proper motion -546.01 and -1223.07 mas/yr, A1V.
    EXPECT_NEAR(json["parallax_mas"].get<double>(), 379.21, 0.01);
    // 1000 / 379.21 mas gives 2.637 pc; times 3.2616 ly per pc, that is 8.60 light years.
    EXPECT_NEAR(json["distance_ly"].get<double>(), 8.60, 0.01);
    EXPECT_EQ(json["spectral_type"], "A1");
    EXPECT_EQ(json["temperature_k"], 10650);
    EXPECT_EQ(json["constellation"], "CMa");
    // -1223.07 mas per year is -1.22307 arcseconds per year.
    EXPECT_NEAR(json["pm_dec_arcsec_per_year"].get<double>(), -1.22307, 0.0001);
    // pmRA* / cos(Dec) in seconds of time: -546.01 mas / cos(-16.716) / 15000.
    EXPECT_NEAR(json["pm_ra_s_per_year"].get<double>(), -0.0380, 0.0001);
    EXPECT_EQ(json["names"][0]["proper_name"], "Sirius");
    EXPECT_NEAR(json["magnitude"].get<double>(), -1.5, 1e-9);
    // For altitude, luminosity and absolute magnitude only the key's presence is checked.
    EXPECT_TRUE(json.contains("alt_deg"));
    EXPECT_TRUE(json.contains("luminosity"));
    EXPECT_TRUE(json.contains("absolute_magnitude"));

    // A star without a name, a parallax or a spectral type.
    const auto faint = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "position", "star:1000000",
                               "--utc", "2024-01-01T00:00:00", "--json"});
    ASSERT_EQ(faint.exitStatus, 0) << faint.err;
    const auto plain = nlohmann::json::parse(faint.out);
    // With no names, the label falls back to "star" and the number.
    EXPECT_EQ(plain["object"], "star 1000000");
    EXPECT_TRUE(plain["names"].empty());
    // Missing values are JSON null, not absent keys and not zero.
    EXPECT_TRUE(plain["parallax_mas"].is_null());
    EXPECT_TRUE(plain["spectral_type"].is_null());
}

TEST(StarPositionCommand, BadStarNumbersAreUsageErrors) {
    VANTOR_NEEDS_DATA_FILE("Data/stars.data");
    VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
    // Zero, non-digits, an empty number, trailing letters, a number past the catalogue and an
    // unknown name are all usage errors. Each gives a single message line that repeats the name as
    // given.
    for (const char* name :
         {"star:0", "star:x", "star:", "star:12x", "star:99999999", "Nosuchstar"}) {
        const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "position", name});
        EXPECT_EQ(r.exitStatus, 2) << name;
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(StarPositionCommand, WithoutTheCatalogueEndsWithStatus20) {
    // An empty directory as --progdir, so none of the catalogue files exist.
    TempDir empty;
    const auto r = RunCli({"--progdir", empty.Path().string(), "position", "Sirius"});
    EXPECT_EQ(r.exitStatus, 20);
    // Although the command is position, the message names Data/info.data.
    EXPECT_NE(r.err.find("Can't open Data/info.data"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantor::test
