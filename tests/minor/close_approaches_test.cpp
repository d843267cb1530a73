// Close approaches: the selection of bodies that can come near the Earth,
// and the search, with Apophis's passage of April 2029 and a table of
// near-Earth asteroids as the cases.
#include "minor/close_approaches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "astro/time.h"
#include "shell/progdir.h"
#include "solar/state.h"
#include "support/data_tree.h"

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
            VANTOR_SKIP_WITHOUT_DATA("no generated Data/DE404");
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

// Near-Earth asteroids with the osculating elements of Stellarium 0.22.2
// (ssystem_minor.ini, epoch JD 2457800.5 TT): the search against a minute
// scan of the same motion, and against PyEphem 4.1.4's own two-body motion
// of the same elements scanned every minute
// (tools/reference/pyephem_approaches.py). The published passages (JPL's
// close-approach data) show what two-body motion from 2017 misses.
struct ApproachCase {
    const char* name;
    double a, e, inclination, node, perihelion, meanAnomaly;  // AU, degrees
    int year, month;                                          // searched
    double pyEphemJulianDayUT, pyEphemKm;
    const char* published;
};

void PrintTo(const ApproachCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr ApproachCase kApproachCases[] = {
    {"99942 Apophis", 0.9226088, 0.1915135, 3.33676, 204.06094, 126.69206, 353.41416, 2029, 4,
     2462240.263889, 1748227, "2029-04-13 21:46 UT, 38,012 km"},
    {"3200 Phaethon", 1.2712154, 0.8899162, 22.24807, 265.24124, 322.16242, 123.90294, 2017, 12,
     2458104.452083, 10274564, "2017-12-16 23:00 UT, 0.0689 AU"},
    {"357439 2004 BL86", 1.5023544, 0.4024702, 23.77419, 126.70718, 311.44355, 62.21909, 2015, 1,
     2457049.077083, 1250838, "2015-01-26 16:19 UT, 0.0080 AU"},
    {"1566 Icarus", 1.0780656, 0.8268539, 22.82546, 88.01069, 31.38293, 215.52879, 2015, 6,
     2457190.148611, 8072605, "2015-06-16, 0.0539 AU"},
};

// "YYYY-MM-DD HH:MM" UT, to the minute.
std::string UtcMinute(double julianDayUT) {
    const double minute = std::round(julianDayUT * 1440.0) / 1440.0;
    const astro::CalendarDate d = astro::CalendarFromJulianDay(minute, 0.0);
    const long m = std::lround(d.dayFraction * 1440.0);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld", d.year, d.month, d.day, m / 60,
                  m % 60);
    return text;
}

class ApproachTable : public ApophisPassage, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(ApproachTable, TheRefinedMinimumIsTheMinuteScansAndPyEphems) {
    const ApproachCase& c = GetParam();
    OrbitDataDisk r;
    r.SetName(c.name);
    r.timeOrigin = 2457800.5;
    r.distance = static_cast<float>(c.a);
    r.eccentricity = static_cast<float>(c.e);
    r.inclination = static_cast<float>(c.inclination * kDeg);
    r.ascendingNode = static_cast<float>(c.node * kDeg);
    r.argPerihelion = static_cast<float>(c.perihelion * kDeg);
    r.meanAnomaly = static_cast<float>(c.meanAnomaly * kDeg);
    const std::vector<OrbitDataDisk> records = {r};
    const std::vector<NodePHA> nodes = MakeApproachNodes(records);
    ASSERT_EQ(nodes.size(), 1u);
    const double from = astro::JulianDayFromCalendar(1, c.month, c.year, 0.0, 0.0);
    const double to = from + 31.0;
    const ApproachSearch search = FindCloseApproaches(nodes, from, to, 11'000'000.0);
    ASSERT_EQ(search.status, SearchStatus::Found);
    ASSERT_EQ(search.approaches.size(), 1u);
    const CloseApproach& a = search.approaches.front();

    double bestTime = 0, best = INFINITY;
    for (int minute = -3 * 1440; minute <= 3 * 1440; ++minute) {
        const double t = a.julianDayTT + minute / 1440.0;
        const double d = EarthDistanceKm(nodes[0].orbit, t);
        if (d < best) best = d, bestTime = t;
    }
    const double minutesFromScan = (a.julianDayTT - bestTime) * 1440.0;
    const double minutesFromPyEphem = (a.julianDayUT - c.pyEphemJulianDayUT) * 1440.0;
    std::printf(
        "%-17s %s  %10.0f km  scan %+5.2f min %+7.3f km  PyEphem %+6.1f min %+6.0f km"
        "  (published %s)\n",
        c.name, UtcMinute(a.julianDayUT).c_str(), a.distanceKm, minutesFromScan,
        a.distanceKm - best, minutesFromPyEphem, a.distanceKm - c.pyEphemKm, c.published);
    EXPECT_LT(std::fabs(minutesFromScan), 1.0);
    EXPECT_LT(a.distanceKm, best + 1e-6);
    EXPECT_GT(a.distanceKm, best - 1.0);
    // Our records hold the elements as single floats, and the two place the
    // Earth by different theories: 1.7 minutes and 850 km apart at most.
    EXPECT_LT(std::fabs(minutesFromPyEphem), 3.0);
    EXPECT_NEAR(a.distanceKm, c.pyEphemKm, 1500.0);
}

INSTANTIATE_TEST_SUITE_P(NearEarthAsteroids, ApproachTable, ::testing::ValuesIn(kApproachCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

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
