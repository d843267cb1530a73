#include "solar/physical.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/frames.h"
#include "astro/observer.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "physical_reference.h"

namespace vantor::solar {
namespace {

using namespace reference;
using astro::kDegreesToRadians;
using astro::kRadiansToArcseconds;
using astro::kRadiansToDegrees;
using astro::Vector3;

// A context for an instant in TT, with the geocentre as observer: what the
// physical ephemeris reads of it (time argument, obliquities, nutation and
// precession).
astro::InstantContext ContextForTT(double julianDayTT) {
    astro::InstantContext c;
    c.julianDayTT = julianDayTT;
    c.centuriesTT = astro::CenturiesSinceJ2000(julianDayTT);
    c.meanObliquity = astro::MeanObliquity(c.centuriesTT);
    const astro::NutationAngles n = astro::Nutation(c.centuriesTT);
    c.nutationObliquity = n.obliquity;
    c.nutationLongitude = n.longitude;
    c.trueObliquity = c.meanObliquity + n.obliquity;
    c.eclipticFromJ2000 = astro::EclipticPrecessionMatrix(0.0, c.centuriesTT);
    c.eclipticToJ2000 = astro::EclipticPrecessionMatrix(c.centuriesTT, 0.0);
    c.equatorialFromJ2000 = astro::EquatorialPrecessionMatrix(0.0, c.centuriesTT);
    c.equatorialToJ2000 = astro::EquatorialPrecessionMatrix(c.centuriesTT, 0.0);
    c.nutation = astro::NutationMatrix(c.meanObliquity, n.obliquity, n.longitude);
    return c;
}

// The geometry a pipeline would hand over, carried into the frame of date.
BodyGeometry GeometryOf(const SwissCase& c, const astro::InstantContext& context) {
    BodyGeometry g;
    g.frameFromJ2000 = ApparentFrameFromJ2000(context);
    g.geometric = g.frameFromJ2000 * c.geocentric;
    g.apparent = g.geometric;
    g.heliocentric = g.frameFromJ2000 * c.heliocentric;
    const double lightTime = astro::Length(c.geocentric) * astro::kLightTimeDaysPerAu;
    g.centuriesTT = astro::CenturiesSinceJ2000(c.julianDayTT - lightTime);
    return g;
}

PhysicalEphemeris Compute(const SwissCase& c) {
    const astro::InstantContext context = ContextForTT(c.julianDayTT);
    const std::optional<PhysicalEphemeris> e =
        ComputePhysicalEphemeris(c.body, GeometryOf(c, context), context);
    EXPECT_TRUE(e.has_value()) << c.label;
    return e.value_or(PhysicalEphemeris{});
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char ch : info.param.label) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    }
    return name;
}

class SwissReference : public ::testing::TestWithParam<SwissCase> {};

TEST_P(SwissReference, PhaseElongationAndIlluminatedFraction) {
    const SwissCase& c = GetParam();
    const PhysicalEphemeris e = Compute(c);
    if (c.body == kSun) {
        EXPECT_FALSE(e.hasPhase);
        return;
    }
    ASSERT_TRUE(e.hasPhase);
    EXPECT_NEAR(e.phase.phaseAngle * kRadiansToDegrees, c.phaseAngleDeg, 0.02) << c.label;
    EXPECT_NEAR(e.phase.illuminatedFraction, c.illuminatedFraction, 0.001) << c.label;
    // swe_pheno takes the elongation from aberrated places: up to 20″ apart.
    EXPECT_NEAR(e.phase.elongation * kRadiansToDegrees, c.elongationDeg, 0.02) << c.label;
}

TEST_P(SwissReference, EquatorialDiameterScaledToTheSameRadius) {
    const SwissCase& c = GetParam();
    const PhysicalEphemeris e = Compute(c);
    const double expected = c.diameterArcsec * e.figure.equatorialRadiusKm / c.swissRadiusKm;
    EXPECT_NEAR(e.diameters.equatorial * kRadiansToArcseconds, expected, 0.05) << c.label;
}

