// The record of the main star catalogue (Data/stars.data): 24 big-endian
// bytes per star, the file sorted by brightness. A star is known everywhere
// by its 1-based record number, its StarNumber.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
void EncodeStarRecord(const StarRecord& record, std::span<uint8_t, kStarRecordSize> bytes);

}  // namespace vantor::catalog
