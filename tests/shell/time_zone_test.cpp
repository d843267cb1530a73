// Named time zones through the C library's tz database, and the clock that
// follows one across a change to or from daylight saving time.
#include "shell/time_zone.h"

#include <gtest/gtest.h>

#include "astro/zone_clock.h"

namespace vantor::shell {
namespace {

struct ZoneCase {
    std::string_view zone;
    std::time_t at;  // seconds since 1970 (UT)
    double hours;    // offset east of Greenwich
};
void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << c.zone << " at " << c.at;
}

class ZoneOffsetTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneOffsetTest, MatchesTheTzDatabase) {
    const auto hours = TimeZoneOffsetHours(GetParam().zone, GetParam().at);
    ASSERT_TRUE(hours);
    EXPECT_DOUBLE_EQ(*hours, GetParam().hours);
}

// The offsets as Python's zoneinfo module gives them for these instants
// (tz database 2025b): standard and summer time in both hemispheres, zones
// of three quarters of an hour, and the seconds on either side of the
// changes in Berlin in 2024.
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneOffsetTest,
    ::testing::Values(ZoneCase{"Europe/Berlin", 1705320000, 1.0},        // 2024-01-15 12:00 UT
                      ZoneCase{"Europe/Berlin", 1721044800, 2.0},        // 2024-07-15 12:00 UT
                      ZoneCase{"Australia/Adelaide", 1705320000, 10.5},  // summer there
                      ZoneCase{"Australia/Adelaide", 1721044800, 9.5},
                      ZoneCase{"Asia/Kathmandu", 1721044800, 5.75},
                      ZoneCase{"Asia/Kathmandu", 315576000, 5.5},  // 1980, before +5:45
                      ZoneCase{"Pacific/Chatham", 1705320000, 13.75},
                      ZoneCase{"Pacific/Chatham", 1721044800, 12.75},
                      ZoneCase{"Europe/Berlin", 1711846799, 1.0},  // 2024-03-31 00:59:59 UT
                      ZoneCase{"Europe/Berlin", 1711846800, 2.0},
                      ZoneCase{"Europe/Berlin", 1729990799, 2.0},  // 2024-10-27 00:59:59 UT
                      ZoneCase{"Europe/Berlin", 1729990800, 1.0}));

TEST(TimeZone, UnknownAndUnsafeNamesAreRefused) {
    EXPECT_TRUE(IsKnownTimeZone("Europe/Berlin"));
    for (std::string_view bad : {"", "Mars/Olympus", "../../etc/passwd", "/etc/localtime",
                                 "Europe/../Europe/Berlin", "Europe/Berlin "}) {
        EXPECT_FALSE(IsKnownTimeZone(bad)) << bad;
        EXPECT_FALSE(TimeZoneOffsetHours(bad, 0)) << bad;
    }
}

TEST(TimeZone, LeavesTheProcessZoneAsItWas) {
    setenv("TZ", "America/New_York", 1);
    tzset();
    ASSERT_TRUE(TimeZoneOffsetHours("Asia/Kathmandu", 1721044800));
    EXPECT_STREQ(getenv("TZ"), "America/New_York");
    std::tm local{};
    const std::time_t at = 1721044800;
    localtime_r(&at, &local);
    EXPECT_EQ(local.tm_gmtoff, -4 * 3600);
    unsetenv("TZ");
    tzset();
}

astro::ZoneOffsetLookup Zone(std::string_view name) {
    return [name](astro::JulianDay jd) {
        return TimeZoneOffsetHours(name, astro::SystemTimeOfJulianDay(jd));
    };
}

std::string Fields(const astro::CivilTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u %+g", t.year(), t.month(),
                  t.day(), t.hours(), t.minutes(), t.seconds(), t.zone());
    return text;
}

TEST(ZoneClock, TheSameInstantReadsUtcPlusTwoInBerlinInJuly) {
    astro::CivilTime clock;
    ASSERT_TRUE(clock.SetDateTime(15, 7, 2024, 12, 0, 0));  // UT, zone 0
    const double instant = clock.julianDay();
    ASSERT_TRUE(astro::FollowZone(clock, Zone("Europe/Berlin")));
    EXPECT_EQ(Fields(clock), "2024-07-15 14:00:00 +2");
    EXPECT_DOUBLE_EQ(clock.julianDay(), instant);
    astro::CivilTime winter;
    ASSERT_TRUE(winter.SetDateTime(15, 1, 2024, 12, 0, 0));
    ASSERT_TRUE(astro::FollowZone(winter, Zone("Europe/Berlin")));
    EXPECT_EQ(Fields(winter), "2024-01-15 13:00:00 +1");
    EXPECT_FALSE(astro::FollowZone(clock, Zone("Nowhere/Town")));
}

TEST(ZoneClock, LocalTimesNextToTheChangesOfOffset) {
    struct Case {
        int day, month, hours, minutes;
        const char* shown;
        const char* ut;
    };
    // Berlin 2024: clocks go from 02:00 to 03:00 on 31 March and from 03:00
    // back to 02:00 on 27 October.
    const Case cases[] = {
        {31, 3, 1, 30, "2024-03-31 01:30:00 +1", "00:30"},
        {31, 3, 2, 30, "2024-03-31 03:30:00 +2", "01:30"},  // does not exist
        {31, 3, 3, 30, "2024-03-31 03:30:00 +2", "01:30"},
        {27, 10, 2, 30, "2024-10-27 02:30:00 +2", "00:30"},  // twice: the first
        {27, 10, 3, 30, "2024-10-27 03:30:00 +1", "02:30"},
    };
    for (const Case& c : cases) {
        astro::CivilTime clock;
        ASSERT_TRUE(astro::SetZoneDateTime(clock, c.day, c.month, 2024, c.hours, c.minutes, 0,
                                           Zone("Europe/Berlin")));
        EXPECT_EQ(Fields(clock), c.shown);
        astro::CivilTime ut;
        ut.SetJulianDay(clock.julianDay());
        char text[8];
        std::snprintf(text, sizeof text, "%02u:%02u", ut.hours(), ut.minutes());
        EXPECT_STREQ(text, c.ut) << c.shown;
    }
}

}  // namespace
}  // namespace vantor::shell
