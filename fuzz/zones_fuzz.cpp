// The zone files of the star families (Data/Stars, GSC, UCAC, Tycho): the
// first byte picks the family; every sector is read and its records decoded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/zone_file.h"
#include "catalog/zone_format.h"
#include "memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    // The first byte picks the family and the rest is the zone file, so an empty input has nothing
    // to pick with.
    if (size < 1) return 0;
    static vantor::fuzz::MemoryFile file;
    // data[0] % 4 maps every byte onto the four families, e.g. byte 6 gives family value 2.
    const auto family = static_cast<ZoneFamily>(data[0] % 4);
    auto zone = ZoneFile::OpenPath(file.Hold(data + 1, size - 1), family);
    if (!zone) return 0;
    const size_t recordSize = ZoneRecordSize(family);
    std::vector<uint8_t> buffer;
    for (int sector = 0; sector < kSectorCount; ++sector) {
        // ReadSector refills the buffer for each sector and returns how many records it holds.
        const size_t count = zone->ReadSector(sector, buffer);
        for (size_t i = 0; i < count; ++i) {
            // Records are cut out at i × recordSize, e.g. the third at 2 × recordSize, so the
            // buffer must hold count × recordSize bytes.
            const std::span<const uint8_t> record(&buffer[i * recordSize], recordSize);
            // The decoder matches the family chosen at open, since each family's records have
            // their own size and layout.
            switch (family) {
                case ZoneFamily::Main:
                    (void)DecodeZoneStarRecord(record);
                    break;
                case ZoneFamily::Gsc:
                case ZoneFamily::Ucac:
                    (void)DecodeGuideStarRecord(record);
                    break;
                case ZoneFamily::Tycho:
                    (void)TychoSpectralClass(DecodeTychoRecord(record).colourIndex10);
                    break;
            }
        }
    }
    return 0;
}
