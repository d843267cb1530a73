// Pens, radii and styles of star marks and the occupancy rule.
#include <gtest/gtest.h>

#include "astro/angles.h"
#include "chart/colours.h"
#include "chart/draw.h"
#include "chart/star_layer.h"
#include "chart/star_marks.h"
#include "chart_fixture.h"

namespace vantor::chart::test {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;

class StarMarksTest : public ChartTest {
  protected:
    // Sets the global mode and field before MakeContext, because the context takes its reference
    // magnitude from them when it is made. A field of π gives m0 = 0.
    ChartContext Whole() {
        gChartMode = ChartMode::Equatorial;
        gChartView.equatorialField = astro::kPi;
        return MakeContext(400, 300);
    }
};

TEST_F(StarMarksTest, ReferenceMagnitudeFollowsTheField) {
    EXPECT_DOUBLE_EQ(ReferenceMagnitude(astro::kPi, 0), 0.0);
    // A field of 18° is a tenth of π. The next check shows that 2.17147241 × ln 10 comes to 5.0
    // within 1e-7.
    EXPECT_NEAR(ReferenceMagnitude(18 * kDeg, 0), 2.17147241 * std::log(10.0), 1e-12);
    EXPECT_NEAR(ReferenceMagnitude(18 * kDeg, 0), 5.0, 1e-7);
    // The second argument is subtracted: π with 2 gives −2.
    EXPECT_DOUBLE_EQ(ReferenceMagnitude(astro::kPi, 2), -2.0);
    EXPECT_DOUBLE_EQ(Whole().referenceMagnitude, 0.0);
}

TEST_F(StarMarksTest, PenAndSizeOnTheWholeSky) {
    const ChartContext ctx = Whole();
    struct Case {
        double magnitude;
        int pen, size;
    };
    // Pens run from 32 for the brightest to 63 for the faintest, and sizes from 11 down to 1. Both
    // clamp at magnitudes at or brighter than m0 and at the faint end. The step from pen 32 to 33
    // falls between magnitudes 0.18 and 0.19.
    const Case cases[] = {
        {-1.5, 32, 11}, {0.0, 32, 11}, {2.0, 42, 8}, {0.18, 32, 11}, {0.19, 33, 11},
        {3.0, 48, 6},   {5.9, 63, 1},  {6.0, 63, 1}, {12.0, 63, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StarPen(ctx, c.magnitude), c.pen) << c.magnitude;
        EXPECT_EQ(StarSize(ctx, c.magnitude), c.size) << c.magnitude;
    }
    EXPECT_EQ(StarPenLimited(ctx, 2.0, 2.0), 42);
    // A star exactly at the limit keeps its pen. One fainter than the limit gets the background
    // pen.
    EXPECT_EQ(StarPenLimited(ctx, 2.1, 2.0), kBackgroundPen);
    gStars.faintestShade = 10;
    // StarPen reads gStars.faintestShade when it is called, not from the context. With it set to
    // 10, magnitude 5 takes the pen that magnitude 2 had.
    EXPECT_EQ(StarPen(ctx, 5.0), 42);
}

TEST_F(StarMarksTest, ZoomingInMakesTheSameStarBrighter) {
    const ChartContext whole = Whole();
    gChartView.equatorialField = 18 * kDeg;
    const ChartContext narrow = MakeContext(400, 300);
    EXPECT_GT(StarPen(whole, 4.0), StarPen(narrow, 4.0));
    EXPECT_LT(StarSize(whole, 4.0), StarSize(narrow, 4.0));
    // At 18° m0 is 5, so magnitude 4.9 is brighter than m0 and takes the brightest pen, 32.
    EXPECT_EQ(StarPen(narrow, 4.9), 32);
}

TEST_F(StarMarksTest, Styles) {
    const ChartContext ctx = Whole();  // m0 = 0
    struct Case {
        int style;
        double magnitude;
        int spectral;  // -1: none
        int pen, radius;
        bool sprite;
    };
    // Style 0 sets only a pen. Style 1 adds a radius that reaches 0 at magnitude 5. Styles 2 to 4
    // colour by spectral index with pen 65 + index, and fall back to grey without an index.
    const Case cases[] = {
        {0, 2.0, 3, 42, 0, false},   {1, 2.0, 3, 32, 3, false},
        {1, -1.5, -1, 32, 6, false}, {1, 4.9, -1, 32, 1, false},
        {1, 5.0, -1, 32, 0, false},  {1, 7.0, -1, 42, 0, false},
        {2, 2.0, 1, 66, 0, false},   {2, 2.0, -1, 42, 0, false},
        {3, 2.0, 6, 71, 3, false},   {3, 7.0, 6, 71, 0, false},
        {3, 2.0, -1, 32, 3, false},  {4, 2.0, 0, 65, 3, false},  // no sheet: style 3
    };
    for (const Case& c : cases) {
        const StarMark m = StarAppearance(ctx, c.magnitude, c.spectral, c.style);
        EXPECT_EQ(m.pen, c.pen) << c.style << ' ' << c.magnitude;
        EXPECT_EQ(m.radius, c.radius) << c.style << ' ' << c.magnitude;
        EXPECT_EQ(m.sprite, c.sprite);
    }
    // Once a sheet is set, style 4 draws a sprite instead of a disc.
    Raster().sheet = {12, 7, 31, 31, 15, 15};
    const StarMark sprite = StarAppearance(ctx, 2.0, -1, 4);
    EXPECT_TRUE(sprite.sprite);
    EXPECT_EQ(sprite.pen, 67);
    EXPECT_EQ(sprite.radius, 8);
}

// The graded style keeps style 4's law for stars fainter than m0 and lets
// brighter ones grow two sizes per magnitude, up to 40: at 2° (m0 = 9.77)
// a 3rd-magnitude star is no longer the size of a 9th-magnitude one.
TEST_F(StarMarksTest, GradedSizesGrowPastTheReferenceMagnitude) {
    const ChartContext whole = Whole();  // m0 = 0
    for (const double m : {0.0, 0.5, 2.0, 3.0, 5.9, 12.0}) {
        EXPECT_EQ(GradedStarSize(whole, m), StarSize(whole, m)) << m;
    }
    struct Case {
        double magnitude;
        int size;
    };
    // For stars brighter than m0 the size is 11 + 2 × (m0 − m), capped at 40. At m0 = 0, −4 gives
    // 19, −14 gives 39, and −30 would give 71 but is held at 40.
    const Case brighter[] = {{-0.5, 12}, {-1.5, 14}, {-4.0, 19}, {-14.0, 39}, {-30.0, 40}};
    for (const Case& c : brighter) EXPECT_EQ(GradedStarSize(whole, c.magnitude), c.size);

    gChartView.equatorialField = 2 * kDeg;
    const ChartContext narrow = MakeContext(400, 300);
    ASSERT_NEAR(narrow.referenceMagnitude, 9.77, 0.01);
    // With m0 = 9.77, magnitude 2.87 gives 11 + 2 × 6.9 = 24.8, rounded to 25. Magnitude 9.0 gives
    // 11 + 1.54, rounded to 13.
    const int alcyone = GradedStarSize(narrow, 2.87), field = GradedStarSize(narrow, 9.0);
    EXPECT_EQ(field, 13);
    EXPECT_EQ(alcyone, 25);
    EXPECT_EQ(StarSize(narrow, 2.87), StarSize(narrow, 9.0));  // style 4: both 11

    Raster().sheet = {41, 7, 53, 53, 26, 26};
    const StarMark m = StarAppearance(narrow, 2.87, 1, kGradedStarStyle);
    EXPECT_TRUE(m.sprite);
    EXPECT_EQ(m.pen, 66);
    EXPECT_EQ(m.radius, 25);
    Raster().sheet = {};
    // Without a sheet the graded style falls back to style 3 discs.
    EXPECT_FALSE(StarAppearance(narrow, 2.87, 1, kGradedStarStyle).sprite);  // style 3
}

// The faintest magnitude drawn: a jump at 20° in styles 0 to 4, a gradual
// change from 60° to 5° in the graded style; a bright sky lowers it.
TEST_F(StarMarksTest, MagnitudeLimitByFieldAndSky) {
    gChartMode = ChartMode::Equatorial;
    struct Case {
        int style;
        double fieldDeg;
        double limit;
    };
    // Between 60° and 5° the graded limit follows the logarithm of the field. At 20° it is 5 + 4 ×
    // ln 3 / ln 12 = 6.768, and at 10° it is 5 + 4 × ln 6 / ln 12 = 7.884.
    const Case cases[] = {
        {1, 180, 5.0}, {1, 20.1, 5.0}, {1, 20, 9.0},   {1, 2, 9.0}, {5, 180, 5.0},
        {5, 60, 5.0},  {5, 20, 6.768}, {5, 10, 7.884}, {5, 5, 9.0}, {5, 0.5, 9.0},
    };
    for (const Case& c : cases) {
        gStars.style = c.style;
        gChartView.equatorialField = c.fieldDeg * kDeg;
        EXPECT_NEAR(StarMagnitudeLimit(MakeContext(400, 300)), c.limit, 0.005)
            << "style " << c.style << " at " << c.fieldDeg << "°";
    }
    ChartContext ctx = MakeContext(400, 300);
    ctx.skyStarLimit = 3.5;
    // A bright-sky limit below the field's limit replaces it.
    EXPECT_DOUBLE_EQ(StarMagnitudeLimit(ctx), 3.5);
    EXPECT_EQ(MagnitudeLimit10(3.5), 35);
    EXPECT_EQ(MagnitudeLimit10(-2.5), -25);
    // The tenths drop the remaining fraction, so 6.768 gives 67, not 68.
    EXPECT_EQ(MagnitudeLimit10(6.768), 67);
}

TEST_F(StarMarksTest, SpectralIndexOfTheClassLetter) {
    EXPECT_EQ(SpectralIndex('O'), 0);
    EXPECT_EQ(SpectralIndex('A'), 2);
    EXPECT_EQ(SpectralIndex('M'), 6);
    // The character 0 and letters outside the classes give −1.
    EXPECT_EQ(SpectralIndex(0), -1);
    EXPECT_EQ(SpectralIndex('W'), -1);
}

TEST_F(StarMarksTest, OccupancyKeepsTheBrighterStar) {
    gStars.style = 0;
    ChartContext ctx = Whole();
    // Every cell starts as the background pen. A mark is drawn only where its pen number is lower
    // than the one already stored.
    ctx.occupancy.emplace(ctx.width, ctx.height, kBackgroundPen);
    const Projection at{true, 50, 60};
    EXPECT_TRUE(DrawStarMark(ctx, at, 2.0, -1));
    EXPECT_EQ(ctx.occupancy->Read(50, 60), 42);
    EXPECT_FALSE(DrawStarMark(ctx, at, 3.0, -1));  // fainter: kept off
    EXPECT_FALSE(DrawStarMark(ctx, at, 2.0, -1));  // as bright: kept off
    EXPECT_TRUE(DrawStarMark(ctx, at, 1.0, -1));   // brighter: drawn over
    EXPECT_EQ(ctx.occupancy->Read(50, 60), 37);
    // The two drawn marks each leave a pixel; the two refused ones leave none.
    EXPECT_EQ(Raster().pixels.size(), 2u);

    gStars.style = 3;
    const Projection other{true, 100, 100};
    EXPECT_TRUE(DrawStarMark(ctx, other, 1.0, 2));
    EXPECT_EQ(ctx.occupancy->Read(100, 100), 67);
    EXPECT_EQ(ctx.occupancy->Read(104, 100), 67);  // radius 4 is marked
    // Refused although brighter, because the comparison is on pen numbers: spectral index 5 gives
    // pen 70, which is not lower than the stored 67.
    EXPECT_FALSE(DrawStarMark(ctx, {true, 103, 100}, -1.0, 5));
    // Reads outside the raster return −1.
    EXPECT_EQ(ctx.occupancy->Read(-1, 0), -1);
}

TEST_F(StarMarksTest, PrintingSizesByBrightnessAndOverlayDrawsNothing) {
    ChartContext ctx = Whole();
    ctx.outline = true;
    ctx.printScale = 0.25;
    DrawStarMark(ctx, {true, 10, 10}, 2.0, -1);  // pen 42: (64 − 42) × 0.25 → 5
    ASSERT_EQ(Raster().discs.size(), 1u);
    EXPECT_EQ(Raster().discs[0].radius, 5);
    ctx.outline = false;
    ctx.overlay = true;
    // An overlay draw reports success but adds no disc and no pixel.
    EXPECT_TRUE(DrawStarMark(ctx, {true, 20, 20}, 2.0, -1));
    EXPECT_EQ(Raster().discs.size(), 1u);
    EXPECT_TRUE(Raster().pixels.empty());
}

TEST_F(StarMarksTest, DiscsScaleWithThePixelRatio) {
    ChartContext ctx = Whole();
    EXPECT_EQ(DeviceRadius(ctx, 0), 0);
    EXPECT_EQ(DeviceRadius(ctx, 5), 5);
    ctx.pixelRatio = 2.0;
    EXPECT_EQ(DeviceRadius(ctx, 0), 1);
    // At ratio 2 each result is twice the radius plus one: 0 gives 1 and 5 gives 11.
    EXPECT_EQ(DeviceRadius(ctx, 5), 11);
}

}  // namespace
}  // namespace vantor::chart::test
