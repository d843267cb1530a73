// Finding places by name: folding of names, the gazetteer file, the ranking
// of the search and the resolution of one name to one place.
#include "catalog/place_search.h"

#include <gtest/gtest.h>

#include <numbers>

#include "catalog/text_fold.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "support/temp_dir.h"

namespace vantor::catalog {
namespace {

// Converts degrees to radians: the user's places take their angles in radians, while a gazetteer
// match reports degrees, as the latitudeDeg check against 27.70169 shows.
constexpr double kDeg = std::numbers::pi / 180.0;

// One example: the raw name, and the exact string FoldForSearch must return for it.
struct FoldCase {
    std::string_view text, folded;
};
// googletest prints a parameter through this PrintTo when it reports a failing instance, so the
// report shows just the quoted input name.
void PrintTo(const FoldCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

// Each FoldCase runs as its own test instance, so one bad fold does not hide the others.
TEST_P(FoldTest, FoldsToThePlainName) {
    EXPECT_EQ(FoldForSearch(GetParam().text), GetParam().folded);
}

// The cases cover case folding, dropped accents, letters that expand (ß to ss, Æ to ae), runs of
// dashes, brackets and spaces collapsed into one space with the ends trimmed, and a leading
// apostrophe removed; the Cyrillic case even keeps its capital letter.
INSTANTIATE_TEST_SUITE_P(
    Names, FoldTest,
    ::testing::Values(FoldCase{"Tromsø", "tromso"}, FoldCase{"TROMSO", "tromso"},
                      FoldCase{"São Paulo", "sao paulo"}, FoldCase{"Sao-Paulo", "sao paulo"},
                      FoldCase{"  Guinea--Bissau ", "guinea bissau"}, FoldCase{"Straße", "strasse"},
                      FoldCase{"Łódź", "lodz"}, FoldCase{"Hà Nội", "ha noi"},
                      FoldCase{"Ærøskøbing", "aeroskobing"},
                      FoldCase{"Chatham (Ontario)", "chatham ontario"},
                      FoldCase{"'Ain Benian", "ain benian"},
                      // Latin-1 bytes of an older places file: "Tromsø".
                      FoldCase{"Troms\xF8", "tromso"},
                      // Other scripts stay as they are.
                      FoldCase{"Москва", "Москва"}));

// The limit is in bytes. "abø" is four bytes because ø takes two, so a limit of 3 would keep only
// the first byte of ø and the prefix falls back to "ab". ToUtf8 turns the Latin-1 byte into ø and
// passes text that is already UTF-8 through unchanged.
TEST(Utf8Prefix, NeverEndsInsideACharacter) {
    EXPECT_EQ(Utf8Prefix("abø", 3), "ab");  // ø is two bytes
    EXPECT_EQ(Utf8Prefix("abø", 4), "abø");
    EXPECT_EQ(Utf8Prefix("abc", 10), "abc");
    EXPECT_EQ(ToUtf8("Troms\xF8"), "Tromsø");
    EXPECT_EQ(ToUtf8("Tromsø"), "Tromsø");
}

// A few lines in the gazetteer's format.
constexpr std::string_view kGazetteer =
    "# name\tregion\tcountry\tiso\tcountry name\tlatitude\tlongitude\theight\ttime "
    "zone\tpopulation\n"
    "Tromso\tTroms og Finnmark\t177\tno\t\t69.64890\t18.95508\t\tEurope/Oslo\t52436\n"
    "Sao Paulo\tSao Paulo\t32\tbr\t\t-23.54750\t-46.63611\t769\tAmerica/Sao_Paulo\t10021295\n"
    "Valparaiso (Sao Paulo)\tSao Paulo\t32\tbr\t\t-21.22778\t-50.86833\t443\tAmerica/"
    "Sao_Paulo\t15938\n"
    "Berlin\tBerlin\t88\tde\t\t52.52437\t13.41053\t43\tEurope/Berlin\t3426354\n"
    "San Fernando\tPampanga\t187\tph\t\t15.02860\t120.68980\t15\tAsia/Manila\t306659\n"
    "San Fernando\tAndalusia\t219\tes\t\t36.47590\t-6.19817\t30\tEurope/Madrid\t95174\n"
    "Kathmandu\tBagmati Province\t166\tnp\t\t27.70169\t85.32061\t1296\tAsia/Kathmandu\t1442271\n"
    "Plymouth\tSaint Anthony\t264\tms\tMontserrat\t16.70555\t-62.21292\t\tAmerica/"
    "Montserrat\t0\n";

// The gazetteer's country-name column is empty for most rows, so names such as Nepal and Spain
// must come from the English message catalogue. The fixture therefore opens that catalogue, parses
// the small gazetteer and adds three user places in Germany (88).
class PlaceSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.Path() / "Catalogs/english");
        std::filesystem::copy_file(
            std::filesystem::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog",
            dir.Path() / "Catalogs/english/Vantor3.catalog");
        // The catalogue was copied beneath the temporary directory, so the program directory is
        // pointed there before the catalogue is opened.
        shell::SetProgramDirectory(dir.Path());
        const std::vector<std::string> english{"english"};
        ASSERT_TRUE(shell::OpenMessageCatalogue(english));
        std::string error;
        // The second argument is the label that error messages start with, as the malformed-line
        // test shows with "g.tsv".
        auto parsed = Gazetteer::Parse(kGazetteer, "fixture", error);
        ASSERT_TRUE(parsed) << error;
        gazetteer = std::move(*parsed);
        // The fields are name, latitude and longitude in radians, zone in hours and height. This
        // entry shares the gazetteer's name "Berlin", so the tests can check that a user place
        // ranks ahead on a tie.
        user.Add(88, {"Berlin", 52.5 * kDeg, 13.4 * kDeg, 1.0, 34});
        user.Add(88, {"Berlin-Adlershof", 52.43 * kDeg, 13.53 * kDeg, 1.0, 40});
        user.Add(88, {"Sternwarte Berlin", 52.46 * kDeg, 13.48 * kDeg, 1.0, 41});
    }
    // Closing the catalogue again lets the next test open it afresh.
    void TearDown() override { shell::CloseMessageCatalogue(); }

