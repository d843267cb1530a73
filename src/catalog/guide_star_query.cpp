/*
 * Builds a guide-star request for a chart field, fetches it with libcurl and turns the
 * tab-separated reply into star records. QueryGuideStars joins the service address with the path
 * from GuideStarRequestPath. It collects the body through WriteReply into one string capped at
 * kLargestReply and hands it to ParseGuideStarReply. The parser splits lines with SplitTabs and
 * reads numbers with Number. It takes magnitude positions from the first header line or the
 * default layout, and returns positions in radians with magnitudes in tenths. A failed transfer
 * gives an error text and no list; a successful reply with no objects gives an empty list.
 */
#include "catalog/guide_star_query.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

namespace vantor::catalog {
namespace {

constexpr double kRadiansToArcminutesTwoThirds = 2291.831181;  // 10800/pi * 2/3
constexpr double kHoursPerRadian = 12.0 / std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr size_t kLargestReply = 16 * 1024 * 1024;

// The magnitude columns of the reply, most wanted first, and where the
// service's documented layout puts them when a reply has no header line.
constexpr std::array<std::string_view, 4> kMagnitudeColumns{"vmag", "fmag", "jmag", "nmag"};
constexpr std::array<size_t, 4> kDefaultMagnitudeColumns{14, 10, 12, 16};

// Splits at every tab and keeps empty fields, so "a\t\tb" gives three columns and an empty line
// gives one empty column; column positions therefore stay fixed even when fields are blank.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> columns;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        columns.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return columns;
}

// A number is accepted only when the whole text parses, after trimming blanks and one leading '+':
// " +12.5 " gives 12.5, while "12.5x", an empty field or "inf" give none. This is how header and
// damaged lines are told apart from data.
std::optional<double> Number(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string Lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.front())))
        out.erase(out.begin());
    return out;
}

bool PlausibleMagnitude(double m) {
    return m > -5.0 && m < 30.0;
}

// libcurl write callback: returning 0 instead of the bytes offered makes libcurl stop with a write
// error, so an oversized body ends as a failed transfer rather than a cut-off parse.
size_t WriteReply(char* data, size_t size, size_t count, void* target) {
    auto* reply = static_cast<std::string*>(target);
    const size_t bytes = size * count;
    if (reply->size() + bytes > kLargestReply) return 0;  // ends the transfer
    reply->append(data, bytes);
    return bytes;
}

}  // namespace

std::string GuideStarRequestPath(double rightAscension, double declination, double fieldOfView,
                                 double faintLimit) {
    // Right ascension in tenths of a second of time, declination in whole
    // arcseconds, each rounded once so that 59.96 s becomes the next minute.
    double ra = std::fmod(rightAscension, 2 * std::numbers::pi);
    if (ra < 0) ra += 2 * std::numbers::pi;
    // Example: 1.0 rad is 3.8197 h, 137510 tenths of a second after rounding, printed as
    // 03:49:11.0; an angle just under 2 pi rounds to 864000 tenths and the modulo wraps it to
    // 00:00:00.0.
    long tenths = std::lround(ra * kHoursPerRadian * 36000.0) % (24L * 36000);
    const long hours = tenths / 36000, minutes = tenths / 600 % 60;
    const double seconds = (tenths % 600) / 10.0;
    const double dec = std::clamp(declination, -std::numbers::pi / 2, std::numbers::pi / 2);
    const long arcseconds = std::lround(std::fabs(dec) * kDegreesPerRadian * 3600.0);
    // The sign is written on its own: a declination of -0 degrees 30' keeps it.
    const char* sign = dec < 0 && arcseconds > 0 ? "-" : "";
    // Whole arcminutes, at least 1: a field of 0.01 rad gives 22.9, so 23; the faint limit below
    // is floored and kept at 0 or above, so 12.7 gives 12.
    const long radius = std::max(1L, std::lround(fieldOfView * kRadiansToArcminutesTwoThirds));
    const long limit = std::max(0L, std::lround(std::floor(faintLimit)));
    char path[256];
    std::snprintf(
        path, sizeof path,
        "/cgi-bin/gsc22query.exe?ra=%02ld:%02ld:%04.1f&dec=%s%02ld:%02ld:%02ld&r1=0&r2=%ld"
        "&m1=0.0&m2=%ld&n=%d&submit2=Submit+Request",
        hours, minutes, seconds, sign, arcseconds / 3600, arcseconds / 60 % 60, arcseconds % 60,
        radius, limit, kGuideStarQueryLimit);
    return path;
}

