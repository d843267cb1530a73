// The information texts: the planet text line by line in the layout of its
// blocks, the observers off the Earth, the Sun, the Moon and a star, on the
// generated data tree.
#include "tables/info_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/state.h"
#include "support/data_tree.h"

namespace vantor::tables {
namespace {

using solar::ObjectKind;

// The literals are split after each \x1b because a hex escape takes every hex digit that follows:
// "\x1bc" or "\x1bb" would become a single character with a different value. ESC c, ESC b and ESC
// n are removed. ESC y and a lone ESC at the end stay.
TEST(StripFormatting, RemovesTheThreeCodesAndNothingElse) {
    EXPECT_EQ(StripFormatting("\x1b"
                              "c\x1b"
                              "bMars\x1b"
                              "n\nx\x1b"
                              "y\x1b"),
              "Mars\nx\x1b"
              "y\x1b");
}

// Splits on newlines. A final newline adds no empty last entry, but a blank line in the middle
// does.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The value right-aligned in twelve characters, as "%12s" lays out a
// Latin-1 degree text.
std::string Field12(const std::string& utf8) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx).
    // "-0°00'01.8\"" is 12 bytes but 11 characters, so it gets one leading space. Texts of 12 or
    // more characters get no padding.
    size_t characters = 0;
    for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return std::string(characters < 12 ? 12 - characters : 0, ' ') + utf8;
}

// Formats one double with the given printf format, truncated to 63 characters.
std::string Printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

class InfoText : public ::testing::Test {
  protected:
    // The setup loads series files from the build's program directory and opens the English
    // catalogue, as for the table rows. The site is at 51.4769° N, 0.0005° W, and every test
    // describes 1 March 2024 at 21:00.
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/DE404/earth.de404");
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        ASSERT_FALSE(solar::LoadSeriesFiles().has_value());
        ASSERT_TRUE(shell::OpenMessageCatalogue(std::vector<std::string>{"english"}));
        solar::gObserverBody = solar::kObserverOnEarth;
        astro::gCorrections = astro::CorrectionSettings{};
        ASSERT_TRUE(SetObserverLatitude(site_, 51.4769 * astro::kDegreesToRadians));
        ASSERT_TRUE(SetObserverLongitude(site_, -0.0005 * astro::kDegreesToRadians));
        ASSERT_TRUE(instant_.SetDateTime(1, 3, 2024, 21, 0, 0));
    }
    void TearDown() override { solar::gObserverBody = solar::kObserverOnEarth; }

    // If DescribeObject fails, the failure is recorded and an empty ObjectInformation is returned.
    // The test then goes on without dereferencing an empty result.
    ObjectInformation Describe(solar::ObjectRef object) {
        auto info = DescribeObject(object, instant_, site_, settings_);
        EXPECT_TRUE(info);
        return info ? *info : ObjectInformation{};
    }

    astro::ScopedCorrections corrections_;
    astro::Observer site_;
    astro::CivilTime instant_;
    InfoSettings settings_;
};

