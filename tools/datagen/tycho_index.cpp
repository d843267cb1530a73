/*
 * Reads the Tycho-2 star index, a FITS file, into star directions and VT magnitudes. IndexTables
 * walks every header-data unit once and maps each binary table by its first column name to its
 * data offset, row width and row count. ReadTychoIndex then fetches three of those tables by name
 * through Table and ReadTable. It turns the scaled little-endian integer positions back into unit
 * vectors using the stored bounding box and scale, and decodes each magnitude as a big-endian
 * float from the row with the same index.
 */
#include "tools/datagen/tycho_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// FITS headers and data both occupy whole 2880-byte blocks, and each header is a run of
// 80-character cards.
constexpr size_t kFitsBlock = 2880;
constexpr size_t kCard = 80;

// Data offset in bytes from the file's start, row width (NAXIS1) and row count (NAXIS2) of one
// binary table.
struct FitsTable {
    size_t dataOffset = 0;
    size_t rowBytes = 0;
    size_t rows = 0;
};

// Strips spaces and quotes from both ends; a value made only of those characters becomes empty.
std::string Trimmed(std::string s) {
    const auto first = s.find_first_not_of(" '");
    const auto last = s.find_last_not_of(" '");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Walks the header-data units and indexes the binary tables by the name of
// their first column.
std::map<std::string, FitsTable> IndexTables(std::ifstream& in, size_t fileSize) {
    std::map<std::string, FitsTable> tables;
    size_t position = 0;
    std::string block(kFitsBlock, '\0');
    // Each pass handles one header-data unit: it reads header blocks until the END card, then
    // skips the data rounded up to whole blocks.
    while (position < fileSize) {
        std::map<std::string, std::string> keys;
        bool ended = false;
        size_t headerBytes = 0;
        while (!ended) {
            in.seekg(static_cast<std::streamoff>(position + headerBytes));
            if (!in.read(block.data(), kFitsBlock)) throw DatagenError("FITS header cut short");
            headerBytes += kFitsBlock;
            for (size_t c = 0; c < kFitsBlock; c += kCard) {
                const std::string card = block.substr(c, kCard);
                if (card.compare(0, 8, "END     ") == 0) {
                    ended = true;
                    break;
                }
                // A keyword card has "=" in column 9 and its value from column 11 on; anything
                // after '/' is a comment.
                if (card.size() > 10 && card[8] == '=') {
                    std::string value = card.substr(10);
                    const auto quote = value.find('\'');
                    if (quote != std::string::npos) {
                        // A string: up to the closing quote.
                        value = value.substr(quote + 1, value.find('\'', quote + 1) - quote - 1);
                    } else {
                        value = value.substr(0, value.find('/'));
                    }
                    // A keyword that appears again overwrites the earlier value.
                    keys[Trimmed(card.substr(0, 8))] = Trimmed(value);
                }
            }
        }
        // A missing keyword counts as 0; a non-numeric value makes std::stoull throw.
        auto number = [&](const std::string& key) -> size_t {
            const auto found = keys.find(key);
            return found == keys.end() ? 0 : std::stoull(found->second);
        };
        const size_t naxis = number("NAXIS");
        size_t dataBytes = 0;
        if (naxis > 0) {
            // The data size is |BITPIX|/8 times the product of the NAXISn values, plus the PCOUNT
            // heap. For example, BITPIX 8, NAXIS1 12 and NAXIS2 1000 give 12000 bytes, which pad
            // to 5 blocks, or 14400 bytes.
            dataBytes = static_cast<size_t>(std::llabs(std::stoll(keys["BITPIX"]))) / 8;
            for (size_t a = 1; a <= naxis; ++a) dataBytes *= number("NAXIS" + std::to_string(a));
        }
        dataBytes += number("PCOUNT");
        // A later table with the same first column name replaces an earlier one.
        if (keys["XTENSION"] == "BINTABLE" && keys.count("TTYPE1")) {
            tables[keys["TTYPE1"]] = {position + headerBytes, number("NAXIS1"), number("NAXIS2")};
        }
        position += headerBytes + (dataBytes + kFitsBlock - 1) / kFitsBlock * kFitsBlock;
    }
    return tables;
}

std::vector<uint8_t> ReadTable(std::ifstream& in, const FitsTable& t) {
    std::vector<uint8_t> bytes(t.rowBytes * t.rows);
    in.seekg(static_cast<std::streamoff>(t.dataOffset));
    if (!in.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()))) {
        throw DatagenError("FITS table cut short");
    }
    return bytes;
}

// The row width is checked before decoding, so a changed layout fails with a named error instead
// of misreading bytes.
const FitsTable& Table(const std::map<std::string, FitsTable>& tables, const std::string& name,
                       size_t rowBytes) {
    const auto found = tables.find(name);
    if (found == tables.end()) throw DatagenError("Tycho-2 index has no table " + name);
    if (found->second.rowBytes != rowBytes) {
        throw DatagenError("Tycho-2 index table " + name + " has rows of an unexpected size");
    }
    return found->second;
}

// Decodes a little-endian value whatever the host's byte order is.
template <typename T>
T Little(const uint8_t* p) {
    std::array<uint8_t, sizeof(T)> raw;
    std::memcpy(raw.data(), p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw.begin(), raw.end());
    return std::bit_cast<T>(raw);
}

// Assembles a big-endian IEEE single-precision value from four bytes.
float BigFloat(const uint8_t* p) {
    return std::bit_cast<float>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 |
                                uint32_t(p[3]));
}

}  // namespace

std::vector<TychoStar> ReadTychoIndex(const std::filesystem::path& fitsFile) {
    std::ifstream in(fitsFile, std::ios::binary);
    if (!in) throw DatagenError("cannot open " + fitsFile.string());
    const auto tables = IndexTables(in, std::filesystem::file_size(fitsFile));

    // The bounding box (min x, y, z, max x, y, z) and the scale that turns
    // the stored integers back into coordinates: c = min + u / scale.
    const auto range = ReadTable(in, Table(tables, "kdtree_range_stars", 8));
    // The table must be exactly seven doubles: the six box bounds, then the scale.
    if (range.size() != 7 * 8) throw DatagenError("Tycho-2 index: unexpected range table");
    double box[7];
    for (int i = 0; i < 7; ++i) box[i] = Little<double>(&range[8 * i]);
    const double scale = box[6];

    const auto& dataTable = Table(tables, "kdtree_data_stars", 12);
    const auto& magTable = Table(tables, "MAG_VT", 4);
    // Positions and magnitudes are paired by row index, so both tables must have the same number
    // of rows.
    if (dataTable.rows != magTable.rows) throw DatagenError("Tycho-2 index: row counts differ");
    const auto data = ReadTable(in, dataTable);
    const auto mags = ReadTable(in, magTable);

    std::vector<TychoStar> stars(dataTable.rows);
    for (size_t n = 0; n < stars.size(); ++n) {
        const uint8_t* p = &data[12 * n];
        // For example, with box[0] = -1, scale = 1e9 and a stored x of 1.5e9, x becomes -1 + 1.5 =
        // 0.5.
        const Vec3 raw{box[0] + Little<uint32_t>(p) / scale,
                       box[1] + Little<uint32_t>(p + 4) / scale,
                       box[2] + Little<uint32_t>(p + 8) / scale};
        // The quantised coordinates only approximate a unit vector, so they are normalised again.
        stars[n].direction = raw.Normalized();
        stars[n].vt = BigFloat(&mags[4 * n]);
    }
    return stars;
}

}  // namespace vantor::datagen
