// The search over every object: folding of typed text, ranking, the
// registry of providers (a later provider plugs in unchanged), and the
// standard providers on the fixture catalogue.
#include <gtest/gtest.h>

#include "catalog/catalogue.h"
#include "catalog/catalogue_fixtures.h"
#include "search/search.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::search {
namespace {

// Each entry pairs typed text with the key FoldForSearch must return: case is folded, blanks and
// tabs are dropped, Greek letters and the spellings Jota, omikron and ypsilon come out as one
// Latin spelling, a superscript digit becomes a plain digit, and an apostrophe is kept.
struct Folding {
    const char* typed;
    const char* folded;
};

class FoldForSearchTest : public ::testing::TestWithParam<Folding> {};

TEST_P(FoldForSearchTest, SpellsGreekAndIgnoresCaseAndBlanks) {
    EXPECT_EQ(FoldForSearch(GetParam().typed), GetParam().folded);
}

// Cases are named by index because typed texts such as "M 31" hold spaces and Greek letters, which
// a test name cannot contain.
INSTANTIATE_TEST_SUITE_P(
    Texts, FoldForSearchTest,
    ::testing::Values(Folding{"M 31", "m31"}, Folding{"  NGC\t224 ", "ngc224"},
                      Folding{"α CMa", "alphacma"}, Folding{"Alpha CMa", "alphacma"},
                      Folding{"\x88 CMa", "alphacma"}, Folding{"ALPHA cma", "alphacma"},
                      Folding{"α¹ Cen", "alpha1cen"}, Folding{"Ω", "omega"}, Folding{"ς", "sigma"},
                      Folding{"Jota Cen", "iotacen"}, Folding{"omikron Cet", "omicroncet"},
                      Folding{"ypsilon And", "upsilonand"},
                      Folding{"Barnard's Star", "barnard'sstar"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Match takes the folded key first and the folded query second. It gives no rank when the query is
// longer than the key or is empty.
TEST(Match, RanksWholeKeysThenPrefixesThenSubstrings) {
    EXPECT_EQ(Match("m31", "m31"), MatchRank::Exact);
    EXPECT_EQ(Match("m310", "m31"), MatchRank::Prefix);
    EXPECT_EQ(Match("ngcm31", "m31"), MatchRank::Substring);
    EXPECT_FALSE(Match("m3", "m31"));
    EXPECT_FALSE(Match("m31", ""));
}

// A provider of fixed objects, as a later module would register one.
class FixedProvider final : public SearchProvider {
  public:
    // The index becomes the hit's ObjectRef index, the key is both the searched text and the hit's
    // name, and a missing magnitude ranks after any given one.
    struct Object {
        int index;
        std::string key;
        std::optional<double> magnitude;
    };
    FixedProvider(solar::ObjectKind kind, std::vector<Object> objects)
        : kind_(kind), objects_(std::move(objects)) {}
    // Keys are folded on every call and matched against the query's already folded text. Each
    // matching key adds its own hit, so an object with two keys can yield two hits, which
    // SearchObjects must merge.
    void Collect(const SearchQuery& query, std::vector<SearchHit>& hits) override {
        for (const Object& o : objects_) {
            if (const auto rank = Match(FoldForSearch(o.key), query.folded))
                hits.push_back({{kind_, o.index}, o.key, {}, o.magnitude, *rank});
        }
    }
    // ProviderFor and LocateObject pick the provider by this kind test.
    bool Owns(solar::ObjectKind kind) const override { return kind == kind_; }
    bool Locate(const solar::ObjectRef& object, astro::InstantContext&,
                solar::BodyState& body) override {
        // The right ascension is made from the index so the caller can tell which object was
        // located: index 7 gives 0.7.
        body.rightAscension = object.index * 0.1;
        return true;
    }
    std::string Name(const solar::ObjectRef&) override { return {}; }

  private:
    solar::ObjectKind kind_;
    std::vector<Object> objects_;
};

// The provider registry is global, so it is emptied before and after each test to keep
// registrations from leaking between tests.
class SearchRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearSearchProviders(); }
    void TearDown() override { ClearSearchProviders(); }
};

TEST_F(SearchRegistryTest, RanksExactPrefixSubstringThenBrightness) {
    RegisterSearchProvider(std::make_unique<FixedProvider>(
        solar::ObjectKind::MinorBody,
        std::vector<FixedProvider::Object>{{1, "Vesta Minor", 9.0},
                                           {2, "Vesta", 6.0},
                                           {3, "Ceres Vesta", 1.0},
                                           {4, "Vestaria", 12.0},
                                           {5, "Vestalis", std::nullopt},
                                           {6, "Vesta Major", 7.5}}));
    // Folded "vesta" is a whole key only for index 2. Prefixes by brightness: "vestamajor" 7.5
    // (6), "vestaminor" 9.0 (1), "vestaria" 12.0 (4), then "vestalis" without a magnitude (5).
    // "ceresvesta" (3) is only a substring, so it comes last despite magnitude 1.0.
    const auto hits = SearchObjects("vesta");
    std::vector<int> order;
    for (const auto& h : hits) order.push_back(h.object.index);
    // Whole key; then prefixes, brighter first and those without a
    // magnitude last; then the substring.
    EXPECT_EQ(order, (std::vector<int>{2, 6, 1, 4, 5, 3}));
    // The second argument caps the hit count. Text of blanks only folds to empty, which Match
    // never accepts.
    EXPECT_EQ(SearchObjects("vesta", 2).size(), 2u);
    EXPECT_TRUE(SearchObjects("   ").empty());
}

TEST_F(SearchRegistryTest, ALaterProviderPlugsInAndLocatesItsOwnKind) {
    RegisterSearchProvider(std::make_unique<FixedProvider>(
        solar::ObjectKind::MinorBody, std::vector<FixedProvider::Object>{{7, "Pallas", 8.0}}));
    RegisterSearchProvider(std::make_unique<FixedProvider>(
        solar::ObjectKind::JupiterSatellite, std::vector<FixedProvider::Object>{{0, "Io", 5.0}}));
    const auto hits = SearchObjects("io");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.kind, solar::ObjectKind::JupiterSatellite);
    // No provider was registered for DeepSky here, so the lookup finds none.
    ASSERT_NE(ProviderFor({solar::ObjectKind::MinorBody, 7}), nullptr);
    EXPECT_EQ(ProviderFor({solar::ObjectKind::DeepSky, 0}), nullptr);
    astro::InstantContext context;
    solar::BodyState body;
    // gObserverBody is global state read while locating, so it is saved and restored around the
    // calls.
    const solar::ObserverBody saved = solar::gObserverBody;
    solar::gObserverBody = {solar::ObjectKind::Sun, 0};  // no horizon to fill
    EXPECT_TRUE(LocateObject({solar::ObjectKind::MinorBody, 7}, context, body));
    EXPECT_DOUBLE_EQ(body.rightAscension, 0.7);
    // An object kind with no provider cannot be located, and the call reports it.
    EXPECT_FALSE(LocateObject({solar::ObjectKind::DeepSky, 0}, context, body));
    solar::gObserverBody = saved;
}

// Both keys belong to MinorBody 1: "hygiea" matches whole and "10hygiea" only as a substring. The
// result keeps one hit with the better rank.
TEST_F(SearchRegistryTest, OneEntryPerObjectWithItsBestRank) {
    RegisterSearchProvider(std::make_unique<FixedProvider>(
        solar::ObjectKind::MinorBody,
        std::vector<FixedProvider::Object>{{1, "Hygiea", 10.0}, {1, "10 Hygiea", 10.0}}));
    const auto hits = SearchObjects("hygiea");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].rank, MatchRank::Exact);
}

