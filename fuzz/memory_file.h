// For the targets whose reader takes a file name: the fuzzer's bytes as a
// file in memory, named through /proc/self/fd, rewritten for every input.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vantor::fuzz {

class MemoryFile {
  public:
    MemoryFile() : fd_(::memfd_create("vantor-fuzz", MFD_CLOEXEC)) {
        if (fd_ < 0) std::abort();
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile() { ::close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the content; the path then names these bytes.
    const std::filesystem::path& Hold(const uint8_t* data, size_t size) {
        if (::ftruncate(fd_, 0) != 0) std::abort();
        size_t written = 0;
        while (written < size) {
            const ssize_t n = ::pwrite(fd_, data + written, size - written, off_t(written));
            if (n <= 0) std::abort();
            written += size_t(n);
        }
        return path_;
    }

  private:
    int fd_;
    std::filesystem::path path_;
};

}  // namespace vantor::fuzz
