// The almanac commands of vantor-cli: riseset, calendar, eclipses and
// meteors; their JSON contract and the faults of their arguments.
#include <gtest/gtest.h>

#include "support/data_tree.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.h"

namespace vantor::test {
namespace {

class AlmanacCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/DE404")) {
            VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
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

// April 2024: the phases with the total solar eclipse of the 8th (NASA's
// canon: greatest 18:17 UT; the new moon at 18:21), the April Lyrids.
TEST_F(AlmanacCommands, CalendarOfAMonth) {
    const auto j = Json({"calendar", "--year", "2024", "--month", "4"});
    const auto& events = j["events"];
    bool eclipse = false, lyrids = false;
    for (const auto& e : events) {
        if (e["kind"] == "phase" && e["date"] == "2024-04-08") {
            EXPECT_EQ(e["code"], 1);
            EXPECT_EQ(e["time"], "18:21");
            ASSERT_TRUE(e.contains("eclipse"));
            EXPECT_EQ(e["eclipse"]["kind"], "solar");
            EXPECT_EQ(e["eclipse"]["type_code"], 5);
            EXPECT_EQ(e["eclipse"]["type"], "total");
            eclipse = true;
        }
        if (e["kind"] == "meteor" && e["label"] == "April Lyrids") {
            EXPECT_EQ(e["date"], "2024-04-22");
            lyrids = true;
        }
    }
    EXPECT_TRUE(eclipse);
    EXPECT_TRUE(lyrids);
    // The zone moves the clock: the new moon at 04:21 of the 9th in UTC+10.
    const auto east = Json({"calendar", "--year", "2024", "--month", "4", "--zone", "10"});
    bool seen = false;
    for (const auto& e : east["events"]) {
        if (e["kind"] == "phase" && e["code"] == 1) {
            EXPECT_EQ(e["date"], "2024-04-09");
            EXPECT_EQ(e["time"], "04:21");
            seen = true;
        }
    }
    EXPECT_TRUE(seen);
}

// 2024: the penumbral lunar eclipse of March 25, the total solar eclipse of
// April 8, the partial lunar eclipse of September 18 and the annular solar
// eclipse of October 2 (NASA's canon, Espenak: greatest 18:17:16 UT at
// 25.3° N 104.1° W, 4 min 28 s; annular 7 min 25 s at 22.0° S 114.5° W).
TEST_F(AlmanacCommands, EclipsesOfAYear) {
    const auto j = Json({"eclipses", "--from", "2024-01-01", "--to", "2024-12-31"});
    const auto& list = j["eclipses"];
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]["kind"], "lunar");
    EXPECT_EQ(list[0]["type"], "penumbral");
    EXPECT_TRUE(list[0]["u1_jd_ut"].is_null());
    EXPECT_EQ(list[1]["type"], "total");
    EXPECT_TRUE(list[1]["central"].get<bool>());
    EXPECT_NEAR(list[1]["greatest_lat_deg"].get<double>(), 25.3, 0.2);
    EXPECT_NEAR(list[1]["greatest_lon_deg"].get<double>(), -104.1, 0.2);
    EXPECT_NEAR(list[1]["central_duration_s"].get<double>(), 268.0, 10.0);
    EXPECT_EQ(list[2]["type"], "partial");
    EXPECT_FALSE(list[2]["u1_jd_ut"].is_null());
    EXPECT_TRUE(list[2]["u2_jd_ut"].is_null());
    EXPECT_EQ(list[3]["type"], "annular");
    EXPECT_NEAR(list[3]["central_duration_s"].get<double>(), 445.0, 10.0);
}

TEST_F(AlmanacCommands, EclipseMapIsDrawn) {
    const std::string out = std::string(::testing::TempDir()) + "/eclipse_map_test.png";
    const CommandResult r = RunCli({"eclipses", "--map", "2024-04-08", "--out", out});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(std::filesystem::file_size(out) > 10000);
    std::filesystem::remove(out);
    EXPECT_EQ(RunCli({"eclipses", "--map", "2024-04-09", "--out", out}).exitStatus, 2);
    EXPECT_EQ(RunCli({"eclipses", "--from", "2024-05-01", "--to", "2024-04-01"}).exitStatus, 2);
}

TEST_F(AlmanacCommands, MeteorShowersOfAYear) {
    const auto j = Json({"meteors", "--year", "2025"});
    ASSERT_EQ(j["showers"].size(), 44u);
    bool perseids = false;
    for (const auto& s : j["showers"]) {
        if (s["name"] == "Perseids") {
            // The IMO's calendar: maximum August 12/13, ZHR 100.
            EXPECT_EQ(s["maximum"], "2025-08-12");
            EXPECT_EQ(s["zhr"], 100);
            perseids = true;
        }
    }
    EXPECT_TRUE(perseids);
}

}  // namespace
}  // namespace vantor::test
