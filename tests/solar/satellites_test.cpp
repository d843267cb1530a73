// The satellites against Swiss Ephemeris (Debian libswe-dev 2.10.03 with the
// JPL satellite ephemerides of Debian swe-sat-data 4.0), computed at run
// time: the offsets of each satellite from its planet's apparent centre as
// seen from the centre of the Earth, 1950 to 2050. Swiss Ephemeris is set
// to the reduction models Vantor uses (IAU 1976 precession, IAU 1980
// nutation, no frame bias) and without light deflection; each body gets its
// own light time there, the satellite its planet's here, which differs by
// less than 0.02″.
#include "solar/satellites.h"

#include <gtest/gtest.h>

#include "support/data_tree.h"
#include <swephexp.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "astro/angles.h"
#include "astro/settings.h"
#include "astro/terrestrial_clock.h"
#include "shell/progdir.h"
#include "solar/circular_satellites.h"
#include "solar/instant_context.h"
#include "solar/physical_data.h"
#include "solar/positions.h"
#include "solar/satellite_elements.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

constexpr double kArcsec = astro::kArcsecondsToRadians;

struct SwissOffset {
    bool ok = false;
    double east = 0, north = 0;  // arcseconds
};

// Gnomonic offsets of (ra, dec) from (ra0, dec0), arcseconds.
void Gnomonic(double ra0, double dec0, double ra, double dec, double& east, double& north) {
    const double c =
        std::sin(dec) * std::sin(dec0) + std::cos(dec) * std::cos(dec0) * std::cos(ra - ra0);
    east = std::cos(dec) * std::sin(ra - ra0) / c / kArcsec;
    north = (std::sin(dec) * std::cos(dec0) - std::cos(dec) * std::sin(dec0) * std::cos(ra - ra0)) /
            c / kArcsec;
}

// Swiss Ephemeris: apparent geocentric places of the satellite and of the
// planet's centre (its body-centre number), true equator of date.
SwissOffset SwissSatelliteOffset(int body, int centre, double jdTT) {
    static bool configured = false;
    if (!configured) {
        swe_set_ephe_path("/usr/share/libswe/ephe:/usr/share/libswe/ephe/sat");
        swe_set_astro_models("0,1,1,1,1,0,0,1", 0);
        configured = true;
    }
    const int flags = SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL | SEFLG_RADIANS;
    double s[6], p[6];
    char error[AS_MAXCH] = "";
    SwissOffset out;
    if (swe_calc(jdTT, body, flags, s, error) < 0 || error[0]) return out;
    if (swe_calc(jdTT, centre, flags, p, error) < 0 || error[0]) return out;
    Gnomonic(p[0], p[1], s[0], s[1], out.east, out.north);
    out.ok = true;
    return out;
}

astro::CivilTime ClockAtTT(double jdTT) {
    const auto clock = astro::ClockAtTerrestrialTime(jdTT);
    EXPECT_TRUE(clock.has_value());
    return clock.value_or(astro::CivilTime());
}

astro::CorrectionSettings Geocentric() {
    astro::CorrectionSettings s;
    s.ApplyTopocentric = s.ApplyRefraction = s.ApplyExtinction = false;
    s.ApplyDiurnalAberration = s.ApplyProperMotion = false;
    return s;
}

class Satellites : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto data = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";
        if (!std::filesystem::exists(data / "DE404") ||
            !std::filesystem::exists(data / "saturn.data"))
            VANTOR_SKIP_WITHOUT_DATA("no generated satellite data in the build's program directory");
        if (!std::filesystem::exists("/usr/share/libswe/ephe/sat"))
            GTEST_SKIP() << "Swiss Ephemeris satellite files (swe-sat-data) not installed";
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        ASSERT_FALSE(LoadSeriesFiles().has_value());
        if (!SatelliteFilesLoaded()) ASSERT_FALSE(LoadSatelliteFiles().has_value());
        gObserverBody = kObserverOnEarth;
    }
    void TearDown() override { gObserverBody = kObserverOnEarth; }

    // Our offsets (arcseconds) for the satellite at the TT instant.
    bool OurOffset(int planet, int index, double jdTT, double& east, double& north) {
        const astro::ScopedCorrections corrections(Geocentric());
        astro::Observer site;
        astro::InstantContext context;
        const astro::CivilTime clock = ClockAtTT(jdTT);
        if (!solar::BuildInstantContext(context, clock, site)) return false;
        BodyState parent, satellite;
        if (!ComputePlanet(parent, static_cast<PlanetIndex>(planet), context)) return false;
        if (!ComputeSatellite(satellite, planet, index, parent, context)) return false;
        const SatelliteAspect a = AspectOfSatellite(satellite, parent, planet, index);
        east = a.offsetEast / kArcsec;
        north = a.offsetNorth / kArcsec;
        return true;
    }
};

