// Installing the asteroid catalogue and importing the comet elements, from a
// file the user picked or from the network: the download (complete or an
// error), then the conversion of minor/asteroid_catalogue.h or
// minor/comet_elements.h. Both run on a worker thread in the desktop, with a
// progress callback and a stop token; nothing they do touches the orbit
// database in memory, which the caller reloads when they report success.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "minor/asteroid_catalogue.h"
#include "minor/comet_elements.h"
#include "shell/download.h"

namespace vantor::minor {

// A local file, or else the address to download from.
struct CatalogueSource {
    std::optional<std::filesystem::path> file;
    std::string url;
};

enum class InstallPhase { Download, Convert };

struct InstallProgress {
    InstallPhase phase = InstallPhase::Download;
    shell::TransferProgress transfer;  // bytes of the download or of the file read
};

using InstallProgressCallback = std::function<void(const InstallProgress&)>;

// Downloads (into workDirectory, removed afterwards) or takes the file, and
// converts it into the asteroid files of orbitsDirectory.
InstallReport InstallAsteroidCatalogue(const CatalogueSource& source,
                                       const std::filesystem::path& orbitsDirectory,
                                       const std::filesystem::path& workDirectory,
                                       const InstallProgressCallback& progress = {},
                                       std::stop_token stop = {}, long timeoutSeconds = 3600);

// Downloads or reads the comet elements; the records are the caller's to
// keep (the command line saves them as the comet file, the orbit-database
// window appends them to its list).
CometImport FetchCometElements(const CatalogueSource& source,
                               const std::filesystem::path& workDirectory,
                               const InstallProgressCallback& progress = {},
                               std::stop_token stop = {}, long timeoutSeconds = 600);

}  // namespace vantor::minor
