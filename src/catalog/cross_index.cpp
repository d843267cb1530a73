/*
 * Answers cross-catalogue star lookups from the Data/Index files, both straight from disk and from
 * copies held in memory. CrossIndex opens the files on every call. A star number reaches its
 * ppm.index record with one positioned read, while a lookup by PPM, SAO or HD number scans the
 * whole file. HR, GC and Hipparcos numbers come from word files, read by position (number to
 * value) or searched for a value (value to number). CrossIndexInMemory::Load decodes the same
 * files once into vectors and hash maps that keep the first match of each value, as the scans do.
 * A lookup that finds nothing leaves its fields at 0.
 */
#include "catalog/cross_index.h"

#include <unistd.h>

#include <vector>

#include "catalog/big_endian.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

// The index files are a few megabytes; only a regular file of a plausible
// size is read (shell/data_file.h).
constexpr uint64_t kLargestIndexFile = 64u << 20;

// A missing, unreadable or oversized file gives an empty vector, so every scan over it finds
// nothing and answers 0 or none.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::string reason;
    return shell::ReadDataFile(file, kLargestIndexFile, reason).value_or(std::vector<uint8_t>{});
}

// Reads `size` bytes at `offset`; false when the file is missing or short.
bool ReadAt(const std::filesystem::path& file, uint64_t offset, uint8_t* into, size_t size) {
    // The file is opened afresh on each call, so no handle is kept between lookups.
    std::string reason;
    const auto opened = shell::OpenDataFile(file, kLargestIndexFile, reason);
    // Both the start and the end of the read must lie inside the file. The check is written as a
    // subtraction so that offset + size cannot overflow.
    if (!opened || offset > opened->size || opened->size - offset < size) return false;
    return ::pread(::fileno(opened->stream.get()), into, size, static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(size);
}

}  // namespace

// The first word holds the 20 PPM bits and the top 12 SAO bits; the second holds the low 6 SAO
// bits, then the 19 HD bits, then 7 unused bits. Example: ppm 5, sao 100, hd 3 are stored as
// 0x00005001 and 0x90000180; 0x5001 >> 12 gives 5, (1 << 6) | (0x90000180 >> 26 = 36) gives 100,
// and (0x90000180 >> 7) & 0x7FFFF gives 3.
PpmIndexRecord DecodePpmIndexRecord(std::span<const uint8_t, kPpmIndexRecordSize> bytes) {
    const uint32_t w0 = LoadU32(bytes.data()), w1 = LoadU32(bytes.data() + 4);
    return {w0 >> 12, ((w0 & 0xFFF) << 6) | (w1 >> 26), (w1 >> 7) & 0x7FFFF};
}

void EncodePpmIndexRecord(const PpmIndexRecord& r, std::span<uint8_t, kPpmIndexRecordSize> bytes) {
    // Masking first keeps a too-wide number from spilling into the neighbouring field.
    const uint32_t ppm = r.ppm & 0xFFFFF, sao = r.sao & 0x3FFFF, hd = r.hd & 0x7FFFF;
    StoreU32(bytes.data(), (ppm << 12) | (sao >> 6));
    StoreU32(bytes.data() + 4, ((sao & 0x3F) << 26) | (hd << 7));
}

// Only the Main catalogue depends on starCount; every other range is fixed, and PPM accepts three
// separate blocks.
std::optional<std::string> StarNumberRangeProblem(StarCatalogueId catalogue, uint64_t number,
                                                  uint32_t starCount) {
    const auto within = [number](uint64_t lo, uint64_t hi) { return number >= lo && number <= hi; };
    switch (catalogue) {
        case StarCatalogueId::Main:
            if (within(1, starCount)) return std::nullopt;
            return "#: [1;" + std::to_string(starCount) + "]";
        case StarCatalogueId::Ppm:
            if (within(1, 378910) || within(400001, 400321) || within(700001, 789676))
                return std::nullopt;
            return "PPM #: [1;378910]\nPPM #: [400001;400321]\nPPM #: [700001;789676]";
        case StarCatalogueId::Sao:
            if (within(1, 258997)) return std::nullopt;
            return "SAO #: [1;258997]";
        case StarCatalogueId::Hd:
            if (within(1, 358906)) return std::nullopt;
            return "HD #: [1;358906]";
        case StarCatalogueId::Gc:
            if (within(1, 33342)) return std::nullopt;
            return "GC #: [1;33342]";
        case StarCatalogueId::Ybs:
            if (within(1, 9110)) return std::nullopt;
            return "YBS #: [1;9110]";
        case StarCatalogueId::Hip:
            if (within(1, 120416)) return std::nullopt;
            return "HIP #: [1;120416]";
    }
    // Reached only for a value outside the enum; it counts as valid.
    return std::nullopt;
}

