// The drawing of the solar-system bodies: the lit part of a disc.
#include "chart/solar_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vantor::chart {
namespace {

// Area of a closed polygon (shoelace formula) and its centroid's component
// along a direction.
double Area(const std::vector<PointF>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const PointF& a = p[i];
        const PointF& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

double MeanAlong(const std::vector<PointF>& p, PointF d) {
    double sum = 0;
    for (const PointF& q : p) sum += q.x * d.x + q.y * d.y;
    return sum / double(p.size());
}

struct Phase {
    double phaseAngleDeg;
};

class LitPart : public ::testing::TestWithParam<Phase> {};

// The lit part's area is the disc's times the illuminated fraction
// k = (1 + cos i) / 2 (Meeus, Astronomical Algorithms, eq. 48.1): a gibbous
// disc at i = 30° is 93 % lit, a crescent at 150° 7 %. Swapping the
// terminator's side swaps the two. The polygon has 48 sides on the limb,
// so the areas hold to 0.5 %.
TEST_P(LitPart, HasTheIlluminatedFractionOfTheDiscOnTheSunwardSide) {
    const double i = GetParam().phaseAngleDeg * std::numbers::pi / 180;
    const double r = 100;
    const PointF towards{0.6, -0.8};
    const std::vector<PointF> lit = LitPartOfDisc(r, towards, i);
    const double fraction = (1 + std::cos(i)) / 2;
    EXPECT_NEAR(Area(lit) / (std::numbers::pi * r * r), fraction, 0.005);
    if (i > 0) {
        EXPECT_GT(MeanAlong(lit, towards), 0.0);  // a full disc is centred
    }
    // Every point lies on the disc.
    for (const PointF& q : lit) EXPECT_LE(std::hypot(q.x, q.y), r + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Phases, LitPart,
                         ::testing::Values(Phase{0}, Phase{30}, Phase{90}, Phase{150}, Phase{179}),
                         [](const ::testing::TestParamInfo<Phase>& info) {
                             return "phase_" + std::to_string(int(info.param.phaseAngleDeg));
                         });

}  // namespace
}  // namespace vantor::chart
