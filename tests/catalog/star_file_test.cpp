// The star file: records from their bytes, random and block-cached access,
// and the refusal of files that are not a whole number of records.
#include "catalog/star_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalog/catalogue_fixtures.h"

namespace vantor::catalog {
namespace {

using test::Bytes;
using test::StarRecordBytes;
using test::TempDir;

TEST(StarRecordTest, DecodesTheFieldsAtTheirOffsets) {
    // x, y, z, pmRA, pmDec as big-endian floats, then mag10 and the type.
    Bytes b;
    b.F32(0.5f).F32(-0.5f).F32(0.70710677f).F32(1e-5f).F32(-2e-5f).I16(-15).U8('A').U8('1');
    const StarRecord r =
        DecodeStarRecord(std::span<const uint8_t, kStarRecordSize>(b.data.data(), 24));
    EXPECT_FLOAT_EQ(r.x, 0.5f);
    EXPECT_FLOAT_EQ(r.y, -0.5f);
    EXPECT_FLOAT_EQ(r.z, 0.70710677f);
    EXPECT_FLOAT_EQ(r.pmRA, 1e-5f);
    EXPECT_FLOAT_EQ(r.pmDec, -2e-5f);
    EXPECT_EQ(r.mag10, -15);
    EXPECT_EQ(r.spectralClass, 'A');
    EXPECT_EQ(r.spectralSubclass, '1');
    EXPECT_DOUBLE_EQ(r.Magnitude(), -1.5);
    // RA = atan2(y, x) brought into [0, 2pi); Dec from z over the length.
    EXPECT_NEAR(r.RightAscension(), 7 * std::numbers::pi / 4, 1e-7);
    EXPECT_NEAR(r.Declination(), std::numbers::pi / 4, 1e-6);

    std::array<uint8_t, kStarRecordSize> again{};
    EncodeStarRecord(r, again);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), b.data.begin()));
}

TEST(StarRecordTest, DeclinationUsesTheVectorLength) {
    StarRecord r;
    r.x = 0;
    r.y = 0;
    r.z = 2.0f;  // not normalised: still the pole
    EXPECT_DOUBLE_EQ(r.Declination(), std::numbers::pi / 2);
}

class StarFileTest : public ::testing::Test {
  protected:
    // Star n (1-based) stands at right ascension n/100 degrees, with mag10 =
    // n up to the faintest magnitude a star can have (25.0).
    std::filesystem::path WriteStars(size_t count) {
        Bytes b;
        for (size_t n = 1; n <= count; ++n)
            b.Append(StarRecordBytes(n * 0.01, 0, static_cast<int16_t>(std::min<size_t>(n, 250))));
        return dir.Write("stars.data", b.data);
    }
    // The number of the star a record holds, from its right ascension.
    static size_t NumberOf(const StarRecord& r) {
        return static_cast<size_t>(std::lround(r.RightAscension() * 180 / std::numbers::pi * 100));
    }
    TempDir dir;
};

TEST_F(StarFileTest, CountsRecordsFromTheFileSize) {
    auto opened = StarFile::Open(WriteStars(4096 + 5));
    ASSERT_TRUE(opened.file) << opened.error;
    EXPECT_EQ(opened.file->RecordCount(), 4101u);
    EXPECT_EQ(opened.file->BlockCount(), 2u);
}

TEST_F(StarFileTest, RefusesMissingEmptyAndPartialFiles) {
    EXPECT_FALSE(StarFile::Open(dir.Path() / "absent.data").file);
    EXPECT_FALSE(StarFile::Open(dir.Write("empty.data", std::string_view{})).file);
    const auto partial = StarFile::Open(dir.Write("partial.data", std::string(24 * 3 + 7, '\0')));
    EXPECT_FALSE(partial.file);
    EXPECT_NE(partial.error.find("79"), std::string::npos) << partial.error;
}

TEST_F(StarFileTest, ReadsRecordsByNumberAndRefusesNumbersOutside) {
    auto file = *StarFile::Open(WriteStars(10)).file;
    EXPECT_EQ(file.ReadStarRecord(1)->mag10, 1);
    EXPECT_EQ(file.ReadStarRecord(10)->mag10, 10);
    EXPECT_FALSE(file.ReadStarRecord(0));
    EXPECT_FALSE(file.ReadStarRecord(11));
}

TEST_F(StarFileTest, BlockCacheServesEveryRecordAndCanBeEmptied) {
    auto file = *StarFile::Open(WriteStars(2 * kStarBlockRecords + 3)).file;
    EXPECT_EQ(file.LoadedBlocks(), 0u);
    for (size_t i :
         {size_t{0}, kStarBlockRecords - 1, kStarBlockRecords, 2 * kStarBlockRecords + 2}) {
        const auto r = file.StarBlockRecord(i);
        ASSERT_TRUE(r);
        EXPECT_EQ(NumberOf(*r), i + 1) << i;
    }
    EXPECT_EQ(file.LoadedBlocks(), 3u);
    EXPECT_FALSE(file.StarBlockRecord(2 * kStarBlockRecords + 3));

    file.ReleaseBlocks();
    EXPECT_EQ(file.LoadedBlocks(), 0u);
    EXPECT_EQ(NumberOf(*file.StarBlockRecord(kStarBlockRecords + 7)), kStarBlockRecords + 8);
    EXPECT_EQ(file.LoadedBlocks(), 1u);
}