TEST_P(SwissReference, Magnitude) {
    const SwissCase& c = GetParam();
    const PhysicalEphemeris e = Compute(c);
    ASSERT_TRUE(e.hasMagnitude);
    const ExpectedMagnitude expected = MagnitudeOf(c);
    EXPECT_NEAR(e.magnitude, expected.value, expected.tolerance) << c.label;
}

INSTANTIATE_TEST_SUITE_P(PhysicalEphemeris, SwissReference, ::testing::ValuesIn(kSwissCases),
                         CaseName<SwissCase>);

// Meeus, Astronomical Algorithms (2nd ed.), example 41.a: Venus on
// 1992 December 20, r = 0.724604, Δ = 0.910947, R = 0.983824 AU:
// cos i = 0.29312, k = 0.647.
TEST(PhaseGeometry, MeeusVenusExample) {
    const PhaseAngles p = PhaseGeometry(0.724604, 0.910947, 0.983824);
    EXPECT_NEAR(std::cos(p.phaseAngle), 0.29312, 0.000005);
    EXPECT_NEAR(p.illuminatedFraction, 0.647, 0.0005);
}

TEST(PhaseGeometry, SidesThatDoNotCloseGiveTheNearestAngleNotNaN) {
    // Full phase with R slightly longer than r − Δ allows by rounding.
    const PhaseAngles full = PhaseGeometry(5.0, 4.0, 1.0 - 1e-12);
    EXPECT_EQ(full.phaseAngle, 0.0);
    EXPECT_DOUBLE_EQ(full.elongation, astro::kPi);
    EXPECT_EQ(full.illuminatedFraction, 1.0);
    // New phase: the body just in front of the Sun.
    const PhaseAngles newPhase = PhaseGeometry(0.7, 0.3 - 1e-12, 1.0);
    EXPECT_DOUBLE_EQ(newPhase.phaseAngle, astro::kPi);
    EXPECT_EQ(newPhase.elongation, 0.0);
    EXPECT_NEAR(newPhase.illuminatedFraction, 0.0, 1e-15);
    // No distance to the observer: no NaN either.
    const PhaseAngles none = PhaseGeometry(1.0, 0.0, 1.0);
    EXPECT_FALSE(std::isnan(none.phaseAngle) || std::isnan(none.elongation));
}

TEST(PhaseGeometry, VectorsGiveExactFullAndNewPhase) {
    const Vector3 sunToBody{3.0, 4.0, 0.0};
    // Opposition: the observer between the Sun and the body.
    const PhaseAngles full = PhaseGeometry(sunToBody, sunToBody * 0.6);
    EXPECT_EQ(full.phaseAngle, 0.0);
    EXPECT_EQ(full.illuminatedFraction, 1.0);
    EXPECT_DOUBLE_EQ(full.elongation, astro::kPi);
    // Inferior conjunction: the body between the Sun and the observer.
    const PhaseAngles newPhase = PhaseGeometry(sunToBody, sunToBody * -0.5);
    EXPECT_DOUBLE_EQ(newPhase.phaseAngle, astro::kPi);
    EXPECT_NEAR(newPhase.illuminatedFraction, 0.0, 1e-15);
    EXPECT_EQ(newPhase.elongation, 0.0);
}

TEST(PhaseGeometry, VectorsAndSidesAgree) {
    const SwissCase& c = SwissCaseNamed("Meeus 42.a Mars");
    const PhaseAngles fromVectors = PhaseGeometry(c.heliocentric, c.geocentric);
    const PhaseAngles fromSides =
        PhaseGeometry(astro::Length(c.heliocentric), astro::Length(c.geocentric),
                      astro::Length(c.geocentric - c.heliocentric));
    EXPECT_NEAR(fromVectors.phaseAngle, fromSides.phaseAngle, 1e-9);
    EXPECT_NEAR(fromVectors.elongation, fromSides.elongation, 1e-9);
}

TEST(ApparentDiameters, BodiesWithoutFlatteningLookRound) {
    for (const BodyId body : {kSun, PlanetBody(0), PlanetBody(1), PlanetBody(8)}) {
        const BodyFigure figure = BodyRadius(body).value();
        EXPECT_EQ(figure.flattening, 0.0);
        const ApparentSize size = ApparentDiameters(figure.equatorialRadiusKm, 0.0, 1.3, 0.4);
        EXPECT_EQ(size.polar, size.equatorial) << body.planet;
    }
}

