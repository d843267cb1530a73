// Ceres and Vesta of the starting orbit database against Swiss Ephemeris
// 2.10 (Debian libswe-dev) with its numerically integrated asteroid file
// seas_18.se1 (Debian swe-basic-data), called here at test time. Two-body
// motion from osculating elements drifts from the integrated orbit as the
// planets pull the asteroid away from its ellipse; near the elements' epoch
// (2022-08-09) it stays within the bounds below.
#include <gtest/gtest.h>

#include "support/data_tree.h"
#include <swephexp.h>

#include <cmath>
#include <filesystem>

#include "astro/angles.h"
#include "astro/settings.h"
#include "minor/orbit_database.h"
#include "minor/pipeline.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/state.h"

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;

constexpr char kEphemerisPath[] = "/usr/share/libswe/ephe";
constexpr double kEpoch = 2459800.5;  // 2022-08-09 0 h TT, the elements' epoch

class AgainstSwissEphemeris : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path orbits = fs::path(VANTOR_BUILD_PROGDIR) / "Data/Orbits";
        if (!fs::exists(orbits / "asteroids_01.data") ||
            !fs::exists(fs::path(kEphemerisPath) / "seas_18.se1")) {
            VANTOR_SKIP_WITHOUT_DATA("no generated Data/Orbits or no Swiss Ephemeris asteroid file");
        }
        DatabaseLoad load = LoadOrbitDatabase(orbits);
        ASSERT_TRUE(load.error.empty()) << load.error;
        db_ = std::move(load.database);
        swe_set_ephe_path(const_cast<char*>(kEphemerisPath));
    }
    void TearDown() override { swe_close(); }

    const OrbitDataDisk& Body(std::string_view name) {
        const auto index = FindMinorBody(db_, name);
        EXPECT_TRUE(index.has_value()) << name;
        return db_.records.at(index.value_or(0));
    }

    OrbitDatabase db_;
};

astro::Vector3 SwissHeliocentric(int body, double julianDayTT) {
    double x[6];
    char error[256];
    const int flags = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_J2000 | SEFLG_XYZ | SEFLG_TRUEPOS |
                      SEFLG_NONUT | SEFLG_NOABERR | SEFLG_NOGDEFL;
    const int got = swe_calc(julianDayTT, body, flags, x, error);
    EXPECT_EQ(got & SEFLG_SWIEPH, SEFLG_SWIEPH) << error;
    return {x[0], x[1], x[2]};
}

TEST_F(AgainstSwissEphemeris, HeliocentricPlacesNearTheEpoch) {
    struct Case {
        const char* name;
        int body;
        double days;     // from the epoch
        double boundAu;  // what two-body motion allows over that span
    };
    // Measured: at the epoch Ceres 7.0e-7 AU and Vesta 3.2e-7 AU apart (the
    // single-precision elements of the record); 30 days away 2.5e-6 and
    // 7.3e-6 AU, 100 days 3.1e-5 and 5.9e-5 AU, a year 5.3e-4 and 2.3e-3 AU.
    const Case cases[] = {
        {"Ceres", SE_CERES, 0, 1.5e-6},   {"Ceres", SE_CERES, 30, 1.5e-5},
        {"Ceres", SE_CERES, -30, 1.5e-5}, {"Ceres", SE_CERES, 100, 1.2e-4},
        {"Ceres", SE_CERES, 365, 5e-3},   {"Vesta", SE_VESTA, 0, 1.5e-6},
        {"Vesta", SE_VESTA, 30, 1.5e-5},  {"Vesta", SE_VESTA, -100, 1.2e-4},
        {"Vesta", SE_VESTA, 365, 5e-3},
    };
    for (const Case& c : cases) {
        const auto orbit = PreparedOrbit::Prepare(Body(c.name));
        ASSERT_TRUE(orbit.has_value());
        const double t = kEpoch + c.days;
        const double apart = astro::Length(orbit->PositionAt(t) - SwissHeliocentric(c.body, t));
        EXPECT_LT(apart, c.boundAu) << c.name << " at epoch " << std::showpos << c.days << " d";
        RecordProperty(std::string(c.name) + (c.days < 0 ? "_minus" : "_plus") +
                           std::to_string(int(std::fabs(c.days))) + "d_au",
                       [&] {
                           char text[32];
                           std::snprintf(text, sizeof text, "%.2e", apart);
                           return std::string(text);
                       }());
    }
}

// The whole pipeline: the apparent geocentric place of date (light time,
// precession, nutation, annual aberration) against Swiss Ephemeris' own
// apparent place from its integrated orbit (swe_calc_ut, default flags).
// The bodies move on the TT scale: taken at the UT instant they would be
// 1.3" (Ceres) and 0.75" (Vesta) off, which the bound sees.
TEST_F(AgainstSwissEphemeris, ApparentPlacesTenDaysFromTheEpoch) {
    if (!fs::exists(fs::path(VANTOR_BUILD_PROGDIR) / "Data/DE404")) {
        VANTOR_SKIP_WITHOUT_DATA("no generated Data/DE404");
    }
    shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
    ASSERT_FALSE(solar::LoadSeriesFiles().has_value());
    astro::CorrectionSettings geocentric;
    geocentric.ApplyTopocentric = geocentric.ApplyRefraction = false;
    geocentric.ApplyDiurnalAberration = false;
    const astro::ScopedCorrections forced(geocentric);
    solar::gObserverBody = solar::kObserverOnEarth;

    struct Case {
        const char* name;
        int body;
    };
    for (const Case& c : {Case{"Ceres", SE_CERES}, Case{"Vesta", SE_VESTA}}) {
        astro::CivilTime clock;
        clock.SetJulianDay(kEpoch + 10.0);
        astro::Observer site;
        astro::InstantContext context;
        ASSERT_TRUE(solar::BuildInstantContext(context, clock, site));
        const OrbitDataDisk& record = Body(c.name);
        const auto orbit = PreparedOrbit::Prepare(record);
        solar::BodyState state;
        ASSERT_TRUE(ComputeOrbitBody(state, record, *orbit, context));

        double x[6];
        char error[256];
        swe_set_delta_t_userdef(clock.deltaT() / 86400.0);
        swe_calc_ut(clock.julianDay(), c.body, SEFLG_SWIEPH | SEFLG_EQUATORIAL, x, error);
        swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
        const astro::Vector3 a = astro::UnitVector(state.declination, state.rightAscension);
        const astro::Vector3 b =
            astro::UnitVector(x[1] * astro::kDegreesToRadians, x[0] * astro::kDegreesToRadians);
        const double arcsec =
            2.0 * std::asin(0.5 * astro::Length(a - b)) * astro::kArcsecondsPerRadian;
        EXPECT_LT(arcsec, 0.4) << c.name;
        EXPECT_NEAR(state.distance, x[2], 2e-6) << c.name;
        RecordProperty(std::string(c.name) + "_apparent_arcsec", std::to_string(arcsec));
    }
}

}  // namespace
}  // namespace vantor::minor
