/*
 * Gets a catalogue text either from a local file or by downloading it to a per-process work file,
 * then hands it to the asteroid conversion or the comet reader. Obtain makes the choice. WorkFile
 * removes the download and its ".part" companion when the installing function returns, whether or
 * not it succeeded. Two adapters turn download and file-reading progress into InstallProgress for
 * the one caller callback, tagged Download or Convert.
 */
#include "minor/install.h"

#include <unistd.h>

#include <chrono>

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;

// A downloaded file that is removed when the work is done.
class WorkFile {
  public:
    explicit WorkFile(fs::path path) : path_(std::move(path)) {}
    // Removal errors are ignored, so a file that was never downloaded, or a local source, costs
    // nothing here.
    ~WorkFile() {
        std::error_code ec;
        fs::remove(path_, ec);
        fs::remove(path_.string() + ".part", ec);
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Reading a file: its bytes over the time taken, as for a download.
ProgressCallback ConversionProgress(const InstallProgressCallback& progress) {
    if (!progress) return {};
    // Captured when the adapter is made, so the rate covers the whole reading. For example, 50 MB
    // of 200 MB after 10 s gives 5 MB/s and 30 s left.
    const auto start = std::chrono::steady_clock::now();
    return [progress, start](std::uint64_t done, std::uint64_t total) {
        InstallProgress p;
        p.phase = InstallPhase::Convert;
        p.transfer.bytes = done;
        p.transfer.total = total;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        p.transfer.bytesPerSecond = seconds > 0 ? done / seconds : 0.0;
        if (total > 0 && p.transfer.bytesPerSecond > 0) {
            // std::min keeps the unsigned subtraction from wrapping when done exceeds total.
            p.transfer.secondsLeft = (total - std::min(total, done)) / p.transfer.bytesPerSecond;
        }
        progress(p);
    };
}

shell::TransferCallback DownloadProgress(const InstallProgressCallback& progress) {
    if (!progress) return {};
    return [progress](const shell::TransferProgress& t) {
        progress(InstallProgress{InstallPhase::Download, t});
    };
}

// Downloads the source when it is an address; the path of the text to read.
std::optional<fs::path> Obtain(const CatalogueSource& source, const WorkFile& work,
                               const InstallProgressCallback& progress, std::stop_token stop,
                               long timeoutSeconds, std::string& error, bool& cancelled) {
    // A local file wins over any address, and no work file is written.
    if (source.file) return *source.file;
    if (source.url.empty()) {
        error = "no file and no address to install from";
        return std::nullopt;
    }
    std::error_code ec;
    // A failure to create the directory is ignored here; the download then reports it.
    fs::create_directories(work.Path().parent_path(), ec);
    const shell::DownloadResult got = shell::DownloadToFile(
        source.url, work.Path(), DownloadProgress(progress), stop, timeoutSeconds);
    if (!got.ok) {
        error = got.error;
        cancelled = got.cancelled;
        return std::nullopt;
    }
    return work.Path();
}

}  // namespace

InstallReport InstallAsteroidCatalogue(const CatalogueSource& source, const fs::path& orbits,
                                       const fs::path& workDirectory,
                                       const InstallProgressCallback& progress,
                                       std::stop_token stop, long timeoutSeconds) {
    InstallReport report;
    // The process id in the name keeps two processes sharing a work directory apart. The WorkFile
    // lives until the conversion below has finished reading it.
    const WorkFile work(workDirectory / ("astorb.dat.gz." + std::to_string(getpid())));
    const auto text =
        Obtain(source, work, progress, stop, timeoutSeconds, report.error, report.cancelled);
    if (!text) return report;
    return ConvertAsteroidCatalogue(*text, orbits, ConversionProgress(progress), stop);
}

CometImport FetchCometElements(const CatalogueSource& source, const fs::path& workDirectory,
                               const InstallProgressCallback& progress, std::stop_token stop,
                               long timeoutSeconds) {
    CometImport result;
    // A cancelled download is recorded only here: CometImport has no cancel flag and carries the
    // error text alone.
    bool cancelled = false;
    const WorkFile work(workDirectory / ("Soft00Cmt.txt." + std::to_string(getpid())));
    const auto text = Obtain(source, work, progress, stop, timeoutSeconds, result.error, cancelled);
    if (!text) return result;
    return ReadCometElements(*text);
}

}  // namespace vantor::minor
