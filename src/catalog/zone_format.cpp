/*
 * Maps catalogue families to record sizes and file names, builds the fixed 5-degree declination
 * and right-ascension boundary tables, finds the band a coordinate falls in, and converts records
 * to and from their big-endian byte layouts. Each boundary table is built once on first use and
 * then shared. BandOf starts from a division-based guess and corrects it against the table, so the
 * result agrees with the stored boundaries even where the division rounds the other way.
 */
#include "catalog/zone_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "catalog/big_endian.h"

namespace vantor::catalog {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kFiveDegrees = 5.0 * kDegree;

}  // namespace

size_t ZoneRecordSize(ZoneFamily family) {
    switch (family) {
        case ZoneFamily::Main:
            return kZoneStarRecordSize;
        case ZoneFamily::Gsc:
        case ZoneFamily::Ucac:
            return kGuideStarRecordSize;
        case ZoneFamily::Tycho:
            return kTychoRecordSize;
    }
    // Reached only for a value outside the enum; it falls back to the main catalogue's record
    // size.
    return kZoneStarRecordSize;
}

std::string ZoneFileName(ZoneFamily family, int zone) {
    const char* pattern = "PROGDIR:Data/Stars/%02d.std";
    switch (family) {
        case ZoneFamily::Main:
            break;
        case ZoneFamily::Gsc:
            pattern = "PROGDIR:Data/GSC/%02d.gsc";
            break;
        case ZoneFamily::Ucac:
            pattern = "PROGDIR:Data/UCAC/%02d.ucac";
            break;
        case ZoneFamily::Tycho:
            pattern = "PROGDIR:Data/Tycho/%02d.tyc2";
            break;
    }
    char name[48];
    // %02d pads the zone to two digits, so zone 7 gives "PROGDIR:Data/Stars/07.std"; snprintf
    // truncates a name longer than 47 characters rather than writing past the array.
    std::snprintf(name, sizeof name, pattern, zone);
    return name;
}

const std::array<double, kZoneCount + 1>& ZoneBoundaries() {
    static const auto boundaries = [] {
        std::array<double, kZoneCount + 1> b{};
        for (int k = 0; k < kZoneCount; ++k) b[k] = (-90.0 + 5.0 * k) * kDegree;
        // The top edge is set directly, not computed from k, so it equals pi/2 exactly and the
        // pole lands in the last zone.
        b[kZoneCount] = std::numbers::pi / 2;
        return b;
    }();
    return boundaries;
}

const std::array<double, kSectorCount + 1>& SectorBoundaries() {
    static const auto boundaries = [] {
        std::array<double, kSectorCount + 1> b{};
        for (int k = 0; k < kSectorCount; ++k) b[k] = (5.0 * k) * kDegree;
        // Likewise set to exactly 2pi, so a right ascension of 2pi lands in the last sector.
        b[kSectorCount] = 2 * std::numbers::pi;
        return b;
    }();
    return boundaries;
}

// The band of a sorted boundary table that holds the value: the last one
// whose lower boundary is at or below it. A value on a boundary belongs to
// the band above; the ends catch everything beyond them.
template <size_t N>
int BandOf(const std::array<double, N>& boundaries, double value, double estimate) {
    // The highest band index: N boundaries enclose N - 1 bands, numbered 0 to N - 2.
    const int last = static_cast<int>(N) - 2;
    // A non-finite estimate, as from a NaN input, starts at band 0; otherwise the guess is clamped
    // into range and the two loops walk it to the band whose boundaries enclose the value.
    // Example: declination 0 gives an estimate of 18, boundaries[18] is 0 and boundaries[19] is
    // above it, so band 18 stands.
    int band = std::isfinite(estimate)
                   ? static_cast<int>(std::clamp(std::floor(estimate), 0.0, double(last)))
                   : 0;
    while (band < last && value >= boundaries[band + 1]) ++band;
    while (band > 0 && value < boundaries[band]) --band;
    return band;
}

int ZoneOfDeclination(double declination) {
    return BandOf(ZoneBoundaries(), declination,
                  (declination + std::numbers::pi / 2) / kFiveDegrees);
}

int SectorOfRightAscension(double rightAscension) {
    return BandOf(SectorBoundaries(), rightAscension, rightAscension / kFiveDegrees);
}

ZoneStarRecord DecodeZoneStarRecord(std::span<const uint8_t> b) {
    // The 0-based index sits at byte 24 after the leading star record. Every decoder and encoder
    // here needs a span at least one whole record long.
    return {DecodeStarRecord(b.first<kStarRecordSize>()), LoadU32(&b[24])};
}

GuideStarRecord DecodeGuideStarRecord(std::span<const uint8_t> b) {
    return {LoadF32(&b[0]), LoadF32(&b[4]), LoadI16(&b[8])};
}

TychoRecord DecodeTychoRecord(std::span<const uint8_t> b) {
    TychoRecord r;
    r.mainStar = LoadU32(&b[0]);
    r.rightAscension = LoadF32(&b[4]);
    r.declination = LoadF32(&b[8]);
    r.mag10 = LoadI16(&b[20]);
    r.colourIndex10 = LoadI16(&b[22]);
    r.colourMeasured = b[24] != 0;
    return r;
}

void EncodeZoneStarRecord(const ZoneStarRecord& r, std::span<uint8_t> b) {
    EncodeStarRecord(r.star, b.first<kStarRecordSize>());
    StoreU32(&b[24], r.index);
}

void EncodeGuideStarRecord(const GuideStarRecord& r, std::span<uint8_t> b) {
    StoreF32(&b[0], r.rightAscension);
    StoreF32(&b[4], r.declination);
    StoreI16(&b[8], r.mag10);
    // The last two bytes of the 12-byte record are written as zero.
    StoreU16(&b[10], 0);
}

void EncodeTychoRecord(const TychoRecord& r, std::span<uint8_t> b) {
    // Zeroing first defines the bytes that hold no field (12 to 19 and 25 to 27).
    std::fill(b.begin(), b.begin() + kTychoRecordSize, uint8_t{0});
    StoreU32(&b[0], r.mainStar);
    StoreF32(&b[4], r.rightAscension);
    StoreF32(&b[8], r.declination);
    StoreI16(&b[20], r.mag10);
    StoreI16(&b[22], r.colourIndex10);
    b[24] = r.colourMeasured ? 1 : 0;
}

char TychoSpectralClass(int colourIndex10) {
    // Adds 0.3 to B-V, scales by 3.75 and truncates toward zero. An index of 6 (B-V 0.6) gives
    // 3.375, so 3, which is 'F'; results below 0 or above 6 clamp to 'O' or 'M'.
    const int k = static_cast<int>((colourIndex10 * 0.1 + 0.3) * 3.75);
    return "OBAFGKM"[std::clamp(k, 0, 6)];
}

}  // namespace vantor::catalog
