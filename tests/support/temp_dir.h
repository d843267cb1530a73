// A temporary directory that disappears with the test, for fixtures such as
// small program directories and their data files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vantor::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the directory, creating its folders.
    std::filesystem::path Write(std::string_view relative, std::string_view content) const;
    std::filesystem::path Write(std::string_view relative, std::span<const uint8_t> bytes) const;

  private:
    std::filesystem::path path_;
};

}  // namespace vantor::test
