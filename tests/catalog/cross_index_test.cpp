// The cross-index files: decoding the packed records, every lookup both
// ways on a small fixture, zero keys, missing files and the valid ranges.
#include <gtest/gtest.h>

#include "catalog/catalogue_fixtures.h"
#include "catalog/cross_index.h"

namespace vantor::catalog {
namespace {

using test::Bytes;

TEST(PpmIndexRecord, DecodesThePackedFields) {
    const Bytes b = Bytes().U32(0x00001001).U32(0x04000080);
    EXPECT_EQ(DecodePpmIndexRecord(std::span<const uint8_t, 8>(b.data.data(), 8)),
              (PpmIndexRecord{1, 65, 1}));
    // The widest numbers of each field survive the round trip.
    for (const PpmIndexRecord r : {PpmIndexRecord{789676, 258997, 392525},
                                   PpmIndexRecord{0, 0x3FFFF, 0}, PpmIndexRecord{0, 1, 0x7FFFF}}) {
        std::array<uint8_t, 8> bytes;
        EncodePpmIndexRecord(r, bytes);
        EXPECT_EQ(DecodePpmIndexRecord(bytes), r);
    }
}

// Four stars: 1 with SAO 100 and HD 200 (HR 3, HIP 7), 2 with neither,
// 3 with SAO 300 only (HR 1), 4 with HD 400 only (HIP 2).
class CrossIndexTest : public ::testing::Test {
  protected:
    CrossIndexTest() {
        Bytes ppm;
        for (const PpmIndexRecord r : {PpmIndexRecord{11, 100, 200}, PpmIndexRecord{},
                                       PpmIndexRecord{13, 300, 0}, PpmIndexRecord{0, 0, 400}}) {
            std::array<uint8_t, 8> bytes;
            EncodePpmIndexRecord(r, bytes);
            ppm.Raw(std::string_view(reinterpret_cast<const char*>(bytes.data()), 8));
        }
        dir.Write("ppm.index", ppm.data);
        dir.Write("ybs.index", Bytes().U32(300).U32(0).U32(100).data);  // HR 2 has no SAO
        dir.Write("hip.index", Bytes().U32(0).U32(400).U32(0).U32(0).U32(0).U32(0).U32(200).data);
    }
    test::TempDir dir;
    CrossIndex index{dir.Path()};
};

TEST_F(CrossIndexTest, EveryLookupFindsTheSameStar) {
    const StarIdentifiers first{1, 11, 100, 200, 7, 3, 0};
    EXPECT_EQ(index.IdentifiersOfStar(1), first);
    EXPECT_EQ(index.StarOfPpm(11), first);
    EXPECT_EQ(index.StarOfSao(100), first);
    EXPECT_EQ(index.StarOfHd(200), first);
    EXPECT_EQ(index.StarOfYbs(3), first);
    EXPECT_EQ(index.StarOfHip(7), first);
}

TEST_F(CrossIndexTest, AStarWithAnSaoButNoHdGetsItsHrButNoHip) {
    EXPECT_EQ(index.IdentifiersOfStar(3), (StarIdentifiers{3, 13, 300, 0, 0, 1, 0}));
    EXPECT_EQ(index.StarOfHip(2), (StarIdentifiers{4, 0, 0, 400, 2, 0, 0}));
}

TEST_F(CrossIndexTest, NumberZeroFindsNothing) {
    // Star 2 has neither number: a key of 0 must not find it.
    EXPECT_EQ(index.StarOfSao(0), StarIdentifiers{});
    EXPECT_EQ(index.StarOfHd(0), StarIdentifiers{});
    EXPECT_EQ(index.StarOfPpm(0), StarIdentifiers{});
    // HIP 1 and HR 2 lead to a zero HD or SAO: only their own field stays.
    EXPECT_EQ(index.StarOfHip(1), (StarIdentifiers{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(index.StarOfYbs(2), (StarIdentifiers{0, 0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(index.StarOfGc(5), (StarIdentifiers{0, 0, 0, 0, 0, 0, 5}));  // no gc.index
    EXPECT_EQ(index.IdentifiersOfStar(0).ppm, 0u);
    EXPECT_EQ(index.IdentifiersOfStar(9).ppm, 0u);  // beyond the file
}

TEST_F(CrossIndexTest, TheIndexInMemoryAnswersAsTheFilesDo) {
    const CrossIndexInMemory memory = CrossIndexInMemory::Load(dir.Path());
    for (uint32_t n = 0; n <= 9; ++n) {
        EXPECT_EQ(memory.IdentifiersOfStar(n), index.IdentifiersOfStar(n)) << n;
        EXPECT_EQ(memory.StarOfHip(n), index.StarOfHip(n)) << n;
        EXPECT_EQ(memory.StarOfYbs(n), index.StarOfYbs(n)) << n;
    }
    for (uint32_t n : {0u, 100u, 200u, 300u, 400u, 500u}) {
        EXPECT_EQ(memory.StarOfSao(n), index.StarOfSao(n)) << n;
        EXPECT_EQ(memory.StarOfHd(n), index.StarOfHd(n)) << n;
    }
}

TEST(CrossIndex, MissingFilesLeaveTheirNumbersAtZero) {
    test::TempDir empty;
    const CrossIndex index(empty.Path());
    EXPECT_EQ(index.IdentifiersOfStar(1), (StarIdentifiers{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(index.StarOfHip(7), (StarIdentifiers{0, 0, 0, 0, 7, 0, 0}));
}

TEST(StarNumberRanges, AcceptTheCataloguesNumbersOnly) {
    using enum StarCatalogueId;
    EXPECT_FALSE(StarNumberRangeProblem(Ppm, 378910, 0));
    EXPECT_TRUE(StarNumberRangeProblem(Ppm, 378911, 0));
    EXPECT_TRUE(StarNumberRangeProblem(Ppm, 400000, 0));
    EXPECT_FALSE(StarNumberRangeProblem(Ppm, 400001, 0));
    EXPECT_FALSE(StarNumberRangeProblem(Ppm, 789676, 0));
    EXPECT_EQ(StarNumberRangeProblem(Hip, 120417, 0), "HIP #: [1;120416]");
    EXPECT_EQ(StarNumberRangeProblem(Main, 11, 10), "#: [1;10]");
    EXPECT_TRUE(StarNumberRangeProblem(Ybs, 0, 0));
    EXPECT_FALSE(StarNumberRangeProblem(Hd, 358906, 0));
}

}  // namespace
}  // namespace vantor::catalog