// IAU WGCCRE 2009 radii of Saturn: equatorial 60268 km, polar 54364 km.
// Seen in its equator plane the disc is 54364/60268 as high as wide; seen
// from above the pole, round.
TEST(ApparentDiameters, SaturnPolarDiameterFollowsTheViewpoint) {
    const BodyFigure saturn = BodyRadius(PlanetBody(5)).value();
    EXPECT_NEAR(saturn.PolarRadiusKm(), 54364.0, 1.0);
    const ApparentSize edgeOn =
        ApparentDiameters(saturn.equatorialRadiusKm, saturn.flattening, 9.0, 0.0);
    EXPECT_NEAR(edgeOn.polar / edgeOn.equatorial, 54364.0 / 60268.0, 2e-5);
    const ApparentSize poleOn =
        ApparentDiameters(saturn.equatorialRadiusKm, saturn.flattening, 9.0, astro::kPi / 2);
    EXPECT_NEAR(poleOn.polar, poleOn.equatorial, 1e-15);
    // At a tilt of 26.7°, as in 2017, the outline is the projected ellipse:
    // b/a = sqrt(sin²B + (c/a)²cos²B).
    const double tilt = 26.7 * kDegreesToRadians;
    const ApparentSize tilted =
        ApparentDiameters(saturn.equatorialRadiusKm, saturn.flattening, 9.0, tilt);
    const double q = 54364.0 / 60268.0;
    EXPECT_NEAR(tilted.polar / tilted.equatorial,
                std::sqrt(std::pow(std::sin(tilt), 2) + q * q * std::pow(std::cos(tilt), 2)), 2e-5);
}

TEST(ApparentDiameters, ObserverInsideTheBodySeesItFillTheSky) {
    const ApparentSize size = ApparentDiameters(696000.0, 0.0, 0.001, 0.0);
    EXPECT_DOUBLE_EQ(size.equatorial, astro::kPi);
    EXPECT_DOUBLE_EQ(size.polar, astro::kPi);
}

TEST(VisualMagnitude, SaturnRingLongitudeDifferenceFoldsAt180Degrees) {
    const BodyId saturn = PlanetBody(5);
    const double b = 10.0 * kDegreesToRadians;
    EXPECT_NEAR(VisualMagnitude(saturn, 9.5, 9.0, 0.0, b, 200.0 * kDegreesToRadians).value(),
                VisualMagnitude(saturn, 9.5, 9.0, 0.0, b, 160.0 * kDegreesToRadians).value(),
                1e-12);
    EXPECT_NEAR(VisualMagnitude(saturn, 9.5, 9.0, 0.0, b, -3.0 * kDegreesToRadians).value(),
                VisualMagnitude(saturn, 9.5, 9.0, 0.0, b, 3.0 * kDegreesToRadians).value(), 1e-12);
}

// Meeus, example 41.d: Saturn on 1992 December 16, r = 9.867882,
// Δ = 10.464606 AU, B = 16.442° (the Earth's Saturnicentric latitude),
// ΔU = 4.198°: m = +0.9 with V(1,0) = −8.68 of the older law. The law used
// here has V(1,0) = −8.88 and the same ring terms.
TEST(VisualMagnitude, MeeusSaturnExampleWithTheOlderAbsoluteMagnitude) {
    const double m = VisualMagnitude(PlanetBody(5), 9.867882, 10.464606, 0.0,
                                     16.442 * kDegreesToRadians, 4.198 * kDegreesToRadians)
                         .value();
    EXPECT_NEAR(m + (-8.68 - -8.88), 0.9, 0.05);
}

