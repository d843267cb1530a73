/*
 * Stores small named settings as one file each under a per-user configuration directory, and reads
 * them back as text or as numbers. EnvironmentVariablePath checks a name and maps it to a file
 * below EnvironmentDirectory. The getters read at most the first 255 bytes of that file's first
 * line through ReadFirstLine. The setter first creates any missing parent directories, then writes
 * a temporary file beside the target and renames it over the target. No state is kept between
 * calls, so each call looks up the process environment afresh.
 */
#include "shell/environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "shell/data_file.h"

namespace vantor::shell {
namespace {

// The longest value read back, the 256-byte buffer of a variable less its
// terminating zero.
constexpr std::size_t kLargestEnvironmentValue = 255;

// Loops because write may take fewer bytes than asked. It retries after EINTR, and on any other
// error it returns false with errno left as write set it.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the target.
bool ReplaceFile(const std::filesystem::path& target, std::string_view content) {
    // mkstemp needs a writable buffer, hence the std::string: it replaces the six X's and creates
    // the file. The file sits in the target's directory, so the later rename stays within one file
    // system.
    std::string temporary = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // The umask can only be read by setting it, so it is set to 0 and put back at once. fchmod
    // then gives the file the mode a plain create would: for example, mask 022 gives 0644 instead
    // of mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
    // Saved now because close, rename and unlink may overwrite errno.
    int error = errno;
    // close runs even after a failed write, and a failing close also counts as failure, since a
    // write error can first show up there.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        // The latest errno is preferred and the saved one is used when it is 0. errno is set again
        // after unlink so that the caller sees the reason for the failure, not unlink's.
        error = errno != 0 ? errno : error;
        ::unlink(temporary.c_str());
        errno = error;
    }
    return ok;
}

}  // namespace

// XDG_CONFIG_HOME counts only when it is absolute, so an empty or relative value falls through to
// HOME. For example, /cfg gives /cfg/vantor/env, and HOME=/home/u gives
// /home/u/.config/vantor/env.
std::filesystem::path EnvironmentDirectory() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return std::filesystem::path(config) / "vantor" / "env";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".config" / "vantor" / "env";
    }
    return {};
}

std::optional<std::filesystem::path> EnvironmentVariablePath(std::string_view name) {
    // A NUL byte is refused because system calls would cut the path at it.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = name;
    // Walks the slash-separated parts. "VT3/Toolbar" passes. "VT3//x", "a/../b" and "VT3/" (whose
    // last part is empty) are refused.
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    const std::filesystem::path directory = EnvironmentDirectory();
    if (directory.empty()) return std::nullopt;
    // A name with slashes lands in a subdirectory, so "VT3/Toolbar" becomes
    // <directory>/VT3/Toolbar.
    return directory / std::filesystem::path(name);
}

std::optional<std::string> GetEnvironmentVariable(std::string_view name) {
    const auto path = EnvironmentVariablePath(name);
    if (!path) return std::nullopt;
    // A value is one short line; only that much is read, whatever the
    // file has grown to.
    std::string reason;
    return ReadFirstLine(*path, kLargestEnvironmentValue, reason);
}

// A buffer of n bytes gets at most n-1 characters plus the terminator. For example, "1024x768" in
// 5 bytes gives "1024" and returns 4. An empty buffer gets nothing written: it returns 0 when the
// variable exists and -1 when it does not.
int GetEnvironmentVariable(std::string_view name, std::span<char> buffer) {
    const auto text = GetEnvironmentVariable(name);
    if (!text) {
        if (!buffer.empty()) buffer[0] = '\0';
        return -1;
    }
    if (buffer.empty()) return 0;
    const std::size_t length = std::min(text->size(), buffer.size() - 1);
    std::copy_n(text->begin(), length, buffer.begin());
    buffer[length] = '\0';
    return static_cast<int>(length);
}

bool SetEnvironmentVariable(std::string_view name, std::string_view value) {
    const auto path = EnvironmentVariablePath(name);
    if (!path) {
        // An unusable name is reported as EINVAL, so callers read errno the same way as after a
        // failed write.
        errno = EINVAL;
        return false;
    }
    std::error_code error;
    // Creates env and any subdirectory such as VT3; directories that already exist are no error.
    std::filesystem::create_directories(path->parent_path(), error);
    if (error) {
        errno = error.value();
        return false;
    }
    return ReplaceFile(*path, value);
}

std::optional<int> GetEnvironmentNumber(std::string_view name) {
    const auto text = GetEnvironmentVariable(name);
    if (!text) return std::nullopt;
    return TextToInteger(*text);
}

// Example: "  -42abc" skips the blanks, takes the sign, stops at 'a', and gives -42. "+7" gives 7,
// and "x" or "" give 0.
int TextToInteger(std::string_view text) {
    std::size_t i = 0;
    // The C library's white space: blank, tab, line feed, vertical tab, form feed, return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at INT_MAX+1 keeps the long long from overflowing however many digits follow.
        // After negation it is exactly INT_MIN, so "-99999999999" gives INT_MIN and "99999999999"
        // clamps to INT_MAX.
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace vantor::shell
