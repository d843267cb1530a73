// The deep-sky layer: the magnitude stop, the type filter, the object count,
// the outlines turned by their position angle, the labels, and the picking
// of a drawn object (kind 30).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "catalog/catalogue.h"
#include "catalog/catalogue_fixtures.h"
#include "catalog/deep_sky.h"
#include "chart/deep_sky_layer.h"
#include "chart/redraw.h"
#include "chart_fixture.h"

namespace vantor::chart::test {
namespace {

using vantor::test::DeepSkyFixture;

class DeepSkyLayerTest : public ChartTest {
  protected:
    DeepSkyLayerTest() : deepSky_(gDeepSky) {
        // An equatorial chart of 20° around RA 180°, Dec 0°, everything
        // uncorrected so that catalogue places are chart places.
        gChartMode = ChartMode::Equatorial;
        gChartView.equatorialLongitude = astro::kPi;
        gChartView.equatorialLatitude = 0;
        gChartView.equatorialField = 20 * astro::kDegreesToRadians;
        astro::gCorrections = {false, false, false, false, false, false, false, false, false};
        gDeepSky = DeepSkySettings{};
    }
    ~DeepSkyLayerTest() override {
        gDeepSky = deepSky_;
        catalog::Catalogue().deepSky = catalog::DeepSkyTables{};
    }
    static void Use(std::vector<catalog::DeepSkyRecord> records) {
        catalog::Catalogue().deepSky.records = std::move(records);
    }
    static std::vector<size_t> Drawn() {
        std::vector<size_t> drawn;
        for (size_t i = 0; i < gPositions.deepSky.size(); ++i)
            if (gPositions.deepSky[i].Drawn()) drawn.push_back(i);
        return drawn;
    }

