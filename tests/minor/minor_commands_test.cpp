// The minor-body commands of vantor-cli: their JSON contract and the faults
// of their arguments and data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

nlohmann::json JsonOf(const CommandResult& r) {
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
}

TEST(OrbitCommand, ReportsTheHeliocentricState) {
    // A circular orbit in the ecliptic, a quarter period after perihelion:
    // at (0, 1) AU moving at k AU/day towards −x.
    const double quarter = 0.25 * 2 * 3.141592653589793 / 0.01720209895;
    const nlohmann::json j = JsonOf(
        RunCli({"orbit", "--perihelion-jd", "2451545", "--q", "1", "--e", "0", "--i", "0", "--node",
                "0", "--peri", "0", "--at-tt", std::to_string(2451545 + quarter), "--json"}));
    EXPECT_NEAR(j.at("x_au").get<double>(), 0.0, 1e-6);
    EXPECT_NEAR(j.at("y_au").get<double>(), 1.0, 1e-12);
    EXPECT_EQ(j.at("z_au").get<double>(), 0.0);
    EXPECT_NEAR(j.at("vx_au_d").get<double>(), -0.01720209895, 1e-12);
    EXPECT_NEAR(j.at("vy_au_d").get<double>(), 0.0, 1e-9);
    EXPECT_EQ(j.at("vz_au_d").get<double>(), 0.0);
    EXPECT_NEAR(j.at("r_au").get<double>(), 1.0, 1e-12);
}

TEST(OrbitCommand, RefusesIncompleteOrImpossibleElements) {
    const std::vector<std::string> angles = {"--i",    "1", "--node",  "2",
                                             "--peri", "3", "--at-tt", "2451545"};
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "orbit");
        args.insert(args.end(), angles.begin(), angles.end());
        return RunCli(args);
    };
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--e", "0.1"}, "either"},
        {{"--q", "1", "--epoch", "2451545", "--e", "0.1"}, "either"},
        {{"--q", "1"}, "--perihelion-jd is required"},
        {{"--perihelion-jd", "2451545", "--q", "1", "--e", "-0.5"}, "negative eccentricity"},
        {{"--perihelion-jd", "2451545", "--q", "0", "--e", "0.5"}, "impossible distance"},
        {{"--epoch", "2451545", "--mean-anomaly", "0", "--a", "2", "--e", "1"}, "e = 1"},
        {{"--epoch", "2451545", "--mean-anomaly", "0", "--a", "-2", "--e", "0.3"},
         "impossible distance"},
    };
    for (const Case& c : cases) {
        const CommandResult r = run(c.args);
        EXPECT_EQ(r.exitStatus, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

bool HaveOrbitsAndSeries() {
    const std::filesystem::path data = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";
    return std::filesystem::exists(data / "Orbits/comets.data") &&
           std::filesystem::exists(data / "DE404/moon.de404");
}

TEST(PositionCommand, PlacesMinorBodiesByNumberNameAndDesignation) {
    if (!HaveOrbitsAndSeries()) GTEST_SKIP() << "no generated Data/Orbits or Data/DE404";
    struct Case {
        const char* text;
        const char* object;
    };
    const Case cases[] = {{"Ceres", "1 Ceres"},
                          {"1", "1 Ceres"},
                          {"433 Eros", "433 Eros"},
                          {"1P/Halley", "1P/Halley"},
                          {"C/2020 F3", "C/2020 F3 (NEOWISE)"}};
    for (const Case& c : cases) {
        const nlohmann::json j =
            JsonOf(RunCli({"position", c.text, "--utc", "2020-07-15T20:00:00", "--json"}));
        EXPECT_EQ(j.at("object"), c.object);
        for (const char* key : {"magnitude", "distance_au", "helio_distance_au", "phase_angle_deg",
                                "elongation_deg", "alt_deg", "az_deg", "ra_deg", "dec_deg"}) {
            EXPECT_TRUE(j.contains(key) && j.at(key).is_number()) << c.text << " " << key;
        }
    }
    // NEOWISE in July 2020: about 0.7 AU from the Earth, 0.5 AU from the Sun
    // a fortnight after perihelion, and bright (published: magnitude 2 to 3).
    const nlohmann::json neowise =
        JsonOf(RunCli({"position", "C/2020 F3", "--utc", "2020-07-15T20:00:00", "--json"}));
    EXPECT_NEAR(neowise.at("distance_au").get<double>(), 0.69, 0.1);
    EXPECT_NEAR(neowise.at("magnitude").get<double>(), 2.7, 1.0);
}

TEST(PositionCommand, AnUnknownBodyIsAUsageError) {
    if (!HaveOrbitsAndSeries()) GTEST_SKIP() << "no generated Data/Orbits or Data/DE404";
    const CommandResult r =
        RunCli({"position", "No such body (1999)", "--utc", "2020-07-15T20:00:00"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("minor body"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantor::test