CrossIndex::CrossIndex(std::filesystem::path directory) : directory_(std::move(directory)) {}

CrossIndex CrossIndex::OfProgram() {
    return CrossIndex(shell::ProgPath("PROGDIR:Data/Index"));
}

std::optional<PpmIndexRecord> CrossIndex::PpmRecord(uint32_t starNumber) const {
    // Star 0 is rejected because starNumber - 1 would wrap to the last uint32 value.
    if (starNumber == 0) return std::nullopt;
    uint8_t bytes[kPpmIndexRecordSize];
    // The offset is computed in 64 bits: record n starts at (n - 1) * 8, so star 3 is read from
    // byte 16.
    if (!ReadAt(directory_ / "ppm.index", uint64_t{starNumber - 1} * kPpmIndexRecordSize, bytes,
                sizeof bytes)) {
        return std::nullopt;
    }
    return DecodePpmIndexRecord(std::span<const uint8_t, kPpmIndexRecordSize>(bytes));
}

std::optional<std::pair<uint32_t, PpmIndexRecord>> CrossIndex::ScanPpm(Field field,
                                                                       uint32_t key) const {
    // A key of 0 would match the first star without that number.
    if (key == 0) return std::nullopt;
    // The whole file is read again on each call, and the scan is linear in the number of stars.
    const std::vector<uint8_t> bytes = ReadBytes(directory_ / "ppm.index");
    // A trailing partial record is ignored.
    for (size_t at = 0; at + kPpmIndexRecordSize <= bytes.size(); at += kPpmIndexRecordSize) {
        const PpmIndexRecord r = DecodePpmIndexRecord(
            std::span<const uint8_t, kPpmIndexRecordSize>(&bytes[at], kPpmIndexRecordSize));
        const uint32_t value = field == Field::Ppm ? r.ppm : field == Field::Sao ? r.sao : r.hd;
        // Record positions are 0-based, while star numbers are 1-based: the record at byte 24 is
        // star 4.
        if (value == key) return std::pair{static_cast<uint32_t>(at / kPpmIndexRecordSize + 1), r};
    }
    return std::nullopt;
}

uint32_t CrossIndex::Word(const char* file, uint32_t number) const {
    // Number 0 means none and would otherwise wrap the offset.
    if (number == 0) return 0;
    uint8_t bytes[4];
    // Word n lies at byte (n - 1) * 4. A missing file or a number past its end reads as 0.
    if (!ReadAt(directory_ / file, uint64_t{number - 1} * 4, bytes, sizeof bytes)) return 0;
    return LoadU32(bytes);
}

// The reverse of Word: it returns the first position holding the value, so a value stored twice
// maps to its lower number.
uint32_t CrossIndex::PositionOf(const char* file, uint32_t value) const {
    if (value == 0) return 0;
    const std::vector<uint8_t> bytes = ReadBytes(directory_ / file);
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        if (LoadU32(&bytes[at]) == value) return static_cast<uint32_t>(at / 4 + 1);
    }
    return 0;
}

uint32_t CrossIndex::YbsOfSao(uint32_t sao) const {
    return PositionOf("ybs.index", sao);
}
uint32_t CrossIndex::GcOfSao(uint32_t sao) const {
    return PositionOf("gc.index", sao);
}
uint32_t CrossIndex::HipOfHd(uint32_t hd) const {
    return PositionOf("hip.index", hd);
}

// An SAO number of 0 gives 0 for both, because PositionOf never matches 0.
void CrossIndex::FillFromSao(StarIdentifiers& ids) const {
    ids.ybs = static_cast<uint16_t>(YbsOfSao(ids.sao));
    ids.gc = static_cast<uint16_t>(GcOfSao(ids.sao));
}

// Star number first, then PPM, SAO and HD from its record, HR and GC through the SAO number, and
// Hipparcos through the HD number. If the record is missing, only starNumber is set.
StarIdentifiers CrossIndex::IdentifiersOfStar(uint32_t starNumber) const {
    StarIdentifiers ids;
    ids.starNumber = starNumber;
    const auto r = PpmRecord(starNumber);
    if (!r) return ids;
    ids.ppm = r->ppm;
    ids.sao = r->sao;
    ids.hd = r->hd;
    FillFromSao(ids);
    ids.hip = HipOfHd(ids.hd);
    return ids;
}