// The same example's geometry: B is the Saturnicentric latitude of the
// Earth, 16.442°, and ΔU = 4.198° (the Sun's lies at 14.7°). The physical
// ephemeris finds both from the positions and the pole.
TEST(VisualMagnitude, MeeusSaturnExampleRingGeometry) {
    const PhysicalEphemeris e = Compute(SwissCaseNamed("Meeus 41.d Saturn"));
    EXPECT_NEAR(e.subObserver.planetocentricLatitude * kRadiansToDegrees, 16.442, 0.01);
    EXPECT_NEAR(AngleDifferenceDegrees(
                    (e.subSolar.planetocentricLongitude - e.subObserver.planetocentricLongitude) *
                        kRadiansToDegrees,
                    4.198),
                0.0, 0.01);
}

// The rings brighten Saturn as they open towards the observer. At the
// Saturnian equinox the Sun lies in the ring plane while the Earth may see
// the rings open by several degrees: the ring term then follows the Earth's
// Saturnicentric latitude (here 6°), not the Sun's (0°).
TEST(VisualMagnitude, SaturnRingsOpenTowardsTheObserverNotTheSun) {
    const BodyId saturn = PlanetBody(5);
    const astro::InstantContext context = ContextForTT(2455055.0);
    const RotationState rotation = RotationElements(saturn, context.centuriesTT).value();
    const astro::RotationMatrix frame = BodyFrame(rotation);
    const Vector3 pole = frame * Vector3{0, 0, 1};
    const Vector3 inRingPlane = frame * Vector3{1, 0, 0};
    const double tilt = 6.0 * kDegreesToRadians;
    BodyGeometry g;
    g.centuriesTT = context.centuriesTT;
    g.heliocentric = inRingPlane * 9.5;
    g.geometric = (inRingPlane * std::cos(tilt) - pole * std::sin(tilt)) * 8.5;
    g.apparent = g.geometric;
    const PhysicalEphemeris e = ComputePhysicalEphemeris(saturn, g, context).value();
    EXPECT_NEAR(e.subSolar.planetocentricLatitude, 0.0, 1e-12);
    EXPECT_NEAR(e.subObserver.planetocentricLatitude, tilt, 1e-12);
    EXPECT_NEAR(e.phase.phaseAngle, tilt, 1e-12);
    const double ringsOpen = VisualMagnitude(saturn, 9.5, 8.5, tilt, tilt, 0.0).value();
    const double ringsEdgeOn = VisualMagnitude(saturn, 9.5, 8.5, tilt, 0.0, 0.0).value();
    EXPECT_NEAR(e.magnitude, ringsOpen, 1e-9);
    EXPECT_NEAR(ringsOpen - ringsEdgeOn, -2.6 * std::sin(tilt) + 1.25 * std::pow(std::sin(tilt), 2),
                1e-12);
}

TEST(VisualMagnitude, UnknownBodiesAndZeroDistancesHaveNone) {
    EXPECT_FALSE(VisualMagnitude(BodyId{4, 16}, 5.0, 4.0, 0.0).has_value());
    EXPECT_FALSE(VisualMagnitude(BodyId{9, -1}, 5.0, 4.0, 0.0).has_value());
    EXPECT_FALSE(VisualMagnitude(PlanetBody(4), 5.0, 0.0, 0.0).has_value());
}

// The Galilean satellites at a mean opposition (r = 5.2, Δ = 4.2 AU):
// Io 5.0, Europa 5.3, Ganymede 4.6, Callisto 5.7 (the usual almanac
// figures, to a tenth).
TEST(VisualMagnitude, GalileanSatellitesAtOpposition) {
    const double expected[] = {5.0, 5.3, 4.6, 5.7};
    for (int satellite = 0; satellite < 4; ++satellite) {
        EXPECT_NEAR(VisualMagnitude(BodyId{4, satellite}, 5.2, 4.2, 0.0).value(),
                    expected[satellite], 0.1)
            << satellite;
    }
}

