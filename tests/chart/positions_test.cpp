// Hit-testing on the positions of the last redraw.
#include <gtest/gtest.h>

#include "chart/positions.h"

namespace vantor::chart::test {
namespace {

// Caches sizes ten star slots and resets the body caches, so every entry starts as kOffChart and
// only what a case draws can be found.
PositionCaches Caches() {
    PositionCaches c;
    c.ResetStars(10);
    c.ResetBodies();
    return c;
}

TEST(FindNearestObject, NothingDrawnGivesNoObject) {
    // With nothing drawn, the index is −1.
    EXPECT_EQ(FindNearestObject(Caches(), {}, 5, 5).index, -1);
}

// Which drawn object a click picks: the nearest, wherever it is; an exact
// hit before a body a pixel away; the Sun on a pixel it shares; a body whose
// centre lies off the chart.
struct Pick {
    const char* name;
    // Fills in the positions a case draws. x and y are the click, and picked is the object
    // expected back.
    void (*draw)(PositionCaches& c);
    int x, y;
    solar::ObjectRef picked;
};

class FindNearest : public ::testing::TestWithParam<Pick> {};

TEST_P(FindNearest, PicksTheNearestDrawnObject) {
    PositionCaches c = Caches();
    GetParam().draw(c);
    EXPECT_EQ(FindNearestObject(c, {}, GetParam().x, GetParam().y), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindNearest,
                         ::testing::Values(Pick{"far_away",
                                                [](PositionCaches& c) {
                                                    // The click at the origin picks star 3 although it
                                                    // is hundreds of pixels away, because there is no
                                                    // distance cut-off. Star 3 is simply nearer than
                                                    // star 4.
                                                    c.stars[3] = {900, 700};
                                                    c.stars[4] = {1000, 700};
                                                },
                                                0,
                                                0,
                                                {solar::ObjectKind::Star, 3}},
                                           Pick{"exact_hit_before_a_planet_a_pixel_away",
                                                [](PositionCaches& c) {
                                                    // An exact hit on star 7 beats planet 4, which is
                                                    // only a pixel away.
                                                    c.planets[4] = {101, 100};
                                                    c.stars[7] = {100, 100};
                                                },
                                                100,
                                                100,
                                                {solar::ObjectKind::Star, 7}},
                                           Pick{"sun_wins_a_shared_pixel",
                                                [](PositionCaches& c) {
                                                    // The Sun, a star and the Moon share (40, 40). A
                                                    // click one pixel off diagonally must go to the Sun.
                                                    c.sun = {40, 40};
                                                    c.stars[0] = {40, 40};
                                                    c.moon = {40, 40};
                                                },
                                                41,
                                                41,
                                                {solar::ObjectKind::Sun, 0}},
                                           Pick{"body_partly_off_the_chart",
                                                [](PositionCaches& c) {
                                                    // Planet 3 at x = −20 is off the chart but only 20
                                                    // px from the click, against 60 px for the star, so
                                                    // the planet is picked.
                                                    c.planets[3] = {-20, 5};
                                                    c.stars[1] = {60, 5};
                                                },
                                                0,
                                                5,
                                                {solar::ObjectKind::Planet, 3}}),
                         [](const ::testing::TestParamInfo<Pick>& info) {
                             // The case name becomes part of the test name, so it must stay a
                             // valid identifier.
                             return std::string(info.param.name);
                         });

// With all layers on, the Jupiter satellite exactly at the click wins. With moons and satellites
// off, the deep-sky object at √2 px is nearest, closer than planet 5 at √8 px. With only the third
// flag set, star 2 is the only candidate left.
TEST(FindNearestObject, VisitsOnlyTheLayersThatWereOn) {
    PositionCaches c = Caches();
    c.planets[5] = {10, 10};
    c.moon = {11, 11};
    c.satellites[1][3] = {12, 12};  // a satellite of Jupiter
    c.stars[2] = {50, 50};
    c.deepSky = {{13, 13}};
    EXPECT_EQ(FindNearestObject(c, {}, 12, 12),
              (solar::ObjectRef{solar::ObjectKind::JupiterSatellite, 3}));
    HitTestLayers noMoons;
    noMoons.moonAndSatellites = false;
    EXPECT_EQ(FindNearestObject(c, noMoons, 12, 12),
              (solar::ObjectRef{solar::ObjectKind::DeepSky, 0}));
    HitTestLayers onlyStars{false, false, true, false};
    EXPECT_EQ(FindNearestObject(c, onlyStars, 12, 12),
              (solar::ObjectRef{solar::ObjectKind::Star, 2}));
}

// ResetBodies sets every body position to kOffChart but keeps the sizes. Satellites[2] holds 18
// entries and satellites[3] holds 20.
TEST(PositionCaches, ResetPutsEverythingOffTheChart) {
    PositionCaches c = Caches();
    c.sun = {1, 1};
    c.satellites[2][17] = {2, 2};
    c.minorBodies = {{3, 3}};
    c.ResetBodies();
    EXPECT_EQ(c.sun, kOffChart);
    EXPECT_EQ(c.satellites[2][17], kOffChart);
    EXPECT_EQ(c.minorBodies[0], kOffChart);
    EXPECT_EQ(c.satellites[2].size(), 18u);
    EXPECT_EQ(c.satellites[3].size(), 20u);
}

TEST(PositionCaches, AReducedStarCacheStaysReducedAcrossRedraws) {
    // Start-up could only afford positions for the brightest stars; every
    // later reset for the whole catalogue keeps to that.
    PositionCaches c;
    // starLimit caps the cache. ResetStars asks for 1,057,736 entries but gets only 19,403.
    c.starLimit = 19403;
    c.ResetStars(1057736);
    c.SetStar(19402, {5, 5}, 1);
    // Index 19403 is one past the last slot, so the position is dropped and nothing is written out
    // of range.
    c.SetStar(19403, {6, 6}, 1);  // beyond the cache: drawn, but no position kept
    c.ResetStars(1057736);
    EXPECT_EQ(c.stars.size(), 19403u);
    EXPECT_EQ(c.stars[19402], kOffChart);
}

}  // namespace
}  // namespace vantor::chart::test
