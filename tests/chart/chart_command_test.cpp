// vantor-cli chart: the picture, the positions file, and its errors. The
// positions of Betelgeuse and Polaris are checked against their altitude
// and azimuth computed independently with ERFA.
#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/data_tree.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

constexpr double kPi = 3.141592653589793;
// Multiplying by kDeg turns degrees into radians before the trigonometry in ZenithChartPixel.
constexpr double kDeg = kPi / 180;

// Observed places for 2024-03-15 21:30 UTC at 48° N, 11° E, 500 m, 10 °C,
// 1010 hPa, from ERFA eraAtco13 (tests/chart/reference/star_altaz_reference.py):
// altitude, azimuth from the north through the east, degrees.
struct ReferencePlace {
    // Find matches this as a substring of each object's name, so any listed name that contains it
    // counts as the star.
    const char* name;
    double altitude, azimuth;
};
constexpr ReferencePlace kReference[] = {
    {"Betelgeuse", 26.392125, 250.414209},
    {"Polaris", 47.878251, 359.082189},
};

// Appended to every Render call after the test's own arguments. It gives the instant, latitude,
// longitude and height of the reference places above, so the default chart can be compared with
// kReference.
const std::vector<std::string> kSite = {
    "--utc", "2024-03-15T21:30:00", "--lat", "48", "--lon", "11", "--height", "500"};

class ChartCommandTest : public ::testing::Test {
  protected:
    // Each test in this fixture first checks that the star table, the DE404 Earth file and 17.std
    // are present in the data tree.
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/stars.data");
        VANTOR_NEEDS_DATA_FILE("Data/DE404/earth.de404");
        VANTOR_NEEDS_DATA_FILE("Data/Stars/17.std");
    }

    // Runs the command with the site options and --positions; the parsed
    // positions file.
    nlohmann::json Render(std::vector<std::string> args) {
        // The argument order is "chart", then the test's own options, then kSite, then --out and
        // --positions. Every call writes the same chart.png and positions.json in dir_, so a later
        // Render replaces the earlier files.
        args.insert(args.begin(), "chart");
        args.insert(args.end(), kSite.begin(), kSite.end());
        const auto png = dir_.Path() / "chart.png";
        const auto json = dir_.Path() / "positions.json";
        args.insert(args.end(), {"--out", png.string(), "--positions", json.string()});
        result_ = RunCli(args);
        // EXPECT rather than ASSERT, so a failed run is reported and the positions file is still
        // read.
        EXPECT_EQ(result_.exitStatus, 0) << result_.err;
        std::ifstream in(json);
        nlohmann::json positions;
        in >> positions;
        return positions;
    }

    // Returns a pointer into positions, or nullptr when no name matches, so positions must outlive
    // the result. When several names match, the first one in the "objects" array wins.
    static const nlohmann::json* Find(const nlohmann::json& positions, const std::string& name) {
        for (const auto& object : positions["objects"]) {
            if (object["name"].get<std::string>().find(name) != std::string::npos) return &object;
        }
        return nullptr;
    }

    TempDir dir_;
    CommandResult result_;
};

// Where a place of the horizontal chart centred on the zenith lands: ρ is
// twice the zenith distance, S = (h div 2)/π, azimuth from the south grows
// to the right and north is up.
std::pair<int, int> ZenithChartPixel(double altitude, double azimuthFromNorth, int w, int h) {
    // Worked example for Betelgeuse in the default 1600 × 1000 chart: rho = 2 × 63.607875° =
    // 2.22034 rad and fromSouth = 70.414209°. With s = 500/π = 159.155, x = 800 + int(332.9) =
    // 1132 and y = 500 + int(118.5) = 618.
    const double rho = 2 * (90 - altitude) * kDeg;
    const double fromSouth = (azimuthFromNorth - 180) * kDeg;
    // (h / 2) is integer division. At the horizon rho is π, so the horizon circle has a radius of
    // h/2 pixels and touches the top and bottom edges.
    const double s = (h / 2) / kPi;
    // int() truncates toward zero, which is one reason the tests allow a pixel of difference. A
    // larger y is further south, so north lies toward the top row.
    return {w / 2 + int(rho * std::sin(fromSouth) * s), h / 2 + int(rho * std::cos(fromSouth) * s)};
}