TEST(PositionAngle, CountsFromTheNorthThroughTheEast) {
    struct Case {
        double rightAscensionDeg, declinationDeg;
    };
    for (const Case& place : {Case{0, 0}, Case{123, 45}, Case{250, -70}, Case{359, 10}}) {
        const double a = place.rightAscensionDeg * kDegreesToRadians;
        const double d = place.declinationDeg * kDegreesToRadians;
        const Vector3 p = astro::UnitVector(d, a) * 3.7;
        const Vector3 north{-std::sin(d) * std::cos(a), -std::sin(d) * std::sin(a), std::cos(d)};
        const Vector3 east{-std::sin(a), std::cos(a), 0.0};
        EXPECT_NEAR(PositionAngle(p, north), 0.0, 1e-12);
        EXPECT_NEAR(PositionAngle(p, east), astro::kPi / 2, 1e-12);
        EXPECT_NEAR(PositionAngle(p, -north), astro::kPi, 1e-12);
        EXPECT_NEAR(PositionAngle(p, -east), 1.5 * astro::kPi, 1e-12);
        // Only the direction across the line of sight counts.
        EXPECT_NEAR(PositionAngle(p, east + p * 5.0), astro::kPi / 2, 1e-12);
    }
}

TEST(PositionAngle, UndefinedAtTheCelestialPoleAndForZeroVectors) {
    EXPECT_EQ(PositionAngle({0, 0, 1}, {1, 0, 0}), 0.0);
    EXPECT_EQ(PositionAngle({0, 0, 0}, {1, 0, 0}), 0.0);
    EXPECT_EQ(PositionAngle({1, 0, 0}, {1, 0, 0}), 0.0);
}

TEST(SubPoint, ViewerOverAPoleGivesFiniteAngles) {
    const RotationState jupiter = RotationElements(PlanetBody(4), 0.1).value();
    const Vector3 pole = BodyFrame(jupiter) * Vector3{0, 0, 1};
    for (const double side : {1.0, -1.0}) {
        // The body seen from a viewer above its north (south) pole.
        const SurfacePoint p = SubPoint(pole * -side * 4.2, LongitudeSense::West, jupiter, 0.0648);
        EXPECT_NEAR(p.planetocentricLatitude, side * astro::kPi / 2, 1e-7);
        EXPECT_NEAR(p.planetographicLatitude, side * astro::kPi / 2, 1e-7);
        EXPECT_FALSE(std::isnan(p.longitude));
        EXPECT_NEAR(astro::Length(p.pole), 1.0, 1e-12);
    }
    const SurfacePoint none = SubPoint({0, 0, 0}, LongitudeSense::West, jupiter, 0.0648);
    EXPECT_EQ(none.planetocentricLatitude, 0.0);
    EXPECT_EQ(none.longitude, 0.0);
}

// Planetographic latitude: tan φ' = tan φ / (1 − f)²; for the Earth
// (f = 1/298.257) geocentric 44.8076° is geodetic 45°.
TEST(SubPoint, PlanetographicLatitudeOfTheEarth) {
    const RotationState earth = RotationElements(PlanetBody(2), 0.0).value();
    const astro::RotationMatrix frame = BodyFrame(earth);
    const double latitude = 44.8076 * kDegreesToRadians;
    const Vector3 direction = frame * astro::UnitVector(latitude, 0.3);
    const SurfacePoint p = SubPoint(-direction, LongitudeSense::East, frame, 0.00335281);
    EXPECT_NEAR(p.planetographicLatitude * kRadiansToDegrees, 45.0, 0.0002);
    EXPECT_NEAR(p.longitude, 0.3, 1e-12);
}

TEST(RotationElements, OnlyBodiesWithAModel) {
    EXPECT_TRUE(RotationElements(kSun, 0.0).has_value());
    EXPECT_TRUE(RotationElements(kMoon, 0.0).has_value());
    for (int planet = 0; planet < 9; ++planet) {
        EXPECT_TRUE(RotationElements(PlanetBody(planet), 0.2).has_value()) << planet;
    }
    EXPECT_TRUE(RotationElements(BodyId{4, 0}, 0.0).has_value());   // Io
    EXPECT_FALSE(RotationElements(BodyId{4, 5}, 0.0).has_value());  // Himalia
    EXPECT_FALSE(RotationElements(BodyId{5, 6}, 0.0).has_value());  // Hyperion tumbles
    EXPECT_FALSE(RotationElements(BodyId{9, -1}, 0.0).has_value());
    EXPECT_FALSE(RotationElements(BodyId{-2, -1}, 0.0).has_value());
}

