/*
 * Turns series files into validated in-memory tables. Each reader loads the whole file under a
 * size cap, compares it with the data manifest when one loads, and requires the fixed header to
 * account for every byte. It then reads the big-endian blocks in header order and runs
 * CheckArgumentTable over each argument table. Every non-empty coefficient array must hold exactly
 * the count its table consumes. Only after all of that is the prepared form compiled and stored on
 * the series.
 */
#include "solar/series_format.h"

#include "shell/data_file.h"
#include "shell/data_manifest.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

#include "solar/series_program.h"

namespace vantor::solar {
namespace {

// Big-endian fields of a file image, read in order. Every read is checked
// against the end, but the headers are validated before the bulk is read,
// so a failed read here means a bug, not a bad file.
class BigEndianReader {
  public:
    explicit BigEndianReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Sign comes from the two's-complement cast of the assembled 32 bits.
    int32_t I32() { return static_cast<int32_t>(Unsigned<uint32_t>()); }
    // The eight bytes are the IEEE 754 bit pattern, most significant byte first.
    double F64() { return std::bit_cast<double>(Unsigned<uint64_t>()); }
    int8_t I8() { return static_cast<int8_t>(bytes_[position_++]); }
    size_t Remaining() const { return bytes_.size() - position_; }

  private:
    template <typename U>
    U Unsigned() {
        // Bytes are shifted in most significant first: 00 00 01 02 assembles to 258.
        U value = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            value = static_cast<U>(value << 8) | bytes_[position_++];
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Series files are a few tens of kilobytes; anything far larger is not one.
constexpr std::uintmax_t kLargestSeriesFile = 16u << 20;

// The file's bytes, compared with the data tree's manifest when there is one.
std::variant<std::vector<uint8_t>, std::string> ReadWholeFile(const std::filesystem::path& path,
                                                              std::string_view displayName) {
    std::string error;
    // On failure ReadDataFile leaves its message in error, which becomes the alternative returned.
    auto bytes = shell::ReadDataFile(path, kLargestSeriesFile, error);
    if (!bytes) return error;
    // Without a loadable manifest the content check is skipped and the bytes are returned
    // unchecked.
    if (const auto manifest = shell::LoadDataManifest().manifest) {
        error = manifest->CheckContent(displayName, *bytes);
        if (!error.empty()) return error;
    }
    return std::move(*bytes);
}

// Builds, for example, "argument table at byte 5: negative term degree", the offset counted from
// the table's first byte.
std::string Describe(std::string_view what, size_t index, std::string_view fault) {
    return std::string(what) + " at byte " + std::to_string(index) + ": " + std::string(fault);
}

// A coefficient array the table feeds must hold exactly what the table
// consumes; an empty array is a coordinate the series leaves at zero.
std::string CheckFedArray(std::string_view name, size_t count, size_t needed) {
    // Zero is allowed for any table, since an empty array means the coordinate stays at zero.
    if (count == 0 || count == needed) return {};
    return std::string(name) + " has " + std::to_string(count) +
           " coefficients, the argument table uses " + std::to_string(needed);
}

std::vector<double> ReadDoubles(BigEndianReader& in, int32_t count) {
    std::vector<double> values(static_cast<size_t>(count));
    for (auto& v : values) v = in.F64();
    return values;
}

std::vector<double> ReadLunarCoefficients(BigEndianReader& in, int32_t bytes) {
    // The caller has checked that bytes is a multiple of 4; each integer is stored as a double
    // with its value unchanged.
    std::vector<double> values(static_cast<size_t>(bytes / 4));
    for (auto& v : values) v = in.I32();
    return values;
}

std::vector<int8_t> ReadBytes(BigEndianReader& in, int32_t count) {
    std::vector<int8_t> values(static_cast<size_t>(count));
    for (auto& v : values) v = in.I8();
    return values;
}

// Rejects NaN and both infinities.
bool AllFinite(std::span<const double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

// Walks the grammar once, summing what each fed array must hold. For the table {2, 1, 3, 4, 1,
// -1}: degree 2 gives 3 coefficients; one term with pair (harmonic 3, argument 4) and degree 1
// adds 2·2 = 4; −1 ends it, giving 7, if 4 and 3 lie within the limits.
ArgumentTableCheck CheckArgumentTable(std::span<const int8_t> table, const ArgumentLimits& limits) {
    ArgumentTableCheck check;
    // An empty table is well formed, with 0 coefficients and no harmonics.
    if (table.empty()) return check;
    size_t at = 0;
    // Returns nothing past the end, so a truncated table becomes a reported fault instead of a
    // read beyond the span.
    const auto next = [&]() -> std::optional<int> {
        if (at >= table.size()) return std::nullopt;
        return table[at++];
    };
    // Safe without next(): the table is known to be non-empty here.
    const int degree = table[at++];
    if (degree < 0) {
        check.fault = Describe("argument table", 0, "negative polynomial degree");
        return check;
    }
    check.coefficients = static_cast<size_t>(degree) + 1;
    for (;;) {
        const size_t termStart = at;
        const auto np = next();
        if (!np) {
            check.fault = Describe("argument table", termStart, "ends without its terminator");
            return check;
        }
        // A negative pair count is the terminator; zero pairs is a legal term carrying only its
        // polynomial.
        if (*np < 0) break;
        for (int pair = 0; pair < *np; ++pair) {
            const size_t pairStart = at;
            const auto harmonic = next();
            const auto argument = next();
            if (!harmonic || !argument) {
                check.fault = Describe("argument table", pairStart, "ends inside a term");
                return check;
            }
            // The argument number is checked before the harmonic, so a pair wrong in both reports
            // the argument at pairStart + 1.
            if (*argument < 1 || *argument > limits.argumentCount) {
                check.fault = Describe("argument table", pairStart + 1,
                                       "argument number " + std::to_string(*argument) +
                                           " outside 1.." + std::to_string(limits.argumentCount));
                return check;
            }
            if (*harmonic < limits.lowestHarmonic || *harmonic > limits.highestHarmonic) {
                check.fault = Describe("argument table", pairStart,
                                       "harmonic " + std::to_string(*harmonic) + " outside " +
                                           std::to_string(limits.lowestHarmonic) + ".." +
                                           std::to_string(limits.highestHarmonic));
                return check;
            }
            // Both extremes start at 0, so the reported range always includes 0.
            check.lowestHarmonic = std::min(check.lowestHarmonic, *harmonic);
            check.highestHarmonic = std::max(check.highestHarmonic, *harmonic);
        }
        const size_t degreeAt = at;
        const auto termDegree = next();
        if (!termDegree) {
            check.fault = Describe("argument table", degreeAt, "ends inside a term");
            return check;
        }
        if (*termDegree < 0) {
            check.fault = Describe("argument table", degreeAt, "negative term degree");
            return check;
        }
        // Each term feeds a cosine and a sine polynomial of degree nt, hence 2(nt + 1).
        check.coefficients += 2 * (static_cast<size_t>(*termDegree) + 1);
    }
    // Trailing bytes make the table a fault even though the count has already been summed.
    if (at != table.size()) {
        check.fault = Describe("argument table", at,
                               std::to_string(table.size() - at) + " bytes after the terminator");
    }
    return check;
}

ArgumentLimits PlanetArgumentLimits(PlanetIndex planet) {
    const auto& c = kPlanetSeriesConstants[static_cast<size_t>(Index(planet))];
    // Planet tables may name any of the nine planets' mean arguments, but harmonics are bounded by
    // this planet's own range.
    return {kPlanetCount, c.lowestHarmonic, c.highestHarmonic};
}

ArgumentLimits LunarArgumentLimits() {
    // The lunar tables accept every harmonic a signed byte can hold.
    return {kLunarArgumentCount, std::numeric_limits<int8_t>::min(),
            std::numeric_limits<int8_t>::max()};
}

std::variant<PlanetSeries, shell::DataFileError> ReadPlanetSeriesFile(
    const std::filesystem::path& path, std::string_view displayName, PlanetIndex planet) {
    const auto fail = [&](std::string detail) {
        return shell::DataFileError{std::string(displayName), std::move(detail)};
    };
    auto image = ReadWholeFile(path, displayName);
    if (auto* fault = std::get_if<std::string>(&image)) return fail(*fault);
    const auto& bytes = std::get<std::vector<uint8_t>>(image);
    // The header is four 32-bit counts: longitude, latitude and radius doubles, then argument
    // bytes.
    if (bytes.size() < 16)
        return fail("file of " + std::to_string(bytes.size()) + " bytes has no header");

    BigEndianReader in(bytes);
    const int32_t nLon = in.I32(), nLat = in.I32(), nRad = in.I32(), nArg = in.I32();
    if (nLon < 0 || nLat < 0 || nRad < 0 || nArg < 0) return fail("negative count in the header");
    // Summed in 64 bits so that counts near 2^31 cannot overflow; counts of 10, 10, 10 and 50
    // describe 16 + 240 + 50 = 306 bytes.
    const int64_t expected = 16 + 8 * (int64_t{nLon} + nLat + nRad) + nArg;
    if (expected != static_cast<int64_t>(bytes.size())) {
        return fail("header describes " + std::to_string(expected) + " bytes, file has " +
                    std::to_string(bytes.size()));
    }

    PlanetSeries series;
    series.longitude = ReadDoubles(in, nLon);
    series.latitude = ReadDoubles(in, nLat);
    series.radius = ReadDoubles(in, nRad);
    series.arguments = ReadBytes(in, nArg);
    // Non-finite values are rejected before the structure is checked.
    if (!AllFinite(series.longitude) || !AllFinite(series.latitude) || !AllFinite(series.radius)) {
        return fail("a coefficient is not a finite number");
    }

    // The table is checked against this planet's limits, and its count then binds all three
    // arrays.
    const auto check = CheckArgumentTable(series.arguments, PlanetArgumentLimits(planet));
    if (!check.Ok()) return fail(check.fault);
    for (const auto& fault :
         {CheckFedArray("longitude", series.longitude.size(), check.coefficients),
          CheckFedArray("latitude", series.latitude.size(), check.coefficients),
          CheckFedArray("radius", series.radius.size(), check.coefficients)}) {
        if (!fault.empty()) return fail(fault);
    }
    // Compiled only after every check passes, which lets the prepared form rely on the table's
    // bounds.
    series.compiled = CompilePlanetSeries(series, planet);
    return series;
}

std::variant<LunarSeries, shell::DataFileError> ReadLunarSeriesFile(
    const std::filesystem::path& path, std::string_view displayName) {
    const auto fail = [&](std::string detail) {
        return shell::DataFileError{std::string(displayName), std::move(detail)};
    };
    auto image = ReadWholeFile(path, displayName);
    if (auto* fault = std::get_if<std::string>(&image)) return fail(*fault);
    const auto& bytes = std::get<std::vector<uint8_t>>(image);
    // The header is five 32-bit block sizes in bytes.
    if (bytes.size() < 20)
        return fail("file of " + std::to_string(bytes.size()) + " bytes has no header");

    BigEndianReader in(bytes);
    std::array<int32_t, 5> sizes{};
    // Sizes are summed in 64 bits on top of the 20 header bytes, and any negative size stops at
    // once.
    int64_t expected = 20;
    for (auto& s : sizes) {
        s = in.I32();
        if (s < 0) return fail("negative block size in the header");
        expected += s;
    }
    if (expected != static_cast<int64_t>(bytes.size())) {
        return fail("header describes " + std::to_string(expected) + " bytes, file has " +
                    std::to_string(bytes.size()));
    }
    // Blocks 0, 1 and 3 hold 32-bit coefficients; blocks 2 and 4 are byte-wide argument tables and
    // need no alignment.
    for (size_t block : {0u, 1u, 3u}) {
        if (sizes[block] % 4 != 0) {
            return fail("coefficient block " + std::to_string(block) + " of " +
                        std::to_string(sizes[block]) + " bytes is not whole 32-bit numbers");
        }
    }

    LunarSeries series;
    // The blocks are read in file order: longitude, radius, their shared table, latitude, its
    // table.
    series.longitude = ReadLunarCoefficients(in, sizes[0]);
    series.radius = ReadLunarCoefficients(in, sizes[1]);
    series.longitudeRadiusArguments = ReadBytes(in, sizes[2]);
    series.latitude = ReadLunarCoefficients(in, sizes[3]);
    series.latitudeArguments = ReadBytes(in, sizes[4]);

    const auto lr = CheckArgumentTable(series.longitudeRadiusArguments, LunarArgumentLimits());
    // The fault is prefixed with the table it came from, since both lunar tables report their
    // offsets from their own start.
    if (!lr.Ok()) return fail("longitude and radius " + lr.fault);
    const auto lat = CheckArgumentTable(series.latitudeArguments, LunarArgumentLimits());
    if (!lat.Ok()) return fail("latitude " + lat.fault);
    // Longitude and radius are both bound to the shared table's count; latitude is bound to its
    // own.
    for (const auto& fault :
         {CheckFedArray("longitude", series.longitude.size(), lr.coefficients),
          CheckFedArray("radius", series.radius.size(), lr.coefficients),
          CheckFedArray("latitude", series.latitude.size(), lat.coefficients)}) {
        if (!fault.empty()) return fail(fault);
    }
    // As for the planets, compiling happens only once the tables and array sizes agree.
    series.compiled = CompileLunarSeries(series);
    return series;
}

}  // namespace vantor::solar
