/*
 * Checks zone names against the TZif files of the tz directory and reads a zone's offset through
 * the C library by setting TZ for a moment. TimeZoneOffsetHours first calls IsKnownTimeZone, then
 * holds a ZoneGuard while localtime_r runs, so TZ is put back when it returns.
 */
#include "shell/time_zone.h"

#include "shell/data_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor::shell {
namespace {

std::filesystem::path ZoneDirectory() {
    if (const char* dir = std::getenv("TZDIR"); dir && *dir) return dir;
    return "/usr/share/zoneinfo";
}

bool IsZoneName(std::string_view zone) {
    // Only letters, digits and / _ - + are allowed, with no leading slash and no "..", so
    // "Europe/Berlin" passes and "../etc" fails before any file is opened.
    if (zone.empty() || zone.front() == '/' || zone.size() > 255) return false;
    for (char c : zone) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-' || c == '+';
        if (!plain) return false;
    }
    return zone.find("..") == std::string_view::npos;
}

// Sets TZ for the lifetime of the guard and puts the previous value back.
class ZoneGuard {
  public:
    // The leading colon is the POSIX form that makes TZ name a zone file rather than a rule
    // string; tzset makes the C library reread TZ.
    explicit ZoneGuard(std::string_view zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        hadValue_ = std::getenv("TZ") != nullptr;
        ::setenv("TZ", (":" + std::string(zone)).c_str(), 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (hadValue_) {
            ::setenv("TZ", saved_.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

  private:
    std::string saved_;
    bool hadValue_ = false;
};

}  // namespace

bool IsKnownTimeZone(std::string_view zone) {
    if (!IsZoneName(zone)) return false;
    // Zone files are a few kilobytes; only a regular file is looked into.
    std::string reason;
    const auto file = OpenDataFile(ZoneDirectory() / std::string(zone), 1 << 20, reason);
    char magic[4] = {};
    return file && std::fread(magic, 1, 4, file->stream.get()) == 4 &&
           std::memcmp(magic, "TZif", 4) == 0;
}

std::optional<double> TimeZoneOffsetHours(std::string_view zone, std::time_t at) {
    if (!IsKnownTimeZone(zone)) return std::nullopt;
    const ZoneGuard guard(zone);
    std::tm local{};
    if (::localtime_r(&at, &local) == nullptr) return std::nullopt;
    // tm_gmtoff is seconds east of Greenwich: 7200 gives 2.0 hours and 19800 gives 5.5.
    return local.tm_gmtoff / 3600.0;
}

}  // namespace vantor::shell
