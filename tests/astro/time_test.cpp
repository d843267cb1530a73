// Julian days, the calendar, ΔT, sidereal time and the civil time record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "astro/angles.h"
#include "astro/time.h"

namespace vantor::astro {
namespace {

struct DateCase {
    int year;  // historical numbering
    int month;
    double day;  // with the fraction of the day
    double julianDay;
};

// Meeus, Astronomical Algorithms (2nd ed.), examples 7.a and 7.b and the
// table of chapter 7; his astronomical years −123, −1000, −1001, −4712 are
// the historical years −124, −1001, −1002, −4713.
constexpr DateCase kMeeusDates[] = {
    {2000, 1, 1.5, 2451545.0},   {1999, 1, 1.0, 2451179.5},    {1987, 1, 27.0, 2446822.5},
    {1987, 6, 19.5, 2446966.0},  {1988, 1, 27.0, 2447187.5},   {1988, 6, 19.5, 2447332.0},
    {1900, 1, 1.0, 2415020.5},   {1600, 1, 1.0, 2305447.5},    {1600, 12, 31.0, 2305812.5},
    {837, 4, 10.3, 2026871.8},   {-124, 12, 31.0, 1676496.5},  {-123, 1, 1.0, 1676497.5},
    {-1001, 7, 12.5, 1356001.0}, {-1001, 2, 29.0, 1355866.5},  {-1002, 8, 17.9, 1355671.4},
    {-4713, 1, 1.5, 0.0},        {1957, 10, 4.81, 2436116.31}, {333, 1, 27.5, 1842713.0},
};

TEST(JulianDay, MeeusExamplesBothWays) {
    for (const DateCase& c : kMeeusDates) {
        const int day = static_cast<int>(std::floor(c.day));
        const double fraction = c.day - day;
        EXPECT_NEAR(JulianDayFromCalendar(day, c.month, c.year, fraction, 0.0), c.julianDay, 1e-9)
            << c.year << "-" << c.month << "-" << c.day;
        const CalendarDate back = CalendarFromJulianDay(c.julianDay, 0.0);
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, day);
        EXPECT_NEAR(back.dayFraction, fraction, 1e-6);
    }
}

TEST(JulianDay, GregorianReformDaysAreConsecutive) {
    EXPECT_DOUBLE_EQ(JulianDayFromCalendar(4, 10, 1582, 0.0, 0.0), 2299159.5);
    EXPECT_DOUBLE_EQ(JulianDayFromCalendar(15, 10, 1582, 0.0, 0.0), 2299160.5);
    const CalendarDate before = CalendarFromJulianDay(2299160.4, 0.0);
    EXPECT_EQ(before.day, 4);
    const CalendarDate after = CalendarFromJulianDay(2299160.5, 0.0);
    EXPECT_EQ(after.day, 15);
}

TEST(JulianDay, ZoneShiftsTheCivilDate) {
    const CalendarDate d = CalendarFromJulianDay(2451545.0, 1.0);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.day, 1);
    EXPECT_NEAR(d.dayFraction, 13.0 / 24.0, 1e-9);
    // 13:00 at zone +1 is noon UT.
    EXPECT_NEAR(JulianDayFromCalendar(1, 1, 2000, 13.0 / 24.0, 1.0), 2451545.0, 1e-9);
}

TEST(JulianDay, NeverProducesYearZero) {
    // 1 BC December 31 is followed by AD 1 January 1.
    const double newYear = JulianDayFromCalendar(1, 1, 1, 0.0, 0.0);
    const CalendarDate before = CalendarFromJulianDay(newYear - 0.5, 0.0);
    EXPECT_EQ(before.year, -1);
    EXPECT_EQ(before.month, 12);
    EXPECT_EQ(before.day, 31);
    // 1 BC is a Julian leap year.
    EXPECT_EQ(DaysInMonth(2, -1), 29);
    EXPECT_DOUBLE_EQ(JulianDayFromCalendar(1, 3, -1, 0, 0) - JulianDayFromCalendar(28, 2, -1, 0, 0),
                     2.0);
}

