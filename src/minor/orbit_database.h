// The orbit database: every orbit file of Data/Orbits (the asteroid files of
// the catalogue, the comet file, the user's own files), read into one list
// whose positions are the indexes of minor bodies on the chart (ObjectRef
// kind 2). Bodies are found by number, name or designation; the search box
// of the desktop and the commands ask FindMinorBody.
//
// Orbit files hold plain sequences of 74-byte records; a trailing partial
// record is ignored. Names beginning with a dot and the temporaries of
// interrupted saves ("x.data.Ab12Cd") are not orbit files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "minor/orbit_record.h"

namespace vantor::minor {

struct OrbitFileSpan {
    std::string name;  // file name within the directory
    std::size_t first = 0;
    std::size_t count = 0;
};

struct OrbitDatabase {
    std::vector<OrbitDataDisk> records;
    std::vector<OrbitFileSpan> files;  // sorted by name
    std::uint64_t rejected = 0;        // records whose elements cannot be propagated

    bool Empty() const { return records.empty(); }
    // The file a record came from.
    const OrbitFileSpan* FileOf(std::size_t index) const;
};

// The orbit files of a directory, sorted by name.
std::vector<std::filesystem::path> OrbitFilesIn(const std::filesystem::path& directory);

// The records of one file; empty with an error text when it cannot be read.
struct OrbitFileContents {
    std::vector<OrbitDataDisk> records;
    std::string error;
};
OrbitFileContents ReadOrbitFile(const std::filesystem::path& path);

// Writes the records in order under a temporary name and replaces the file
// only when every byte reached the disk. Returns an error text, empty on
// success.
std::string SaveOrbitFile(const std::filesystem::path& path,
                          std::span<const OrbitDataDisk> records);

// Reads every orbit file of the directory (completing an interrupted
// asteroid installation first). Records with impossible elements are kept
// (they can be edited) but counted. A directory that does not exist gives
// an empty database; an unreadable file gives an error.
struct DatabaseLoad {
    OrbitDatabase database;
    std::string error;
};
DatabaseLoad LoadOrbitDatabase(const std::filesystem::path& directory);

// The indexes of the records whose names contain `text`, ignoring case; the
// text is taken literally (no pattern characters).
std::vector<std::size_t> SearchOrbitDatabase(const OrbitDatabase& db, std::string_view text,
                                             std::size_t limit = SIZE_MAX);

// The body a user means by `text`: its number ("1", "(1)"), its name
// ("Ceres"), number and name ("1 Ceres"), its designation ("2000 OO67",
// "C/2020 F3", "1P", "1P/Halley"); case does not matter. Exact matches only;
// the first record wins where several match.
std::optional<std::size_t> FindMinorBody(const OrbitDatabase& db, std::string_view text);

// The list's two column texts: the name, and "P 2024-Mar-12.345" (perihelion
// time, comet form) or "E 2022-Aug-09.000" (epoch, asteroid form). Month
// names are English; a zone plays no part (times are TT).
std::string FormatOrbitDate(const OrbitDataDisk& record);

}  // namespace vantor::minor
