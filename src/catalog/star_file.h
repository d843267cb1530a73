// Access to the main star catalogue, Data/stars.data: random reads of one
// record, and the block cache that turns the magnitude-ordered drawing pass
// into a few large reads. The file stays open while the program runs; its
// record count comes from its size, which must be a whole number of
// records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalog/star_record.h"

namespace vantor::catalog {

inline constexpr size_t kStarBlockRecords = 4096;

class StarFile {
  public:
    struct OpenResult;
    // Opens the file and checks its size; see OpenResult for the failures.
    static OpenResult Open(const std::filesystem::path& path);

    StarFile(StarFile&&) = default;
    StarFile& operator=(StarFile&&) = default;

    size_t RecordCount() const { return recordCount_; }
    size_t BlockCount() const { return blocks_.size(); }

    // The record of star n (1-based), read directly from the file; none for
    // a number outside the catalogue or a failed read.
    std::optional<StarRecord> ReadStarRecord(StarNumber n);
    // The record at 0-based index i through the block cache: the block of
    // 4,096 records that holds it is read whole on first use and kept. When
    // no memory can be had for a block the record is read alone.
    std::optional<StarRecord> StarBlockRecord(size_t index);

    // Frees every cached block; later accesses read them again. For the
    // low-memory handler.
    void ReleaseBlocks();
    size_t LoadedBlocks() const;

  private:
    StarFile(std::unique_ptr<FILE, int (*)(FILE*)> file, size_t recordCount);
    bool ReadAt(uint64_t offset, uint8_t* into, size_t bytes);

    std::unique_ptr<FILE, int (*)(FILE*)> file_;
    size_t recordCount_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

struct StarFile::OpenResult {
    std::optional<StarFile> file;
    std::string error;  // missing, unreadable, empty, or not a whole number of records
};

}  // namespace vantor::catalog
