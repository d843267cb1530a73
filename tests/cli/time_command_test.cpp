// vantor-cli time: the JSON and plain reports and the faults of its arguments.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_command.h"

namespace vantor::test {
namespace {

// Runs time with --json plus the given options and parses standard output. A nonzero status fails
// the test through EXPECT, but the output is still parsed.
nlohmann::json TimeJson(const std::vector<std::string>& options) {
    std::vector<std::string> args{"time", "--json"};
    args.insert(args.end(), options.begin(), options.end());
    const CommandResult r = RunCli(args);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

TEST(TimeCommand, J2000AtGreenwich) {
    const auto j = TimeJson({"--utc", "2000-01-01T12:00:00", "--lon", "0"});
    // J2000.0 exactly, given in UT.
    EXPECT_DOUBLE_EQ(j["jd_ut"].get<double>(), 2451545.0);
    // ERFA gmst82 and gmst82 + eqeq94 (python3-erfa 2.0.0.1): 280.460618375°
    // and 280.457070500°; nut80 and obl80: Δψ = −13.923", Δε = −5.774",
    // ε0 = 84381.448".
    EXPECT_NEAR(j["gmst_deg"].get<double>(), 280.460618375, 1e-5);
    EXPECT_NEAR(j["gast_deg"].get<double>(), 280.457070500, 1e-5);
    // At longitude 0 the local sidereal time equals GAST.
    EXPECT_NEAR(j["lst_deg"].get<double>(), 280.457070500, 1e-5);
    EXPECT_NEAR(j["nutation_lon_arcsec"].get<double>(), -13.923, 0.001);
    EXPECT_NEAR(j["nutation_obl_arcsec"].get<double>(), -5.774, 0.001);
    EXPECT_NEAR(j["mean_obliquity_deg"].get<double>(), 84381.448 / 3600.0, 1e-9);
    // GAST minus GMST is -0.003547875 degrees; at 240 s per degree that is -0.8515 s.
    EXPECT_NEAR(j["equation_of_equinoxes_s"].get<double>(), -0.8516, 0.0005);
    EXPECT_NEAR(j["delta_t"].get<double>(), 63.83, 0.02);  // observed, USNO
    // 63.83 s is 0.000739 days added to the UT Julian date.
    EXPECT_NEAR(j["jd_tt"].get<double>(), 2451545.0 + 63.83 / 86400.0, 1e-6);
    EXPECT_EQ(j["utc"], "2000-01-01T12:00:00");
}

TEST(TimeCommand, LongitudeMovesLocalSiderealTime) {
    const auto j = TimeJson({"--utc", "2000-01-01T12:00:00", "--lon", "-75"});
    // West longitude is negative and is added as given, so GAST drops by 75 degrees.
    EXPECT_NEAR(j["lst_deg"].get<double>(), 280.457070500 - 75.0, 1e-5);
    EXPECT_DOUBLE_EQ(j["lon_deg"].get<double>(), -75.0);
}

TEST(TimeCommand, DeltaTIn2024) {
    const auto j = TimeJson({"--utc", "2024-06-01T00:00:00"});
    EXPECT_GT(j["delta_t"].get<double>(), 69.0);
    EXPECT_LT(j["delta_t"].get<double>(), 70.0);
}

TEST(TimeCommand, TerrestrialTimeInput) {
    // 2024-03-01 00:00:00 TT is ΔT earlier in UT.
    const auto j = TimeJson({"--tt", "2024-03-01T00:00:00"});
    // With --tt the TT Julian date is fixed by the input, and UT is derived from it.
    EXPECT_NEAR(j["jd_tt"].get<double>(), 2460370.5, 1e-9);
    EXPECT_NEAR(j["jd_ut"].get<double>(), 2460370.5 - j["delta_t"].get<double>() / 86400.0, 1e-9);
    // The UTC result is about 69 s before midnight TT.
    EXPECT_EQ(j["utc"], "2024-02-29T23:58:51");
}

TEST(TimeCommand, PlainReport) {
    const CommandResult r = RunCli({"time", "--utc", "2000-01-01T12:00:00", "--lon", "-75"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_NE(r.out.find("2451545.000000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("TDT - UT"), std::string::npos);
    EXPECT_NE(r.out.find("18:41:50.5\""), std::string::npos);       // GMST
    // Local time follows GAST: 280.457070500 / 15 is 18:41:49.7, minus 5 h. GMST shows 18:41:50.5
    // because it lacks the 0.85 s equation of the equinoxes.
    EXPECT_NE(r.out.find("13:41:49.7\""), std::string::npos);       // local, 75° west
    // 84381.448" is 23.439291 degrees, printed as 23°26'21.4".
    EXPECT_NE(r.out.find("23\u00B026'21.4\""), std::string::npos);  // mean obliquity
    EXPECT_NE(r.out.find("75\u00B000'00.0\" W"), std::string::npos);
}

TEST(TimeCommand, NowByDefault) {
    const auto j = TimeJson({});
    // 2459945.5 is the start of 2023 as a Julian date, so the default instant is the current time.
    EXPECT_GT(j["jd_ut"].get<double>(), 2459945.5);  // after 2023
}

TEST(TimeCommand, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Invalid dates (29 February 2023, month 13), a rejected 1582 date, a non-number or
    // out-of-range longitude, and --utc with --tt together, where the message names --tt.
    const Case cases[] = {
        {{"time", "--utc", "2023-02-29T00:00:00"}, "--utc"},
        {{"time", "--tt", "1582-10-10T00:00:00"}, "--tt"},
        {{"time", "--utc", "2000-13-01"}, "--utc"},
        {{"time", "--lon", "east"}, "--lon"},
        {{"time", "--lon", "400"}, "--lon"},
        {{"time", "--utc", "2000-01-01", "--tt", "2000-01-01"}, "--tt"},
    };
    for (const Case& c : cases) {
        const CommandResult r = RunCli(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // A usage error prints nothing to standard output.
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace vantor::test
