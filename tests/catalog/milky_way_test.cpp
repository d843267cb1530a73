// The Milky Way outline file and its division into seven areas.
#include "catalog/milky_way.h"

#include <gtest/gtest.h>

#include <numeric>

#include "catalog/catalogue_fixtures.h"

namespace vantor::catalog {
namespace {

using test::Bytes;

// Each point is two 8-byte doubles, declination first. Point p lies at declination -0.001p and
// right ascension 0.01p, so point 488 gives -0.488 and 4.88.
Bytes Points(size_t count) {
    Bytes b;
    for (size_t p = 0; p < count; ++p) b.F64(-0.001 * p).F64(0.01 * p);
    return b;
}

TEST(MilkyWayFileTest, ReadsDeclinationThenRightAscension) {
    const auto parsed = ParseMilkyWayFile(Points(489).data);
    ASSERT_TRUE(parsed.points) << parsed.error;
    ASSERT_EQ(parsed.points->size(), 489u);
    EXPECT_DOUBLE_EQ((*parsed.points)[0].declination, 0.0);
    EXPECT_DOUBLE_EQ((*parsed.points)[488].declination, -0.488);
    EXPECT_DOUBLE_EQ((*parsed.points)[488].rightAscension, 4.88);
}

// 489 points take 7824 bytes, so 7823 leaves a partial point. At least 489 points are needed,
// because the area table reaches point 488: 488 points are refused while 500 are accepted.
TEST(MilkyWayFileTest, RefusesFilesTheAreaTableCannotUse) {
    Bytes cut = Points(489);
    cut.data.resize(7823);
    Bytes impossible = Points(489);
    impossible.data[0] = 0x40;  // declination 2 and more: no sky position
    for (const Bytes* b : {&cut, &impossible}) EXPECT_FALSE(ParseMilkyWayFile(b->data).points);
    EXPECT_FALSE(ParseMilkyWayFile(Points(488).data).points);
    EXPECT_FALSE(ParseMilkyWayFile({}).points);
    EXPECT_TRUE(ParseMilkyWayFile(Points(500).data).points);
}

// Area 0 wraps around the end of the outline: points 0 to 44, then 470 to 488. Area 3 has two
// runs, 87 to 101 (15 points) and 411 to 422 (12 points). Area 6 is one run from 280 to 350. An
// area number of 7 gives an empty list.
TEST(MilkyWayAreaTest, AreasFollowTheTable) {
    std::vector<size_t> area0(45);
    std::iota(area0.begin(), area0.end(), 0);
    for (size_t p = 470; p <= 488; ++p) area0.push_back(p);
    EXPECT_EQ(MilkyWayArea(0), area0);

    const auto area3 = MilkyWayArea(3);
    ASSERT_EQ(area3.size(), 27u);
    EXPECT_EQ(area3.front(), 87u);
    EXPECT_EQ(area3[14], 101u);
    EXPECT_EQ(area3[15], 411u);
    EXPECT_EQ(area3.back(), 422u);

    const auto area6 = MilkyWayArea(6);
    EXPECT_EQ(area6.front(), 280u);
    EXPECT_EQ(area6[26], 306u);
    EXPECT_EQ(area6[27], 307u);
    EXPECT_EQ(area6.back(), 350u);
    EXPECT_TRUE(MilkyWayArea(7).empty());
}

// The first point of each next area also belongs to the area before it, so adjacent outlines join
// without a gap.
TEST(MilkyWayAreaTest, ConsecutiveAreasShareTheirEndPoints) {
    for (int j = 0; j + 1 < kMilkyWayAreaCount; ++j) {
        const auto a = MilkyWayArea(j), b = MilkyWayArea(j + 1);
        const size_t edge = kMilkyWayAreaStartA[j + 1];
        EXPECT_NE(std::find(a.begin(), a.end(), edge), a.end()) << j;
        EXPECT_NE(std::find(b.begin(), b.end(), edge), b.end()) << j;
    }
}

}  // namespace
}  // namespace vantor::catalog
