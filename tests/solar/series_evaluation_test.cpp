// The series evaluators: the real tables against independent evaluations
// of the same published tables, and hand-built tables for the mechanics.
#include "solar/series_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "astro/angles.h"
#include "astro/precession.h"
#include "solar/ephemeris_reader.h"
#include "solar/positions.h"
#include "solar/series_fixtures.h"
#include "solar/series_program.h"
#include "solar/state.h"
#include "support/data_tree.h"
#include "support/temp_dir.h"

namespace vantor::solar {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;
constexpr double kArcsec = astro::kArcsecondsToRadians;

double CenturiesOf(double julianDay) {
    return (julianDay - 2451545.0) / 36525.0;
}

// The difference of two angles, folded into [-π, π).
double AngleDifference(double a, double b) {
    // std::remainder subtracts the nearest whole number of turns rather than truncating, so a wrap
    // across zero gives a small difference. For example, 359.9° against 0.1° comes out as −0.2°,
    // not 359.8°. That is why every angle check below uses this helper and not a plain
    // subtraction.
    return std::remainder(a - b, astro::kTwoPi);
}

// The generated data tree of the build, when it has been generated.
class RealSeries : public ::testing::Test {
  protected:
    // Runs once per test suite and fills the static members below. If moon.de404 is absent it
    // returns with available_ still false and no error text. If a file is present but fails to
    // read, it records that file's error and stops, again leaving available_ false.
    static void SetUpTestSuite() {
        const std::filesystem::path dir =
            std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data/DE404";
        // The moon file stands for the whole generated tree. Only when it exists are the planet
        // files expected, and then a missing one surfaces as a read error.
        if (!std::filesystem::exists(dir / "moon.de404")) return;
        for (int i = 0; i < kPlanetCount; ++i) {
            // kPlanetSeriesConstants is indexed in PlanetIndex order, so slot i of planets_ always
            // holds the series of PlanetIndex i.
            const auto name = kPlanetSeriesConstants[static_cast<size_t>(i)].fileName;
            auto result =
                ReadPlanetSeriesFile(dir / name, std::string(name), static_cast<PlanetIndex>(i));
            // The reader returns a variant of either the parsed series or a DataFileError. The
            // first error aborts the load, so later planets and the moon stay unread.
            if (const auto* error = std::get_if<shell::DataFileError>(&result)) {
                loadError_ = error->name + ": " + error->detail;
                return;
            }
            planets_[static_cast<size_t>(i)] = std::get<PlanetSeries>(std::move(result));
        }
        auto moon = ReadLunarSeriesFile(dir / "moon.de404", "moon.de404");
        if (const auto* error = std::get_if<shell::DataFileError>(&moon)) {
            loadError_ = error->name + ": " + error->detail;
            return;
        }
        moon_ = std::get<LunarSeries>(std::move(moon));
        // Set only after every planet and the moon have loaded, so a true value means the whole
        // tree is usable.
        available_ = true;
    }

    // The data check runs first, so a tree that was never generated skips the test. A tree that
    // exists but failed to load reaches the assertion and fails with the recorded file name and
    // detail.
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/DE404/moon.de404");
        // Files that are there must load: a reader fault is a failure.
        ASSERT_TRUE(available_) << loadError_;
    }

    // These statics are shared by every test of this fixture and of the fixtures derived from it.
    // They are filled by SetUpTestSuite, not by SetUp.
    static inline bool available_ = false;
    static inline std::string loadError_;
    static inline std::array<PlanetSeries, kPlanetCount> planets_;
    static inline LunarSeries moon_;
};

// One expected heliocentric place: distance in AU and ecliptic latitude and longitude in degrees.
// The degrees are converted to radians with kDeg at comparison time.
struct PlanetReference {
    PlanetIndex planet;
    double julianDay;
    double r;          // AU
    double latitude;   // degrees
    double longitude;  // degrees
};

