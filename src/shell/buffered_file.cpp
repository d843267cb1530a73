/*
 * Wraps a C stdio stream in a movable handle that owns its stdio buffer and remembers whether any
 * transfer failed. Open picks how the stream is made: reads pass OpenDataFile's regular-file
 * check, plain writes truncate the target, and replacing writes go to a mkstemp file beside it.
 * Close flushes the stream; for a replacing write it also syncs the temporary and renames it onto
 * the target. Abandon discards a replacing write instead. The free functions at the end forward to
 * the members one for one.
 */
#include "shell/buffered_file.h"

#include "shell/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <utility>

namespace vantor::shell {
namespace {

// Used whenever Open is given a buffer size of 0.
constexpr std::size_t kDefaultBufferSize = 8192;

// An existing target's mode bits carry over; otherwise the usual creation mode under the umask
// applies, e.g. umask 022 gives 0644. umask can only be read by setting it, so it is set and then
// restored at once.
mode_t CreationMode(const std::filesystem::path& target) {
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A uniquely named file beside the target, so that the final rename stays on
// one file system.
std::FILE* OpenTemporaryBeside(const std::filesystem::path& target,
                               std::filesystem::path& temporary) {
    std::string name = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return nullptr;
    ::fchmod(fd, CreationMode(target));
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        // close and unlink may change errno, so fdopen's error is saved and restored for the
        // caller.
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return nullptr;
    }
    temporary = name;
    return stream;
}

}  // namespace

std::optional<BufferedFile> BufferedFile::Open(const std::filesystem::path& name, FileMode mode,
                                               std::size_t bufferSize, std::uint64_t largest) {
    std::FILE* stream = nullptr;
    std::filesystem::path temporary;
    switch (mode) {
        case FileMode::kRead: {
            // Only a regular file: a directory, a FIFO or a device is one
            // that cannot be opened, rather than a read that fails or blocks.
            std::string reason;
            // The reason text is dropped; the caller learns the cause from errno, which
            // OpenDataFile sets on every refusal.
            auto file = OpenDataFile(name, largest, reason);
            // Ownership leaves the unique_ptr, so the stream is closed by this handle and not when
            // file goes out of scope.
            if (file) stream = file->stream.release();
            break;
        }
        case FileMode::kWrite:
            stream = std::fopen(name.c_str(), "wb");
            break;
        case FileMode::kReplace:
            stream = OpenTemporaryBeside(name, temporary);
            break;
    }
    if (stream == nullptr) return std::nullopt;
    return BufferedFile(stream, mode, name, std::move(temporary),
                        bufferSize == 0 ? kDefaultBufferSize : bufferSize);
}

// The stream keeps pointing into buffer_, so the two must live and die together; setvbuf has to
// come before any I/O on the stream.
BufferedFile::BufferedFile(std::FILE* stream, FileMode mode, std::filesystem::path target,
                           std::filesystem::path temporary, std::size_t bufferSize)
    : stream_(stream),
      mode_(mode),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      buffer_(std::make_unique<char[]>(bufferSize)) {
    std::setvbuf(stream_, buffer_.get(), _IOFBF, bufferSize);
}

// Moving buffer_ moves only the pointer, so the array the stream uses keeps its address; the
// source's null stream_ makes its destructor do nothing.
BufferedFile::BufferedFile(BufferedFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      mode_(other.mode_),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      buffer_(std::move(other.buffer_)),
      failed_(other.failed_) {}

BufferedFile& BufferedFile::operator=(BufferedFile&& other) noexcept {
    if (this != &other) {
        Close();
        stream_ = std::exchange(other.stream_, nullptr);
        mode_ = other.mode_;
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        buffer_ = std::move(other.buffer_);
        failed_ = other.failed_;
    }
    return *this;
}

BufferedFile::~BufferedFile() {
    // A handle dropped without Close still commits a replacing write whose writes all succeeded.
    Close();
}

bool BufferedFile::Seek(std::uint64_t position) {
    if (stream_ == nullptr) return false;
    // fseeko takes a signed off_t; a larger position is refused rather than wrapped to a negative
    // one.
    if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        errno = EINVAL;
        return false;
    }
    return ::fseeko(stream_, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::int64_t BufferedFile::Read(std::span<std::byte> buffer) {
    if (stream_ == nullptr) {
        errno = EBADF;
        return -1;
    }
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), stream_);
    // A short count without the error flag is the end of the file and is returned as is; with the
    // flag, the bytes already copied go unreported. clearerr lets a later call retry, while
    // failed_ keeps the record.
    if (got < buffer.size() && std::ferror(stream_)) {
        failed_ = true;
        std::clearerr(stream_);
        return -1;
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t BufferedFile::ReadLine(std::span<char> buffer) {
    // Room for at least one byte and the terminator; otherwise a result of 0
    // could not be told apart from the end of the file.
    if (stream_ == nullptr || buffer.size() < 2) {
        errno = stream_ == nullptr ? EBADF : EINVAL;
        if (!buffer.empty()) buffer[0] = '\0';
        return -1;
    }
    std::size_t count = 0;
    // At most size - 1 bytes are stored, leaving room for the zero byte. With a buffer of 4, the
    // line "abcdef\n" gives "abc" and 3, the next call "def", and the one after that "\n".
    while (count + 1 < buffer.size()) {
        // getc_unlocked takes no stream lock per byte, so no other thread may use this stream
        // during the loop.
        const int c = getc_unlocked(stream_);
        if (c == EOF) break;
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[count] = '\0';
    if (std::ferror(stream_)) {
        failed_ = true;
        std::clearerr(stream_);
        return -1;
    }
    return static_cast<std::int64_t>(count);
}

std::int64_t BufferedFile::WriteRaw(const void* data, std::size_t size) {
    if (stream_ == nullptr) {
        errno = EBADF;
        return -1;
    }
    const std::size_t put = std::fwrite(data, 1, size, stream_);
    // A short write sets failed_, which Close reports and which keeps a replacing write from being
    // renamed.
    if (put < size) {
        failed_ = true;
        return -1;
    }
    return static_cast<std::int64_t>(put);
}

std::int64_t BufferedFile::Write(std::span<const std::byte> bytes) {
    return WriteRaw(bytes.data(), bytes.size());
}

std::int64_t BufferedFile::WriteLine(std::string_view text) {
    return WriteRaw(text.data(), text.size());
}

std::int64_t BufferedFile::WriteChar(char c) {
    return WriteRaw(&c, 1);
}

bool BufferedFile::Close() {
    if (stream_ == nullptr) return !failed_;
    bool ok = !failed_;
    if (mode_ != FileMode::kRead) {
        // ok sits after each call so every step still runs after an earlier failure; the flush
        // brings out errors in data still in the buffer.
        ok = std::fflush(stream_) == 0 && ok;
        // Syncing before the rename keeps a crash from leaving the target renamed to a file whose
        // data never reached the disk.
        if (mode_ == FileMode::kReplace) ok = ::fsync(::fileno(stream_)) == 0 && ok;
    }
    ok = std::fclose(stream_) == 0 && ok;
    stream_ = nullptr;
    if (mode_ == FileMode::kReplace) {
        // rename replaces the target atomically only within one file system, hence the temporary
        // beside it.
        if (ok) ok = ::rename(temporary_.c_str(), target_.c_str()) == 0;
        if (!ok) {
            // Unlinking the temporary must not hide the failing step's errno.
            const int error = errno;
            ::unlink(temporary_.c_str());
            errno = error;
        }
    }
    failed_ = !ok;
    return ok;
}

void BufferedFile::Abandon() {
    if (stream_ == nullptr) return;
    // Nothing is flushed beforehand, and fclose's own result is ignored.
    std::fclose(stream_);
    stream_ = nullptr;
    if (mode_ == FileMode::kReplace) ::unlink(temporary_.c_str());
    failed_ = true;
}

std::optional<BufferedFile> OpenBuffered(const std::filesystem::path& name, FileMode mode,
                                         std::size_t bufferSize, std::uint64_t largest) {
    return BufferedFile::Open(name, mode, bufferSize, largest);
}

bool CloseBuffered(BufferedFile& file) {
    return file.Close();
}

bool SeekBuffered(BufferedFile& file, std::uint64_t position) {
    return file.Seek(position);
}

std::int64_t ReadBuffered(BufferedFile& file, void* buffer, std::size_t count) {
    return file.Read({static_cast<std::byte*>(buffer), count});
}

std::int64_t WriteBuffered(BufferedFile& file, const void* buffer, std::size_t count) {
    return file.Write({static_cast<const std::byte*>(buffer), count});
}

std::int64_t ReadLineBuffered(BufferedFile& file, char* buffer, std::size_t bufferSize) {
    return file.ReadLine({buffer, bufferSize});
}

std::int64_t WriteLineBuffered(BufferedFile& file, std::string_view text) {
    return file.WriteLine(text);
}

std::int64_t WriteCharBuffered(BufferedFile& file, char c) {
    return file.WriteChar(c);
}

}  // namespace vantor::shell
