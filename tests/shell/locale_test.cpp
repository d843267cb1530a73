/*
 * Tests the locale helpers. Time-zone offsets are computed through the C library under a TZ rule.
 * The metric choice comes from a locale's territory, taken from LC_ALL, LC_MEASUREMENT or LANG in
 * that order. Further tests cover territory extraction and English day and month names.
 */
#include "shell/locale.h"

#include <gtest/gtest.h>

#include <ctime>

#include "scoped_env.h"

namespace vantor::shell {
namespace {

// 2024-01-15 12:00 UTC and 2024-07-15 12:00 UTC.
constexpr std::time_t kWinter = 1705320000;
constexpr std::time_t kSummer = 1721044800;

struct ZoneCase {
    std::string zone;  // a POSIX TZ rule, so that no time-zone database is needed
    int winterMinutesWest;
    int summerMinutesWest;
    // Hours east of Greenwich at kWinter, equal to minus winterMinutesWest over 60, so summer time
    // counts: the AEST rule gives 11.0 in January.
    double winterHoursEast;
};

class ZoneOffset : public ::testing::TestWithParam<ZoneCase> {
  protected:
    void TearDown() override { ::tzset(); }
    test::ScopedEnv env_;
};

TEST_P(ZoneOffset, IsMinutesWestOfGreenwichIncludingSummerTime) {
    // tzset is called next so that the C library rereads the changed TZ.
    env_.Set("TZ", GetParam().zone);
    ::tzset();
    // The offset is in minutes west, so zones east of Greenwich are negative: CET gives -60 in
    // winter and -120 under summer time.
    EXPECT_EQ(GreenwichOffsetMinutesWest(kWinter), GetParam().winterMinutesWest);
    EXPECT_EQ(GreenwichOffsetMinutesWest(kSummer), GetParam().summerMinutesWest);
    EXPECT_DOUBLE_EQ(LocalTimeZoneHours(kWinter), GetParam().winterHoursEast);
}

// Half-hour and quarter-hour zones check that minutes are not rounded to whole hours: IST gives
// -330 and NPT gives -345.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneOffset,
    ::testing::Values(ZoneCase{"UTC0", 0, 0, 0.0},
                      ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", -60, -120, 1.0},
                      ZoneCase{"EST5EDT,M3.2.0,M11.1.0", 300, 240, -5.0},
                      ZoneCase{"IST-5:30", -330, -330, 5.5}, ZoneCase{"NPT-5:45", -345, -345, 5.75},
                      // Southern summer in January.
                      ZoneCase{"AEST-10AEDT,M10.1.0,M4.1.0/3", -660, -600, 11.0},
                      ZoneCase{"NST3:30NDT,M3.2.0,M11.1.0", 210, 150, -3.5}));

struct MetricCase {
    std::string_view locale;
    bool metric;
};

class MeasuringSystem : public ::testing::TestWithParam<MetricCase> {};

// Only the territory decides, so es_US is not metric, while the language-only "en", "C" and the
// empty name count as metric.
TEST_P(MeasuringSystem, OnlyUsLiberiaAndMyanmarUseMiles) {
    EXPECT_EQ(IsMetricLocale(GetParam().locale), GetParam().metric);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, MeasuringSystem,
    ::testing::Values(MetricCase{"en_US.UTF-8", false}, MetricCase{"es_US", false},
                      MetricCase{"en_LR.UTF-8", false}, MetricCase{"my_MM", false},
                      MetricCase{"en_GB.UTF-8", true}, MetricCase{"de_DE.UTF-8@euro", true},
                      MetricCase{"en_CA", true}, MetricCase{"C", true}, MetricCase{"C.UTF-8", true},
                      MetricCase{"", true}, MetricCase{"en", true}));

TEST(MeasuringSystem, TakesTheMeasurementVariablesInOrder) {
    test::ScopedEnv env;
    // LC_ALL outranks LC_MEASUREMENT, which outranks LANG, as the three steps below show.
    env.Clear("LC_ALL").Clear("LC_MEASUREMENT").Set("LANG", "en_US.UTF-8");
    EXPECT_FALSE(UsesMetricSystem());
    env.Set("LC_MEASUREMENT", "en_GB.UTF-8");
    EXPECT_TRUE(UsesMetricSystem());
    env.Set("LC_ALL", "en_US.UTF-8");
    EXPECT_FALSE(UsesMetricSystem());
}

TEST(LocaleTerritory, IsTheCodeAfterTheUnderscore) {
    // The territory ends at '.' or '@', and a name without an underscore has none.
    EXPECT_EQ(LocaleTerritory("de_AT.UTF-8@euro"), "AT");
    EXPECT_EQ(LocaleTerritory("en_US"), "US");
    EXPECT_EQ(LocaleTerritory("fr"), "");
}

TEST(LocaleNames, FallBackToEnglishNames) {
    test::ScopedEnv env;
    env.Set("LC_ALL", "C");
    EXPECT_EQ(WeekdayName(0), "Sunday");
    EXPECT_EQ(WeekdayName(6), "Saturday");
    EXPECT_EQ(MonthName(1), "January");
    EXPECT_EQ(MonthName(12), "December");
    // Indices out of range give an empty string; weekdays count from 0 for Sunday and months from
    // 1.
    EXPECT_EQ(WeekdayName(7), "");
    EXPECT_EQ(MonthName(0), "");
    // A locale that is not installed gives the same names rather than none.
    env.Set("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(MonthName(3), "March");
}

}  // namespace
}  // namespace vantor::shell
