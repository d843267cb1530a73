// The manifest of the generated data tree, Data/manifest: for every file
// the generator wrote, its size in bytes and its CRC-32. The loaders compare
// the files they read with it, so that a file cut short, swapped for
// another or damaged in place is named as the file that is wrong, instead
// of passing or of being blamed on a file that refers to it.
//
// A tree without a manifest (a test's small fixture) is checked by the
// loaders' own plausibility checks only; a manifest that is there must be
// whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/data_error.h"

namespace vantor::shell {

inline constexpr std::string_view kManifestName = "Data/manifest";

struct ManifestEntry {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

class DataManifest {
  public:
    // "Data/stars.data" -> its entry, none when the file is not listed.
    const ManifestEntry* Find(std::string_view name) const;
    void Add(std::string name, ManifestEntry entry) { entries_[std::move(name)] = entry; }
    const std::map<std::string, ManifestEntry, std::less<>>& Entries() const { return entries_; }

    // What is wrong with a file of this size, or empty when it matches or is
    // not listed: "holds 12000 bytes, the data tree was built with 25385664".
    std::string CheckSize(std::string_view name, std::uint64_t size) const;
    // The same for a file read whole, with its checksum.
    std::string CheckContent(std::string_view name, std::span<const std::uint8_t> bytes) const;

  private:
    std::map<std::string, ManifestEntry, std::less<>> entries_;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// The manifest's text: a comment line, then "NAME SIZE CRC" per file (the
// CRC in eight hexadecimal digits), sorted by name.
std::string FormatManifest(const DataManifest& manifest);
// None with the reason for a text that is not one.
std::optional<DataManifest> ParseManifest(std::string_view text, std::string& error);

// The manifest of the program directory's data tree: none when there is
// none; an error naming Data/manifest when it is there but unreadable.
struct ManifestLoad {
    std::optional<DataManifest> manifest;
    std::optional<DataFileError> error;
};
ManifestLoad LoadDataManifest();

// Writes the manifest of every regular file below dataDirectory (except the
// manifest itself and hidden entries), names relative to its parent ("Data/...").
bool WriteDataManifest(const std::filesystem::path& dataDirectory, std::string& error);

}  // namespace vantor::shell
