/*
 * Loads the DE404 series tables into gSeries from files under PROGDIR:Data/DE404, and can drop the
 * lunar table again. Each loader reads into a local value. It stores that value and sets its flag
 * only when the read succeeds, so a failure leaves gSeries as it was. LoadSeriesFiles runs only
 * the loaders whose flags are still false, planets first, and returns the first error it meets.
 */
#include "solar/state.h"

#include <string>

#include "shell/progdir.h"

namespace vantor::solar {
namespace {

// One text serves both as the path under PROGDIR: and as the name the reader puts in its error,
// e.g. a file name f becomes "Data/DE404/f".
std::string DisplayName(std::string_view fileName) {
    return "Data/DE404/" + std::string(fileName);
}

}  // namespace

std::optional<shell::DataFileError> LoadPlanetSeriesFiles() {
    std::array<PlanetSeries, kPlanetCount> planets;
    for (int i = 0; i < kPlanetCount; ++i) {
        const auto name = kPlanetSeriesConstants[static_cast<size_t>(i)].fileName;
        auto result = ReadPlanetSeriesFile(shell::ProgPath("PROGDIR:" + DisplayName(name)),
                                           DisplayName(name), static_cast<PlanetIndex>(i));
        // A failing planet ends the loop: the planets read before it are discarded and
        // planetsLoaded stays false.
        if (auto* error = std::get_if<shell::DataFileError>(&result)) return std::move(*error);
        planets[static_cast<size_t>(i)] = std::move(std::get<PlanetSeries>(result));
    }
    gSeries.planets = std::move(planets);
    gSeries.planetsLoaded = true;
    return std::nullopt;
}

std::optional<shell::DataFileError> LoadLunarSeriesFile() {
    auto result =
        ReadLunarSeriesFile(shell::ProgPath("PROGDIR:" + DisplayName(kLunarSeriesFileName)),
                            DisplayName(kLunarSeriesFileName));
    if (auto* error = std::get_if<shell::DataFileError>(&result)) return std::move(*error);
    gSeries.moon = std::move(std::get<LunarSeries>(result));
    gSeries.moonLoaded = true;
    return std::nullopt;
}

void FreeLunarSeries() {
    // Clearing the flag makes the next LoadSeriesFiles read the lunar file again.
    gSeries.moon = LunarSeries{};
    gSeries.moonLoaded = false;
}

std::optional<shell::DataFileError> LoadSeriesFiles() {
    if (!gSeries.planetsLoaded) {
        if (auto error = LoadPlanetSeriesFiles()) return error;
    }
    if (!gSeries.moonLoaded) {
        if (auto error = LoadLunarSeriesFile()) return error;
    }
    return std::nullopt;
}

}  // namespace vantor::solar
