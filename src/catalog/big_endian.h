// Reading and writing the big-endian fields of the catalogue files.
#pragma once

#include <bit>
#include <cstdint>

namespace vantor::catalog {

// Most significant byte first: the bytes 0x12 0x34 give 0x1234.
inline uint16_t LoadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline int16_t LoadI16(const uint8_t* p) {
    // The 16 bits are reinterpreted as two's complement, so 0xFFFF reads as −1.
    return static_cast<int16_t>(LoadU16(p));
}
inline uint32_t LoadU32(const uint8_t* p) {
    // Each byte is widened to 32 bits before shifting, so a top byte of 0x80 or more never shifts
    // into the sign bit of an int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint64_t LoadU64(const uint8_t* p) {
    // The first four bytes form the high word, the order StoreF64 writes.
    return uint64_t(LoadU32(p)) << 32 | LoadU32(p + 4);
}
inline float LoadF32(const uint8_t* p) {
    return std::bit_cast<float>(LoadU32(p));
}
inline double LoadF64(const uint8_t* p) {
    return std::bit_cast<double>(LoadU64(p));
}

inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void StoreI16(uint8_t* p, int16_t v) {
    StoreU16(p, static_cast<uint16_t>(v));
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    // At i = 0 the loop writes bits 31–24, so the most significant byte lands first.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
inline void StoreF32(uint8_t* p, float v) {
    StoreU32(p, std::bit_cast<uint32_t>(v));
}
inline void StoreF64(uint8_t* p, double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    StoreU32(p, static_cast<uint32_t>(bits >> 32));
    StoreU32(p + 4, static_cast<uint32_t>(bits));
}

}  // namespace vantor::catalog
