// Angle units, the two reductions every module uses (to one turn, and the
// display convention of azimuths) and the sexagesimal texts in which angles
// are shown: degrees for declinations, latitudes and altitudes, hours for
// right ascensions, hour angles and sidereal time.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace vantor::astro {

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kArcsecondsToRadians = 4.848136811095359e-06;
inline constexpr double kRadiansToArcseconds = 206264.8062470964;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kOneOverTwoPi = 0.15915494309189535;
inline constexpr double kRadiansToHours = 3.819718634205488;  // 12/π

// cos x and sin x within an ulp or two of the library's, at a fraction of
// its cost: a short reduction by π/2 and fdlibm's kernels, inline. Meant
// for the angles of the position pipelines, a few turns at most; beyond
// 10^4 radians it hands over to the library.
struct CosineSine {
    double cosine;
    double sine;
};
inline CosineSine CosineAndSine(double x) {
    if (!(std::fabs(x) < 1e4)) return {std::cos(x), std::sin(x)};
    // x = q·π/2 + r, |r| <= π/4, with π/2 in two parts: q·kHalfPi1 is exact
    // (33 bits by at most 14). q is rounded to the nearest whole number by
    // adding and taking off 1.5·2^52 (as nearbyint, without its call).
    constexpr double kHalfPi1 = 1.57079632673412561417e+00;
    constexpr double kHalfPi1Tail = 6.07710050650619224932e-11;
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kRound = 6755399441055744.0;
    const double q = (x * kTwoOverPi + kRound) - kRound;
    const double r = (x - q * kHalfPi1) - q * kHalfPi1Tail;
    // Minimax polynomials on [-π/4, π/4] (the coefficients of fdlibm's
    // kernels, within an ulp).
    const double z = r * r;
    const double sine =
        r +
        r * z *
            (-1.66666666666666324348e-01 +
             z * (8.33333333332248946124e-03 +
                  z * (-1.98412698298579493134e-04 +
                       z * (2.75573137070700676789e-06 +
                            z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double cosine =
        1.0 - 0.5 * z +
        z * z *
            (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    switch (static_cast<int64_t>(q) & 3) {
        case 0:
            return {cosine, sine};
        case 1:
            return {-sine, cosine};
        case 2:
            return {-cosine, -sine};
        default:
            return {sine, -cosine};
    }
}

// The angle reduced to [0, 2π); negative angles come out positive.
double NormalizeAngle(double angle);

// An azimuth counted from the south through the west, as the display option
// gDisplay.AzimuthFromNorth wants it shown. The explicit form takes the
// option as an argument.
double DisplayAzimuth(double azimuthFromSouth);
double DisplayAzimuth(double azimuthFromSouth, bool fromNorth);

// Degree text, e.g. -23°26'21.4" (UTF-8 degree sign), rounded to the
// nearest tenth of an arcsecond.
std::string FormatDegrees(double angle);

// Hour text, e.g. 18:41:50.5", rounded to the nearest tenth of a second of
// time; negative angles are shown as the positive equivalent, 24 h as 0 h.
std::string FormatHours(double angle);

}  // namespace vantor::astro
