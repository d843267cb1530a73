// The search engine on functions whose answers are known in closed form.
#include "events/search.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantor::events {
namespace {

constexpr double kDay0 = 2460000.5;
constexpr double kSecond = 1.0 / 86400.0;

// A brief maximum above zero between two probes: the crossings 10 minutes
// apart lie inside one 30-minute step, and both are found.
TEST(FindCrossings, KeepsAPairInsideOneStep) {
    const double peak = kDay0 + 0.3137;
    const double halfWidth = 5.0 / 1440.0;
    const QuantityOfTime bump{[&](const Instant& t) {
                                  const double x = (t.julianDayUT - peak) / halfWidth;
                                  return 1.0 - x * x;
                              },
                              30.0 / 1440.0};
    const auto found = FindCrossings(bump, {kDay0, kDay0 + 1.0});
    ASSERT_TRUE(found.found());
    ASSERT_EQ(found.value.size(), 2u);
    EXPECT_TRUE(found.value[0].rising);
    EXPECT_FALSE(found.value[1].rising);
    EXPECT_NEAR(found.value[0].at.julianDayUT, peak - halfWidth, 0.1 * kSecond);
    EXPECT_NEAR(found.value[1].at.julianDayUT, peak + halfWidth, 0.1 * kSecond);
}

// A sine of period 1 day: its zeros at known instants, and nothing outside
// the window.
TEST(FindCrossings, FindsEveryZeroOfASineInTheWindowOnly) {
    const QuantityOfTime wave{
        [](const Instant& t) { return std::sin(2.0 * M_PI * (t.julianDayUT - kDay0)); },
        1.0 / 24.0};
    const auto found = FindCrossings(wave, {kDay0 + 0.1, kDay0 + 2.1});
    ASSERT_EQ(found.value.size(), 4u);
    const double expected[] = {0.5, 1.0, 1.5, 2.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(found.value[i].at.julianDayUT - kDay0, expected[i], 0.1 * kSecond);
        EXPECT_EQ(found.value[i].rising, i % 2 == 1);
    }
}

TEST(FindCrossings, RefusesAnEmptyWindowOrStep) {
    const QuantityOfTime f{[](const Instant&) { return 1.0; }, 0.0};
    EXPECT_EQ(FindCrossings(f, {kDay0, kDay0 + 1}).status, SearchStatus::BadWindow);
    const QuantityOfTime g{[](const Instant&) { return 1.0; }, 0.1};
    EXPECT_EQ(FindCrossings(g, {kDay0 + 1, kDay0}).status, SearchStatus::BadWindow);
    EXPECT_EQ(FindCrossings(g, {kDay0, kDay0 + 1}).status, SearchStatus::NoEvent);
}

TEST(FindCrossings, StopsWhenCancelled) {
    std::stop_source source;
    source.request_stop();
    const QuantityOfTime f{[](const Instant&) { return 1.0; }, 0.1};
    EXPECT_EQ(FindCrossings(f, {kDay0, kDay0 + 1}, source.get_token()).status,
              SearchStatus::Cancelled);
}

// The quarter of a steadily turning angle: each change at its instant.
TEST(FindChanges, FindsEachChangeOfState) {
    const StateOfTime quarter{
        [](const Instant& t) { return int(std::floor((t.julianDayUT - kDay0) / 7.25)) % 4; }, 5.0};
    const auto found = FindChanges(quarter, {kDay0 + 1.0, kDay0 + 30.0});
    ASSERT_EQ(found.value.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(found.value[i].at.julianDayUT - kDay0, 7.25 * (i + 1), kTimeTolerance);
        EXPECT_EQ(found.value[i].after, (i + 1) % 4);
    }
}

TEST(FindExtrema, FindsAMinimumBetweenProbes) {
    const QuantityOfTime valley{
        [](const Instant& t) { return std::cosh(40.0 * (t.julianDayUT - kDay0 - 0.4321)); },
        1.0 / 24.0};
    const auto found = FindExtrema(valley, {kDay0, kDay0 + 1.0});
    ASSERT_EQ(found.value.size(), 1u);
    EXPECT_FALSE(found.value[0].maximum);
    EXPECT_NEAR(found.value[0].at.julianDayUT - kDay0, 0.4321, 2.0 * kSecond);
    EXPECT_NEAR(found.value[0].value, 1.0, 1e-6);
}

// TT and UT differ by ΔT, and FromTT undoes FromUT (to the 40 µs that a
// Julian day in a double resolves).
// From a prediction hours off, the secant steps reach the zero of a steady
// quantity whose rate differs from the one expected; a prediction that
// cannot reach it (a quantity turning the other way) says so, for the
// caller to bracket.
TEST(FindRootFrom, ReachesTheZeroOfASteadyQuantity) {
    const double zero = kDay0 + 0.6180339;
    const auto steady = [&](const Instant& t) {
        const double x = t.julianDayUT - zero;
        return 0.25 * x + 0.01 * std::sin(3.0 * x) + 0.002 * x * x;
    };
    const auto found = FindRootFrom(steady, zero + 0.3, 0.2, 1.0);
    ASSERT_TRUE(found.found());
    EXPECT_NEAR(found.value.julianDayUT, zero, kTimeTolerance);
    const auto falling = [&](const Instant& t) { return zero - t.julianDayUT; };
    EXPECT_EQ(FindRootFrom(falling, zero + 0.3, 0.2, 1.0).status, SearchStatus::NoEvent);
    EXPECT_EQ(FindRootFrom(steady, zero + 0.3, 0.2, 0.1).status, SearchStatus::NoEvent);
}

TEST(Instant, CarriesBothScales) {
    const Instant a = Instant::FromUT(kDay0);
    EXPECT_NEAR((a.julianDayTT - a.julianDayUT) * 86400.0, astro::DeltaT(kDay0), 1e-4);
    const Instant b = Instant::FromTT(a.julianDayTT);
    EXPECT_NEAR(b.julianDayUT, kDay0, 1e-4 * kSecond);
}

}  // namespace
}  // namespace vantor::events
