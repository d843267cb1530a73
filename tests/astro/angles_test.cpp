// Angle reductions and the degree and hour texts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "astro/angles.h"
#include "astro/cosine_sine.h"
#include "astro/settings.h"

namespace vantor::astro {
namespace {

TEST(Angles, NormalizeAngle) {
    EXPECT_NEAR(NormalizeAngle(-0.1), kTwoPi - 0.1, 1e-12);
    EXPECT_NEAR(NormalizeAngle(7 * kPi), kPi, 1e-12);
    EXPECT_EQ(NormalizeAngle(kTwoPi), 0.0);
    EXPECT_EQ(NormalizeAngle(0.0), 0.0);
    // A negative angle too small to leave a fraction of a turn.
    const double tiny = NormalizeAngle(-1e-300);
    EXPECT_GE(tiny, 0.0);
    EXPECT_LT(tiny, kTwoPi);
}

TEST(Angles, DisplayAzimuth) {
    EXPECT_DOUBLE_EQ(DisplayAzimuth(0.3, false), 0.3);
    EXPECT_NEAR(DisplayAzimuth(0.0, true), kPi, 1e-15);
    EXPECT_NEAR(DisplayAzimuth(1.5 * kPi, true), 0.5 * kPi, 1e-15);  // east
    const DisplaySettings saved = gDisplay;
    gDisplay.AzimuthFromNorth = true;
    EXPECT_NEAR(DisplayAzimuth(0.0), kPi, 1e-15);
    gDisplay = saved;
    EXPECT_DOUBLE_EQ(DisplayAzimuth(0.0), 0.0);
}

struct TextCase {
    double degrees;
    const char* text;
};

TEST(Angles, FormatDegrees) {
    // Hand computation: 23.4392911° = 23°26'21.448"; 10.99999° is 0.036"
    // short of 11°.
    constexpr TextCase kCases[] = {
        {-0.5, "-0\u00B030'00.0\""},
        {10.99999, "11\u00B000'00.0\""},
        {23.4392911, "23\u00B026'21.4\""},
        {0.0, "0\u00B000'00.0\""},
        {-28.94 - 0.04 / 3600.0, "-28\u00B056'24.0\""},
        {-0.01 / 3600.0, "0\u00B000'00.0\""},  // rounds to zero: no sign
    };
    for (const TextCase& c : kCases) {
        EXPECT_EQ(FormatDegrees(c.degrees * kDegreesToRadians), c.text) << c.degrees;
    }
    // 0.036" short of 360° rounds up to 360°, never to 59'60".
    EXPECT_EQ(FormatDegrees(359.99999 * kDegreesToRadians), "360\u00B000'00.0\"");
    EXPECT_EQ(FormatDegrees(std::nan("")), "--");
}

TEST(Angles, FormatHours) {
    // Hand computation with 12/π hours per radian, rounded to 0.1 s.
    constexpr TextCase kCases[] = {
        {-15.0, "23:00:00.0\""},         // one hour west
        {360.0, "00:00:00.0\""},         // a full turn
        {280.46061837, "18:41:50.5\""},  // GMST at J2000.0
        {0.0, "00:00:00.0\""},
        {359.99999, "00:00:00.0\""},  // 0.0024 s short of 24 h
        {15.0 * (1 + 59 / 60.0 + 59.94 / 3600.0), "01:59:59.9\""},
        {15.0 * (1 + 59 / 60.0 + 59.96 / 3600.0), "02:00:00.0\""},
        {15.0 * (1 + 59 / 60.0 + 59.86 / 3600.0), "01:59:59.9\""},
        {15.0 * (10 + 30 / 60.0 + 15.04 / 3600.0), "10:30:15.0\""},
    };
    for (const TextCase& c : kCases) {
        EXPECT_EQ(FormatHours(c.degrees * kDegreesToRadians), c.text) << c.degrees;
    }
    EXPECT_EQ(FormatHours(kTwoPi), "00:00:00.0\"");
    EXPECT_EQ(FormatHours(-kPi / 12), "23:00:00.0\"");
}

TEST(Angles, CosineAndSineAgreeWithTheLibraryWithinTwoUlps) {
    // The angles of the position pipelines lie in a few turns either side
    // of zero; the quadrant edges are where a reduction goes wrong, and
    // beyond 10^4 radians the library takes over.
    std::vector<double> values;
    for (int i = -40000; i <= 40000; ++i) values.push_back(i * 7.3e-4 + 1e-7 * (i % 13));
    for (int q = -40; q <= 40; ++q) {
        const double edge = q * kPi / 4;
        for (double d : {-1e-12, 0.0, 1e-12}) values.push_back(edge + d);
    }
    for (double x : {1e-300, 5e3, -9999.0, 1e4, 1e6, -3e7}) values.push_back(x);
    for (const double x : values) {
        const CosineSine cs = CosineAndSine(x);
        EXPECT_NEAR(cs.cosine, std::cos(x), 4.5e-16) << x;
        EXPECT_NEAR(cs.sine, std::sin(x), 4.5e-16) << x;
    }
}

}  // namespace
}  // namespace vantor::astro
