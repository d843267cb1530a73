// The deep-sky stage: ds.data and its designation index dsident.data from
// the Stellarium catalogue, the common names (names.data) and the key of
// Dreyer's abbreviations (dreyer.data). The NGC, IC and Messier description
// files have no public source and are not written; the program does
// without them.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "catalog/deep_sky.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/deep_sky_catalogue.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

// Copies the text's bytes unchanged into the form WriteFileAtomically takes.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Encodes every record into one buffer of fixed-size slots, with record i at byte i ×
// kDeepSkyRecordSize, so record 3 starts at 3 × kDeepSkyRecordSize. The file keeps the catalogue's
// order, which Verify requires to ascend by mag10.
void WriteRecords(const GenerationContext& context, const DeepSkyCatalogue& catalogue) {
    std::vector<uint8_t> bytes(catalogue.records.size() * catalog::kDeepSkyRecordSize);
    for (size_t i = 0; i < catalogue.records.size(); ++i) {
        catalog::EncodeDeepSkyRecord(
            catalogue.records[i],
            std::span<uint8_t, catalog::kDeepSkyRecordSize>(&bytes[i * catalog::kDeepSkyRecordSize],
                                                            catalog::kDeepSkyRecordSize));
    }
    WriteFileAtomically(context.Data() / "DeepSky/ds.data", bytes);
    const auto& st = catalogue.statistics;
    // The counts come from the statistics gathered when the catalogue was built.
    context.report << "DeepSky/ds.data: " << catalogue.records.size() << " objects ("
                   << st.withMagnitude << " with a magnitude, " << st.untyped << " untyped, "
                   << st.clampedAxes << " axes clamped to 65535\", " << st.truncatedLists
                   << " designation lists cut to 13)\n  designations:";
    size_t total = 0;
    // Prints each designation prefix with its count, and sums the counts into the total printed
    // after them.
    for (const auto& [prefix, count] : st.designations) {
        context.report << ' ' << prefix << ' ' << count << ',';
        total += count;
    }
    context.report << " total " << total << '\n';
    // Prefixes that could not be encoded are listed only when there are any.
    if (!st.skipped.empty()) {
        context.report << "  not encodable:";
        for (const auto& [prefix, count] : st.skipped)
            context.report << ' ' << prefix << ' ' << count;
        context.report << '\n';
    }
}

void WriteIndex(const GenerationContext& context, const DeepSkyCatalogue& catalogue) {
    // The index is built from the records in memory, not from the file just written, and is
    // encoded in the same fixed-size way.
    const auto index = catalog::BuildDeepSkyIndex(catalogue.records);
    std::vector<uint8_t> bytes(index.size() * catalog::kDeepSkyIdentRecordSize);
    for (size_t i = 0; i < index.size(); ++i) {
        catalog::EncodeDeepSkyIdentRecord(
            index[i],
            std::span<uint8_t, catalog::kDeepSkyIdentRecordSize>(
                &bytes[i * catalog::kDeepSkyIdentRecordSize], catalog::kDeepSkyIdentRecordSize));
    }
    WriteFileAtomically(context.Data() / "DeepSky/dsident.data", bytes);
    context.report << "DeepSky/dsident.data: " << index.size() << " designations\n";
}

// Reads the files back through the program's readers: every object has a
// designation, the file is sorted, and every designation leads back to its
// object.
void Verify(const GenerationContext& context, const DeepSkyCatalogue& catalogue) {
    // The records are read back first, and the index reader is given their count.
    auto file = catalog::ReadDeepSkyFile(context.Data() / "DeepSky/ds.data");
    if (!file.error.empty()) throw DatagenError("ds.data does not read back: " + file.error);
    if (file.records.size() != catalogue.records.size())
        throw DatagenError("ds.data: written size differs");
    auto index =
        catalog::ReadDeepSkyIndex(context.Data() / "DeepSky/dsident.data", file.records.size());
    if (!index.problem.empty()) throw DatagenError("dsident.data: " + index.problem);
    catalog::DeepSkyTables tables;
    tables.records = std::move(file.records);
    tables.index = std::move(index.index);
    // mag10 must never fall from one record to the next. Starting from INT16_MIN lets the first
    // record pass, and equal values are allowed.
    int16_t previous = INT16_MIN;
    for (uint32_t i = 0; i < tables.records.size(); ++i) {
        const auto& r = tables.records[i];
        if (r.mag10 < previous) throw DatagenError("ds.data: not sorted at " + std::to_string(i));
        previous = r.mag10;
        if (r.Designations().empty())
            throw DatagenError("ds.data: record " + std::to_string(i) + " has no designation");
        for (const auto& d : r.Designations()) {
            // Several records may share a designation, so the check asks only that record i is
            // among those found.
            const auto all = catalog::FindDeepSkyObjects(tables, d);
            if (std::find(all.begin(), all.end(), i) == all.end())
                throw DatagenError("dsident.data: " + catalog::FormatDesignation(d) +
                                   " does not lead to record " + std::to_string(i));
        }
    }
}

void RunDeepSky(const GenerationContext& context) {
    // Records, index and their check come before names and Dreyer's key, so a failed check leaves
    // no new names.data or dreyer.data.
    const auto root =
        FetchSource(Source("stellarium-data")) / "usr/share/stellarium/nebulae/default";
    // The catalogue file is gunzipped and parsed, and the stage's catalogue is built from its
    // objects.
    const auto source = ParseStellariumDsoCatalogue(Gunzip(root / "catalog.dat"));
    const DeepSkyCatalogue catalogue = BuildDeepSkyCatalogue(source.objects);
    WriteRecords(context, catalogue);
    WriteIndex(context, catalogue);
    Verify(context, catalogue);

    size_t written = 0, unresolved = 0;
    // DeepSkyNamesText sets written and unresolved through its reference arguments, for the
    // report.
    const std::string names = DeepSkyNamesText(
        catalogue, ReadStellariumDsoNames(root / "names.dat"), written, unresolved);
    WriteFileAtomically(context.Data() / "DeepSky/names.data", Bytes(names));
    context.report << "DeepSky/names.data: " << written << " common names (" << unresolved
                   << " of the source name no object of the catalogue)\n";

    const std::string key = DreyerKeyText();
    WriteFileAtomically(context.Data() / "DeepSky/dreyer.data", Bytes(key));
    // The key is parsed back through the program's parser only to count its abbreviations for the
    // report.
    context.report << "DeepSky/dreyer.data: " << catalog::ParseDreyerText(key).size()
                   << " abbreviations\n";
}

}  // namespace

// The stage's name, a second string, its one source, the four files it names and its run function.
extern const Stage kDeepSkyStage{
    "deep-sky",
    "2",
    {"stellarium-data"},
    {"DeepSky/ds.data", "DeepSky/dsident.data", "DeepSky/names.data", "DeepSky/dreyer.data"},
    RunDeepSky,
};

}  // namespace vantor::datagen