// Uses the command's default size, 1600 × 1000, and requires each reference star to be listed as
// kind 21 within one pixel of the independently computed place.
TEST_F(ChartCommandTest, BrightStarsLandWhereAnIndependentReductionPutsThem) {
    const nlohmann::json positions = Render({});
    EXPECT_EQ(positions["width"], 1600);
    EXPECT_EQ(positions["height"], 1000);
    for (const ReferencePlace& star : kReference) {
        const nlohmann::json* found = Find(positions, star.name);
        ASSERT_NE(found, nullptr) << star.name;
        EXPECT_EQ((*found)["kind"], 21);
        const auto [x, y] = ZenithChartPixel(star.altitude, star.azimuth, 1600, 1000);
        EXPECT_LE(std::abs((*found)["x"].get<int>() - x), 1) << star.name;
        EXPECT_LE(std::abs((*found)["y"].get<int>() - y), 1) << star.name;
    }
}

TEST_F(ChartCommandTest, ANarrowChartCentredOnAStarHasItInTheMiddle) {
    // At 2° across 1000 pixels one pixel is 7″.
    for (const ReferencePlace& star : kReference) {
        // The centre is given as "azimuth,altitude" in degrees, which std::to_string writes with
        // six decimals. The star must then land on the default chart's centre pixel, (800, 500).
        const std::string centre =
            std::to_string(star.azimuth) + "," + std::to_string(star.altitude);
        const nlohmann::json positions = Render({"--center", centre, "--fov", "2"});
        const nlohmann::json* found = Find(positions, star.name);
        ASSERT_NE(found, nullptr) << star.name;
        EXPECT_LE(std::abs((*found)["x"].get<int>() - 800), 1) << star.name;
        EXPECT_LE(std::abs((*found)["y"].get<int>() - 500), 1) << star.name;
    }
}

TEST_F(ChartCommandTest, PositionsAreInTheImagesPixels) {
    const nlohmann::json single = Render({"--size", "800x500"});
    const nlohmann::json* one = Find(single, "Betelgeuse");
    ASSERT_NE(one, nullptr);
    // The second Render replaces chart.png, so the QImage below reads the scaled picture. Twice
    // the 800 × 500 size must give a 1600 × 1000 file and positions about twice those of the first
    // run, within 2 px for rounding.
    const nlohmann::json twice = Render({"--size", "800x500", "--scale", "2"});
    EXPECT_EQ(twice["width"], 1600);
    EXPECT_EQ(twice["height"], 1000);
    const nlohmann::json* two = Find(twice, "Betelgeuse");
    ASSERT_NE(two, nullptr);
    EXPECT_LE(std::abs((*two)["x"].get<int>() - 2 * (*one)["x"].get<int>()), 2);
    EXPECT_LE(std::abs((*two)["y"].get<int>() - 2 * (*one)["y"].get<int>()), 2);
    const QImage image(QString::fromStdString((dir_.Path() / "chart.png").string()));
    EXPECT_EQ(image.width(), 1600);
    EXPECT_EQ(image.height(), 1000);
}

TEST_F(ChartCommandTest, MirroringFlipsAboutTheCentre) {
    const nlohmann::json plain =
        Render({"--mode", "equatorial", "--center", "85,0", "--fov", "60"});
    const nlohmann::json mirrored =
        Render({"--mode", "equatorial", "--center", "85,0", "--fov", "60", "--mirror-x"});
    const nlohmann::json* a = Find(plain, "Betelgeuse");
    const nlohmann::json* b = Find(mirrored, "Betelgeuse");
    ASSERT_TRUE(a && b);
    EXPECT_EQ((*a)["y"], (*b)["y"]);
    // Mirroring about column 800 turns an offset d into −d, so the two offsets from the centre
    // must sum to about zero. For example, 900 in the plain chart and 700 in the mirrored one give
    // 100 + (−100) = 0.
    EXPECT_LE(std::abs((*a)["x"].get<int>() - 800 + ((*b)["x"].get<int>() - 800)), 1);
}

TEST_F(ChartCommandTest, EveryKindOfObjectIsListed) {
    // A 180° equatorial field shows the whole sphere, so both stars (kind 21) and planets (kind 1)
    // should appear among the objects.
    const nlohmann::json positions = Render({"--mode", "equatorial", "--fov", "180"});
    std::set<int> kinds;
    for (const auto& object : positions["objects"]) {
        kinds.insert(object["kind"].get<int>());
        EXPECT_GE(object["x"].get<int>(), -32768);
        EXPECT_TRUE(object.contains("index") && object.contains("name") && object.contains("y"));
    }
    EXPECT_TRUE(kinds.count(21));  // stars
    EXPECT_TRUE(kinds.count(1));   // planets
}

