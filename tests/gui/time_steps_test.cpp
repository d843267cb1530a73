/*
 * Checks two time controls: StepTime, which moves a civil time by a count of some calendar or
 * clock unit, and TimeFlow, which turns wall-clock seconds into a Julian day. StepTime edits the
 * time in place and returns false when the step cannot be made. TimeFlow keeps an anchor instant,
 * a rate taken from kTimeRates, a direction and a paused flag. Each control call is passed the
 * current wall time, so the instant reached so far becomes the new anchor.
 */
#include "gui/time_steps.h"
#include "gui/time_flow.h"

#include <gtest/gtest.h>

namespace vantor::gui {
namespace {

// Builds a civil time with the zone set before the date and time. A failed setter is only a
// non-fatal failure, and the object is still returned.
astro::CivilTime At(int day, int month, int year, int h = 12, int m = 0, int s = 0,
                    double zone = 0.0) {
    astro::CivilTime t;
    EXPECT_TRUE(t.SetZone(zone));
    EXPECT_TRUE(t.SetDateTime(day, month, year, h, m, s));
    return t;
}

// One stepping case: where to start, the unit, a signed count, and the expected calendar date and
// clock. Seconds are not compared. The `what` text becomes the test name.
struct StepCase {
    const char* what;
    astro::CivilTime from;
    StepUnit unit;
    int count;
    int day, month, year, hours, minutes;
};

class TimeStepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeStepping, LandsOnTheExpectedClock) {
    const StepCase& c = GetParam();
    astro::CivilTime t = c.from;
    // On a failed step the test stops here, so no fields are compared.
    ASSERT_TRUE(StepTime(t, c.unit, c.count));
    EXPECT_EQ(static_cast<int>(t.day()), c.day);
    EXPECT_EQ(static_cast<int>(t.month()), c.month);
    EXPECT_EQ(t.year(), c.year);
    EXPECT_EQ(static_cast<int>(t.hours()), c.hours);
    EXPECT_EQ(static_cast<int>(t.minutes()), c.minutes);
}

// Worked cases: 23:50 plus 15 minutes rolls the day, month and year over to 00:05. Two hours back
// from 01:00 on 1 March lands on 29 February because 2024 is a leap year. A 31st plus one month is
// clamped to the last day of the next month. The sidereal day checks only whole minutes, so 23:56
// is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeStepping,
    ::testing::Values(
        StepCase{"minutes across midnight", At(31, 12, 1999, 23, 50), StepUnit::Minutes, 15, 1, 1,
                 2000, 0, 5},
        StepCase{"hours back", At(1, 3, 2024, 1, 0), StepUnit::Hours, -2, 29, 2, 2024, 23, 0},
        StepCase{"a week", At(28, 2, 2023, 6, 0), StepUnit::Weeks, 1, 7, 3, 2023, 6, 0},
        // One sidereal day is 23 h 56 m 4.09 s of mean solar time.
        StepCase{"a sidereal day", At(1, 1, 2000, 0, 0), StepUnit::SiderealDays, 1, 1, 1, 2000, 23,
                 56},
        StepCase{"month end kept within the month", At(31, 1, 2024), StepUnit::Months, 1, 29, 2,
                 2024, 12, 0},
        StepCase{"months across the year", At(15, 11, 2023), StepUnit::Months, 3, 15, 2, 2024, 12,
                 0},
        StepCase{"months backwards", At(15, 2, 2024), StepUnit::Months, -14, 15, 12, 2022, 12, 0},
        StepCase{"leap day to a common year", At(29, 2, 2024), StepUnit::Years, 1, 28, 2, 2025, 12,
                 0},
        // Historical numbering: the year before 1 AD is 1 BC (-1).
        StepCase{"over the missing year 0", At(10, 6, 1), StepUnit::Years, -1, 10, 6, -1, 12, 0},
        StepCase{"into the first century", At(10, 6, -1), StepUnit::Months, 7, 10, 1, 1, 12, 0},
        // The Gregorian reform left out 5-14 October 1582.
        StepCase{"into the reform gap", At(10, 9, 1582), StepUnit::Months, 1, 15, 10, 1582, 12, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // Test names may hold only letters, digits and underscores, so "a week" becomes "a_week".
        // The cast to unsigned char keeps isalnum defined for negative chars.
        std::string name = info.param.what;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(TimeSteps, DaysStepTheJulianDayExactly) {
    astro::CivilTime t = At(1, 1, 2000, 12, 0, 0, 1.0);
    const double start = t.julianDay();
    // 36525 days is a Julian century, so the year goes from 2000 to 2100. The 1e-6 tolerance is
    // about 0.09 s.
    ASSERT_TRUE(StepTime(t, StepUnit::Days, 36525));
    EXPECT_NEAR(t.julianDay() - start, 36525.0, 1e-6);
    EXPECT_EQ(t.year(), 2100);
}

TEST(TimeSteps, AStepOutOfTheCalendarChangesNothing) {
    astro::CivilTime t = At(1, 1, 2000);
    const astro::CivilTime before = t;
    // Both steps leave the calendar's range, and the failed call must leave t exactly as it was.
    EXPECT_FALSE(StepTime(t, StepUnit::Years, 2000000));
    EXPECT_EQ(t.julianDay(), before.julianDay());
    EXPECT_FALSE(StepTime(t, StepUnit::Days, 900000000));
    EXPECT_EQ(t.julianDay(), before.julianDay());
}

}  // namespace
}  // namespace vantor::gui

namespace vantor::gui {
namespace {

// One hour as a fraction of a day, because JulianDayAt works in days.
constexpr double kHour = 1.0 / 24.0;

TEST(TimeFlowTest, TheInstantIsTheAnchorPlusTheWallClockTimesTheRate) {
    TimeFlow flow;
    // No Play has happened yet, so the flow is paused and every wall time gives the anchor.
    flow.Anchor(2460000.5, 100.0);
    EXPECT_DOUBLE_EQ(flow.JulianDayAt(500.0), 2460000.5);  // paused: time stands
    flow.SetRate(5, 100.0);                                // 1 hour per second
    ASSERT_EQ(kTimeRates[5].secondsPerSecond, 3600.0);
    flow.Play(100.0);
    EXPECT_NEAR(flow.JulianDayAt(110.0), 2460000.5 + 10 * kHour, 1e-9);
    // Irregular frames change nothing: only the wall clock counts.
    EXPECT_NEAR(flow.JulianDayAt(103.3), 2460000.5 + 3.3 * kHour, 1e-9);
}

// Trace: 60 s at ×60 is 1 h. From 60 s at ×100, 36 s adds another hour. Reversed at 96 s, 36 s
// removes it again. Paused, the instant holds. Play resumes backwards and reaches 0 at 1036 s.
// RealTime sets rate 0 going forward, where 3600 wall seconds add one hour, so rate 0 is real
// time.
TEST(TimeFlowTest, RateDirectionAndPauseGoOnFromWhereTheInstantWas) {
    TimeFlow flow;
    flow.Anchor(0.0, 0.0);
    flow.SetRate(2, 0.0);  // 1 minute per second
    flow.Play(0.0);
    EXPECT_NEAR(flow.JulianDayAt(60.0) / kHour, 1.0, 1e-9);  // 60 s at ×60: an hour
    flow.Faster(60.0);                                       // ×100 from 1 h on
    EXPECT_NEAR(flow.JulianDayAt(96.0) / kHour, 2.0, 1e-9);  // 36 s × 100 = 1 h
    flow.Reverse(96.0);
    EXPECT_TRUE(flow.Backwards());
    EXPECT_NEAR(flow.JulianDayAt(132.0) / kHour, 1.0, 1e-9);  // and back again
    flow.Pause(132.0);
    EXPECT_DOUBLE_EQ(flow.Speed(), 0.0);
    EXPECT_NEAR(flow.JulianDayAt(1000.0) / kHour, 1.0, 1e-9);
    flow.Play(1000.0);
    EXPECT_NEAR(flow.JulianDayAt(1036.0) / kHour, 0.0, 1e-9);
    flow.RealTime(1036.0);
    EXPECT_FALSE(flow.Backwards());
    EXPECT_EQ(flow.RateIndex(), 0);
    EXPECT_NEAR(flow.JulianDayAt(1036.0 + 3600.0) / kHour, 1.0, 1e-9);
}

TEST(TimeFlowTest, RatesStopAtTheEnds) {
    TimeFlow flow;
    // Slower at the slowest rate stays at index 0 instead of wrapping round, and repeated Faster
    // calls stop at the last index.
    flow.Slower(0.0);
    EXPECT_EQ(flow.RateIndex(), 0);
    for (size_t i = 0; i < kTimeRates.size() + 3; ++i) flow.Faster(0.0);
    EXPECT_EQ(flow.RateIndex(), static_cast<int>(kTimeRates.size()) - 1);
    EXPECT_EQ(kTimeRates.back().secondsPerSecond, 86400.0);
    for (size_t i = 1; i < kTimeRates.size(); ++i) {
        EXPECT_GT(kTimeRates[i].secondsPerSecond, kTimeRates[i - 1].secondsPerSecond);
    }
}

}  // namespace
}  // namespace vantor::gui