struct Case {
    const char* name;
    int planet, index;
    int body, centre;  // Swiss Ephemeris numbers
    double tolerance;  // arcseconds
    // The last instant where the reference holds: Swiss Ephemeris's Phobos
    // file (sepm9401.se1) is damaged from 2029 May on, where it reports
    // segments of 40 and more coefficients instead of 39 and, between
    // them, places Phobos 100,000 km from Mars without an error.
    double lastJd = 2470000.0;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SatelliteOffsets : public Satellites, public ::testing::WithParamInterface<Case> {};

// 1950 to 2050 in steps that land on every phase of every orbit.
TEST_P(SatelliteOffsets, AgreeWithSwissEphemeris) {
    const Case& c = GetParam();
    double worst = 0, worstAt = 0;
    int compared = 0;
    for (int k = 0; k < 160; ++k) {
        const double jd = 2433282.5 + k * 228.3719;  // 1950 Jan 0 onward, to 2050
        if (jd > c.lastJd) break;
        const SwissOffset ref = SwissSatelliteOffset(c.body, c.centre, jd);
        if (!ref.ok) continue;  // outside the reference's own files
        double east = 0, north = 0;
        ASSERT_TRUE(OurOffset(c.planet, c.index, jd, east, north)) << "JD " << jd;
        const double d = std::hypot(east - ref.east, north - ref.north);
        if (d > worst) worst = d, worstAt = jd;
        ++compared;
    }
    EXPECT_GT(compared, 90);
    EXPECT_LT(worst, c.tolerance) << c.name << " worst at JD " << worstAt;
    std::cout << c.name << ": largest difference " << worst << "″ over " << compared
              << " instants\n";
}

INSTANTIATE_TEST_SUITE_P(
    Fitted, SatelliteOffsets,
    ::testing::Values(
        Case{"Phobos", 3, 0, 9401, SE_MARS, 0.1, 2462295.5},
        Case{"Deimos", 3, 1, 9402, SE_MARS, 0.1}, Case{"Io", 4, 0, 9501, 9599, 0.1},
        Case{"Europa", 4, 1, 9502, 9599, 0.1}, Case{"Ganymede", 4, 2, 9503, 9599, 0.1},
        Case{"Callisto", 4, 3, 9504, 9599, 0.1}, Case{"Mimas", 5, 0, 9601, 9699, 0.2},
        Case{"Enceladus", 5, 1, 9602, 9699, 0.2}, Case{"Tethys", 5, 2, 9603, 9699, 0.2},
        Case{"Dione", 5, 3, 9604, 9699, 0.2}, Case{"Rhea", 5, 4, 9605, 9699, 0.2},
        Case{"Titan", 5, 5, 9606, 9699, 0.2}, Case{"Hyperion", 5, 6, 9607, 9699, 0.2},
        Case{"Iapetus", 5, 7, 9608, 9699, 0.2}, Case{"Ariel", 6, 0, 9701, 9799, 0.1},
        Case{"Umbriel", 6, 1, 9702, 9799, 0.1}, Case{"Titania", 6, 2, 9703, 9799, 0.1},
        Case{"Oberon", 6, 3, 9704, 9799, 0.1}, Case{"Miranda", 6, 4, 9705, 9799, 0.1},
        Case{"Triton", 7, 0, 9801, 9899, 0.2}, Case{"Charon", 8, 0, 9901, 9999, 0.2}),
    [](const auto& info) { return std::string(info.param.name); });

// The small satellites on the table's mean elements, as far as the JPL
// files reach them: Proteus within 0.1″; Nereid, whose orbit the Sun
// disturbs strongly, within 15″ (the deviation of the best precessing
// ellipse over two centuries).
INSTANTIATE_TEST_SUITE_P(MeanElements, SatelliteOffsets,
                         ::testing::Values(Case{"Proteus", 7, 7, 9808, 9899, 0.1},
                                           Case{"Nereid", 7, 1, 9802, 9899, 15.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Io in 2025 is at most 2.4′ from Jupiter: its planet's place taken of date
// twice over would put it 26′ away.
TEST_F(Satellites, TheParentIsPrecessedOnce) {
    double east = 0, north = 0;
    ASSERT_TRUE(OurOffset(4, 0, 2460800.5, east, north));
    EXPECT_LT(std::hypot(east, north), 150.0);
}

// Outside the span of the series the fitted mean elements take over: Io
// in 2150 stays on its orbit, 421,800 km from Jupiter's centre.
TEST_F(Satellites, BeyondTheSeriesTheMeanElementsKeepTheOrbit) {
    const auto offset = SatelliteOffset(4, 0, 2506332.5);
    ASSERT_TRUE(offset.has_value());
    EXPECT_NEAR(astro::Length(*offset) * astro::kAstronomicalUnitKm, 421800.0, 2500.0);
}

// Swiss Ephemeris's geometric offset of a satellite from its planet's
// centre, J2000 equator, km.
std::optional<astro::Vector3> SwissOffsetKm(int body, int centre, double jdTT) {
    const int flags = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_TRUEPOS |
                      SEFLG_NONUT | SEFLG_HELCTR;
    double s[6], p[6];
    char error[AS_MAXCH] = "";
    if (swe_calc(jdTT, body, flags, s, error) < 0 || error[0]) return std::nullopt;
    if (swe_calc(jdTT, centre, flags, p, error) < 0 || error[0]) return std::nullopt;
    return astro::Vector3{s[0] - p[0], s[1] - p[1], s[2] - p[2]} * astro::kAstronomicalUnitKm;
}

struct CircularCase {
    const char* name;
    astro::Vector3 (*offset)(double);
    double radiusKm;
    int body, centre;
    double first, last;  // JD span of the reference
    double toleranceKm;  // what a circle on these elements allows
};

void PrintTo(const CircularCase& c, std::ostream* os) {
    *os << c.name;
}

class CircularOrbits : public Satellites, public ::testing::WithParamInterface<CircularCase> {};

// The built-in orbits are circles of their radius and stay with the JPL
// orbits: Triton's 1950 elements within 17,000 km over 1850-2050, Charon
// on Pluto's rotation within 3,100 km over 1900-2100 (Charon's true radius
// is 19,596 km, and the rotation model's period drifts from the orbit's).
// Charon's second axis taken at declination 90° − δ0 would make an
// ellipse reaching 4,340 km off the circle.
TEST_P(CircularOrbits, AreCirclesThatFollowTheJplOrbits) {
    const CircularCase& c = GetParam();
    double worst = 0;
    int compared = 0;
    for (double jd = c.first; jd <= c.last; jd += 97.13) {
        const astro::Vector3 ours = c.offset(jd) * astro::kAstronomicalUnitKm;
        ASSERT_NEAR(astro::Length(ours), c.radiusKm, 1e-6 * c.radiusKm) << "JD " << jd;
        const auto jpl = SwissOffsetKm(c.body, c.centre, jd);
        if (!jpl) continue;
        worst = std::max(worst, astro::Length(ours - *jpl));
        ++compared;
    }
    EXPECT_GT(compared, 700);
    EXPECT_LT(worst, c.toleranceKm);
    std::cout << c.name << ": largest difference " << worst << " km\n";
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, CircularOrbits,
                         ::testing::Values(CircularCase{"Triton", TritonOffset, 354800, 9801, 9899,
                                                        2396766.5, 2469786.5, 17000},
                                           CircularCase{"Charon", CharonOffset, 19405, 9901, 9999,
                                                        2415036.5, 2488056.5, 3100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Charon circles in Pluto's equator.
TEST_F(Satellites, CharonStaysInPlutosEquator) {
    for (double jd = 2451545.0; jd < 2451545.0 + 7; jd += 0.37) {
        const auto rotation = RotationElements(kCharon, astro::CenturiesSinceJ2000(jd));
        ASSERT_TRUE(rotation.has_value());
        const astro::Vector3 pole =
            astro::UnitVector(rotation->poleDeclination, rotation->poleRightAscension);
        const astro::Vector3 offset = CharonOffset(jd);
        EXPECT_NEAR(astro::Dot(offset, pole) / astro::Length(offset), 0.0, 1e-12) << "JD " << jd;
    }
}

// Beyond the span of the series (2150) Triton is on its circle, Charon on
// its fitted mean elements (19,596 km from Pluto, nearly circular), and
// Pluto's centre sways opposite Charon by the mass ratio.
TEST_F(Satellites, BeyondTheSeriesTritonIsOnItsCircle) {
    const double jd = 2506332.5;
    const auto triton = SatelliteOffset(7, 0, jd);
    const auto charon = SatelliteOffset(8, 0, jd);
    ASSERT_TRUE(triton && charon);
    EXPECT_NEAR(astro::Length(*triton - TritonOffset(jd)), 0.0, 1e-15);
    EXPECT_NEAR(astro::Length(*charon) * astro::kAstronomicalUnitKm, 19596.0, 50.0);
    const astro::Vector3 sway = PlanetCentreOffset(8, jd);
    EXPECT_NEAR(astro::Length(sway + *charon * kCharonMassFraction), 0.0, 1e-15);
}

TEST_F(Satellites, RowsWithoutASourceHaveNoPosition) {
    EXPECT_FALSE(SatelliteOffset(6, 7, 2451545.0).has_value());  // Bianca
    EXPECT_TRUE(SatelliteOffset(6, 8, 2451545.0).has_value());   // Cressida
}

}  // namespace
}  // namespace vantor::solar