  private:
    DeepSkySettings deepSky_;
};

TEST_F(DeepSkyLayerTest, StopsAtTheFirstObjectFainterThanTheLimit) {
    Use({DeepSkyFixture(180, 0, {"NGC 1"}, 99), DeepSkyFixture(181, 1, {"NGC 2"}, 100),
         DeepSkyFixture(182, 2, {"NGC 3"}, 101), DeepSkyFixture(183, 3, {"NGC 4"}, 101)});
    gDeepSky.magnitudeLimit = 10;
    const ChartContext ctx = MakeContext(400, 400);
    ASSERT_TRUE(DrawDeepSky(ctx));
    EXPECT_EQ(Drawn(), (std::vector<size_t>{0, 1}));
}

TEST_F(DeepSkyLayerTest, ATypeSwitchedOffIsSkippedAndThePassGoesOn) {
    Use({DeepSkyFixture(180, 0, {"NGC 1"}, 50, 0, 0, 0, catalog::kGalaxy),
         DeepSkyFixture(181, 1, {"NGC 2"}, 60, 0, 0, 0, catalog::kOpenCluster),
         DeepSkyFixture(182, 2, {"LDN 3"}, 70, 0, 0, 0, catalog::kUntyped)});
    gDeepSky.showType[catalog::kGalaxy] = false;
    ChartContext ctx = MakeContext(400, 400);
    ASSERT_TRUE(DrawDeepSky(ctx));
    EXPECT_EQ(Drawn(), (std::vector<size_t>{1, 2}));
    // The open cluster gets a cross (two lines), the untyped object a ring.
    EXPECT_EQ(Raster().lines.size(), 2u);
    EXPECT_EQ(Raster().outlines.size(), 1u);
    gDeepSky.showUntyped = false;
    ctx = MakeContext(400, 400);
    ASSERT_TRUE(DrawDeepSky(ctx));
    EXPECT_EQ(Drawn(), (std::vector<size_t>{1}));
}

TEST_F(DeepSkyLayerTest, DrawsAndLabelsTenTimesTheCountSettingBrightestFirst) {
    std::vector<catalog::DeepSkyRecord> records;
    for (int k = 0; k < 100; ++k) {
        records.push_back(DeepSkyFixture(175 + (k % 10), -4.5 + (k / 10),
                                         {"NGC " + std::to_string(k + 1)},
                                         static_cast<int16_t>(k)));
    }
    Use(records);
    gDeepSky.countSetting = 5;
    const ChartContext ctx = MakeContext(800, 800);
    ASSERT_TRUE(DrawDeepSky(ctx));
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 50u);
    EXPECT_EQ(drawn.back(), 49u);
    DrawDeepSkyLabels(ctx);
    ASSERT_EQ(Raster().texts.size(), 50u);
    EXPECT_EQ(Raster().texts.front().text, "NGC 1");
}

// The extent of the lines drawn: x and y spans in pixels.
std::pair<int, int> Extent(const RecordingRaster& raster) {
    int x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
    for (const auto& l : raster.lines) {
        x0 = std::min({x0, l.x0, l.x1});
        x1 = std::max({x1, l.x0, l.x1});
        y0 = std::min({y0, l.y0, l.y1});
        y1 = std::max({y1, l.y0, l.y1});
    }
    return {x1 - x0, y1 - y0};
}

TEST_F(DeepSkyLayerTest, OutlinesLieAlongTheirPositionAngle) {
    gDeepSky.style = 2;  // the outline alone for large objects
    for (const uint16_t pa : {0, 90}) {
        // 2° x 0.5°: on a 20° chart 800 pixels high about 80 x 20 pixels.
        Use({DeepSkyFixture(180, 0, {"NGC 1"}, 50, 7200, 1800, pa)});
        const ChartContext ctx = MakeContext(800, 800);
        ASSERT_TRUE(DrawDeepSky(ctx));
        ASSERT_EQ(Raster().lines.size(), 24u);  // 25 points joined
        const auto [w, h] = Extent(Raster());
        if (pa == 0) {  // north-south: up the chart
            EXPECT_NEAR(h, 80, 3);
            EXPECT_NEAR(w, 20, 3);
        } else {  // east-west
            EXPECT_NEAR(w, 80, 3);
            EXPECT_NEAR(h, 20, 3);
        }
    }
}

TEST_F(DeepSkyLayerTest, OutlinePointsCloseAndTurnFromNorthThroughEast) {
    const auto r = DeepSkyFixture(30, 40, {"NGC 1"}, 50, 3600, 1800, 30);
    const auto points = DeepSkyOutline(r);
    ASSERT_EQ(points.size(), 25u);
    EXPECT_NEAR(astro::Length(points.front() - points.back()), 0.0, 1e-15);
    // The first point is half the major axis (0.5°) from the centre toward
    // PA 30°: north of it and east (greater right ascension).
    const astro::SphericalTriple p = astro::SphericalFromRectangular(points.front());
    const double dDec = (p.latitude - r.dec) * astro::kRadiansToDegrees;
    const double dRa = (p.longitude - r.ra) * astro::kRadiansToDegrees * std::cos(p.latitude);
    EXPECT_NEAR(dDec, 0.5 * std::cos(30 * astro::kDegreesToRadians), 1e-3);
    EXPECT_NEAR(dRa, 0.5 * std::sin(30 * astro::kDegreesToRadians), 1e-3);
    EXPECT_TRUE(DeepSkyOutline(DeepSkyFixture(0, 0, {"NGC 1"}, 50)).empty());  // no size
}

TEST_F(DeepSkyLayerTest, ADrawnObjectIsPickedAsKind30) {
    Use({DeepSkyFixture(180, 0, {"NGC 1"}, 50), DeepSkyFixture(181, 0, {"NGC 2"}, 60)});
    const ChartContext ctx = MakeContext(400, 400);
    ASSERT_TRUE(DrawDeepSky(ctx));
    const ChartPosition second = gPositions.deepSky[1];
    HitTestLayers layers;
    layers.solarSystem = layers.stars = false;
    const solar::ObjectRef picked = FindNearestObject(gPositions, layers, second.x + 1, second.y);
    EXPECT_EQ(picked, (solar::ObjectRef{solar::ObjectKind::DeepSky, 1}));
}

// The window's lookups run while the chart polls for input in the middle of
// its pass (every 5,000 records); they read no shared file position, so the
// pass draws the same objects with or without them.
TEST_F(DeepSkyLayerTest, LookupsDuringThePassLeaveItsReadingAlone) {
    std::vector<catalog::DeepSkyRecord> records;
    // One object in 24 on the chart, the others on the far side of the sky,
    // so that the pass runs past two polls before it has drawn 500.
    for (int i = 0; i < 12'000; ++i) {
        const int k = i / 24;
        const bool onChart = i % 24 == 0;
        records.push_back(DeepSkyFixture(onChart ? 175 + (k % 20) * 0.5 : 0,
                                         onChart ? -5 + (k / 20) * 0.4 : 0,
                                         {i % 2 ? "IC 1" : "NGC 1"}, 50));
    }
    Use(records);
    catalog::Catalogue().deepSky.index = catalog::BuildDeepSkyIndex(records);
    gDeepSky.countSetting = 50;
    ChartContext ctx = MakeContext(400, 400);
    ASSERT_TRUE(DrawDeepSky(ctx));
    const std::vector<size_t> alone = Drawn();

    class LookingUp final : public RedrawMonitor {
      public:
        bool StopRequested() override {
            ++polls;
            found += catalog::FindDeepSkyByName(catalog::DeepSky(), "IC 1").has_value();
            return false;
        }
        int polls = 0, found = 0;
    } monitor;
    ctx = MakeContext(400, 400);
    ctx.monitor = &monitor;
    ASSERT_TRUE(DrawDeepSky(ctx));
    EXPECT_GE(monitor.polls, 1);
    EXPECT_EQ(monitor.found, monitor.polls);
    EXPECT_EQ(Drawn(), alone);
}

}  // namespace
}  // namespace vantor::chart::test
