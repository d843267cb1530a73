// The ephemeris table into a file: plain text (the header and the rows as
// the table shows them) or comma-separated values. The table is written to
// a temporary file beside the chosen name, which takes the chosen name only
// when every line and the close succeeded: a failed write leaves no partial
// table and the previous file, if any, as it was.
#pragma once

#include <filesystem>

#include "tables/ephemeris_table.h"

namespace vantor::tables {

enum class TableFileFormat { Text, Csv };

// The format a file name asks for: ".csv" (any case) is CSV, anything else
// plain text.
TableFileFormat TableFileFormatOf(const std::filesystem::path& file);

struct TableFileResult {
    TableResult table;
    int errorNumber = 0;  // errno of a failed open, write or close
};

// An empty name does nothing. A table broken off by the user keeps the rows
// written so far, like a complete one. `prepared`, when given, is the
// request's object made ready beforehand (see WriteEphemerisTable).
TableFileResult WriteTableFile(const EphemerisRequest& request, const TableSettings& settings,
                               const std::filesystem::path& file, TableFileFormat format,
                               const TableProgress& progress = {},
                               const SkyObject* prepared = nullptr);

}  // namespace vantor::tables
