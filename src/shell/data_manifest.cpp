/*
 * Builds, formats, parses and checks the data tree's manifest of file sizes and CRC-32 checksums.
 * WriteDataManifest walks the data directory, checksums each file in 1 MiB pieces and saves
 * FormatManifest's text through a replacing write. LoadDataManifest reads that file back through
 * ParseManifest. A loaded DataManifest then checks files by name: the size first, and the checksum
 * only when the sizes agree.
 */
#include "shell/data_manifest.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "shell/buffered_file.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::shell {
namespace {

// A manifest lists a few hundred files at most.
constexpr std::uint64_t kLargestManifest = 1 << 20;
// Files are checksummed in pieces of this size.
constexpr std::size_t kChunk = 1 << 20;

// Skips leading spaces and cuts one space-delimited field off the front of line. "a  12 x" gives
// "a" and leaves "  12 x"; only spaces separate fields.
std::string_view NextField(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

template <typename T>
bool ParseField(std::string_view text, T& out, int base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    // The whole field must be digits of the base: from_chars stops at the first other character,
    // so "12x" leaves end short and fails.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<ManifestEntry> ChecksumFile(const std::filesystem::path& path, std::string& error) {
    auto file = OpenDataFile(path, UINT64_MAX, error);
    if (!file) return std::nullopt;
    ManifestEntry entry;
    std::vector<std::uint8_t> chunk(kChunk);
    for (std::size_t got;
         (got = std::fread(chunk.data(), 1, chunk.size(), file->stream.get())) > 0;) {
        // Each piece continues the previous piece's CRC, which gives the same value as one pass
        // over the whole file.
        entry.crc = Crc32(std::span(chunk.data(), got), entry.crc);
        entry.size += got;
    }
    if (std::ferror(file->stream.get())) {
        error = "read error";
        return std::nullopt;
    }
    return entry;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    uLong value = crc;
    while (!bytes.empty()) {
        // zlib takes the length as a uInt, so a span is fed in pieces of at most 2^30 bytes.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        value = ::crc32(value, bytes.data(), piece);
        bytes = bytes.subspan(piece);
    }
    return static_cast<std::uint32_t>(value);
}

const ManifestEntry* DataManifest::Find(std::string_view name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string DataManifest::CheckSize(std::string_view name, std::uint64_t size) const {
    const ManifestEntry* entry = Find(name);
    // An unlisted file passes: only listed files can be found wrong.
    if (entry == nullptr || entry->size == size) return {};
    return "holds " + std::to_string(size) + " bytes, the data tree was built with " +
           std::to_string(entry->size);
}

std::string DataManifest::CheckContent(std::string_view name,
                                       std::span<const std::uint8_t> bytes) const {
    // The size is compared first, so the checksum is computed only for content of the listed size.
    if (std::string size = CheckSize(name, bytes.size()); !size.empty()) return size;
    const ManifestEntry* entry = Find(name);
    if (entry == nullptr || entry->crc == Crc32(bytes)) return {};
    return "its content differs from the data tree's (checksum)";
}

std::string FormatManifest(const DataManifest& manifest) {
    std::string text = "# Files of the data tree: name, size in bytes, CRC-32\n";
    for (const auto& [name, entry] : manifest.Entries()) {
        // Eight hex digits plus the terminating zero; %08x writes 42 as 0000002a.
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", entry.crc);
        text += name + ' ' + std::to_string(entry.size) + ' ' + crc + '\n';
    }
    return text;
}

std::optional<DataManifest> ParseManifest(std::string_view text, std::string& error) {
    DataManifest manifest;
    int lineNumber = 0;
    while (!text.empty()) {
        // A last line without a line feed is taken too; remove_prefix is clamped so it never
        // passes the end of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before skipping, so comment and empty lines still count in an error's line
        // number.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string_view name = NextField(line);
        const std::string_view size = NextField(line);
        const std::string_view crc = NextField(line);
        ManifestEntry entry;
        // A line needs exactly three fields: a name, a decimal size and an eight-digit hex CRC.
        // "Data/a 10 0000002a" passes; a fourth field or a seven-digit CRC fails.
        if (name.empty() || !ParseField(size, entry.size, 10) || crc.size() != 8 ||
            !ParseField(crc, entry.crc, 16) || !NextField(line).empty()) {
            error = "line " + std::to_string(lineNumber) + " is not \"NAME SIZE CRC\"";
            return std::nullopt;
        }
        // A name listed twice keeps its last entry.
        manifest.Add(std::string(name), entry);
    }
    return manifest;
}

ManifestLoad LoadDataManifest() {
    ManifestLoad load;
    const std::filesystem::path path = ProgPath("PROGDIR:" + std::string(kManifestName));
    std::error_code missing;
    // symlink_status counts a dangling link as present, so that link then fails as an unreadable
    // manifest; only true absence gives no manifest and no error.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing))) return load;
    std::string error;
    const auto text = ReadTextFile(path, kLargestManifest, error);
    if (text) load.manifest = ParseManifest(*text, error);
    // error holds the reason from reading or from parsing, whichever step failed.
    if (!load.manifest) load.error = DataFileError{std::string(kManifestName), error};
    return load;
}

bool WriteDataManifest(const std::filesystem::path& dataDirectory, std::string& error) {
    namespace fs = std::filesystem;
    DataManifest manifest;
    // Names are relative to the data directory's parent, so a directory named Data yields names
    // like "Data/stars.data".
    const fs::path root = dataDirectory.parent_path();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDirectory, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        // Hidden files are skipped, and hidden directories are not entered.
        if (leaf.starts_with('.')) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().lexically_relative(root).generic_string();
        if (name == kManifestName) continue;
        auto entry = ChecksumFile(it->path(), error);
        if (!entry) {
            error = name + ": " + error;
            return false;
        }
        manifest.Add(name, *entry);
    }
    if (ec) {
        error = ec.message();
        return false;
    }
    const std::string text = FormatManifest(manifest);
    // A replacing write with the default buffer size, so a failed save leaves the previous
    // manifest in place.
    auto out = BufferedFile::Open(root / std::string(kManifestName), FileMode::kReplace, 0);
    if (!out || out->WriteLine(text) != static_cast<std::int64_t>(text.size()) || !out->Close()) {
        error = "cannot write " + std::string(kManifestName);
        return false;
    }
    return true;
}

}  // namespace vantor::shell
