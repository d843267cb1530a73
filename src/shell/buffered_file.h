// Buffered reading and writing of the data and user files: catalogues,
// indexes, orbit files, places, meteor showers and table output all go
// through this one service. A handle has one file position; the files that
// stay open for the whole run are shared by seeking before every read.
//
// Result conventions (callers rely on them):
//   Read       number of bytes read (short at the end of the file), negative on an error
//   ReadLine   bytes read including the line feed, cut at the buffer size and
//              followed by a zero byte; 0 at the end of the file, negative on an error
//   Write, WriteLine, WriteChar
//              number of bytes written, negative on an error (WriteLine adds no line end)
//   Seek       true when the next read starts at the given byte position
//   Close      flushes a written file; false when the data did not all reach the disk
// Readers of fixed-size records should use ReadExactly, which is true only when
// the whole record arrived, so a truncated file is noticed instead of read as garbage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantor::shell {

enum class FileMode {
    kRead,
    // Creates the file or empties an existing one.
    kWrite,
    // Writes a temporary file beside the target, which replaces the target only
    // when the handle is closed after every write succeeded; an interrupted or
    // failed save leaves the previous file intact.
    kReplace,
};

class BufferedFile {
  public:
    // None when the file cannot be opened or created; errno tells why. A
    // file read must be a regular file of at most `largest` bytes (see
    // shell/data_file.h): a directory, a FIFO or a device cannot be opened.
    static std::optional<BufferedFile> Open(const std::filesystem::path& name, FileMode mode,
                                            std::size_t bufferSize,
                                            std::uint64_t largest = UINT64_MAX);

    BufferedFile(BufferedFile&& other) noexcept;
    BufferedFile& operator=(BufferedFile&& other) noexcept;
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;
    ~BufferedFile();

    bool Seek(std::uint64_t position);
    std::int64_t Read(std::span<std::byte> buffer);
    bool ReadExactly(std::span<std::byte> buffer) {
        return Read(buffer) == static_cast<std::int64_t>(buffer.size());
    }
    std::int64_t ReadLine(std::span<char> buffer);
    std::int64_t Write(std::span<const std::byte> bytes);
    std::int64_t WriteLine(std::string_view text);
    std::int64_t WriteChar(char c);
    bool Close();
    // Gives up a file being written: a replacing write leaves the old file as
    // it was, a plain write keeps what reached the disk.
    void Abandon();

    bool IsOpen() const { return stream_ != nullptr; }
    // True once any read or write on this handle has failed.
    bool HasFailed() const { return failed_; }
    const std::filesystem::path& Path() const { return target_; }

  private:
    BufferedFile(std::FILE* stream, FileMode mode, std::filesystem::path target,
                 std::filesystem::path temporary, std::size_t bufferSize);
    std::int64_t WriteRaw(const void* data, std::size_t size);
    void Release();

    std::FILE* stream_ = nullptr;
    FileMode mode_ = FileMode::kRead;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // only for kReplace
    std::unique_ptr<char[]> buffer_;
    bool failed_ = false;
};

// The same operations under the names the rest of the system uses.
std::optional<BufferedFile> OpenBuffered(const std::filesystem::path& name, FileMode mode,
                                         std::size_t bufferSize,
                                         std::uint64_t largest = UINT64_MAX);
bool CloseBuffered(BufferedFile& file);
bool SeekBuffered(BufferedFile& file, std::uint64_t position);
std::int64_t ReadBuffered(BufferedFile& file, void* buffer, std::size_t count);
std::int64_t WriteBuffered(BufferedFile& file, const void* buffer, std::size_t count);
std::int64_t ReadLineBuffered(BufferedFile& file, char* buffer, std::size_t bufferSize);
std::int64_t WriteLineBuffered(BufferedFile& file, std::string_view text);
std::int64_t WriteCharBuffered(BufferedFile& file, char c);

}  // namespace vantor::shell
