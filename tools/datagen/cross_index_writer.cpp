/*
 * Reads the Stellarium cross-identification rows and the xplanet bright star rows, folds them into
 * three in-memory tables, and writes the tables as Data/Index files. BuildCrossIndexFiles needs
 * the rows from both readers and the catalogue's HIP-to-star map. It returns the bytes with counts
 * of filled entries, which WriteCrossIndexFiles writes and reports.
 */
#include "tools/datagen/cross_index_writer.h"

#include <fstream>
#include <sstream>

#include "catalog/big_endian.h"
#include "catalog/cross_index.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// The word counts of the two number tables: HR numbers of the Yale Bright
// Star catalogue, and Hipparcos numbers.
constexpr size_t kYbsWords = 9110;
// Table slot i holds number i + 1, so any HR or HIP number above these counts is dropped.
constexpr size_t kHipWords = 120416;

// An empty field means "none" and becomes 0; text that is not a number makes std::stoul throw.
uint32_t Field(const std::string& text) {
    return text.empty() ? 0 : static_cast<uint32_t>(std::stoul(text));
}

}  // namespace

std::vector<CrossIdRow> ReadCrossIds(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::vector<CrossIdRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        // getline yields no trailing empty field and short lines lack columns; padding to five
        // turns every missing field into 0, e.g. "7\tA" gives sao, hd and hr 0.
        fields.resize(5);
        try {
            // Column 1, the component, is skipped.
            rows.push_back({static_cast<int>(Field(fields[0])), Field(fields[2]), Field(fields[3]),
                            Field(fields[4])});
        } catch (const std::exception&) {
            throw DatagenError(file.string() + ": malformed line: " + line);
        }
    }
    return rows;
}

std::vector<BrightStarRow> ReadBrightStarCatalogue(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::vector<BrightStarRow> rows;
    for (std::string line; std::getline(in, line);) {
        // The numbers follow the last quote, which closes the name, so spaces inside a name cannot
        // shift them.
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        BrightStarRow row;
        // A row is kept only if HR, HD and SAO all parse.
        if (rest >> row.hr >> row.hd >> row.sao) rows.push_back(row);
    }
    return rows;
}

CrossIndexFiles BuildCrossIndexFiles(size_t starCount,
                                     const std::unordered_map<int, catalog::StarNumber>& byHip,
                                     const std::vector<CrossIdRow>& crossIds,
                                     const std::vector<BrightStarRow>& brightStars) {
    // Star records and flags are indexed by star number minus 1, as byHip's star numbers start at
    // 1.
    std::vector<catalog::PpmIndexRecord> stars(starCount);
    std::vector<uint32_t> ybs(kYbsWords, 0), hip(kHipWords, 0);
    std::vector<bool> starSet(starCount, false), hipSet(kHipWords, false);
    for (const CrossIdRow& row : crossIds) {
        // The first row of a Hipparcos number (its first component) counts.
        if (row.hip > 0 && static_cast<size_t>(row.hip) <= kHipWords && !hipSet[row.hip - 1]) {
            hipSet[row.hip - 1] = true;
            hip[row.hip - 1] = row.hd;
            if (const auto star = byHip.find(row.hip); star != byHip.end()) {
                starSet[star->second - 1] = true;
                // The leading 0 is the PPM number, which has no source.
                stars[star->second - 1] = {0, row.sao, row.hd};
            }
        }
        // A row with SAO 0 leaves the HR slot open; rows for HR 5 with SAO 0 then 123 store 123.
        if (row.hr > 0 && row.hr <= kYbsWords && ybs[row.hr - 1] == 0) ybs[row.hr - 1] = row.sao;
    }
    // The Bright Star Catalogue's own SAO numbers take precedence.
    for (const BrightStarRow& row : brightStars) {
        // A nonzero SAO here overwrites the cross-identification value; a 0 keeps it.
        if (row.hr > 0 && row.hr <= kYbsWords && row.sao != 0) ybs[row.hr - 1] = row.sao;
    }

    CrossIndexFiles files;
    // Record n occupies bytes n × kPpmIndexRecordSize onward, each written through a fixed-size
    // span.
    files.ppm.resize(starCount * catalog::kPpmIndexRecordSize);
    for (size_t n = 0; n < starCount; ++n) {
        catalog::EncodePpmIndexRecord(stars[n], std::span<uint8_t, catalog::kPpmIndexRecordSize>(
                                                    &files.ppm[n * catalog::kPpmIndexRecordSize],
                                                    catalog::kPpmIndexRecordSize));
        files.starsWithSao += stars[n].sao != 0;
        files.starsWithHd += stars[n].hd != 0;
    }
    // Each value becomes four bytes at offset i × 4, and nonzero values are counted into the
    // caller's counter.
    const auto words = [](const std::vector<uint32_t>& values, size_t& nonZero) {
        std::vector<uint8_t> bytes(values.size() * 4);
        for (size_t i = 0; i < values.size(); ++i) {
            catalog::StoreU32(&bytes[i * 4], values[i]);
            nonZero += values[i] != 0;
        }
        return bytes;
    };
    files.ybs = words(ybs, files.hrWithSao);
    files.hip = words(hip, files.hipWithHd);
    return files;
}

void WriteCrossIndexFiles(const GenerationContext& context, const CrossIndexFiles& files) {
    WriteFileAtomically(context.Data() / "Index/ppm.index", files.ppm);
    WriteFileAtomically(context.Data() / "Index/ybs.index", files.ybs);
    WriteFileAtomically(context.Data() / "Index/hip.index", files.hip);
    // Buffer sizes are divided back into entry counts; gc.index is only mentioned, never written.
    context.report << "Index/ppm.index: " << files.ppm.size() / catalog::kPpmIndexRecordSize
                   << " stars, " << files.starsWithSao << " with an SAO number, "
                   << files.starsWithHd << " with an HD number (no PPM numbers: no source)\n"
                   << "Index/ybs.index: " << files.ybs.size() / 4 << " HR numbers, "
                   << files.hrWithSao << " with an SAO number\n"
                   << "Index/hip.index: " << files.hip.size() / 4 << " HIP numbers, "
                   << files.hipWithHd << " with an HD number\n"
                   << "Index/gc.index: not written (no source)\n";
}

}  // namespace vantor::datagen
