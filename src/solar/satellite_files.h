// The satellite files of the data tree and their readers.
//
// "Data/jupiter.data" holds the outer Jovian satellites (Himalia to Leda):
// eight groups of series records (solar/satellite_series.h) with the record
// counts built in, no header.
//
// The fitted files (mars.data, galilean.data, saturn.data, htc.data,
// uranus.data, neptune.data, pluto.data) share one layout, big-endian:
//   int32 G                      groups: the satellites, then (for most
//                                planets) the planet's centre
//   G × int32                    records per group
//   S × 12 doubles               per satellite its mean elements (the table's
//                                columns epoch ... pole declination, degrees),
//                                which carry it outside the span of its records
//   the records of group 0, 1, ... G − 1
// The last group of a file with a planet centre is the offset of the
// planet's centre from the barycentre of its system, which the planetary
// series give. A file is accepted only whole: every count within bounds and
// every byte accounted for.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/data_error.h"
#include "solar/satellite_elements.h"
#include "solar/satellite_series.h"

namespace vantor::solar {

struct SatelliteFileLayout {
    std::string_view name;  // below Data/
    int satellites;         // series groups of satellites
    bool planetCentre;      // a last group with the planet's centre
};

inline constexpr SatelliteFileLayout kMarsFile{"mars.data", 2, false};
inline constexpr SatelliteFileLayout kGalileanFile{"galilean.data", 4, true};
inline constexpr SatelliteFileLayout kSaturnFile{"saturn.data", 8, true};
inline constexpr SatelliteFileLayout kCoorbitalFile{"htc.data", 3, false};
inline constexpr SatelliteFileLayout kUranusFile{"uranus.data", 5, true};
inline constexpr SatelliteFileLayout kNeptuneFile{"neptune.data", 1, true};
inline constexpr SatelliteFileLayout kPlutoFile{"pluto.data", 1, true};

struct SatelliteFile {
    std::vector<SeriesGroup> satellites;
    std::vector<SatelliteMeanElements> elements;  // one per satellite, degrees
    SeriesGroup centre;                           // empty without a planet centre
};

// The outer Jovian file: the groups and their built-in record counts.
inline constexpr std::string_view kOuterJovianFileName = "jupiter.data";
inline constexpr std::array<size_t, 8> kOuterJovianRecords{6, 8, 12, 6, 6, 6, 6, 8};
using OuterJovianSeries = std::array<SeriesGroup, 8>;

// Largest sizes the readers accept: far above what the generator writes.
inline constexpr uintmax_t kLargestSatelliteFile = 64u << 20;
inline constexpr size_t kMostRecordsPerGroup = 200000;

std::variant<SatelliteFile, shell::DataFileError> ReadSatelliteFile(
    const std::filesystem::path& path, std::string_view displayName,
    const SatelliteFileLayout& layout);
std::variant<OuterJovianSeries, shell::DataFileError> ReadOuterJovianFile(
    const std::filesystem::path& path, std::string_view displayName);

// The bytes of a file in the layouts above (the generator and the tests).
std::vector<uint8_t> EncodeSatelliteFile(const SatelliteFile& file);
std::vector<uint8_t> EncodeOuterJovianFile(const OuterJovianSeries& series);

}  // namespace vantor::solar
