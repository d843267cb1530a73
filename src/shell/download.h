// Downloads of the data files the user asks for (the asteroid catalogue,
// the comet elements) over HTTP or HTTPS. A transfer is written beside its
// target under a temporary name and becomes the target only when it is
// complete: status 200, no transfer error, and as many bytes as the server
// announced. Anything else is an error with a reason, never a short file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vantor::shell {

struct TransferProgress {
    std::uint64_t bytes = 0;
    std::uint64_t total = 0;  // 0 when the server did not say
    double bytesPerSecond = 0.0;
    double secondsLeft = -1.0;  // negative when unknown
};

using TransferCallback = std::function<void(const TransferProgress&)>;

struct DownloadResult {
    bool ok = false;
    bool cancelled = false;
    long httpStatus = 0;
    std::uint64_t bytes = 0;
    std::string error;
};

DownloadResult DownloadToFile(std::string_view url, const std::filesystem::path& target,
                              const TransferCallback& progress = {}, std::stop_token stop = {},
                              long timeoutSeconds = 3600);

// "12.3 MB / 80.0 MB  2.1 MB/s  0:31 min": the progress line of the
// windows and the command line.
std::string FormatTransferProgress(const TransferProgress& p);

}  // namespace vantor::shell
