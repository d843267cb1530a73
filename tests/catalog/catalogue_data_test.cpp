// The generated data tree as the program reads it: sizes, order, the stars
// behind the names, proper motions against the Hipparcos values, figures
// within reach of 16-bit star numbers, and zone files that hold every star
// once in its own sector. Skipped when the tree has not been generated.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "astro/precession.h"
#include "astro/time.h"
#include "astro/vector.h"
#include "catalog/catalogue.h"
#include "catalog/constellation_identification.h"
#include "catalog/constellation_names.h"
#include "catalog/star_details.h"
#include "catalog/zone_file.h"
#include "shell/progdir.h"
#include "support/data_tree.h"

namespace vantor::catalog {
namespace {

constexpr double kMasPerYearToRadPerCentury = 100.0 / 206264806.2470964;

class GeneratedTreeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!test::HaveDataFile("Data/stars.data")) return;
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        loadError_ = LoadCatalogueFiles();
        loaded_ = !loadError_;
    }
    static void TearDownTestSuite() { ReleaseCatalogueFiles(); }
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/stars.data");
        // A tree that is there must load: a loader fault is a failure.
        ASSERT_TRUE(loaded_) << loadError_->Message() << ": " << loadError_->detail;
    }
    static StarNumber Named(const char* name) {
        const auto index = FindStarByName(Catalogue().named, name);
        EXPECT_TRUE(index) << name;
        return index ? Catalogue().named.namedStars[*index].starNumber : 0;
    }
    static inline bool loaded_ = false;
    static inline std::optional<shell::DataFileError> loadError_;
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

// Figures join bright stars of their own constellation: every figure star
// is one the eye can see (brighter than 6.5), and a segment has at least
// one end inside its constellation by the IAU boundaries as Roman's table
// gives them (ConstellationAt). Figures share a few stars with their
// neighbours (Alpheratz belongs to Andromeda and ends a line of Pegasus),
// so an end, not both.
TEST_F(GeneratedTreeTest, FiguresUseBrightStarsOfTheirConstellation) {
    const auto& segments = Catalogue().figureSegments;
    ASSERT_FALSE(segments.empty());
    size_t outside = 0;
    for (const auto& s : segments) {
        const auto from = ReadStarRecord(s.from), to = ReadStarRecord(s.to);
        ASSERT_TRUE(from && to) << s.from << "-" << s.to;
        EXPECT_LE(from->mag10, 65) << s.from;
        EXPECT_LE(to->mag10, 65) << s.to;
        ASSERT_LT(s.constellation, kConstellationCount);
        const std::string_view own = ConstellationAbbreviations()[s.constellation];
        const auto in = [&](const StarRecord& r) {
            return ConstellationAt(r.Declination(), r.RightAscension(), 0.0) == own;
        };
        if (!in(*from) && !in(*to)) {
            ++outside;
            ADD_FAILURE() << own << ": segment " << s.from << "-" << s.to << " lies outside";
        }
    }
    EXPECT_EQ(outside, 0u);
}

// A boundary separates two constellations: points just to either side of
// a segment's middle lie in different ones by Roman's table, an
// independent source of the same boundaries. The boundaries run along
// right ascension and declination of the equinox 1875.0, so the segment is
// carried there first (from J2000 it would be a chord of a curve).
TEST_F(GeneratedTreeTest, BoundariesSeparateTwoConstellations) {
    const auto& boundaries = Catalogue().boundaries;
    ASSERT_FALSE(boundaries.empty());
    const double t1875 = astro::CenturiesSinceJ2000(2405920.0);
    const astro::RotationMatrix to1875 = astro::EquatorialPrecessionMatrix(0.0, t1875);
    const auto in1875 = [&](double dec, double ra) {
        return astro::SphericalFromRectangular(to1875 * astro::UnitVector(dec, ra));
    };
    // 1' either side; 30' within 3° of a pole, where the file follows the
    // parallels of 1875 by chords that cut their curve by up to 0.4°.
    constexpr double kStep = 1.0 / 60 * std::numbers::pi / 180;
    constexpr double kPolarStep = 30 * kStep;
    constexpr double kPolarCap = 87 * std::numbers::pi / 180;
    size_t same = 0;
    for (const BoundarySegment& b : boundaries) {
        const astro::SphericalTriple p1 = in1875(b.declination1, b.rightAscension1);
        const astro::SphericalTriple p2 = in1875(b.declination2, b.rightAscension2);
        double ra1 = p1.longitude, ra2 = p2.longitude;
        if (ra2 - ra1 > std::numbers::pi) ra1 += 2 * std::numbers::pi;
        if (ra1 - ra2 > std::numbers::pi) ra2 += 2 * std::numbers::pi;
        const double dec = (p1.latitude + p2.latitude) / 2, ra = (ra1 + ra2) / 2;
        // Across the segment in the local tangent plane.
        const double east = (ra2 - ra1) * std::cos(dec), north = p2.latitude - p1.latitude;
        const double length = std::hypot(east, north);
        if (length == 0) continue;
        const double step = std::fabs(dec) > kPolarCap ? kPolarStep : kStep;
        const auto side = [&](double sign) {
            const double d = dec + sign * step * east / length;
            double a =
                std::fmod(ra - sign * step * north / length / std::cos(dec), 2 * std::numbers::pi);
            if (a < 0) a += 2 * std::numbers::pi;
            return ConstellationAt(d, a, t1875);
        };
        if (side(+1) == side(-1)) {
            ++same;
            ADD_FAILURE() << "segment at RA " << ra * 180 / std::numbers::pi << "°, Dec "
                          << dec * 180 / std::numbers::pi << "° (1875): " << side(+1)
                          << " on both sides";
        }
    }
    EXPECT_EQ(same, 0u) << "of " << boundaries.size();
    EXPECT_EQ(Catalogue().milkyWay.size(), 489u);  // the format's fixed outline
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
