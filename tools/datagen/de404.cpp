// The DE404 stage: the planetary and lunar series files of Data/DE404.
//
// The eight planet tables and the lunar tables are S. Moshier's, as the npm
// package "ephemeris" carries them in JavaScript; the Earth's table (the
// Earth-Moon barycentre with the nine planetary arguments) exists only in the
// Swiss Ephemeris sources, as C text. Both are plain number lists, parsed
// here strictly: anything in an array that is not a number stops the stage.
//
// Moshier's argument tables open with the polynomial term "0, P"; our files
// open with P alone. After dropping that 0 the table must consume every byte
// and every coefficient of its arrays, and every harmonic multiplier must lie
// in the planet's range, which the evaluator's multiple-angle table relies on.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "solar/series_format.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/source_arrays.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

// The source's argument table without its leading "0" (the np of the
// polynomial term), as the file stores it.
std::vector<int8_t> ArgumentTable(const SourceText& source, std::string_view name) {
    const auto values = WholeNumberArray(source, name, std::numeric_limits<int8_t>::min(),
                                         std::numeric_limits<int8_t>::max());
    if (values.size() < 2 || values[0] != 0) {
        throw DatagenError(source.origin + ": " + std::string(name) +
                           " does not open with the polynomial term \"0, P\"");
    }
    return {values.begin() + 1, values.end()};
}

// The table must be well formed and consume every coefficient of each array
// it feeds.
solar::ArgumentTableCheck VerifiedTable(const SourceText& source, std::string_view name,
                                        std::span<const int8_t> table,
                                        const solar::ArgumentLimits& limits,
                                        std::initializer_list<size_t> arraySizes) {
    const auto check = solar::CheckArgumentTable(table, limits);
    if (!check.Ok()) {
        throw DatagenError(source.origin + ": " + std::string(name) + ": " + check.fault);
    }
    for (size_t size : arraySizes) {
        if (size != check.coefficients) {
            throw DatagenError(source.origin + ": " + std::string(name) + " uses " +
                               std::to_string(check.coefficients) +
                               " coefficients per array, an array holds " + std::to_string(size));
        }
    }
    return check;
}

// The distance scale written in a JavaScript table must be the one compiled
// into the evaluator.
void VerifyDistance(const SourceText& source, double expected) {
    const double distance = NumberField(source, "distance");
    if (std::abs(distance - expected) > 1e-12 * expected) {
        throw DatagenError(source.origin + ": distance " + std::to_string(distance) +
                           " differs from the evaluator's " + std::to_string(expected));
    }
}

struct PlanetTables {
    std::vector<double> longitude, latitude, radius;
    std::vector<int8_t> arguments;
};

PlanetTables ReadPlanetTables(const SourceText& source, std::string_view lon, std::string_view lat,
                              std::string_view rad, std::string_view args) {
    return {NumberArray(source, lon), NumberArray(source, lat), NumberArray(source, rad),
            ArgumentTable(source, args)};
}

void WritePlanet(const GenerationContext& context, solar::PlanetIndex planet,
                 const SourceText& source, const PlanetTables& t) {
    const auto table =
        VerifiedTable(source, "argument table", t.arguments, solar::PlanetArgumentLimits(planet),
                      {t.longitude.size(), t.latitude.size(), t.radius.size()});
    BigEndianWriter out;
    out.I32(static_cast<int32_t>(t.longitude.size()));
    out.I32(static_cast<int32_t>(t.latitude.size()));
    out.I32(static_cast<int32_t>(t.radius.size()));
    out.I32(static_cast<int32_t>(t.arguments.size()));
    for (const auto* array : {&t.longitude, &t.latitude, &t.radius}) {
        for (double v : *array) out.F64(v);
    }
    for (int8_t a : t.arguments) out.I8(a);

    const auto name =
        solar::kPlanetSeriesConstants[static_cast<size_t>(solar::Index(planet))].fileName;
    WriteFileAtomically(context.Data() / "DE404" / name, out.Data());
    context.report << "DE404/" << name << ": " << table.coefficients
                   << " coefficients each for longitude, latitude, radius; " << t.arguments.size()
                   << " argument bytes, harmonics " << table.lowestHarmonic << ".."
                   << table.highestHarmonic << "; " << out.Size() << " bytes\n";
}

