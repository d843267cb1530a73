// The series file formats: the argument-table grammar and the readers'
// handling of files that are not what they claim to be.
#include "solar/series_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "solar/series_fixtures.h"
#include "support/temp_dir.h"

namespace vantor::solar {
namespace {

using ::testing::HasSubstr;

// Argument numbers run from 1 to 9 and harmonics from -3 to 4; these are the bounds quoted in the
// fault texts below.
constexpr ArgumentLimits kLimits{9, -3, 4};

TEST(ArgumentTable, CountsPolynomialAndTermCoefficients) {
    // P = 2 (3 coefficients); a term of degree 1 (4); a pure polynomial term
    // of degree 0 in cosine form (2); end.
    const std::vector<int8_t> table{2, 2, 1, 3, -3, 9, 1, 0, 0, -1};
    // The table is read as P, then terms of (pair count, harmonic/argument pairs, degree), ended
    // by -1. P gives P+1 coefficients and a term of degree d gives 2(d+1).
    const auto check = CheckArgumentTable(table, kLimits);
    ASSERT_TRUE(check.Ok()) << check.fault;
    EXPECT_EQ(check.coefficients, 3u + 4u + 2u);
    // The range spans the pairs (1,3) and (-3,9), giving a lowest harmonic of -3 and a highest of
    // 1.
    EXPECT_EQ(check.lowestHarmonic, -3);
    EXPECT_EQ(check.highestHarmonic, 1);
}

TEST(ArgumentTable, NegativeFirstTermLeavesOnlyThePolynomial) {
    // P = 3 gives 4 coefficients, and a -1 where the first term's pair count would start ends the
    // table.
    const auto check = CheckArgumentTable(std::vector<int8_t>{3, -1}, kLimits);
    ASSERT_TRUE(check.Ok()) << check.fault;
    EXPECT_EQ(check.coefficients, 4u);
}

TEST(ArgumentTable, EmptyTableIsASeriesWithoutTerms) {
    // No bytes at all is accepted: there is no polynomial, no term and nothing to terminate.
    const auto check = CheckArgumentTable({}, kLimits);
    ASSERT_TRUE(check.Ok());
    EXPECT_EQ(check.coefficients, 0u);
}

// Holds one rejected table and a substring its fault must contain; PrintTo shows that text in
// failure output instead of raw bytes.
struct BadTable {
    std::vector<int8_t> table;
    std::string fault;

    friend void PrintTo(const BadTable& t, std::ostream* os) { *os << t.fault; }
};

class ArgumentTableRejects : public ::testing::TestWithParam<BadTable> {};

TEST_P(ArgumentTableRejects, NamingTheFault) {
    const auto check = CheckArgumentTable(GetParam().table, kLimits);
    EXPECT_FALSE(check.Ok());
    EXPECT_THAT(check.fault, HasSubstr(GetParam().fault));
}

// With {0, 2, 1, 1}, P = 0 and the term announces two pairs but gives only (1, 1). With {0, -1,
// 0}, the table ends at -1 and the last 0 is one byte too many.
INSTANTIATE_TEST_SUITE_P(
    Faults, ArgumentTableRejects,
    ::testing::Values(BadTable{{-1}, "negative polynomial degree"},
                      BadTable{{0}, "ends without its terminator"},
                      BadTable{{0, 1, 1, 1, 0}, "ends without its terminator"},
                      BadTable{{0, 2, 1, 1}, "ends inside a term"},
                      BadTable{{0, 1, 1, 1}, "ends inside a term"},
                      BadTable{{0, 1, 1, 10, 0, -1}, "argument number 10 outside 1..9"},
                      BadTable{{0, 1, 1, 0, 0, -1}, "argument number 0 outside 1..9"},
                      BadTable{{0, 1, 5, 1, 0, -1}, "harmonic 5 outside -3..4"},
                      BadTable{{0, 1, -4, 1, 0, -1}, "harmonic -4 outside -3..4"},
                      BadTable{{0, 1, 1, 1, -2, -1}, "negative term degree"},
                      // The source tables open with "0, P"; written unchanged, that 0
                      // becomes the degree and the pairs fall out of step.
                      BadTable{{0, 3, 3, 4, 3, -8, 4, 3, 5, 2, -1}, "argument number -8 outside"},
                      BadTable{{0, -1, 0}, "1 bytes after the terminator"}));

TEST(PlanetLimits, FollowTheHarmonicRanges) {
    // Mars uses nine arguments and harmonics from -24 to 12, the range the planet reader enforces
    // below.
    const auto mars = PlanetArgumentLimits(PlanetIndex::Mars);
    EXPECT_EQ(mars.argumentCount, 9);
    EXPECT_EQ(mars.lowestHarmonic, -24);
    EXPECT_EQ(mars.highestHarmonic, 12);
    // Each planet's harmonic range must lie inside the tabulated range.
    for (const auto& c : kPlanetSeriesConstants) {
        EXPECT_GE(c.lowestHarmonic, kLowestTabulatedHarmonic) << c.fileName;
        EXPECT_LE(c.highestHarmonic, kHighestTabulatedHarmonic) << c.fileName;
    }
}

// --- Readers ---------------------------------------------------------------

class SeriesFileReader : public ::testing::Test {
  protected:
    vantor::test::TempDir dir_;

