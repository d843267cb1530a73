// Grids, great circles and finder circles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "astro/angles.h"
#include "chart/colours.h"
#include "chart/grids.h"
#include "chart/sky_ground.h"
#include "chart_fixture.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::chart::test {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;

class GridsTest : public ChartTest {
  protected:
    ~GridsTest() override { solar::gObserverBody = solar::kObserverOnEarth; }

    ChartContext Equatorial(double field = astro::kPi) {
        gChartMode = ChartMode::Equatorial;
        gChartView.equatorialField = field;
        return MakeContext(800, 800);
    }
    size_t LinesInPen(int pen) const {
        return size_t(std::count_if(raster_->lines.begin(), raster_->lines.end(),
                                    [&](const auto& l) { return l.pen == pen; }));
    }
    void AllLinesOff() { gGrids.equatorLine = gGrids.eclipticLine = gGrids.horizonLine = false; }
};

TEST_F(GridsTest, TheEquatorIsDrawnOnceWithAnEquatorialGrid) {
    gGrids.smoothLines = false;
    AllLinesOff();
    gGrids.equatorLine = true;
    gGrids.grid = GridType::None;
    const ChartContext lineOnly = Equatorial();
    DrawGridsAndLines(lineOnly);
    const size_t equatorSegments = LinesInPen(PalettePen(kSlotEquatorialGrid));
    EXPECT_GT(equatorSegments, 100u);

    // s = 90: the equator is the only parallel, plus four meridians.
    gGrids.grid = GridType::Equatorial;
    gGrids.spacing = 90;
    gGrids.step = 3;
    const ChartContext withGrid = Equatorial();
    DrawGridsAndLines(withGrid);
    const size_t gridSegments = LinesInPen(PalettePen(kSlotEquatorialGrid));
    // Meridians: 60 steps of 3° each, of which those within 120° of the
    // centre are drawn; the equator itself: 120 steps of 3°.
    std::set<std::pair<int, int>> ends;
    for (const auto& l : Raster().lines) ends.insert({l.x0, l.y0});
    EXPECT_LT(gridSegments, equatorSegments + 4 * 60 + 1);
    EXPECT_GT(gridSegments, 120u);
}

TEST_F(GridsTest, GridSpacingGivesTheParallelsAndMeridians) {
    gGrids.smoothLines = false;
    AllLinesOff();
    gGrids.grid = GridType::Equatorial;
    gGrids.spacing = 90;
    gGrids.step = 90;
    // Looking at the north pole with the whole sky: the equator is a circle
    // of 300 px sampled every 90°, and the four meridians run from the pole
    // out to the equator and down to −90° (beyond 120°, not drawn).
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialLatitude = astro::kPi / 2;
    const ChartContext ctx = MakeContext(600, 600);
    DrawGridsAndLines(ctx);
    // The equator: 4 chords; each meridian: pole → equator (one visible
    // segment; the −90° end lies 180° away).
    EXPECT_EQ(Raster().lines.size(), 4u + 4u);
}

TEST_F(GridsTest, AGreatCircleCrossingTheLimitIsDrawnInPieces) {
    gGrids.smoothLines = false;
    AllLinesOff();
    gGrids.equatorLine = true;
    gGrids.grid = GridType::None;
    // Centred on the equator: the equator runs through the centre and its
    // far third lies beyond 120°.
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialField = astro::kPi;
    const ChartContext ctx = MakeContext(2000, 600);  // wide enough for all of it
    DrawGridsAndLines(ctx);
    // 240 of the 360 one-degree steps lie within 120°.
    const auto& lines = Raster().lines;
    EXPECT_GE(lines.size(), 238u);
    EXPECT_LE(lines.size(), 241u);
    int breaks = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        // Not one segment jumps across the gap.
        EXPECT_LT(std::abs(l.x1 - l.x0) + std::abs(l.y1 - l.y0), 20);
        EXPECT_LE(std::hypot(l.x1 - ctx.centreX, l.y1 - ctx.centreY), 400 + 2);
        if (i > 0 && (lines[i - 1].x1 != l.x0 || lines[i - 1].y1 != l.y0)) ++breaks;
    }
    EXPECT_EQ(breaks, 1);
}

TEST_F(GridsTest, SmoothLinesFollowTheCurveInNarrowFields) {
    AllLinesOff();
    gGrids.grid = GridType::Equatorial;
    gGrids.spacing = 1;
    gGrids.step = 3;
    gChartMode = ChartMode::Equatorial;
    gChartView.equatorialLatitude = 70 * kDeg;
    gChartView.equatorialField = 2 * kDeg;
    gGrids.smoothLines = false;
    const ChartContext rough = MakeContext(600, 600);
    DrawGridsAndLines(rough);
    const size_t roughSegments = Raster().lines.size();
    gGrids.smoothLines = true;
    const ChartContext smooth = MakeContext(600, 600);
    DrawGridsAndLines(smooth);
    EXPECT_GT(Raster().lines.size(), 4 * roughSegments);
    // Every smooth segment is short.
    for (const auto& l : Raster().lines) {
        EXPECT_LE(std::abs(l.x1 - l.x0) + std::abs(l.y1 - l.y0), 30);
    }
}

