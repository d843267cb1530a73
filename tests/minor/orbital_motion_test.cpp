// Two-body motion against an independent propagator: the universal-variable
// formulation of Kepler's problem (Bate, Mueller & White, Fundamentals of
// Astrodynamics, 1971, §4.3–4.4; Stumpff functions C(z), S(z)), started from
// the perihelion state and carried to the instant by Newton's method on the
// universal anomaly χ. It knows nothing of eccentric anomalies, conic cases
// or orbit matrices, so it checks all of them at once.
#include "minor/orbital_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "astro/angles.h"

namespace vantor::minor {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;
// The gravitational parameter is the square of kGaussK, which puts the reference in the same
// day-based time scale as the orbits under test.
constexpr double kMu = kGaussK * kGaussK;

double StumpffC(double z) {
    // For z > 0 this is the elliptic form with cos, for z < 0 the hyperbolic form with cosh.
    if (z > 1e-6) return (1.0 - std::cos(std::sqrt(z))) / z;
    if (z < -1e-6) return (std::cosh(std::sqrt(-z)) - 1.0) / -z;
    // Near zero, 1 − cos √z cancels badly, so the first three terms of the series are used; at |z|
    // = 1e-6 the next term is below 1e-22.
    return 0.5 - z / 24.0 + z * z / 720.0;
}

double StumpffS(double z) {
    if (z > 1e-6) {
        const double s = std::sqrt(z);
        return (s - std::sin(s)) / (s * s * s);
    }
    if (z < -1e-6) {
        const double s = std::sqrt(-z);
        return (std::sinh(s) - s) / (s * s * s);
    }
    // The same series treatment as StumpffC, for the same cancellation in s − sin s.
    return 1.0 / 6.0 - z / 120.0 + z * z / 5040.0;
}

// Carries (r0, v0) by dt days.
OrbitState UniversalPropagate(const astro::Vector3& r0, const astro::Vector3& v0, double dt) {
    const double rLength = astro::Length(r0);
    const double sqrtMu = std::sqrt(kMu);
    // Dividing by √μ gives the r·v/√μ that appears in the universal Kepler equation below.
    const double rv = astro::Dot(r0, v0) / sqrtMu;
    // alpha is 1/a from the vis-viva energy: positive for an ellipse, negative for a hyperbola,
    // near zero for a parabola.
    const double alpha = 2.0 / rLength - astro::Dot(v0, v0) / kMu;
    // Starting values of Vallado, Fundamentals of Astrodynamics, algorithm 8.
    double chi = sqrtMu * dt / rLength;
    // For an ellipse the first guess is √μ·α·dt; otherwise the near-parabolic guess above remains
    // unless the hyperbolic branch replaces it.
    if (alpha > 1e-6) chi = sqrtMu * alpha * dt;
    if (alpha < -1e-6 && dt != 0.0) {
        const double a = 1.0 / alpha;
        // s carries the direction of time so the logarithmic guess also works for times before
        // perihelion.
        const double s = dt > 0 ? 1.0 : -1.0;
        chi = s * std::sqrt(-a) *
              std::log(-2.0 * kMu * alpha * dt /
                       (astro::Dot(r0, v0) + s * std::sqrt(-kMu * a) * (1.0 - rLength * alpha)));
    }
    double r = rLength;
    for (int i = 0; i < 200; ++i) {
        const double z = alpha * chi * chi;
        const double C = StumpffC(z), S = StumpffS(z);
        // t is √μ times the time of flight belonging to the current χ.
        const double t =
            rv * chi * chi * C + (1.0 - rLength * alpha) * chi * chi * chi * S + rLength * chi;
        // r is the radius at χ and also dt/dχ scaled by √μ, so it serves as the Newton derivative.
        r = rv * chi * (1.0 - z * S) + (1.0 - rLength * alpha) * chi * chi * C + rLength;
        const double step = (t - sqrtMu * dt) / r;
        chi -= step;
        // A relative tolerance of 1e-15 stops the loop once χ no longer changes; 200 iterations is
        // only an upper bound.
        if (std::fabs(step) < 1e-15 * (1.0 + std::fabs(chi))) break;
    }
    const double z = alpha * chi * chi;
    const double C = StumpffC(z), S = StumpffS(z);
    // The Lagrange coefficients f and g give the new position from r0 and v0; fDot and gDot give
    // the new velocity.
    const double f = 1.0 - chi * chi * C / rLength;
    const double g = dt - chi * chi * chi * S / sqrtMu;
    const astro::Vector3 r1 = f * r0 + g * v0;
    const double r1Length = astro::Length(r1);
    const double fDot = sqrtMu / (r1Length * rLength) * chi * (z * S - 1.0);
    const double gDot = 1.0 - chi * chi * C / r1Length;
    return {r1, fDot * r0 + gDot * v0};
}

struct Case {
    std::string name;
    OrbitForm form;
    // q is the perihelion distance and e the eccentricity; the elements are built from these.
    double q, e;
    double node, inclination, peri;  // degrees
    double fromPerihelion;           // days from the perihelion passage to the instant
    double epochFromPerihelion;      // asteroid form: days from perihelion to the epoch
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

constexpr double kPerihelionTime = 2460000.5;

// The elements of a case in the form it names.
OrbitalElements ElementsOfCase(const Case& c) {
    OrbitalElements el;
    el.form = c.form;
    el.eccentricity = c.e;
    el.ascendingNode = c.node * kDeg;
    el.inclination = c.inclination * kDeg;
    el.argPerihelion = c.peri * kDeg;
    if (c.form == OrbitForm::Comet) {
        el.timeOrigin = kPerihelionTime;
        el.distance = c.q;
        return el;
    }
    // For example, q = 1.2 with e = 1.2 gives a = −6; the absolute value is used only for the mean
    // motion.
    const double a = c.q / (1.0 - c.e);  // negative for hyperbolae
    const double n = kGaussK / std::pow(std::fabs(a), 1.5);
    el.timeOrigin = kPerihelionTime + c.epochFromPerihelion;
    el.meanAnomaly = n * c.epochFromPerihelion;
    if (c.e < 1.0)
        el.meanAnomaly = std::fmod(el.meanAnomaly + 100 * 2 * astro::kPi, 2 * astro::kPi);
    el.distance = a;
    return el;
}

// The perihelion state, turned into the ecliptic by three rotations.
OrbitState ReferenceState(const Case& c) {
    // Rz(Ω)·Rx(i)·Rz(ω) carries the orbit's own frame, with perihelion on the x axis, into the
    // ecliptic.
    const astro::RotationMatrix toEcliptic = astro::RotationAboutZ(c.node * kDeg) *
                                             astro::RotationAboutX(c.inclination * kDeg) *
                                             astro::RotationAboutZ(c.peri * kDeg);
    const astro::Vector3 r0 = toEcliptic * astro::Vector3{c.q, 0, 0};
    // At perihelion the velocity is perpendicular to the radius, with vis-viva speed √(μ(1 +
    // e)/q); this holds for every conic.
    const astro::Vector3 v0 = toEcliptic * astro::Vector3{0, std::sqrt(kMu * (1 + c.e) / c.q), 0};
    // The reference starts from the same perihelion time the elements use, then moves
    // fromPerihelion days.
    return UniversalPropagate(r0, v0, c.fromPerihelion);
}

class MotionAgainstUniversalVariables : public ::testing::TestWithParam<Case> {};

TEST_P(MotionAgainstUniversalVariables, PositionAndVelocityAgree) {
    const Case& c = GetParam();
    const auto orbit = PreparedOrbit::Prepare(ElementsOfCase(c));
    ASSERT_TRUE(orbit.has_value());
    // The orbit under test is evaluated at the same instant as the reference, measured from the
    // shared perihelion time.
    const OrbitState got = orbit->StateAt(kPerihelionTime + c.fromPerihelion);
    const OrbitState want = ReferenceState(c);
    // 1e-8 AU is 1,500 m; single-step Newton solutions reach 1e-12.
    EXPECT_LT(astro::Length(got.position - want.position), 1e-8)
        << "got r = " << astro::Length(got.position) << ", want " << astro::Length(want.position);
    EXPECT_LT(astro::Length(got.velocity - want.velocity), 1e-10);
}

// Elliptic, near-parabolic (0.9 ≤ e < 1), parabolic and hyperbolic orbits in
// both forms, before and after perihelion, near it and far from it.
INSTANTIATE_TEST_SUITE_P(
    Conics, MotionAgainstUniversalVariables,
    ::testing::Values(
        Case{"ellipse_e010_comet", OrbitForm::Comet, 2.0, 0.10, 80, 10.6, 73, 512.3, 0},
        Case{"ellipse_e010_asteroid", OrbitForm::Asteroid, 2.0, 0.10, 80, 10.6, 73, 512.3, 1300},
        Case{"ellipse_e010_asteroid_before", OrbitForm::Asteroid, 2.0, 0.10, 80, 10.6, 73, -700,
             -200},
        Case{"ellipse_e085", OrbitForm::Asteroid, 0.3, 0.85, 300, 40, 200, 37.5, 3000},
        Case{"ellipse_e085_far", OrbitForm::Comet, 0.3, 0.85, 300, 40, 200, 402.64, 0},
        Case{"near_parabolic_e095", OrbitForm::Comet, 0.6, 0.95, 59, 162, 112, -30.0, 0},
        Case{"near_parabolic_e095_far", OrbitForm::Comet, 0.6, 0.95, 59, 162, 112, 5000.0, 0},
        Case{"near_parabolic_e095_next_revolution", OrbitForm::Comet, 0.6, 0.95, 59, 162, 112,
             30000.0, 0},
        Case{"near_parabolic_e0967_halley", OrbitForm::Comet, 0.586, 0.967, 59, 162, 112, 12000, 0},
        Case{"near_parabolic_e09995", OrbitForm::Comet, 0.3, 0.99995, 61, 129, 37, 3.25, 0},
        Case{"near_parabolic_e09995_far", OrbitForm::Comet, 0.3, 0.99995, 61, 129, 37, -900, 0},
        Case{"near_parabolic_asteroid_with_mean_anomaly", OrbitForm::Asteroid, 0.25, 0.93, 10, 5,
             20, -45, 260},
        Case{"near_parabolic_at_perihelion", OrbitForm::Comet, 0.5, 0.95, 10, 20, 30, 0.0, 0},
        Case{"parabola_after", OrbitForm::Comet, 1.1, 1.0, 282, 89, 130, 40.0, 0},
        Case{"parabola_before", OrbitForm::Comet, 1.1, 1.0, 282, 89, 130, -40.0, 0},
        Case{"parabola_far", OrbitForm::Comet, 0.05, 1.0, 282, 89, 130, 3000.0, 0},
        Case{"parabola_close", OrbitForm::Comet, 0.05, 1.0, 282, 89, 130, 0.01, 0},
        Case{"hyperbola_e1001", OrbitForm::Comet, 1.5, 1.001, 30, 60, 90, 200.0, 0},
        Case{"hyperbola_e15", OrbitForm::Comet, 1.5, 1.5, 30, 60, 90, -150.0, 0},
        Case{"hyperbola_e35_interstellar", OrbitForm::Asteroid, 0.25, 3.5, 24, 123, 241, 400.0,
             -20},
        Case{"hyperbola_e12_asteroid_form", OrbitForm::Asteroid, 1.2, 1.2, 24, 12, 241, 100.0, 35}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(OrbitalMotion, KeplerSolutionsSatisfyTheirEquations) {
    // A direct check that holds for any solver: E − e sin E = M and
    // e sinh H − H = M, for mean anomalies inside and outside one turn.
    for (double e : {0.0, 0.3, 0.79, 0.8, 0.97, 0.999999}) {
        for (double M : {-7.0, -3.1, -0.001, 0.0, 0.5, 3.14159, 9.0}) {
            const double E = SolveKepler(M, e);
            EXPECT_NEAR(E - e * std::sin(E), M, 1e-12) << "e " << e << " M " << M;
        }
    }
    for (double e : {1.0, 1.0001, 1.5, 10.0}) {
        for (double M : {-50.0, -1.0, 1e-6, 2.0, 1000.0}) {
            const double H = SolveKepler(M, e);
            // The residual is divided by 1 + |M|, so at M = 1000 an absolute error of about 1e-9
            // still passes.
            EXPECT_NEAR((e * std::sinh(H) - H - M) / (1 + std::fabs(M)), 0.0, 1e-12)
                << "e " << e << " M " << M;
        }
    }
}

// One impossible set of elements and the fault CheckElements must report; distance means a in the
// asteroid form and q in the comet form.
struct BadElements {
    std::string name;
    OrbitForm form;
    double e, distance, inclination;
    ElementsFault fault;
};

void PrintTo(const BadElements& c, std::ostream* os) {
    *os << c.name;
}

class RejectedElements : public ::testing::TestWithParam<BadElements> {};

TEST_P(RejectedElements, AreNeverPropagated) {
    const BadElements& c = GetParam();
    OrbitalElements el;
    el.form = c.form;
    el.timeOrigin = 2460000.5;
    el.eccentricity = c.e;
    el.distance = c.distance;
    el.inclination = c.inclination;
    EXPECT_EQ(CheckElements(el), c.fault);
    // Each refused set must also make Prepare return no orbit, so bad elements never reach
    // propagation.
    EXPECT_FALSE(PreparedOrbit::Prepare(el).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Impossible, RejectedElements,
    ::testing::Values(
        BadElements{"parabolic_asteroid_form", OrbitForm::Asteroid, 1.0, 2.0, 0.1,
                    ElementsFault::ParabolicAsteroidForm},
        BadElements{"negative_a_ellipse", OrbitForm::Asteroid, 0.5, -2.0, 0.1,
                    ElementsFault::BadDistance},
        BadElements{"zero_a", OrbitForm::Asteroid, 0.1, 0.0, 0.1, ElementsFault::BadDistance},
        BadElements{"zero_q", OrbitForm::Comet, 0.5, 0.0, 0.1, ElementsFault::BadDistance},
        BadElements{"negative_e", OrbitForm::Comet, -0.1, 1.0, 0.1,
                    ElementsFault::NegativeEccentricity},
        BadElements{"nan_inclination", OrbitForm::Comet, 0.5, 1.0,
                    std::numeric_limits<double>::quiet_NaN(), ElementsFault::NotFinite},
        BadElements{"infinite_a", OrbitForm::Asteroid, 0.5, std::numeric_limits<double>::infinity(),
                    0.1, ElementsFault::NotFinite}),
    [](const ::testing::TestParamInfo<BadElements>& info) { return info.param.name; });

TEST(OrbitalMotion, ElementsFromStateInvertTheReferenceState) {
    // The state of the independent propagator gives back the elements it was
    // started from.
    const Case c{"", OrbitForm::Comet, 2.1, 0.3, 250, 12, 33, 731.0, 0};
    const OrbitState s = ReferenceState(c);
    const EllipticElements el = ElementsFromState(s.position, s.velocity);
    // a = 2.1 / 0.7 = 3 AU; the mean motion n is about 0.00331 rad/day, so after 731 days the mean
    // anomaly is about 2.42 rad, already inside one turn.
    const double a = c.q / (1 - c.e);
    EXPECT_NEAR(el.semiMajorAxis, a, 1e-11);
    EXPECT_NEAR(el.eccentricity, c.e, 1e-11);
    EXPECT_NEAR(el.inclination, c.inclination * kDeg, 1e-11);
    EXPECT_NEAR(el.ascendingNode, c.node * kDeg, 1e-11);
    EXPECT_NEAR(el.argPerihelion, c.peri * kDeg, 1e-10);
    const double n = kGaussK / std::pow(a, 1.5);
    EXPECT_NEAR(el.meanAnomaly, std::fmod(n * c.fromPerihelion, 2 * astro::kPi), 1e-10);
}

TEST(OrbitalMotion, OrbitHeliocentricTakesTheLightTimeOff) {
    // A body seen τ days late is where it was τ days before.
    OrbitDataDisk r;
    r.form = 1;
    r.timeOrigin = 2460000.5;
    r.distance = 0.5f;
    r.eccentricity = 0.7f;
    r.inclination = 0.2f;
    // A light time of 0.01 days at 2460010.5 must give the position at 2460010.49, matching the
    // undelayed call below to within 1e-15.
    const auto late = OrbitHeliocentric(r, 2460010.5, 0.01);
    const auto early = OrbitHeliocentric(r, 2460010.49, 0.0);
    ASSERT_TRUE(late && early);
    EXPECT_LT(astro::Length(*late - *early), 1e-15);
    r.form = 0;
    r.eccentricity = 1.0f;  // a parabola cannot have a semi-major axis
    // The asteroid form with e = 1 has no valid semi-major axis, so no position is returned, the
    // same rule that CheckElements reports as ParabolicAsteroidForm.
    EXPECT_FALSE(OrbitHeliocentric(r, 2460010.5).has_value());
}

}  // namespace
}  // namespace vantor::minor