// Swiss Ephemeris 2.10.03 (Debian libswe2.0), swi_moshplan2: its own
// evaluation of the same Moshier tables; Earth = the Earth-Moon barycentre.
// Produced by tools/reference/swe_series.c.
constexpr PlanetReference kPlanetReferences[] = {
    {PlanetIndex::Mercury, 2451545.0, 0.466471451270, -3.0227751301, 253.7829211407},
    {PlanetIndex::Venus, 2451545.0, 0.720212822047, 3.2645979042, 182.6029186565},
    {PlanetIndex::Earth, 2451545.0, 0.983309963741, -0.0000588050, 100.3794167390},
    {PlanetIndex::Mars, 2451545.0, 1.391207410079, -1.4196687475, 359.4473029934},
    {PlanetIndex::Jupiter, 2451545.0, 4.965386197345, -1.1745680761, 36.2945326439},
    {PlanetIndex::Saturn, 2451545.0, 9.183846866278, -2.3031598536, 45.7222110603},
    {PlanetIndex::Uranus, 2451545.0, 19.924023084224, -0.6848496834, 316.4186765627},
    {PlanetIndex::Neptune, 2451545.0, 30.120607433239, 0.2419952968, 303.9288269083},
    {PlanetIndex::Pluto, 2451545.0, 30.223274934013, 11.1614127937, 250.5461523965},
    {PlanetIndex::Mercury, 2460000.5, 0.455047825585, -5.7244867674, 282.9883807272},
    {PlanetIndex::Venus, 2460000.5, 0.722727289434, -1.6236664425, 48.0680774994},
    {PlanetIndex::Earth, 2460000.5, 0.989699682447, -0.0009282837, 155.7894815855},
    {PlanetIndex::Mars, 2460000.5, 1.622718435776, 1.6676984451, 113.9659339202},
    {PlanetIndex::Jupiter, 2460000.5, 4.951376580828, -1.2946135971, 17.2324080975},
    {PlanetIndex::Saturn, 2460000.5, 9.821609617624, -1.3942671847, 327.6870990266},
    {PlanetIndex::Uranus, 2460000.5, 19.661608544674, -0.3413049338, 47.7932905063},
    {PlanetIndex::Neptune, 2460000.5, 29.911303914154, -1.2052692842, 354.6862098961},
    {PlanetIndex::Pluto, 2460000.5, 34.714308357893, -2.3908096948, 298.0942104649},
    {PlanetIndex::Mercury, 2415020.0, 0.418342542316, 3.2366744740, 201.0797626567},
    {PlanetIndex::Venus, 2415020.0, 0.727471978532, -3.3902354687, 343.7375360416},
    {PlanetIndex::Earth, 2415020.0, 0.983239825456, 0.0125386138, 101.0414520079},
    {PlanetIndex::Mars, 2415020.0, 1.421877966210, -1.5703186084, 287.5433872623},
    {PlanetIndex::Jupiter, 2415020.0, 5.385028276398, 0.9136109633, 235.8941585352},
    {PlanetIndex::Saturn, 2415020.0, 10.066846614757, 1.0910311291, 267.8955395100},
    {PlanetIndex::Uranus, 2415020.0, 18.992711056352, 0.0536618601, 250.0473636252},
    {PlanetIndex::Neptune, 2415020.0, 29.871138031936, -1.2452095434, 87.0893909470},
    {PlanetIndex::Pluto, 2415020.0, 46.959906751128, -9.5785923195, 77.1499685800},
    {PlanetIndex::Mercury, 2488070.0, 0.429999472094, -6.8275211663, 305.4307919445},
    {PlanetIndex::Venus, 2488070.0, 0.725149551394, -2.8558522964, 19.1314624858},
    {PlanetIndex::Earth, 2488070.0, 0.983364807961, -0.0126367562, 99.7220370818},
    {PlanetIndex::Mars, 2488070.0, 1.510077872819, 0.5442828112, 66.4422708018},
    {PlanetIndex::Jupiter, 2488070.0, 5.451439842786, 1.3022067885, 189.6334977926},
    {PlanetIndex::Saturn, 2488070.0, 9.666277473903, 2.4799243518, 198.6086517710},
    {PlanetIndex::Uranus, 2488070.0, 19.970618492827, -0.6301483963, 19.1496754407},
    {PlanetIndex::Neptune, 2488070.0, 30.207714245207, 0.9488283853, 164.1801062919},
    {PlanetIndex::Pluto, 2488070.0, 48.932555119110, -16.8000252660, 32.1187942988},
    {PlanetIndex::Mercury, 1721057.5, 0.456031593464, -5.2755074580, 278.4340945209},
    {PlanetIndex::Venus, 1721057.5, 0.721883673054, 2.8049087601, 206.5949332849},
    {PlanetIndex::Earth, 1721057.5, 0.984733727899, 0.2124010046, 126.3125899794},
    {PlanetIndex::Mars, 1721057.5, 1.539219343877, 0.3349763346, 225.5915301907},
    {PlanetIndex::Jupiter, 1721057.5, 5.434695949986, 1.3401845447, 178.6398526389},
    {PlanetIndex::Saturn, 1721057.5, 8.966884855053, -1.2285826663, 88.2514957958},
    {PlanetIndex::Uranus, 1721057.5, 19.934029992220, -0.6174777256, 22.8168039088},
    {PlanetIndex::Neptune, 1721057.5, 30.305856502755, 1.4978027684, 253.8855135908},
    {PlanetIndex::Pluto, 1721057.5, 30.134422231410, 17.1401411975, 200.8988939704},
    {PlanetIndex::Mercury, 625000.5, 0.318278465229, 5.6757039661, 105.3050909204},
    {PlanetIndex::Venus, 625000.5, 0.727812995092, 0.5861352307, 260.1888163567},
    {PlanetIndex::Earth, 625000.5, 1.007879506259, -0.1898226704, 203.4565775214},
    {PlanetIndex::Mars, 625000.5, 1.585630930430, 0.4665720152, 75.2579164180},
    {PlanetIndex::Jupiter, 625000.5, 5.411633442417, 1.4683048496, 184.7550755717},
    {PlanetIndex::Saturn, 625000.5, 9.330588254570, 0.6281777769, 142.1461481884},
    {PlanetIndex::Uranus, 625000.5, 18.529341135516, 0.6784947588, 122.9802226816},
    {PlanetIndex::Neptune, 625000.5, 30.235907980861, 1.2945245664, 179.4879165819},
    {PlanetIndex::Pluto, 625000.5, 39.511022195364, 2.4489766134, 118.6900803556},
    {PlanetIndex::Mercury, 2816787.5, 0.458931644950, -1.3283721878, 238.0408332112},
    {PlanetIndex::Venus, 2816787.5, 0.726972700006, -3.3753853597, 347.7015253309},
    {PlanetIndex::Earth, 2816787.5, 0.984681089294, -0.1293440216, 86.1718973424},
    {PlanetIndex::Mars, 2816787.5, 1.575427178423, 0.0641341672, 224.4544996598},
    {PlanetIndex::Jupiter, 2816787.5, 5.364788052469, 0.9070210456, 147.1261106382},
    {PlanetIndex::Saturn, 2816787.5, 9.364386382338, -2.5001244971, 25.6323555780},
    {PlanetIndex::Uranus, 2816787.5, 19.449359377522, -0.3729925840, 284.2883523573},
    {PlanetIndex::Neptune, 2816787.5, 30.013224050039, -0.4914463041, 327.8344891241},
    {PlanetIndex::Pluto, 2816787.5, 31.286244224554, 6.8458566977, 267.3006345060},
};

