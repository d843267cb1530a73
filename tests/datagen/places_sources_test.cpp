// The readers of the places sources and the choice of a gazetteer place's
// country among the countries of its time zone.
#include "tools/datagen/places_sources.h"

#include <gtest/gtest.h>

#include "catalog/text_fold.h"
#include "support/temp_dir.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// The sign sits on the degrees but applies to the whole angle, so "-0° 30'" gives -0.5 even though
// the degrees read as zero. 9° 25' 58" is 9 + 0.41667 + 0.01611 = 9.43278.
TEST(CityDatabase, ReadsItsAnglesWithTheSignOnTheDegrees) {
    struct Case {
        std::string_view text;
        double degrees;
    };
    const Case cases[] = {{" 51° 39' 00\"", 51.65},
                          {"-121° 17' 00\"", -(121 + 17.0 / 60)},
                          {"-0° 30' 00\"", -0.5},
                          {" 9° 25' 58\"", 9 + 25.0 / 60 + 58.0 / 3600},
                          {"47.8339", 47.8339}};  // one entry of citydb
    for (const Case& c : cases) {
        const auto parsed = ParseDegreesMinutesSeconds(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_NEAR(*parsed, c.degrees, 1e-12) << c.text;
    }
    // Empty text fails, and so does 75 minutes, which is more than a degree.
    EXPECT_FALSE(ParseDegreesMinutesSeconds(""));
    EXPECT_FALSE(ParseDegreesMinutesSeconds("12° 75' 00\""));
}

TEST(CityDatabase, NamesThatDifferFromTheListsAreMappedByHand) {
    // Folded country names from the lists with their numbers; the city database spells several
    // countries differently.
    const std::map<std::string, int> list{
        {"germany", 88}, {"united states", 248}, {"northern mariana islands", 176},
        {"serbia", 209}, {"cote d ivoire", 57},  {"other places", 264}};
    struct Case {
        std::string_view country, city;
        std::optional<int> number;
    };
    // USA and Ivory coast map to other spellings and Yugoslavia to Serbia. US Territory is decided
    // by city. An unknown city or country gives no number.
    const Case cases[] = {
        {"Germany", "Aachen", 88},
        {"USA", "Albany", 248},
        {"Ivory coast", "Abidjan", 57},
        {"Yugoslavia", "Belgrade", 209},
        {"US Territory", "Saipan Island", 176},
        {"US Territory", "Diego Garcia", 264},
        {"US Territory", "Atlantis", std::nullopt},
        {"Freedonia", "Capital", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountryOfCity(c.country, c.city, list), c.number) << c.country << "/" << c.city;
    }
}

// The stream encoding of one location, as the source writes it.
class StreamBuilder {
  public:
    // Appends a 32-bit value, high byte first.
    StreamBuilder& U32(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(v >> s));
        return *this;
    }
    // A double as its IEEE 754 bits, the high word then the low word, each big-endian.
    StreamBuilder& F64(double v) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        return U32(static_cast<uint32_t>(bits >> 32)).U32(static_cast<uint32_t>(bits));
    }
    // A string as its byte length (two per UTF-16 unit) followed by each unit, high byte first.
    // "Tromsø" is 6 units, so its length is 12.
    StreamBuilder& Text(std::u16string_view s) {
        U32(static_cast<uint32_t>(s.size() * 2));
        for (char16_t c : s) {
            bytes.push_back(static_cast<uint8_t>(c >> 8));
            bytes.push_back(static_cast<uint8_t>(c));
        }
        return *this;
    }
    // A length of 0xFFFFFFFF marks a null string, as opposed to an empty one.
    StreamBuilder& Null() { return U32(0xFFFFFFFF); }
    std::vector<uint8_t> bytes;
};