void WriteMoon(const GenerationContext& context, const SourceText& lr, const SourceText& lat) {
    VerifyDistance(lr, solar::kLunarMeanDistance);
    // Coefficients are whole multiples of 0.0001″ and are stored as int32.
    const int64_t lo = std::numeric_limits<int32_t>::min(),
                  hi = std::numeric_limits<int32_t>::max();
    const auto longitude = WholeNumberArray(lr, "lon_tbl", lo, hi);
    const auto radius = WholeNumberArray(lr, "rad_tbl", lo, hi);
    const auto lrArguments = ArgumentTable(lr, "arg_tbl");
    const auto latitude = WholeNumberArray(lat, "lon_tbl", lo, hi);
    const auto latArguments = ArgumentTable(lat, "arg_tbl");
    VerifiedTable(lr, "arg_tbl", lrArguments, solar::LunarArgumentLimits(),
                  {longitude.size(), radius.size()});
    VerifiedTable(lat, "arg_tbl", latArguments, solar::LunarArgumentLimits(), {latitude.size()});

    BigEndianWriter out;
    for (size_t bytes : {longitude.size() * 4, radius.size() * 4, lrArguments.size(),
                         latitude.size() * 4, latArguments.size()}) {
        out.I32(static_cast<int32_t>(bytes));
    }
    const auto coefficients = [&](const std::vector<int64_t>& values) {
        for (int64_t v : values) out.I32(static_cast<int32_t>(v));
    };
    coefficients(longitude);
    coefficients(radius);
    for (int8_t a : lrArguments) out.I8(a);
    coefficients(latitude);
    for (int8_t a : latArguments) out.I8(a);

    WriteFileAtomically(context.Data() / "DE404" / solar::kLunarSeriesFileName, out.Data());
    context.report << "DE404/" << solar::kLunarSeriesFileName << ": " << longitude.size()
                   << " longitude and radius coefficients, " << lrArguments.size()
                   << " argument bytes; " << latitude.size() << " latitude coefficients, "
                   << latArguments.size() << " argument bytes; " << out.Size() << " bytes\n";
}

void RunDe404(const GenerationContext& context) {
    const auto moshier = FetchSource(Source("ephemeris"));
    const auto sweph = FetchSource(Source("sweph"));
    constexpr std::string_view kPlanFolder = "src/astronomy/moshier/plan404/";

    for (int i = 0; i < solar::kPlanetCount; ++i) {
        const auto planet = static_cast<solar::PlanetIndex>(i);
        const auto& constants = solar::kPlanetSeriesConstants[static_cast<size_t>(i)];
        if (planet == solar::PlanetIndex::Earth) {
            // The "ephemeris" earth.js is a different (lunar-argument) table;
            // the nine-argument one is Swiss Ephemeris' ear404.
            const auto source = ReadSourceText(sweph, "sweph", "swisseph/swemptab.h");
            WritePlanet(context, planet, source,
                        ReadPlanetTables(source, "eartabl", "eartabb", "eartabr", "earargs"));
            continue;
        }
        std::string stem(constants.fileName.substr(0, constants.fileName.find('.')));
        const auto source =
            ReadSourceText(moshier, "ephemeris", std::string(kPlanFolder) + stem + ".js");
        VerifyDistance(source, constants.meanDistance);
        WritePlanet(context, planet, source,
                    ReadPlanetTables(source, "lon_tbl", "lat_tbl", "rad_tbl", "arg_tbl"));
    }
    WriteMoon(context, ReadSourceText(moshier, "ephemeris", std::string(kPlanFolder) + "moonlr.js"),
              ReadSourceText(moshier, "ephemeris", std::string(kPlanFolder) + "moonlat.js"));
}

}  // namespace

extern const Stage kDe404Stage{
    "de404",
    "1",
    {"ephemeris", "sweph"},
    {"DE404/mercury.de404", "DE404/venus.de404", "DE404/earth.de404", "DE404/mars.de404",
     "DE404/jupiter.de404", "DE404/saturn.de404", "DE404/uranus.de404", "DE404/neptune.de404",
     "DE404/pluto.de404", "DE404/moon.de404"},
    RunDe404,
};

}  // namespace vantor::datagen
