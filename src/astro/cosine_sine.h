// The quick cosine and sine of the position pipelines' angles: both at once,
// inline, for the small angles (a few turns) that precession, nutation,
// sidereal time and the series' mean arguments give.
#pragma once

#include <cmath>
#include <cstdint>

namespace vantor::astro {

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

}  // namespace vantor::astro