// Builds the exact expected prefix of the Mars text from the fields it reports, then checks the
// events block that follows it separately.
TEST_F(InfoText, ThePlanetTextFollowsItsBlocksLineByLine) {
    const ObjectInformation i = Describe({ObjectKind::Planet, 3});
    ASSERT_TRUE(i.rightAscension && i.altitude && i.phaseAngle);
    // Written from the blocks' formats: the heading; the coordinate block
    // with the topocentric subheadings; the distances in AU; the physical
    // data. ESC is \33; "%12s" fields right-aligned.
    const auto deg = [](double a) { return astro::FormatDegrees(a); };
    std::string expected = "\33c\33bMars  " + i.constellation + "  J2024.2\33n\n\n";
    expected += "\33c\33bCoordinates\33n\n";
    expected += "\33bTopocentric equatorial\33n\nRight ascension:  " +
                astro::FormatHours(*i.rightAscension) + "\n";
    expected += "Declination: " + Field12(deg(*i.declination)) + "\n";
    expected += "Local sidereal time:  " + astro::FormatHours(*i.siderealTime) + "\n";
    expected += "Hour angle:  " +
                astro::FormatHours(astro::NormalizeAngle(*i.siderealTime - *i.rightAscension)) +
                "\n\n";
    expected +=
        "\33bTopocentric ecliptic\33n\nLongitude: " + Field12(deg(*i.eclipticLongitude)) + "\n";
    expected += "Latitude: " + Field12(deg(*i.eclipticLatitude)) + "\n\n";
    expected +=
        "\33bHeliocentric ecliptic\33n\nLongitude: " + Field12(deg(*i.heliocentricLongitude)) +
        "\n";
    expected += "Latitude: " + Field12(deg(*i.heliocentricLatitude)) + "\n\n";
    expected += "\33bHorizontal\33n\nAzimuth: " + Field12(deg(*i.azimuth)) + "\n";
    expected += "Altitude: " + Field12(deg(*i.altitude)) + "\n\n";
    expected += "\33bDistance from observer:\33n" + Printed(" %.5f AU\n", *i.distance);
    expected += "\33bDistance from the Sun:\33n" + Printed(" %.5f AU", *i.heliocentricDistance);
    expected += "\n\n\33c\33bPhysical data\33n\n";
    // 57.29577951308232 degrees per radian converts the angles; the apparent diameters later use
    // 206264.806 arcseconds per radian.
    expected += "\33bElongation:\33n" + Printed(" %.1f°\n", *i.elongation * 57.29577951308232);
    expected += "\33bPhase angle:\33n" + Printed(" %.1f°\n", *i.phaseAngle * 57.29577951308232);
    // The illuminated fraction is 50 × (1 + cos phase) percent: 100% at phase 0 and 50% at phase
    // 90°.
    expected +=
        "\33bIlluminated fraction:\33n" + Printed(" %.1f%%\n", 50 * (1 + std::cos(*i.phaseAngle)));
    expected += "\33bMagnitude:\33n" + Printed(" %.1fm\n", *i.magnitude);
    expected += "\33bApparent diameter:\33n" +
                Printed(" %.1f\"", *i.equatorialDiameter * 206264.806) +
                Printed(" x %.1f\"\n", *i.polarDiameter * 206264.806);
    expected += "\33bPosition angle of the axis:\33n" +
                Printed(" %.1f°\n", astro::NormalizeAngle(*i.axisAngle) * 57.29577951308232);
    expected += "\33bPosition angle of the bright limb:\33n" +
                Printed(" %.1f°\n", astro::NormalizeAngle(*i.brightLimbAngle) * 57.29577951308232);
    // The space flag in "% 2.1f" prints a space in place of the sign for positive values, so
    // positive and negative latitudes line up.
    expected += "\33bCentre of the disc:\33n latitude" +
                Printed(" % 2.1f°   ", *i.subObserverLatitude * 57.29577951308232) +
                "central meridian" +
                Printed(" % 3.1f°\n\n", *i.centralMeridian * 57.29577951308232);
    // Then the day's rise, transit and set from the almanac, as its block.
    ASSERT_TRUE(i.text.starts_with(expected)) << i.text;
    // Everything after the checked prefix is the events block.
    const std::string block = i.text.substr(expected.size());
    ASSERT_TRUE(i.events);
    char rise[16];
    // Rise is counted in minutes of the day and shown as HH:MM, so 425 prints as 07:05.
    std::snprintf(rise, sizeof rise, "%02u:%02u", i.events->rise / 60, i.events->rise % 60);
    EXPECT_TRUE(block.starts_with("\33bRise\33n " + std::string(rise) + "   \33bAzimuth\33n "))
        << block;
    EXPECT_NE(block.find("\33bTransit\33n "), std::string::npos) << block;
    EXPECT_NE(block.find("\33bSet\33n "), std::string::npos) << block;
    // PyEphem 4.1.4 for the same instant and site: Mars in Capricornus,
    // 28.19° west of the Sun.
    EXPECT_EQ(i.constellation, "Cap");
    EXPECT_NEAR(*i.elongation * 57.29577951308232, 28.19, 0.01);
}

// With the topocentric correction off, both subheadings must say Geocentric, and the word
// Topocentric must not appear anywhere in the text.
TEST_F(InfoText, WithoutTheTopocentricSettingTheSubheadingsAreGeocentric) {
    astro::gCorrections.ApplyTopocentric = false;
    const std::string text = Describe({ObjectKind::Planet, 5}).text;
    EXPECT_NE(text.find("\33bGeocentric equatorial\33n\n"), std::string::npos);
    EXPECT_NE(text.find("\33bGeocentric ecliptic\33n\n"), std::string::npos);
    EXPECT_EQ(text.find("Topocentric"), std::string::npos);
}

// Describing the body the observer stands on leaves only its heading, the heliocentric longitude
// and latitude, and its distance from the Sun: six lines once the formatting codes are removed.
TEST_F(InfoText, ThePlanetUnderTheObserverHasOnlyItsPlaceAroundTheSun) {
    solar::gObserverBody = {ObjectKind::Planet, 4};
    const ObjectInformation i = Describe({ObjectKind::Planet, 4});
    const std::vector<std::string> lines = Lines(StripFormatting(i.text));
    ASSERT_EQ(lines.size(), 6u) << i.text;
    EXPECT_EQ(lines[0], "Jupiter   J2000.0");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Heliocentric ecliptic");
    EXPECT_TRUE(lines[3].starts_with("Longitude: ")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("Latitude: ")) << lines[4];
    // PyEphem 4.1.4: Jupiter 4.99739 AU from the Sun.
    EXPECT_EQ(lines[5], "Distance from the Sun: 4.99739 AU");
}

