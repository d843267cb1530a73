// The planetary and lunar series files: the first byte picks the body (0..8
// a planet, else the Moon); an accepted series is evaluated, since the
// evaluators walk the tables without bounds checks of their own.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "memory_file.h"
#include "solar/series_evaluation.h"
#include "solar/series_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::solar;
    if (size < 1) return 0;
    static vantor::fuzz::MemoryFile file;
    const auto& path = file.Hold(data + 1, size - 1);
    if (data[0] < kPlanetCount) {
        const auto planet = static_cast<PlanetIndex>(data[0]);
        const auto result = ReadPlanetSeriesFile(path, "fuzz", planet);
        if (const auto* series = std::get_if<PlanetSeries>(&result)) {
            for (double t : {-30.0, 0.0, 0.24, 30.0})
                (void)EvaluatePlanetSeries(*series, planet, t);
        }
    } else {
        const auto result = ReadLunarSeriesFile(path, "fuzz");
        if (const auto* series = std::get_if<LunarSeries>(&result)) {
            for (double t : {-30.0, 0.0, 0.24, 30.0}) (void)EvaluateLunarSeries(*series, t);
        }
    }
    return 0;
}
