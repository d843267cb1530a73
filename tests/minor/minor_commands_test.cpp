// The minor-body commands of vantor-cli: their JSON contract and the faults
// of their arguments and data.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/data_tree.h"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "minor/orbit_database.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

// The exit status check is non-fatal. Parsing is done without exceptions, so garbled output gives
// a discarded value that fails at the first key lookup instead of inside the parser.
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
    // Every case gets these angles and a time appended, so each error comes from the element
    // arguments alone.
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
    // A case must give either a perihelion time with q or an epoch with a mean anomaly and a;
    // giving neither or both says "either". Each refusal must exit with status 2.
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

// The lookup tests need both the comet orbit file and the series file under the build's program
// directory, and they skip otherwise.
bool HaveOrbitsAndSeries() {
    const std::filesystem::path data = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";
    return std::filesystem::exists(data / "Orbits/comets.data") &&
           std::filesystem::exists(data / "DE404/moon.de404");
}

TEST(PositionCommand, PlacesMinorBodiesByNumberNameAndDesignation) {
    if (!HaveOrbitsAndSeries()) VANTOR_SKIP_WITHOUT_DATA("no generated Data/Orbits or Data/DE404");
    struct Case {
        const char* text;
        const char* object;
    };
    // One body by name, by number, and by number with name, plus comets by full designation and by
    // a designation without its parenthesised name.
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
            // Every key listed here must be present and numeric for every body.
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

// Standing on Ceres, the Sun is as far as Ceres is from the Sun (the two
// differ only by Ceres' radial motion during the Earth's light time, under
// 2e-5 AU); an unknown observer is a usage error naming what is accepted.
TEST(PositionCommand, TheObserverStandsOnAMinorBody) {
    if (!HaveOrbitsAndSeries()) VANTOR_SKIP_WITHOUT_DATA("no generated Data/Orbits or Data/DE404");
    // Compared pairs: the Sun's distance seen from Ceres against Ceres' heliocentric distance, to
    // 1e-4 AU, and the Earth seen from body "1" against Ceres seen from the Earth, to 1e-3 AU.
    const nlohmann::json ceres =
        JsonOf(RunCli({"position", "Ceres", "--utc", "2022-08-09T00:00:00", "--json"}));
    const nlohmann::json sun = JsonOf(RunCli(
        {"position", "sun", "--observer", "Ceres", "--utc", "2022-08-09T00:00:00", "--json"}));
    EXPECT_NEAR(sun.at("distance_au").get<double>(), ceres.at("helio_distance_au").get<double>(),
                1e-4);
    const nlohmann::json earth = JsonOf(
        RunCli({"position", "earth", "--observer", "1", "--utc", "2022-08-09T00:00:00", "--json"}));
    EXPECT_NEAR(earth.at("distance_au").get<double>(), ceres.at("distance_au").get<double>(), 1e-3);
    // Observing a body from itself is a usage error (status 2).
    const CommandResult self =
        RunCli({"position", "Ceres", "--observer", "Ceres", "--utc", "2022-08-09T00:00:00"});
    EXPECT_EQ(self.exitStatus, 2);
    const CommandResult unknown =
        RunCli({"position", "sun", "--observer", "No such body", "--utc", "2022-08-09T00:00:00"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_NE(unknown.err.find("minor body"), std::string::npos) << unknown.err;
}

// riseset names minor bodies as position does; the number and the name
// find the same body and the same events.
TEST(RiseSetCommand, NamesMinorBodiesAsPositionDoes) {
    if (!HaveOrbitsAndSeries()) VANTOR_SKIP_WITHOUT_DATA("no generated Data/Orbits or Data/DE404");
    const auto riseset = [](const char* name) {
        return JsonOf(RunCli({"riseset", name, "--date", "2022-08-09", "--lat", "30.04", "--lon",
                              "31.24", "--zone", "2", "--json"}));
    };
    // A minor body gets rise, transit and set strings but no twilight fields. Looking it up by
    // number must give exactly the same rise time as looking it up by name.
    const nlohmann::json byName = riseset("Ceres");
    EXPECT_EQ(byName.at("object"), "1 Ceres");
    EXPECT_EQ(byName.at("status"), "normal");
    for (const char* key : {"rise", "transit", "set"}) {
        EXPECT_TRUE(byName.at(key).is_string()) << key;
    }
    EXPECT_FALSE(byName.contains("twilight_begin"));
    EXPECT_EQ(riseset("1").at("rise_jd_ut"), byName.at("rise_jd_ut"));
    EXPECT_EQ(riseset("1P/Halley").at("object"), "1P/Halley");
    // An unknown name exits with status 2, and the message mentions minor bodies.
    const CommandResult unknown =
        RunCli({"riseset", "No such body (1999)", "--date", "2022-08-09"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_NE(unknown.err.find("minor body"), std::string::npos) << unknown.err;
}

TEST(PositionCommand, AnUnknownBodyIsAUsageError) {
    if (!HaveOrbitsAndSeries()) VANTOR_SKIP_WITHOUT_DATA("no generated Data/Orbits or Data/DE404");
    const CommandResult r =
        RunCli({"position", "No such body (1999)", "--utc", "2020-07-15T20:00:00"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("minor body"), std::string::npos) << r.err;
}

TEST(ApproachesCommand, ListsApophisInApril2029) {
    if (!HaveOrbitsAndSeries()) VANTOR_SKIP_WITHOUT_DATA("no generated Data/DE404");
    // A program directory with the series and one orbit file: Apophis with
    // the elements of Stellarium 0.22.2's ssystem_minor.ini (epoch 2017).
    const TempDir dir;
    // The program directory holds a link to the built series and a single orbit file, so the
    // search sees only this body.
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
    // An empty string from SaveOrbitFile means the file was written.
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
    // The distance in AU times 149597870.7 km per AU must match the km value to within 1e-3 km.
    EXPECT_NEAR(a.at("distance_au").get<double>() * 149597870.7, a.at("distance_km").get<double>(),
                1e-3);
    EXPECT_NEAR(a.at("speed_km_s").get<double>(), 5.5, 0.1);
    // The search leaves its body file under User.
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "User/pha.data"));

    // A 1,000,000 km limit is below the 1.75 million km passage, so the list is empty. Leaving out
    // --year is a usage error.
    const nlohmann::json none = JsonOf(RunCli({"--progdir", progdir, "approaches", "--year", "2029",
                                               "--month", "4", "--max-km", "1000000", "--json"}));
    EXPECT_TRUE(none.at("approaches").empty());
    EXPECT_EQ(RunCli({"--progdir", progdir, "approaches", "--month", "4"}).exitStatus, 2);
}

// The installation killed at moments spread over its run: whatever moment
// it dies, the orbit database reads back as the old catalogue or the new
// one, never a mixture.
TEST(InstallCommand, AKillAtAnyMomentLeavesACompleteCatalogue) {
    const TempDir dir;
    // Builds lines in the same layout as AsteroidLines, with 0-based replace offsets, one less
    // than the columns there. The name after the number marks which catalogue a record came from.
    const auto lines = [](int count, const char* name) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            std::string line(267, ' ');
            char number[8];
            std::snprintf(number, sizeof number, "%6d", i + 1);
            line.replace(0, 6, number);
            line.replace(7, std::strlen(name), name);
            line.replace(42, 5, " 9.50");
            line.replace(48, 5, " 0.15");
            line.replace(106, 8, "20220809");
            line.replace(115, 10, " 12.000000");
            line.replace(126, 10, " 34.000000");
            line.replace(137, 10, " 56.000000");
            line.replace(148, 9, " 7.000000");
            line.replace(158, 10, "0.10000000");
            line.replace(169, 12, "  2.50000000");
            text += line + '\n';
        }
        return text;
    };
    const std::string progdir = dir.Path().string();
    // 12000 old bodies and 60000 new ones, so the body count alone shows which catalogue loaded.
    const auto oldFile = dir.Write("old.txt", lines(12000, "Old"));
    const auto newFile = dir.Write("new.txt", lines(60000, "New"));
    ASSERT_EQ(
        RunCli({"--progdir", progdir, "install-asteroids", "--file", oldFile.string()}).exitStatus,
        0);
    const std::string cli = VANTOR_CLI_PATH;
    int sawOld = 0, sawNew = 0;
    // Each delay forks a child that runs the installer with its output sent to /dev/null. The
    // child calls _exit(127) if exec fails, so it never carries on into the test. SIGKILL cannot
    // be caught, and waitpid reaps the child before the catalogue is read.
    for (int delayMs : {5, 20, 40, 60, 80, 100, 130, 160, 200, 260, 330, 420}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(cli.c_str(), cli.c_str(), "--progdir", progdir.c_str(), "install-asteroids",
                  "--file", newFile.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(static_cast<useconds_t>(delayMs) * 1000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // The next reader completes or discards what the killed one left.
        const minor::DatabaseLoad load = minor::LoadOrbitDatabase(dir.Path() / "Data/Orbits");
        ASSERT_EQ(load.error, "") << delayMs << " ms";
        const auto& records = load.database.records;
        // Each record's name, from its first space on, must match the first record's, so a mixture
        // of Old and New records fails.
        ASSERT_TRUE(records.size() == 12000 || records.size() == 60000)
            << records.size() << " bodies after a kill at " << delayMs << " ms";
        const std::string_view first = records.front().Name();
        for (const auto& r : records)
            ASSERT_EQ(r.Name().substr(r.Name().find(' ')), first.substr(first.find(' ')));
        (records.size() == 12000 ? sawOld : sawNew)++;
        // Back to the old catalogue for the next round.
        if (records.size() == 60000) {
            ASSERT_EQ(
                RunCli({"--progdir", progdir, "install-asteroids", "--file", oldFile.string()})
                    .exitStatus,
                0);
        }
    }
    // The split between old and new outcomes is only recorded, not asserted.
    RecordProperty("kills_leaving_old", sawOld);
    RecordProperty("kills_leaving_new", sawNew);
}

}  // namespace
}  // namespace vantor::test
