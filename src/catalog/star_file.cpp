/*
 * Gives random and block-cached access to a star file of fixed-size records, checking each record
 * before handing it out. Open rejects a file of the wrong size, or one whose first block holds an
 * implausible record, and then builds a StarFile over the open stream. StarBlockRecord reads a
 * whole block into blocks_ on first use and falls back to ReadStarRecord when that fails. Both go
 * through ReadAt, which keeps readFailed_, and through Checked, which marks each damaged record
 * once.
 */
#include "catalog/star_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "shell/data_file.h"

namespace vantor::catalog {

namespace {

// The brightest block must be stars: a file of anything else fails here at
// once. (Their order is not checked: a file out of order loses the stars
// that a scan down to a limit does not reach, as it always has.)
std::string CheckBrightestBlock(std::span<const uint8_t> bytes) {
    // The first implausible record stops the check and is named by its 1-based star number, e.g.
    // "star 3: …".
    for (size_t i = 0; i * kStarRecordSize < bytes.size(); ++i) {
        const StarRecord r = DecodeStarRecord(std::span<const uint8_t, kStarRecordSize>(
            &bytes[i * kStarRecordSize], kStarRecordSize));
        if (std::string fault = ImplausibleStarRecord(r); !fault.empty())
            return "star " + std::to_string(i + 1) + ": " + fault;
    }
    return {};
}

}  // namespace

StarFile::StarFile(std::unique_ptr<FILE, int (*)(FILE*)> file, size_t recordCount)
    : file_(std::move(file)), recordCount_(recordCount) {
    // One slot per block, rounded up so a last, shorter block has one too. Slots start empty and
    // fill on demand.
    blocks_.resize((recordCount + kStarBlockRecords - 1) / kStarBlockRecords);
    // One flag per record, so damagedCount_ counts each damaged record only once.
    damaged_.resize(recordCount);
}

StarFile::OpenResult StarFile::Open(const std::filesystem::path& path) {
    OpenResult result;
    auto opened = shell::OpenDataFile(path, kLargestStarCount * kStarRecordSize, result.error);
    if (!opened) return result;
    std::unique_ptr<FILE, int (*)(FILE*)> file = std::move(opened->stream);
    // A large stdio buffer holds two blocks, so that sequential reads of
    // single records (when blocks cannot be cached) still read in bulk.
    std::setvbuf(file.get(), nullptr, _IOFBF, 2 * kStarBlockRecords * kStarRecordSize);
    const uint64_t size = opened->size;
    // A size that is not a whole number of records cannot be indexed by star number.
    if (size == 0 || size % kStarRecordSize != 0) {
        result.error = "size " + std::to_string(size) + " is not a non-zero multiple of " +
                       std::to_string(kStarRecordSize);
        return result;
    }
    const size_t count = static_cast<size_t>(size / kStarRecordSize);
    // At most one block is read, fewer records when the file holds fewer.
    std::vector<uint8_t> first(std::min(count, kStarBlockRecords) * kStarRecordSize);
    if (std::fread(first.data(), 1, first.size(), file.get()) != first.size()) {
        result.error = "cannot read its first records";
        return result;
    }
    result.error = CheckBrightestBlock(first);
    if (!result.error.empty()) return result;
    result.file = StarFile(std::move(file), count);
    return result;
}

std::optional<StarRecord> StarFile::Checked(const StarRecord& record, size_t index) {
    if (ImplausibleStarRecord(record).empty()) return record;
    // A record found damaged again on a later read is not counted twice.
    if (!damaged_[index]) {
        damaged_[index] = true;
        ++damagedCount_;
    }
    return std::nullopt;
}

bool StarFile::ReadAt(uint64_t offset, uint8_t* into, size_t bytes) {
    const bool ok = fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) == 0 &&
                    std::fread(into, 1, bytes, file_.get()) == bytes;
    // readFailed_ stays set after later successes, recording that some read failed.
    if (!ok) readFailed_ = true;
    return ok;
}

std::optional<StarRecord> StarFile::ReadStarRecord(StarNumber n) {
    // Star numbers are 1-based: star 1 is at offset 0.
    if (n < 1 || n > recordCount_) return std::nullopt;
    std::array<uint8_t, kStarRecordSize> bytes;
    if (!ReadAt(uint64_t{n - 1} * kStarRecordSize, bytes.data(), bytes.size())) return std::nullopt;
    return Checked(DecodeStarRecord(bytes), n - 1);
}

std::optional<StarRecord> StarFile::StarBlockRecord(size_t index) {
    if (index >= recordCount_) return std::nullopt;
    const size_t block = index / kStarBlockRecords;
    const size_t first = block * kStarBlockRecords;
    if (!blocks_[block]) {
        const size_t records = std::min(kStarBlockRecords, recordCount_ - first);
        // With nothrow, a failed allocation is handled like a failed read instead of throwing.
        std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[records * kStarRecordSize]);
        if (bytes &&
            ReadAt(uint64_t{first} * kStarRecordSize, bytes.get(), records * kStarRecordSize)) {
            blocks_[block] = std::move(bytes);
        } else {
            // The block stays unloaded, so the next call for any of its records tries the whole
            // block again.
            return ReadStarRecord(static_cast<StarNumber>(index + 1));
        }
    }
    // The record's place within the cached block is its index less the block's first index.
    return Checked(DecodeStarRecord(std::span<const uint8_t, kStarRecordSize>(
                       blocks_[block].get() + (index - first) * kStarRecordSize, kStarRecordSize)),
                   index);
}

void StarFile::ReleaseBlocks() {
    // Only the cache is dropped. Damage flags and counts stay, and each block reloads on its next
    // use.
    for (auto& b : blocks_) b.reset();
}

size_t StarFile::LoadedBlocks() const {
    size_t loaded = 0;
    for (const auto& b : blocks_) loaded += b != nullptr;
    return loaded;
}

}  // namespace vantor::catalog
