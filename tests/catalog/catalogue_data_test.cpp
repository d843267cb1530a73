// The generated data tree as the program reads it: sizes, order, the stars
// behind the names, proper motions against the Hipparcos values, figures
// within reach of 16-bit star numbers, and zone files that hold every star
// once in its own sector. Skipped when the tree has not been generated.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "catalog/catalogue.h"
#include "catalog/star_details.h"
#include "catalog/zone_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

constexpr double kMasPerYearToRadPerCentury = 100.0 / 206264806.2470964;

class GeneratedTreeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path progdir = VANTOR_BUILD_PROGDIR;
        if (!std::filesystem::exists(progdir / "Data/stars.data")) return;
        shell::SetProgramDirectory(progdir);
        loaded_ = !LoadCatalogueFiles();
    }
    static void TearDownTestSuite() { ReleaseCatalogueFiles(); }
    void SetUp() override {
        if (!loaded_) GTEST_SKIP() << "no generated data tree in " << VANTOR_BUILD_PROGDIR;
    }
    static StarNumber Named(const char* name) {
        const auto index = FindStarByName(Catalogue().named, name);
        EXPECT_TRUE(index) << name;
        return index ? Catalogue().named.namedStars[*index].starNumber : 0;
    }
    static inline bool loaded_ = false;
};

TEST_F(GeneratedTreeTest, StarFileIsSortedByMagnitudeAndWhole) {
    const size_t count = StarCount();
    EXPECT_EQ(std::filesystem::file_size(shell::ProgPath("PROGDIR:Data/stars.data")),
              count * kStarRecordSize);
    EXPECT_EQ(count, 1'057'736u);  // the size the generator fills the catalogue to
    int16_t previous = INT16_MIN;
    for (size_t i = 0; i < count; ++i) {
        const auto r = StarBlockRecord(i);
        ASSERT_TRUE(r);
        ASSERT_GE(r->mag10, previous) << i;
        previous = r->mag10;
    }
    // The last star: block 258, record 967 of it, the only partial block.
    const size_t last = count - 1;
    EXPECT_EQ(last / kStarBlockRecords, 258u);
    EXPECT_EQ(last % kStarBlockRecords, 967u);
    EXPECT_EQ(StarBlockRecord(last)->mag10, ReadStarRecord(static_cast<StarNumber>(count))->mag10);
    EXPECT_FALSE(ReadStarRecord(static_cast<StarNumber>(count + 1)));
}

TEST_F(GeneratedTreeTest, ProperMotionsAgreeWithHipparcos) {
    // Stellarium's hip_pm.dat (Hipparcos, new reduction): pmRA*cos(Dec) and
    // pmDec in mas/yr.
    struct Case {
        const char* name;
        double pmRaCosDec, pmDec;
    };
    for (const Case& c : {Case{"Sirius", -546.01, -1223.07}, Case{"Vega", 200.94, 286.23},
                          Case{"Polaris", 44.48, -11.85}, Case{"Rigil Kentaurus", -3678.19, 481.84},
                          Case{"Barnard's Star", -798.80, 10277.30}}) {
        const auto star = ReadStarRecord(Named(c.name));
        ASSERT_TRUE(star) << c.name;
        const double cosDec = std::cos(star->Declination());
        const double pmRa = star->pmRA * cosDec / kMasPerYearToRadPerCentury;
        const double pmDec = star->pmDec / kMasPerYearToRadPerCentury;
        EXPECT_NEAR(pmRa, c.pmRaCosDec, 1.0) << c.name;
        EXPECT_NEAR(pmDec, c.pmDec, 1.0) << c.name;
    }
}

TEST_F(GeneratedTreeTest, NamesLeadToTheRightStars) {
    EXPECT_EQ(Named("Sirius"), 1u);
    EXPECT_EQ(Named("α CMa"), 1u);
    const auto vega = ReadStarRecord(Named("Vega"));
    EXPECT_EQ(vega->mag10, 0);
    EXPECT_EQ(vega->spectralClass, 'A');
    // Vega's parallax: 130.23 mas (Hipparcos, new reduction).
    EXPECT_NEAR(*StarParallax(Named("Vega")), 130.23, 0.01);
    for (const auto& c : Catalogue().named.constellations) {
        EXPECT_TRUE(c.hasNamedStars) << c.nameB;
        EXPECT_FALSE(c.nameA.empty());
    }
    EXPECT_EQ(Catalogue().named.constellations[0].nameA, "Andromeda");
    EXPECT_EQ(Catalogue().named.constellations[0].nameB, "And");
}

TEST_F(GeneratedTreeTest, FiguresUseBrightStarsOfTheirConstellation) {
    const auto& segments = Catalogue().figureSegments;
    ASSERT_FALSE(segments.empty());
    for (const auto& s : segments) {
        EXPECT_LE(s.from, 65535u);
        EXPECT_LE(s.to, 65535u);
        EXPECT_LT(s.constellation, kConstellationCount);
    }
    EXPECT_EQ(std::filesystem::file_size(shell::ProgPath("PROGDIR:Data/constellation.data")),
              3720u);
    EXPECT_EQ(Catalogue().boundaries.size(), 784u);
    EXPECT_EQ(Catalogue().milkyWay.size(), 489u);
}

TEST_F(GeneratedTreeTest, ZoneFilesHoldEveryStarOnceInItsSector) {
    std::vector<bool> seen(StarCount(), false);
    std::vector<uint8_t> buffer;
    size_t total = 0;
    for (int z = 0; z < kZoneCount; ++z) {
        auto file = ZoneFile::Open(ZoneFamily::Main, z);
        ASSERT_TRUE(file) << z;
        for (int s = 0; s < kSectorCount; ++s) {
            const size_t n = file->ReadSector(s, buffer);
            int16_t previous = INT16_MIN;
            for (size_t k = 0; k < n; ++k) {
                const auto r =
                    DecodeZoneStarRecord(std::span(buffer).subspan(k * kZoneStarRecordSize));
                ASSERT_LT(r.index, seen.size());
                ASSERT_FALSE(seen[r.index]);
                seen[r.index] = true;
                ASSERT_GE(r.star.mag10, previous);
                previous = r.star.mag10;
                ASSERT_EQ(ZoneOfDeclination(r.star.Declination()), z);
                ASSERT_EQ(SectorOfRightAscension(r.star.RightAscension()), s);
            }
            total += n;
        }
    }
    EXPECT_EQ(total, StarCount());

    auto tycho = ZoneFile::Open(ZoneFamily::Tycho, 17);
    ASSERT_TRUE(tycho);
    EXPECT_GT(tycho->ReadSector(54, buffer), 0u);
    EXPECT_FALSE(ZoneFile::Open(ZoneFamily::Gsc, 17));  // no such catalogue: nothing to draw
}

}  // namespace
}  // namespace vantor::catalog
