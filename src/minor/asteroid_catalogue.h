// The asteroid catalogue: the fixed-column orbit file "astorb.dat" (Lowell
// Observatory), one line per asteroid, converted into orbit records split
// over the files Data/Orbits/asteroids_NN.data (5,000 records each).
//
// An installation never leaves a mixture of old and new files: the new
// files are written into a staging directory beside them, and only when
// every line has been read and every file written are they switched in,
// under a journal that a later start completes if the program was stopped
// half-way through the switch. Until the journal is written the previous
// catalogue stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "minor/orbit_record.h"

namespace vantor::minor {

inline constexpr std::size_t kAsteroidsPerFile = 5000;

// "asteroids_01.data" for n = 1.
std::string AsteroidFileName(unsigned n);
// n of an asteroid file's name, or empty.
std::optional<unsigned> AsteroidFileNumber(std::string_view fileName);

// One line of the catalogue as a record, or why it cannot be one: a line
// too short to hold the elements, a field that is not a number, or a value
// outside its range.
struct LineConversion {
    std::optional<OrbitDataDisk> record;
    std::string fault;
};
LineConversion ConvertAsteroidLine(std::string_view line);

// Progress of a long operation: bytes done of a total (0 when unknown). The
// callback runs on the working thread.
using ProgressCallback = std::function<void(std::uint64_t done, std::uint64_t total)>;

struct InstallReport {
    bool completed = false;  // the new catalogue is in place
    bool cancelled = false;
    std::uint64_t installed = 0;               // records written
    std::uint64_t skipped = 0;                 // lines that were not valid records
    std::vector<std::string> skippedExamples;  // the first few, "line 12: ..."
    unsigned files = 0;
    std::string error;  // why it did not complete
};

// Reads the catalogue text (plain, or gzip checked to its trailer) and
// installs it as the asteroid files of `orbitsDirectory`. Stops, leaving
// the previous files, when `stop` is requested, on any read or write error,
// or when no line at all was valid.
InstallReport ConvertAsteroidCatalogue(const std::filesystem::path& text,
                                       const std::filesystem::path& orbitsDirectory,
                                       const ProgressCallback& progress = {},
                                       std::stop_token stop = {});

// Completes a switch that was interrupted after its journal was written, or
// removes the leftovers of an installation that never reached it. Called
// before the orbit files are read and before an installation starts.
// Returns an error text, empty on success.
std::string RecoverAsteroidInstallation(const std::filesystem::path& orbitsDirectory);

}  // namespace vantor::minor