// Longitude and latitude must match to 1e-5″, and the radius to 1e-11 relative, which is 0.5e-10
// AU at Neptune. The longitude must also come back already reduced to [0, 2π), even though the
// comparison itself tolerates a wrap.
TEST_F(RealSeries, PlanetsAgreeWithAnIndependentEvaluationOfTheTables) {
    for (const auto& ref : kPlanetReferences) {
        SCOPED_TRACE(::testing::Message() << Index(ref.planet) << " at JD " << ref.julianDay);
        // Index turns the enum into the array slot, matching how SetUpTestSuite stored the series.
        // CenturiesOf supplies T in Julian centuries, the unit EvaluatePlanetSeries is called with
        // here.
        const auto p = EvaluatePlanetSeries(planets_[static_cast<size_t>(Index(ref.planet))],
                                            ref.planet, CenturiesOf(ref.julianDay));
        EXPECT_NEAR(AngleDifference(p.longitude, ref.longitude * kDeg) / kArcsec, 0.0, 1e-5);
        EXPECT_NEAR((p.latitude - ref.latitude * kDeg) / kArcsec, 0.0, 1e-5);
        EXPECT_NEAR(p.r, ref.r, 1e-11 * ref.r);
        EXPECT_GE(p.longitude, 0.0);
        EXPECT_LT(p.longitude, astro::kTwoPi);
    }
}

