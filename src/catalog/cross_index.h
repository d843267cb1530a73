// The cross-index files of Data/Index: a star of the main catalogue, known
// inside the program by its StarNumber, and its numbers in the PPM, SAO,
// HD, Yale Bright Star (HR), Boss GC and Hipparcos catalogues.
//   ppm.index  8 bytes per star in StarNumber order: PPM (20 bits), SAO (18),
//              HD (19), 7 unused bits, big-endian
//   ybs.index  a 32-bit SAO number per HR number (word h - 1 for HR h)
//   gc.index   a 32-bit SAO number per GC number
//   hip.index  a 32-bit HD number per Hipparcos number
// HR and GC numbers are reached through the SAO number, Hipparcos numbers
// through the HD number. Every file is read on demand; a missing file
// leaves its numbers at 0, which means "none" everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantor::catalog {

struct StarIdentifiers {
    uint32_t starNumber = 0;
    uint32_t ppm = 0;
    uint32_t sao = 0;
    uint32_t hd = 0;
    uint32_t hip = 0;
    uint16_t ybs = 0;  // HR number
    uint16_t gc = 0;

    bool operator==(const StarIdentifiers&) const = default;
};

inline constexpr size_t kPpmIndexRecordSize = 8;

struct PpmIndexRecord {
    uint32_t ppm = 0;
    uint32_t sao = 0;
    uint32_t hd = 0;
    bool operator==(const PpmIndexRecord&) const = default;
};
PpmIndexRecord DecodePpmIndexRecord(std::span<const uint8_t, kPpmIndexRecordSize> bytes);
// Numbers wider than their fields (PPM 20 bits, SAO 18, HD 19) are cut.
void EncodePpmIndexRecord(const PpmIndexRecord& r, std::span<uint8_t, kPpmIndexRecordSize> bytes);

// The catalogues a star number can be given in, with their valid ranges.
enum class StarCatalogueId { Main, Ppm, Sao, Hd, Gc, Ybs, Hip };
// None when the number is valid for the catalogue; otherwise the text that
// says which numbers are (the main catalogue's upper end is its size).
std::optional<std::string> StarNumberRangeProblem(StarCatalogueId catalogue, uint64_t number,
                                                  uint32_t starCount);

// The four files of one directory (Data/Index of the program by default).
class CrossIndex {
  public:
    explicit CrossIndex(std::filesystem::path directory);
    // The program's Data/Index.
    static CrossIndex OfProgram();

    // Each takes the key field, clears the others and fills what it finds.
    // A key of 0 finds nothing.
    StarIdentifiers IdentifiersOfStar(uint32_t starNumber) const;
    StarIdentifiers StarOfPpm(uint32_t ppm) const;
    StarIdentifiers StarOfSao(uint32_t sao) const;
    StarIdentifiers StarOfHd(uint32_t hd) const;
    StarIdentifiers StarOfYbs(uint32_t ybs) const;
    StarIdentifiers StarOfGc(uint32_t gc) const;
    StarIdentifiers StarOfHip(uint32_t hip) const;

    // The 1-based position of the first word equal to the key; 0 for none
    // or a key of 0.
    uint32_t YbsOfSao(uint32_t sao) const;
    uint32_t GcOfSao(uint32_t sao) const;
    uint32_t HipOfHd(uint32_t hd) const;

  private:
    enum class Field { Ppm, Sao, Hd };
    // The first star whose ppm.index record has `key` in `field`, with its
    // record; none for a key of 0.
    std::optional<std::pair<uint32_t, PpmIndexRecord>> ScanPpm(Field field, uint32_t key) const;
    std::optional<PpmIndexRecord> PpmRecord(uint32_t starNumber) const;
    uint32_t Word(const char* file, uint32_t number) const;
    uint32_t PositionOf(const char* file, uint32_t value) const;
    void FillFromSao(StarIdentifiers& ids) const;

    std::filesystem::path directory_;
};

// The same lookups over the files read once into memory, for the search,
// which asks for many stars at a time: every answer equals CrossIndex's.
class CrossIndexInMemory {
  public:
    static CrossIndexInMemory Load(const std::filesystem::path& directory);

    StarIdentifiers IdentifiersOfStar(uint32_t starNumber) const;
    StarIdentifiers StarOfSao(uint32_t sao) const;
    StarIdentifiers StarOfHd(uint32_t hd) const;
    StarIdentifiers StarOfYbs(uint32_t ybs) const;
    StarIdentifiers StarOfHip(uint32_t hip) const;

  private:
    static uint32_t Find(const std::unordered_map<uint32_t, uint32_t>& map, uint32_t key);
    void Complete(StarIdentifiers& ids) const;  // HR, GC and HIP from SAO and HD

    std::vector<PpmIndexRecord> stars_;  // by StarNumber - 1
    std::vector<uint32_t> ybs_, gc_, hip_;
    // The first star, HR, GC or HIP number of each SAO or HD number.
    std::unordered_map<uint32_t, uint32_t> starOfSao_, starOfHd_, ybsOfSao_, gcOfSao_, hipOfHd_;
};

}  // namespace vantor::catalog
