/*
 * Encodes each declination zone's sectors as one IFF FORM of type "VZON" and writes every zone
 * file of a family atomically. WriteZoneFamily also counts the records and the largest sector,
 * using the family's fixed record size.
 */
#include "tools/datagen/zone_writer.h"

#include <cstdio>
#include <string>

#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {

std::vector<uint8_t> BuildZoneForm(const ZoneSectors& sectors) {
    // The FORM size counts the type plus, for each chunk, its 8-byte header, its data and any pad
    // byte. For example, sectors of 5 and 6 bytes give 4 + 14 + 14 = 32.
    size_t body = 4;  // the FORM type
    for (const auto& s : sectors) body += 8 + s.size() + (s.size() & 1);
    if (body > 0xffffffffu) throw DatagenError("zone file larger than an IFF FORM can hold");
    BigEndianWriter out;
    out.FixedText("FORM", 4);
    out.U32(static_cast<uint32_t>(body));
    out.FixedText("VZON", 4);
    for (size_t k = 0; k < sectors.size(); ++k) {
        char id[8];
        std::snprintf(id, sizeof id, "SC%02zu", k);
        out.FixedText(id, 4);
        out.U32(static_cast<uint32_t>(sectors[k].size()));
        out.Bytes(sectors[k]);
        if (sectors[k].size() & 1) out.U8(0);  // IFF chunks are padded to even length
    }
    return out.Data();
}

ZoneFamilySummary WriteZoneFamily(const std::filesystem::path& data, catalog::ZoneFamily family,
                                  const std::vector<ZoneSectors>& zones) {
    ZoneFamilySummary summary;
    const size_t recordSize = catalog::ZoneRecordSize(family);
    // zones is indexed directly, so it must hold at least kZoneCount entries.
    for (int z = 0; z < catalog::kZoneCount; ++z) {
        for (const auto& sector : zones[z]) {
            // Sizes are divided by the record size, so largestChunk is a count of records, not
            // bytes.
            summary.records += sector.size() / recordSize;
            summary.largestChunk = std::max(summary.largestChunk, sector.size() / recordSize);
        }
        const std::string name = catalog::ZoneFileName(family, z);
        // The target path is the part of the family's file name after "Data/", placed below data.
        const std::string relative = name.substr(name.find("Data/") + 5);
        WriteFileAtomically(data / relative, BuildZoneForm(zones[z]));
    }
    return summary;
}

}  // namespace vantor::datagen