// SetUp points the program directory at the fixture tree, loads its catalogues (a false result
// means success), and registers the standard providers on an emptied registry. TearDown releases
// the catalogue files again.
class StandardProvidersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::SetProgramDirectory(tree.dir.Path());
        ASSERT_FALSE(catalog::LoadCatalogueFiles());
        ClearSearchProviders();
        RegisterStandardProviders();
    }
    void TearDown() override { catalog::ReleaseCatalogueFiles(); }
    test::FixtureTree tree{100};
};

// The texts cover the proper name in two cases, the Bayer letter in Greek and spelled out, the
// Flamsteed number, and the catalogue number. Every one must rank Star 1 first and as a whole key.
TEST_F(StandardProvidersTest, FindsStarsDeepSkyObjectsAndBodies) {
    // Sirius is star 1, "9 α" of constellation 13 (CMa) in the fixture.
    for (const char* text : {"Sirius", "sirius", "α CMa", "alpha cma", "9 CMa", "star 1"}) {
        const auto hits = SearchObjects(text);
        ASSERT_FALSE(hits.empty()) << text;
        EXPECT_EQ(hits[0].object, (solar::ObjectRef{solar::ObjectKind::Star, 1})) << text;
        EXPECT_EQ(hits[0].rank, MatchRank::Exact) << text;
    }
    // Each designation, whatever its form, leads to DeepSky 0 and reports the proper name, not the
    // typed text.
    for (const char* text : {"M 31", "m31", "NGC 224", "N 224", "Andromeda Galaxy", "pgc2557"}) {
        const auto hits = SearchObjects(text);
        ASSERT_FALSE(hits.empty()) << text;
        EXPECT_EQ(hits[0].object, (solar::ObjectRef{solar::ObjectKind::DeepSky, 0})) << text;
        EXPECT_EQ(hits[0].name, "Andromeda Galaxy") << text;
    }
    const auto mars = SearchObjects("mars");
    ASSERT_FALSE(mars.empty());
    // Mars is Planet index 3 in this numbering.
    EXPECT_EQ(mars[0].object, (solar::ObjectRef{solar::ObjectKind::Planet, 3}));
    // The moons of the planets: "io" is Jupiter's first satellite before the
    // stars whose Bayer letter iota begins with it.
    const auto io = SearchObjects("io");
    ASSERT_FALSE(io.empty());
    EXPECT_EQ(io[0].object, (solar::ObjectRef{solar::ObjectKind::JupiterSatellite, 0}));
    EXPECT_EQ(io[0].name, "Io");
    const auto titan = SearchObjects("Titan");
    ASSERT_FALSE(titan.empty());
    // Titan is SaturnSatellite index 5.
    EXPECT_EQ(titan[0].object, (solar::ObjectRef{solar::ObjectKind::SaturnSatellite, 5}));
    // "ngc" is a prefix of both NGC objects; the brighter one leads.
    const auto ngc = SearchObjects("NGC");
    ASSERT_GE(ngc.size(), 2u);
    // Index 0 is M 31, which is brighter than the other NGC object.
    EXPECT_EQ(ngc[0].object.index, 0);
    EXPECT_EQ(ngc[1].object.index, 1);
}

}  // namespace
}  // namespace vantor::search
