#include "catalog/star_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>

namespace vantor::catalog {

StarFile::StarFile(std::unique_ptr<FILE, int (*)(FILE*)> file, size_t recordCount)
    : file_(std::move(file)), recordCount_(recordCount) {
    blocks_.resize((recordCount + kStarBlockRecords - 1) / kStarBlockRecords);
}

StarFile::OpenResult StarFile::Open(const std::filesystem::path& path) {
    OpenResult result;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        result.error = std::strerror(errno);
        return result;
    }
    // A large stdio buffer holds two blocks, so that sequential reads of
    // single records (when blocks cannot be cached) still read in bulk.
    std::setvbuf(file.get(), nullptr, _IOFBF, 2 * kStarBlockRecords * kStarRecordSize);
    if (fseeko(file.get(), 0, SEEK_END) != 0) {
        result.error = "cannot find its size";
        return result;
    }
    const off_t size = ftello(file.get());
    if (size <= 0 || size % static_cast<off_t>(kStarRecordSize) != 0) {
        result.error = "size " + std::to_string(size) + " is not a non-zero multiple of " +
                       std::to_string(kStarRecordSize);
        return result;
    }
    result.file = StarFile(std::move(file), static_cast<size_t>(size) / kStarRecordSize);
    return result;
}

bool StarFile::ReadAt(uint64_t offset, uint8_t* into, size_t bytes) {
    if (fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(into, 1, bytes, file_.get()) == bytes;
}

std::optional<StarRecord> StarFile::ReadStarRecord(StarNumber n) {
    if (n < 1 || n > recordCount_) return std::nullopt;
    std::array<uint8_t, kStarRecordSize> bytes;
    if (!ReadAt(uint64_t{n - 1} * kStarRecordSize, bytes.data(), bytes.size())) return std::nullopt;
    return DecodeStarRecord(bytes);
}

std::optional<StarRecord> StarFile::StarBlockRecord(size_t index) {
    if (index >= recordCount_) return std::nullopt;
    const size_t block = index / kStarBlockRecords;
    const size_t first = block * kStarBlockRecords;
    if (!blocks_[block]) {
        const size_t records = std::min(kStarBlockRecords, recordCount_ - first);
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[records * kStarRecordSize]);
        if (bytes &&
            ReadAt(uint64_t{first} * kStarRecordSize, bytes.get(), records * kStarRecordSize)) {
            blocks_[block] = std::move(bytes);
        } else {
            return ReadStarRecord(static_cast<StarNumber>(index + 1));
        }
    }
    return DecodeStarRecord(std::span<const uint8_t, kStarRecordSize>(
        blocks_[block].get() + (index - first) * kStarRecordSize, kStarRecordSize));
}

void StarFile::ReleaseBlocks() {
    for (auto& b : blocks_) b.reset();
}

size_t StarFile::LoadedBlocks() const {
    size_t loaded = 0;
    for (const auto& b : blocks_) loaded += b != nullptr;
    return loaded;
}

}  // namespace vantor::catalog
