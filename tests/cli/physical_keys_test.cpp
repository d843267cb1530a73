// vantor-cli position: the physical data of the Sun, the Moon and the
// planets against published values, and the keys left out where they mean
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/data_tree.h"

namespace vantor::test {
namespace {

class PhysicalKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
    }

    // The geocentric apparent place at an instant of TT, as the published
    // examples give it.
    static nlohmann::json Geocentric(const std::string& body, const std::string& tt) {
        const CommandResult r = RunCli({"position", body, "--tt", tt, "--corrections",
                                        "precession,nutation,lighttime,annual", "--json"});
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }
};

double Wrapped(double degrees) {
    return std::remainder(degrees, 360.0);
}

// Meeus, Astronomical Algorithms (2nd ed.), examples 48.a and 53.a, the Moon
// on 1992 April 12.0 TD: phase angle 69.0756°, k = 0.6786, the Earth's
// selenographic longitude −1.23° (the central meridian), the axis at
// P = 15.08°. The Swiss Ephemeris (swe_pheno) gives the elongation
// 110.79° and V = −10.92. The pipeline keeps the elongation apart: the
// phase angle reported is the true one.
TEST_F(PhysicalKeys, MoonTruePhaseAngleAndLibration) {
    const auto j = Geocentric("moon", "1992-04-12T00:00:00");
    EXPECT_NEAR(j["phase_angle_deg"].get<double>(), 69.0756, 0.005);
    EXPECT_NEAR(j["illuminated_fraction"].get<double>(), 0.6786, 0.0005);
    EXPECT_NEAR(j["elongation_deg"].get<double>(), 110.7927, 0.02);
    EXPECT_NEAR(Wrapped(j["central_meridian_deg"].get<double>() + 1.23), 0.0, 0.03);
    EXPECT_NEAR(Wrapped(j["pole_pa_deg"].get<double>() - 15.08), 0.0, 0.03);
    EXPECT_NEAR(j["magnitude"].get<double>(), -10.917, 0.1);
    // Radius 1737.4 km at the true distance 0.002462640 AU (swe_calc).
    const double diameter = 2.0 * std::asin(1737.4 / (0.002462640 * 149597870.7)) * 206264.806;
    EXPECT_NEAR(j["diameter_eq_arcsec"].get<double>(), diameter, 0.05);
    EXPECT_EQ(j["diameter_pol_arcsec"], j["diameter_eq_arcsec"]);
}

// Meeus, example 29.a, the Sun on 1992 October 13.0 TD: P = 26.27°,
// L0 = 238.63° (Carrington).
TEST_F(PhysicalKeys, SunCarringtonLongitude) {
    const auto j = Geocentric("sun", "1992-10-13T00:00:00");
    EXPECT_NEAR(Wrapped(j["central_meridian_deg"].get<double>() - 238.63), 0.0, 0.02);
    EXPECT_NEAR(Wrapped(j["pole_pa_deg"].get<double>() - 26.27), 0.0, 0.02);
}

// Meeus, example 42.a, Mars on 1992 November 9.000683 TD: P = 347.64°,
// Q = 279.91° (opposite the bright limb), k = 0.9012, d = 10.75″ for
// 9.36″ at 1 AU (a radius of 3394.3 km; 3397 km here).
TEST_F(PhysicalKeys, MarsDisc) {
    const auto j = Geocentric("mars", "1992-11-09T00:00:59");
    EXPECT_NEAR(Wrapped(j["pole_pa_deg"].get<double>() - 347.64), 0.0, 0.05);
    EXPECT_NEAR(Wrapped(j["bright_limb_pa_deg"].get<double>() - 99.91), 0.0, 0.05);
    EXPECT_NEAR(j["illuminated_fraction"].get<double>(), 0.9012, 0.0005);
    EXPECT_NEAR(j["diameter_eq_arcsec"].get<double>(), 10.75 * 3397.0 / 3394.3, 0.05);
    EXPECT_LT(j["diameter_pol_arcsec"].get<double>(), j["diameter_eq_arcsec"].get<double>());
}

// The Swiss Ephemeris (swe_pheno, tools/reference/swe_physical.c) for
// Saturn at its opposition of 2024 September 8: V = +0.575, diameter 18.5468″
// for its mean radius of 58232 km (60268 km equatorial here).
TEST_F(PhysicalKeys, SaturnAtOpposition) {
    const auto j = Geocentric("saturn", "2024-09-08T00:00:00");
    EXPECT_NEAR(j["magnitude"].get<double>(), 0.575, 0.1);
    EXPECT_NEAR(j["diameter_eq_arcsec"].get<double>(), 18.5468 * 60268.0 / 58232.0, 0.05);
    EXPECT_NEAR(j["illuminated_fraction"].get<double>(), 0.999996, 0.001);
}

// Seen from the Sun's centre a planet is always full and has no elongation:
// those keys are left out, size and brightness stay.
TEST_F(PhysicalKeys, SeenFromTheSunNoPhase) {
    const CommandResult r = RunCli(
        {"position", "jupiter", "--observer", "sun", "--tt", "2024-12-07T00:00:00", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    for (const char* key :
         {"elongation_deg", "phase_angle_deg", "illuminated_fraction", "bright_limb_pa_deg"}) {
        EXPECT_FALSE(j.contains(key)) << key;
    }
    for (const char* key : {"magnitude", "diameter_eq_arcsec", "diameter_pol_arcsec",
                            "central_meridian_deg", "pole_pa_deg"}) {
        EXPECT_TRUE(j.contains(key)) << key;
    }
}

TEST_F(PhysicalKeys, PlainReportShowsThePhysicalData) {
    const CommandResult r = RunCli({"position", "moon", "--tt", "1992-04-12T00:00:00"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    for (const char* label :
         {"Magnitude", "Phase angle", "Illuminated fraction", "Central meridian"}) {
        EXPECT_NE(r.out.find(label), std::string::npos) << label;
    }
}

}  // namespace
}  // namespace vantor::test