std::vector<GuideStarRecord> ParseGuideStarReply(std::string_view reply) {
    std::vector<GuideStarRecord> stars;
    // The defaults stand until a header names the columns; a header without one of the names keeps
    // that default, and a name that appears twice takes its later column.
    std::array<size_t, 4> magnitudeColumns = kDefaultMagnitudeColumns;
    bool headerSeen = false;
    for (size_t start = 0; start < reply.size() && stars.size() < kGuideStarQueryLimit;) {
        size_t end = reply.find('\n', start);
        if (end == std::string_view::npos) end = reply.size();
        std::string_view line = reply.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("[EOD]")) break;
        const auto columns = SplitTabs(line);
        if (columns.size() < 3) continue;
        const auto ra = Number(columns[1]), dec = Number(columns[2]);
        if (!ra || !dec) {
            // A header names the columns: find the magnitudes by name.
            if (!headerSeen) {
                for (size_t k = 0; k < kMagnitudeColumns.size(); ++k) {
                    for (size_t c = 0; c < columns.size(); ++c) {
                        if (Lowercase(columns[c]) == kMagnitudeColumns[k]) magnitudeColumns[k] = c;
                    }
                }
                headerSeen = true;
            }
            continue;
        }
        if (*ra < 0 || *ra > 360 || *dec < -90 || *dec > 90) continue;
        std::optional<double> magnitude;
        for (size_t c : magnitudeColumns) {
            if (c >= columns.size()) continue;
            const auto m = Number(columns[c]);
            if (m && PlausibleMagnitude(*m)) {
                magnitude = m;
                break;
            }
        }
        if (!magnitude) continue;
        // Degrees become radians narrowed to float, and the magnitude is stored in tenths: 12.34
        // becomes 123.
        stars.push_back({static_cast<float>(*ra / kDegreesPerRadian),
                         static_cast<float>(*dec / kDegreesPerRadian),
                         static_cast<int16_t>(std::lround(*magnitude * 10.0))});
    }
    // Stars in the same tenth of a magnitude are ordered by right ascension; stable_sort keeps the
    // reply's order where both are equal.
    std::stable_sort(
        stars.begin(), stars.end(), [](const GuideStarRecord& a, const GuideStarRecord& b) {
            return a.mag10 != b.mag10 ? a.mag10 < b.mag10 : a.rightAscension < b.rightAscension;
        });
    return stars;
}

GuideStarQueryResult QueryGuideStars(std::string_view serviceUrl, double rightAscension,
                                     double declination, double fieldOfView, double faintLimit,
                                     long timeoutSeconds) {
    GuideStarQueryResult result;
    std::string url(serviceUrl);
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += GuideStarRequestPath(rightAscension, declination, fieldOfView, faintLimit);

    // A function-local static is initialised once, on the first call; if that set-up failed, every
    // later call reports the error below without retrying.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(initialised ? curl_easy_init() : nullptr,
                                                curl_easy_cleanup);
    if (!curl) {
        result.error = "the transfer library cannot be started";
        return result;
    }
    std::string reply;
    char message[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // An HTTP status of 400 or above counts as a failure, so an error page is never parsed as a
    // reply.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteReply);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        result.error = message[0] ? message : curl_easy_strerror(code);
        return result;
    }
    // stars is set even when the reply held no objects, which tells success with no stars from a
    // failure.
    result.stars = ParseGuideStarReply(reply);
    return result;
}

}  // namespace vantor::catalog
