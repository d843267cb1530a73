// The sky by the Sun's altitude and the ground of the horizontal chart.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "astro/angles.h"
#include "chart/colours.h"
#include "chart/sky_ground.h"
#include "chart_fixture.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"

namespace vantor::chart::test {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;

TEST(SkyByTheSun, PhasesColoursAndStarLimits) {
    struct Case {
        double altitude;
        SkyPhase phase;
    };
    const Case cases[] = {
        {30, SkyPhase::Day},
        {0, SkyPhase::Day},
        {-3, SkyPhase::CivilTwilight},
        {-9, SkyPhase::NauticalTwilight},
        {-15, SkyPhase::AstronomicalTwilight},
        {-25, SkyPhase::Night},
    };
    for (const Case& c : cases) EXPECT_EQ(PhaseOfSky(c.altitude * kDeg), c.phase) << c.altitude;

    EXPECT_EQ(SkyColour(-25 * kDeg), (Rgb{0, 0, 0}));
    const Rgb day = SkyColour(40 * kDeg);
    EXPECT_GT(day.b, 180);
    EXPECT_GT(day.b, day.r);
    EXPECT_TRUE(std::isinf(SkyStarLimit(-25 * kDeg)));
    EXPECT_DOUBLE_EQ(SkyStarLimit(-6 * kDeg), 3.5);
    EXPECT_LT(SkyStarLimit(10 * kDeg), -1.5);  // no star by day, not even Sirius
    // The sky brightens steadily: the limit never rises with the Sun.
    for (double a = -18; a < 30; a += 0.5) {
        EXPECT_GE(SkyStarLimit(a * kDeg), SkyStarLimit((a + 0.5) * kDeg)) << a;
        EXPECT_LE(SkyColour(a * kDeg).b, SkyColour((a + 0.5) * kDeg).b) << a;
    }
}

// Even-odd membership of a point in the outline's loops.
bool InGround(const std::vector<std::vector<PointF>>& loops, double x, double y) {
    bool inside = false;
    for (const auto& loop : loops) {
        for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const PointF& a = loop[i];
            const PointF& b = loop[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

class GroundTest : public ChartTest {
  protected:
    ChartContext Horizontal(double altitudeDeg, double fieldDeg) {
        gChartMode = ChartMode::Horizontal;
        gChartView.horizontalLongitude = 0.0;
        gChartView.horizontalLatitude = altitudeDeg * kDeg;
        gChartView.horizontalField = fieldDeg * kDeg;
        return MakeContext(600, 600);
    }
};

TEST_F(GroundTest, AtTheZenithTheGroundIsAllBeyondTheHorizonCircle) {
    const ChartContext ctx = Horizontal(90, 180);
    const auto loops = GroundOutline(ctx);
    ASSERT_EQ(loops.size(), 2u);  // the chart's edges and the horizon
    for (const PointF& p : loops[1]) EXPECT_NEAR(std::hypot(p.x - 300, p.y - 300), 300, 1.0);
    EXPECT_FALSE(InGround(loops, 300, 300));
    EXPECT_FALSE(InGround(loops, 300, 100));
    EXPECT_TRUE(InGround(loops, 15, 15));  // a corner: 106° from the zenith
}

TEST_F(GroundTest, TheGroundFollowsTheCentreAndTheMirror) {
    struct Case {
        double altitude;
        bool mirrorTopBottom;
        bool centre, top, bottom;  // in the ground: just below the centre, the top, the bottom
    };
    // A field of 90°: the edges are 45° above and below the centre.
    const Case cases[] = {
        {30, false, false, false, true},  // top +75°, bottom −15°
        {30, true, false, true, false},   // the same turned over
        {-30, false, true, false, true},  // top +15°, bottom −75°
        {0, false, true, false, true},    // on the horizon: the lower half
    };
    for (const Case& c : cases) {
        gOrientation.mirrorTopBottom = c.mirrorTopBottom;
        const auto loops = GroundOutline(Horizontal(c.altitude, 90));
        EXPECT_EQ(loops.size(), c.altitude > 0 ? 2u : 1u) << c.altitude;
        EXPECT_EQ(InGround(loops, 301, 305), c.centre) << c.altitude;
        EXPECT_EQ(InGround(loops, 301, 5), c.top) << c.altitude << ' ' << c.mirrorTopBottom;
        EXPECT_EQ(InGround(loops, 301, 595), c.bottom) << c.altitude << ' ' << c.mirrorTopBottom;
    }
}

TEST_F(GroundTest, TheGroundSettingAndTheEquatorialChart) {
    struct Case {
        GroundStyle style;
        size_t polygons;
        double opacity;
    };
    for (const Case& c : {Case{GroundStyle::Off, 0, 0}, Case{GroundStyle::Dim, 1, 0.72},
                          Case{GroundStyle::Opaque, 1, 1.0}}) {
        gSky.ground = c.style;
        const ChartContext ctx = Horizontal(40, 120);
        DrawGround(ctx);
        ASSERT_EQ(Raster().polygons.size(), c.polygons);
        if (c.polygons == 0) continue;
        EXPECT_EQ(Raster().polygons[0].pen, kGroundPen);
        ASSERT_FALSE(Raster().opacities.empty());
        EXPECT_DOUBLE_EQ(Raster().opacities.front(), c.opacity);
        EXPECT_DOUBLE_EQ(Raster().opacities.back(), 1.0);  // later layers are opaque
    }
    gSky.ground = GroundStyle::Dim;
    gChartMode = ChartMode::Equatorial;
    const ChartContext equatorial = MakeContext(600, 600);
    EXPECT_TRUE(GroundOutline(equatorial).empty());
    DrawGround(equatorial);
    EXPECT_TRUE(Raster().polygons.empty());
}

TEST_F(GroundTest, CompassPointsStandOnTheHorizonWithoutAGrid) {
    shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    gGrids.grid = GridType::None;
    // Looking south, 20° up, 100° wide: S in the middle of the horizon, E
    // and W 90° to the sides (beyond the chart on a square chart).
    gChartView.horizontalLongitude = 0.0;
    const ChartContext ctx = Horizontal(20, 100);
    DrawHorizon(ctx);
    std::set<std::string> texts;
    for (const auto& t : Raster().texts) {
        texts.insert(t.text);
        EXPECT_EQ(t.pen, kCompassPen);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"S"}));
    const auto& s = Raster().texts.front();
    EXPECT_NEAR(s.x + 3, 300, 1);
    // The horizon is 20° below the centre: 0.3491 rad × 2 × S below it.
    EXPECT_NEAR(s.top, 300 + 2 * 20 * kDeg * ctx.scale + 4, 2);
    EXPECT_FALSE(Raster().lines.empty());  // the horizon line
    for (const auto& l : Raster().lines) EXPECT_EQ(l.pen, kHorizonPen);
}

}  // namespace
}  // namespace vantor::chart::test
