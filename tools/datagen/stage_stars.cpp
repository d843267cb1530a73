// The star stage: the main catalogue (stars.data), its parallaxes, its zone
// files, the Tycho-2 zone files, the named-star file and the constellation
// figures, all from one cross-matched catalogue so that the star numbers
// they use agree.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>

#include "catalog/big_endian.h"
#include "catalog/star_record.h"
#include "catalog/zone_file.h"
#include "catalog/zone_format.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/constellation_figures.h"
#include "tools/datagen/cross_index_writer.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"
#include "tools/datagen/star_catalogue.h"
#include "tools/datagen/star_names.h"
#include "tools/datagen/zone_writer.h"

namespace vantor::datagen {
namespace {

// The catalogue is filled with Tycho-2 stars up to this many records, the
// size the program's star file has always had.
constexpr size_t kTargetStarCount = 1'057'736;

// Reads a whole file back into memory so that each writer below can check what actually reached
// the disk after its atomic write; a file that cannot be opened throws.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DatagenError("cannot read back " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Encodes the catalogue in its own order, so the record at byte offset (n − 1) × kStarRecordSize
// is star number n, the number every other file of this stage refers to.
void WriteStarFile(const GenerationContext& context, const StarCatalogue& catalogue) {
    std::vector<uint8_t> bytes(catalogue.stars.size() * catalog::kStarRecordSize);
    for (size_t n = 0; n < catalogue.stars.size(); ++n) {
        catalog::EncodeStarRecord(
            ToStarRecord(catalogue.stars[n]),
            std::span<uint8_t, catalog::kStarRecordSize>(&bytes[n * catalog::kStarRecordSize],
                                                         catalog::kStarRecordSize));
    }
    WriteFileAtomically(context.Data() / "stars.data", bytes);

    // Read it back: whole records, sorted by magnitude.
    const auto written = ReadFileBytes(context.Data() / "stars.data");
    // The file must be exactly as long as the encoded buffer and hold only whole records, so a
    // short write fails here.
    if (written.size() != bytes.size() || written.size() % catalog::kStarRecordSize != 0) {
        throw DatagenError("stars.data: written size differs");
    }
    // Starting from INT16_MIN lets the first record pass; after that each magnitude, read from the
    // two bytes at offset 20 of its record, may equal but never fall below the previous one: 65,
    // 65, 66 passes, while 66, 65 throws.
    int16_t previous = INT16_MIN;
    for (size_t offset = 0; offset < written.size(); offset += catalog::kStarRecordSize) {
        const int16_t mag10 = catalog::LoadI16(&written[offset + 20]);
        if (mag10 < previous) throw DatagenError("stars.data: not sorted by magnitude");
        previous = mag10;
    }
    const auto& st = catalogue.statistics;
    // Because the stars are sorted, front and back are the brightest and the faintest; multiplying
    // by 0.1 turns tenths into magnitudes, so 65 prints as 6.5.
    context.report << "stars.data: " << catalogue.stars.size() << " stars (" << st.stellarium
                   << " Stellarium, " << st.added << " Tycho-2 added; target " << kTargetStarCount
                   << "), magnitudes " << catalogue.stars.front().mag10 * 0.1 << " to "
                   << catalogue.stars.back().mag10 * 0.1 << '\n';
    // These counts come from BuildStarCatalogue; the median VT−V offset is the one subtracted from
    // the VT of every added Tycho-2 star.
    context.report << "  Tycho-2 cross-match: " << st.tycho << " index stars, " << st.matched
                   << " within 3\", " << st.duplicates << " further duplicates, " << st.candidates
                   << " new; median VT-V " << st.vtOffset << ", faintest added VT "
                   << st.faintestAddedVt << '\n';
}

// Compares the recovered proper motions with the Hipparcos values of the
// same package (hip_pm.dat: HIP, pmRA*cos(Dec), pmDec in mas/yr).
void ReportProperMotionCheck(const GenerationContext& context, const StarCatalogue& catalogue,
                             const std::filesystem::path& hipPm) {
    // Blank lines, lines starting with '#', lines that do not parse as three numbers, and HIP
    // numbers absent from the catalogue are all skipped rather than treated as errors.
    std::ifstream in(hipPm);
    if (!in) throw DatagenError("cannot open " + hipPm.string());
    std::vector<double> differences;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int hip = 0;
        double pmRa = 0, pmDec = 0;
        if (!(fields >> hip >> pmRa >> pmDec)) continue;
        const auto star = catalogue.byHip.find(hip);
        if (star == catalogue.byHip.end()) continue;
        const auto& s = catalogue.stars[star->second - 1];
        // Each star contributes the larger of its two component differences, so a star that agrees
        // in RA but is off by 2 mas/yr in Dec counts as 2.
        differences.push_back(std::max(std::fabs(s.pmRaCosDec - pmRa), std::fabs(s.pmDec - pmDec)));
    }
    // Besides marking a failed comparison, this throw keeps the indexing below inside the vector.
    if (differences.empty()) throw DatagenError("no Hipparcos proper motions to compare with");
    // After sorting, the percentiles are plain indices: with 1000 stars the median is element 500
    // and the 90% figure is element 900.
    std::sort(differences.begin(), differences.end());
    context.report << "  proper motions vs hip_pm.dat: " << differences.size()
                   << " stars, median difference " << differences[differences.size() / 2]
                   << " mas/yr, 90% within " << differences[differences.size() * 9 / 10] << '\n';
}

// Only stars with a positive parallax get a record: the one-based star number as a u32, then the
// parallax in mas as an f32. The records follow rising star number.
void WriteParallaxFile(const GenerationContext& context, const StarCatalogue& catalogue) {
    BigEndianWriter out;
    size_t count = 0;
    for (size_t n = 0; n < catalogue.stars.size(); ++n) {
        if (catalogue.stars[n].parallaxMas > 0) {
            out.U32(static_cast<uint32_t>(n + 1));
            out.F32(static_cast<float>(catalogue.stars[n].parallaxMas));
            ++count;
        }
    }
    WriteFileAtomically(context.Data() / "parallaxe.data", out.Data());
    const auto written = ReadFileBytes(context.Data() / "parallaxe.data");
    // Each record is eight bytes, so 1000 parallaxes must give exactly 8000 bytes.
    if (written.size() != count * 8) throw DatagenError("parallaxe.data: written size differs");
    for (size_t at = 0; at < written.size(); at += 8) {
        const uint32_t star = catalog::LoadU32(&written[at]);
        // The negated comparison rejects zero, negative and NaN parallaxes alike; star numbers
        // outside 1..stars.size() fail as well.
        if (star < 1 || star > catalogue.stars.size() ||
            !(catalog::LoadF32(&written[at + 4]) > 0)) {
            throw DatagenError("parallaxe.data: record " + std::to_string(at / 8) +
                               " is not sound");
        }
    }
    context.report << "parallaxe.data: " << count << " parallaxes\n";
}

// Reads every zone file back through the program's own reader and checks
// that it holds the records that were meant for it.
void VerifyZoneFamily(const std::filesystem::path& progdir, catalog::ZoneFamily family,
                      const std::vector<ZoneSectors>& zones) {
    // Each zone file is reopened through catalog::ZoneFile and every sector is compared byte for
    // byte with what was built, so the writer and the reader must agree on the layout.
    const size_t recordSize = catalog::ZoneRecordSize(family);
    std::vector<uint8_t> buffer;
    for (int z = 0; z < catalog::kZoneCount; ++z) {
        const std::string name = catalog::ZoneFileName(family, z);
        // The path is the part of the name after its ':'. With no ':', find returns npos, npos + 1
        // wraps to 0, and the whole name is used.
        auto file = catalog::ZoneFile::OpenPath(progdir / name.substr(name.find(':') + 1), family);
        if (!file) throw DatagenError(catalog::ZoneFileName(family, z) + " does not read back");
        for (int s = 0; s < catalog::kSectorCount; ++s) {
            const size_t count = file->ReadSector(s, buffer);
            // The count ReadSector returns must equal the built sector's length divided by the
            // record size, and the bytes must match exactly.
            if (count != zones[z][s].size() / recordSize || buffer != zones[z][s]) {
                throw DatagenError(catalog::ZoneFileName(family, z) + ": sector " +
                                   std::to_string(s) + " differs");
            }
        }
    }
}

// Stars are taken in catalogue order, so every sector ends up sorted by magnitude; each zone
// record pairs the star's data with its zero-based index n.
void WriteMainZones(const GenerationContext& context, const StarCatalogue& catalogue) {
    std::vector<ZoneSectors> zones(catalog::kZoneCount);
    std::array<uint8_t, catalog::kZoneStarRecordSize> record;
    for (size_t n = 0; n < catalogue.stars.size(); ++n) {
        // The tile is chosen from the place as stored (single precision), so
        // that a reader finds each star in the sector its record names.
        const catalog::StarRecord star = ToStarRecord(catalogue.stars[n]);
        catalog::EncodeZoneStarRecord({star, static_cast<uint32_t>(n)}, record);
        auto& sector = zones[catalog::ZoneOfDeclination(star.Declination())]
                            [catalog::SectorOfRightAscension(star.RightAscension())];
        sector.insert(sector.end(), record.begin(), record.end());
    }
    const auto summary = WriteZoneFamily(context.Data(), catalog::ZoneFamily::Main, zones);
    VerifyZoneFamily(context.progdir, catalog::ZoneFamily::Main, zones);
    context.report << "Stars/00..35.std: " << summary.records << " records, largest sector "
                   << summary.largestChunk << '\n';
}

// Links each Tycho-2 zone record to a main catalogue star number through tychoToStar. This
// requires that tycho is the same list, in the same order, that the catalogue was built from.
void WriteTychoZones(const GenerationContext& context, const StarCatalogue& catalogue,
                     std::span<const TychoStar> tycho) {
    // Within a sector the records go by brightness.
    std::vector<uint32_t> order(tycho.size());
    std::iota(order.begin(), order.end(), 0u);
    // The sort uses the rounded tenths that get stored, not the raw VT, and is stable, so two
    // stars both stored as 95 keep their index order.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return std::lround(tycho[a].vt * 10.0) < std::lround(tycho[b].vt * 10.0);
    });
    std::vector<ZoneSectors> zones(catalog::kZoneCount);
    std::array<uint8_t, catalog::kTychoRecordSize> bytes;
    size_t coloured = 0;
    for (uint32_t t : order) {
        catalog::TychoRecord r;
        r.mainStar = catalogue.tychoToStar[t];
        r.rightAscension = static_cast<float>(RightAscensionOf(tycho[t].direction));
        r.declination = static_cast<float>(DeclinationOf(tycho[t].direction));
        r.mag10 = static_cast<int16_t>(std::lround(tycho[t].vt * 10.0));
        // Only stars converted from Stellarium have hasColour set, so a measured colour comes from
        // a Stellarium star matched or paired to this entry; Tycho-2 stars added to the catalogue
        // always take the default.
        if (r.mainStar != 0 && catalogue.stars[r.mainStar - 1].hasColour) {
            r.colourIndex10 = static_cast<int16_t>(
                std::lround(catalogue.stars[r.mainStar - 1].colourIndex * 10.0));
            r.colourMeasured = true;
            ++coloured;
        } else {
            // Without a measured colour the star is drawn in the colour of
            // a typical field star (B-V 0.6, class F).
            r.colourIndex10 = 6;
        }
        catalog::EncodeTychoRecord(r, bytes);
        // As in the main zones, the tile is chosen from the same single-precision place that the
        // record stores.
        auto& sector = zones[catalog::ZoneOfDeclination(r.declination)]
                            [catalog::SectorOfRightAscension(r.rightAscension)];
        sector.insert(sector.end(), bytes.begin(), bytes.end());
    }
    const auto summary = WriteZoneFamily(context.Data(), catalog::ZoneFamily::Tycho, zones);
    VerifyZoneFamily(context.progdir, catalog::ZoneFamily::Tycho, zones);
    context.report << "Tycho/00..35.tyc2: " << summary.records << " records (" << coloured
                   << " with a colour index), largest sector " << summary.largestChunk << '\n';
}

