// Rise, transit and set of asteroids and comets (RiseSetOrbit) against two
// independent references: Swiss Ephemeris 2.10 (Debian libswe-dev), called
// here at test time, with its numerically integrated orbits of Ceres and
// Vesta (seas_18.se1 of Debian swe-basic-data); and PyEphem 4.1.4 (Debian
// python3-ephem) with the same two-body elements for Apophis in the days
// before its passage of April 2029, when it crosses the sky at up to a
// degree an hour (tools/reference/pyephem_riseset_orbit.py).
#include <gtest/gtest.h>

#include "support/data_tree.h"
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "astro/angles.h"
#include "astro/settings.h"
#include "events/riseset.h"
#include "minor/orbit_database.h"
#include "minor/state.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::events {
namespace {

namespace fs = std::filesystem;

constexpr char kEphemerisPath[] = "/usr/share/libswe/ephe";
constexpr double kDeg = astro::kDegreesToRadians;

struct Site {
    const char* name;
    double latitude, longitude;
    int height;
    int zone;
};

astro::Observer SiteOf(const Site& s) {
    astro::Observer o;
    astro::SetObserverLatitude(o, s.latitude * kDeg);
    astro::SetObserverLongitude(o, s.longitude * kDeg);
    astro::SetObserverHeight(o, s.height);
    astro::SetObserverWeather(o, 10.0, 1010.0);
    return o;
}

double MinutesAfter(const std::optional<Instant>& at, astro::JulianDay dayStart) {
    return at ? (at->julianDayUT - dayStart) * 1440.0 : -1.0;
}

// One local day's search of a body of the database.
RiseSetEvents DayOf(std::size_t index, const Site& site, int year, int month, int day) {
    const SkyModel sky = RiseSetSky(astro::CorrectionSettings{}, SiteOf(site));
    astro::CivilTime c;
    c.SetZone(site.zone);
    c.SetDateTime(day, month, year, 0, 0, 0);
    const auto found = RiseSetTimes(sky, c, {solar::ObjectKind::MinorBody, int(index)});
    EXPECT_EQ(found.status, SearchStatus::Found);
    return found.value;
}

class OrbitRiseSet : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path progdir(VANTOR_BUILD_PROGDIR);
        if (!fs::exists(progdir / "Data/DE404") || !fs::exists(progdir / "Data/Orbits")) {
            VANTOR_SKIP_WITHOUT_DATA("no generated Data/DE404 or Data/Orbits");
        }
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        if (!solar::gSeries.planetsLoaded || !solar::gSeries.moonLoaded) {
            ASSERT_FALSE(solar::LoadSeriesFiles().has_value());
        }
        saved_ = std::move(minor::gOrbitDatabase);
        ASSERT_EQ(minor::LoadOrbitDatabase(), "");
    }
    void TearDown() override { minor::ReplaceOrbitDatabase(std::move(saved_)); }

    minor::OrbitDatabase saved_;
};

// Swiss Ephemeris' first event of a kind within the local day (00:00 - 30 s
// to 24:00 - 30 s), minutes after its start, or -1. The library may pass
// over an event just after its starting instant, so it also starts a few
// hours earlier, as tools/reference/swe_riseset.c does.
double SwissEvent(int body, double dayStart, int kind, double* geopos) {
    const double begin = dayStart - 0.5 / 1440.0;
    double best = 0.0;
    for (const double offset : {0.0, 0.125, 0.25}) {
        double from = begin - offset;
        for (int step = 0; step < 4; ++step) {
            double t = 0.0;
            char error[AS_MAXCH];
            if (swe_rise_trans(from, body, nullptr, SEFLG_SWIEPH, kind | SE_BIT_DISC_CENTER, geopos,
                               1010.0, 10.0, &t, error) < 0) {
                break;
            }
            if (t >= begin) {
                if (best == 0.0 || t < best) best = t;
                break;
            }
            from = t + 1.0 / 1440.0;
        }
    }
    if (best == 0.0) return -1.0;
    const double minutes = (best - dayStart) * 1440.0;
    return minutes < 1439.5 ? minutes : -1.0;
}

