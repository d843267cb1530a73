// Zone files: the tiling, the record formats and reading sectors from the
// IFF container, whatever size or shape a file has.
#include "catalog/zone_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catalog/catalogue_fixtures.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

using test::Bytes;
using test::TempDir;

// Radians per degree, for stating positions in degrees.
constexpr double kDegree = std::numbers::pi / 180;

// 36 declination zones and 72 right-ascension sectors, 5 degrees each: the poles clamp into the
// end zones, 2π into the last sector, and zone 1 begins at −85°. File names are a two-digit zone
// with a per-family folder and extension, behind PROGDIR:.
TEST(ZoneTilingTest, ZonesAndSectorsOfPositions) {
    EXPECT_EQ(ZoneOfDeclination(87 * kDegree), 35);
    EXPECT_EQ(ZoneOfDeclination(-90 * kDegree), 0);
    EXPECT_EQ(ZoneOfDeclination(90 * kDegree), 35);
    EXPECT_EQ(ZoneOfDeclination(-85 * kDegree), 1);
    EXPECT_EQ(ZoneOfDeclination(0.0), 18);
    EXPECT_EQ(SectorOfRightAscension(359.9 * kDegree), 71);
    EXPECT_EQ(SectorOfRightAscension(0.0), 0);
    EXPECT_EQ(SectorOfRightAscension(2 * std::numbers::pi), 71);
    EXPECT_EQ(ZoneBoundaries().back(), std::numbers::pi / 2);
    EXPECT_EQ(SectorBoundaries().back(), 2 * std::numbers::pi);
    EXPECT_NEAR(ZoneBoundaries()[1], -85 * kDegree, 1e-15);
    EXPECT_EQ(ZoneFileName(ZoneFamily::Main, 7), "PROGDIR:Data/Stars/07.std");
    EXPECT_EQ(ZoneFileName(ZoneFamily::Tycho, 35), "PROGDIR:Data/Tycho/35.tyc2");
    EXPECT_EQ(ZoneFileName(ZoneFamily::Gsc, 0), "PROGDIR:Data/GSC/00.gsc");
    EXPECT_EQ(ZoneFileName(ZoneFamily::Ucac, 12), "PROGDIR:Data/UCAC/12.ucac");
}

// Guide-star records are 12 bytes with a trailing 16-bit field ignored; Tycho records are 28 bytes
// and round-trip through the encoder; main zone records are a 24-byte star record followed by a
// 32-bit index.
TEST(ZoneRecordTest, DecodesEachFamilyAtItsOffsets) {
    Bytes guide;
    guide.F32(1.25f).F32(-0.5f).I16(123).U16(0xffff);
    const auto g = DecodeGuideStarRecord(guide.data);
    EXPECT_FLOAT_EQ(g.rightAscension, 1.25f);
    EXPECT_FLOAT_EQ(g.declination, -0.5f);
    EXPECT_EQ(g.mag10, 123);

    Bytes tycho;
    tycho.U32(77).F32(2.5f).F32(0.25f).U32(0).U32(0).I16(95).I16(-3).U8(1).U8(0).U16(0);
    const auto t = DecodeTychoRecord(tycho.data);
    EXPECT_EQ(t.mainStar, 77u);
    EXPECT_FLOAT_EQ(t.rightAscension, 2.5f);
    EXPECT_FLOAT_EQ(t.declination, 0.25f);
    EXPECT_EQ(t.mag10, 95);
    EXPECT_EQ(t.colourIndex10, -3);
    std::array<uint8_t, kTychoRecordSize> again{};
    EncodeTychoRecord(t, again);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), tycho.data.begin()));

    Bytes main = test::StarRecordBytes(10, 20, 55, 'G', '2');
    main.U32(41);
    const auto m = DecodeZoneStarRecord(main.data);
    EXPECT_EQ(m.index, 41u);
    EXPECT_EQ(m.star.mag10, 55);
    EXPECT_EQ(m.star.spectralClass, 'G');
}

TEST(ZoneRecordTest, TychoColourIndexChoosesTheSpectralPen) {
    // Sample colour indexes in tenths: below zero gives O, 6 F, 12 K, 30 M, and far below stays O.
    EXPECT_EQ(TychoSpectralClass(-5), 'O');
    EXPECT_EQ(TychoSpectralClass(12), 'K');
    EXPECT_EQ(TychoSpectralClass(30), 'M');
    EXPECT_EQ(TychoSpectralClass(6), 'F');
    EXPECT_EQ(TychoSpectralClass(-100), 'O');
}

// An IFF FORM with the given chunk payloads.
Bytes ZoneForm(const std::vector<Bytes>& chunks) {
    // The FORM body starts with its type, and its size in the FORM header counts that type.
    Bytes body;
    body.Raw("VZON");
    for (size_t k = 0; k < chunks.size(); ++k) {
        // Chunk k is named SC plus two digits, so chunk 5 is SC05, with a big-endian payload size.
        body.Raw("SC")
            .U8('0' + k / 10)
            .U8('0' + k % 10)
            .U32(static_cast<uint32_t>(chunks[k].Size()));
        body.Append(chunks[k]);
        // IFF pads odd payloads to an even length; the pad is not counted in the chunk size.
        if (chunks[k].Size() % 2) body.U8(0);
    }
    Bytes form;
    form.Raw("FORM").U32(static_cast<uint32_t>(body.Size())).Append(body);
    return form;
}