// Seen from the Sun, the text keeps the heliocentric place at J2000.0. None of the listed
// coordinate, phase or observer-distance lines may appear.
TEST_F(InfoText, SeenFromTheSunThereIsNoPhaseAndNoLocalFrame) {
    solar::gObserverBody = {ObjectKind::Sun, 0};
    const std::string text = StripFormatting(Describe({ObjectKind::Planet, 3}).text);
    EXPECT_NE(text.find("J2000.0"), std::string::npos);
    EXPECT_NE(text.find("Heliocentric ecliptic\n"), std::string::npos);
    EXPECT_NE(text.find("Distance from the Sun: 1."), std::string::npos) << text;
    for (const char* absent :
         {"Coordinates", "Horizontal", "Right ascension", "Elongation", "Phase angle",
          "Illuminated", "Position angle of the axis", "Distance from observer"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    }
}

// The Moon's azimuths under the two settings must differ by π, and the text must print the
// north-based value in its 12-character field.
TEST_F(InfoText, AzimuthsFollowTheDisplayOption) {
    settings_.azimuthFromNorth = false;
    const ObjectInformation south = Describe({ObjectKind::Moon, 0});
    settings_.azimuthFromNorth = true;
    const ObjectInformation north = Describe({ObjectKind::Moon, 0});
    EXPECT_NEAR(astro::NormalizeAngle(*north.azimuth - *south.azimuth), astro::kPi, 1e-12);
    EXPECT_NE(north.text.find("Azimuth: " + Field12(astro::FormatDegrees(*north.azimuth))),
              std::string::npos);
}

TEST_F(InfoText, TheMoonIsInKilometresAndArcminutes) {
    settings_.distanceUnit = DistanceUnit::Kilometres;
    const ObjectInformation i = Describe({ObjectKind::Moon, 0});
    const std::string text = StripFormatting(i.text);
    // The Moon is 356,000 to 407,000 km away and 29' to 34' across.
    const size_t at = text.find("Distance from observer: ");
    ASSERT_NE(at, std::string::npos) << text;
    const long km = std::stol(text.substr(at + 24));
    EXPECT_GT(km, 350000);
    EXPECT_LT(km, 410000);
    EXPECT_NE(text.find(" km\n"), std::string::npos);
    // A diameter of 29' to 34' printed in arcminutes begins with "3" for most of that range and
    // pairs its two values with "' x ".
    EXPECT_NE(text.find("Apparent diameter: 3"), std::string::npos) << text;
    EXPECT_NE(text.find("' x "), std::string::npos);
}

TEST_F(InfoText, TheSunHasNoHeliocentricPlaceAndNoPhase) {
    // The Sun's heading carries its constellation and the equinox of the date.
    const std::string text = StripFormatting(Describe({ObjectKind::Sun, 0}).text);
    EXPECT_TRUE(text.starts_with("Sun  Aqr  J2024.2\n")) << text;
    for (const char* absent : {"Heliocentric", "Elongation", "Phase angle", "Illuminated",
                               "bright limb", "Distance from the Sun"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    // PyEphem 4.1.4: the Sun 0.99107 AU away and 32.28' across.
    EXPECT_NE(text.find("Distance from observer: 0.991"), std::string::npos) << text;
    EXPECT_NE(text.find("Apparent diameter: 32.3' x 32.3'"), std::string::npos) << text;
}

// The star catalogue is loaded only if no earlier test has loaded it, and an empty result from
// LoadCatalogueFiles means success.
TEST_F(InfoText, AStarCarriesItsCatalogueData) {
    if (!catalog::Catalogue().loaded) {
        ASSERT_FALSE(catalog::LoadCatalogueFiles().has_value());
    }
    const auto sirius = catalog::FindStarByName(catalog::Catalogue().named, "Sirius");
    ASSERT_TRUE(sirius);
    // The star's position in the named list becomes the object index, cast to int for ObjectRef.
    const ObjectInformation i = Describe({ObjectKind::NamedStar, static_cast<int>(*sirius)});
    ASSERT_TRUE(i.star);
    EXPECT_EQ(i.constellation, "CMa");
    EXPECT_EQ(i.star->spectralType.substr(0, 1), "A");
    // Hipparcos (van Leeuwen 2007): parallax 379.21 mas, 8.60 light years.
    ASSERT_TRUE(i.star->lightYears);
    EXPECT_NEAR(*i.star->lightYears, 8.60, 0.05);
    // Proper motion −1223 mas/yr in declination.
    EXPECT_NEAR(i.star->properMotionDec, -1.22, 0.02);
    const std::string text = StripFormatting(i.text);
    for (const char* present :
         {"Coordinates", "Star data", "Spectral type: A", "Parallax: 0.37", "Distance: 8.",
          "Proper motion:", "Equinox: J2024.2", "Names and numbers", "Sirius", "Star number: "}) {
        EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
    }
    // A star gets no heliocentric block.
    EXPECT_EQ(text.find("Heliocentric"), std::string::npos);
}

}  // namespace
}  // namespace vantor::tables
