// Reading the stars of one sky sector from a zone file. Opening a file walks
// its chunk headers once and remembers where each sector's records lie; a
// sector is then read with one seek and one read into a buffer sized to that
// sector, so no file can make a reader write past its buffer.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/zone_format.h"

namespace vantor::catalog {

class ZoneFile {
  public:
    // The file of the family for the zone, or none when it is missing or is
    // not a well-formed zone file of that family (not an IFF FORM, chunks
    // running past the end, a chunk that is not a whole number of records).
    static std::optional<ZoneFile> Open(ZoneFamily family, int zone);
    static std::optional<ZoneFile> OpenPath(const std::filesystem::path& path, ZoneFamily family);

    ZoneFamily Family() const { return family_; }
    // Records in the sector (0 for a sector the file does not hold).
    size_t RecordCount(int sector) const;
    // Reads the sector's records into buffer, resizing it to fit; returns
    // the record count, 0 when the sector is empty or cannot be read.
    size_t ReadSector(int sector, std::vector<uint8_t>& buffer);

  private:
    struct Chunk {
        uint64_t offset = 0;
        uint32_t size = 0;
    };
    ZoneFile(ZoneFamily family, std::unique_ptr<FILE, int (*)(FILE*)> file)
        : family_(family), file_(std::move(file)) {}

    ZoneFamily family_;
    std::unique_ptr<FILE, int (*)(FILE*)> file_;
    std::array<Chunk, kSectorCount> chunks_{};
};

// Opens the zone file, reads one sector and closes it again: the record
// count, 0 when the file or the sector is missing.
size_t ReadZoneSector(ZoneFamily family, int zone, int sector, std::vector<uint8_t>& buffer);

}  // namespace vantor::catalog
