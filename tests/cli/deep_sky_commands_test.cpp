// vantor-cli for the deep sky and the cross-index: position of a deep-sky
// object by any designation or name, and crossid, on fixtures and on the
// generated data tree.
#include <gtest/gtest.h>

#include "support/data_tree.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "catalog/catalogue_fixtures.h"
#include "catalog/cross_index.h"
#include "support/run_command.h"

namespace vantor::test {
namespace {

// True only when the build's program directory holds both the deep-sky catalogue file and the
// DE404 directory; the tests that read the generated tree skip otherwise.
bool HaveDataTree() {
    const std::filesystem::path data = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";
    return std::filesystem::exists(data / "DeepSky/ds.data") &&
           std::filesystem::exists(data / "DE404");
}

// Runs position for one name at the fixed instant 2024-01-01 0h UTC against the build's program
// directory, with the corrections given. On a nonzero exit the failure is recorded and an empty
// object is returned, so the output of a failed run is never parsed.
nlohmann::json PositionOnData(const std::string& name, const std::string& corrections = "none") {
    const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "position", name, "--utc",
                           "2024-01-01T00:00:00", "--corrections", corrections, "--json"});
    EXPECT_EQ(r.exitStatus, 0) << name << ": " << r.err;
    return r.exitStatus == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

// Every spelling must resolve to the object whose first designation is "M 31": Messier with or
// without the space, lower case, NGC, the short N prefix, UGC, PGC, and the common name in either
// case.
TEST(DeepSkyPositionCommand, NamesTheSameObjectByEveryDesignationAndName) {
    if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    for (const char* name : {"M 31", "M31", "m31", "NGC 224", "ngc224", "N 224", "UGC 454",
                             "PGC 2557", "Andromeda Galaxy", "andromeda galaxy"}) {
        const auto json = PositionOnData(name);
        EXPECT_EQ(json["designations"][0], "M 31") << name;
        EXPECT_EQ(json["common_name"], "Andromeda Galaxy") << name;
    }
}

TEST(DeepSkyPositionCommand, ReportsTheObjectsData) {
    if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    // Without corrections the place is the catalogue's J2000 place:
    // RA 10.6847°, Dec +41.2687°, V 3.40, 3.152° x 1.028°, PA 45 in the
    // Stellarium catalogue.
    const auto json = PositionOnData("M 31");
    // The tolerance is 1/3600 degree, one arcsecond, on both axes.
    EXPECT_NEAR(json["ra_deg"].get<double>(), 10.68470, 1.0 / 3600);
    EXPECT_NEAR(json["dec_deg"].get<double>(), 41.26875, 1.0 / 3600);
    EXPECT_EQ(json["type"], "Galaxy");
    // The numeric type_code 0 is expected alongside the type name "Galaxy".
    EXPECT_EQ(json["type_code"], 0);
    EXPECT_DOUBLE_EQ(json["magnitude"].get<double>(), 3.4);
    // The axes are reported in arcminutes: 3.152° × 60 = 189.12′ and 1.028° × 60 = 61.68′, which
    // are the expected figures to one decimal.
    EXPECT_NEAR(json["major_axis_arcmin"].get<double>(), 189.1, 0.02);
    EXPECT_NEAR(json["minor_axis_arcmin"].get<double>(), 61.7, 0.02);
    EXPECT_EQ(json["position_angle_deg"], 45);
    EXPECT_EQ(json["constellation"], "And");
    // Dark nebulae carry an opacity class, not a magnitude.
    EXPECT_TRUE(PositionOnData("LDN 1622")["magnitude"].is_null());
}

TEST(DeepSkyPositionCommand, TheApparentPlaceAgreesWithAnIndependentReduction) {
    if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    // M 31's J2000 place carried to the true equator and equinox of
    // 2024-01-01 0h UT with annual aberration: the geocentric apparent place
    // of PyEphem 4.1.4 (python3-ephem, FixedBody g_ra/g_dec, run once),
    // RA 0h44m02.68s = 11.011165°, Dec +41°24'11.8" = 41.403275°.
    const auto json = PositionOnData("M 31", "precession,nutation,annual");
    // The RA difference is multiplied by cos Dec so it is measured as an arc on the sky. At Dec
    // 41.4°, cos ≈ 0.750, so one arcsecond of arc allows an RA difference of about 1/2700 degree.
    const double cosDec = std::cos(41.403275 * M_PI / 180);
    EXPECT_NEAR((json["ra_deg"].get<double>() - 11.011165) * cosDec, 0.0, 1.0 / 3600);
    EXPECT_NEAR(json["dec_deg"].get<double>(), 41.403275, 1.0 / 3600);
}

// Runs on a small fixture tree, so it needs no skip. Each name must be refused with status 2 and a
// message about deep-sky objects; "Andromeda" shows that part of a common name is not enough to
// match.
TEST(DeepSkyPositionCommand, UnknownNamesAreUsageErrors) {
    FixtureTree tree(100);
    for (const char* name : {"M 32", "XYZ 1", "Andromeda"}) {
        const auto r = RunCli({"--progdir", tree.dir.Path().string(), "position", name});
        EXPECT_EQ(r.exitStatus, 2) << name;
        EXPECT_NE(r.err.find("deep-sky object"), std::string::npos) << r.err;
    }
}

TEST(DeepSkyRiseSetCommand, RisesAndSetsByAnyName) {
    if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    // Greenwich, 2024-01-15 (UT): M 42 rises 16:21, transits 21:57 and sets
    // 03:37 (PyEphem 4.1.4, tools/reference/pyephem_riseset_deepsky.py);
    // M 31 never sets there.
    for (const char* name : {"M 42", "ngc1976", "Great Orion Nebula"}) {
        // riseset takes a date rather than an instant. The times are compared as HH:MM text, so
        // they must match the reference to the minute.
        const auto r = RunCli(
            {"--progdir", VANTOR_BUILD_PROGDIR, "riseset", name, "--date", "2024-01-15", "--json"});
        ASSERT_EQ(r.exitStatus, 0) << name << ": " << r.err;
        const auto json = nlohmann::json::parse(r.out);
        // The heading pairs the common name with the Messier designation, whichever of the three
        // names was typed.
        EXPECT_EQ(json["object"], "Great Orion Nebula (M 42)") << name;
        EXPECT_EQ(json["rise"], "16:21") << name;
        EXPECT_EQ(json["transit"], "21:57") << name;
        EXPECT_EQ(json["set"], "03:37") << name;
    }
    // A circumpolar object reports a status field instead of times, and only that status is
    // checked.
    const auto r = RunCli(
        {"--progdir", VANTOR_BUILD_PROGDIR, "riseset", "M 31", "--date", "2024-01-15", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["status"], "never_sets");
}

// Only the top-ranked result is checked. Each case pairs the typed text with the kind code and a
// name fragment that the first result must have.
TEST(SearchCommandOnData, RanksObjectsOfEveryKind) {
    if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    struct Case {
        const char* text;
        int kind;
        const char* name;
    };
    std::vector<Case> cases = {{"M 31", 30, "Andromeda Galaxy"},
                               {"ngc7293", 30, "Helix Nebula"},
                               {"Sh2-281", 30, "Great Orion Nebula"},
                               {"Mars", 1, "Mars"},
                               {"alpha cma", 21, "Sirius"}};
    // The minor-body case is added only when the orbit data directory was generated, so the test
    // still runs on a tree without it.
    if (std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/Orbits"))
        cases.push_back({"Vesta", 2, "Vesta"});
    for (const Case& c : cases) {
        const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "search", c.text, "--json"});
        ASSERT_EQ(r.exitStatus, 0) << c.text << ": " << r.err;
        const auto json = nlohmann::json::parse(r.out);
        ASSERT_FALSE(json["results"].empty()) << c.text;
        EXPECT_EQ(json["results"][0]["kind"], c.kind) << c.text;
        // find is used rather than equality, so the result's name may carry more than the expected
        // text.
        EXPECT_NE(json["results"][0]["name"].get<std::string>().find(c.name), std::string::npos)
            << c.text << ": " << json["results"][0]["name"];
    }
}

// Each index file is written from exact bytes on the fixture tree, so the lookups in every
// direction meet known numbers rather than generated data.
TEST(CrossIdCommand, FindsTheStarFromEveryNumber) {
    FixtureTree tree(100);
    // Star 1 has SAO 100, HD 200, HIP 7 and HR 3.
    Bytes ppm;
    // One encoded index record fills this 8-byte buffer, and Raw appends it unchanged to the
    // file's bytes.
    std::array<uint8_t, 8> bytes;
    catalog::EncodePpmIndexRecord({0, 100, 200}, bytes);
    ppm.Raw(std::string_view(reinterpret_cast<const char*>(bytes.data()), 8));
    tree.dir.Write("Data/Index/ppm.index", ppm.data);
    tree.dir.Write("Data/Index/ybs.index", Bytes().U32(0).U32(0).U32(100).data);
    tree.dir.Write("Data/Index/hip.index",
                   Bytes().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(200).data);
    // Prepends the fixture's progdir and the subcommand and appends --json, so each case lists
    // only its own selector.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--progdir", tree.dir.Path().string(), "crossid"});
        args.push_back("--json");
        return RunCli(args);
    };
    // A name, a star:N reference and each of the four catalogue options must all land on star 1
    // and report the same numbers; ppm must be null in every case.
    for (const auto& args : {std::vector<std::string>{"Sirius"},
                             {"star:1"},
                             {"--hip", "7"},
                             {"--hd", "200"},
                             {"--sao", "100"},
                             {"--hr", "3"}}) {
        const auto r = run(args);
        ASSERT_EQ(r.exitStatus, 0) << args[0] << ": " << r.err;
        const auto json = nlohmann::json::parse(r.out);
        EXPECT_EQ(json["star_number"], 1) << args[0];
        EXPECT_EQ(json["hip"], 7);
        EXPECT_EQ(json["hd"], 200);
        EXPECT_EQ(json["sao"], 100);
        EXPECT_EQ(json["hr"], 3);
        EXPECT_TRUE(json["ppm"].is_null());
    }
    // A number no star has, and numbers outside the catalogue's range.
    EXPECT_TRUE(nlohmann::json::parse(run({"--hip", "8"}).out)["star_number"].is_null());
    // Each of these must give status 2: a HIP number past the catalogue's range, HR 0, a
    // non-numeric SAO, two selectors at once, and no selector at all.
    for (const auto& args : {std::vector<std::string>{"--hip", "120417"},
                             {"--hr", "0"},
                             {"--sao", "x"},
                             {"--hip", "7", "--hd", "200"},
                             {}}) {
        EXPECT_EQ(run(args).exitStatus, 2);
    }
}

// Uses the generated tree, so the real cross-index files are read; Vega is found by name and each
// of its four numbers is checked.
TEST(CrossIdCommand, NamesTheBrightStarsNumbers) {
    if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    // Vega: HIP 91262, HD 172167, SAO 67174, HR 7001 (Yale Bright Star
    // Catalogue, 5th ed.).
    const auto r = RunCli({"--progdir", VANTOR_BUILD_PROGDIR, "crossid", "Vega", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["hip"], 91262);
    EXPECT_EQ(json["hd"], 172167);
    EXPECT_EQ(json["sao"], 67174);
    EXPECT_EQ(json["hr"], 7001);
}

}  // namespace
}  // namespace vantor::test