// Record n has right ascension 0.01n and mag10 n, so a record's position in the sector can be read
// back from its magnitude.
Bytes GuideStars(size_t count) {
    Bytes b;
    for (size_t n = 0; n < count; ++n)
        b.F32(0.01f * n).F32(0.0f).I16(static_cast<int16_t>(n)).U16(0);
    return b;
}

class ZoneFileTest : public ::testing::Test {
  protected:
    TempDir dir;
};

// One chunk per sector; ReadSector resizes the buffer to exactly count × 12 bytes (3 records, 36
// bytes) and empties it for an empty chunk.
TEST_F(ZoneFileTest, ReadsEachSectorAndSizesTheBufferToIt) {
    std::vector<Bytes> chunks(72);
    chunks[0] = GuideStars(3);
    chunks[5] = GuideStars(50000);  // larger than any fixed buffer of the past
    chunks[71] = GuideStars(1);
    const auto path = dir.Write("Data/GSC/10.gsc", ZoneForm(chunks).data);
    auto file = ZoneFile::OpenPath(path, ZoneFamily::Gsc);
    ASSERT_TRUE(file);
    std::vector<uint8_t> buffer(10);
    EXPECT_EQ(file->ReadSector(0, buffer), 3u);
    EXPECT_EQ(buffer.size(), 36u);
    EXPECT_EQ(file->ReadSector(1, buffer), 0u);  // an empty chunk: no records
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(file->ReadSector(5, buffer), 50000u);
    // 49999 does not fit in int16_t, so both the stored value and the expected one are the same
    // narrowed number.
    EXPECT_EQ(DecodeGuideStarRecord(std::span(buffer).subspan(12 * 49999)).mag10,
              static_cast<int16_t>(49999));
    EXPECT_EQ(file->ReadSector(71, buffer), 1u);
    // Sector 72 is past the last of 72 sectors and reads as empty.
    EXPECT_EQ(file->ReadSector(72, buffer), 0u);

    // ReadZoneSector finds the file through ZoneFileName under the program directory: zone 10 is
    // the file written above, while zone 11 and the UCAC family have no file and read as zero
    // records.
    shell::SetProgramDirectory(dir.Path());
    EXPECT_EQ(ReadZoneSector(ZoneFamily::Gsc, 10, 5, buffer), 50000u);
    EXPECT_EQ(ReadZoneSector(ZoneFamily::Gsc, 11, 5, buffer), 0u);  // no such file
    EXPECT_EQ(ReadZoneSector(ZoneFamily::Ucac, 10, 5, buffer), 0u);
}

// A single-chunk file: sector 0 has its two records and sectors past it count as empty.
TEST_F(ZoneFileTest, AFileWithFewerChunksHasEmptySectorsAfterThem) {
    const auto path = dir.Write("z.gsc", ZoneForm({GuideStars(2)}).data);
    auto file = ZoneFile::OpenPath(path, ZoneFamily::Gsc);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->RecordCount(0), 2u);
    EXPECT_EQ(file->RecordCount(1), 0u);
}

TEST_F(ZoneFileTest, RefusesFilesThatAreNotZoneFilesOfTheFamily) {
    Bytes notIff;
    // A LIST container instead of a FORM.
    notIff.Raw("LIST").U32(4).Raw("VZON");
    Bytes formTooLong = ZoneForm({GuideStars(2)});
    // Byte 7 is the low byte of the FORM size, now 40 past the end of the file.
    formTooLong.data[7] += 40;
    Bytes chunkTooLong = ZoneForm({GuideStars(2)});
    // Offsets 12..15 hold SC00 and 16..19 its size, so byte 19 is that size's low byte.
    chunkTooLong.data[19] += 40;  // the first chunk's size
    // A 5-byte chunk is not a whole number of 12-byte records.
    Bytes wrongRecords = ZoneForm({GuideStars(2), Bytes().U8(1).U8(2).U8(3).U8(4).U8(5)});
    for (const Bytes* b : {&notIff, &formTooLong, &chunkTooLong, &wrongRecords}) {
        EXPECT_FALSE(ZoneFile::OpenPath(dir.Write("bad.gsc", b->data), ZoneFamily::Gsc));
    }
    EXPECT_FALSE(
        ZoneFile::OpenPath(dir.Write("short.gsc", std::string_view("FORM")), ZoneFamily::Gsc));
    // A sound file of another family: 12-byte records are not 28-byte ones.
    const auto guide = dir.Write("g.tyc2", ZoneForm({GuideStars(2)}).data);
    // The two-record chunk is 24 bytes, which is not a multiple of 28.
    EXPECT_FALSE(ZoneFile::OpenPath(guide, ZoneFamily::Tycho));
}

}  // namespace
}  // namespace vantor::catalog
