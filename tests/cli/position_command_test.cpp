// vantor-cli position: the JSON and plain reports, the choice of
// corrections and observer, and the faults of its arguments and data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/data_tree.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

// Every test of this fixture skips unless the lunar series file exists.
class PositionCommand : public ::testing::Test {
  protected:
    void SetUp() override { VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404"); }

    // Runs position with the given arguments plus --json against the default program directory; a
    // nonzero exit fails the test, but parsing still goes ahead.
    static nlohmann::json Json(std::vector<std::string> args) {
        args.insert(args.begin(), "position");
        args.push_back("--json");
        const CommandResult r = RunCli(args);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }
};

// Arcseconds between two places given in degrees.
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
    // Turns both places into unit vectors and takes the chord between them; the angle is
    // 2·asin(chord/2), which stays precise at small separations. For example, places 1″ apart give
    // a chord of about 4.85e-6 and a result of 1.
    constexpr double d = 3.141592653589793 / 180.0;
    const double x =
        std::cos(dec1 * d) * std::cos(ra1 * d) - std::cos(dec2 * d) * std::cos(ra2 * d);
    const double y =
        std::cos(dec1 * d) * std::sin(ra1 * d) - std::cos(dec2 * d) * std::sin(ra2 * d);
    const double z = std::sin(dec1 * d) - std::sin(dec2 * d);
    return 2.0 * std::asin(0.5 * std::sqrt(x * x + y * y + z * z)) / d * 3600.0;
}

