// The minor-body module: asteroids and comets given by osculating two-body
// elements (ecliptic and equinox J2000, times on the TT scale), their
// motion, the orbit files of Data/Orbits, the installation of the asteroid
// catalogue and the comet elements, and the close approaches to the Earth.
//
// This header holds the orbit record shared by every orbit file: 74 bytes,
// big-endian, packed. It is the on-disk form of a body (asteroid files,
// comet files, the user's own files and the close-approach list all hold
// plain sequences of it) and the in-memory entry of the orbit lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantor::minor {

inline constexpr std::size_t kOrbitRecordSize = 74;
inline constexpr std::size_t kOrbitNameSize = 31;  // with its terminating zero

// Which elements a record holds.
enum class OrbitForm : std::uint16_t {
    Asteroid = 0,  // epoch of osculation, mean anomaly there, semi-major axis
    Comet = 1,     // time of perihelion passage, perihelion distance
};

// One body. Angles in radians, distances in AU, times Julian days TT.
struct OrbitDataDisk {
    double timeOrigin = 0.0;   // asteroid form: epoch; comet form: perihelion time
    float meanAnomaly = 0.0f;  // at the epoch (asteroid form only)
    float argPerihelion = 0.0f;
    float ascendingNode = 0.0f;
    float inclination = 0.0f;
    float eccentricity = 0.0f;
    float distance = 0.0f;                    // asteroid form: a; comet form: q
    float diameter = 0.0f;                    // km, 0 when unknown
    std::int16_t absMag100 = 0;               // H (asteroids) or g (comets) × 100
    std::int16_t slope100 = 0;                // G (asteroids) or the comets' slope κ × 100
    std::array<char, kOrbitNameSize> name{};  // always zero-terminated
    std::uint8_t code = 0;   // first integer code of the catalogue line; 0 for comets
    std::uint16_t form = 0;  // 0 asteroid form, anything else comet form

    bool IsCometForm() const { return form != 0; }
    // The name up to its terminator.
    std::string_view Name() const;
    // Copies at most 30 bytes (cut at a character boundary of UTF-8 text)
    // and terminates.
    void SetName(std::string_view text);

    bool operator==(const OrbitDataDisk&) const = default;
};

using OrbitRecordBytes = std::array<std::byte, kOrbitRecordSize>;

void EncodeOrbitRecord(const OrbitDataDisk& record, std::span<std::byte, kOrbitRecordSize> out);
OrbitRecordBytes EncodeOrbitRecord(const OrbitDataDisk& record);
// A name field without a terminator within its 31 bytes gets one in its
// last byte.
OrbitDataDisk DecodeOrbitRecord(std::span<const std::byte, kOrbitRecordSize> bytes);

// H or G as stored: floor(value × 100 + 0.5), clamped to the 16-bit range.
std::int16_t HundredthsRounded(double value);
// g or κ of a comet line as stored: value × 100 truncated towards zero.
std::int16_t HundredthsTruncated(double value);

}  // namespace vantor::minor
