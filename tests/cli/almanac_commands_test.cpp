// The almanac commands of vantor-cli: riseset, calendar, eclipses and
// meteors; their JSON contract and the faults of their arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.h"

namespace vantor::test {
namespace {

class AlmanacCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/DE404")) {
            GTEST_SKIP() << "no generated data tree";
        }
    }

    static nlohmann::json Json(std::vector<std::string> args) {
        args.push_back("--json");
        const CommandResult r = RunCli(args);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return r.exitStatus == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
    }
};

// Reykjavik on the June solstice of 2024: the Sun sets 4 minutes after
// midnight and rises at 02:55; nautical twilight lasts all night (Swiss
// Ephemeris swe_rise_trans: set 00:04.06, rise 02:55.16).
TEST_F(AlmanacCommands, RiseSetOfTheSunInReykjavik) {
    const auto j = Json({"riseset", "sun", "--date", "2024-06-21", "--lat", "64.15", "--lon",
                         "-21.94", "--height", "20"});
    EXPECT_EQ(j["status"], "normal");
    EXPECT_EQ(j["set"], "00:04");
    EXPECT_EQ(j["rise"], "02:55");
    EXPECT_TRUE(j["twilight_begin"].is_null());
    EXPECT_TRUE(j["twilight_end"].is_null());
    EXPECT_NEAR(j["set_jd_ut"].get<double>(), 2460482.5 + 4.06 / 1440.0, 0.5 / 1440.0);
    // Rising in the north-north-east, setting in the north-north-west.
    EXPECT_NEAR(j["rise_azimuth_deg"].get<double>(), 20.0, 2.0);
    EXPECT_NEAR(j["set_azimuth_deg"].get<double>(), 340.0, 2.0);
}

// Civil twilight begins later and ends earlier than astronomical twilight;
// the zone moves the clock, not the events.
TEST_F(AlmanacCommands, TwilightDepthsAndZone) {
    const std::vector<std::string> cairo{"riseset", "Sun",   "--date", "2024-03-10",
                                         "--lat",   "30.04", "--lon",  "31.24"};
    auto civil = cairo, astronomical = cairo, zoned = cairo;
    civil.insert(civil.end(), {"--twilight", "civil"});
    astronomical.insert(astronomical.end(), {"--twilight", "astronomical"});
    zoned.insert(zoned.end(), {"--zone", "2"});
    const auto c = Json(civil), a = Json(astronomical), z = Json(zoned), n = Json(cairo);
    EXPECT_GT(c["twilight_begin_jd_ut"].get<double>(),
              a["twilight_begin_jd_ut"].get<double>() + 0.01);
    EXPECT_LT(c["twilight_end_jd_ut"].get<double>(), a["twilight_end_jd_ut"].get<double>() - 0.01);
    EXPECT_NEAR(z["rise_jd_ut"].get<double>(), n["rise_jd_ut"].get<double>(), 1e-6);
    EXPECT_EQ(z["rise"].get<std::string>().substr(0, 2), "06");
    EXPECT_EQ(n["rise"].get<std::string>().substr(0, 2), "04");
}

TEST_F(AlmanacCommands, RiseSetRefusesBadArguments) {
    const std::vector<std::vector<std::string>> bad = {
        {"riseset", "sun"},
        {"riseset", "sun", "--date", "2024-02-30"},
        {"riseset", "sun", "--date", "2024-02-03", "--zone", "15"},
        {"riseset", "sun", "--date", "2024-02-03", "--twilight", "deep"},
        {"riseset", "vulcan", "--date", "2024-02-03"},
        {"riseset", "earth", "--date", "2024-02-03"},
        {"riseset", "sun", "--date", "2024-02-03", "--pressure", "5000"},
    };
    for (const auto& args : bad) {
        const CommandResult r = RunCli(args);
        EXPECT_EQ(r.exitStatus, 2) << args.back();
        EXPECT_FALSE(r.err.empty());
    }
}

}  // namespace
}  // namespace vantor::test