// One expected geocentric lunar place: distance in AU and latitude and longitude in degrees.
struct MoonReference {
    double julianDay;
    double r;          // AU
    double latitude;   // degrees
    double longitude;  // degrees
};

// S. Moshier's own evaluator of the lunar tables (npm "ephemeris" 3.2.1,
// gplan.moon, which sums with multiple-angle tables), mean ecliptic and
// equinox of date. Produced by tools/reference/moshier_moon.js.
constexpr MoonReference kMoonReferences[] = {
    {2451545.0, 0.002690202958, 5.1708542990, 223.3189309483},
    {2460000.5, 0.002553062641, 0.2476870700, 38.6399977594},
    {2415020.0, 0.002476587753, 0.4615356438, 265.2927599066},
    {2488070.0, 0.002481241823, 0.4792672388, 164.4118141221},
    {1721057.5, 0.002579434509, 4.1136052885, 338.1883069114},
    {625000.5, 0.002485865414, 1.3101077834, 25.5706778375},
    {2816787.5, 0.002689076363, 5.0831996839, 313.7787420984},
};

TEST_F(RealSeries, MoonAgreesWithMoshiersEvaluator) {
    for (const auto& ref : kMoonReferences) {
        SCOPED_TRACE(::testing::Message() << "JD " << ref.julianDay);
        const auto m = EvaluateLunarSeries(moon_, CenturiesOf(ref.julianDay));
        EXPECT_NEAR(AngleDifference(m.longitude, ref.longitude * kDeg) / kArcsec, 0.0, 1e-5);
        EXPECT_NEAR((m.latitude - ref.latitude * kDeg) / kArcsec, 0.0, 1e-5);
        // An absolute bound of 1e-11 AU is about 1.5 m of the roughly 0.0026 AU lunar distance.
        EXPECT_NEAR(m.r, ref.r, 1e-11);
    }
}

// --- Hand-built tables --------------------------------------------------

// The mean argument of planet k at t (10000-year units), as the evaluator
// defines it.
double MeanArgument(int k, double t) {
    // The argument is frequency·t + phase in arcseconds. Dividing by 1296000, the arcseconds in a
    // turn, with fmod keeps the sign, so for negative t the result can be negative. The cosine and
    // sine used below do not care.
    const auto& c = kPlanetSeriesConstants[static_cast<size_t>(k)];
    return std::fmod(c.frequency * t + c.phase, 1296000.0) * kArcsec;
}

TEST(PlanetEvaluator, CombinesHarmonicsOfSeveralArgumentsWithTimePolynomials) {
    // Mars: P = 1; one term -24·a1 + 12·a4 (the extremes of Mars's range) of
    // degree 1; latitude and radius fed the same coefficients.
    PlanetSeries s;
    // Read with P = 1, the first two numbers are the secular polynomial 2t + 1000. The term's
    // coefficients then alternate cosine and sine from the highest power down: cos 3, sin 4 for t,
    // then cos 5, sin 6 for the constant. This is exactly the layout the expected sum below
    // encodes.
    s.longitude = {2.0, 1000.0, 3.0, 4.0, 5.0, 6.0};
    s.latitude = s.longitude;
    s.radius = s.longitude;
    // The layout is P = 1, then 2 arguments in the term. Next come the pairs (multiplier −24,
    // planet 1) and (12, planet 4), then degree 1, then −1 to end the list. Planet numbers count
    // from 1, which is why the expected angle uses MeanArgument(0) and MeanArgument(3).
    s.arguments = {1, 2, -24, 1, 12, 4, 1, -1};
    for (double T : {0.0, 0.37, -12.5, 30.0, -30.0}) {
        SCOPED_TRACE(T);
        // T is in centuries and the mean arguments in 10000-year units, so T = 30 gives t = 0.3.
        const double t = 0.01 * T;
        const double angle = -24 * MeanArgument(0, t) + 12 * MeanArgument(3, t);
        const double sum = (2.0 * t + 1000.0) + (3.0 * t + 5.0) * std::cos(angle) +
                           (4.0 * t + 6.0) * std::sin(angle);
        const auto p = EvaluatePlanetSeries(s, PlanetIndex::Mars, T);
        // The recurrence over 36 multiples loses a few units of the last place.
        EXPECT_NEAR(p.longitude, sum * kArcsec, 1e-12);
        EXPECT_NEAR(p.latitude, sum * kArcsec, 1e-12);
        // The radius sum is taken as a relative correction in arcsecond units on top of the
        // evaluator's fixed Mars distance. With the same sum, latitude and longitude come out
        // equal because both stay inside one turn here.
        EXPECT_NEAR(p.r, 1.53033488271 * (1.0 + kArcsec * sum), 1e-12);
    }
}

