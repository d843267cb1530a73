#include "minor/state.h"

#include <algorithm>
#include <limits>

#include "minor/close_approaches.h"
#include "minor/orbital_motion.h"
#include "shell/progdir.h"
#include "solar/positions.h"

namespace vantor::minor {
namespace {

// An observer standing on a body of the orbit database.
std::optional<astro::Vector3> MinorBodyLocator(int index, double centuriesTT) {
    if (index < 0 || static_cast<std::size_t>(index) >= gOrbitDatabase.records.size()) {
        return std::nullopt;
    }
    const auto orbit = PreparedOrbit::Prepare(gOrbitDatabase.records[std::size_t(index)]);
    if (!orbit) return std::nullopt;
    return orbit->PositionAt(astro::kJulianDayJ2000 + centuriesTT * astro::kDaysPerJulianCentury);
}

}  // namespace

std::filesystem::path OrbitDirectory() {
    return shell::ProgPath("PROGDIR:Data/Orbits");
}

std::filesystem::path CloseApproachFile() {
    return shell::ProgPath("PROGDIR:User/pha.data");
}

std::filesystem::path CometFile() {
    return OrbitDirectory() / "comets.data";
}

std::string LoadOrbitDatabase() {
    DatabaseLoad load = LoadOrbitDatabase(OrbitDirectory());
    if (!load.error.empty()) return load.error;
    ReplaceOrbitDatabase(std::move(load.database));
    return {};
}

void ReplaceOrbitDatabase(OrbitDatabase database) {
    gOrbitDatabase = std::move(database);
    ++gOrbitDatabaseGeneration;
    solar::SetObserverLocator(solar::ObjectKind::MinorBody, MinorBodyLocator);
}

std::vector<OrbitDataDisk> CloseApproachCandidates(double maxKm) {
    // The file stands for the database it was selected from: newer orbit
    // files make it stale, and so does a database replaced in memory since
    // this run first used it.
    static uint64_t fileGeneration = 0;
    const auto pha = CloseApproachFile();
    const bool sameDatabase = fileGeneration == 0 || fileGeneration == gOrbitDatabaseGeneration;
    if (maxKm <= kDefaultApproachKm && sameDatabase &&
        CloseApproachFileIsCurrent(pha, OrbitDirectory())) {
        OrbitFileContents contents = ReadOrbitFile(pha);
        if (contents.error.empty()) {
            fileGeneration = gOrbitDatabaseGeneration;
            return std::move(contents.records);
        }
    }
    const double selectFor = std::max(maxKm, kDefaultApproachKm);
    std::vector<OrbitDataDisk> selected = SelectApproachCandidates(gOrbitDatabase, selectFor);
    if (selectFor == kDefaultApproachKm) {
        std::error_code ec;
        std::filesystem::create_directories(pha.parent_path(), ec);
        // A file that could not be written no longer speaks for any database.
        fileGeneration = SaveOrbitFile(pha, selected).empty()
                             ? gOrbitDatabaseGeneration
                             : std::numeric_limits<uint64_t>::max();
    }
    return selected;
}

}  // namespace vantor::minor
