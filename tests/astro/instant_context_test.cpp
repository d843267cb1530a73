// The per-instant context and the apparent place of fixed objects.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/instant_context.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "astro/terrestrial_clock.h"

namespace vantor::astro {
namespace {

// Largest absolute difference between matching entries of the nine-element arrays, so a whole
// matrix can be compared against a tolerance in one check.
double MaxDifference(const RotationMatrix& a, const RotationMatrix& b) {
    double worst = 0.0;
    for (size_t i = 0; i < 9; ++i) worst = std::max(worst, std::fabs(a.m[i] - b.m[i]));
    return worst;
}

// A clock whose TT instant is the given Julian day.
CivilTime ClockAtTT(double julianDayTT) {
    // A failed conversion is reported as a test failure, but the test still gets a default
    // CivilTime through value_or and carries on instead of stopping.
    const auto clock = ClockAtTerrestrialTime(julianDayTT);
    EXPECT_TRUE(clock.has_value());
    return clock.value_or(CivilTime());
}

double Separation(const EquatorialAngles& a, double ra, double dec) {
    // UnitVector takes latitude first, then longitude. The atan2 of the cross and dot products
    // keeps full precision for the tiny separations checked here, where an acos of the dot product
    // would lose it.
    const Vector3 u = UnitVector(a.declination, a.rightAscension), v = UnitVector(dec, ra);
    return std::atan2(Length(Cross(u, v)), Dot(u, v));
}

TEST(InstantContext, TimeArguments) {
    const ScopedCorrections keep;
    CivilTime t;
    ASSERT_TRUE(t.SetDateTime(10, 4, 1987, 19, 21, 30));
    const Observer site;
    InstantContext c;
    BuildInstantContext(c, t, site);
    EXPECT_EQ(c.civilTime, &t);
    EXPECT_EQ(c.observer, &site);
    // The UT time of day in degrees: 15° per hour, 0.25° per minute and 1/240° per second, so
    // 19:21:30 gives 285 + 5.25 + 0.125 = 290.375°.
    EXPECT_DOUBLE_EQ(c.clockAngle, 19 * 15.0 + 21 * 0.25 + 30 / 240.0);
    // ΔT is in seconds, so dividing by 86400 turns it into days before it is added to the UT
    // Julian day.
    EXPECT_DOUBLE_EQ(c.julianDayTT, t.julianDay() + t.deltaT() / 86400.0);
    EXPECT_DOUBLE_EQ(c.centuriesUT, CenturiesSinceJ2000(t.julianDay()));
    EXPECT_DOUBLE_EQ(c.centuriesTT, CenturiesSinceJ2000(c.julianDayTT));
    EXPECT_DOUBLE_EQ(c.trueObliquity, c.meanObliquity + c.nutationObliquity);
    // Meeus ex. 22.a (1987-04-10 0h TD): Δψ = −3.788", Δε = +9.443"; the
    // nutation changes little in 19 hours.
    EXPECT_NEAR(c.nutationLongitude * kRadiansToArcseconds, -3.788, 0.3);
    EXPECT_NEAR(c.nutationObliquity * kRadiansToArcseconds, 9.443, 0.3);
}

TEST(InstantContext, SiderealTimeAtJ2000) {
    const ScopedCorrections keep;
    CivilTime t;  // 2000-01-01 12:00:00 UT
    Observer site;
    InstantContext c;
    BuildInstantContext(c, t, site);
    // ERFA gmst82 + eqeq94 (python3-erfa 2.0.0.1): GAST = 280.457070500°,
    // GMST = 280.460618375°.
    EXPECT_NEAR(c.siderealTime * kRadiansToDegrees, 280.457070500, 0.01 / 3600);
    // A longitude of −75° lies west, so the local sidereal time must drop by exactly 75° from the
    // Greenwich value.
    ASSERT_TRUE(SetObserverLongitude(site, -75.0 * kDegreesToRadians));
    BuildInstantContext(c, t, site);
    EXPECT_NEAR(c.siderealTime * kRadiansToDegrees, 280.457070500 - 75.0, 0.01 / 3600);
}

TEST(InstantContext, PrecessionMatricesAreIdentityAtJ2000) {
    // JD 2451545.0 TT is J2000.0, so precessing to or from J2000 covers zero time, and each of the
    // four matrices must be the identity.
    const CivilTime t = ClockAtTT(2451545.0);
    const Observer site;
    InstantContext c;
    BuildInstantContext(c, t, site);
    ASSERT_NEAR(c.julianDayTT, 2451545.0, 1e-9);
    const RotationMatrix identity = ScaledIdentity(1.0);
    EXPECT_LT(MaxDifference(c.eclipticFromJ2000, identity), 1e-12);
    EXPECT_LT(MaxDifference(c.eclipticToJ2000, identity), 1e-12);
    EXPECT_LT(MaxDifference(c.equatorialFromJ2000, identity), 1e-12);
    EXPECT_LT(MaxDifference(c.equatorialToJ2000, identity), 1e-12);
}

TEST(InstantContext, NutationOff) {
    const ScopedCorrections keep;
    gCorrections.ApplyNutation = false;
    CivilTime t;
    ASSERT_TRUE(t.SetDateTime(1, 3, 2024, 0, 0, 0));
    const Observer site;
    InstantContext c;
    BuildInstantContext(c, t, site);
    // With nutation off nothing is added, so these exact equalities hold with no tolerance.
    EXPECT_EQ(c.trueObliquity, c.meanObliquity);
    EXPECT_EQ(c.nutationLongitude, 0.0);
    EXPECT_EQ(c.nutationObliquity, 0.0);
    EXPECT_EQ(c.nutation, ScaledIdentity(1.0));
    // Sidereal time is then the mean sidereal time: no equation of the equinoxes.
    EXPECT_DOUBLE_EQ(c.siderealTime, LocalSiderealTime(t.julianDay(), 0, 0, 0));
}

TEST(InstantContext, TopocentricSwitchesTheSitePosition) {
    const ScopedCorrections keep;
    const CivilTime t;
    Observer site;
    ASSERT_TRUE(SetObserverLatitude(site, 0.9));
    InstantContext c;
    BuildInstantContext(c, t, site);
    // One Earth radius is about 4.26e-5 AU, and ρ at latitude 0.9 rad is just under 1. A length
    // above 4e-5 therefore shows the site offset was applied.
    EXPECT_GT(Length(c.observerPosition), 4e-5);
    EXPECT_GT(Length(c.diurnalVector), 0.0);
    gCorrections.ApplyTopocentric = false;
    BuildInstantContext(c, t, site);
    // The diurnal vector stays non-zero even with ApplyTopocentric off.
    EXPECT_EQ(c.observerPosition, Vector3{});
    EXPECT_GT(Length(c.diurnalVector), 0.0);
}

TEST(ApparentPlace, AllCorrectionsOffReturnsTheMeanPlace) {
    // Nine false flags, so every correction is off, as the test name states.
    const ScopedCorrections keep(
        CorrectionSettings{false, false, false, false, false, false, false, false, false});
    // A TT date one Julian century after J2000, far enough for precession to show if it were still
    // applied.
    const CivilTime t = ClockAtTT(2488069.5);
    const Observer site;
    InstantContext c;
    BuildInstantContext(c, t, site);
    // A velocity set by hand after the build gives annual aberration something to move the place
    // by, so an unchanged result shows that the switch, and not a zero velocity, kept the place
    // fixed.
    c.earthVelocity = {1e-4, 0, 0};
    const EquatorialAngles p = ApparentPlaceOfFixedObject(c, 1.7, -0.3);
    EXPECT_NEAR(p.rightAscension, 1.7, 1e-14);
    EXPECT_NEAR(p.declination, -0.3, 1e-14);
    EXPECT_NEAR(c.siderealTime, LocalSiderealTime(t.julianDay(), 0, 0, 0), 1e-15);
}

TEST(ApparentPlace, PrecessionAndNutationAgreeWithIau1976And1980) {
    // ERFA pnm80 (python3-erfa 2.0.0.1) applied to the J2000 directions of
    // Sirius at 2024-03-01, Polaris at 1600-01-01 and Vega at 2200-01-01 (TT).
    struct Case {
        // Dates are TT Julian days, and the angles are in degrees: the J2000 place and the place
        // of date.
        double julianDayTT, ra2000, dec2000, raOfDate, decOfDate;
    };
    constexpr Case kCases[] = {
        {2460370.5, 101.28715500, -16.71611600, 101.555975181, -16.740162489},
        {2305447.5, 37.95456067, 89.26410897, 6.000244411, 87.141840264},
        {2524593.5, 279.23473479, 38.78368896, 280.917371324, 38.980799932},
    };
    const ScopedCorrections keep;
    // Only precession and nutation stay on, matching what pnm80 covers.
    gCorrections.ApplyAnnualAberration = false;
    gCorrections.ApplyDiurnalAberration = false;
    const Observer site;
    for (const Case& k : kCases) {
        const CivilTime t = ClockAtTT(k.julianDayTT);
        InstantContext c;
        BuildInstantContext(c, t, site);
        const EquatorialAngles p = ApparentPlaceOfFixedObject(c, k.ra2000 * kDegreesToRadians,
                                                              k.dec2000 * kDegreesToRadians);
        // Polaris near the pole shifts by about 32° in right ascension for a small change on the
        // sky, so the test uses the angular separation rather than coordinate differences.
        EXPECT_LT(Separation(p, k.raOfDate * kDegreesToRadians, k.decOfDate * kDegreesToRadians) *
                      kRadiansToArcseconds,
                  0.002)
            << k.julianDayTT;
    }
}

TEST(ApparentPlace, AberrationDisplacesTowardsTheApex) {
    const ScopedCorrections keep(
        CorrectionSettings{false, false, false, false, false, false, false, true, false});
    const CivilTime t;
    const Observer site;
    InstantContext c;
    BuildInstantContext(c, t, site);
    // The Earth moving towards α = 90°, δ = 0 at 20.5" (v/c ≈ 1e-4).
    const double k = 20.5 / kRadiansToArcseconds;
    c.earthVelocity = {0, k, 0};
    // A star 90° from the apex is displaced by the full amount towards it.
    const EquatorialAngles p = ApparentPlaceOfFixedObject(c, 0.0, 0.0);
    EXPECT_NEAR(p.rightAscension * kRadiansToArcseconds, 20.5, 1e-3);
    EXPECT_NEAR(p.declination, 0.0, 1e-15);
    // A star at the apex stays where it is; one 45° away moves by k sin 45°
    // (to first order in k), towards the apex.
    const EquatorialAngles apex = ApparentPlaceOfFixedObject(c, kPi / 2, 0.0);
    EXPECT_NEAR(apex.rightAscension, kPi / 2, 1e-15);
    const EquatorialAngles mid = ApparentPlaceOfFixedObject(c, kPi / 4, 0.0);
    // k sin 45° = 20.5 × 0.7071 ≈ 14.50". The 0.01" tolerance covers the second-order terms.
    EXPECT_NEAR((mid.rightAscension - kPi / 4) * kRadiansToArcseconds, 20.5 * std::sqrt(0.5), 0.01);
}

TEST(ApparentPlace, DiurnalAberrationDisplacesTowardsTheEastPoint) {
    const ScopedCorrections keep(
        CorrectionSettings{false, false, false, false, false, false, false, false, true});
    const CivilTime t;
    const Observer site;  // on the equator
    InstantContext c;
    BuildInstantContext(c, t, site);
    // A star on the meridian moves east by 0.319" (0.464 km/s over c).
    const EquatorialAngles p = ApparentPlaceOfFixedObject(c, c.siderealTime, 0.0);
    // std::remainder folds the difference into [−π, π], so a shift across 0 does not read as
    // nearly 2π.
    const double shift = std::remainder(p.rightAscension - c.siderealTime, kTwoPi);
    EXPECT_NEAR(shift * kRadiansToArcseconds, 0.319, 0.001);
}

TEST(ApparentPlace, HorizontalThroughTheContext) {
    const ScopedCorrections keep;
    // Refraction off, so the altitude checked is the geometric one.
    gCorrections.ApplyRefraction = false;
    const CivilTime t;
    Observer site;
    ASSERT_TRUE(SetObserverLatitude(site, 0.7));
    InstantContext c;
    BuildInstantContext(c, t, site);
    // A body on the meridian at the declination of the site is at the zenith.
    const HorizontalAngles h = BodyToHorizontal(c, c.siderealTime, 0.7);
    // The 1e-7 tolerance allows for the precision lost when an altitude is recovered near π/2.
    EXPECT_NEAR(h.altitude, kPi / 2, 1e-7);
    // Altitude 0.3 rad and azimuth 1.0 rad, converted to equatorial and back. The result must come
    // back to 1e-12.
    const EquatorialAngles back = BodyFromHorizontal(c, 0.3, 1.0);
    const HorizontalAngles again = BodyToHorizontal(c, back.rightAscension, back.declination);
    EXPECT_NEAR(again.altitude, 0.3, 1e-12);
    EXPECT_NEAR(again.azimuth, 1.0, 1e-12);
}

}  // namespace
}  // namespace vantor::astro