TEST(RotationElements, RetrogradeRotatorsAndLongitudeSenses) {
    struct Case {
        BodyId body;
        bool retrograde;
        LongitudeSense sense;
    };
    const Case cases[] = {
        {kSun, false, LongitudeSense::East},          {PlanetBody(0), false, LongitudeSense::West},
        {PlanetBody(1), true, LongitudeSense::East},  {PlanetBody(2), false, LongitudeSense::East},
        {PlanetBody(3), false, LongitudeSense::West}, {PlanetBody(5), false, LongitudeSense::West},
        {PlanetBody(6), true, LongitudeSense::East},  {PlanetBody(8), true, LongitudeSense::East},
        {kMoon, false, LongitudeSense::East},
    };
    for (const Case& c : cases) {
        const RotationState r = RotationElements(c.body, 0.25).value();
        EXPECT_EQ(r.RetrogradeLongitudes, c.retrograde) << c.body.planet;
        EXPECT_EQ(PlanetographicLongitudeSense(c.body, r), c.sense) << c.body.planet;
        EXPECT_GE(r.primeMeridian, 0.0);
        EXPECT_LT(r.primeMeridian, astro::kTwoPi);
        EXPECT_GE(r.poleRightAscension, 0.0);
        EXPECT_LT(r.poleRightAscension, astro::kTwoPi);
    }
}

class MeeusOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(MeeusOrientation, SubPointsAndPositionAngles) {
    const OrientationCase& o = GetParam();
    const PhysicalEphemeris e = Compute(SwissCaseNamed(o.label));
    ASSERT_TRUE(e.hasRotation);
    const double tolerance = o.tolerance;
    EXPECT_NEAR(e.subObserver.planetocentricLatitude * kRadiansToDegrees, o.subObserverLatitudeDeg,
                tolerance);
    EXPECT_NEAR(AngleDifferenceDegrees(e.orientation.axis * kRadiansToDegrees, o.axisDeg), 0.0,
                tolerance);
    if (!std::isnan(o.subSolarLatitudeDeg)) {
        EXPECT_NEAR(e.subSolar.planetocentricLatitude * kRadiansToDegrees, o.subSolarLatitudeDeg,
                    tolerance);
    }
    if (!std::isnan(o.centralMeridianDeg)) {
        EXPECT_NEAR(AngleDifferenceDegrees(e.subObserver.longitude * kRadiansToDegrees,
                                           o.centralMeridianDeg),
                    0.0, tolerance);
    }
    if (!std::isnan(o.subSolarLongitudeDeg)) {
        EXPECT_NEAR(AngleDifferenceDegrees(e.subSolar.longitude * kRadiansToDegrees,
                                           o.subSolarLongitudeDeg),
                    0.0, tolerance);
    }
    if (!std::isnan(o.brightLimbDeg)) {
        EXPECT_NEAR(
            AngleDifferenceDegrees(e.orientation.brightLimb * kRadiansToDegrees, o.brightLimbDeg),
            0.0, tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicalEphemeris, MeeusOrientation,
                         ::testing::ValuesIn(kMeeusOrientation), CaseName<OrientationCase>);

// Meeus' example 42.a gives Mars' central meridian ω = 111.55° in his own
// rotation model (pole at ecliptic longitude 352.9065° + 1.1733°T and
// latitude 63.2818° − 0.00394°T of date, W = 11.504° + 350.89200025°
// (JDE − τ − 2433282.5) from the node on the mean equator of date). Built
// into a body frame of date, the same model gives the same meridian here.
TEST(SubPoint, MarsCentralMeridianInMeeusRotationModel) {
    const SwissCase& c = SwissCaseNamed("Meeus 42.a Mars");
    const double T = astro::CenturiesSinceJ2000(c.julianDayTT);
    const astro::EquatorialAngles pole = astro::EclipticToEquatorial(
        (63.2818 - 0.00394 * T) * kDegreesToRadians, (352.9065 + 1.1733 * T) * kDegreesToRadians,
        astro::MeanObliquity(T));
    const double lightTime = astro::Length(c.geocentric) * astro::kLightTimeDaysPerAu;
    RotationState meeus;
    meeus.poleDeclination = pole.declination;
    meeus.poleRightAscension = pole.rightAscension;
    meeus.primeMeridian = astro::NormalizeAngle(
        (11.504 + 350.89200025 * (c.julianDayTT - lightTime - 2433282.5)) * kDegreesToRadians);
    const Vector3 ofDate = astro::EquatorialPrecessionMatrix(0.0, T) * c.geocentric;
    const SurfacePoint p = SubPoint(ofDate, LongitudeSense::West, meeus, 0.0051865);
    EXPECT_NEAR(AngleDifferenceDegrees(p.longitude * kRadiansToDegrees, 111.55), 0.0, 0.02);
    EXPECT_NEAR(p.planetocentricLatitude * kRadiansToDegrees, 12.44, 0.02);
}

// Longitudes of the sub-solar point are counted in the same sense as the
// central meridian, so that their difference is the angle between the Sun
// and the observer seen from the body, whichever way the body turns.
TEST(SubPoint, SubSolarLongitudeInTheSameConventionAsTheCentralMeridian) {
    for (const std::string_view label :
         {"2025-01-10 Venus greatest elongation", "2024-03-24 Mercury greatest elongation"}) {
        const PhysicalEphemeris e = Compute(SwissCaseNamed(label));
        const double conventional = e.subSolar.longitude - e.subObserver.longitude;
        const double eastward =
            e.subSolar.planetocentricLongitude - e.subObserver.planetocentricLongitude;
        const double expected = PlanetographicLongitudeSense(SwissCaseNamed(label).body,
                                                             e.rotation) == LongitudeSense::East
                                    ? eastward
                                    : -eastward;
        EXPECT_NEAR(std::remainder(conventional - expected, astro::kTwoPi), 0.0, 1e-12) << label;
        // Near greatest elongation the two points lie about 90° apart.
        EXPECT_NEAR(std::abs(std::remainder(eastward, astro::kTwoPi)), e.phase.phaseAngle, 0.02)
            << label;
    }
}

// Precession turns the origin of the prime meridian along with the pole:
// computing in the frame of date or in J2000 gives the same sub-points.
TEST(SubPoint, IndependentOfTheFrameOfTheVectors) {
    const SwissCase& c = SwissCaseNamed("2024-12-07 Jupiter opposition");
    const PhysicalEphemeris ofDate = Compute(c);
    const SurfacePoint j2000 =
        SubPoint(c.geocentric, LongitudeSense::West, ofDate.rotation, 0.0648088);
    EXPECT_NEAR(std::remainder(j2000.longitude - ofDate.subObserver.longitude, astro::kTwoPi), 0.0,
                1e-9);
    EXPECT_NEAR(j2000.planetocentricLatitude, ofDate.subObserver.planetocentricLatitude, 1e-9);
}

// The parallactic angle q = atan2(sin H, tan φ cos δ − sin δ cos H) (Meeus,
// eq. 14.1) is the position angle of the zenith; in the horizontal chart an
// angle is counted from the zenith instead of the north.
TEST(OrientationAngles, HorizontalFrameCountsFromTheZenith) {
    astro::Observer site;
    ASSERT_TRUE(astro::SetObserverLatitude(site, 50.0 * kDegreesToRadians));
    astro::InstantContext context = ContextForTT(2460000.5);
    context.observer = &site;
    context.siderealTime = 1.2;
    for (const double hourAngleDeg : {-60.0, -5.0, 0.0, 40.0, 135.0}) {
        const double h = hourAngleDeg * kDegreesToRadians;
        const double d = 10.0 * kDegreesToRadians;
        const double phi = site.latitude();
        const Vector3 place = astro::UnitVector(d, context.siderealTime - h);
        const Vector3 pole = astro::UnitVector(d + 0.3, context.siderealTime - h + 0.2);
        const Vector3 sunward = astro::UnitVector(d - 0.4, context.siderealTime - h - 0.5);
        const DiscOrientation o =
            OrientationAngles(context, place, pole, -sunward, ChartFrame::Horizontal);
        const double q =
            std::atan2(std::sin(h), std::tan(phi) * std::cos(d) - std::sin(d) * std::cos(h));
        EXPECT_NEAR(std::remainder(o.chartAxis - (o.axis - q), astro::kTwoPi), 0.0, 1e-9)
            << hourAngleDeg;
        EXPECT_NEAR(std::remainder(o.chartBrightLimb - (o.brightLimb - q), astro::kTwoPi), 0.0,
                    1e-9)
            << hourAngleDeg;
    }
}

// At the vernal equinox the ecliptic north pole lies at position angle −ε,
// so the celestial north lies at +ε in the ecliptic frame.
TEST(OrientationAngles, EclipticFrameAtTheEquinox) {
    const astro::InstantContext context = ContextForTT(2451545.0);
    const DiscOrientation o =
        OrientationAngles(context, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, ChartFrame::Ecliptic);
    EXPECT_NEAR(o.axis, 0.0, 1e-12);
    EXPECT_NEAR(o.chartAxis, context.meanObliquity, 1e-12);
    const DiscOrientation same =
        OrientationAngles(context, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, ChartFrame::Equatorial);
    EXPECT_EQ(same.chartAxis, same.axis);
    EXPECT_EQ(same.chartBrightLimb, same.brightLimb);
}

TEST(BodyRadius, SatelliteTablesAndUnknownAddresses) {
    EXPECT_EQ(BodyRadius(kMoon)->equatorialRadiusKm, 1737.4);
    EXPECT_EQ(BodyRadius(kCharon)->equatorialRadiusKm, 593.0);
    EXPECT_EQ(BodyRadius(BodyId{4, 2})->equatorialRadiusKm, 2634.0);  // Ganymede
    EXPECT_EQ(BodyRadius(BodyId{5, 5})->equatorialRadiusKm, 2575.0);  // Titan
    EXPECT_EQ(BodyRadius(BodyId{7, 0})->equatorialRadiusKm, 1352.6);  // Triton
    EXPECT_EQ(BodyRadius(BodyId{6, 19})->equatorialRadiusKm, 10.0);
    const int counts[] = {0, 0, 1, 2, 16, 18, 20, 8, 1};
    for (int planet = 0; planet < 9; ++planet) {
        EXPECT_EQ(SatelliteCount(planet), counts[planet]) << planet;
        EXPECT_FALSE(BodyRadius(BodyId{planet, counts[planet]}).has_value()) << planet;
    }
    EXPECT_FALSE(BodyRadius(BodyId{-1, 0}).has_value());
    EXPECT_FALSE(BodyRadius(BodyId{9, -1}).has_value());
    EXPECT_FALSE(BodyRadius(BodyId{3, -2}).has_value());
}

}  // namespace
}  // namespace vantor::solar

