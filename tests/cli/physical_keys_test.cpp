// vantor-cli position: the physical data of the Sun, the Moon and the
// planets against published values, and the keys left out where they mean
// nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "astro/time.h"
#include "solar/physical_reference.h"
#include "support/data_tree.h"
#include "support/run_command.h"

namespace vantor::test {
namespace {

class PhysicalKeys : public ::testing::Test {
  protected:
    void SetUp() override { VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404"); }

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

// The instant of a reference case as --tt takes it, to the second.
std::string TerrestrialTimeText(double julianDayTT) {
    const astro::CalendarDate d = astro::CalendarFromJulianDay(julianDayTT, 0.0);
    const long second = std::lround(d.dayFraction * 86400.0);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02ld:%02ld:%02ld", d.year, d.month, d.day,
                  second / 3600, second / 60 % 60, second % 60);
    return text;
}

std::string CommandName(const solar::BodyId& body) {
    static constexpr const char* kPlanets[] = {"mercury", "venus",  "earth",   "mars", "jupiter",
                                               "saturn",  "uranus", "neptune", "pluto"};
    if (body == solar::kSun) return "sun";
    if (body == solar::kMoon) return "moon";
    return kPlanets[body.planet];
}

template <typename Case>
std::string LabelName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char ch : info.param.label)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
}

// The keys carry what the pipelines compute, which solar/physical_pipeline_test
// holds to the shared reference tables: a few cases of each table, here
// through the command line.
class PhysicalKeysSwiss : public PhysicalKeys,
                          public ::testing::WithParamInterface<solar::reference::SwissCase> {};

TEST_P(PhysicalKeysSwiss, PhaseSizeAndMagnitude) {
    const solar::reference::SwissCase& c = GetParam();
    const auto j = Geocentric(CommandName(c.body), TerrestrialTimeText(c.julianDayTT));
    EXPECT_NEAR(j["phase_angle_deg"].get<double>(), c.phaseAngleDeg, 0.02);
    EXPECT_NEAR(j["illuminated_fraction"].get<double>(), c.illuminatedFraction, 0.001);
    EXPECT_NEAR(j["elongation_deg"].get<double>(), c.elongationDeg, 0.02);
    const solar::reference::ExpectedMagnitude m = solar::reference::MagnitudeOf(c);
    EXPECT_NEAR(j["magnitude"].get<double>(), m.value, m.tolerance);
    if (c.body != solar::kMoon) {
        // The reference's mean radius; the equatorial one here, up to 3.5 % larger.
        const double ratio = j["diameter_eq_arcsec"].get<double>() / c.diameterArcsec;
        EXPECT_GT(ratio, 0.999);
        EXPECT_LT(ratio, 1.04);
        EXPECT_LE(j["diameter_pol_arcsec"].get<double>(), j["diameter_eq_arcsec"].get<double>());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reference, PhysicalKeysSwiss,
    ::testing::Values(solar::reference::SwissCaseNamed("Meeus 53.a Moon"),
                      solar::reference::SwissCaseNamed("Meeus 42.a Mars"),
                      solar::reference::SwissCaseNamed("2024-09-08 Saturn opposition")),
    LabelName<solar::reference::SwissCase>);

class PhysicalKeysMeeus : public PhysicalKeys,
                          public ::testing::WithParamInterface<solar::reference::OrientationCase> {
};

TEST_P(PhysicalKeysMeeus, PositionAnglesAndCentralMeridian) {
    const solar::reference::OrientationCase& o = GetParam();
    const solar::reference::SwissCase& c = solar::reference::SwissCaseNamed(o.label);
    const auto j = Geocentric(CommandName(c.body), TerrestrialTimeText(c.julianDayTT));
    EXPECT_NEAR(Wrapped(j["pole_pa_deg"].get<double>() - o.axisDeg), 0.0, o.tolerance);
    if (!std::isnan(o.centralMeridianDeg)) {
        EXPECT_NEAR(Wrapped(j["central_meridian_deg"].get<double>() - o.centralMeridianDeg), 0.0,
                    o.tolerance);
    }
    if (!std::isnan(o.brightLimbDeg)) {
        EXPECT_NEAR(Wrapped(j["bright_limb_pa_deg"].get<double>() - o.brightLimbDeg), 0.0,
                    o.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, PhysicalKeysMeeus,
                         ::testing::ValuesIn(solar::reference::kMeeusOrientation),
                         LabelName<solar::reference::OrientationCase>);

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
