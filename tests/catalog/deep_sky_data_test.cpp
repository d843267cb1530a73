// The generated deep-sky and cross-index files as the program reads them:
// counts that match the file sizes, the brightness order, designations
// that read back and lead to their objects, and places within 1" of the
// source catalogue. Skipped when the tree has not been generated.
#include <gtest/gtest.h>

#include "support/data_tree.h"

#include <cmath>
#include <filesystem>

#include "astro/constants.h"
#include "catalog/catalogue.h"
#include "catalog/cross_index.h"
#include "catalog/deep_sky.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

class GeneratedDeepSkyTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const std::filesystem::path progdir = VANTOR_BUILD_PROGDIR;
        present_ = std::filesystem::exists(progdir / "Data/DeepSky/ds.data");
        if (!present_) return;
        shell::SetProgramDirectory(progdir);
        loaded_ = !LoadCatalogueFiles();
    }
    static void TearDownTestSuite() { ReleaseCatalogueFiles(); }
    // Skipped only without the files; a tree that does not load fails.
    void SetUp() override {
        if (!present_) VANTOR_SKIP_WITHOUT_DATA("no generated Data/DeepSky/ds.data");
        ASSERT_TRUE(loaded_) << "the generated tree does not load";
    }
    static inline bool present_ = false;
    static inline bool loaded_ = false;
};

TEST_F(GeneratedDeepSkyTest, CountsMatchTheFilesAndEveryObjectIsNamed) {
    const DeepSkyTables& t = DeepSky();
    EXPECT_EQ(t.records.size(), 94'663u);  // every object of the Stellarium catalogue 3.16
    EXPECT_EQ(std::filesystem::file_size(shell::ProgPath("PROGDIR:Data/DeepSky/ds.data")),
              t.records.size() * kDeepSkyRecordSize);
    size_t designations = 0;
    for (size_t i = 0; i < t.records.size(); ++i) {
        ASSERT_FALSE(t.records[i].Designations().empty()) << i;
        designations += t.records[i].Designations().size();
        if (i > 0) {
            ASSERT_LE(t.records[i - 1].mag10, t.records[i].mag10) << i;
        }
    }
    EXPECT_TRUE(t.indexProblem.empty()) << t.indexProblem;
    EXPECT_EQ(t.index.size(), designations);
    EXPECT_EQ(std::filesystem::file_size(shell::ProgPath("PROGDIR:Data/DeepSky/dsident.data")),
              designations * kDeepSkyIdentRecordSize);
    EXPECT_GT(t.names.size(), 1000u);
    EXPECT_GT(t.dreyer.size(), 80u);
}

TEST_F(GeneratedDeepSkyTest, EveryDesignationReadsBackAndFindsItsObject) {
    const DeepSkyTables& t = DeepSky();
    for (uint32_t i = 0; i < t.records.size(); ++i) {
        for (const Designation& d : t.records[i].Designations()) {
            const std::string text = FormatDesignation(d);
            ASSERT_EQ(ParseDesignation(text), d) << text;
            const auto holders = FindDeepSkyObjects(t, d);
            ASSERT_NE(std::find(holders.begin(), holders.end(), i), holders.end()) << text;
        }
    }
}

// RA and Dec (radians, J2000) as decoded from nebulae/default/catalog.dat
// of stellarium-data 0.22.2 by a separate Python reader of the Qt data
// stream (run once), with the magnitude (V, else B) and the major axis.
struct SourceObject {
    const char* designation;
    double ra, dec;
    double magnitude;
    double majorArcmin;
};
constexpr SourceObject kSource[] = {
    {"M 31", 0.18648332357406616, 0.7202755212783813, 3.4, 189.1},
    {"M 42", 1.462971568107605, -0.09409244358539581, 4.0, 90.0},
    {"M 45", 0.9904743432998657, 0.42092105746269226, 1.2, 110.0},
    {"M 1", 1.4596725702285767, 0.3842254877090454, 8.4, 8.0},
    {"NGC 7293", 5.888925552368164, -0.36367636919021606, 7.6, 25.0},
    {"ESO 12-18", 0.13921967148780823, -1.4198113679885864, 15.6, 0.66},
};

TEST_F(GeneratedDeepSkyTest, PlacesAgreeWithTheSourceToAnArcsecond) {
    const DeepSkyTables& t = DeepSky();
    for (const SourceObject& s : kSource) {
        const auto record = FindDeepSkyByName(t, s.designation);
        ASSERT_TRUE(record) << s.designation;
        const DeepSkyRecord& r = t.records[*record];
        const double arcsec = astro::kArcsecondsPerRadian;
        EXPECT_LT(std::fabs(r.ra - s.ra) * std::cos(s.dec) * arcsec, 1.0) << s.designation;
        EXPECT_LT(std::fabs(r.dec - s.dec) * arcsec, 1.0) << s.designation;
        EXPECT_NEAR(r.Magnitude(), s.magnitude, 0.051) << s.designation;
        EXPECT_NEAR(r.majorAxis / 60.0, s.majorArcmin, 0.02) << s.designation;
        // Every designation of the object finds this record.
        for (const Designation& d : r.Designations())
            EXPECT_EQ(FindDeepSkyByName(t, FormatDesignation(d)), *record) << FormatDesignation(d);
    }
}

// Sirius: HIP 32349, HD 48915, SAO 151881, HR 2491 (Yale Bright Star
// Catalogue, 5th ed.); star 1 of the catalogue.
TEST_F(GeneratedDeepSkyTest, TheCrossIndexLeadsFromEveryNumberToTheStar) {
    const CrossIndex index = CrossIndex::OfProgram();
    const StarIdentifiers sirius = index.IdentifiersOfStar(1);
    EXPECT_EQ(sirius.hip, 32349u);
    EXPECT_EQ(sirius.hd, 48915u);
    EXPECT_EQ(sirius.sao, 151881u);
    EXPECT_EQ(sirius.ybs, 2491u);
    EXPECT_EQ(index.StarOfHip(32349).starNumber, 1u);
    EXPECT_EQ(index.StarOfHd(48915).starNumber, 1u);
    EXPECT_EQ(index.StarOfSao(151881).starNumber, 1u);
    EXPECT_EQ(index.StarOfYbs(2491).starNumber, 1u);
    EXPECT_EQ(std::filesystem::file_size(shell::ProgPath("PROGDIR:Data/Index/ppm.index")),
              StarCount() * kPpmIndexRecordSize);
    EXPECT_FALSE(std::filesystem::exists(shell::ProgPath("PROGDIR:Data/Index/gc.index")));
}

}  // namespace
}  // namespace vantor::catalog