TEST_F(GridsTest, AnObserverOnMarsSeesOnlyEclipticAndGalacticFrames) {
    solar::gObserverBody = {solar::ObjectKind::Planet, 3};
    gGrids.grid = GridType::Equatorial;
    const ChartContext ctx = Equatorial();
    EXPECT_EQ(ctx.frame, ChartFrame::Ecliptic);
    DrawGridsAndLines(ctx);
    EXPECT_TRUE(Raster().lines.empty());  // no equatorial grid, no lines
    gGrids.grid = GridType::Galactic;
    DrawGridsAndLines(ctx);
    EXPECT_GT(LinesInPen(PalettePen(kSlotGalacticGrid)), 10u);
    EXPECT_EQ(LinesInPen(PalettePen(kSlotEquatorialGrid)), 0u);
    EXPECT_EQ(LinesInPen(PalettePen(kSlotEclipticGrid)), 0u);
}

TEST_F(GridsTest, HorizonAndCompassPointsInTheHorizontalChart) {
    // The compass texts come from the message catalogue.
    shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    AllLinesOff();
    gGrids.grid = GridType::Horizontal;
    gGrids.spacing = 90;
    gChartMode = ChartMode::Horizontal;
    const ChartContext ctx = MakeContext(600, 600);  // zenith, whole sky
    DrawGridsAndLines(ctx);
    DrawHorizon(ctx);  // the horizontal chart's N, E, S, W go with its horizon
    // The horizon is the circle 90° from the zenith: 300 px.
    int onHorizon = 0;
    for (const auto& l : Raster().lines) {
        const double r0 = std::hypot(l.x0 - 300, l.y0 - 300);
        const double r1 = std::hypot(l.x1 - 300, l.y1 - 300);
        onHorizon += std::abs(r0 - 300) < 2 && std::abs(r1 - 300) < 2;
    }
    EXPECT_GT(onHorizon, 100);
    std::set<std::string> labels;
    for (const auto& t : Raster().texts) labels.insert(t.text);
    EXPECT_EQ(labels, (std::set<std::string>{"N", "NE", "E", "SE", "S", "SW", "W", "NW"}));
    // North is up, east is left when looking up at the sky; labels on the
    // chart's edge stay inside it.
    for (const auto& t : Raster().texts) {
        if (t.text == "N") {
            EXPECT_LT(t.top, 10);
        }
        if (t.text == "E") {
            EXPECT_LT(t.x, 10);
        }
        if (t.text == "S") {
            EXPECT_LE(t.top + 10, 600);
        }
        if (t.text == "W") {
            EXPECT_LE(t.x + 6, 600);
        }
    }
}

TEST_F(GridsTest, RightAscensionLabelsAtMultiplesOf45Degrees) {
    AllLinesOff();
    gGrids.grid = GridType::Equatorial;
    gGrids.spacing = 15;
    const ChartContext ctx = Equatorial();
    DrawGridsAndLines(ctx);
    std::set<std::string> labels;
    for (const auto& t : Raster().texts) labels.insert(t.text);
    // Within 120° of RA 0 on the equator: 0h, 3h, 6h, 18h, 21h (6h and 18h
    // are 90° away and on the chart).
    EXPECT_TRUE(labels.count("00:00"));
    EXPECT_TRUE(labels.count("03:00"));
    EXPECT_TRUE(labels.count("21:00"));
    EXPECT_FALSE(labels.count("12:00"));
    EXPECT_FALSE(labels.count("01:00"));
}

TEST_F(GridsTest, FinderCirclesAreSkippedWhenTooSmallOrTooLarge) {
    gChartMode = ChartMode::Horizontal;
    gChartView.horizontalField = 10 * kDeg;  // S = 300 / 0.1745 px per radian
    const ChartContext ctx = MakeContext(600, 600);
    DrawFinderCircles(ctx);
    ASSERT_EQ(Raster().outlines.size(), 3u);
    EXPECT_EQ(Raster().outlines[0].radius, int(0.008726646259971648 * ctx.scale));
    EXPECT_EQ(Raster().outlines[2].radius, int(0.06981317007977318 * ctx.scale));
    gChartView.horizontalField = astro::kPi;  // 0.5° circle under one pixel
    const ChartContext wide = MakeContext(600, 600);
    DrawFinderCircles(wide);
    EXPECT_EQ(Raster().outlines.size(), 2u);
    gChartView.horizontalField = 0.001 * kDeg;  // 4° circle beyond twice the width
    const ChartContext narrow = MakeContext(600, 600);
    DrawFinderCircles(narrow);
    EXPECT_TRUE(Raster().outlines.empty());
}

}  // namespace
}  // namespace vantor::chart::test