TEST(PlanetEvaluator, NegativeLongitudeSumComesOutInTheFirstTurn) {
    PlanetSeries s;
    // With P = 0 and an argument list that ends at once, the single coefficient is the constant
    // −10″ and there are no periodic terms.
    s.longitude = {-10.0};  // P = 0, no terms: -10″
    s.arguments = {0, -1};
    const auto p = EvaluatePlanetSeries(s, PlanetIndex::Venus, 0.0);
    // A negative total is wrapped into the first turn, so −10″ becomes 2π − 10″ rather than
    // staying below zero.
    EXPECT_NEAR(p.longitude, astro::kTwoPi - 10.0 * kArcsec, 1e-14);
    EXPECT_EQ(p.latitude, 0.0);  // latitude not fed
    // With no radius coefficients the correction is zero, and r equals the evaluator's Venus
    // distance exactly.
    EXPECT_DOUBLE_EQ(p.r, 0.72332982);
}

TEST(PlanetEvaluator, LongitudeOfManyTurnsIsReducedBeforeTheTerms) {
    PlanetSeries s;
    // With T = 100, so t = 1, the linear term is 1.296e10″, exactly 10^4 turns. Only reducing it
    // before the 36″ is added leaves 36″ to within 1e-12 rad.
    s.longitude = {1296000.0 * 1e4, 36.0};  // P = 1: 10^4 turns per 10000 years, then 36″
    s.arguments = {1, -1};
    const auto p = EvaluatePlanetSeries(s, PlanetIndex::Venus, 100.0);  // t = 1
    EXPECT_NEAR(p.longitude, 36.0 * kArcsec, 1e-12);
}

TEST(LunarEvaluator, SumsArgumentsDirectlyAndLeavesAnUnfedLatitudeAtZero) {
    LunarSeries s;
    // P = 0; one term 2·D − l (arguments 10 and 13) of degree 0, and a pair
    // with multiplier 0 (skipped).
    s.longitude = {1000.0, 30000.0, 40000.0};
    s.radius = {5.0, 6.0, 7.0};
    // The layout is P = 0, then 3 pairs: (2, D at slot 10), (−1, l at slot 13) and (0, slot 5),
    // then degree 0 and the −1 terminator. The zero multiplier must add nothing to the angle.
    s.longitudeRadiusArguments = {0, 3, 2, 10, -1, 13, 0, 5, 0, -1};
    const double T = 0.25;
    const auto a = ComputeLunarArguments(T);
    const double angle = 2 * a.radians[10] - a.radians[13];
    const double lon = 1000.0 + 30000.0 * std::cos(angle) + 40000.0 * std::sin(angle);
    const double rad = 5.0 + 6.0 * std::cos(angle) + 7.0 * std::sin(angle);
    const auto m = EvaluateLunarSeries(s, T);
    // Lunar longitude coefficients are in units of 1e-4″ and are added to the mean longitude. The
    // radius works the same way as a relative correction to kLunarMeanDistance.
    EXPECT_NEAR(AngleDifference(m.longitude, (1e-4 * lon + a.meanLongitudeArcseconds) * kArcsec),
                0.0, 1e-13);
    EXPECT_EQ(m.latitude, 0.0);
    EXPECT_NEAR(m.r, kLunarMeanDistance * (1.0 + 1e-4 * rad * kArcsec), 1e-17);
}

// Slots 0, 7, 8 and 9 are never filled by ComputeLunarArguments and must read as exactly zero. At
// T = 0 every polynomial term vanishes, leaving the constant.
TEST(LunarArgumentsTest, UnreferencedArgumentsAreZeroAndEpochValuesMatchTheConstants) {
    const auto a = ComputeLunarArguments(0.0);
    for (size_t m : {0u, 7u, 8u, 9u}) EXPECT_EQ(a.radians[m], 0.0) << m;
    // At J2000 each argument is its constant term plus nothing.
    EXPECT_NEAR(a.radians[10], 1072261.2202445078 * kArcsec, 1e-15);
    EXPECT_NEAR(a.meanLongitudeArcseconds, 785939.8092105242, 1e-9);
}

