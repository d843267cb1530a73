// The zone files that hold the stars of the sky by area: 36 declination
// zones of 5 degrees, each one file, each file an IFF FORM of 72 chunks, one
// per 5-degree right-ascension sector in sector order, each chunk a plain
// array of fixed-size big-endian records sorted by brightness. Four families
// share the tiling: the main catalogue (".std"), the Guide Star Catalogue,
// the UCAC and Tycho-2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "catalog/star_record.h"

namespace vantor::catalog {

inline constexpr int kZoneCount = 36;
inline constexpr int kSectorCount = 72;

enum class ZoneFamily { Main, Gsc, Ucac, Tycho };

// Size in bytes of one record of the family.
size_t ZoneRecordSize(ZoneFamily family);

// "PROGDIR:Data/Stars/07.std" and its siblings.
std::string ZoneFileName(ZoneFamily family, int zone);

// The 37 declination and 73 right-ascension boundaries (radians); the last
// ones are exactly +pi/2 and 2pi.
const std::array<double, kZoneCount + 1>& ZoneBoundaries();
const std::array<double, kSectorCount + 1>& SectorBoundaries();

// Zone of a declination and sector of a right ascension (radians); the
// poles and 2pi fall into the outermost zone and sector.
int ZoneOfDeclination(double declination);
int SectorOfRightAscension(double rightAscension);

// Main catalogue: the star's stars.data record and its 0-based index there.
struct ZoneStarRecord {
    StarRecord star;
    uint32_t index = 0;  // StarNumber - 1
};
inline constexpr size_t kZoneStarRecordSize = 28;

// GSC and UCAC (and the reply of the on-line guide-star query).
struct GuideStarRecord {
    float rightAscension = 0;  // radians, J2000
    float declination = 0;
    int16_t mag10 = 0;
};
inline constexpr size_t kGuideStarRecordSize = 12;

// Tycho-2. The words that the drawing does not read carry what the generator
// knows beside the position: the StarNumber of the same star in the main
// catalogue (0 for none) and whether the colour index was measured.
struct TychoRecord {
    StarNumber mainStar = 0;
    float rightAscension = 0;  // radians, J2000
    float declination = 0;
    int16_t mag10 = 0;          // VT x 10
    int16_t colourIndex10 = 0;  // B-V x 10
    bool colourMeasured = false;
};
inline constexpr size_t kTychoRecordSize = 28;

ZoneStarRecord DecodeZoneStarRecord(std::span<const uint8_t> bytes);
GuideStarRecord DecodeGuideStarRecord(std::span<const uint8_t> bytes);
TychoRecord DecodeTychoRecord(std::span<const uint8_t> bytes);
void EncodeZoneStarRecord(const ZoneStarRecord& record, std::span<uint8_t> bytes);
void EncodeGuideStarRecord(const GuideStarRecord& record, std::span<uint8_t> bytes);
void EncodeTychoRecord(const TychoRecord& record, std::span<uint8_t> bytes);

// The spectral class whose pen draws a Tycho-2 star of the given colour
// index (x 10): one of "OBAFGKM".
char TychoSpectralClass(int colourIndex10);

}  // namespace vantor::catalog
