// Small hand-built series files for the tests: the tables are given as
// numbers and written in the files' big-endian layout, with the header
// derived from them unless a test overrides it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantor::solar::fixtures {

// Emits the low `bytes` bytes of value, most significant first: 0x01020304 with bytes 4 gives 01
// 02 03 04.
inline void PutBigEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The file holds four 32-bit counts (longitude, latitude, radius, argument bytes), then the three
// coefficient arrays as big-endian doubles, then the argument bytes.
struct PlanetFile {
    std::vector<double> longitude, latitude, radius;
    std::vector<int8_t> arguments;
    std::optional<std::array<int32_t, 4>> header;  // counts as written, if not derived

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        // A set header is written exactly as given, even when it disagrees with the arrays, so
        // tests can build inconsistent files.
        const std::array<int32_t, 4> counts = header.value_or(std::array<int32_t, 4>{
            static_cast<int32_t>(longitude.size()), static_cast<int32_t>(latitude.size()),
            static_cast<int32_t>(radius.size()), static_cast<int32_t>(arguments.size())});
        // A negative count goes out in two's complement, so -6 becomes FF FF FF FA.
        for (int32_t c : counts) PutBigEndian(out, static_cast<uint32_t>(c), 4);
        for (const auto* array : {&longitude, &latitude, &radius}) {
            // bit_cast writes the double's exact bit pattern, so a NaN reaches the file unchanged.
            for (double v : *array) PutBigEndian(out, std::bit_cast<uint64_t>(v), 8);
        }
        for (int8_t a : arguments) out.push_back(static_cast<uint8_t>(a));
        return out;
    }
};

struct LunarFile {
    std::vector<int32_t> longitude, radius;
    std::vector<int8_t> longitudeRadiusArguments;
    std::vector<int32_t> latitude;
    std::vector<int8_t> latitudeArguments;
    // The header holds five byte sizes, not counts: int32 blocks take four bytes per value and
    // argument tables one.
    std::array<int32_t, 5> sizeAdjustment{};  // added to the header's byte counts

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        const std::array<size_t, 5> sizes{longitude.size() * 4, radius.size() * 4,
                                          longitudeRadiusArguments.size(), latitude.size() * 4,
                                          latitudeArguments.size()};
        for (size_t i = 0; i < 5; ++i) {
            // Only the header changes and the blocks keep their real sizes, so an adjustment of 2
            // on block 0 makes SmallMoon's 16 bytes read as 18.
            PutBigEndian(
                out, static_cast<uint32_t>(static_cast<int32_t>(sizes[i]) + sizeAdjustment[i]), 4);
        }
        const auto integers = [&](const std::vector<int32_t>& values) {
            for (int32_t v : values) PutBigEndian(out, static_cast<uint32_t>(v), 4);
        };
        const auto bytes = [&](const std::vector<int8_t>& values) {
            for (int8_t v : values) out.push_back(static_cast<uint8_t>(v));
        };
        // The blocks follow in the same order as the header's sizes.
        integers(longitude);
        integers(radius);
        bytes(longitudeRadiusArguments);
        integers(latitude);
        bytes(latitudeArguments);
        return out;
    }
};

}  // namespace vantor::solar::fixtures