// A file of anything but stars fails when it is opened; a damaged record
// further on is skipped and counted.
struct DamagedRecord {
    const char* name;
    Bytes record;
    std::string fault;
};

void PrintTo(const DamagedRecord& d, std::ostream* out) {
    *out << d.name;
}

class StarFileDamage : public StarFileTest, public ::testing::WithParamInterface<DamagedRecord> {};

TEST_P(StarFileDamage, InTheBrightestBlockRefusesTheFile) {
    Bytes b = StarRecordBytes(1, 1, -10);
    b.Append(GetParam().record).Append(StarRecordBytes(3, 3, 100));
    const auto opened = StarFile::Open(dir.Write("stars.data", b.data));
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, "star 2: " + GetParam().fault);
}

TEST_P(StarFileDamage, FurtherOnIsSkippedAndCounted) {
    Bytes b;
    for (size_t n = 0; n < kStarBlockRecords; ++n) b.Append(StarRecordBytes(1, 1, 0));
    b.Append(GetParam().record).Append(StarRecordBytes(3, 3, 100));
    auto file = *StarFile::Open(dir.Write("stars.data", b.data)).file;
    EXPECT_FALSE(file.StarBlockRecord(kStarBlockRecords));
    EXPECT_FALSE(file.ReadStarRecord(kStarBlockRecords + 1));
    EXPECT_TRUE(file.StarBlockRecord(kStarBlockRecords + 1));
    EXPECT_EQ(file.DamagedRecords(), 1u);
    EXPECT_FALSE(file.ReadFailed());
}

// The fastest star, Barnard's, moves 10.4" a year: 5.0e-3 rad per century.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarFileDamage,
    ::testing::Values(DamagedRecord{"not_a_direction",
                                    Bytes().F32(2).F32(0).F32(0).F32(0).F32(0).I16(5).U8(0).U8(0),
                                    "its direction is not a unit vector"},
                      DamagedRecord{"not_a_number",
                                    Bytes().F32(NAN).F32(0).F32(1).F32(0).F32(0).I16(5).U8(0).U8(0),
                                    "its direction is not a unit vector"},
                      DamagedRecord{"brighter_than_any_star", StarRecordBytes(2, 2, -31967),
                                    "magnitude -3196.7 is no star's"},
                      DamagedRecord{"fainter_than_any_star", StarRecordBytes(2, 2, 251),
                                    "magnitude 25.1 is no star's"},
                      DamagedRecord{"proper_motion_in_declination",
                                    StarRecordBytes(2, 2, 5, 0, 0, 0, 0.0101f),
                                    "its proper motion is beyond any star's"},
                      DamagedRecord{"proper_motion_infinite",
                                    StarRecordBytes(2, 2, 5, 0, 0, INFINITY, 0),
                                    "its proper motion is beyond any star's"},
                      DamagedRecord{"spectral_class", StarRecordBytes(2, 2, 5, 'Q', '1'),
                                    "its spectral type is no type"},
                      DamagedRecord{"spectral_subclass", StarRecordBytes(2, 2, 5, 'A', '\xff'),
                                    "its spectral type is no type"}),
    [](const ::testing::TestParamInfo<DamagedRecord>& info) {
        return std::string(info.param.name);
    });

// Near the pole a large rate in right ascension is a small motion on the sky.
TEST(StarRecordTest, ProperMotionIsJudgedOnTheSky) {
    StarRecord r = DecodeStarRecord(std::span<const uint8_t, kStarRecordSize>(
        StarRecordBytes(10, 89.9, 20, 0, 0, 0.5f).data.data(), 24));
    EXPECT_EQ(ImplausibleStarRecord(r), "");
    r.pmRA = 0.02f;
    r.z = 0;
    r.x = 1;
    EXPECT_NE(ImplausibleStarRecord(r), "");
}

TEST_F(StarFileTest, MagnitudeLimitTakesStarsAtTheLimitAndStopsAfter) {
    // The drawing pass walks the sorted file and stops at the first star
    // fainter than the limit; a limit of 5.0 takes mag10 50 and stops at 51.
    auto file = *StarFile::Open(WriteStars(80)).file;
    size_t taken = 0;
    for (size_t i = 0; i < file.RecordCount(); ++i) {
        const auto r = file.StarBlockRecord(i);
        if (r->mag10 > 50) break;
        ++taken;
    }
    EXPECT_EQ(taken, 50u);
}

}  // namespace
}  // namespace vantor::catalog