TEST_F(ChartCommandTest, NightModeIsRedOnly) {
    Render({"--night", "--size", "400x300"});
    const QImage image(QString::fromStdString((dir_.Path() / "chart.png").string()));
    ASSERT_FALSE(image.isNull());
    // lit counts pixels with any red. A green or blue value stops the test at the first such
    // pixel, and at least 1000 of the 120,000 pixels must be lit.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ASSERT_EQ(qGreen(p), 0) << x << ',' << y;
            ASSERT_EQ(qBlue(p), 0) << x << ',' << y;
            lit += qRed(p) > 0;
        }
    }
    EXPECT_GT(lit, 1000);
}

TEST_F(ChartCommandTest, SolarSystemView) {
    // With the default 1600 × 1000 size the Sun is expected exactly at the centre, with no
    // tolerance.
    const nlohmann::json positions = Render({"--mode", "solarsystem"});
    const nlohmann::json* sun = Find(positions, "Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ((*sun)["x"], 800);
    EXPECT_EQ((*sun)["y"], 500);
    EXPECT_NE(Find(positions, "Earth"), nullptr);
    EXPECT_NE(Find(positions, "Mars"), nullptr);
}

// args follow "chart" on the command line. The error output must contain the text in mentions.
struct BadArguments {
    std::vector<std::string> args;
    const char* mentions;
};

class ChartCommandErrors : public ::testing::TestWithParam<BadArguments> {};

TEST_P(ChartCommandErrors, OneLineAndStatus2) {
    TempDir dir;
    std::vector<std::string> args{"chart"};
    const BadArguments& bad = GetParam();
    args.insert(args.end(), bad.args.begin(), bad.args.end());
    // --out is added only when a case has none, so the "/nonexistent-dir" case keeps its own path.
    // The final check then shows that a refused run wrote no picture.
    if (std::find(args.begin(), args.end(), "--out") == args.end()) {
        args.insert(args.end(), {"--out", (dir.Path() / "x.png").string()});
    }
    const CommandResult r = RunCli(args);
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_NE(r.err.find(bad.mentions), std::string::npos) << r.err;
    // Exactly one newline means the error is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartCommandErrors,
    ::testing::Values(
        BadArguments{{"--mode", "polar"}, "--mode"}, BadArguments{{"--size", "100"}, "--size"},
        BadArguments{{"--size", "0x100"}, "--size"}, BadArguments{{"--fov", "0"}, "--fov"},
        BadArguments{{"--fov", "200"}, "--fov"}, BadArguments{{"--center", "10"}, "--center"},
        BadArguments{{"--center", "10,95"}, "--center"}, BadArguments{{"--style", "6"}, "--style"},
        BadArguments{{"--maglimit", "6.5"}, "--maglimit"},
        BadArguments{{"--grid", "polar"}, "--grid"}, BadArguments{{"--scale", "9"}, "--scale"},
        BadArguments{{"--lat", "91"}, "--lat"},
        BadArguments{{"--utc", "2024-02-30T00:00:00"}, "--utc"},
        BadArguments{{"--mode", "solarsystem", "--center", "1,2"}, "--center"},
        BadArguments{{"--out", "/nonexistent-dir/x.png"}, "/nonexistent-dir/x.png"},
        BadArguments{{"--bogus"}, "--bogus"}),
    [](const ::testing::TestParamInfo<BadArguments>& info) {
        // The name is the case's index plus the letters and digits of its first argument, for
        // example "0_mode". The index keeps names unique where cases share an option, such as
        // "1_size" and "2_size".
        std::string name = std::to_string(info.index) + "_";
        for (const char c : info.param.args.front()) {
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

TEST(ChartCommand, OutIsRequired) {
    const CommandResult r = RunCli({"chart"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("--out"), std::string::npos);
}

TEST(ChartCommand, MissingDataIsReportedWithStatus20) {
    // progdir holds only the copied message catalogue and no Data folder, so the chart cannot open
    // its data and the command must exit with status 20.
    TempDir progdir;
    const auto catalogue =
        std::filesystem::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog";
    std::filesystem::create_directories(progdir.Path() / "Catalogs/english");
    std::filesystem::copy_file(catalogue, progdir.Path() / "Catalogs/english/Vantor3.catalog");
    const CommandResult r = RunCli({"--progdir", progdir.Path().string(), "chart", "--out",
                                    (progdir.Path() / "x.png").string()});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantor::test
