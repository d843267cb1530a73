// The record of the main star catalogue (Data/stars.data): 24 big-endian
// bytes per star, the file sorted by brightness. A star is known everywhere
// by its 1-based record number, its StarNumber.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vantor::catalog {

using StarNumber = uint32_t;  // 1-based record number in stars.data

inline constexpr size_t kStarRecordSize = 24;

struct StarRecord {
    float x = 0, y = 0, z = 0;  // J2000 mean place as a unit vector
    float pmRA = 0;             // rad per Julian century, rate of the RA coordinate itself
    float pmDec = 0;            // rad per Julian century
    int16_t mag10 = 0;          // V magnitude x 10
    char spectralClass = 0;     // 'O'..'M', 0 for none
    char spectralSubclass = 0;  // usually '0'..'9'

    double Magnitude() const { return mag10 * 0.1; }
    double RightAscension() const;  // [0, 2pi)
    double Declination() const;
};

StarRecord DecodeStarRecord(std::span<const uint8_t, kStarRecordSize> bytes);

// Empty when the record can be a star of the catalogue, otherwise what is
// wrong with it: a direction that is not a unit vector, a magnitude outside
// -3.0..+25.0, a proper motion beyond 20" a year (the fastest star has
// 10.4"), a spectral type that is no type. A damaged file shows itself here.
std::string ImplausibleStarRecord(const StarRecord& record);
void EncodeStarRecord(const StarRecord& record, std::span<uint8_t, kStarRecordSize> bytes);

}  // namespace vantor::catalog
