// Small catalogue files built by the tests themselves: a byte builder for
// the big-endian formats, and a program directory holding a complete,
// tiny data tree that the loader accepts.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/deep_sky_record.h"
#include "support/temp_dir.h"

namespace vantor::test {

class Bytes {
  public:
    Bytes& U8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return Put(v, 2); }
    Bytes& I16(int16_t v) { return Put(static_cast<uint16_t>(v), 2); }
    Bytes& U32(uint32_t v) { return Put(v, 4); }
    Bytes& F32(float v) { return Put(std::bit_cast<uint32_t>(v), 4); }
    Bytes& F64(double v) { return Put(std::bit_cast<uint64_t>(v), 8); }
    Bytes& Text(std::string_view s) {
        data.insert(data.end(), s.begin(), s.end());
        return U8(0);
    }
    Bytes& Raw(std::string_view s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    size_t Size() const { return data.size(); }
    std::vector<uint8_t> data;

  private:
    Bytes& Put(uint64_t v, int bytes) {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            data.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
};

// One stars.data record: unit vector of (ra, dec) in degrees, proper
// motion in rad per century, mag10, spectral class and subclass.
Bytes StarRecordBytes(double raDeg, double decDeg, int16_t mag10, char spectralClass = 0,
                      char subclass = 0, float pmRA = 0, float pmDec = 0);

// A deep-sky record at (ra, dec) in degrees with the given designation
// texts (primary first), magnitude in tenths, axes in arcseconds, position
// angle and type.
catalog::DeepSkyRecord DeepSkyFixture(double raDeg, double decDeg,
                                      std::initializer_list<std::string_view> designations,
                                      int16_t mag10 = catalog::kUnknownMagnitude10,
                                      uint16_t major = 0, uint16_t minor = 0, uint16_t pa = 0,
                                      int16_t type = 0);
// ds.data and dsident.data for the records (which must be sorted by
// magnitude), below a program directory.
void WriteDeepSkyFiles(const TempDir& dir, const std::vector<catalog::DeepSkyRecord>& records);

struct NamedStarFixture {
    uint16_t constellation;
    uint32_t star;
    std::string flamsteed, bayer, properName, alias, web;
};
// info.data with the given named stars and the 88 constellations named
// "Name<k>" / "N<k>".
Bytes InfoFileBytes(std::initializer_list<NamedStarFixture> stars);

// A program directory with a small valid data tree: `starCount` stars of
// increasing magnitude, three named stars, one figure, two boundary
// segments, a 489-point Milky Way and three deep-sky objects (M 31 =
// NGC 224 named "Andromeda Galaxy", NGC 7293 and an untyped LDN 1622).
struct FixtureTree {
    explicit FixtureTree(uint32_t starCount = 5000);
    TempDir dir;
    void Remove(std::string_view relative) const;
    void Replace(std::string_view relative, const Bytes& bytes) const;
};

}  // namespace vantor::test