// Ceres and Vesta of the starting database, three weeks either side of
// their elements' epoch (2022-08-09), where two-body motion stays within
// 2e-5 AU of the integrated orbit (tests/minor/swiss_ephemeris_test.cpp):
// under 2″ at their distance, a fraction of a second of time.
TEST_F(OrbitRiseSet, CeresAndVestaAgreeWithSwissEphemeris) {
    if (!fs::exists(fs::path(kEphemerisPath) / "seas_18.se1")) {
        GTEST_SKIP() << "no Swiss Ephemeris asteroid file";
    }
    swe_set_ephe_path(const_cast<char*>(kEphemerisPath));
    constexpr Site kSites[] = {
        {"Quito", -0.22, -78.51, 2850, -5}, {"Cairo", 30.04, 31.24, 23, 2},
        {"Sydney", -33.87, 151.21, 40, 10}, {"Greenwich", 51.4769, -0.0005, 46, 0},
        {"Tromso", 69.65, 18.96, 10, 1},
    };
    struct Body {
        const char* name;
        int swiss;
    };
    double worst = 0.0;
    int events = 0;
    for (const Body body : {Body{"Ceres", SE_CERES}, Body{"Vesta", SE_VESTA}}) {
        const auto index = minor::FindMinorBody(minor::gOrbitDatabase, body.name);
        ASSERT_TRUE(index.has_value()) << body.name;
        for (const Site& site : kSites) {
            for (const auto& [month, day] : {std::pair{7, 20}, std::pair{8, 9}, std::pair{8, 29}}) {
                const RiseSetEvents e = DayOf(*index, site, 2022, month, day);
                astro::CivilTime c;
                c.SetZone(site.zone);
                c.SetDateTime(day, month, 2022, 0, 0, 0);
                const double start = c.julianDay();
                double geopos[3] = {site.longitude, site.latitude, double(site.height)};
                const std::pair<int, const std::optional<Instant>*> kinds[] = {
                    {SE_CALC_RISE, &e.riseAt},
                    {SE_CALC_MTRANSIT, &e.transitAt},
                    {SE_CALC_SET, &e.setAt}};
                for (const auto& [kind, ours] : kinds) {
                    const double expected = SwissEvent(body.swiss, start, kind, geopos);
                    const double actual = MinutesAfter(*ours, start);
                    SCOPED_TRACE(::testing::Message() << body.name << " " << site.name << " 2022-"
                                                      << month << "-" << day << ", event " << kind);
                    ASSERT_EQ(expected < 0.0, actual < 0.0)
                        << "reference " << expected << ", ours " << actual;
                    if (expected < 0.0) continue;
                    EXPECT_NEAR(actual, expected, 1.0);
                    worst = std::max(worst, std::fabs(actual - expected));
                    ++events;
                }
            }
        }
    }
    swe_close();
    std::printf("%d events, largest difference %.3f min\n", events, worst);
}

minor::OrbitDataDisk Apophis() {
    // Stellarium 0.22.2 (Debian stellarium-data, data/ssystem_minor.ini),
    // epoch JD 2457800.5 TT.
    minor::OrbitDataDisk r;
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

// Apophis a week to two days before its passage (0.05 to 0.01 AU), against
// PyEphem with the same elements: the checked fit follows a body that
// crosses the sky at up to a degree an hour. One minute: PyEphem's own
// Earth (VSOP87) and refraction differ from ours by a few seconds of time
// here.
TEST_F(OrbitRiseSet, ApophisBeforeItsPassageAgreesWithPyEphem) {
    constexpr Site kSites[] = {
        {"Greenwich", 51.4769, -0.0005, 46, 0},
        {"Sydney", -33.87, 151.21, 40, 10},
        {"Honolulu", 21.31, -157.86, 5, -10},
    };
    struct Row {
        int site;
        int year, month, day;
        double rise, transit, set;  // minutes after local midnight
    };
    constexpr Row kPyEphem[] = {
        {0, 2029, 4, 6, 1163.82, 1403.03, 212.31}, {0, 2029, 4, 9, 1055.62, 1335.51, 191.47},
        {0, 2029, 4, 11, 935.76, 1263.32, 175.46}, {1, 2029, 4, 6, 981.90, 1405.17, 405.55},
        {1, 2029, 4, 9, 941.91, 1342.53, 332.57},  {1, 2029, 4, 11, 903.63, 1276.04, 253.22},
        {2, 2029, 4, 6, 1103.68, 3.70, 325.65},    {2, 2029, 4, 9, 1020.04, 1353.46, 273.80},
        {2, 2029, 4, 11, 927.97, 1274.99, 221.21},
    };
    minor::OrbitDatabase db;
    db.records = {Apophis()};
    minor::ReplaceOrbitDatabase(std::move(db));
    double worst = 0.0;
    for (const Row& r : kPyEphem) {
        const Site& site = kSites[r.site];
        const RiseSetEvents e = DayOf(0, site, r.year, r.month, r.day);
        astro::CivilTime c;
        c.SetZone(site.zone);
        c.SetDateTime(r.day, r.month, r.year, 0, 0, 0);
        const double start = c.julianDay();
        SCOPED_TRACE(::testing::Message() << site.name << " " << r.month << "-" << r.day);
        for (const auto& [expected, ours] :
             {std::pair{r.rise, &e.riseAt}, std::pair{r.transit, &e.transitAt},
              std::pair{r.set, &e.setAt}}) {
            const double actual = MinutesAfter(*ours, start);
            EXPECT_NEAR(actual, expected, 1.0);
            worst = std::max(worst, std::fabs(actual - expected));
        }
    }
    std::printf("largest difference %.3f min\n", worst);
}

// A record whose elements cannot be propagated has no search.
TEST_F(OrbitRiseSet, ImpossibleElementsHaveNoSearch) {
    minor::OrbitDataDisk bad = Apophis();
    bad.distance = -1.0f;  // a < 0 with e < 1
    minor::OrbitDatabase db;
    db.records = {bad};
    minor::ReplaceOrbitDatabase(std::move(db));
    const SkyModel sky = RiseSetSky(astro::CorrectionSettings{}, astro::Observer{});
    astro::CivilTime c;
    EXPECT_EQ(RiseSetTimes(sky, c, {solar::ObjectKind::MinorBody, 0}).status,
              SearchStatus::ObjectUnavailable);
    EXPECT_EQ(RiseSetTimes(sky, c, {solar::ObjectKind::MinorBody, 1}).status,
              SearchStatus::ObjectUnavailable);
}

}  // namespace
}  // namespace vantor::events
