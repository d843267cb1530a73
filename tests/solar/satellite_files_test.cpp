// The satellite files' layout and its checks, the series evaluation, and the
// mean-element model, on small fixtures.
#include "solar/satellite_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "astro/angles.h"
#include "astro/constants.h"
#include "solar/satellite_elements.h"
#include "solar/satellites.h"
#include "support/temp_dir.h"

namespace vantor::solar {
namespace {

// One record over [start, start + length]: x = 1 + τ, y = 0.5 cos(2u),
// z = τ · 0.25 sin(u).
SeriesGroup SmallGroup(double start, double length) {
    SeriesGroup g;
    SeriesRecord r;
    r.start = start;
    r.length = length;
    r.polynomial[0] = {1.0, 1.0, 0.0, 0.0};
    r.counts[1][0] = 1;
    r.counts[2][1] = 1;
    g.records.push_back(r);
    g.terms = {{0.5, 0.0, 2.0}, {0.0, 0.25, 1.0}};
    return g;
}

TEST(SatelliteSeries, EvaluatesPolynomialAndModulatedTerms) {
    const SeriesGroup g = SmallGroup(100.0, 10.0);
    const double t = 107.0, tau = 2 * (t - 100.0) / 10.0 - 1, u = 5.0 * tau;
    const astro::Vector3 v = EvaluateSeriesGroup(g, t);
    EXPECT_DOUBLE_EQ(v.x, 1 + tau);
    EXPECT_DOUBLE_EQ(v.y, 0.5 * std::cos(2 * u));
    EXPECT_DOUBLE_EQ(v.z, tau * 0.25 * std::sin(u));
    EXPECT_TRUE(g.Covers(110.0));
    EXPECT_FALSE(g.Covers(110.5));
}

SatelliteFile SmallFile() {
    SatelliteFile f;
    f.satellites = {SmallGroup(0, 10), SmallGroup(0, 10)};
    SatelliteMeanElements e;
    e.epoch = 2451545.0;
    e.semiMajorAxisKm = 9000;
    e.meanMotion = 1100;
    f.elements = {e, e};
    return f;
}

std::filesystem::path Write(const test::TempDir& dir, const std::vector<uint8_t>& bytes) {
    const auto path = dir.Path() / "mars.data";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST(SatelliteFiles, ReadBackWhatWasWritten) {
    test::TempDir dir;
    const auto bytes = EncodeSatelliteFile(SmallFile());
    const auto result = ReadSatelliteFile(Write(dir, bytes), "Data/mars.data", kMarsFile);
    ASSERT_TRUE(std::holds_alternative<SatelliteFile>(result));
    const auto& f = std::get<SatelliteFile>(result);
    ASSERT_EQ(f.satellites.size(), 2u);
    EXPECT_DOUBLE_EQ(EvaluateSeriesGroup(f.satellites[1], 7.0).y,
                     EvaluateSeriesGroup(SmallGroup(0, 10), 7.0).y);
    EXPECT_DOUBLE_EQ(f.elements[0].semiMajorAxisKm, 9000);
}

struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>&);
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedSatelliteFile : public ::testing::TestWithParam<Damage> {};

// A file is accepted only whole: every damage is a missing file.
TEST_P(DamagedSatelliteFile, IsRefusedWithTheFileNamed) {
    test::TempDir dir;
    auto bytes = EncodeSatelliteFile(SmallFile());
    GetParam().apply(bytes);
    const auto result = ReadSatelliteFile(Write(dir, bytes), "Data/mars.data", kMarsFile);
    ASSERT_TRUE(std::holds_alternative<shell::DataFileError>(result));
    EXPECT_EQ(std::get<shell::DataFileError>(result).Message(), "Can't open Data/mars.data");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedSatelliteFile,
    ::testing::Values(Damage{"Truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 8); }},
                      Damage{"TrailingByte", [](std::vector<uint8_t>& b) { b.push_back(0); }},
                      Damage{"WrongGroupCount", [](std::vector<uint8_t>& b) { b[3] = 3; }},
                      Damage{"HugeRecordCount", [](std::vector<uint8_t>& b) { b[4] = 0x7f; }},
                      Damage{"HugeTermCount",
                             [](std::vector<uint8_t>& b) {
                                 // The first record's first count, after the header, the
                                 // two satellites' elements and the record's 14 doubles.
                                 b[4 + 8 + 2 * 96 + 14 * 8] = 0x10;
                             }},
                      Damage{"EmptyFile", [](std::vector<uint8_t>& b) { b.clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SatelliteFiles, AMissingFileIsReported) {
    test::TempDir dir;
    const auto result =
        ReadSatelliteFile(dir.Path() / "none.data", "Data/saturn.data", kSaturnFile);
    ASSERT_TRUE(std::holds_alternative<shell::DataFileError>(result));
}

// A FIFO, a directory or an endless device in place of the file is a file
// that cannot be used: reported at once, never read until it ends.
TEST(SatelliteFiles, OnlyARegularFileIsRead) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo.data").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.Path() / "directory.data");
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.data");
    for (const char* name : {"fifo.data", "directory.data", "zero.data"}) {
        const auto result = ReadSatelliteFile(dir.Path() / name, "Data/saturn.data", kSaturnFile);
        ASSERT_TRUE(std::holds_alternative<shell::DataFileError>(result)) << name;
        EXPECT_EQ(std::get<shell::DataFileError>(result).Message(), "Can't open Data/saturn.data");
        EXPECT_TRUE(std::holds_alternative<shell::DataFileError>(
            ReadOuterJovianFile(dir.Path() / name, "Data/jupiter.data")))
            << name;
    }
}

// An orbit of eccentricity 0.75 (Nereid's): the distance from the planet
// is a(1 − e cos E) with E from Kepler's equation solved by bisection here;
// the truncated equation of centre would miss it by thousands of km.
TEST(MeanElements, EccentricOrbitsSolveKeplersEquation) {
    SatelliteMeanElements e;
    e.id = 999;
    e.epoch = 2451545.0;
    e.meanAnomaly = 0;
    e.meanMotion = 1.0;
    e.semiMajorAxisKm = 5513400;
    e.eccentricity = 0.75;
    e.argumentOfPeriapsis = 30;
    e.node = 40;
    e.inclination = 7;
    e.poleRightAscension = 270;
    e.poleDeclination = 66;
    const PreparedElements p = PrepareElements(e);
    for (double m : {10.0, 45.0, 90.0, 170.0, 250.0}) {
        const double M = m * astro::kDegreesToRadians;
        double lo = 0, hi = 2 * astro::kPi;
        for (int k = 0; k < 200; ++k) {
            const double mid = 0.5 * (lo + hi);
            (mid - 0.75 * std::sin(mid) < M ? lo : hi) = mid;
        }
        const double expected = 5513400 * (1 - 0.75 * std::cos(lo));
        const double r =
            astro::Length(MeanElementsOffset(p, 2451545.0 + m)) * astro::kAstronomicalUnitKm;
        EXPECT_NEAR(r, expected, 1.0) << "M = " << m;
    }
}

// The fixed conventions: a circular orbit with no precession stays at a on
// its mean longitude, and the identifiers run as the catalogue numbers.
TEST(MeanElements, CircularOrbitStaysOnItsMeanLongitude) {
    SatelliteMeanElements e;
    e.epoch = 2451545.0;
    e.meanMotion = 10.0;
    e.semiMajorAxisKm = 100000;
    e.poleRightAscension = 0;
    e.poleDeclination = 90;  // the Laplace plane is the J2000 equator
    const PreparedElements p = PrepareElements(e);
    const astro::Vector3 v = MeanElementsOffset(p, 2451545.0 + 3.0) * astro::kAstronomicalUnitKm;
    EXPECT_NEAR(std::hypot(v.x, v.y), 100000, 1e-6);
    // The plane's node lies at right ascension 90°, the mean longitude 30°
    // beyond it.
    EXPECT_NEAR(std::atan2(v.y, v.x) / astro::kDegreesToRadians, 120.0, 1e-9);
}

TEST(SatelliteNames, CatalogueNumbersAndNames) {
    EXPECT_EQ(SatelliteCatalogueId(3, 0), 401);
    EXPECT_EQ(SatelliteCatalogueId(4, 0), 501);
    EXPECT_EQ(SatelliteCatalogueId(7, 1), 802);
    EXPECT_EQ(SatelliteCatalogueId(8, 0), 901);
    EXPECT_EQ(SatelliteName(5, 5), "Titan");
    ASSERT_TRUE(FindSatelliteByName("ganymed").has_value());
    EXPECT_EQ(FindSatelliteByName("GANYMEDE")->index, 2);
    EXPECT_FALSE(FindSatelliteByName("Vulcan").has_value());
    // The table holds the 41 records of 505..516, 609..611, 615..618,
    // 706..720 and 802..808.
    int records = 0;
    for (const auto& r : SatelliteElementTable()) records += r.id != 0;
    EXPECT_EQ(records, 41);
}

}  // namespace
}  // namespace vantor::solar