TEST(Locations, ReadsTheStreamOfTheSource) {
    StreamBuilder b;
    // After the count of 1 come four strings; the test reads the second as the name and the fourth
    // as the region.
    b.U32(1)
        .Text(u"Tromsø, Northern Europe")
        .Text(u"Tromsø")
        .Text(u"Troms")
        .Text(u"Northern Europe");
    b.bytes.push_back(0);
    b.bytes.push_back('R');  // role, a 16-bit character
    // Population, latitude, longitude, an altitude of -9999 stored in 32 bits, then one more
    // 32-bit field.
    b.U32(52436).F64(69.6489).F64(18.9551).U32(static_cast<uint32_t>(-9999)).U32(6);
    // Time zone, planet, a null string, then a final byte.
    b.Text(u"Europe/Oslo").Text(u"Earth").Null();
    b.bytes.push_back(0);
    const auto locations = ParseLocations(b.bytes);
    ASSERT_EQ(locations.size(), 1u);
    const Location& l = locations[0];
    EXPECT_EQ(l.name, "Tromsø");
    EXPECT_EQ(l.region, "Northern Europe");
    EXPECT_EQ(l.role, 'R');
    EXPECT_EQ(l.population, 52436);
    EXPECT_DOUBLE_EQ(l.latitudeDeg, 69.6489);
    EXPECT_EQ(l.altitude, -9999);
    EXPECT_EQ(l.timeZone, "Europe/Oslo");
    EXPECT_EQ(l.planet, "Earth");

    // Without the final byte the record is cut short, and parsing must throw rather than return a
    // partial list.
    b.bytes.pop_back();
    EXPECT_THROW(ParseLocations(b.bytes), DatagenError);
}

TEST(ZoneTables, AZoneNamesItsOwnCountryFirstAndFollowsLinks) {
    test::TempDir dir;
    dir.Write("zone.tab",
              std::string_view("TH\t+1345+10031\tAsia/Bangkok\nNO\t+5955+01045\tEurope/Oslo\n"
                               "DE\t+5230+01322\tEurope/Berlin\n"));
    dir.Write("zone1970.tab",
              std::string_view("TH,CX,KH,LA,VN\t+1345+10031\tAsia/Bangkok\tnorth Vietnam\n"
                               "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\n"));
    dir.Write("iso3166.tab", std::string_view("# codes\nTH\tThailand\nVN\tVietnam\n"));
    // A Z line defines Asia/Bangkok, and an L line makes Asia/Saigon a link to it.
    dir.Write("tzdata.zi",
              std::string_view("Z Asia/Bangkok 6:42:4 - LMT 1880\nL Asia/Bangkok Asia/Saigon\n"));
    const ZoneCountries z = ZoneCountries::Read(dir.Path());
    // The zone's countries come from zone1970.tab, in that file's order with TH first.
    EXPECT_EQ(z.CountriesOf("Asia/Bangkok"),
              (std::vector<std::string>{"TH", "CX", "KH", "LA", "VN"}));
    // A link gets its target's list.
    EXPECT_EQ(z.CountriesOf("Asia/Saigon"), z.CountriesOf("Asia/Bangkok"));
    // Europe/Oslo is not in zone1970.tab, so its single code comes from zone.tab, even though
    // Europe/Berlin also lists NO.
    EXPECT_EQ(z.CountriesOf("Europe/Oslo"), std::vector<std::string>{"NO"});
    // A zone in neither table yields an empty list.
    EXPECT_TRUE(z.CountriesOf("Etc/UTC").empty());
}