TEST(Calendar, DaysInMonth) {
    struct Case {
        int month, year, days;
    };
    for (const Case c : {Case{2, 1900, 28},
                         {2, 2000, 29},
                         {2, 1500, 29},
                         {2, 2023, 28},
                         {2, 2024, 29},
                         {2, -5, 29},
                         {2, -4, 28},
                         {4, 2024, 30},
                         {12, 2024, 31},
                         {13, 2024, 0},
                         {0, 2024, 0}}) {
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

TEST(Calendar, ValidDates) {
    EXPECT_TRUE(IsValidDate(29, 2, 2000));
    EXPECT_FALSE(IsValidDate(29, 2, 1900));
    EXPECT_FALSE(IsValidDate(31, 4, 2024));
    EXPECT_FALSE(IsValidDate(1, 1, 0));
    EXPECT_FALSE(IsValidDate(10, 10, 1582));  // left out by the reform
    EXPECT_TRUE(IsValidDate(4, 10, 1582));
    EXPECT_TRUE(IsValidDate(15, 10, 1582));
}

TEST(Calendar, Weekdays) {
    // Known weekdays: 2000-01-01 Saturday, 1582-10-15 Friday, 1582-10-04
    // Thursday, 1969-07-20 Sunday, 2024-02-29 Thursday.
    EXPECT_EQ(DayOfWeek(1, 1, 2000), 6);
    EXPECT_EQ(DayOfWeek(15, 10, 1582), 5);
    EXPECT_EQ(DayOfWeek(4, 10, 1582), 4);
    EXPECT_EQ(DayOfWeek(20, 7, 1969), 0);
    EXPECT_EQ(DayOfWeek(29, 2, 2024), 4);
    EXPECT_EQ(DayOfWeek(1, 1, -4713), 1);  // JD 0 was a Monday
    EXPECT_EQ(WeekdayAt(2451545.0, 0.0), 6);
    // 23:45 UT on Saturday is already Sunday in zone +1.
    EXPECT_EQ(WeekdayAt(2451545.0 + 0.49, 0.0), 6);
    EXPECT_EQ(WeekdayAt(2451545.0 + 0.49, 1.0), 0);
}

TEST(Calendar, EasterSunday) {
    // Published dates of Easter Sunday.
    struct Case {
        int year, day, month;
    };
    for (const Case c : {Case{2000, 23, 4},
                         {1818, 22, 3},
                         {2285, 22, 3},
                         {1943, 25, 4},
                         {2038, 25, 4},
                         {1991, 31, 3},
                         {2024, 31, 3},
                         {2025, 20, 4}}) {
        const DayAndMonth e = EasterSunday(c.year);
        EXPECT_EQ(e.day, c.day) << c.year;
        EXPECT_EQ(e.month, c.month) << c.year;
    }
    EXPECT_EQ(EasterSunday(1599).day, 0);
    EXPECT_EQ(EasterSunday(2501).day, 0);
}

double JulianDayOfYear(double year) {
    return (year - 2000.0) * 365.25 + 2451545.0;
}

TEST(DeltaT, ObservedValues) {
    // USNO/IERS observed ΔT on 1 January (32.184 s + TAI−UTC − (UT1−UTC)),
    // and the long-established yearly values at 1620 and 1900 with the
    // secular correction of the table.
    struct Case {
        double year, seconds, tolerance;
    };
    for (const Case c : {Case{1620.0, 121.96, 0.01},
                         {1900.0, -2.72 - 0.05506, 0.01},
                         {2000.0, 63.83, 0.02},
                         {2004.0, 64.57, 0.02},
                         {2005.0, 64.69, 0.02},
                         {2010.0, 66.07, 0.02},
                         {2015.0, 67.64, 0.02},
                         {2020.0, 69.36, 0.02},
                         {2024.5, 69.17, 0.1},
                         {2025.0, 69.15, 0.02}}) {
        EXPECT_NEAR(DeltaT(JulianDayOfYear(c.year)), c.seconds, c.tolerance) << c.year;
    }
    const double in2024 = DeltaT(JulianDayOfYear(2024.3));
    EXPECT_GT(in2024, 69.0);
    EXPECT_LT(in2024, 70.0);
}

TEST(DeltaT, HasNoJumpsFrom1620On) {
    // Neither at the table's years nor at its end nor where the extrapolation
    // meets the long-term parabola.
    for (int year = 1621; year <= 2300; ++year) {
        const double before = DeltaT(JulianDayOfYear(year - 1e-7));
        const double after = DeltaT(JulianDayOfYear(year + 1e-7));
        EXPECT_NEAR(before, after, 1e-3) << year;
    }
}

TEST(DeltaT, ExtrapolationJoinsTheParabolaGently) {
    const auto parabola = [](double y) {
        return -20.0 + 32.0 * ((y - 1820.0) / 100.0) * ((y - 1820.0) / 100.0);
    };
    EXPECT_NEAR(DeltaT(JulianDayOfYear(2150.0)), parabola(2150.0), 1e-6);
    EXPECT_NEAR(DeltaT(JulianDayOfYear(2200.0)), parabola(2200.0), 1e-6);
    // A few years after the last observation ΔT has barely moved.
    EXPECT_NEAR(DeltaT(JulianDayOfYear(2027.0)), 69.15, 0.5);
    // The rate stays within a few seconds per year all the way.
    for (double year = 2025.0; year < 2150.0; year += 1.0) {
        const double rate = DeltaT(JulianDayOfYear(year + 1.0)) - DeltaT(JulianDayOfYear(year));
        EXPECT_GT(rate, -0.5) << year;
        EXPECT_LT(rate, 3.0) << year;
    }
}

TEST(DeltaT, ClampedToTenMinutes) {
    EXPECT_DOUBLE_EQ(DeltaT(JulianDayOfYear(1000.0)), 600.0);
    EXPECT_DOUBLE_EQ(DeltaT(JulianDayOfYear(2500.0)), 600.0);
    EXPECT_DOUBLE_EQ(DeltaT(JulianDayOfYear(-3000.0)), 600.0);
    // Historical formulas of the older eras.
    EXPECT_NEAR(DeltaT(JulianDayOfYear(1500.0)), 101.6 - 501.5 + 23.58 * 25.0, 1e-9);
}

TEST(DeltaT, UniversalFromTerrestrialInvertsTheDefinition) {
    // TT = UT + ΔT(UT)/86400 must hold for the UT found, also where ΔT
    // changes fastest (the 1860s) and where it is clamped.
    for (double year : {1000.0, 1868.3, 2000.0, 2024.5, 2200.0}) {
        const JulianDay tt = JulianDayOfYear(year);
        const JulianDay ut = UniversalFromTerrestrial(tt);
        EXPECT_NEAR(ut + DeltaT(ut) / 86400.0, tt, 1e-9) << year;
    }
}

// The series cover 3000 BC to AD 3000; the clock refuses the years beyond.
TEST(SupportedYears, AreTheSeriesRange) {
    CivilTime t;
    EXPECT_TRUE(t.SetDate(1, 1, -3000));
    EXPECT_TRUE(t.SetDate(31, 12, 3000));
    EXPECT_FALSE(t.SetDate(31, 12, -3001));
    EXPECT_FALSE(t.SetDate(1, 1, 3001));
    EXPECT_EQ(t.year(), 3000);  // a refused setter leaves the clock as it was
    EXPECT_TRUE(t.SetJulianDay(EarliestJulianDay()));
    EXPECT_EQ(t.year(), -3000);
    EXPECT_FALSE(t.SetJulianDay(EarliestJulianDay() - 1.0));
    EXPECT_FALSE(t.SetJulianDay(LatestJulianDay()));
    EXPECT_FALSE(t.SetJulianDay(JulianDayOfYear(500000.0)));
    // Historical -3000 January 1 is astronomical -2999: JD 625673.5 (Julian
    // calendar; Meeus, ch. 7).
    EXPECT_DOUBLE_EQ(EarliestJulianDay(), 625673.5);
    EXPECT_TRUE(IsSupportedJulianDay(2451545.0));
    EXPECT_FALSE(IsSupportedJulianDay(1e300));
}

TEST(SiderealTime, MeeusExamples) {
    // Meeus ex. 12.a: 1987-04-10 0h UT, mean sidereal time 13h10m46.3668s;
    // with Δψ = −3.788" and ε = 23°26'36.850" the apparent one is
    // 13h10m46.1351s. Meeus ex. 12.b: 19:21:00 UT the same day, mean
    // 8h34m57.0896s. The rate coefficient of our polynomial is 0.019 s per
    // century below the IAU 1982 value, 2.4 ms in 1987.
    const double hours = 24.0 / kTwoPi;
    const double tolerance = 0.005 / 3600.0;
    EXPECT_NEAR(LocalSiderealTime(2446895.5, 0, 0, 0) * hours, 13 + 10 / 60.0 + 46.3668 / 3600.0,
                tolerance);
    const double epsilon = (23 + 26 / 60.0 + 36.850 / 3600.0) * kDegreesToRadians;
    EXPECT_NEAR(LocalSiderealTime(2446895.5, 0, epsilon, -3.788 * kArcsecondsToRadians) * hours,
                13 + 10 / 60.0 + 46.1351 / 3600.0, tolerance);
    EXPECT_NEAR(LocalSiderealTime(2446896.30625, 0, 0, 0) * hours, 8 + 34 / 60.0 + 57.0896 / 3600.0,
                tolerance);
}

TEST(SiderealTime, AgreesWithIau1982From1600To2200) {
    // ERFA gmst82 (python3-erfa 2.0.0.1), UT1 Julian day -> hours.
    struct Case {
        double julianDay, hours;
    };
    constexpr Case kCases[] = {
        {2305447.50000, 6.656715382102},  {2305447.75000, 12.673142836792},
        {2415020.50000, 6.678918426557},  {2446895.50000, 13.179546340864},
        {2446896.30625, 8.582524884415},  {2451545.00000, 18.697374558333},
        {2460310.90000, 16.303125920990}, {2524593.25000, 0.685159610199},
    };
    for (const Case& c : kCases) {
        double diff = LocalSiderealTime(c.julianDay, 0, 0, 0) * 24.0 / kTwoPi - c.hours;
        diff -= 24.0 * std::round(diff / 24.0);
        // The rate term differs slightly from the IAU 1982 polynomial: under
        // 0.1 s of time within four centuries of J2000.
        EXPECT_LT(std::fabs(diff) * 3600.0, 0.1) << c.julianDay;
    }
}

TEST(SiderealTime, AlwaysWithinOneTurn) {
    for (double lon : {-3.1, -1e-12, 0.0, 1.0, 6.2831853}) {
        for (double jd = 2451544.5; jd < 2451546.5; jd += 0.0371) {
            const double theta = LocalSiderealTime(jd, lon, 0.409, -7e-5);
            EXPECT_GE(theta, 0.0);
            EXPECT_LT(theta, kTwoPi);
        }
    }
}

TEST(EquationOfTime, SeasonalValues) {
    // Apparent minus mean solar time from ERFA (python3-erfa 2.0.0.1:
    // GAST − apparent right ascension of the Sun − UT + 12 h) at 0h UT of
    // 2024-02-11, 2024-05-14, 2024-07-26 and 2024-11-03, with the Sun's
    // apparent longitude in degrees.
    struct Case {
        double longitude, minutes;
    };
    for (const Case c : {Case{321.74, -14.19}, {53.70, 3.65}, {123.51, -6.55}, {221.06, 16.45}}) {
        EXPECT_NEAR(EquationOfTime(c.longitude * kDegreesToRadians), c.minutes, 0.3) << c.longitude;
    }
}

// ---- CivilTime ----------------------------------------------------------------

TEST(CivilTime, DefaultsToJ2000) {
    const CivilTime t;
    EXPECT_DOUBLE_EQ(t.julianDay(), 2451545.0);
    EXPECT_EQ(t.hours(), 12u);
    EXPECT_NEAR(t.deltaT(), 63.83, 0.02);
    EXPECT_DOUBLE_EQ(t.julianDayTT(), 2451545.0 + t.deltaT() / 86400.0);
}

TEST(CivilTime, SettersRecomputeTheInstant) {
    CivilTime t;
    ASSERT_TRUE(t.SetDate(10, 4, 1987));
    ASSERT_TRUE(t.SetTime(19, 21, 0));
    EXPECT_NEAR(t.julianDay(), 2446896.30625, 1e-9);
    ASSERT_TRUE(t.SetZone(2.0));  // the same clock two hours east: two hours earlier
    EXPECT_NEAR(t.julianDay(), 2446896.30625 - 2.0 / 24.0, 1e-9);
    EXPECT_EQ(t.hours(), 19u);
    EXPECT_NEAR(t.deltaT(), DeltaT(t.julianDay()), 1e-12);
}

TEST(CivilTime, RefusesValuesOutOfRange) {
    CivilTime t;
    const CivilTime before = t;
    EXPECT_FALSE(t.SetDate(30, 2, 2024));
    EXPECT_FALSE(t.SetDate(1, 13, 2024));
    EXPECT_FALSE(t.SetDate(1, 1, 0));
    EXPECT_FALSE(t.SetTime(24, 0, 0));
    EXPECT_FALSE(t.SetTime(0, 60, 0));
    EXPECT_FALSE(t.SetTime(0, 0, -1));
    EXPECT_FALSE(t.SetZone(15.0));
    EXPECT_FALSE(t.SetZone(std::nan("")));
    EXPECT_FALSE(t.SetJulianDay(std::nan("")));
    EXPECT_FALSE(t.SetJulianDay(1e300));
    EXPECT_FALSE(t.SetDateTime(31, 12, 2024, 25, 0, 0));
    EXPECT_DOUBLE_EQ(t.julianDay(), before.julianDay());
    EXPECT_EQ(t.day(), before.day());
}

TEST(CivilTime, FieldsSurviveTheRoundTripThroughTheJulianDay) {
    // Every second of a day, in several zones and centuries: fields -> Julian
    // day -> fields gives the same fields.
    struct Start {
        int day, month, year;
        double zone;
    };
    for (const Start s : {Start{1, 1, 2000, 0.0},
                          {31, 12, 1999, 5.5},
                          {15, 10, 1582, -3.0},
                          {4, 10, 1582, 0.0},
                          {29, 2, -1, 1.0},
                          {28, 2, 2200, -9.5}}) {
        CivilTime t;
        ASSERT_TRUE(t.SetZone(s.zone));
        for (int second = 0; second < 86400; second += 7) {
            ASSERT_TRUE(t.SetDateTime(s.day, s.month, s.year, second / 3600, second / 60 % 60,
                                      second % 60));
            CivilTime back;
            ASSERT_TRUE(back.SetZone(s.zone));
            ASSERT_TRUE(back.SetJulianDay(t.julianDay()));
            ASSERT_EQ(back.year(), s.year);
            ASSERT_EQ(back.month(), unsigned(s.month));
            ASSERT_EQ(back.day(), unsigned(s.day));
            ASSERT_EQ(back.hours() * 3600 + back.minutes() * 60 + back.seconds(), unsigned(second))
                << s.year << " second " << second;
        }
    }
}

TEST(CivilTime, JulianDayRoundsToTheNearestSecondWithCarry) {
    CivilTime t;
    // 12:00:59.4 shows as 12:00:59, not 12:00:60.
    ASSERT_TRUE(t.SetJulianDay(2451545.0 + 59.4 / 86400.0));
    EXPECT_EQ(t.minutes(), 0u);
    EXPECT_EQ(t.seconds(), 59u);
    // 12:00:59.6 shows as 12:01:00.
    ASSERT_TRUE(t.SetJulianDay(2451545.0 + 59.6 / 86400.0));
    EXPECT_EQ(t.minutes(), 1u);
    EXPECT_EQ(t.seconds(), 0u);
    // 23:59:59.7 on 1999-12-31 shows as 2000-01-01 00:00:00.
    ASSERT_TRUE(t.SetJulianDay(2451544.5 - 0.3 / 86400.0));
    EXPECT_EQ(t.year(), 2000);
    EXPECT_EQ(t.month(), 1u);
    EXPECT_EQ(t.day(), 1u);
    EXPECT_EQ(t.hours(), 0u);
    EXPECT_EQ(t.seconds(), 0u);
    EXPECT_DOUBLE_EQ(t.julianDay(), 2451544.5 - 0.3 / 86400.0);  // the instant itself stays exact
    // Across the reform: 1582-10-04 23:59:59.8 becomes 1582-10-15 00:00:00.
    ASSERT_TRUE(t.SetJulianDay(2299160.5 - 0.2 / 86400.0));
    EXPECT_EQ(t.month(), 10u);
    EXPECT_EQ(t.day(), 15u);
}

TEST(CivilTime, SystemZoneKeepsFractionsOfAnHour) {
    const char* saved = std::getenv("TZ");
    const std::string savedValue = saved ? saved : "";
    // POSIX zone strings count hours west: "XST-5:30" is 5 h 30 min east.
    for (const auto& [tz, hours] : {std::pair{"XST-5:30", 5.5}, {"YST3:30", -3.5}, {"UTC0", 0.0}}) {
        setenv("TZ", tz, 1);
        tzset();
        EXPECT_DOUBLE_EQ(CivilTime::SystemZone(), hours) << tz;
    }
    if (saved) {
        setenv("TZ", savedValue.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(CivilTime, SystemTimeToJulianDay) {
    // 1970-01-01 00:00 UT is JD 2440587.5 and 2000-01-01 12:00 UT is JD
    // 2451545.0 (the Astronomical Almanac's epochs).
    EXPECT_DOUBLE_EQ(JulianDayOfSystemTime(0), 2440587.5);
    EXPECT_DOUBLE_EQ(JulianDayOfSystemTime(946728000), 2451545.0);
}

TEST(CivilTime, SetNowShowsThePresentOnTheRecordsOwnClock) {
    // Whatever the computer's zone, a clock in zone +9 shows UT + 9 h.
    CivilTime tokyo;
    CivilTime greenwich;
    ASSERT_TRUE(tokyo.SetZone(9.0));
    ASSERT_TRUE(greenwich.SetZone(0.0));
    tokyo.SetNow();
    greenwich.SetNow();
    EXPECT_NEAR(tokyo.julianDay(), greenwich.julianDay(), 2.0 / 86400);
    EXPECT_EQ(tokyo.zone(), 9.0);
    const int shift =
        (static_cast<int>(tokyo.hours()) - static_cast<int>(greenwich.hours()) + 24) % 24;
    EXPECT_EQ(shift, 9);
}

}  // namespace
}  // namespace vantor::astro
