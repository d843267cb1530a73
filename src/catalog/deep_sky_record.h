// The records of the deep-sky files: Data/DeepSky/ds.data, 96 big-endian
// bytes per galaxy, cluster or nebula, sorted by brightness (objects
// without a magnitude last), and Data/DeepSky/dsident.data, 12 bytes per
// designation, sorted by designation, that leads from a designation to its
// record number. Record numbers are 0-based.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/designation.h"

namespace vantor::catalog {

inline constexpr size_t kDeepSkyRecordSize = 96;
inline constexpr size_t kDeepSkyIdentRecordSize = 12;
inline constexpr size_t kDesignationSlots = 13;
// mag10 at or above this means that the object has no magnitude.
inline constexpr int16_t kNoMagnitude10 = 790;
// The value the generator writes for such objects.
inline constexpr int16_t kUnknownMagnitude10 = 999;

// Object types 0 to 9; a negative type is an object without one.
inline constexpr int kDeepSkyTypeCount = 10;
enum DeepSkyType : int16_t {
    kGalaxy = 0,
    kGalaxyCluster = 1,
    kOpenCluster = 2,
    kGlobularCluster = 3,
    kBrightNebula = 4,
    kPlanetaryNebula = 5,
    kDarkNebula = 6,
    kSupernovaRemnant = 7,
    kClusterWithNebulosity = 8,
    kOtherObject = 9,
    kUntyped = -1,
};

struct DeepSkyRecord {
    float ra = 0;   // right ascension, radians, J2000 mean equator and equinox
    float dec = 0;  // declination, radians
    int16_t mag10 = kUnknownMagnitude10;
    uint16_t majorAxis = 0;      // arcseconds; 0: no size
    uint16_t minorAxis = 0;      // arcseconds
    uint16_t positionAngle = 0;  // degrees, of the major axis
    int16_t objectType = kUntyped;
    std::array<Designation, kDesignationSlots> designations{};

    bool HasMagnitude() const { return mag10 < kNoMagnitude10; }
    double Magnitude() const { return mag10 / 10.0; }
    // The slots up to the first empty one.
    std::span<const Designation> Designations() const;
    const Designation& Primary() const { return designations[0]; }
    bool Holds(const Designation& d) const;
    // The object type when it is one of the ten, else none (-1).
    int TypeIndex() const {
        return objectType >= 0 && objectType < kDeepSkyTypeCount ? objectType : -1;
    }
};

DeepSkyRecord DecodeDeepSkyRecord(std::span<const uint8_t, kDeepSkyRecordSize> bytes);
void EncodeDeepSkyRecord(const DeepSkyRecord& r, std::span<uint8_t, kDeepSkyRecordSize> bytes);

struct DeepSkyIdentRecord {
    Designation designation;
    uint32_t record = 0;  // record number in ds.data

    bool operator==(const DeepSkyIdentRecord&) const = default;
};

DeepSkyIdentRecord DecodeDeepSkyIdentRecord(
    std::span<const uint8_t, kDeepSkyIdentRecordSize> bytes);
void EncodeDeepSkyIdentRecord(const DeepSkyIdentRecord& r,
                              std::span<uint8_t, kDeepSkyIdentRecordSize> bytes);

}  // namespace vantor::catalog
