// The minor-body commands of vantor-cli: their JSON contract and the faults
// of their arguments and data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "minor/orbit_database.h"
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

TEST(ApproachesCommand, ListsApophisInApril2029) {
    if (!HaveOrbitsAndSeries()) GTEST_SKIP() << "no generated Data/DE404";
    // A program directory with the series and one orbit file: Apophis with
    // the elements of Stellarium 0.22.2's ssystem_minor.ini (epoch 2017).
    const TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Data/Orbits");
    std::filesystem::create_directory_symlink(
        std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/DE404", dir.Path() / "Data/DE404");
    minor::OrbitDataDisk apophis;
    apophis.SetName("99942 Apophis");
    apophis.timeOrigin = 2457800.5;
    constexpr double kDeg = 0.017453292519943295;
    apophis.meanAnomaly = float(353.41416 * kDeg);
    apophis.argPerihelion = float(126.69206 * kDeg);
    apophis.ascendingNode = float(204.06094 * kDeg);
    apophis.inclination = float(3.33676 * kDeg);
    apophis.eccentricity = 0.1915135f;
    apophis.distance = 0.9226088f;
    const std::vector<minor::OrbitDataDisk> records = {apophis};
    ASSERT_EQ(minor::SaveOrbitFile(dir.Path() / "Data/Orbits/neo.data", records), "");

    const std::string progdir = dir.Path().string();
    const nlohmann::json j = JsonOf(
        RunCli({"--progdir", progdir, "approaches", "--year", "2029", "--month", "4", "--json"}));
    ASSERT_EQ(j.at("approaches").size(), 1u);
    const nlohmann::json& a = j.at("approaches").front();
    EXPECT_EQ(a.at("name"), "99942 Apophis");
    // The two-body passage (PyEphem 4.1.4 with the same elements: 18:22 UT,
    // 1,748,180 km); see the close-approach test.
    EXPECT_EQ(a.at("utc"), "2029-04-13 18:22");
    EXPECT_NEAR(a.at("distance_km").get<double>(), 1748180.0, 2000.0);
    EXPECT_NEAR(a.at("distance_au").get<double>() * 149597870.7, a.at("distance_km").get<double>(),
                1e-3);
    EXPECT_NEAR(a.at("speed_km_s").get<double>(), 5.5, 0.1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "User/pha.data"));

    const nlohmann::json none = JsonOf(RunCli({"--progdir", progdir, "approaches", "--year", "2029",
                                               "--month", "4", "--max-km", "1000000", "--json"}));
    EXPECT_TRUE(none.at("approaches").empty());
    EXPECT_EQ(RunCli({"--progdir", progdir, "approaches", "--month", "4"}).exitStatus, 2);
}

}  // namespace
}  // namespace vantor::test
