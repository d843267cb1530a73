// The minor-body module's global records, in one place: the orbit database
// the chart, the commands and the windows read, and the settings of the
// downloads. The database is replaced as a whole (after an installation or
// an import), never edited in place while a redraw may read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "minor/orbit_database.h"

namespace vantor::minor {

struct DownloadSettings {
    // Lowell Observatory's asteroid orbit file and the Minor Planet Center's
    // comet elements.
    std::string asteroidCatalogueUrl = "https://ftp.lowell.edu/pub/elgb/astorb.dat.gz";
    std::string cometElementsUrl =
        "https://www.minorplanetcenter.net/iau/Ephemerides/Comets/Soft00Cmt.txt";
    long timeoutSeconds = 3600;  // the whole transfer
};

inline OrbitDatabase gOrbitDatabase;
inline DownloadSettings gDownloads;
// Counts the replacements of gOrbitDatabase, so that what is derived from
// it (the chart's candidates) knows when to start again.
inline std::uint64_t gOrbitDatabaseGeneration = 0;

// "PROGDIR:Data/Orbits", "PROGDIR:User/pha.data" and the file the comet
// import writes.
std::filesystem::path OrbitDirectory();
std::filesystem::path CloseApproachFile();
std::filesystem::path CometFile();

// Reads the orbit database of the program directory into gOrbitDatabase
// (and lets an observer stand on a minor body). Returns an error text,
// empty on success; a missing directory is an empty database.
std::string LoadOrbitDatabase();

// Makes `database` the orbit database (after a load on a worker thread).
void ReplaceOrbitDatabase(OrbitDatabase database);

// The bodies a close-approach search follows within `maxKm`: pha.data while
// it is current and the distance is the usual one (or less), otherwise a
// fresh selection from gOrbitDatabase (saved as pha.data when it is for the
// usual distance; a list that cannot be saved is only slower next time).
std::vector<OrbitDataDisk> CloseApproachCandidates(double maxKm);

}  // namespace vantor::minor
