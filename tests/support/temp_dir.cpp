/*
 * mkdtemp replaces the XXXXXX to make a fresh directory under the system temporary path, and the
 * destructor removes the whole tree, ignoring errors. Write creates any missing folders, truncates
 * the file and returns its full path. The string overload passes the same characters on as bytes.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace vantor::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view content) const {
    return Write(relative,
                 std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
}

std::filesystem::path TempDir::Write(std::string_view relative,
                                     std::span<const uint8_t> bytes) const {
    const auto path = path_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace vantor::test