StarIdentifiers CrossIndex::StarOfPpm(uint32_t ppm) const {
    StarIdentifiers ids;
    ids.ppm = ppm;
    // ScanPpm rejects a PPM number of 0, so ids keeps only the key.
    const auto found = ScanPpm(Field::Ppm, ppm);
    if (!found) return ids;
    ids.starNumber = found->first;
    ids.sao = found->second.sao;
    ids.hd = found->second.hd;
    FillFromSao(ids);
    ids.hip = HipOfHd(ids.hd);
    return ids;
}

StarIdentifiers CrossIndex::StarOfSao(uint32_t sao) const {
    StarIdentifiers ids;
    ids.sao = sao;
    const auto found = ScanPpm(Field::Sao, sao);
    if (!found) return ids;
    ids.starNumber = found->first;
    ids.ppm = found->second.ppm;
    ids.hd = found->second.hd;
    FillFromSao(ids);
    ids.hip = HipOfHd(ids.hd);
    return ids;
}

StarIdentifiers CrossIndex::StarOfHd(uint32_t hd) const {
    StarIdentifiers ids;
    ids.hd = hd;
    const auto found = ScanPpm(Field::Hd, hd);
    if (!found) return ids;
    ids.starNumber = found->first;
    ids.ppm = found->second.ppm;
    ids.sao = found->second.sao;
    FillFromSao(ids);
    ids.hip = HipOfHd(hd);
    return ids;
}

// HR goes through its SAO word. GC is filled even when no star carries that SAO number, because it
// depends only on the SAO word.
StarIdentifiers CrossIndex::StarOfYbs(uint32_t ybs) const {
    StarIdentifiers ids;
    ids.ybs = static_cast<uint16_t>(ybs);
    if (ybs == 0) return ids;
    ids.sao = Word("ybs.index", ybs);
    const auto found = ScanPpm(Field::Sao, ids.sao);
    if (found) {
        ids.starNumber = found->first;
        ids.ppm = found->second.ppm;
        ids.hd = found->second.hd;
        ids.hip = HipOfHd(ids.hd);
    }
    ids.gc = static_cast<uint16_t>(GcOfSao(ids.sao));
    return ids;
}

StarIdentifiers CrossIndex::StarOfGc(uint32_t gc) const {
    StarIdentifiers ids;
    ids.gc = static_cast<uint16_t>(gc);
    if (gc == 0) return ids;
    ids.sao = Word("gc.index", gc);
    const auto found = ScanPpm(Field::Sao, ids.sao);
    if (found) {
        ids.starNumber = found->first;
        ids.ppm = found->second.ppm;
        ids.hd = found->second.hd;
        ids.hip = HipOfHd(ids.hd);
    }
    ids.ybs = static_cast<uint16_t>(YbsOfSao(ids.sao));
    return ids;
}

// The Hipparcos word gives the HD number, whose scan gives the star. FillFromSao runs even without
// a star and then yields 0, because sao stays 0.
StarIdentifiers CrossIndex::StarOfHip(uint32_t hip) const {
    StarIdentifiers ids;
    ids.hip = hip;
    if (hip == 0) return ids;
    ids.hd = Word("hip.index", hip);
    const auto found = ScanPpm(Field::Hd, ids.hd);
    if (found) {
        ids.starNumber = found->first;
        ids.ppm = found->second.ppm;
        ids.sao = found->second.sao;
    }
    FillFromSao(ids);
    return ids;
}

