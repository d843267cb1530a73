/*
 * Chooses the file format from the extension and writes an ephemeris table through a buffered
 * file, turning failures of the open, the writes and the close into a table status and an errno
 * value. WriteTableFile opens the file and wraps it in a line writer that remembers the first
 * write error. It hands that writer to a CSV or text sink and lets WriteEphemerisTable produce the
 * lines. Only a complete or stopped table is closed; any other result is abandoned.
 */
#include "tables/table_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "shell/buffered_file.h"

namespace vantor::tables {
namespace {

constexpr std::size_t kTableFileBuffer = 8192;

}  // namespace

TableFileFormat TableFileFormatOf(const std::filesystem::path& file) {
    // Lowered so that "Data.CSV" gives ".csv" and CSV; a name without an extension gives text.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".csv" ? TableFileFormat::Csv : TableFileFormat::Text;
}

TableFileResult WriteTableFile(const EphemerisRequest& request, const TableSettings& settings,
                               const std::filesystem::path& file, TableFileFormat format,
                               const TableProgress& progress, const SkyObject* prepared) {
    TableFileResult result;
    if (file.empty()) return result;
    // Cleared so the errno saved after a failed open comes from this open and not from an earlier
    // call.
    errno = 0;
    auto out = shell::BufferedFile::Open(file, shell::FileMode::kReplace, kTableFileBuffer);
    if (!out) {
        result.table.status = TableStatus::OpenFailed;
        result.errorNumber = errno;
        return result;
    }
    int writeError = 0;
    const LineWriter write = [&](std::string_view line) {
        // Each line gets its newline; only the first failure's errno is kept, and returning false
        // tells the table writer to stop.
        if (out->WriteLine(line) < 0 || out->WriteChar('\n') < 0) {
            if (writeError == 0) writeError = errno;
            return false;
        }
        return true;
    };
    std::unique_ptr<TableSink> sink;
    if (format == TableFileFormat::Csv) {
        sink = std::make_unique<SeparatedTableSink>(write, ',');
    } else {
        sink = std::make_unique<TextTableSink>(write);
    }
    result.table = prepared ? WriteEphemerisTable(*prepared, request, settings, *sink, progress)
                            : WriteEphemerisTable(request, settings, *sink, progress);
    switch (result.table.status) {
        case TableStatus::Complete:
        case TableStatus::Stopped:
            // Cleared before the close so that a close failing without setting errno reports EIO
            // rather than a stale value.
            errno = 0;
            if (!out->Close()) {
                result.table.status = TableStatus::WriteFailed;
                result.errorNumber = errno != 0 ? errno : EIO;
            }
            break;
        default:
            // Nothing of a failed or empty table takes the file's name.
            out->Abandon();
            if (result.table.status == TableStatus::WriteFailed ||
                result.table.status == TableStatus::OpenFailed) {
                // Other statuses leave errorNumber at 0.
                result.errorNumber = writeError != 0 ? writeError : EIO;
            }
            break;
    }
    return result;
}

}  // namespace vantor::tables
