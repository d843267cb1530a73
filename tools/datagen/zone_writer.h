// Writes the zone files: one IFF FORM per declination zone holding 72
// chunks, one per right-ascension sector in sector order, each chunk the
// records of its sector sorted by brightness.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "catalog/zone_format.h"

namespace vantor::datagen {

// The records of one zone, sector by sector, already encoded.
using ZoneSectors = std::array<std::vector<uint8_t>, catalog::kSectorCount>;

// The IFF bytes of one zone file: "FORM", size, type "VZON", then the
// chunks "SC00" to "SC71".
std::vector<uint8_t> BuildZoneForm(const ZoneSectors& sectors);

struct ZoneFamilySummary {
    size_t records = 0;
    size_t largestChunk = 0;  // records
};

// Writes all 36 files of a family below data/ from the per-zone sectors.
ZoneFamilySummary WriteZoneFamily(const std::filesystem::path& data, catalog::ZoneFamily family,
                                  const std::vector<ZoneSectors>& zones);

}  // namespace vantor::datagen