// With the four corrections named, the computed place must lie within 0.3 arcsecond of arc of the
// reference place.
TEST_F(PositionCommand, GeocentricApparentPlaceOfMars) {
    // Swiss Ephemeris 2.10.03 (DE431 files, IAU 1976/1980 models, no light
    // deflection), tools/reference/swe_positions.c: 344.849014105°, −7.812736329°.
    const auto j = Json({"mars", "--tt", "2024-04-08T18:00:00", "--corrections",
                         "precession,nutation,lighttime,annual"});
    EXPECT_EQ(j["object"], "Mars");
    // 2024-04-08 18:00 TT is JD 2460409.25, that is 2460408.5 at 0h plus 0.75 day.
    EXPECT_NEAR(j["jd_tt"].get<double>(), 2460409.25, 1e-8);
    EXPECT_LT(SeparationArcsec(j["ra_deg"], j["dec_deg"], 344.849014105, -7.812736329), 0.3);
    // The reference RA in time is 344.849014° / 15 = 22.98993 h, that is 22h 59m 23.76s, shown to
    // a tenth of a second.
    EXPECT_EQ(j["ra_text"], "22:59:23.8\"");
    // These are the keys expected of a planet seen from Earth with a site: both time scales, the
    // text forms, the distances, and the ecliptic, heliocentric and horizontal coordinates.
    for (const char* key :
         {"jd_ut", "delta_t", "dec_text", "distance_au", "helio_distance_au", "ecl_lon_deg",
          "ecl_lat_deg", "helio_lon_deg", "helio_lat_deg", "alt_deg", "az_deg"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
}

// Uses the default corrections and site. The command counts azimuth from the north, so the
// reference measured from the south is shifted by 180°: 77.31° + 180° = 257.31°.
TEST_F(PositionCommand, AltitudeAndAzimuthFromTheNorthAtGreenwich) {
    // The same reference, topocentric with refraction at the default site
    // (Greenwich, 46 m, 10 °C, 1010 mbar): Jupiter at 31.169930058° altitude,
    // azimuth 77.310619050° from the south through the west.
    const auto j = Json({"JUPITER", "--utc", "2024-04-08T18:00:00"});
    EXPECT_NEAR(j["alt_deg"].get<double>(), 31.169930058, 2.0 / 3600);
    EXPECT_NEAR(j["az_deg"].get<double>(), 77.310619050 + 180.0, 2.0 / 3600);
    // The topocentric distance is the geocentric one less up to an Earth radius.
    const auto geo = Json({"jupiter", "--utc", "2024-04-08T18:00:00", "--corrections",
                           "precession,nutation,lighttime,annual"});
    // An Earth radius of 6378.14 km is 6378.14 / 149597870.7 ≈ 4.26e-5 AU, the upper bound. The
    // difference must also be nonzero, which shows the site was applied.
    const double difference = geo["distance_au"].get<double>() - j["distance_au"].get<double>();
    EXPECT_GT(std::fabs(difference), 0.0);
    EXPECT_LT(std::fabs(difference), 6378.14 / 149597870.7);
}

// From Earth, the Sun gets neither heliocentric nor phase keys, but keeps its size and magnitude.
// The expected diameter is twice the 1 AU semi-diameter divided by the distance: at a distance of
// 0.99 AU it would be 1919.26 / 0.99 ≈ 1938.6″, allowing 0.5″ either way.
TEST_F(PositionCommand, TheSunHasNoHeliocentricPlaceAndNoPhase) {
    const auto j = Json({"sun", "--utc", "2024-03-20T03:06:00"});
    for (const char* key : {"helio_distance_au", "helio_lon_deg", "elongation_deg",
                            "phase_angle_deg", "illuminated_fraction", "bright_limb_pa_deg"}) {
        EXPECT_FALSE(j.contains(key)) << key;
    }
    // The Astronomical Almanac's semi-diameter at 1 AU, 959.63″ (radius
    // 696 000 km), at the distance of the day.
    EXPECT_NEAR(j["diameter_eq_arcsec"].get<double>(), 2 * 959.63 / j["distance_au"].get<double>(),
                0.5);
    EXPECT_NEAR(j["magnitude"].get<double>(), -26.8, 0.1);
    // The March equinox of 2024 fell at 03:06 UT (Astronomical Almanac).
    EXPECT_NEAR(std::remainder(j["ecl_lon_deg"].get<double>(), 360.0), 0.0, 0.01);
}

// Near new Moon the illuminated fraction must be below 0.001 and the phase angle above 178°, yet
// every physical key, heliocentric distance included, must still be present.
TEST_F(PositionCommand, TheMoonHasEveryPhysicalKey) {
    // New Moon of 2024-04-08 at 18:21 UT, in total eclipse over North America.
    const auto j = Json({"moon", "--utc", "2024-04-08T18:00:00"});
    for (const char* key :
         {"magnitude", "elongation_deg", "phase_angle_deg", "illuminated_fraction",
          "diameter_eq_arcsec", "diameter_pol_arcsec", "pole_pa_deg", "bright_limb_pa_deg",
          "central_meridian_deg", "helio_distance_au"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
    EXPECT_LT(j["illuminated_fraction"].get<double>(), 0.001);
    EXPECT_GT(j["phase_angle_deg"].get<double>(), 178.0);
}

// Both runs use the same instant and differ only in the site: the default Greenwich against 32.78°
// N, 96.80° W at 140 m. The two places must lie more than 600″ (ten arcminutes) apart.
TEST_F(PositionCommand, SiteOptionsMoveTheMoon) {
    const auto greenwich = Json({"moon", "--utc", "2024-04-08T18:00:00"});
    const auto dallas = Json({"moon", "--utc", "2024-04-08T18:00:00", "--lat", "32.78", "--lon",
                              "-96.80", "--height", "140"});
    // The Moon's parallax reaches a degree: the two sites see it well apart.
    EXPECT_GT(SeparationArcsec(greenwich["ra_deg"], greenwich["dec_deg"], dallas["ra_deg"],
                               dallas["dec_deg"]),
              600.0);
}

// With another body as observer there is no horizon, so alt_deg is absent. The ecliptic place and
// the distance are held to the reference within 0.001° and 1e-5 AU.
TEST_F(PositionCommand, ViewFromAnotherBody) {
    // swe_calc_pctr at 2000-01-01 12:00 TT, light time only, J2000:
    // the Earth seen from Mars at longitude 147.971 and latitude 1.068.
    const auto j = Json({"earth", "--observer", "Mars", "--tt", "2000-01-01T12:00:00"});
    EXPECT_FALSE(j.contains("alt_deg"));
    EXPECT_NEAR(j["ecl_lon_deg"].get<double>(), 147.9710, 0.001);
    EXPECT_NEAR(j["ecl_lat_deg"].get<double>(), 1.0677, 0.001);
    EXPECT_NEAR(j["distance_au"].get<double>(), 1.8494655, 1e-5);
}

// The plain report must contain the body's name and each of the listed labels.
TEST_F(PositionCommand, PlainReport) {
    const CommandResult r = RunCli({"position", "venus", "--utc", "2024-04-08T18:00:00"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    for (const char* label : {"Venus", "Right ascension", "Declination", "Altitude", "Azimuth",
                              "Heliocentric distance"}) {
        EXPECT_NE(r.out.find(label), std::string::npos) << label << "\n" << r.out;
    }
}

// One bad argument list paired with a fragment the error text must contain; PrintTo shows the
// message in gtest's output instead of the raw structure.
struct Fault {
    std::vector<std::string> args;
    std::string message;

    friend void PrintTo(const Fault& f, std::ostream* os) { *os << f.message; }
};

class PositionFaults : public ::testing::TestWithParam<Fault> {};

// Each fault must end with status 2, write exactly one stderr line containing its fragment, and
// write nothing to stdout.
TEST_P(PositionFaults, OneLineOnStderrAndStatus2) {
    std::vector<std::string> args{"position"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CommandResult r = RunCli(args);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// The cases cover an unknown body and a missing one; impossible dates (month 13, and 29 February
// in 2023, not a leap year); two time options at once; unknown or mixed corrections; latitude 91;
// a non-numeric longitude; a fractional height; an observer standing on the target, Earth by
// default; an unknown observer; and a site given while observing from another body.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PositionFaults,
    ::testing::Values(
        Fault{{"vulcan"}, "unknown body \"vulcan\""}, Fault{{}, "name the body"},
        Fault{{"mars", "--utc", "2024-13-01T00:00:00"}, "--utc"},
        Fault{{"mars", "--utc", "yesterday"}, "--utc"},
        Fault{{"mars", "--tt", "2023-02-29T00:00:00"}, "--tt"},
        Fault{{"mars", "--utc", "2024-01-01T00:00:00", "--tt", "2024-01-01T00:00:00"}, "only one"},
        Fault{{"mars", "--corrections", "precession,wobble"}, "unknown correction \"wobble\""},
        Fault{{"mars", "--corrections", "none,annual"}, "\"none\" cannot be combined"},
        Fault{{"mars", "--lat", "91"}, "--lat"}, Fault{{"mars", "--lon", "east"}, "--lon"},
        Fault{{"mars", "--height", "12.5"}, "--height"},
        Fault{{"earth"}, "the observer stands on earth"},
        Fault{{"mars", "--observer", "mars"}, "the observer stands on mars"},
        Fault{{"mars", "--observer", "vulcan"}, "--observer: unknown body \"vulcan\""},
        Fault{{"mars", "--observer", "venus", "--lat", "10"}, "--lat"}));

// An empty program directory has no series files, which gives status 20; the message names
// mercury.de404, not the Mars file that was asked about.
TEST(PositionCommandData, MissingSeriesEndWithStatus20NamingTheFile) {
    TempDir progdir;
    const CommandResult r = RunCli(
        {"--progdir", progdir.Path().string(), "position", "mars", "--utc", "2024-04-08T18:00:00"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/DE404/mercury.de404"), std::string::npos) << r.err;
}

// Copies the whole real DE404 directory and then cuts moon.de404 to 1000 bytes. The result must be
// the same status 20 and message as for a missing file, naming the truncated file.
TEST(PositionCommandData, ATruncatedSeriesFileIsReportedLikeAMissingOne) {
    VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
    TempDir progdir;
    const auto real = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/DE404";
    std::filesystem::create_directories(progdir.Path() / "Data/DE404");
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
        std::filesystem::copy_file(entry.path(),
                                   progdir.Path() / "Data/DE404" / entry.path().filename());
    }
    std::filesystem::resize_file(progdir.Path() / "Data/DE404/moon.de404", 1000);
    const CommandResult r = RunCli(
        {"--progdir", progdir.Path().string(), "position", "mars", "--utc", "2024-04-08T18:00:00"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Can't open Data/DE404/moon.de404"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vantor::test