// --- The ephemeris reader -----------------------------------------------

class ReaderOnRealSeries : public RealSeries {
  protected:
    // A skip inside the base SetUp only returns from that function, so this override must check
    // IsSkipped itself. The evaluators read the global gSeries, so the loaded tables are installed
    // there after the previous contents are saved.
    void SetUp() override {
        RealSeries::SetUp();
        if (IsSkipped()) return;
        saved_ = gSeries;
        gSeries.planets = planets_;
        gSeries.moon = moon_;
        gSeries.planetsLoaded = gSeries.moonLoaded = true;
    }
    void TearDown() override {
        // saved_ is only filled when the test was not skipped, so restoring it after a skip would
        // overwrite gSeries with an empty LoadedSeries.
        if (!IsSkipped()) gSeries = saved_;
    }
    LoadedSeries saved_;
};

TEST_F(ReaderOnRealSeries, FitsTheMoonAcrossLongitudeZero) {
    // The Moon passes longitude 0 near JD 2459997.6.
    const double t0 = CenturiesOf(2459997.0), t1 = CenturiesOf(2459998.5);
    EphemerisReader reader;
    // The arguments are the fit degree and the span in centuries. The reader must be initialised
    // successfully before PrepareEphemerisReader chooses the body and fits it.
    ASSERT_TRUE(InitEphemerisReader(reader, 5, t0, t1));
    PrepareEphemerisReader(reader, ReaderBody::Moon);
    // At t0 the Moon is just short of 360°. A negative fitted value shows the reader works with a
    // longitude carried continuously across zero, so the fit never sees a 2π jump. For the same
    // reason the comparisons use AngleDifference.
    EXPECT_LT(EvaluateEphemerisReader(reader, t0).longitude, 0.0);
    for (int i = 0; i <= 20; ++i) {
        const double T = t0 + (t1 - t0) * i / 20.0;
        const auto fit = EvaluateEphemerisReader(reader, T);
        const auto series = MoonGeocentric(T);
        EXPECT_NEAR(AngleDifference(fit.longitude, series.longitude) / kArcsec, 0.0, 0.05) << i;
        EXPECT_NEAR((fit.latitude - series.latitude) / kArcsec, 0.0, 0.05) << i;
        // A bound of 1e-9 AU is about 150 m of the lunar distance.
        EXPECT_NEAR(fit.r, series.r, 1e-9) << i;
    }
}

// The Sun is fitted against its geocentric series and Mars against its heliocentric one. Both are
// checked at the two ends and the middle of a ten-day span, to 0.01″.
TEST_F(ReaderOnRealSeries, FitsTheSunAndAPlanet) {
    const double t0 = CenturiesOf(2460000.5), t1 = CenturiesOf(2460010.5);
    EphemerisReader sun, mars;
    ASSERT_TRUE(InitEphemerisReader(sun, 5, t0, t1));
    ASSERT_TRUE(InitEphemerisReader(mars, 5, t0, t1));
    PrepareEphemerisReader(sun, ReaderBody::Sun);
    PrepareEphemerisReader(mars, ReaderBody::Planet, PlanetIndex::Mars);
    for (double T : {t0, 0.5 * (t0 + t1), t1}) {
        EXPECT_NEAR(
            AngleDifference(EvaluateEphemerisReader(sun, T).longitude, SunGeocentric(T).longitude) /
                kArcsec,
            0.0, 0.01);
        EXPECT_NEAR(AngleDifference(EvaluateEphemerisReader(mars, T).longitude,
                                    PlanetHeliocentric(PlanetIndex::Mars, T).longitude) /
                        kArcsec,
                    0.0, 0.01);
    }
}

// Refused calls are a degree above kLargestReaderDegree, a zero-length span and a NaN end. They
// return false without touching the reader, so the degree from the first, accepted call survives.
TEST(EphemerisReaderTest, RefusesDegreesBeyondItsTablesAndEmptyIntervals) {
    EphemerisReader reader;
    EXPECT_TRUE(InitEphemerisReader(reader, kLargestReaderDegree, 0.0, 0.01));
    EXPECT_FALSE(InitEphemerisReader(reader, kLargestReaderDegree + 1, 0.0, 0.01));
    EXPECT_FALSE(InitEphemerisReader(reader, 5, 0.01, 0.01));
    EXPECT_FALSE(InitEphemerisReader(reader, 5, 0.0, std::nan("")));
    EXPECT_EQ(reader.degree, kLargestReaderDegree);  // unchanged by the refusals
}

