// Access to the main star catalogue, Data/stars.data: random reads of one
// record, and the block cache that turns the magnitude-ordered drawing pass
// into a few large reads. The file stays open while the program runs; its
// record count comes from its size, which must be a whole number of
// records. The brightest block is checked when the file is opened (a file
// of anything but stars fails there); a damaged record found later is
// skipped and counted.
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
// The catalogue's full size; a larger file is not a star catalogue.
inline constexpr size_t kLargestStarCount = 1057736;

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
    // a number outside the catalogue, a damaged record or a failed read.
    std::optional<StarRecord> ReadStarRecord(StarNumber n);
    // The record at 0-based index i through the block cache: the block of
    // 4,096 records that holds it is read whole on first use and kept. When
    // no memory can be had for a block the record is read alone.
    std::optional<StarRecord> StarBlockRecord(size_t index);

    // Frees every cached block; later accesses read them again. For the
    // low-memory handler.
    void ReleaseBlocks();
    size_t LoadedBlocks() const;

    // Damaged records met so far (each counted once), and whether a read
    // has failed (the file went away or the disk failed).
    size_t DamagedRecords() const { return damagedCount_; }
    bool ReadFailed() const { return readFailed_; }

  private:
    StarFile(std::unique_ptr<FILE, int (*)(FILE*)> file, size_t recordCount);
    bool ReadAt(uint64_t offset, uint8_t* into, size_t bytes);
    std::optional<StarRecord> Checked(const StarRecord& record, size_t index);

    std::unique_ptr<FILE, int (*)(FILE*)> file_;
    size_t recordCount_ = 0;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    std::vector<bool> damaged_;
    size_t damagedCount_ = 0;
    bool readFailed_ = false;
};

struct StarFile::OpenResult {
    std::optional<StarFile> file;
    std::string error;  // missing, unreadable, empty, not a whole number of records,
                        // or brightest records that are no stars
};

}  // namespace vantor::catalog
