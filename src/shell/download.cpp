/*
 * Downloads one http or https address into a file with libcurl, reporting progress and honouring a
 * stop request. Body bytes go to target + ".part" through WriteBody. Meanwhile OnProgress checks
 * the stop token and passes throttled figures to the caller; both callbacks share one
 * TransferState. The part file is renamed onto the target only after the transfer, the file's
 * close, the status and the length all check out, and it is deleted otherwise.
 */
#include "shell/download.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vantor::shell {
namespace {

// Lives on DownloadToFile's stack for the whole perform call; both callbacks reach it through
// their user pointer.
struct TransferState {
    std::FILE* file = nullptr;
    bool writeFailed = false;
    std::uint64_t bytes = 0;
    const TransferCallback* progress = nullptr;
    std::stop_token stop;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastReport{};
    bool cancelled = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    const size_t n = size * count;
    // A short return to libcurl ends the transfer with a write error; writeFailed marks it as the
    // disk's failure rather than the network's.
    if (std::fwrite(data, 1, n, state->file) != n) {
        state->writeFailed = true;
        return 0;  // aborts the transfer
    }
    state->bytes += n;
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    // Checked on every progress call, so a stop takes effect even while no report is due.
    if (state->stop.stop_requested()) {
        state->cancelled = true;
        return 1;  // aborts the transfer
    }
    const auto clock = std::chrono::steady_clock::now();
    if (state->progress && *state->progress &&
        clock - state->lastReport >= std::chrono::milliseconds(100)) {
        state->lastReport = clock;
        TransferProgress p;
        p.bytes = static_cast<std::uint64_t>(now);
        p.total = total > 0 ? static_cast<std::uint64_t>(total) : 0;
        const double seconds = std::chrono::duration<double>(clock - state->start).count();
        // This is the average rate since the start, not the current speed. For example, 5,000,000
        // of 20,000,000 bytes after 2 s give 2,500,000 B/s, and 15,000,000 / 2,500,000 = 6 s left.
        p.bytesPerSecond = seconds > 0 ? p.bytes / seconds : 0.0;
        if (p.total > 0 && p.bytesPerSecond > 0) {
            // min keeps the unsigned subtraction from wrapping when more bytes arrive than were
            // announced.
            p.secondsLeft = (p.total - std::min(p.total, p.bytes)) / p.bytesPerSecond;
        }
        (*state->progress)(p);
    }
    return 0;
}

// Decimal units: 1,500,000 gives "1.5 MB", and 999 gives "999 bytes".
std::string Bytes(double n) {
    char text[32];
    if (n >= 1e9) {
        std::snprintf(text, sizeof text, "%.2f GB", n / 1e9);
    } else if (n >= 1e6) {
        std::snprintf(text, sizeof text, "%.1f MB", n / 1e6);
    } else if (n >= 1e3) {
        std::snprintf(text, sizeof text, "%.1f kB", n / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f bytes", n);
    }
    return text;
}

}  // namespace

DownloadResult DownloadToFile(std::string_view url, const std::filesystem::path& target,
                              const TransferCallback& progress, std::stop_token stop,
                              long timeoutSeconds) {
    DownloadResult result;
    // A function-local static runs curl_global_init once, on the first call; a failed init makes
    // this and every later call fail.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(initialised ? curl_easy_init() : nullptr,
                                                curl_easy_cleanup);
    if (!curl) {
        result.error = "the transfer library cannot be started";
        return result;
    }
    // The target itself is untouched until the final rename, so a failed download leaves any
    // previous copy as it was.
    const std::filesystem::path partial = target.string() + ".part";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(partial.c_str(), "wb"),
                                                         std::fclose);
    if (!file) {
        result.error = partial.string() + ": " + std::strerror(errno);
        return result;
    }
    TransferState state;
    state.file = file.get();
    state.progress = &progress;
    state.stop = stop;
    char errorText[CURL_ERROR_SIZE] = "";
    const std::string address(url);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    // Both the first request and every redirect are held to http and https, with at most five
    // redirects.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds);
    // A stalled connection is given up after a minute below 1 byte/s.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // An error status does not stop the transfer; the status is checked afterwards, and the body
    // is then deleted.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Vantor/0.1");
    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_off_t announced = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    result.bytes = state.bytes;
    // Closed before the checks so that an error while flushing buffered data still counts as a
    // failed write.
    const bool closed = std::fclose(file.release()) == 0;

    const auto fail = [&](std::string why) {
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        result.error = std::move(why);
        return result;
    };
    // A stop or a failed write also makes curl_easy_perform return an error code. Cancellation and
    // write failure are therefore tested before that code, so each is reported as what it was.
    if (state.cancelled) {
        result.cancelled = true;
        return fail("cancelled");
    }
    if (state.writeFailed || !closed) return fail(partial.string() + ": write failed");
    if (code != CURLE_OK) {
        return fail(std::string("transfer failed: ") +
                    (errorText[0] ? errorText : curl_easy_strerror(code)));
    }
    if (result.httpStatus != 200) {
        return fail("the server answered " + std::to_string(result.httpStatus) + " for " + address);
    }
    // announced is -1 when the server gave no length; then any byte count is accepted.
    if (announced >= 0 && static_cast<std::uint64_t>(announced) != state.bytes) {
        return fail("transfer incomplete: " + std::to_string(state.bytes) + " of " +
                    std::to_string(announced) + " bytes");
    }
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) return fail("cannot move the download to " + target.string() + ": " + ec.message());
    result.ok = true;
    return result;
}

// With the figures above this gives "5.0 MB / 20.0 MB  2.5 MB/s  0:06 min left"; a negative
// secondsLeft leaves out the time.
std::string FormatTransferProgress(const TransferProgress& p) {
    std::string text = Bytes(double(p.bytes));
    if (p.total > 0) text += " / " + Bytes(double(p.total));
    text += "  " + Bytes(p.bytesPerSecond) + "/s";
    if (p.secondsLeft >= 0) {
        const long s = std::lround(p.secondsLeft);
        char left[64];
        std::snprintf(left, sizeof left, "  %ld:%02ld min left", s / 60, s % 60);
        text += left;
    }
    return text;
}

}  // namespace vantor::shell
