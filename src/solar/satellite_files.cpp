/*
 * Reads the big-endian satellite files whole into memory and builds a SatelliteFile or the outer
 * Jovian series, or returns a DataFileError carrying the display name. ReadSatelliteFile checks
 * the group count and each group's record count, then reads one row of twelve element doubles per
 * satellite. It then hands each group to ReadSeriesRecords, which advances a shared byte offset,
 * and the file must end exactly where the last record does. The encoders write the same layouts in
 * the same order. ElementColumns and ElementsFrom must keep one column order so that writing and
 * reading agree.
 */
#include "solar/satellite_files.h"

#include <bit>
#include <cmath>
#include <string>

#include "shell/data_file.h"

namespace vantor::solar {
namespace {

using shell::DataFileError;

// The twelve columns of one element row, epoch through pole declination.
constexpr size_t kElementDoubles = 12;

// Reads the most significant byte first: bytes 00 00 01 02 give 258.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
           uint32_t(b[at + 3]);
}

// Builds the 64-bit pattern most significant byte first and reinterprets its bits as a double,
// without numeric conversion.
double ReadF64(std::span<const uint8_t> b, size_t at) {
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i) v = (v << 8) | b[at + i];
    return std::bit_cast<double>(v);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutF64(std::vector<uint8_t>& out, double d) {
    const uint64_t v = std::bit_cast<uint64_t>(d);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

std::variant<std::vector<uint8_t>, std::string> ReadWholeFile(const std::filesystem::path& path) {
    // Only a regular file of a plausible size (shell/data_file.h).
    std::string reason;
    // On failure the reason comes back prefixed with the path, ready to be reported as it is.
    auto bytes = shell::ReadDataFile(path, kLargestSatelliteFile, reason);
    if (!bytes) return path.string() + ": " + reason;
    return std::move(*bytes);
}

// This column order fixes the byte order of each element row in the files. ElementsFrom reads the
// row back by the same indices.
std::array<double, kElementDoubles> ElementColumns(const SatelliteMeanElements& e) {
    return {e.epoch,
            e.meanAnomaly,
            e.meanMotion,
            e.semiMajorAxisKm,
            e.eccentricity,
            e.argumentOfPeriapsis,
            e.node,
            e.inclination,
            e.apsidalPeriodYears,
            e.nodalPeriodYears,
            e.poleRightAscension,
            e.poleDeclination};
}

SatelliteMeanElements ElementsFrom(const std::array<double, kElementDoubles>& c) {
    SatelliteMeanElements e;
    e.epoch = c[0];
    e.meanAnomaly = c[1];
    e.meanMotion = c[2];
    e.semiMajorAxisKm = c[3];
    e.eccentricity = c[4];
    e.argumentOfPeriapsis = c[5];
    e.node = c[6];
    e.inclination = c[7];
    e.apsidalPeriodYears = c[8];
    e.nodalPeriodYears = c[9];
    e.poleRightAscension = c[10];
    e.poleDeclination = c[11];
    return e;
}

// An empty string means the row is usable. The eccentricity bound keeps the orbit elliptical.
std::string ElementsFault(const SatelliteMeanElements& e) {
    for (double v : ElementColumns(e))
        if (!std::isfinite(v)) return "an element is not a number";
    if (!(e.semiMajorAxisKm > 0)) return "a semi-major axis that is not positive";
    if (!(e.eccentricity >= 0 && e.eccentricity < 1)) return "an eccentricity outside [0, 1)";
    return {};
}

}  // namespace

std::variant<SatelliteFile, DataFileError> ReadSatelliteFile(const std::filesystem::path& path,
                                                             std::string_view displayName,
                                                             const SatelliteFileLayout& layout) {
    const auto fail = [&](std::string detail) {
        return DataFileError{std::string(displayName), std::move(detail)};
    };
    auto image = ReadWholeFile(path);
    if (auto* error = std::get_if<std::string>(&image)) return fail(*error);
    const auto& bytes = std::get<std::vector<uint8_t>>(image);
    // The galilean layout has 4 satellites plus a centre, so it has 5 groups and a header of 4 +
    // 5·4 + 4·96 = 408 bytes.
    const size_t groups = size_t(layout.satellites) + (layout.planetCentre ? 1 : 0);
    const size_t header = 4 + 4 * groups + kElementDoubles * 8 * size_t(layout.satellites);
    // With the header length checked, the count and element reads below stay inside the buffer.
    // Record bounds are left to ReadSeriesRecords.
    if (bytes.size() < header) return fail("the file is shorter than its header");
    if (ReadU32(bytes, 0) != groups)
        return fail("it holds " + std::to_string(ReadU32(bytes, 0)) + " groups, not " +
                    std::to_string(groups));
    SatelliteFile file;
    size_t at = 4;
    std::vector<size_t> counts;
    for (size_t g = 0; g < groups; ++g, at += 4) {
        const uint32_t n = ReadU32(bytes, at);
        // A zero count is rejected as well as an oversized one, so every accepted group has at
        // least one record.
        if (n == 0 || n > kMostRecordsPerGroup)
            return fail("group " + std::to_string(g) + " has " + std::to_string(n) + " records");
        counts.push_back(n);
    }
    // at now sits at 4 + 4·groups, where the element rows start.
    for (int s = 0; s < layout.satellites; ++s) {
        std::array<double, kElementDoubles> c{};
        for (size_t k = 0; k < kElementDoubles; ++k, at += 8) c[k] = ReadF64(bytes, at);
        file.elements.push_back(ElementsFrom(c));
        if (auto fault = ElementsFault(file.elements.back()); !fault.empty())
            return fail("satellite " + std::to_string(s) + ": " + fault);
    }
    for (size_t g = 0; g < groups; ++g) {
        SeriesGroup group;
        if (auto fault = ReadSeriesRecords(bytes, at, counts[g], group))
            return fail("group " + std::to_string(g) + ", " + *fault);
        // The first layout.satellites groups are satellites. The group after them exists only with
        // a planet centre and becomes the centre.
        if (int(g) < layout.satellites)
            file.satellites.push_back(std::move(group));
        else
            file.centre = std::move(group);
    }
    // Trailing bytes reject the whole file rather than being ignored.
    if (at != bytes.size())
        return fail(std::to_string(bytes.size() - at) + " bytes follow the last record");
    return file;
}

std::variant<OuterJovianSeries, DataFileError> ReadOuterJovianFile(
    const std::filesystem::path& path, std::string_view displayName) {
    const auto fail = [&](std::string detail) {
        return DataFileError{std::string(displayName), std::move(detail)};
    };
    auto image = ReadWholeFile(path);
    if (auto* error = std::get_if<std::string>(&image)) return fail(*error);
    const auto& bytes = std::get<std::vector<uint8_t>>(image);
    OuterJovianSeries series;
    size_t at = 0;
    // There is no header: each group's record count comes from kOuterJovianRecords, and the
    // records follow one another from byte 0.
    for (size_t g = 0; g < series.size(); ++g) {
        if (auto fault = ReadSeriesRecords(bytes, at, kOuterJovianRecords[g], series[g]))
            return fail("group " + std::to_string(g) + ", " + *fault);
    }
    if (at != bytes.size())
        return fail(std::to_string(bytes.size() - at) + " bytes follow the last record");
    return series;
}

std::vector<uint8_t> EncodeSatelliteFile(const SatelliteFile& file) {
    std::vector<uint8_t> out;
    // The centre's presence is taken from the data rather than a layout, so the group count
    // includes it only when the centre has records.
    const bool centre = !file.centre.Empty();
    PutU32(out, uint32_t(file.satellites.size() + (centre ? 1 : 0)));
    for (const auto& g : file.satellites) PutU32(out, uint32_t(g.records.size()));
    if (centre) PutU32(out, uint32_t(file.centre.records.size()));
    // Writes one row per entry of file.elements in ElementColumns order, straight after the
    // counts, where the reader looks for them.
    for (const auto& e : file.elements)
        for (double v : ElementColumns(e)) PutF64(out, v);
    for (const auto& g : file.satellites)
        for (size_t r = 0; r < g.records.size(); ++r) AppendSeriesRecord(out, g, r);
    if (centre)
        for (size_t r = 0; r < file.centre.records.size(); ++r)
            AppendSeriesRecord(out, file.centre, r);
    return out;
}

std::vector<uint8_t> EncodeOuterJovianFile(const OuterJovianSeries& series) {
    std::vector<uint8_t> out;
    // Only records are written. The reader accepts the result only if each group's record count
    // matches kOuterJovianRecords.
    for (const auto& g : series)
        for (size_t r = 0; r < g.records.size(); ++r) AppendSeriesRecord(out, g, r);
    return out;
}

}  // namespace vantor::solar