// Here T in the evaluation maps to x directly because the span is [−1, 1]. The value x = 1.5 lies
// outside the span and shows that evaluation there still follows the same polynomial.
TEST(EphemerisReaderTest, ReproducesAPolynomialOfItsDegreeExactly) {
    // A reader fitted to nodes of a cubic reproduces it everywhere; build the
    // coefficients by hand from the Chebyshev form 1 + 2x + 3T2(x) (T2 = 2x²−1).
    EphemerisReader reader;
    ASSERT_TRUE(InitEphemerisReader(reader, 3, -1.0, 1.0));
    // Rows are Chebyshev orders and columns the three coordinates. The constant row holds 2
    // because the evaluator halves the first coefficient, yielding the 1 of the expected form. For
    // example, x = 0.8 gives 1 + 1.6 + 3·0.28 = 3.44.
    reader.coefficients = {{2.0, 2.0, 2.0}, {2.0, 2.0, 2.0}, {3.0, 3.0, 3.0}, {0.0, 0.0, 0.0}};
    for (double x : {-1.0, -0.3, 0.0, 0.8, 1.0, 1.5}) {
        const double expected = 1.0 + 2.0 * x + 3.0 * (2.0 * x * x - 1.0);
        EXPECT_NEAR(EvaluateEphemerisReader(reader, x).r, expected, 1e-13) << x;
    }
}

// --- The series cut down to their largest terms ----------------------------

TEST(ArcsecondsWithinTurnTest, IsFmodExactly) {
    // Quotients that round across a whole number, exact multiples, values
    // just inside and outside a turn, both signs, and mean arguments of
    // 3000 years (thousands of turns).
    const double turn = kArcsecondsPerCircle;
    std::vector<double> values = {0.0,          -0.0,          1.0,         turn,
                                  -turn,        turn * 12345., turn - 1e-9, turn + 1e-9,
                                  -turn + 1e-9, 3.0 * turn,    1.6e10,      -1.6e10,
                                  4.4e15,       -4.4e15,       1e300,       turn * 7919. - 1e-7};
    // The generated values have magnitudes up to 2^44. Each comes with the largest double just
    // below the nearest multiple of a turn, stepping toward zero, where a shortcut division would
    // round to the wrong turn.
    for (int i = 0; i < 20000; ++i) {
        const double x = std::ldexp(std::sin(i * 1.618) * 0.999, i % 45);
        values.push_back(x);
        values.push_back(std::nextafter(std::round(x / turn) * turn, 0.0));
    }
    for (const double x : values) {
        const double expected = std::fmod(x, turn);
        const double got = ArcsecondsWithinTurn(x);
        // The comparison is exact equality, not a tolerance. The sign bit is checked as well, so
        // −0.0 must come back as −0.0 and a negative input must stay negative, as fmod leaves
        // them.
        EXPECT_EQ(got, expected) << x;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << x;
    }
}

// The light-time distances and the Moon's share of the barycentre come from
// the series cut down to their largest terms: they must stay within what
// they promise of the full series over the fitted span.
class CutDownSeries : public RealSeries {
  protected:
    // This is the same installation of the loaded tables into gSeries as in ReaderOnRealSeries.
    // The approximate evaluators read the global tables too.
    void SetUp() override {
        RealSeries::SetUp();
        if (IsSkipped()) return;
        saved_ = gSeries;
        gSeries.planets = planets_;
        gSeries.moon = moon_;
        gSeries.planetsLoaded = gSeries.moonLoaded = true;
    }
    void TearDown() override {
        if (!IsSkipped()) gSeries = saved_;
    }
    // Instants over 1000..3000, not on any grid.
    static double Instant(int i) { return -10.0 + 0.0137 * i + 1e-4 * (i % 7); }
    LoadedSeries saved_;
};

