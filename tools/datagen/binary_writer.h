// Building the data tree's binary files: big-endian values appended to a
// byte buffer, and files that appear only once they are complete.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace vantor::datagen {

class BigEndianWriter {
  public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void I8(int8_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint16_t v) { Put(v); }
    void I16(int16_t v) { Put(static_cast<uint16_t>(v)); }
    void U32(uint32_t v) { Put(v); }
    void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
    void F32(float v) { Put(std::bit_cast<uint32_t>(v)); }
    void F64(double v) { Put(std::bit_cast<uint64_t>(v)); }
    void Bytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    // Text padded with zero bytes (or cut) to exactly width bytes.
    void FixedText(std::string_view text, size_t width) {
        for (size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }

    const std::vector<uint8_t>& Data() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

  private:
    template <typename U>
    void Put(U v) {
        for (int shift = (sizeof(U) - 1) * 8; shift >= 0; shift -= 8) {
            bytes_.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    std::vector<uint8_t> bytes_;
};

// Writes to a temporary name beside the target and renames it into place, so
// that an interrupted run never leaves a half-written data file behind.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vantor::datagen
