// Vectors, matrices and the spherical frame conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/vector.h"

namespace vantor::astro {
namespace {

constexpr double kArcsec = kArcsecondsToRadians;

double Dms(double d, double m, double s) {
    return (d + m / 60.0 + s / 3600.0) * kDegreesToRadians;
}
double Hms(double h, double m, double s) {
    return (h + m / 60.0 + s / 3600.0) * 15.0 * kDegreesToRadians;
}

TEST(Vector, ArithmeticAndProducts) {
    const Vector3 a{1, 2, 3}, b{-2, 0.5, 4};
    EXPECT_EQ(a + b, (Vector3{-1, 2.5, 7}));
    EXPECT_EQ(a - b, (Vector3{3, 1.5, -1}));
    EXPECT_EQ(-a, (Vector3{-1, -2, -3}));
    EXPECT_EQ(a * 2.0, (Vector3{2, 4, 6}));
    EXPECT_EQ(a / 2.0, (Vector3{0.5, 1, 1.5}));
    EXPECT_DOUBLE_EQ(Dot(a, b), 11.0);
    EXPECT_EQ(Cross(Vector3{1, 0, 0}, Vector3{0, 1, 0}), (Vector3{0, 0, 1}));
    EXPECT_DOUBLE_EQ(Dot(Cross(a, b), a), 0.0);
    EXPECT_DOUBLE_EQ(Length(Vector3{3, 4, 12}), 13.0);
}

TEST(Vector, SphericalRoundTrip) {
    for (double lat : {-kPi / 2, -1.0, 0.0, 0.3, kPi / 2}) {
        for (double lon : {0.0, 1.0, 3.0, 4.5, 6.2}) {
            const SphericalTriple s =
                SphericalFromRectangular(RectangularFromSpherical({2.5, lat, lon}));
            EXPECT_NEAR(s.r, 2.5, 1e-14);
            EXPECT_NEAR(s.latitude, lat, 1e-12);
            if (std::fabs(lat) < kPi / 2) {
                EXPECT_NEAR(s.longitude, lon, 1e-12);
            }
            EXPECT_GE(s.longitude, 0.0);
            EXPECT_LT(s.longitude, kTwoPi);
        }
    }
    EXPECT_NEAR(SphericalFromRectangular({1, -1e-17, 0}).longitude, 0.0, 1e-15);
    // The zero vector has no direction: zeros, not NaN.
    const SphericalTriple zero = SphericalFromRectangular({0, 0, 0});
    EXPECT_EQ(zero, (SphericalTriple{0, 0, 0}));
}

TEST(Vector, OppositeDirection) {
    const SphericalTriple o = OppositeDirection({1.5, 0.2, 0.5});
    EXPECT_DOUBLE_EQ(o.r, 1.5);
    EXPECT_DOUBLE_EQ(o.latitude, -0.2);
    EXPECT_NEAR(o.longitude, 0.5 + kPi, 1e-15);
    EXPECT_NEAR(OppositeDirection({1, 0, 4.0}).longitude, 4.0 - kPi, 1e-15);
    const Vector3 sum = RectangularFromSpherical({1, 0.2, 0.5}) + RectangularFromSpherical(o) / 1.5;
    EXPECT_LT(Length(sum), 1e-15);
}

TEST(Matrix, RotationsMatchTheirMatrices) {
    const Vector3 v{0.3, -0.7, 0.5};
    for (double a : {-2.0, 0.1, 1.3}) {
        const Vector3 rx = RotationAboutX(a) * v, ry = RotationAboutY(a) * v,
                      rz = RotationAboutZ(a) * v;
        EXPECT_LT(Length(rx - RotateAboutX(v, a)), 1e-15);
        EXPECT_LT(Length(ry - RotateAboutY(v, a)), 1e-15);
        EXPECT_LT(Length(rz - RotateAboutZ(v, a)), 1e-15);
        // The transpose undoes a rotation, with or without forming it.
        EXPECT_LT(Length(Transpose(RotationAboutX(a)) * rx - v), 1e-15);
        EXPECT_LT(Length(TransposedTimes(RotationAboutZ(a), rz) - v), 1e-15);
    }
    // A quarter turn about z takes x to y.
    EXPECT_LT(Length(RotateAboutZ({1, 0, 0}, kPi / 2) - Vector3{0, 1, 0}), 1e-15);
    const RotationMatrix p = RotationAboutZ(0.4) * RotationAboutX(-1.1);
    EXPECT_LT(Length(p * v - RotateAboutZ(RotateAboutX(v, -1.1), 0.4)), 1e-15);
    EXPECT_EQ(ScaledIdentity(2.0) + ScaledIdentity(1.0), ScaledIdentity(3.0));
}

TEST(Frames, EclipticEquatorialMeeus13a) {
    // Meeus ex. 13.a, Pollux: α = 7h45m18.946s, δ = +28°01'34.26", ε = 23.4392911°
    // give λ = 113.215630°, β = 6.684170°.
    const double epsilon = 23.4392911 * kDegreesToRadians;
    const EclipticAngles e = EquatorialToEcliptic(Dms(28, 1, 34.26), Hms(7, 45, 18.946), epsilon);
    EXPECT_NEAR(e.longitude * kRadiansToDegrees, 113.215630, 1e-6);
    EXPECT_NEAR(e.latitude * kRadiansToDegrees, 6.684170, 1e-6);
    const EquatorialAngles q = EclipticToEquatorial(e.latitude, e.longitude, epsilon);
    EXPECT_NEAR(q.rightAscension, Hms(7, 45, 18.946), 1e-12);
    EXPECT_NEAR(q.declination, Dms(28, 1, 34.26), 1e-12);
    // Longitudes just short of a full turn stay in [0, 2π).
    const double lon = EquatorialToEcliptic(-0.1, kTwoPi - 0.01, epsilon).longitude;
    EXPECT_GT(lon, 1.5 * kPi);
    EXPECT_LT(lon, kTwoPi);
}

TEST(Frames, HorizontalMeeus13b) {
    // Meeus ex. 13.b, Venus from the US Naval Observatory, 1987-04-10
    // 19:21:00 UT: H = 64.352133°, δ = −6°43'11.61", φ = 38°55'17" give
    // A = 68.0337° (from the south), h = 15.1249°.
    const double phi = Dms(38, 55, 17);
    const HorizontalAngles h =
        EquatorialToHorizontal(-Dms(6, 43, 11.61), 64.352133 * kDegreesToRadians, phi);
    EXPECT_NEAR(h.azimuth * kRadiansToDegrees, 68.0337, 1e-4);
    EXPECT_NEAR(h.altitude * kRadiansToDegrees, 15.1249, 1e-4);
    const LocalEquatorialAngles back =
        HorizontalToEquatorial(h.altitude, h.azimuth, std::sin(phi), std::cos(phi));
    EXPECT_NEAR(back.hourAngle * kRadiansToDegrees, 64.352133, 1e-9);
    EXPECT_NEAR(back.declination, -Dms(6, 43, 11.61), 1e-12);
}

TEST(Frames, AzimuthConvention) {
    const double phi = 0.8;
    // On the meridian south of the zenith: azimuth 0.
    EXPECT_NEAR(EquatorialToHorizontal(0.2, 0.0, phi).azimuth, 0.0, 1e-15);
    // Six hours west: in the western half.
    const double west = EquatorialToHorizontal(0.2, kPi / 2, phi).azimuth;
    EXPECT_GT(west, 0.0);
    EXPECT_LT(west, kPi);
    // Six hours east: in the eastern half, still in [0, 2π).
    const double east = EquatorialToHorizontal(0.2, -kPi / 2, phi).azimuth;
    EXPECT_GT(east, kPi);
    EXPECT_LT(east, kTwoPi);
    // The zenith is a valid altitude, not NaN.
    EXPECT_NEAR(EquatorialToHorizontal(phi, 0.0, phi).altitude, kPi / 2, 1e-7);
}

TEST(Frames, GalacticToEquatorial) {
    // The Hipparcos definition of the galactic frame (ESA SP-1200, vol. 1,
    // 1.5.3): the centre at α = 266.40510°, δ = −28.93617° and the north pole at
    // α = 192.85948°, δ = +27.12825° (J2000). The frame's constants are kept to
    // 0.01°, so agreement is to a few hundredths of a degree.
    const EquatorialAngles centre = GalacticToEquatorial(0.0, 0.0);
    EXPECT_NEAR(centre.rightAscension * kRadiansToDegrees, 266.40510, 0.03);
    EXPECT_NEAR(centre.declination * kRadiansToDegrees, -28.93617, 0.03);
    const EquatorialAngles pole = GalacticToEquatorial(kPi / 2, 0.0);
    EXPECT_NEAR(pole.rightAscension * kRadiansToDegrees, 192.85948, 0.01);
    EXPECT_NEAR(pole.declination * kRadiansToDegrees, 27.12825, 0.01);
}

}  // namespace
}  // namespace vantor::astro
