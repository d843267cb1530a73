// The observer's site, refraction, extinction and the horizontal conversion
// of bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/observer.h"
#include "astro/settings.h"

namespace vantor::astro {
namespace {

constexpr double kArcsecondsPerDegree = 3600.0;
constexpr double kEarthRadiusAu = 6378.14 / 149597870.6835178;

Observer Site(double latitudeDegrees, int height) {
    Observer o;
    EXPECT_TRUE(SetObserverLatitude(o, latitudeDegrees * kDegreesToRadians));
    EXPECT_TRUE(SetObserverHeight(o, height));
    return o;
}

TEST(Observer, GeocentricComponentsMeeus11a) {
    // Meeus ex. 11.a, Palomar Observatory: φ = +33°21'22", 1706 m gives
    // ρ sin φ' = +0.546861 and ρ cos φ' = +0.836339.
    const Observer palomar = Site(33 + 21 / 60.0 + 22 / 3600.0, 1706);
    EXPECT_NEAR(palomar.rhoSinGeocentricLatitude(), 0.546861, 1e-6);
    EXPECT_NEAR(palomar.rhoCosGeocentricLatitude(), 0.836339, 1e-6);
    EXPECT_NEAR(palomar.sinLatitude(), std::sin(palomar.latitude()), 1e-15);
}

TEST(Observer, DistanceFromTheCentre) {
    // Equatorial radius at the equator; the polar radius b/a = sqrt(1 − e²) =
    // 0.99664711 at a pole (e² = 0.00669454); the height adds along the normal.
    EXPECT_NEAR(Site(0, 0).rho(), 1.0, 1e-12);
    EXPECT_NEAR(Site(90, 0).rho(), 0.99664711, 1e-8);
    EXPECT_NEAR(Site(-90, 0).rho(), 0.99664711, 1e-8);
    EXPECT_NEAR(Site(0, 6378).rho(), 1.0 + 6378.0 / 6378140.0, 1e-12);
    // The geocentric latitude is smaller than the geodetic by up to 11.5'.
    const Observer mid = Site(45, 0);
    const double geocentric =
        std::atan2(mid.rhoSinGeocentricLatitude(), mid.rhoCosGeocentricLatitude());
    EXPECT_NEAR((mid.latitude() - geocentric) * kRadiansToDegrees * 60.0, 11.5, 0.1);
}

TEST(Observer, SettersRefuseValuesOutOfRange) {
    Observer o = Site(50, 200);
    EXPECT_FALSE(SetObserverLatitude(o, 1.6));
    EXPECT_FALSE(SetObserverLatitude(o, std::nan("")));
    EXPECT_FALSE(SetObserverLongitude(o, INFINITY));
    EXPECT_FALSE(SetObserverHeight(o, -20000));
    EXPECT_FALSE(SetObserverWeather(o, -300.0, 1010.0));
    EXPECT_FALSE(SetObserverWeather(o, 10.0, -1.0));
    EXPECT_NEAR(o.latitude(), 50 * kDegreesToRadians, 1e-15);
    EXPECT_EQ(o.height(), 200);
    EXPECT_TRUE(SetObserverLongitude(o, -1.2));
    EXPECT_EQ(o.longitude(), -1.2);
    EXPECT_TRUE(SetObserverWeather(o, -20.0, 850.0));
    EXPECT_EQ(o.pressure(), 850.0);
}

TEST(Observer, PositionAndDiurnalVector) {
    const Observer palomar = Site(33.356111, 1706);
    const double theta = 1.3;
    const Vector3 p = ObserverGeocentricPosition(palomar, theta);
    EXPECT_NEAR(Length(p), palomar.rho() * kEarthRadiusAu, 1e-15);
    EXPECT_NEAR(p.z, palomar.rhoSinGeocentricLatitude() * kEarthRadiusAu, 1e-18);
    EXPECT_NEAR(std::atan2(p.y, p.x), theta, 1e-14);
    // The rotational velocity points east, along the parallel: the vector
    // (minus it) is perpendicular to the site and points west.
    const Vector3 d = ObserverDiurnalVector(palomar, theta);
    EXPECT_NEAR(Dot(d, p), 0.0, 1e-22);
    EXPECT_NEAR(d.z, 0.0, 1e-22);
    const Vector3 east{-std::sin(theta), std::cos(theta), 0};
    EXPECT_LT(Dot(d, east), 0.0);
    // 0.4638 km/s at the equator over c: 0.319".
    EXPECT_NEAR(Length(ObserverDiurnalVector(Site(0, 0), 0.0)) * kRadiansToArcseconds, 0.3191,
                0.0005);
}

// The Swiss Ephemeris' refraction and this program's (the low-altitude
// formula and the cotangent formula) are different fits to the same
// atmosphere: they differ by 19" at the horizon and by under 11" above it.
constexpr double kSwissRefractionTolerance = 0.006;

TEST(Refraction, FormulaValues) {
    // Hand computation of the low-altitude formula and of the cotangent
    // formula at 10 °C, 1010 mbar.
    struct Case {
        double altitudeDegrees, refractionDegrees, tolerance;
    };
    for (const Case c : {Case{0.0, 0.568883, 1e-6},
                         {14.9999, 0.059237, 1e-6},
                         {15.0, 0.060203, 1e-6},
                         {45.0, 0.016131, 1e-6},
                         {90.0, 0.0, 1e-12},
                         {-5.0, 0.0, 0.0},
                         {-10.0, 0.0, 0.0}}) {
        EXPECT_NEAR(
            Refraction(c.altitudeDegrees * kDegreesToRadians, 10.0, 1010.0) * kRadiansToDegrees,
            c.refractionDegrees, c.tolerance)
            << c.altitudeDegrees;
    }
    // 34.1' at the horizon, the almanacs' figure.
    EXPECT_NEAR(Refraction(0.0, 10.0, 1010.0) * kRadiansToDegrees * 60.0, 34.1, 0.05);
    // No air, no refraction.
    EXPECT_EQ(Refraction(0.1, 10.0, 0.0), 0.0);
}

// The Swiss Ephemeris' swe_refrac, true to apparent altitude, 10 °C and
// 1010 mbar (tools/reference/swe_refraction.c): 0.48303° at the horizon,
// and the low altitudes where rising and setting are decided.
TEST(Refraction, ApparentAltitudesAgreeWithTheSwissEphemeris) {
    struct Case {
        double trueDegrees, apparentDegrees;
    };
    for (const Case c : {Case{-0.5, 0.061463},
                         {0.0, 0.483032},
                         {0.5, 0.916732},
                         {1.0, 1.362398},
                         {2.0, 2.282095},
                         {3.0, 3.227685},
                         {5.0, 5.161235},
                         {7.0, 7.123294},
                         {10.0, 10.090128},
                         {15.0, 15.061249},
                         {30.0, 30.027919},
                         {45.0, 45.016165}}) {
        EXPECT_NEAR(
            ApparentAltitude(c.trueDegrees * kDegreesToRadians, 10.0, 1010.0) * kRadiansToDegrees,
            c.apparentDegrees, kSwissRefractionTolerance)
            << c.trueDegrees;
    }
}

TEST(Refraction, BodyAtMinus34ArcminutesAppearsOnTheHorizon) {
    const double horizonRefraction = Refraction(0.0, 10.0, 1010.0);
    EXPECT_NEAR(ApparentAltitude(-horizonRefraction, 10.0, 1010.0) * kRadiansToArcseconds, 0.0,
                0.01);
    // Sunrise and sunset: the upper limb (16' above the centre) touches the
    // horizon when the centre is 50' below it.
    EXPECT_NEAR(ApparentAltitude(-50.0 / 60 * kDegreesToRadians + 16.0 / 60 * kDegreesToRadians,
                                 10.0, 1010.0) *
                    kRadiansToDegrees * 60.0,
                0.0, 0.2);
}

TEST(Refraction, ApparentAndTrueAltitudeAreInverse) {
    for (double h = -10.0; h <= 90.0; h += 0.0625) {
        const double trueAltitude = h * kDegreesToRadians;
        const double apparent = ApparentAltitude(trueAltitude, 10.0, 1010.0);
        EXPECT_GE(apparent, trueAltitude);
        EXPECT_NEAR((TrueAltitude(apparent, 10.0, 1010.0) - trueAltitude) * kRadiansToArcseconds,
                    0.0, 1e-3)
            << h;
    }
    // Cold dense air refracts more.
    EXPECT_GT(ApparentAltitude(0.0, -30.0, 1050.0), ApparentAltitude(0.0, 30.0, 950.0));
}

TEST(Extinction, AirMass) {
    EXPECT_NEAR(Extinction(kPi / 2), 0.0, 1e-15);
    EXPECT_NEAR(Extinction(30 * kDegreesToRadians), 0.25, 1e-12);
    EXPECT_EQ(Extinction(0.0), 0.0);
    EXPECT_EQ(Extinction(-0.2), 0.0);
    EXPECT_NEAR(ApplyExtinction(3.0, 30 * kDegreesToRadians), 3.25, 1e-12);
}

TEST(BodyToHorizontal, RoundTripAtEveryAltitude) {
    const ScopedCorrections keep;
    const Observer site = Site(48.2, 180);
    const double theta = 2.1;
    for (bool refraction : {true, false}) {
        gCorrections.ApplyRefraction = refraction;
        for (double dec = -89.0; dec <= 89.0; dec += 3.7) {
            for (double ra = 0.05; ra < kTwoPi; ra += 0.13) {
                const double delta = dec * kDegreesToRadians;
                const HorizontalAngles h = BodyToHorizontal(theta, site, ra, delta);
                const EquatorialAngles back =
                    BodyFromHorizontal(theta, site, h.altitude, h.azimuth);
                const double dra =
                    std::remainder(back.rightAscension - ra, kTwoPi) * std::cos(delta);
                EXPECT_LT(std::fabs(dra) * kRadiansToArcseconds, 1.0) << dec << " " << ra;
                EXPECT_LT(std::fabs(back.declination - delta) * kRadiansToArcseconds, 1.0)
                    << dec << " " << ra;
            }
        }
    }
}

TEST(BodyToHorizontal, RefractionOnlyWhenSwitchedOn) {
    const ScopedCorrections keep;
    const Observer site = Site(0, 0);
    // A body on the celestial equator six hours east of the meridian at the
    // equator is on the horizon.
    gCorrections.ApplyRefraction = false;
    EXPECT_NEAR(BodyToHorizontal(0.0, site, kPi / 2, 0.0).altitude, 0.0, 1e-15);
    gCorrections.ApplyRefraction = true;
    // Hand iteration of h = R(h) at 10 °C, 1010 mbar: 0.47781°.
    EXPECT_NEAR(BodyToHorizontal(0.0, site, kPi / 2, 0.0).altitude * kRadiansToDegrees, 0.47781,
                1e-5);
}

}  // namespace
}  // namespace vantor::astro
