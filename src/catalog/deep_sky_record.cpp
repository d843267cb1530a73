/*
 * Converts deep-sky records and index entries between their in-memory structs and the fixed
 * big-endian byte layouts of ds.data and dsident.data, and answers which designations a record
 * holds. Each decoder and encoder pair uses the same offsets, so a change to one must be repeated
 * in the other.
 */
#include "catalog/deep_sky_record.h"

#include <algorithm>

#include "catalog/big_endian.h"

namespace vantor::catalog {

std::span<const Designation> DeepSkyRecord::Designations() const {
    // Slots are filled from the front and the list ends at the first empty slot, so a designation
    // placed after a gap is seen neither by Designations nor by Holds.
    const auto end = std::find_if(designations.begin(), designations.end(),
                                  [](const Designation& d) { return d.Empty(); });
    return {designations.begin(), end};
}

bool DeepSkyRecord::Holds(const Designation& d) const {
    const auto list = Designations();
    return std::find(list.begin(), list.end(), d) != list.end();
}

DeepSkyRecord DecodeDeepSkyRecord(std::span<const uint8_t, kDeepSkyRecordSize> bytes) {
    const uint8_t* p = bytes.data();
    DeepSkyRecord r;
    r.ra = LoadF32(p);
    r.dec = LoadF32(p + 4);
    r.mag10 = LoadI16(p + 8);
    r.majorAxis = LoadU16(p + 10);
    r.minorAxis = LoadU16(p + 12);
    r.positionAngle = LoadU16(p + 14);
    r.objectType = LoadI16(p + 16);
    // Designation slots start at byte 18, after the two floats and five 16-bit fields; slot k
    // holds code, a and b as three consecutive 16-bit values.
    for (size_t k = 0; k < kDesignationSlots; ++k) {
        const uint8_t* slot = p + 18 + k * kDesignationSize;
        r.designations[k] = {LoadU16(slot), LoadI16(slot + 2), LoadI16(slot + 4)};
    }
    return r;
}

void EncodeDeepSkyRecord(const DeepSkyRecord& r, std::span<uint8_t, kDeepSkyRecordSize> bytes) {
    uint8_t* p = bytes.data();
    StoreF32(p, r.ra);
    StoreF32(p + 4, r.dec);
    StoreI16(p + 8, r.mag10);
    StoreU16(p + 10, r.majorAxis);
    StoreU16(p + 12, r.minorAxis);
    StoreU16(p + 14, r.positionAngle);
    StoreI16(p + 16, r.objectType);
    for (size_t k = 0; k < kDesignationSlots; ++k) {
        uint8_t* slot = p + 18 + k * kDesignationSize;
        StoreU16(slot, r.designations[k].code);
        StoreI16(slot + 2, r.designations[k].a);
        StoreI16(slot + 4, r.designations[k].b);
    }
}

DeepSkyIdentRecord DecodeDeepSkyIdentRecord(
    std::span<const uint8_t, kDeepSkyIdentRecordSize> bytes) {
    const uint8_t* p = bytes.data();
    return {{LoadU16(p), LoadI16(p + 2), LoadI16(p + 4)}, LoadU32(p + 8)};
}

void EncodeDeepSkyIdentRecord(const DeepSkyIdentRecord& r,
                              std::span<uint8_t, kDeepSkyIdentRecordSize> bytes) {
    uint8_t* p = bytes.data();
    StoreU16(p, r.designation.code);
    StoreI16(p + 2, r.designation.a);
    StoreI16(p + 4, r.designation.b);
    // Bytes 6 and 7 are padding: they are written as zero here and skipped by the decoder, which
    // reads the record number from byte 8.
    StoreU16(p + 6, 0);
    StoreU32(p + 8, r.record);
}

}  // namespace vantor::catalog
