// The planetary and lunar series files of Data/DE404: their names, the
// constants compiled in beside them, the in-memory tables, the argument-table
// grammar they share, and the readers that turn a file into tables. A file
// is only accepted whole: its header must account for every byte, and its
// argument table must be well formed and consume its coefficient arrays
// exactly, so that the evaluators can walk the tables without bounds checks.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/data_error.h"

namespace vantor::solar {

// The nine bodies of the planetary series. The Earth's series is evaluated
// like the others; what it holds (the Earth-Moon barycentre) is the position
// pipelines' business.
enum class PlanetIndex : int {
    Mercury,
    Venus,
    Earth,
    Mars,
    Jupiter,
    Saturn,
    Uranus,
    Neptune,
    Pluto
};
inline constexpr int kPlanetCount = 9;

constexpr int Index(PlanetIndex planet) {
    return static_cast<int>(planet);
}

// One arcsecond in radians, and a full circle in arcseconds.
inline constexpr double kRadiansPerArcsecond = 4.848136811095359e-06;
inline constexpr double kArcsecondsPerCircle = 1296000.0;

// Built-in constants of one planet's series: the mean argument of the planet
// (used by every planet's series), and the distance scale and the range of
// harmonic multipliers of the planet's own series.
struct PlanetSeriesConstants {
    std::string_view fileName;  // below Data/DE404
    double frequency;           // arcseconds per 10000 Julian years
    double phase;               // arcseconds at J2000
    double meanDistance;        // AU
    int lowestHarmonic;
    int highestHarmonic;
};

inline constexpr std::array<PlanetSeriesConstants, kPlanetCount> kPlanetSeriesConstants{{
    {"mercury.de404", 53810162868.8982, 908103.259872, 0.3870983098, -14, 11},
    {"venus.de404", 21066413643.3548, 655127.28306, 0.72332982, -14, 11},
    {"earth.de404", 12959774228.3429, 361679.244588, 1.0, -17, 12},
    {"mars.de404", 6890507749.3988, 1279558.798488, 1.53033488271, -24, 12},
    {"jupiter.de404", 1092566037.7991, 123665.467464, 5.2026032092, -16, 9},
    {"saturn.de404", 439960985.5372, 180278.79948, 9.55758135486, -18, 8},
    {"uranus.de404", 154248119.3933, 1130598.018396, 19.2184460618, -12, 9},
    {"neptune.de404", 78655032.0744, 1095655.195728, 30.1103868694, -9, 7},
    {"pluto.de404", 52272245.1795, 860492.1546, 39.54, -13, 13},
}};

// The multiple-angle table of the planet evaluator covers these multipliers;
// every planet's harmonic range lies inside.
inline constexpr int kLowestTabulatedHarmonic = -24;
inline constexpr int kHighestTabulatedHarmonic = 15;

inline constexpr std::string_view kLunarSeriesFileName = "moon.de404";
// Lunar arguments are numbered 1..14 in the tables (see lunar_series.h).
inline constexpr int kLunarArgumentCount = 14;
// The distance scale of the lunar radius series, AU.
inline constexpr double kLunarMeanDistance = 0.00257356868953;

struct CompiledPlanetSeries;
struct CompiledLunarSeries;

// One planet's series as the file holds it. An empty coefficient array is a
// coordinate the series does not feed (it stays at zero). The reader also
// prepares the series for evaluation (solar/series_program.h); a series put
// together by hand has no prepared form and is prepared at each evaluation.
struct PlanetSeries {
    std::vector<double> longitude;  // arcseconds
    std::vector<double> latitude;   // arcseconds
    std::vector<double> radius;     // relative, arcsecond scale
    std::vector<int8_t> arguments;
    std::shared_ptr<const CompiledPlanetSeries> compiled;  // of the four above
};

// The lunar series: longitude and radius share one argument table, latitude
// has its own. The file's integer coefficients (units of 0.0001″) are
// converted once on loading; they are held as doubles because the largest
// (the main terms, above 2^24) would lose their last digits as floats.
struct LunarSeries {
    std::vector<double> longitude;
    std::vector<double> radius;
    std::vector<int8_t> longitudeRadiusArguments;
    std::vector<double> latitude;
    std::vector<int8_t> latitudeArguments;
    std::shared_ptr<const CompiledLunarSeries> compiled;  // of the five above
};

// The argument-table grammar (signed bytes): P, the degree of the leading
// polynomial; then terms, each np, np pairs (harmonic j, argument number m,
// 1-based), and nt, the degree of the term's polynomial; a negative np ends
// the table. The polynomial takes P + 1 coefficients from each array the
// table feeds, each term 2(nt + 1). An empty table is a series without terms.
struct ArgumentLimits {
    int argumentCount;   // m must lie in 1..argumentCount
    int lowestHarmonic;  // j must lie in lowestHarmonic..highestHarmonic
    int highestHarmonic;
};

struct ArgumentTableCheck {
    size_t coefficients = 0;  // per fed array, when the table is well formed
    int lowestHarmonic = 0;   // the extreme multipliers the terms use
    int highestHarmonic = 0;
    std::string fault;  // empty when the table is well formed

    bool Ok() const { return fault.empty(); }
};

ArgumentTableCheck CheckArgumentTable(std::span<const int8_t> table, const ArgumentLimits& limits);

ArgumentLimits PlanetArgumentLimits(PlanetIndex planet);
ArgumentLimits LunarArgumentLimits();

// Reads one series file. displayName is the name the user sees in the error,
// "Data/DE404/earth.de404"; the error's detail says what was wrong.
std::variant<PlanetSeries, shell::DataFileError> ReadPlanetSeriesFile(
    const std::filesystem::path& path, std::string_view displayName, PlanetIndex planet);
std::variant<LunarSeries, shell::DataFileError> ReadLunarSeriesFile(
    const std::filesystem::path& path, std::string_view displayName);

}  // namespace vantor::solar