// The files are loaded into the fields: stars_ is indexed by star number - 1, and the maps send
// each nonzero value to its first 1-based position.
CrossIndexInMemory CrossIndexInMemory::Load(const std::filesystem::path& directory) {
    CrossIndexInMemory m;
    const std::vector<uint8_t> ppm = ReadBytes(directory / "ppm.index");
    m.stars_.reserve(ppm.size() / kPpmIndexRecordSize);
    for (size_t at = 0; at + kPpmIndexRecordSize <= ppm.size(); at += kPpmIndexRecordSize) {
        m.stars_.push_back(DecodePpmIndexRecord(
            std::span<const uint8_t, kPpmIndexRecordSize>(&ppm[at], kPpmIndexRecordSize)));
        const auto star = static_cast<uint32_t>(m.stars_.size());
        // emplace leaves an existing key alone, so the first star with a given SAO or HD number
        // wins, as in ScanPpm. Zeros are left out because 0 means none.
        if (m.stars_.back().sao) m.starOfSao_.emplace(m.stars_.back().sao, star);
        if (m.stars_.back().hd) m.starOfHd_.emplace(m.stars_.back().hd, star);
    }
    // Fills out with every whole word of the file. When positions is given, each nonzero value is
    // mapped to its first 1-based position, matching PositionOf.
    const auto words = [&](const char* file, std::vector<uint32_t>& out,
                           std::unordered_map<uint32_t, uint32_t>* positions) {
        const std::vector<uint8_t> bytes = ReadBytes(directory / file);
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            out.push_back(LoadU32(&bytes[at]));
            if (positions && out.back())
                positions->emplace(out.back(), static_cast<uint32_t>(out.size()));
        }
    };
    words("ybs.index", m.ybs_, &m.ybsOfSao_);
    words("gc.index", m.gc_, &m.gcOfSao_);
    words("hip.index", m.hip_, &m.hipOfHd_);
    return m;
}

// Key 0 answers 0 without a lookup, since the maps never hold 0.
uint32_t CrossIndexInMemory::Find(const std::unordered_map<uint32_t, uint32_t>& map, uint32_t key) {
    if (key == 0) return 0;
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

void CrossIndexInMemory::Complete(StarIdentifiers& ids) const {
    ids.ybs = static_cast<uint16_t>(Find(ybsOfSao_, ids.sao));
    ids.gc = static_cast<uint16_t>(Find(gcOfSao_, ids.sao));
    ids.hip = Find(hipOfHd_, ids.hd);
}

StarIdentifiers CrossIndexInMemory::IdentifiersOfStar(uint32_t starNumber) const {
    StarIdentifiers ids;
    ids.starNumber = starNumber;
    // Positions outside the loaded records leave only starNumber set.
    if (starNumber == 0 || starNumber > stars_.size()) return ids;
    const PpmIndexRecord& r = stars_[starNumber - 1];
    ids.ppm = r.ppm;
    ids.sao = r.sao;
    ids.hd = r.hd;
    Complete(ids);
    return ids;
}

StarIdentifiers CrossIndexInMemory::StarOfSao(uint32_t sao) const {
    if (const uint32_t star = Find(starOfSao_, sao)) return IdentifiersOfStar(star);
    StarIdentifiers ids;
    ids.sao = sao;
    return ids;
}

StarIdentifiers CrossIndexInMemory::StarOfHd(uint32_t hd) const {
    if (const uint32_t star = Find(starOfHd_, hd)) return IdentifiersOfStar(star);
    StarIdentifiers ids;
    ids.hd = hd;
    return ids;
}

StarIdentifiers CrossIndexInMemory::StarOfYbs(uint32_t ybs) const {
    StarIdentifiers ids;
    ids.ybs = static_cast<uint16_t>(ybs);
    if (ybs == 0) return ids;
    // A number past the end of ybs_ counts as an SAO number of 0, as Word does for a short file.
    ids.sao = ybs <= ybs_.size() ? ybs_[ybs - 1] : 0;
    if (const uint32_t star = Find(starOfSao_, ids.sao)) {
        // star came from starOfSao_, whose values are 1-based positions in stars_, so star - 1 is
        // in range.
        const PpmIndexRecord& r = stars_[star - 1];
        ids.starNumber = star;
        ids.ppm = r.ppm;
        ids.hd = r.hd;
        ids.hip = Find(hipOfHd_, ids.hd);
    }
    ids.gc = static_cast<uint16_t>(Find(gcOfSao_, ids.sao));
    return ids;
}

StarIdentifiers CrossIndexInMemory::StarOfHip(uint32_t hip) const {
    StarIdentifiers ids;
    ids.hip = hip;
    if (hip == 0) return ids;
    // The Hipparcos word gives the HD number. The star and SAO number come through starOfHd_; HR
    // and GC then follow from the SAO number, which stays 0 when no star is found.
    ids.hd = hip <= hip_.size() ? hip_[hip - 1] : 0;
    if (const uint32_t star = Find(starOfHd_, ids.hd)) {
        const PpmIndexRecord& r = stars_[star - 1];
        ids.starNumber = star;
        ids.ppm = r.ppm;
        ids.sao = r.sao;
    }
    ids.ybs = static_cast<uint16_t>(Find(ybsOfSao_, ids.sao));
    ids.gc = static_cast<uint16_t>(Find(gcOfSao_, ids.sao));
    return ids;
}

}  // namespace vantor::catalog
