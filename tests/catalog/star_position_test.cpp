// Star places: proper motion, the apparent place for an instant, the
// ecliptic chart frame and observers away from the Earth, against ERFA.
#include "catalog/star_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string_view>

#include "astro/frames.h"
#include "astro/instant_context.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/state.h"
#include "support/data_tree.h"

namespace vantor::catalog {
namespace {

// Radians per degree: the reference tables are in degrees and are multiplied by this before any
// comparison.
constexpr double kDegree = std::numbers::pi / 180;
// One arcsecond in radians; SeparationArcsec divides by it so every tolerance below reads in
// arcseconds.
constexpr double kArcsecond = kDegree / 3600;

// The records of five stars exactly as the generated stars.data holds them
// (star numbers 1, 3, 51, 4 and 210930).
struct StoredStar {
    // Matched exactly by RecordOf; the same spelling must be used in the reference tables.
    std::string_view name;
    // The direction vector and the two rates, kept as floats so the decoded record matches the
    // file bit for bit; the rates are in radians per century, since a century's motion is one rate
    // added at 371.
    float x, y, z, pmRA, pmDec;
    // Tenths of a magnitude: Barnard's 95 becomes the 9.5 checked at 403.
    int16_t mag10;
};
// Searched in order by name; each star appears once, so the first match is the only one.
constexpr StoredStar kStars[] = {
    {"Sirius", -0.1874552220106125f, 0.9392175078392029f, -0.2876299321651459f,
     -0.0002763958473224193f, -0.0005929755279794335f, -15},
    {"Vega", 0.12509645521640778f, -0.7694131135940552f, 0.6263819932937622f,
     0.0001249832275789231f, 0.00013875370495952666f, 0},
    {"Polaris", 0.010127712972462177f, 0.0078974524512887f, 0.9999175071716309f,
     0.0016779816942289472f, -5.745707767346175e-06f, 20},
    {"AlphaCenA", -0.3738604784011841f, -0.31261879205703735f, -0.8732112050056458f,
     -0.003659085603430867f, 0.0002336223260499537f, 1},
    {"Barnard", -0.009530903771519661f, -0.996601402759552f, 0.08182161301374435f,
     -0.00038859513006173074f, 0.004982572980225086f, 95},
};

// Builds a StarRecord from the stored fields only, leaving the spectral type at its default; an
// unknown name records a failure but still returns a default record so the caller runs on.
StarRecord RecordOf(std::string_view name) {
    for (const StoredStar& s : kStars) {
        if (s.name == name) {
            StarRecord r;
            r.x = s.x;
            r.y = s.y;
            r.z = s.z;
            r.pmRA = s.pmRA;
            r.pmDec = s.pmDec;
            r.mag10 = s.mag10;
            return r;
        }
    }
    // ADD_FAILURE rather than a fatal assertion, because a fatal one cannot stop a function that
    // must return a value.
    ADD_FAILURE() << "no star " << name;
    return {};
}

// Angular distance by the haversine form, which stays accurate for the sub-arcsecond gaps tested
// here where an arccosine of a dot product would lose them; all inputs are radians. Example: equal
// declinations of 0 and right ascensions one arcsecond apart give b = sin(0.5"), h = b², and
// 2·asin(b) = 1".
double SeparationArcsec(double ra1, double dec1, double ra2, double dec2) {
    const double a = std::sin((dec2 - dec1) / 2), b = std::sin((ra2 - ra1) / 2);
    const double h = a * a + std::cos(dec1) * std::cos(dec2) * b * b;
    return 2 * std::asin(std::sqrt(h)) / kArcsecond;
}

// One proper-motion check: where a star's J2000 record should stand a given number of years on,
// according to ERFA.
struct MotionReference {
    std::string_view star;
    // Signed years from the records' epoch; divided by 100 at 356 because ApplyProperMotion takes
    // centuries.
    double years;
    // Expected place in degrees.
    double raDeg, decDeg;
};
// One apparent-place check: a civil date and time and the expected geocentric place there.
struct PlaceReference {
    std::string_view star;
    // Passed to SetDateTime as day, month, year, hour, minute, with zero seconds.
    int year, month, day, hour, minute;
    // Expected apparent place in degrees, converted with kDegree before comparing.
    double raDeg, decDeg;
};

// ERFA (Debian python3-erfa 2.0.0.1), computed once by
// tests/catalog/reference/star_place_reference.py from the records above:
// eraPmpx without parallax or radial velocity for the motion alone, and
// eraAtci13 with the equation of the origins (eraEo06a) for geocentric
// apparent places referred to the true equinox of date.
constexpr MotionReference kErfaMotion[] = {
    {"Sirius", -200.0, 101.3188165302, -16.6481645382},
    {"Sirius", -100.0, 101.3029886746, -16.6821413050},
    {"Sirius", 100.0, 101.2713160433, -16.7500912847},
    {"Sirius", 200.0, 101.2554712666, -16.7840644342},
    {"Vega", -200.0, 279.2204155181, 38.7677917776},
    {"Vega", -100.0, 279.2275741347, 38.7757424340},
    {"Vega", 100.0, 279.2418961577, 38.7916424372},
    {"Vega", 200.0, 279.2490595647, 38.7995917826},
    {"Polaris", -200.0, 37.7541656811, 89.2647895055},
    {"Polaris", -100.0, 37.8504354771, 89.2644634115},
    {"Polaris", 100.0, 38.0427178735, 89.2638050028},
    {"Polaris", 200.0, 38.1387296220, 89.2634726937},
    {"AlphaCenA", -200.0, 220.3217106372, -60.8600929164},
    {"AlphaCenA", -100.0, 220.1118035059, -60.8471976401},
    {"AlphaCenA", 100.0, 219.6925049798, -60.8204266733},
    {"AlphaCenA", 200.0, 219.4831243718, -60.8065520609},
    {"Barnard", -200.0, 269.4965672184, 4.1223367329},
    {"Barnard", -100.0, 269.4743296618, 4.4078015072},
    {"Barnard", 100.0, 269.4297999348, 4.9787575450},
    {"Barnard", 200.0, 269.4075077331, 5.2642202027},
};
// Nine instants from 1900 to 2100 for each of the five stars; consumed only by
// AgreesWithErfaFrom1900To2100.
constexpr PlaceReference kErfaPlaces[] = {
    {"Sirius", 1900, 1, 1, 0, 0, 100.1955732685, -16.5796615150},
    {"Sirius", 1925, 7, 15, 6, 0, 100.4583402585, -16.6127208063},
    {"Sirius", 1950, 1, 1, 0, 0, 100.7415959788, -16.6439354193},
    {"Sirius", 1987, 4, 10, 19, 21, 101.1450278090, -16.6988772333},
    {"Sirius", 2000, 1, 1, 12, 0, 101.2901827719, -16.7177374129},
    {"Sirius", 2024, 6, 21, 0, 0, 101.5499881294, -16.7494104004},
    {"Sirius", 2050, 3, 20, 12, 0, 101.8446626569, -16.7944759089},
    {"Sirius", 2075, 9, 23, 18, 0, 102.1163383940, -16.8235254467},
    {"Sirius", 2100, 12, 31, 12, 0, 102.4071167799, -16.8642080220},
    {"Vega", 1900, 1, 1, 0, 0, 278.3837698686, 38.6910104943},
    {"Vega", 1925, 7, 15, 6, 0, 278.6091794879, 38.7162249123},
    {"Vega", 1950, 1, 1, 0, 0, 278.8031697821, 38.7333828175},
    {"Vega", 1987, 4, 10, 19, 21, 279.1273878144, 38.7638229444},
    {"Vega", 2000, 1, 1, 12, 0, 279.2252132289, 38.7846834939},
    {"Vega", 2024, 6, 21, 0, 0, 279.4481400145, 38.8048328357},
    {"Vega", 2050, 3, 20, 12, 0, 279.6613454354, 38.8301511598},
    {"Vega", 2075, 9, 23, 18, 0, 279.8741767749, 38.8646262771},
    {"Vega", 2100, 12, 31, 12, 0, 280.0838666028, 38.8840113115},
    {"Polaris", 1900, 1, 1, 0, 0, 20.7484718777, 88.7810886243},
    {"Polaris", 1925, 7, 15, 6, 0, 23.6446528598, 88.8981173328},
    {"Polaris", 1950, 1, 1, 0, 0, 27.1646709695, 89.0349330651},
    {"Polaris", 1987, 4, 10, 19, 21, 34.0816959813, 89.2093470155},
    {"Polaris", 2000, 1, 1, 12, 0, 38.1821847899, 89.2669987095},
    {"Polaris", 2024, 6, 21, 0, 0, 45.3689964017, 89.3630628166},
    {"Polaris", 2050, 3, 20, 12, 0, 57.1072560719, 89.4591712481},
    {"Polaris", 2075, 9, 23, 18, 0, 71.8537675146, 89.5106574658},
    {"Polaris", 2100, 12, 31, 12, 0, 89.9213933794, 89.5426463339},
    {"AlphaCenA", 1900, 1, 1, 0, 0, 218.2079707679, -60.4123540219},
    {"AlphaCenA", 1925, 7, 15, 6, 0, 218.6368625190, -60.5252310722},
    {"AlphaCenA", 1950, 1, 1, 0, 0, 219.0399647714, -60.6229050583},
    {"AlphaCenA", 1987, 4, 10, 19, 21, 219.6896369495, -60.7821603395},
    {"AlphaCenA", 2000, 1, 1, 12, 0, 219.8929683041, -60.8276135985},
    {"AlphaCenA", 2024, 6, 21, 0, 0, 220.3247376757, -60.9398152858},
    {"AlphaCenA", 2050, 3, 20, 12, 0, 220.7808666179, -61.0388398142},
    {"AlphaCenA", 2075, 9, 23, 18, 0, 221.1924501737, -61.1445927588},
    {"AlphaCenA", 2100, 12, 31, 12, 0, 221.6406612178, -61.2446699662},
    {"Barnard", 1900, 1, 1, 0, 0, 268.2351421806, 4.4190131446},
    {"Barnard", 1925, 7, 15, 6, 0, 268.5491881124, 4.4904972540},
    {"Barnard", 1950, 1, 1, 0, 0, 268.8383825503, 4.5518641497},
    {"Barnard", 1987, 4, 10, 19, 21, 269.2986431439, 4.6525719922},
    {"Barnard", 2000, 1, 1, 12, 0, 269.4429491270, 4.6944046938},
    {"Barnard", 2024, 6, 21, 0, 0, 269.7535410648, 4.7598871908},
    {"Barnard", 2050, 3, 20, 12, 0, 270.0641313126, 4.8340440503},
    {"Barnard", 2075, 9, 23, 18, 0, 270.3650823200, 4.9116840142},
    {"Barnard", 2100, 12, 31, 12, 0, 270.6712963669, 4.9796109327},
};

// Each moved place must be within one milliarcsecond of ERFA, so the motion is along the great
// circle rather than a step in the coordinates.
TEST(ProperMotionTest, StraightLineMotionAgreesWithErfa) {
    for (const MotionReference& m : kErfaMotion) {
        const auto moved = ApplyProperMotion(RecordOf(m.star), m.years / 100);
        EXPECT_LT(SeparationArcsec(moved.rightAscension, moved.declination, m.raDeg * kDegree,
                                   m.decDeg * kDegree),
                  0.001)
            << m.star << ' ' << m.years;
    }
}

// The counter-example: the same century done by adding the rates to the coordinates must fall
// outside the half-arcsecond bound.
TEST(ProperMotionTest, AddingRatesToTheCoordinatesWouldBendTheMotion) {
    // Alpha Cen a century on: the rates added to RA and Dec miss the true
    // place by more than the half arcsecond the program promises.
    const StarRecord star = RecordOf("AlphaCenA");
    // Entry 14 is Alpha Cen A at +100 years; the two assertions stop the test from silently
    // comparing against another row if the table is reordered.
    const MotionReference& reference = kErfaMotion[14];
    ASSERT_EQ(reference.star, "AlphaCenA");
    ASSERT_EQ(reference.years, 100.0);
    // Adding each rate once is one century of motion, since the rates are per century.
    const double naiveRa = star.RightAscension() + star.pmRA;
    const double naiveDec = star.Declination() + star.pmDec;
    EXPECT_GT(
        SeparationArcsec(naiveRa, naiveDec, reference.raDeg * kDegree, reference.decDeg * kDegree),
        0.5);
}

// Fixture for single-instant places built without the series files: body reads its instant from
// context, and the observer body is reset after each test.
class StarPlaceTest : public ::testing::Test {
  protected:
    // StarToBodyState reads the instant through body.context, so it must point at the fixture's
    // context before any call.
    void SetUp() override { body.context = &context; }
    // gObserverBody is global; the Mars test changes it, and without this reset later tests would
    // still observe from Mars.
    void TearDown() override { solar::gObserverBody = solar::kObserverOnEarth; }
    // Midnight on 1 January of the year, built with the astro context builder, which these tests
    // use without loading any series file.
    void Build(int year) {
        civil.SetDateTime(1, 1, year, 0, 0, 0);
        astro::BuildInstantContext(context, civil, observer);
    }
    astro::ScopedCorrections restore;
    astro::CivilTime civil;
    astro::Observer observer;
    astro::InstantContext context;
    solar::BodyState body;
};

TEST_F(StarPlaceTest, WithoutApparentPlaceCorrectionsOnlyTheMotionApplies) {
    // Start from default corrections and turn off the four apparent-place ones, leaving proper
    // motion as the only change to the J2000 place.
    astro::gCorrections = {};
    astro::gCorrections.ApplyPrecession = astro::gCorrections.ApplyNutation = false;
    astro::gCorrections.ApplyAnnualAberration = astro::gCorrections.ApplyDiurnalAberration = false;
    Build(2100);
    const StarRecord star = RecordOf("Barnard");
    StarToBodyState(body, star);
    // At 2100-01-01 centuriesTT is close to one century, so Barnard has moved well clear of its
    // record.
    const auto moved = ApplyProperMotion(star, context.centuriesTT);
    EXPECT_DOUBLE_EQ(body.rightAscension, moved.rightAscension);
    EXPECT_DOUBLE_EQ(body.declination, moved.declination);
    EXPECT_DOUBLE_EQ(body.magnitude, 9.5);

    // With proper motion also off, nothing is left to move the star from its record.
    astro::gCorrections.ApplyProperMotion = false;
    StarToBodyState(body, star);
    EXPECT_DOUBLE_EQ(body.rightAscension, star.RightAscension());
    EXPECT_DOUBLE_EQ(body.declination, star.Declination());
}

// In the ecliptic chart frame the equatorial place stays at J2000 even in 2100 with default
// corrections, and the ecliptic coordinates are that place turned by the true obliquity of the
// instant.
TEST_F(StarPlaceTest, EclipticChartFrameTakesTheJ2000PlaceAsItIs) {
    Build(2100);
    const StarRecord star = RecordOf("Sirius");
    StarToBodyState(body, star, ChartFrame::Ecliptic);
    EXPECT_DOUBLE_EQ(body.rightAscension, star.RightAscension());
    EXPECT_DOUBLE_EQ(body.declination, star.Declination());
    const auto ecliptic = astro::EquatorialToEcliptic(star.Declination(), star.RightAscension(),
                                                      context.trueObliquity);
    EXPECT_DOUBLE_EQ(body.geocentric.latitude, ecliptic.latitude);
    EXPECT_DOUBLE_EQ(body.geocentric.longitude, ecliptic.longitude);
    // The distance is checked with exact equality against the fixed 1e7, in both the geocentric
    // and the heliocentric coordinates.
    EXPECT_EQ(body.geocentric.r, 1e7);
    EXPECT_EQ(body.heliocentric.r, 1e7);
    EXPECT_DOUBLE_EQ(body.heliocentric.longitude, ecliptic.longitude);
}

TEST_F(StarPlaceTest, AnObserverAwayFromTheEarthSeesTheJ2000Place) {
    Build(2100);
    // TearDown puts the observer back on the Earth after this.
    solar::gObserverBody = {solar::ObjectKind::Planet, 3};  // Mars
    const StarRecord star = RecordOf("AlphaCenA");
    StarToBodyState(body, star);
    EXPECT_DOUBLE_EQ(body.rightAscension, star.RightAscension());
    EXPECT_DOUBLE_EQ(body.declination, star.Declination());
}

// The guide-star and Tycho families have no proper motion, so with the apparent-place corrections
// off their place is the stored one; the main-catalogue family still moves.
TEST_F(StarPlaceTest, ZoneRecordsOfEveryFamily) {
    astro::gCorrections.ApplyPrecession = astro::gCorrections.ApplyNutation = false;
    astro::gCorrections.ApplyAnnualAberration = astro::gCorrections.ApplyDiurnalAberration = false;
    Build(2050);
    ZoneRecordToBodyState(body, GuideStarRecord{1.5f, -0.25f, 123});
    // Compared as floats because the records hold floats; widening to double and narrowing back is
    // exact.
    EXPECT_FLOAT_EQ(static_cast<float>(body.rightAscension), 1.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(body.declination), -0.25f);
    EXPECT_DOUBLE_EQ(body.magnitude, 12.3);

    TychoRecord tycho;
    tycho.rightAscension = 4.0f;
    tycho.declination = 0.5f;
    tycho.mag10 = 101;
    // Ecliptic frame: right ascension kept, ecliptic coordinates from the float values widened to
    // double.
    ZoneRecordToBodyState(body, tycho, ChartFrame::Ecliptic);
    EXPECT_FLOAT_EQ(static_cast<float>(body.rightAscension), 4.0f);
    const auto ecliptic =
        astro::EquatorialToEcliptic(double(0.5f), double(4.0f), context.trueObliquity);
    EXPECT_DOUBLE_EQ(body.geocentric.longitude, ecliptic.longitude);
    EXPECT_EQ(body.geocentric.r, 1e7);

    // Main-catalogue records are stars: they move.
    ZoneStarRecord zone{RecordOf("Barnard"), 210929};
    // Barnard moves about half of its 5e-3 rad-per-century declination rate by 2050, so its
    // declination must differ from the record's.
    ZoneRecordToBodyState(body, zone);
    EXPECT_NE(body.declination, zone.star.Declination());
}

// The apparent places need the Earth's velocity from the series files of
// the generated data tree.
TEST(StarApparentPlaceTest, AgreesWithErfaFrom1900To2100) {
    VANTOR_NEEDS_DATA_FILE("Data/DE404/earth.de404");
    // The series files are found under the program directory, so it is pointed at the build's data
    // tree.
    shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
    // The test requires LoadSeriesFiles to return false before it computes any place.
    ASSERT_FALSE(solar::LoadSeriesFiles());
    astro::ScopedCorrections restore;
    astro::gCorrections = {};
    // ERFA's places are geocentric, so the two observer-dependent corrections are turned off and
    // the rest keep their defaults.
    astro::gCorrections.ApplyDiurnalAberration = false;  // the reference is geocentric
    astro::gCorrections.ApplyTopocentric = false;
    double worst = 0;
    for (const PlaceReference& p : kErfaPlaces) {
        astro::CivilTime civil;
        ASSERT_TRUE(civil.SetDateTime(p.day, p.month, p.year, p.hour, p.minute, 0));
        astro::Observer observer;
        astro::InstantContext context;
        // The solar builder, unlike the fixture's astro one, is used here because the comment
        // above the test needs the Earth's velocity from the series files.
        ASSERT_TRUE(solar::BuildInstantContext(context, civil, observer));
        solar::BodyState body;
        body.context = &context;
        StarToBodyState(body, RecordOf(p.star));
        const double miss = SeparationArcsec(body.rightAscension, body.declination,
                                             p.raDeg * kDegree, p.decDeg * kDegree);
        // Half an arcsecond is the bound 364 refers to; the failing star and date are printed.
        EXPECT_LT(miss, 0.5) << p.star << ' ' << p.year << '-' << p.month << '-' << p.day;
        worst = std::max(worst, miss);
    }
    // The worst miss over all 45 places is written to the test report for tracking, whatever the
    // outcome.
    RecordProperty("worst_arcsec", std::to_string(worst));
}

}  // namespace
}  // namespace vantor::catalog