    // Names are returned in result order, with "user:" in front of a user-list place so that the
    // two Berlins can be told apart. By default at most 10 results are returned.
    std::vector<std::string> Names(std::string_view text, std::size_t limit = 10) {
        std::vector<std::string> names;
        for (const auto& m : SearchPlaces(text, &user, &gazetteer, limit)) {
            names.push_back((m.source == PlaceSource::kUser ? "user:" : "") + m.name);
        }
        return names;
    }

    test::TempDir dir;
    Gazetteer gazetteer;
    PlaceLists user;
};

TEST_F(PlaceSearchTest, FindsNamesWhateverTheAccentsAndCase) {
    EXPECT_EQ(Names("Tromsø"), std::vector<std::string>{"Tromso"});
    EXPECT_EQ(Names("tromso"), std::vector<std::string>{"Tromso"});
    // The plain "Sao Paulo" ranks before "Valparaiso (Sao Paulo)", which matches only on the words
    // inside its brackets.
    EXPECT_EQ(Names("São Paulo"),
              (std::vector<std::string>{"Sao Paulo", "Valparaiso (Sao Paulo)"}));
    EXPECT_EQ(Names("Sao Paulo"), Names("SAO-PAULO"));
    EXPECT_TRUE(Names("Atlantis").empty());
    EXPECT_TRUE(Names("  ").empty());
}

TEST_F(PlaceSearchTest, RanksWholeNamesThenBeginningsThenWordsAndTheUsersPlacesFirst) {
    // Whole name: the user's Berlin before the gazetteer's; then the
    // beginning of a name; then a word inside one.
    EXPECT_EQ(Names("berlin"),
              (std::vector<std::string>{"user:Berlin", "Berlin", "user:Berlin-Adlershof",
                                        "user:Sternwarte Berlin"}));
    // Completion as the user types: the larger town first.
    EXPECT_EQ(Names("San F"), (std::vector<std::string>{"San Fernando", "San Fernando"}));
    // Both San Fernandos start with "san f". The Pampanga one has 306659 inhabitants against 95174
    // in Andalusia, so it comes first.
    EXPECT_EQ(SearchPlaces("San F", &user, &gazetteer)[0].region, "Pampanga");
    // The limit cuts the ranked list; it does not filter it.
    EXPECT_EQ(Names("berlin", 2).size(), 2u);
}

