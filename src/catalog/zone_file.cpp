/*
 * Opens a zone file through the shared data-file opener, checks its IFF FORM header, then walks
 * consecutive chunk headers, assigning them in file order to sectors 0, 1, 2 and so on and storing
 * each chunk's data offset and length. ReadSector later uses that table to seek straight to one
 * sector and read it whole. ReadZoneSector bundles open, read and close for a single use.
 */
#include "catalog/zone_file.h"

#include <cstring>

#include "catalog/big_endian.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

// An IFF chunk header is a 4-byte ID followed by a big-endian 32-bit data length; only the length
// is read, and the ID is not checked.
constexpr size_t kChunkHeader = 8;
// One zone of the deepest family is a few megabytes.
constexpr uint64_t kLargestZoneFile = 256u << 20;

// Both a failed seek and a short read return false, so callers treat a partly filled buffer as a
// failure.
bool ReadAt(FILE* file, uint64_t offset, void* into, size_t bytes) {
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(into, 1, bytes, file) == bytes;
}

}  // namespace

std::optional<ZoneFile> ZoneFile::Open(ZoneFamily family, int zone) {
    if (zone < 0 || zone >= kZoneCount) return std::nullopt;
    return OpenPath(shell::ProgPath(ZoneFileName(family, zone)), family);
}

std::optional<ZoneFile> ZoneFile::OpenPath(const std::filesystem::path& path, ZoneFamily family) {
    std::string reason;
    auto opened = shell::OpenDataFile(path, kLargestZoneFile, reason);
    if (!opened) return std::nullopt;
    std::unique_ptr<FILE, int (*)(FILE*)> file = std::move(opened->stream);
    const uint64_t fileSize = opened->size;
    uint8_t header[12];
    if (fileSize < 12 || !ReadAt(file.get(), 0, header, sizeof header)) return std::nullopt;
    if (std::memcmp(header, "FORM", 4) != 0) return std::nullopt;
    // The FORM length counts everything after its own 8-byte header, so a stored length of 100
    // ends the form at byte 108. A form shorter than the 12-byte header or longer than the file is
    // refused.
    const uint64_t formEnd = 8 + uint64_t{LoadU32(header + 4)};
    if (formEnd > fileSize || formEnd < 12) return std::nullopt;

    ZoneFile zoneFile(family, std::move(file));
    const size_t recordSize = ZoneRecordSize(family);
    uint64_t position = 12;
    // Chunks are taken one per sector until 72 are read or fewer than 8 bytes of the form remain;
    // sectors past the last chunk keep size 0 and read as empty.
    for (int sector = 0; sector < kSectorCount && position + kChunkHeader <= formEnd; ++sector) {
        uint8_t chunkHeader[kChunkHeader];
        if (!ReadAt(zoneFile.file_.get(), position, chunkHeader, kChunkHeader)) return std::nullopt;
        const uint32_t size = LoadU32(chunkHeader + 4);
        const uint64_t data = position + kChunkHeader;
        // Refuses a chunk that ends past the form or holds a partial record.
        if (data + size > formEnd || size % recordSize != 0) return std::nullopt;
        zoneFile.chunks_[sector] = {data, size};
        // IFF pads odd-sized chunks to an even length, so a 25-byte chunk moves the position on by
        // 8 + 26 bytes.
        position = data + size + (size & 1);
    }
    return zoneFile;
}

size_t ZoneFile::RecordCount(int sector) const {
    if (sector < 0 || sector >= kSectorCount) return 0;
    return chunks_[sector].size / ZoneRecordSize(family_);
}

size_t ZoneFile::ReadSector(int sector, std::vector<uint8_t>& buffer) {
    buffer.clear();
    const size_t count = RecordCount(sector);
    // An empty or out-of-range sector returns before any file access, with the buffer already
    // cleared.
    if (count == 0) return 0;
    buffer.resize(chunks_[sector].size);
    // On a failed read the buffer is emptied, so a zero count always comes with no bytes.
    if (!ReadAt(file_.get(), chunks_[sector].offset, buffer.data(), buffer.size())) {
        buffer.clear();
        return 0;
    }
    return count;
}

size_t ReadZoneSector(ZoneFamily family, int zone, int sector, std::vector<uint8_t>& buffer) {
    auto file = ZoneFile::Open(family, zone);
    if (!file) {
        buffer.clear();
        return 0;
    }
    return file->ReadSector(sector, buffer);
}

}  // namespace vantor::catalog
