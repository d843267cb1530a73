// The star catalogue generator: the geodesic zones of the source files, the
// recovery of proper motions from their stored form, the cross-match with
// Tycho-2, figure polylines and the zone container.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "catalog/zone_file.h"
#include "support/temp_dir.h"
#include "tools/datagen/constellation_figures.h"
#include "tools/datagen/star_catalogue.h"
#include "tools/datagen/stellarium_stars.h"
#include "tools/datagen/zone_writer.h"

namespace vantor::datagen {
namespace {

TEST(GeodesicZonesTest, SubdivisionsTileTheSphere) {
    for (int level : {0, 1, 3}) {
        const auto zones = GeodesicZones(level);
        // Each level splits every triangle into four, so level 3 has 20 << 6 = 1280 zones.
        ASSERT_EQ(zones.size(), size_t{20} << (2 * level));
        // Every zone a spherical triangle of unit corners; together they
        // cover the sphere's 4 pi steradians.
        double area = 0;
        for (const auto& t : zones) {
            for (const Vec3& c : {t.c0, t.c1, t.c2}) EXPECT_NEAR(c.Length(), 1.0, 1e-12);
            const double numerator = std::fabs(t.c0.Dot(t.c1.Cross(t.c2)));
            // Uses the solid angle of a spherical triangle, tan(E/2) = |a·(b×c)| / (1 + a·b + b·c
            // + c·a), summed over all zones.
            const double denominator = 1 + t.c0.Dot(t.c1) + t.c1.Dot(t.c2) + t.c2.Dot(t.c0);
            area += 2 * std::atan2(numerator, denominator);
        }
        EXPECT_NEAR(area, 4 * kPi, 1e-9) << level;
    }
}

TEST(ZoneProperMotionTest, InversionUndoesTheStoredProjection) {
    // The star files store dx = (pm * d + mu * h) / (sqrt(d) * d) * 10 with
    // h = mu0 * pmA + mu1 * pmD and d = 1 - mu0^2 - mu1^2.
    struct Case {
        double mu0, mu1, pmA, pmD;
    };
    // In the first case mu is zero, so d = 1 and h = 0, and dx0 is just 10 * pmA = -5460.1. The
    // others test the correction terms.
    for (const Case& c : {Case{0.0, 0.0, -546.01, -1223.07}, Case{0.05, -0.03, 200.94, 286.23},
                          Case{-0.09, 0.08, -3678.19, 481.84}, Case{0.1, 0.1, 0.5, -0.2}}) {
        const double d = 1 - c.mu0 * c.mu0 - c.mu1 * c.mu1;
        const double h = c.mu0 * c.pmA + c.mu1 * c.pmD;
        const double dx0 = (c.pmA * d + c.mu0 * h) / (std::sqrt(d) * d) * 10;
        const double dx1 = (c.pmD * d + c.mu1 * h) / (std::sqrt(d) * d) * 10;
        double pmA = 0, pmD = 0;
        InvertZoneProperMotion(c.mu0, c.mu1, dx0, dx1, pmA, pmD);
        EXPECT_NEAR(pmA, c.pmA, 1e-9);
        EXPECT_NEAR(pmD, c.pmD, 1e-9);
    }
}

TEST(SpectralTypeTest, ClassAndSubclassFromTheText) {
    struct Case {
        const char* text;
        char spectralClass, subclass;
    };
    for (const Case& c :
         {Case{"A1V+DA", 'A', '1'}, Case{"M1-M2Ia-Iab", 'M', '1'}, Case{"kA2hA5mA7V", 'A', '2'},
          Case{"(B)e", 'B', 0}, Case{"C5,4", 0, 0}, Case{"", 0, 0}, Case{"sdB5", 'B', '5'}}) {
        // Filled with 'x' so the test proves the parser writes both outputs, 0 included, even when
        // it finds nothing.
        char cls = 'x', sub = 'x';
        ParseSpectralType(c.text, cls, sub);
        EXPECT_EQ(cls, c.spectralClass) << c.text;
        EXPECT_EQ(sub, c.subclass) << c.text;
    }
}

StellariumStar Star(double raDeg, double decDeg, double mag, int hip = 0, double pmA = 0,
                    double pmD = 0) {
    StellariumStar s;
    s.direction = DirectionOf(raDeg * kDegree, decDeg * kDegree);
    s.magnitude = mag;
    s.hip = hip;
    s.pmRaCosDec = pmA;
    s.pmDec = pmD;
    return s;
}

TychoStar Tycho(double raDeg, double decDeg, float vt) {
    return {DirectionOf(raDeg * kDegree, decDeg * kDegree), vt};
}

// Capacity 6 with three Stellarium stars leaves room for three of the four Tycho candidates.
TEST(StarCatalogueTest, MatchesDeduplicatesFillsAndSorts) {
    std::vector<StellariumStar> stellarium{Star(10, 10, 5.0, 11), Star(20, -5, 3.0, 12),
                                           Star(30, 40, 9.0, 13, 5000, 0)};  // a fast star
    const std::vector<TychoStar> tycho{
        Tycho(10 + 1.0 / 3600, 10, 5.1f),  // 1" from star 11: the same star
        Tycho(30 + 100.0 / 3600 / std::cos(40 * kDegree), 40, 9.1f),  // 100" from the fast star
        Tycho(50, 50, 10.0f),                                         // new
        Tycho(60, 50, 9.5f),                                          // new, brighter
        Tycho(70, 50, 11.0f),                                         // new, but no room
        Tycho(20 + 20.0 / 3600, -5, 3.1f)};  // 20" from star 12: too far to be it
    const auto catalogue = BuildStarCatalogue(stellarium, tycho, 6);
    const auto& st = catalogue.statistics;
    EXPECT_EQ(st.matched, 1u);
    EXPECT_EQ(st.duplicates, 1u);  // the fast star seen 100" away
    EXPECT_EQ(st.candidates, 4u);
    // The candidates at VT 3.1, 9.5 and 10.0 are added; the one at 11.0 is the faintest and is
    // dropped.
    EXPECT_EQ(st.added, 3u);
    ASSERT_EQ(catalogue.stars.size(), 6u);
    for (size_t n = 1; n < catalogue.stars.size(); ++n) {
        EXPECT_LE(catalogue.stars[n - 1].mag10, catalogue.stars[n].mag10);
    }
    // byHip and tychoToStar hold indices into the sorted stars counted from 1, so 0 can mean left
    // out.
    EXPECT_EQ(catalogue.byHip.at(12), 1u);  // mag 3.0 comes first
    EXPECT_EQ(catalogue.tychoToStar[0], catalogue.byHip.at(11));
    EXPECT_EQ(catalogue.tychoToStar[1], catalogue.byHip.at(13));
    EXPECT_EQ(catalogue.tychoToStar[4], 0u);  // left out
    // VT is brought to V by the median offset of the matched pair (0.1).
    EXPECT_EQ(catalogue.stars[catalogue.tychoToStar[3] - 1].mag10, 94);
}

TEST(TrailSplitTest, FewestTrailsCoverEveryEdgeOnce) {
    using Edges = std::vector<std::pair<uint32_t, uint32_t>>;
    struct Case {
        const char* shape;
        Edges edges;
        size_t trails;
    };
    // The expected count is half the odd-degree vertices in each connected part, or 1 if there are
    // none. The star of three and the cross each have four odd vertices, giving 2. The tailed
    // triangle has two, giving 1.
    for (const Case& c :
         {Case{"path", {{1, 2}, {2, 3}, {3, 4}}, 1}, Case{"triangle", {{1, 2}, {2, 3}, {3, 1}}, 1},
          Case{"star of three", {{1, 2}, {1, 3}, {1, 4}}, 2},
          Case{"two parts", {{1, 2}, {5, 6}, {6, 7}, {7, 5}}, 2},
          Case{"triangle with tail", {{1, 2}, {2, 3}, {3, 1}, {3, 4}}, 1},
          Case{"cross", {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, 2}}) {
        const auto trails = SplitIntoTrails(c.edges);
        EXPECT_EQ(trails.size(), c.trails) << c.shape;
        // minmax ignores direction, and the multisets check that each edge is used exactly once.
        std::multiset<std::pair<uint32_t, uint32_t>> used;
        for (const auto& t : trails) {
            for (size_t i = 1; i < t.size(); ++i) used.insert(std::minmax(t[i - 1], t[i]));
        }
        std::multiset<std::pair<uint32_t, uint32_t>> expected;
        for (const auto& [a, b] : c.edges) expected.insert(std::minmax(a, b));
        EXPECT_EQ(used, expected) << c.shape;
    }
}

TEST(ZoneWriterTest, WrittenFormReadsBackSectorBySector) {
    ZoneSectors sectors;
    // Sector 0 gets 36 bytes and sector 71 gets 12; the expected counts of 3 and 1 show that a
    // record is 12 bytes.
    sectors[0] = std::vector<uint8_t>(12 * 3, 1);
    sectors[71] = std::vector<uint8_t>(12, 2);
    const auto form = BuildZoneForm(sectors);
    // The 48 here is the 36 + 12 data bytes.
    EXPECT_EQ(form.size(), 12u + 72 * 8 + 48);
    test::TempDir dir;
    const auto path = dir.Write("zone.gsc", form);
    auto file = catalog::ZoneFile::OpenPath(path, catalog::ZoneFamily::Gsc);
    ASSERT_TRUE(file);
    std::vector<uint8_t> buffer;
    EXPECT_EQ(file->ReadSector(0, buffer), 3u);
    EXPECT_EQ(buffer, sectors[0]);
    // A sector that was never filled reads back as zero records.
    EXPECT_EQ(file->ReadSector(35, buffer), 0u);
    EXPECT_EQ(file->ReadSector(71, buffer), 1u);
    EXPECT_EQ(buffer, sectors[71]);
}

}  // namespace
}  // namespace vantor::datagen
