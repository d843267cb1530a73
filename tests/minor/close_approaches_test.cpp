// Close approaches: the selection of bodies that can come near the Earth,
// and the search, with Apophis's passage of April 2029 as the case.
#include "minor/close_approaches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "astro/time.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::minor {
namespace {

constexpr double kDeg = 0.017453292519943295;

OrbitDataDisk Orbit(double q, double e, std::uint16_t form = 1) {
    OrbitDataDisk r;
    r.SetName("test");
    r.form = form;
    r.timeOrigin = 2460000.5;
    r.eccentricity = static_cast<float>(e);
    r.distance = static_cast<float>(form ? q : q / (1 - e));
    return r;
}

TEST(ApproachSelection, KeepsEveryOrbitThatCanComeWithinTenMillionKm) {
    // The Earth is 0.9833 to 1.0167 AU from the Sun; 10 million km is
    // 0.0668 AU. A perihelion up to 1.0835 AU or an aphelion down to 0.9165
    // AU can still bring a body that near.
    struct Case {
        double q, e;
        std::uint16_t form;
        bool near;
    };
    const Case cases[] = {
        {1.08, 0.5, 1, true},  // perihelion just outside the Earth's orbit
        {1.10, 0.5, 1, false},  {0.50, 0.29, 0, false},  // aphelion 0.908 AU
        {0.50, 0.30, 0, true},                           // aphelion 0.929 AU
        {0.60, 0.21, 1, true},                           // aphelion 0.919 AU
        {0.60, 0.19, 1, false},                          // aphelion 0.881 AU
        {1.07, 1.2, 1, true},                            // a hyperbolic comet
        {1.07, 1.0, 1, true},                            // a parabolic one
        {2.55, 0.08, 0, false},                          // Ceres
    };
    for (const Case& c : cases) {
        const OrbitDataDisk r = Orbit(c.q, c.e, c.form);
        const double Q = c.e < 1 ? c.q * (1 + c.e) / (1 - c.e) : INFINITY;
        EXPECT_EQ(CanComeNearTheEarth(r), c.near) << "q " << c.q << " Q " << Q;
    }
}

// Apophis (99942) with the osculating elements of Stellarium 0.22.2
// (Debian stellarium-data, data/ssystem_minor.ini): epoch JD 2457800.5 TT.
OrbitDataDisk Apophis() {
    OrbitDataDisk r;
    r.SetName("99942 Apophis");
    r.timeOrigin = 2457800.5;
    r.meanAnomaly = static_cast<float>(353.41416 * kDeg);
    r.argPerihelion = static_cast<float>(126.69206 * kDeg);
    r.ascendingNode = static_cast<float>(204.06094 * kDeg);
    r.inclination = static_cast<float>(3.33676 * kDeg);
    r.eccentricity = 0.1915135f;
    r.distance = 0.9226088f;
    r.absMag100 = 1970;
    r.slope100 = 15;
    return r;
}

class ApophisPassage : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/DE404")) {
            GTEST_SKIP() << "no generated Data/DE404";
        }
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        ASSERT_FALSE(solar::LoadSeriesFiles().has_value());
    }
};

TEST_F(ApophisPassage, TheSearchFindsTheRefinedMinimumOfAMinuteScan) {
    const std::vector<OrbitDataDisk> records = {Apophis()};
    ASSERT_TRUE(CanComeNearTheEarth(records[0]));
    const std::vector<NodePHA> nodes = MakeApproachNodes(records);
    const double april = astro::JulianDayFromCalendar(1, 4, 2029, 0.0, 0.0);
    const double may = astro::JulianDayFromCalendar(1, 5, 2029, 0.0, 0.0);
    const ApproachSearch search = FindCloseApproaches(nodes, april, may);
    ASSERT_EQ(search.status, SearchStatus::Found);
    ASSERT_EQ(search.approaches.size(), 1u);
    const CloseApproach& a = search.approaches.front();

    // Every minute of three days around it, the same motion.
    double bestTime = 0, best = INFINITY;
    for (int minute = -3 * 720; minute <= 3 * 720; ++minute) {
        const double t = a.julianDayTT + minute / 1440.0;
        const double d = EarthDistanceKm(nodes[0].orbit, t);
        if (d < best) best = d, bestTime = t;
    }
    EXPECT_LT(std::fabs(a.julianDayTT - bestTime) * 1440.0, 1.0);
    EXPECT_LT(a.distanceKm, best + 1e-9);
    EXPECT_GT(a.distanceKm, best - 1.0);

    // Two-body motion from 2017 against the published passage (JPL: 2029
    // April 13 21:46 UT, 38,012 km from the Earth's centre, 7.42 km/s):
    // the planets' pull over twelve years (and the 2021 passage at 0.11 AU)
    // is missing, and the body arrives 3.4 hours early, 1.75 million km
    // away. PyEphem 4.1.4 with the same elements, scanned every 2 minutes,
    // finds 1,748,180 km at 18:22 UT: the same two-body motion.
    const double published = astro::JulianDayFromCalendar(13, 4, 2029, (21 + 46 / 60.0) / 24, 0.0);
    const double pyEphem = astro::JulianDayFromCalendar(13, 4, 2029, (18 + 22 / 60.0) / 24, 0.0);
    RecordProperty("apophis_hours_from_published",
                   std::to_string((a.julianDayUT - published) * 24.0));
    RecordProperty("apophis_utc_jd", std::to_string(a.julianDayUT));
    RecordProperty("apophis_distance_km", std::to_string(a.distanceKm));
    RecordProperty("apophis_speed_km_s", std::to_string(a.speedKmPerSecond));
    EXPECT_LT(std::fabs(a.julianDayUT - pyEphem) * 1440.0, 3.0);
    EXPECT_NEAR(a.distanceKm, 1'748'180.0, 2000.0);
    EXPECT_LT(std::fabs(a.julianDayUT - published) * 24.0, 12.0);
}

TEST_F(ApophisPassage, NothingOutsideTheDistanceOrTheWindow) {
    const std::vector<OrbitDataDisk> records = {Apophis()};
    const std::vector<NodePHA> nodes = MakeApproachNodes(records);
    const double april = astro::JulianDayFromCalendar(1, 4, 2029, 0.0, 0.0);
    const double may = astro::JulianDayFromCalendar(1, 5, 2029, 0.0, 0.0);
    EXPECT_EQ(FindCloseApproaches(nodes, april, may, 1000.0).status, SearchStatus::NoEvent);
    const double march = astro::JulianDayFromCalendar(1, 3, 2029, 0.0, 0.0);
    EXPECT_EQ(FindCloseApproaches(nodes, march, april).status, SearchStatus::NoEvent);
    EXPECT_EQ(FindCloseApproaches(nodes, may, april).status, SearchStatus::BadWindow);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(
        FindCloseApproaches(nodes, april, may, kDefaultApproachKm, {}, stop.get_token()).status,
        SearchStatus::Cancelled);
}

}  // namespace
}  // namespace vantor::minor
