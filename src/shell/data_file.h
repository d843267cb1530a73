// Opening the files the program reads from outside: the data tree, the
// user's files and settings, the system's zone files. Only a regular file of
// a size its kind can have is read. A directory, a FIFO, a device or a file
// far larger than its kind counts as a file that cannot be opened, so that
// no read blocks, fails half-way or fills the memory; the reason says which.
//
// Every loader goes through these functions (or through BufferedFile, which
// applies the same check to the files it reads).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantor::shell {

using FileStream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

struct OpenedDataFile {
    FileStream stream{nullptr, std::fclose};
    std::uint64_t size = 0;
};

// Opens path for reading when it is a regular file (a link to one is fine)
// of at most `largest` bytes. Never blocks, also on a FIFO. None with the
// reason ("is a directory", "is not a regular file", "is 300000000 bytes,
// more than 65536", or the system's text) otherwise; errno is set too.
std::optional<OpenedDataFile> OpenDataFile(const std::filesystem::path& path, std::uint64_t largest,
                                           std::string& reason);

// The same check on an open descriptor: true when it is a regular file of at
// most `largest` bytes (its size in `size`).
bool IsPlausibleDataFile(int fd, std::uint64_t largest, std::uint64_t& size, std::string& reason);

// The whole content of such a file.
std::optional<std::vector<std::uint8_t>> ReadDataFile(const std::filesystem::path& path,
                                                      std::uint64_t largest, std::string& reason);
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::uint64_t largest,
                                        std::string& reason);

// The first line of a file without its line end, read no further than
// `longest` bytes whatever the file's size (a longer line is cut there).
// The file must be a regular file.
std::optional<std::string> ReadFirstLine(const std::filesystem::path& path, std::size_t longest,
                                         std::string& reason);

// Removes the temporary files that an interrupted save left beside target:
// the names target + ".XXXXXX" that a replacing write creates. Gives how
// many were removed. Only files older than `olderThanSeconds` go, so that a
// save running in another process at that moment keeps its file.
int RemoveStaleTemporaries(const std::filesystem::path& target, int olderThanSeconds = 60);

}  // namespace vantor::shell