namespace vantor::solar {
namespace {

TEST(PhysicalBodyOf, ChartObjectsToPhysicalAddresses) {
    EXPECT_EQ(PhysicalBodyOf({ObjectKind::Sun, 7}), kSun);
    EXPECT_EQ(PhysicalBodyOf({ObjectKind::Moon, 3}), kMoon);
    EXPECT_EQ(PhysicalBodyOf({ObjectKind::Planet, 5}), PlanetBody(5));
    EXPECT_EQ(PhysicalBodyOf({ObjectKind::MarsSatellite, 1}), (BodyId{3, 1}));    // Deimos
    EXPECT_EQ(PhysicalBodyOf({ObjectKind::SaturnSatellite, 5}), (BodyId{5, 5}));  // Titan
    EXPECT_EQ(PhysicalBodyOf({ObjectKind::PlutoSatellite, 0}), kCharon);
    EXPECT_FALSE(PhysicalBodyOf({ObjectKind::Planet, 9}).has_value());
    EXPECT_FALSE(PhysicalBodyOf({ObjectKind::MarsSatellite, 2}).has_value());
    EXPECT_FALSE(PhysicalBodyOf({ObjectKind::MinorBody, 0}).has_value());
    EXPECT_FALSE(PhysicalBodyOf({ObjectKind::Star, 1}).has_value());
}

}  // namespace
}  // namespace vantor::solar