// Instant(i) for i below 1460 runs from T = −10 to about 9.99, i.e. the years 1000 to 3000. The
// errors are measured as rectangular distances, so a longitude error at Pluto counts at its full
// 30 to 50 AU lever arm.
TEST_F(CutDownSeries, PlanetsStayWithinTheirLightTimeTolerance) {
    // The tolerances (AU) that keep the light-time error below 0.001″.
    constexpr double kTolerance[] = {1.4e-5, 1.1e-5, 0.0, 2e-5, 4e-4, 1e-3, 3.5e-3, 7e-3, 6.5e-3};
    for (int planet = 0; planet < kPlanetCount; ++planet) {
        if (planet == Index(PlanetIndex::Earth)) continue;
        const auto index = static_cast<PlanetIndex>(planet);
        double largest = 0.0;
        for (int i = 0; i < 1460; ++i) {
            const double T = Instant(i);
            const astro::Vector3 full =
                astro::RectangularFromSpherical(PlanetHeliocentric(index, T));
            const astro::Vector3 cut =
                astro::RectangularFromSpherical(PlanetHeliocentricApproximate(index, T));
            largest = std::max(largest, astro::Length(full - cut));
        }
        EXPECT_LT(largest, kTolerance[planet]) << planet;
    }
}

TEST_F(CutDownSeries, TheMoonStaysWithinSixtyKilometres) {
    constexpr double kKm = 1.0 / astro::kAstronomicalUnitKm;
    double largestPlace = 0.0, largestDistance = 0.0;
    for (int i = 0; i < 1460; ++i) {
        const double T = Instant(i);
        const auto full = MoonGeocentric(T);
        const astro::Vector3 error = astro::RectangularFromSpherical(full) -
                                     astro::RectangularFromSpherical(MoonGeocentricApproximate(T));
        largestPlace = std::max(largestPlace, astro::Length(error));
        // The distance is also checked on its own, through MoonDistanceApproximate, with a tighter
        // 20 km bound than the 60 km allowed for the full place.
        largestDistance = std::max(largestDistance, std::fabs(MoonDistanceApproximate(T) - full.r));
    }
    EXPECT_LT(largestPlace, 60.0 * kKm);
    EXPECT_LT(largestDistance, 20.0 * kKm);
}

TEST_F(CutDownSeries, TheMoonsShareMovesTheEarthByLittle) {
    // The Earth from the barycentre less the full lunar series' share, its
    // velocity by a central difference over a quarter of an hour.
    const auto earth = [](double T) {
        // The transpose of the precession matrix from epoch 0 to T takes the Moon's of-date vector
        // back to the T = 0 ecliptic. The Earth then lies at 1/(1 + kEarthMoonMassRatio) of that
        // vector from the barycentre, on the side away from the Moon.
        const astro::Vector3 moon = Transpose(astro::EclipticPrecessionMatrix(0.0, T)) *
                                    astro::RectangularFromSpherical(MoonGeocentric(T));
        return astro::RectangularFromSpherical(EarthMoonBarycentre(T)) -
               moon / (1.0 + kEarthMoonMassRatio);
    };
    constexpr double kKm = 1.0 / astro::kAstronomicalUnitKm;
    constexpr double kStepDays = 1.0 / 96.0;
    // The step is 1/96 day, i.e. 15 minutes on each side of T, converted to centuries because
    // earth() takes T. Dividing by 2·kStepDays gives a velocity in AU per day.
    constexpr double kStep = kStepDays / astro::kDaysPerJulianCentury;
    double largestPlace = 0.0, largestVelocity = 0.0;
    for (int i = 0; i < 1460; ++i) {
        const double T = Instant(i);
        const HeliocentricMotion motion = EarthHeliocentricMotion(T);
        largestPlace = std::max(largestPlace, astro::Length(motion.position - earth(T)));
        const astro::Vector3 velocity = (earth(T + kStep) - earth(T - kStep)) / (2.0 * kStepDays);
        largestVelocity = std::max(largestVelocity, astro::Length(motion.velocity - velocity));
    }
    // 1.1 km of the Earth is 0.0015″ of the Sun; 1 cm/s of its velocity is
    // nothing in the aberration.
    EXPECT_LT(largestPlace, 1.1 * kKm);
    // 1 cm/s is 1e-5 km/s. Multiplying by 86400 s per day gives 0.864 km per day, expressed in AU
    // per day to match the velocity units.
    EXPECT_LT(largestVelocity, 1e-5 * 86400.0 * kKm);
}

}  // namespace
}  // namespace vantor::solar
