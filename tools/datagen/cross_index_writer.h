// The cross-index files of Data/Index for the star catalogue the star stage
// builds: SAO and HD numbers per star (ppm.index, whose PPM numbers have no
// public source and stay 0), HR to SAO (ybs.index) and HIP to HD
// (hip.index). The GC index has no source and is not written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "catalog/star_record.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {

struct CrossIdRow {
    int hip = 0;
    uint32_t sao = 0;
    uint32_t hd = 0;
    uint32_t hr = 0;
};
// stars/default/cross-id.dat of the Stellarium package: HIP, component,
// SAO, HD, HR separated by tabs (empty fields for none).
std::vector<CrossIdRow> ReadCrossIds(const std::filesystem::path& file);

struct BrightStarRow {
    uint32_t hr = 0;
    uint32_t hd = 0;
    uint32_t sao = 0;
};
// stars/BSC of the xplanet package: Dec, RA, Mag, "name", HR, HD, SAO.
std::vector<BrightStarRow> ReadBrightStarCatalogue(const std::filesystem::path& file);

struct CrossIndexFiles {
    std::vector<uint8_t> ppm, ybs, hip;
    size_t starsWithSao = 0, starsWithHd = 0, hrWithSao = 0, hipWithHd = 0;
};

// The three files for a catalogue of `starCount` stars whose Hipparcos
// stars are `byHip`.
CrossIndexFiles BuildCrossIndexFiles(size_t starCount,
                                     const std::unordered_map<int, catalog::StarNumber>& byHip,
                                     const std::vector<CrossIdRow>& crossIds,
                                     const std::vector<BrightStarRow>& brightStars);

void WriteCrossIndexFiles(const GenerationContext& context, const CrossIndexFiles& files);

}  // namespace vantor::datagen