    // The bytes go to a temporary file, but the data-tree name is passed, and that name is the one
    // error messages must show.
    std::variant<PlanetSeries, shell::DataFileError> ReadPlanet(std::span<const uint8_t> bytes) {
        return ReadPlanetSeriesFile(dir_.Write("p.de404", bytes), "Data/DE404/mars.de404",
                                    PlanetIndex::Mars);
    }
    std::variant<LunarSeries, shell::DataFileError> ReadMoon(std::span<const uint8_t> bytes) {
        return ReadLunarSeriesFile(dir_.Write("m.de404", bytes), "Data/DE404/moon.de404");
    }
};

// P = 1 and one first-degree term in argument 4 (Mars): 2 + 4 coefficients.
fixtures::PlanetFile SmallPlanet() {
    fixtures::PlanetFile f;
    f.longitude = {1, 2, 3, 4, 5, 6};
    f.latitude = {1, 2, 3, 4, 5, 6};
    f.radius = {1, 2, 3, 4, 5, 6};
    // P = 1 (2 coefficients), one pair (harmonic 2, argument 4) of degree 1 (4 coefficients), then
    // -1: six coefficients, matching each coordinate's six values.
    f.arguments = {1, 1, 2, 4, 1, -1};
    return f;
}

TEST_F(SeriesFileReader, ReadsAWellFormedPlanetFile) {
    const auto result = ReadPlanet(SmallPlanet().Bytes());
    ASSERT_TRUE(std::holds_alternative<PlanetSeries>(result))
        << std::get<shell::DataFileError>(result).detail;
    const auto& series = std::get<PlanetSeries>(result);
    EXPECT_EQ(series.longitude, SmallPlanet().longitude);
    EXPECT_EQ(series.arguments, SmallPlanet().arguments);
}

TEST_F(SeriesFileReader, AZeroCountLeavesThatCoordinateUnfed) {
    auto file = SmallPlanet();
    // A zero latitude count reads as an empty coordinate rather than a mismatch with the table's
    // six.
    file.latitude.clear();
    const auto result = ReadPlanet(file.Bytes());
    ASSERT_TRUE(std::holds_alternative<PlanetSeries>(result));
    EXPECT_TRUE(std::get<PlanetSeries>(result).latitude.empty());
}

TEST_F(SeriesFileReader, MissingFileNamesTheDataFile) {
    const auto result = ReadPlanetSeriesFile(dir_.Path() / "absent.de404", "Data/DE404/earth.de404",
                                             PlanetIndex::Earth);
    ASSERT_TRUE(std::holds_alternative<shell::DataFileError>(result));
    // The short message names the data-tree file; the temporary path never appears.
    EXPECT_EQ(std::get<shell::DataFileError>(result).Message(),
              "Can't open Data/DE404/earth.de404");
}

struct BadPlanetFile {
    std::string what;
    std::function<std::vector<uint8_t>()> bytes;
    std::string detail;
};

// A well-formed SmallPlanet is 16 header bytes + 18 doubles × 8 + 6 argument bytes = 166, the
// figure the length faults quote.
std::vector<BadPlanetFile> BadPlanetFiles() {
    return {
        {"empty", [] { return std::vector<uint8_t>{}; }, "has no header"},
        {"truncated",
         [] {
             auto b = SmallPlanet().Bytes();
             b.pop_back();
             return b;
         },
         "header describes 166 bytes, file has 165"},
        {"overlong",
         [] {
             auto b = SmallPlanet().Bytes();
             b.push_back(0);
             return b;
         },
         "header describes 166 bytes, file has 167"},
        {"negative count",
         [] {
             auto f = SmallPlanet();
             // The fourth count is negative, and the fault must name it as such.
             f.header = {6, 6, 6, -6};
             return f.Bytes();
         },
         "negative count"},
        {"huge counts",
         [] {
             auto f = SmallPlanet();
             // Three counts of 2^31 - 1 doubles describe vastly more than the file holds; only the
             // size message is expected.
             f.header = {0x7fffffff, 0x7fffffff, 0x7fffffff, 6};
             return f.Bytes();
         },
         "header describes"},
        {"coefficient count the table does not use",
         [] {
             auto f = SmallPlanet();
             // The header stays derived, so the sizes agree and only the check of coefficients
             // against the table can catch the seventh radius value.
             f.radius.push_back(7);
             return f.Bytes();
         },
         "radius has 7 coefficients, the argument table uses 6"},
        {"harmonic outside the planet's range",
         [] {
             auto f = SmallPlanet();
             // Harmonic 13 is one above Mars's highest, 12.
             f.arguments = {1, 1, 13, 4, 1, -1};
             return f.Bytes();
         },
         "harmonic 13 outside -24..12"},
        {"unterminated table",
         [] {
             auto f = SmallPlanet();
             // Dropping the -1 leaves the term complete but the table unterminated.
             f.arguments.pop_back();
             return f.Bytes();
         },
         "without its terminator"},
        {"not a number",
         [] {
             auto f = SmallPlanet();
             // A non-finite coefficient fails the file; here a NaN sits in longitude.
             f.longitude[2] = std::nan("");
             return f.Bytes();
         },
         "not a finite number"},
    };
}

TEST_F(SeriesFileReader, RejectsMalformedPlanetFiles) {
    for (const auto& bad : BadPlanetFiles()) {
        SCOPED_TRACE(bad.what);
        const auto result = ReadPlanet(bad.bytes());
        ASSERT_TRUE(std::holds_alternative<shell::DataFileError>(result));
        const auto& error = std::get<shell::DataFileError>(result);
        // Every malformed file gives the same short message; the particular fault appears only in
        // detail.
        EXPECT_EQ(error.Message(), "Can't open Data/DE404/mars.de404");
        EXPECT_THAT(error.detail, HasSubstr(bad.detail));
    }
}

fixtures::LunarFile SmallMoon() {
    fixtures::LunarFile f;
    f.longitude = {10, 20, 30, 40};  // P = 1, one term of degree 0
    f.radius = {1, 2, 3, 4};
    // P = 1, one pair (harmonic 2, argument 13) of degree 0: 2 + 2 = 4 coefficients, matching
    // longitude and radius.
    f.longitudeRadiusArguments = {1, 1, 2, 13, 0, -1};
    f.latitude = {5, 6};  // P = 1, no terms
    f.latitudeArguments = {1, -1};
    return f;
}

TEST_F(SeriesFileReader, ReadsALunarFileAndConvertsItsIntegers) {
    auto file = SmallMoon();
    file.longitude[0] = 226395859;  // the size of the main term, not exact as a float
    const auto result = ReadMoon(file.Bytes());
    ASSERT_TRUE(std::holds_alternative<LunarSeries>(result))
        << std::get<shell::DataFileError>(result).detail;
    const auto& moon = std::get<LunarSeries>(result);
    // Exact equality is required: 226395859 is above 2^24 and odd, so a 32-bit float cannot hold
    // it, and the integer must reach the double directly.
    EXPECT_EQ(moon.longitude, (std::vector<double>{226395859, 20, 30, 40}));
    EXPECT_EQ(moon.latitude, (std::vector<double>{5, 6}));
    EXPECT_EQ(moon.latitudeArguments, SmallMoon().latitudeArguments);
}

TEST_F(SeriesFileReader, LunarBlocksOfZeroSizeAreEmpty) {
    auto file = SmallMoon();
    // Zero-byte latitude blocks read as empty instead of failing the table check.
    file.latitude.clear();
    file.latitudeArguments.clear();
    const auto result = ReadMoon(file.Bytes());
    ASSERT_TRUE(std::holds_alternative<LunarSeries>(result));
    EXPECT_TRUE(std::get<LunarSeries>(result).latitude.empty());
}

TEST_F(SeriesFileReader, RejectsMalformedLunarFiles) {
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        std::string detail;
    };
    // The 68 bytes (20 header + 16 + 16 + 6 + 8 + 2) are cut to 65.
    auto truncated = SmallMoon().Bytes();
    truncated.resize(truncated.size() - 3);
    auto oddBlock = SmallMoon();
    // Block 0 claims 18 bytes and block 2 claims 4, so the total still matches and only the
    // whole-int32 rule can fail.
    oddBlock.sizeAdjustment = {2, 0, -2, 0, 0};  // block 0 of 18 bytes
    auto badArgument = SmallMoon();
    // Argument 13 passes in SmallMoon, while 15 is refused.
    badArgument.longitudeRadiusArguments = {1, 1, 2, 15, 0, -1};
    auto latitudeMismatch = SmallMoon();
    latitudeMismatch.latitude.push_back(7);
    // Twelve zero bytes fall short of the 20-byte header of five sizes.
    for (const auto& c : {Case{"header only", std::vector<uint8_t>(12, 0), "has no header"},
                          Case{"truncated", truncated, "header describes"},
                          Case{"block not whole int32", oddBlock.Bytes(), "not whole 32-bit"},
                          Case{"argument number", badArgument.Bytes(), "argument number 15"},
                          Case{"latitude count", latitudeMismatch.Bytes(),
                               "latitude has 3 coefficients, the argument table uses 2"}}) {
        SCOPED_TRACE(c.what);
        const auto result = ReadMoon(c.bytes);
        ASSERT_TRUE(std::holds_alternative<shell::DataFileError>(result));
        EXPECT_EQ(std::get<shell::DataFileError>(result).Message(),
                  "Can't open Data/DE404/moon.de404");
        EXPECT_THAT(std::get<shell::DataFileError>(result).detail, HasSubstr(c.detail));
    }
}

}  // namespace
}  // namespace vantor::solar