TEST_F(PlaceSearchTest, ARegionOrCountryAfterACommaNarrowsTheSearch) {
    // The text after the comma is matched against the region ("Andalusia") or the catalogue's
    // country name ("philippines", in lower case, for code 187), which leaves one place each time.
    auto found = SearchPlaces("San Fernando, Andalusia", &user, &gazetteer);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].countryName, "Spain");
    found = SearchPlaces("san fernando, philippines", &user, &gazetteer);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].region, "Pampanga");
}

TEST_F(PlaceSearchTest, AGazetteerPlaceCarriesItsZoneCountryAndHeight) {
    const auto found = SearchPlaces("Kathmandu", &user, &gazetteer);
    ASSERT_EQ(found.size(), 1u);
    const PlaceMatch& k = found[0];
    EXPECT_EQ(k.source, PlaceSource::kGazetteer);
    EXPECT_EQ(k.timeZone, "Asia/Kathmandu");
    EXPECT_EQ(k.countryName, "Nepal");
    EXPECT_EQ(k.height, 1296);
    EXPECT_DOUBLE_EQ(k.latitudeDeg, 27.70169);
    // Description joins the name with the region and the country name in brackets.
    EXPECT_EQ(k.Description(), "Kathmandu (Bagmati Province, Nepal)");

    // A country without a list keeps its own name; an unknown height stays unknown.
    const auto plymouth = SearchPlaces("Plymouth", &user, &gazetteer);
    ASSERT_EQ(plymouth.size(), 1u);
    // 264 is the catch-all code. Its row gives the country name in the fifth column, and its
    // height column is empty, so height holds no value.
    EXPECT_EQ(plymouth[0].country, 264);
    EXPECT_EQ(plymouth[0].countryName, "Montserrat");
    EXPECT_FALSE(plymouth[0].height);
}

TEST_F(PlaceSearchTest, ResolvesOneNameToOnePlace) {
    // expected holds the resolved place's name when found is true, otherwise the first candidate's
    // name. An empty expected means no candidates at all.
    struct Case {
        std::string_view name;
        bool found;
        std::string_view expected;  // the place, or the first candidate
        bool ambiguous;
    };
    const Case cases[] = {
        {"Berlin", true, "Berlin", false},  // the user's, before the gazetteer's
        {"TROMSØ", true, "Tromso", false},
        {"San Fernando", false, "San Fernando", true},
        {"San Fernando, Pampanga", true, "San Fernando", false},
        {"Kathm", false, "Kathmandu", false},  // only a beginning: a candidate
        {"Atlantis", false, "", false},
    };
    // SCOPED_TRACE puts the case's name into every failure from this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const PlaceResolution r = ResolvePlace(c.name, &user, &gazetteer);
        EXPECT_EQ(r.place.has_value(), c.found);
        EXPECT_EQ(r.ambiguous, c.ambiguous);
        if (c.found) {
            EXPECT_EQ(r.place->name, c.expected);
        } else if (!c.expected.empty()) {
            ASSERT_FALSE(r.candidates.empty());
            EXPECT_EQ(r.candidates[0].name, c.expected);
        } else {
            EXPECT_TRUE(r.candidates.empty());
        }
    }
    // Berlin exists in both lists, yet it is not ambiguous: the user's place is chosen.
    EXPECT_EQ(ResolvePlace("Berlin", &user, &gazetteer).place->source, PlaceSource::kUser);
    // With no user lists passed, only the gazetteer is searched.
    EXPECT_EQ(ResolvePlace("Berlin", nullptr, &gazetteer).place->source, PlaceSource::kGazetteer);
}

// Line numbers count from 1 and include the header line. A latitude of 152.5 is out of range. A
// line with 3 tab-separated fields is rejected with the count it found. A missing file makes Load
// fail.
TEST(Gazetteer, AMalformedLineIsNamed) {
    std::string error;
    EXPECT_FALSE(
        Gazetteer::Parse("# header\nBerlin\tBerlin\t88\tde\t\t152.5\t13.4\t43\tEurope/"
                         "Berlin\t3\n",
                         "g.tsv", error));
    EXPECT_EQ(error, "g.tsv, line 2: latitude 152.5");
    EXPECT_FALSE(Gazetteer::Parse("Berlin\tBerlin\t88\n", "g.tsv", error));
    EXPECT_EQ(error, "g.tsv, line 1: 3 fields, not 10");
    EXPECT_FALSE(Gazetteer::Load("/nonexistent/g.tsv", error));
}

}  // namespace
}  // namespace vantor::catalog
