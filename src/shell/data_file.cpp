/*
 * Opens files read from outside the program only when they are regular files no larger than a
 * caller's limit, then reads them whole or up to their first line. OpenDataFile opens the path
 * without blocking and checks the opened descriptor with IsPlausibleDataFile. Only after that does
 * it wrap the descriptor in a stdio stream, and every reader here starts from it.
 * RemoveStaleTemporaries clears the mkstemp leftovers of replacing writes.
 */
#include "shell/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace vantor::shell {
namespace {

// Opens without waiting for a writer (a FIFO would block an ordinary open),
// then makes the descriptor blocking again for the reads.
int OpenWithoutBlocking(const std::filesystem::path& path) {
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fd;
    const int flags = ::fcntl(fd, F_GETFL);
    // Only O_NONBLOCK is cleared; the other status flags stay as they are.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadAll(std::FILE* stream, void* into, std::size_t bytes) {
    return std::fread(into, 1, bytes, stream) == bytes;
}

}  // namespace

bool IsPlausibleDataFile(int fd, std::uint64_t largest, std::uint64_t& size, std::string& reason) {
    struct stat info {};
    // fstat on the open descriptor checks the very file that was opened, after any link was
    // followed, not a name that could change in between.
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        reason = "is a directory";
        // Each refusal sets errno as well as the reason, since BufferedFile::Open passes on only
        // errno.
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "is not a regular file";
        errno = EINVAL;
        return false;
    }
    size = static_cast<std::uint64_t>(info.st_size);
    if (size > largest) {
        reason = "is " + std::to_string(size) + " bytes, more than " + std::to_string(largest);
        errno = EFBIG;
        return false;
    }
    return true;
}

std::optional<OpenedDataFile> OpenDataFile(const std::filesystem::path& path, std::uint64_t largest,
                                           std::string& reason) {
    const int fd = OpenWithoutBlocking(path);
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    OpenedDataFile opened;
    if (!IsPlausibleDataFile(fd, largest, opened.size, reason)) {
        // close may change errno, so the check's errno is kept for the caller.
        const int error = errno;
        ::close(fd);
        errno = error;
        return std::nullopt;
    }
    // Once fdopen succeeds the stream's fclose owns the descriptor; until then every failure path
    // closes it itself.
    opened.stream = FileStream(::fdopen(fd, "rb"), std::fclose);
    if (!opened.stream) {
        reason = std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    return opened;
}

std::optional<std::vector<std::uint8_t>> ReadDataFile(const std::filesystem::path& path,
                                                      std::uint64_t largest, std::string& reason) {
    auto file = OpenDataFile(path, largest, reason);
    if (!file) return std::nullopt;
    // The buffer is sized from fstat's size, so exactly that many bytes are asked for.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size));
    // A file that shrinks while it is read is noticed here; one that grows
    // is read as far as its size said.
    if (!ReadAll(file->stream.get(), bytes.data(), bytes.size())) {
        // A short read without the error flag means the file ended before the size fstat reported.
        reason = std::ferror(file->stream.get()) ? std::strerror(errno) : "ended early";
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::uint64_t largest,
                                        std::string& reason) {
    auto file = OpenDataFile(path, largest, reason);
    if (!file) return std::nullopt;
    std::string text(static_cast<std::size_t>(file->size), '\0');
    if (!ReadAll(file->stream.get(), text.data(), text.size())) {
        reason = std::ferror(file->stream.get()) ? std::strerror(errno) : "ended early";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> ReadFirstLine(const std::filesystem::path& path, std::size_t longest,
                                         std::string& reason) {
    // No size limit is needed, since at most `longest` bytes are read.
    auto file = OpenDataFile(path, UINT64_MAX, reason);
    if (!file) return std::nullopt;
    std::string line;
    for (int c; line.size() < longest && (c = std::getc(file->stream.get())) != EOF;) {
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file->stream.get())) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    // Drops the CR of a CRLF line end: "abc\r\n" gives "abc".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int RemoveStaleTemporaries(const std::filesystem::path& target, int olderThanSeconds) {
    namespace fs = std::filesystem;
    const std::string prefix = target.filename().string() + ".";
    std::error_code error;
    // A target with no directory part is looked for in the current directory; a directory that
    // cannot be listed removes nothing.
    fs::directory_iterator entries(target.has_parent_path() ? target.parent_path() : ".", error);
    if (error) return 0;
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // mkstemp's six letters and digits after the target's name.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool suffix = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            suffix = suffix && std::isalnum(static_cast<unsigned char>(name[i]));
        // Only regular files that are not symbolic links are removed, never a directory or a link.
        if (!suffix || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
        const auto written = entry.last_write_time(error);
        // A file written within the last olderThanSeconds, or whose time cannot be read, is kept.
        if (error || now - written < std::chrono::seconds(olderThanSeconds)) continue;
        if (fs::remove(entry.path(), error)) ++removed;
    }
    return removed;
}

}  // namespace vantor::shell