TEST(ZoneTables, APlaceOnASharedZoneTakesTheCountryOfItsRegionAndTowns) {
    // citydb towns (name folded, position, country).
    const std::vector<CityCountry> towns{{"hue", 16.467, 107.583, "VN"},
                                         {"bangkok", 13.750, 100.517, "TH"},
                                         {"vientiane", 17.967, 102.600, "LA"},
                                         {"berlin", 52.517, 13.400, "DE"},
                                         {"copenhagen", 55.667, 12.583, "DK"}};
    const std::vector<std::string> bangkok{"TH", "CX", "KH", "LA", "VN"};
    const std::set<std::string> southEastAsia{"KH", "LA", "TH", "VN", "MY"};
    const std::vector<std::string> berlin{"DE", "DK", "NO", "SE", "SJ"};
    const std::set<std::string> westernEurope{"AT", "BE", "DE", "FR", "NL"};
    const std::set<std::string> northernEurope{"DK", "NO", "SE", "SJ", "GB"};

    Location quangTri;  // in Vietnam, on the zone of Bangkok
    quangTri.name = "thi xa Quang Tri";
    quangTri.latitudeDeg = 16.75;
    quangTri.longitudeDeg = 107.18;
    // With no border country, the region cuts the zone's countries to four, and the nearest listed
    // town, Hue, is in Vietnam.
    CountryChoice c = ChooseCountry(quangTri, bangkok, &southEastAsia, towns, "");
    EXPECT_EQ(c.iso, "VN");
    EXPECT_EQ(c.rule, CountryRule::kNearestTown);
    // The borders decide first, among the zone's countries only.
    c = ChooseCountry(quangTri, bangkok, &southEastAsia, towns, "LA");
    EXPECT_EQ(c.iso, "LA");
    EXPECT_EQ(c.rule, CountryRule::kBorders);
    // A border country outside the zone's list is ignored, and the nearest town decides again.
    EXPECT_EQ(ChooseCountry(quangTri, bangkok, &southEastAsia, towns, "CN").iso, "VN");

    Location bangkokItself{"Bangkok", "", "", 0, 0, 13.75, 100.50, 0, "Asia/Bangkok", "Earth"};
    // A town whose folded name matches the place gives its country directly.
    c = ChooseCountry(bangkokItself, bangkok, &southEastAsia, towns, "");
    EXPECT_EQ(c.iso, "TH");
    EXPECT_EQ(c.rule, CountryRule::kSameTown);

    // Flensburg lies nearer Copenhagen than Berlin; its region decides.
    Location flensburg{"Flensburg", "", "", 0, 0, 54.78, 9.43, 0, "Europe/Berlin", "Earth"};
    // Of the zone's countries only DE is in Western Europe, so the region alone decides.
    c = ChooseCountry(flensburg, berlin, &westernEurope, towns, "");
    EXPECT_EQ(c.iso, "DE");
    EXPECT_EQ(c.rule, CountryRule::kOnlyOne);
    // Northern Europe leaves DK, NO, SE and SJ, and of the listed towns Copenhagen is nearest.
    c = ChooseCountry(flensburg, berlin, &northernEurope, towns, "");
    EXPECT_EQ(c.iso, "DK");

    // With no zone countries and no region, nothing is chosen, even when a border country is
    // given.
    EXPECT_EQ(ChooseCountry(flensburg, {}, nullptr, towns, "DE").rule, CountryRule::kNone);
}

TEST(CountryBorders, APointTakesTheSmallestAreaThatHoldsIt) {
    test::TempDir dir;
    // A country 0..10 by 0..10 degrees with a lake (a hole) at 1..2, and a
    // territory of another code inside it at 5..6.
    const auto file = dir.Write("borders.json", std::string_view(R"({"features": [
      {"properties": {"iso1A2": "AA"}, "geometry": {"type": "Polygon", "coordinates": [
        [[0,0],[10,0],[10,10],[0,10],[0,0]], [[1,1],[2,1],[2,2],[1,2],[1,1]]]}},
      {"properties": {"nameEn": "Part", "country": "BB"}, "geometry": {"type": "MultiPolygon",
        "coordinates": [[[[5,5],[6,5],[6,6],[5,6],[5,5]]]]}},
      {"properties": {"iso1A2": "CC"}, "geometry": null}]})"));
    // The feature with null geometry (CC) does not stop the read.
    const CountryBorders borders = CountryBorders::Read(file);
    // CountryAt takes latitude first. The square is symmetric, so GeoJSON's
    // longitude-then-latitude order does not matter here.
    EXPECT_EQ(borders.CountryAt(3, 3), "AA");      // latitude, longitude
    // The territory also lies inside AA; the smaller area wins, and its code comes from the
    // "country" property.
    EXPECT_EQ(borders.CountryAt(5.5, 5.5), "BB");  // the territory, not the country
    // A point inside a hole belongs to no area.
    EXPECT_EQ(borders.CountryAt(1.5, 1.5), "");    // the lake
    EXPECT_EQ(borders.CountryAt(20, 3), "");       // at sea
}

}  // namespace
}  // namespace vantor::datagen
