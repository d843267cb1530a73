/*
 * Converts between the in-memory orbit record and its 74-byte disk form. Every field is written at
 * a fixed offset, most significant byte first. The double and the floats travel as their raw bit
 * patterns through bit_cast, so a decoded record equals the encoded one bit for bit. The helpers
 * for names and hundredths keep the name field terminated and the 16-bit magnitudes in range.
 */
#include "minor/orbit_record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace vantor::minor {
namespace {

// Field offsets of the 74-byte record.
constexpr std::size_t kTimeOrigin = 0;
// The 8-byte time origin fills bytes 0–7, so the seven floats follow at 4-byte steps from 8. Then
// come H at 36–37, the slope at 38–39, the 31-byte name at 40–70, the code at 71 and the form at
// 72–73.
constexpr std::size_t kMeanAnomaly = 8;
constexpr std::size_t kArgPerihelion = 12;
constexpr std::size_t kAscendingNode = 16;
constexpr std::size_t kInclination = 20;
constexpr std::size_t kEccentricity = 24;
constexpr std::size_t kDistance = 28;
constexpr std::size_t kDiameter = 32;
constexpr std::size_t kAbsMag = 36;
constexpr std::size_t kSlope = 38;
constexpr std::size_t kName = 40;
constexpr std::size_t kCode = 71;
constexpr std::size_t kForm = 72;
// These checks fail the build if the offsets stop summing to the record size or the name no longer
// ends exactly at the code byte.
static_assert(kForm + 2 == kOrbitRecordSize);
static_assert(kName + kOrbitNameSize == kCode);

// High byte first: 0x1234 becomes 0x12, 0x34.
void Put16(std::byte* p, std::uint16_t v) {
    p[0] = std::byte(v >> 8);
    p[1] = std::byte(v & 0xff);
}
void Put32(std::byte* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::byte((v >> (24 - 8 * i)) & 0xff);
}
void Put64(std::byte* p, std::uint64_t v) {
    // The high 32 bits go first so that the whole 8 bytes stay big-endian.
    Put32(p, std::uint32_t(v >> 32));
    Put32(p + 4, std::uint32_t(v));
}
std::uint16_t Get16(const std::byte* p) {
    return std::uint16_t(std::to_integer<unsigned>(p[0]) << 8 | std::to_integer<unsigned>(p[1]));
}
std::uint32_t Get32(const std::byte* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | std::to_integer<std::uint32_t>(p[i]);
    return v;
}
std::uint64_t Get64(const std::byte* p) {
    return std::uint64_t(Get32(p)) << 32 | Get32(p + 4);
}

// NaN and infinities give 0; other values saturate, so 40000 becomes 32767.
std::int16_t Clamp16(double v) {
    if (!std::isfinite(v)) return 0;
    const double lo = std::numeric_limits<std::int16_t>::min();
    const double hi = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(v, lo, hi));
}

}  // namespace

std::string_view OrbitDataDisk::Name() const {
    // Stops at the first zero; the whole 31 bytes are returned only if none is found.
    const auto end = std::find(name.begin(), name.end(), '\0');
    return {name.data(), static_cast<std::size_t>(end - name.begin())};
}

void OrbitDataDisk::SetName(std::string_view text) {
    // Caps the copy at 30 bytes so the last byte stays a terminator. Example: 29 ASCII bytes
    // followed by "é" (two bytes) give n = 30 on the é's second byte, so n backs up to 29 and the
    // é is dropped whole.
    std::size_t n = std::min(text.size(), kOrbitNameSize - 1);
    // Never split a UTF-8 sequence: back up over continuation bytes.
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    // Clearing first leaves every byte after the text zero, so equal names compare and encode
    // identically.
    name.fill('\0');
    std::memcpy(name.data(), text.data(), n);
}

void EncodeOrbitRecord(const OrbitDataDisk& r, std::span<std::byte, kOrbitRecordSize> out) {
    std::byte* p = out.data();
    Put64(p + kTimeOrigin, std::bit_cast<std::uint64_t>(r.timeOrigin));
    Put32(p + kMeanAnomaly, std::bit_cast<std::uint32_t>(r.meanAnomaly));
    Put32(p + kArgPerihelion, std::bit_cast<std::uint32_t>(r.argPerihelion));
    Put32(p + kAscendingNode, std::bit_cast<std::uint32_t>(r.ascendingNode));
    Put32(p + kInclination, std::bit_cast<std::uint32_t>(r.inclination));
    Put32(p + kEccentricity, std::bit_cast<std::uint32_t>(r.eccentricity));
    Put32(p + kDistance, std::bit_cast<std::uint32_t>(r.distance));
    Put32(p + kDiameter, std::bit_cast<std::uint32_t>(r.diameter));
    // The cast to unsigned keeps the two's-complement bits: −15 is stored as 0xFFF1, and decoding
    // casts it back.
    Put16(p + kAbsMag, static_cast<std::uint16_t>(r.absMag100));
    Put16(p + kSlope, static_cast<std::uint16_t>(r.slope100));
    std::memcpy(p + kName, r.name.data(), kOrbitNameSize);
    // The disk copy is terminated even if the in-memory array lacks a zero.
    p[kName + kOrbitNameSize - 1] = std::byte{0};
    p[kCode] = std::byte(r.code);
    Put16(p + kForm, r.form);
}

OrbitRecordBytes EncodeOrbitRecord(const OrbitDataDisk& record) {
    OrbitRecordBytes bytes{};
    EncodeOrbitRecord(record, bytes);
    return bytes;
}

OrbitDataDisk DecodeOrbitRecord(std::span<const std::byte, kOrbitRecordSize> bytes) {
    const std::byte* p = bytes.data();
    OrbitDataDisk r;
    r.timeOrigin = std::bit_cast<double>(Get64(p + kTimeOrigin));
    r.meanAnomaly = std::bit_cast<float>(Get32(p + kMeanAnomaly));
    r.argPerihelion = std::bit_cast<float>(Get32(p + kArgPerihelion));
    r.ascendingNode = std::bit_cast<float>(Get32(p + kAscendingNode));
    r.inclination = std::bit_cast<float>(Get32(p + kInclination));
    r.eccentricity = std::bit_cast<float>(Get32(p + kEccentricity));
    r.distance = std::bit_cast<float>(Get32(p + kDistance));
    r.diameter = std::bit_cast<float>(Get32(p + kDiameter));
    r.absMag100 = static_cast<std::int16_t>(Get16(p + kAbsMag));
    r.slope100 = static_cast<std::int16_t>(Get16(p + kSlope));
    std::memcpy(r.name.data(), p + kName, kOrbitNameSize);
    // Guarantees the terminator that Name relies on, whatever the file held.
    r.name.back() = '\0';
    r.code = std::to_integer<std::uint8_t>(p[kCode]);
    r.form = Get16(p + kForm);
    return r;
}

std::int16_t HundredthsRounded(double value) {
    // The + 0.5 and floor round halves upward: −0.15 gives −14.5, which floors to −15.
    return Clamp16(std::floor(value * 100.0 + 0.5));
}

std::int16_t HundredthsTruncated(double value) {
    // Drops the fraction towards zero: −0.157 gives −15.7, which becomes −15.
    return Clamp16(std::trunc(value * 100.0));
}

}  // namespace vantor::minor