void RunStars(const GenerationContext& context) {
    const auto stellariumRoot = FetchSource(Source("stellarium-data")) / "usr/share/stellarium";
    const auto starDir = stellariumRoot / "stars/default";
    const auto spectral = ReadLines(starDir / "stars_hip_sp_0v0_4.cat");
    std::vector<StellariumStar> stellarium;
    // The four Stellarium files are concatenated in the order listed. Because the catalogue's
    // magnitude sort is stable, this order decides the star numbers among equal magnitudes.
    for (const char* name :
         {"stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat", "stars_3_1v0_4.cat"}) {
        auto part = ReadStellariumStarFile(starDir / name, spectral);
        stellarium.insert(stellarium.end(), std::make_move_iterator(part.begin()),
                          std::make_move_iterator(part.end()));
    }
    // This list must also be the one passed to WriteTychoZones, because tychoToStar is indexed by
    // its positions.
    const auto tycho =
        ReadTychoIndex(FetchSource(Source("astrometry-data-tycho2-07-littleendian")) /
                       "usr/share/astrometry/index-tycho2-07.littleendian.fits");

    // The Stellarium stars are moved in and consumed. Every writer after this uses this one
    // catalogue, so all the files share its star numbers.
    const StarCatalogue catalogue =
        BuildStarCatalogue(std::move(stellarium), tycho, kTargetStarCount);
    WriteStarFile(context, catalogue);
    ReportProperMotionCheck(context, catalogue, starDir / "hip_pm.dat");
    WriteParallaxFile(context, catalogue);
    WriteMainZones(context, catalogue);
    WriteTychoZones(context, catalogue, tycho);
    WriteNamedStarFile(context, catalogue, stellariumRoot);
    WriteFigureFile(context, catalogue, FetchSource(Source("kstars-data")) / "usr/share/kstars",
                    starDir / "cross-id.dat");
    WriteCrossIndexFiles(
        context, BuildCrossIndexFiles(catalogue.stars.size(), catalogue.byHip,
                                      ReadCrossIds(starDir / "cross-id.dat"),
                                      ReadBrightStarCatalogue(FetchSource(Source("xplanet")) /
                                                              "usr/share/xplanet/stars/BSC")));
}

}  // namespace

// Version "3" goes into the stage's stamp. Of each zone family only files 00 and 35 are listed, so
// the check before skipping looks at just those two.
extern const Stage kStarsStage{
    "stars",
    "3",
    {"stellarium-data", "astrometry-data-tycho2-07-littleendian", "kstars-data", "xplanet"},
    {"stars.data", "parallaxe.data", "info.data", "constellation.data", "Stars/00.std",
     "Stars/35.std", "Tycho/00.tyc2", "Tycho/35.tyc2", "Index/ppm.index", "Index/ybs.index",
     "Index/hip.index"},
    RunStars,
};

}  // namespace vantor::datagen
