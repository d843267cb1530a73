// The comet elements of the Minor Planet Center in its one-line layout
// ("Soft00Cmt.txt"): one comet per line with its perihelion time and
// distance, eccentricity, angles (J2000), absolute magnitude and activity
// slope, and its designation and name. Each valid line becomes a comet-form
// orbit record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "minor/asteroid_catalogue.h"
#include "minor/orbit_record.h"

namespace vantor::minor {

// One line as a record, or why it cannot be one.
LineConversion ConvertCometLine(std::string_view line);

struct CometImport {
    std::vector<OrbitDataDisk> records;  // in the order of the lines
    std::uint64_t skipped = 0;
    std::vector<std::string> skippedExamples;
    std::string error;  // not a comet elements text at all, or unreadable
    bool Ok() const { return error.empty(); }
};

// Reads a comet elements text (plain or gzip). A text that holds no valid
// line, or that is a web page (an error page served in place of the file),
// is an error.
CometImport ReadCometElements(const std::filesystem::path& text);

}  // namespace vantor::minor
