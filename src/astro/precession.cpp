/*
 * Computes the mean obliquity, the nutation in longitude and obliquity, and the precession and
 * nutation rotation matrices from times in Julian centuries since J2000. The nutation series is
 * reorganised at compile time: each tabulated term becomes a list of slots into a table of
 * multiple-angle sines and cosines, and the terms are sorted by how many arguments they combine.
 * At run time Nutation fills that table from one sine and cosine per fundamental argument. It then
 * sums each group of terms with a loop built for that group's count and adds the largest term
 * separately. The B1950-to-J2000 matrix is built once and kept.
 */
#include "astro/precession.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "astro/angles.h"
#include "astro/cosine_sine.h"
#include "astro/hot_path.h"
#include "astro/time.h"

namespace vantor::astro {

double MeanObliquity(double t) {
    double arcseconds = 0.0;
    // Within two centuries of J2000 the cubic in t is used; otherwise the tenth-degree polynomial
    // in u = t/100. At t = 0 both give 84381.448″. At t = 1 the cubic gives 84381.448 − 46.815 −
    // 0.00059 + 0.001813 = 84334.634223″.
    if (std::fabs(t) < 2.0) {
        arcseconds = 84381.448 + t * (-46.815 + t * (-0.00059 + t * 0.001813));
    } else {
        const double u = t / 100.0;
        arcseconds =
            84381.448 +
            u * (-4680.93 +
                 u * (-1.55 +
                      u * (1999.25 +
                           u * (-51.38 +
                                u * (-249.67 +
                                     u * (-39.05 +
                                          u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
    }
    return arcseconds * kArcsecondsToRadians;
}

namespace {

// One term of the nutation series: multipliers of l, l', F, D, Ω; then the
// sine coefficient of Δψ (0.0001") and its rate (0.00001" per century), the
// cosine coefficient of Δε (0.0001") and its rate.
struct NutationTerm {
    // int8_t is enough, because MultiplesWithinScratchTable keeps every multiple within ±4.
    std::array<int8_t, 5> multiple;
    // The coefficients fit in int16_t. The Ω-only term's large coefficient would not fit, which is
    // why Nutation adds it itself.
    int16_t psi;
    int16_t psiRate;
    int16_t eps;
    int16_t epsRate;
};

// Terms 2 to 106 of the 1980 IAU Theory of Nutation, in the theory's order.
// Term 1 (Ω alone) has coefficients too large for the table and is summed
// separately.
// clang-format off
constexpr NutationTerm kNutationTerms[] = {
    // l  l'  F   D   Ω      S    S'     C   C'
    {{ 0,  0,  0,  0,  2},   2062,   2,  -895,   5},
    {{-2,  0,  2,  0,  1},     46,   0,   -24,   0},
    {{ 2,  0, -2,  0,  0},     11,   0,     0,   0},
    {{-2,  0,  2,  0,  2},     -3,   0,     1,   0},
    {{ 1, -1,  0, -1,  0},     -3,   0,     0,   0},
    {{ 0, -2,  2, -2,  1},     -2,   0,     1,   0},
    {{ 2,  0, -2,  0,  1},      1,   0,     0,   0},
    {{ 0,  0,  2, -2,  2}, -13187, -16,  5736, -31},
    {{ 0,  1,  0,  0,  0},   1426, -34,    54,  -1},
    {{ 0,  1,  2, -2,  2},   -517,  12,   224,  -6},
    {{ 0, -1,  2, -2,  2},    217,  -5,   -95,   3},
    {{ 0,  0,  2, -2,  1},    129,   1,   -70,   0},
    {{ 2,  0,  0, -2,  0},     48,   0,     1,   0},
    {{ 0,  0,  2, -2,  0},    -22,   0,     0,   0},
    {{ 0,  2,  0,  0,  0},     17,  -1,     0,   0},
    {{ 0,  1,  0,  0,  1},    -15,   0,     9,   0},
    {{ 0,  2,  2, -2,  2},    -16,   1,     7,   0},
    {{ 0, -1,  0,  0,  1},    -12,   0,     6,   0},
    {{-2,  0,  0,  2,  1},     -6,   0,     3,   0},
    {{ 0, -1,  2, -2,  1},     -5,   0,     3,   0},
    {{ 2,  0,  0, -2,  1},      4,   0,    -2,   0},
    {{ 0,  1,  2, -2,  1},      4,   0,    -2,   0},
    {{ 1,  0,  0, -1,  0},     -4,   0,     0,   0},
    {{ 2,  1,  0, -2,  0},      1,   0,     0,   0},
    {{ 0,  0, -2,  2,  1},      1,   0,     0,   0},
    {{ 0,  1, -2,  2,  0},     -1,   0,     0,   0},
    {{ 0,  1,  0,  0,  2},      1,   0,     0,   0},
    {{-1,  0,  0,  1,  1},      1,   0,     0,   0},
    {{ 0,  1,  2, -2,  0},     -1,   0,     0,   0},
    {{ 0,  0,  2,  0,  2},  -2274,  -2,   977,  -5},
    {{ 1,  0,  0,  0,  0},    712,   1,    -7,   0},
    {{ 0,  0,  2,  0,  1},   -386,  -4,   200,   0},
    {{ 1,  0,  2,  0,  2},   -301,   0,   129,  -1},
    {{ 1,  0,  0, -2,  0},   -158,   0,    -1,   0},
    {{-1,  0,  2,  0,  2},    123,   0,   -53,   0},
    {{ 0,  0,  0,  2,  0},     63,   0,    -2,   0},
    {{ 1,  0,  0,  0,  1},     63,   1,   -33,   0},
    {{-1,  0,  0,  0,  1},    -58,  -1,    32,   0},
    {{-1,  0,  2,  2,  2},    -59,   0,    26,   0},
    {{ 1,  0,  2,  0,  1},    -51,   0,    27,   0},
    {{ 0,  0,  2,  2,  2},    -38,   0,    16,   0},
    {{ 2,  0,  0,  0,  0},     29,   0,    -1,   0},
    {{ 1,  0,  2, -2,  2},     29,   0,   -12,   0},
    {{ 2,  0,  2,  0,  2},    -31,   0,    13,   0},
    {{ 0,  0,  2,  0,  0},     26,   0,    -1,   0},
    {{-1,  0,  2,  0,  1},     21,   0,   -10,   0},
    {{-1,  0,  0,  2,  1},     16,   0,    -8,   0},
    {{ 1,  0,  0, -2,  1},    -13,   0,     7,   0},
    {{-1,  0,  2,  2,  1},    -10,   0,     5,   0},
    {{ 1,  1,  0, -2,  0},     -7,   0,     0,   0},
    {{ 0,  1,  2,  0,  2},      7,   0,    -3,   0},
    {{ 0, -1,  2,  0,  2},     -7,   0,     3,   0},
    {{ 1,  0,  2,  2,  2},     -8,   0,     3,   0},
    {{ 1,  0,  0,  2,  0},      6,   0,     0,   0},
    {{ 2,  0,  2, -2,  2},      6,   0,    -3,   0},
    {{ 0,  0,  0,  2,  1},     -6,   0,     3,   0},
    {{ 0,  0,  2,  2,  1},     -7,   0,     3,   0},
    {{ 1,  0,  2, -2,  1},      6,   0,    -3,   0},
    {{ 0,  0,  0, -2,  1},     -5,   0,     3,   0},
    {{ 1, -1,  0,  0,  0},      5,   0,     0,   0},
    {{ 2,  0,  2,  0,  1},     -5,   0,     3,   0},
    {{ 0,  1,  0, -2,  0},     -4,   0,     0,   0},
    {{ 1,  0, -2,  0,  0},      4,   0,     0,   0},
    {{ 0,  0,  0,  1,  0},     -4,   0,     0,   0},
    {{ 1,  1,  0,  0,  0},     -3,   0,     0,   0},
    {{ 1,  0,  2,  0,  0},      3,   0,     0,   0},
    {{ 1, -1,  2,  0,  2},     -3,   0,     1,   0},
    {{-1, -1,  2,  2,  2},     -3,   0,     1,   0},
    {{-2,  0,  0,  0,  1},     -2,   0,     1,   0},
    {{ 3,  0,  2,  0,  2},     -3,   0,     1,   0},
    {{ 0, -1,  2,  2,  2},     -3,   0,     1,   0},
    {{ 1,  1,  2,  0,  2},      2,   0,    -1,   0},
    {{-1,  0,  2, -2,  1},     -2,   0,     1,   0},
    {{ 2,  0,  0,  0,  1},      2,   0,    -1,   0},
    {{ 1,  0,  0,  0,  2},     -2,   0,     1,   0},
    {{ 3,  0,  0,  0,  0},      2,   0,     0,   0},
    {{ 0,  0,  2,  1,  2},      2,   0,    -1,   0},
    {{-1,  0,  0,  0,  2},      1,   0,    -1,   0},
    {{ 1,  0,  0, -4,  0},     -1,   0,     0,   0},
    {{-2,  0,  2,  2,  2},      1,   0,    -1,   0},
    {{-1,  0,  2,  4,  2},     -2,   0,     1,   0},
    {{ 2,  0,  0, -4,  0},     -1,   0,     0,   0},
    {{ 1,  1,  2, -2,  2},      1,   0,    -1,   0},
    {{ 1,  0,  2,  2,  1},     -1,   0,     1,   0},
    {{-2,  0,  2,  4,  2},     -1,   0,     1,   0},
    {{-1,  0,  4,  0,  2},      1,   0,     0,   0},
    {{ 1, -1,  0, -2,  0},      1,   0,     0,   0},
    {{ 2,  0,  2, -2,  1},      1,   0,    -1,   0},
    {{ 2,  0,  2,  2,  2},     -1,   0,     0,   0},
    {{ 1,  0,  0,  2,  1},     -1,   0,     0,   0},
    {{ 0,  0,  4, -2,  2},      1,   0,     0,   0},
    {{ 3,  0,  2, -2,  2},      1,   0,     0,   0},
    {{ 1,  0,  2, -2,  0},     -1,   0,     0,   0},
    {{ 0,  1,  2,  0,  1},      1,   0,     0,   0},
    {{-1, -1,  0,  2,  1},      1,   0,     0,   0},
    {{ 0,  0, -2,  0,  1},     -1,   0,     0,   0},
    {{ 0,  0,  2, -1,  2},     -1,   0,     0,   0},
    {{ 0,  1,  0,  2,  0},     -1,   0,     0,   0},
    {{ 1,  0, -2, -2,  0},     -1,   0,     0,   0},
    {{ 0, -1,  2,  0,  1},     -1,   0,     0,   0},
    {{ 1,  1,  0, -2,  1},     -1,   0,     0,   0},
    {{ 1,  0, -2,  2,  0},     -1,   0,     0,   0},
    {{ 2,  0,  0,  2,  0},      1,   0,     0,   0},
    {{ 0,  0,  2,  4,  2},     -1,   0,     0,   0},
    {{ 0,  1,  0,  1,  0},      1,   0,     0,   0},
};
// clang-format on
static_assert(std::size(kNutationTerms) == 105);

constexpr int kArguments = 5;
// The largest absolute multiple of l, l′, F, D and Ω in the table. FillMultipleAngles builds
// multiples only up to these limits.
constexpr std::array<int, kArguments> kMaxMultiple = {3, 2, 4, 4, 2};
// Multiples run from −4 to 4, so each argument needs 2 × 4 + 1 = 9 slots.
constexpr int kMultiples = 5;  // 0..4

// Proves at compile time that every term reads only slots that FillMultipleAngles fills. Slots
// beyond an argument's limit keep the zero from value-initialisation.
constexpr bool MultiplesWithinScratchTable() {
    for (const NutationTerm& term : kNutationTerms) {
        for (int a = 0; a < kArguments; ++a) {
            const int k =
                term.multiple[size_t(a)] < 0 ? -term.multiple[size_t(a)] : term.multiple[size_t(a)];
            if (k > kMaxMultiple[size_t(a)]) return false;
        }
    }
    return true;
}
static_assert(MultiplesWithinScratchTable());

// The terms prepared for summing: the multiples each one combines, as places
// in the table of multiples below, and its coefficients in arcseconds.
struct PreparedNutationTerm {
    // Only the first count entries of slots are used, in argument order l, l′, F, D, Ω.
    int count = 0;  // non-zero multiples
    std::array<int, kArguments> slots{};
    double psi = 0.0, psiRate = 0.0, eps = 0.0, epsRate = 0.0;
};

// The table of multiples holds -4..4 times each argument.
constexpr int kSlotsPerArgument = 2 * (kMultiples - 1) + 1;
constexpr int SlotOf(int argument, int multiple) {
    // Multiple m of argument a sits at a × 9 + m + 4. For example, Ω (a = 4) × 1 is slot 41, and l
    // (a = 0) × −2 is slot 2.
    return argument * kSlotsPerArgument + multiple + kMultiples - 1;
}

constexpr auto kPreparedTerms = [] {
    std::array<PreparedNutationTerm, std::size(kNutationTerms)> prepared{};
    for (size_t n = 0; n < prepared.size(); ++n) {
        const NutationTerm& term = kNutationTerms[n];
        PreparedNutationTerm& p = prepared[n];
        for (int a = 0; a < kArguments; ++a) {
            if (term.multiple[size_t(a)] != 0) {
                // Zero multiples are dropped, so the term {0, 0, 2, −2, 2} gets count 3 and slots
                // for 2F, −2D and 2Ω.
                p.slots[size_t(p.count++)] = SlotOf(a, term.multiple[size_t(a)]);
            }
        }
        // Scales to arcseconds: a sine coefficient of −13187 becomes −1.3187″, and a rate of −16
        // becomes −0.00016″ per century.
        p.psi = 1e-4 * term.psi;
        p.psiRate = 1e-5 * term.psiRate;
        p.eps = 1e-4 * term.eps;
        p.epsRate = 1e-5 * term.epsRate;
    }
    // Ordered by the number of multiples, so that each run is summed by a
    // loop made for it.
    for (size_t n = 1; n < prepared.size(); ++n) {
        // An insertion sort that swaps only on a strictly larger count. Terms with equal counts
        // therefore keep the theory's order, and only rounding depends on the sort.
        for (size_t m = n; m > 0 && prepared[m - 1].count > prepared[m].count; --m) {
            std::swap(prepared[m - 1], prepared[m]);
        }
    }
    return prepared;
}();

// Where the terms of each number of multiples begin in kPreparedTerms.
constexpr auto kFirstTermOfCount = [] {
    // Seven entries for counts 0 to 6. first[c] is the first term whose count is at least c, so
    // the terms with count k are [first[k], first[k + 1]).
    std::array<size_t, kArguments + 2> first{};
    for (int c = 0; c <= kArguments + 1; ++c) {
        size_t n = 0;
        while (n < kPreparedTerms.size() && kPreparedTerms[n].count < c) ++n;
        first[size_t(c)] = n;
    }
    return first;
}();
// No term has more than five multiples, so summing counts 1 to 5 reaches the end of the array.
static_assert(kFirstTermOfCount[kArguments + 1] == kPreparedTerms.size());

constexpr bool EveryTermHasAnArgument() {
    for (const PreparedNutationTerm& p : kPreparedTerms) {
        if (p.count == 0) return false;
    }
    return true;
}
// With no count-0 term, first[1] is 0, so SumNutationTerms<1> through <5> together cover all 105
// terms.
static_assert(EveryTermHasAnArgument());

// Sines and cosines of the multiples -4..4 of the five fundamental
// arguments, built from one sine and cosine of each by angle addition, so the
// series needs five sin/cos evaluations instead of 105.
struct MultipleAngleTable {
    // 5 × 9 = 45 entries each, indexed by SlotOf.
    std::array<double, kArguments * kSlotsPerArgument> sine{};
    std::array<double, kArguments * kSlotsPerArgument> cosine{};
};

VANTOR_INLINE_HOT void FillMultipleAngles(const std::array<double, kArguments>& arguments,
                                          MultipleAngleTable& table) {
    for (int a = 0; a < kArguments; ++a) {
        const CosineSine first = CosineAndSine(arguments[size_t(a)]);
        const double s1 = first.sine, c1 = first.cosine;
        double s = 0.0, c = 1.0;
        // Multiple 0 is sin 0 = 0 and cos 0 = 1, the starting point of the recurrence.
        table.sine[size_t(SlotOf(a, 0))] = s;
        table.cosine[size_t(SlotOf(a, 0))] = c;
        for (int k = 1; k <= kMaxMultiple[size_t(a)]; ++k) {
            // sin(k a) = sin((k − 1) a) cos a + cos((k − 1) a) sin a. The new sine is held in next
            // so that the cosine update on the following line still reads the old sine.
            const double next = k == 1 ? s1 : s * c1 + c * s1;
            c = k == 1 ? c1 : c * c1 - s * s1;
            s = next;
            table.sine[size_t(SlotOf(a, k))] = s;
            table.cosine[size_t(SlotOf(a, k))] = c;
            // Negative multiples come from sin(−x) = −sin x and cos(−x) = cos x, with no further
            // trigonometry.
            table.sine[size_t(SlotOf(a, -k))] = -s;
            table.cosine[size_t(SlotOf(a, -k))] = c;
        }
    }
}

double FundamentalArgument(double c0, double c1, double c2, double c3, double t) {
    // The cubic in t is in degrees. It is converted to radians and passed through NormalizeAngle
    // before the sines and cosines are taken.
    return NormalizeAngle((c0 + t * (c1 + t * (c2 + t * c3))) * kDegreesToRadians);
}

// Adds the terms of kCount multiples to Δψ and Δε (arcseconds).
template <int kCount>
VANTOR_INLINE_HOT void SumNutationTerms(const MultipleAngleTable& table, double t, double& psi,
                                        double& eps) {
    // Walks only the run of terms whose count equals kCount. Because kCount is a compile-time
    // constant, the inner loop has a fixed trip count.
    for (size_t n = kFirstTermOfCount[kCount]; n < kFirstTermOfCount[kCount + 1]; ++n) {
        const PreparedNutationTerm& term = kPreparedTerms[n];
        // Starts from the first multiple, then folds in each further multiple by angle addition.
        // This yields the sine and cosine of the term's whole argument, such as 2F − 2D + 2Ω.
        double s = table.sine[size_t(term.slots[0])];
        double c = table.cosine[size_t(term.slots[0])];
#pragma GCC unroll 4
        for (int i = 1; i < kCount; ++i) {
            const double sk = table.sine[size_t(term.slots[size_t(i)])];
            const double ck = table.cosine[size_t(term.slots[size_t(i)])];
            const double sNext = s * ck + c * sk;
            c = c * ck - s * sk;
            s = sNext;
        }
        // Δψ takes (S + S′t) times the sine of the argument, and Δε takes (C + C′t) times its
        // cosine, both in arcseconds.
        psi += (term.psi + term.psiRate * t) * s;
        eps += (term.eps + term.epsRate * t) * c;
    }
}

}  // namespace

VANTOR_HOT_PATH NutationAngles Nutation(double t) {
    // Mean anomalies of the Moon and the Sun, the Moon's argument of latitude, its elongation from
    // the Sun, and the longitude of its node, each a cubic in t in degrees.
    const std::array<double, kArguments> arguments = {
        FundamentalArgument(134.9629814, 477198.8673981, 0.0086972, 1.778e-5, t),   // l
        FundamentalArgument(357.5277233, 35999.05034, -0.0001603, -3.33e-6, t),     // l'
        FundamentalArgument(93.2719103, 483202.0175381, -0.0036825, 3.056e-6, t),   // F
        FundamentalArgument(297.8503631, 445267.11148, -0.0019142, 5.278e-6, t),    // D
        FundamentalArgument(125.0445222, -1934.1362608, 0.002070833, 2.22e-6, t)};  // Ω

    // The table's members are value-initialised, so slots beyond an argument's largest multiple
    // stay zero.
    MultipleAngleTable table;
    FillMultipleAngles(arguments, table);

    // The largest term, Ω alone, uses slot (4, 1), i.e. sin Ω and cos Ω from the table. Its
    // coefficients are already in arcseconds.
    double psi = (-17.1996 - 0.01742 * t) * table.sine[size_t(SlotOf(4, 1))];
    double eps = (9.2025 + 0.00089 * t) * table.cosine[size_t(SlotOf(4, 1))];
    SumNutationTerms<1>(table, t, psi, eps);
    SumNutationTerms<2>(table, t, psi, eps);
    SumNutationTerms<3>(table, t, psi, eps);
    SumNutationTerms<4>(table, t, psi, eps);
    SumNutationTerms<5>(table, t, psi, eps);
    // Δε comes first in the returned braces, then Δψ, both in radians.
    return {eps * kArcsecondsToRadians, psi * kArcsecondsToRadians};
}

RotationMatrix EquatorialPrecessionMatrix(double t0, double tEnd) {
    // t0 and tEnd are Julian centuries since J2000, and t is the span between them. With t0 = tEnd
    // all three angles are 0 and the matrix is the identity.
    const double t = tEnd - t0;
    const double zeta = ((2306.2181 + 1.39656 * t0 - 0.000139 * t0 * t0) * t +
                         (0.30188 - 0.000345 * t0) * t * t + 0.017998 * t * t * t) *
                        kArcsecondsToRadians;
    // z shares ζ's first-order term and differs from it only in the t² and t³ terms.
    const double z =
        zeta + ((0.7928 + 0.000411 * t0) * t * t + 0.000205 * t * t * t) * kArcsecondsToRadians;
    const double theta = ((2004.3109 - 0.8533 * t0 - 0.000217 * t0 * t0) * t -
                          (0.42665 + 0.000217 * t0) * t * t - 0.041833 * t * t * t) *
                         kArcsecondsToRadians;
    const auto [cz, sz] = CosineAndSine(z);
    const auto [ct, st] = CosineAndSine(theta);
    const auto [cq, sq] = CosineAndSine(zeta);
    // The product of the three turns by ζ, θ and z, written out element by element.
    return MatrixFromRows(cz * ct * cq - sz * sq, -cz * ct * sq - sz * cq, -cz * st,
                          sz * ct * cq + cz * sq, -sz * ct * sq + cz * cq, -sz * st,  //
                          st * cq, -st * sq, ct);
}

RotationMatrix EclipticPrecessionMatrix(double t0, double tEnd) {
    const double t = tEnd - t0;
    // eta, node and p give the tilt between the two ecliptics, the longitude of the turning axis
    // and the accumulated precession in longitude. The matrix turns by node, tilts by eta, then
    // turns back by node + p.
    const double eta = ((47.0029 - 0.06603 * t0 + 0.000598 * t0 * t0) * t +
                        (-0.03302 + 0.000598 * t0) * t * t + 0.00006 * t * t * t) *
                       kArcsecondsToRadians;
    // The constant is in degrees and the bracketed terms in arcseconds, hence the division by 3600
    // before the conversion to radians.
    const double node = (174.876383889 + (3289.4789 * t0 + 0.60622 * t0 * t0 -
                                          (869.8089 + 0.50491 * t0) * t + 0.03536 * t * t) /
                                             3600.0) *
                        kDegreesToRadians;
    const double p = ((5029.0966 + 2.22226 * t0 - 0.000042 * t0 * t0) * t +
                      (1.11113 - 0.000042 * t0) * t * t - 0.000006 * t * t * t) *
                     kArcsecondsToRadians;
    const auto [cP, sP] = CosineAndSine(node);
    const auto [cQ, sQ] = CosineAndSine(node + p);
    const auto [ce, se] = CosineAndSine(eta);
    // With t = 0, eta and p are 0, so cQ = cP and sQ = sP, and the matrix reduces to the identity.
    return MatrixFromRows(cQ * cP + sQ * ce * sP, cQ * sP - sQ * ce * cP, -sQ * se,
                          sQ * cP - cQ * ce * sP, sQ * sP + cQ * ce * cP, cQ * se,  //
                          se * sP, -se * cP, ce);
}

RotationMatrix NutationMatrix(double meanObliquity, double nutationObliquity,
                              double nutationLongitude) {
    // The true obliquity ε0 + Δε is used for the last turn, back from the ecliptic to the true
    // equator.
    const double trueObliquity = meanObliquity + nutationObliquity;
    const auto [cp, sp] = CosineAndSine(nutationLongitude);
    const auto [c0, s0] = CosineAndSine(meanObliquity);
    const auto [c, s] = CosineAndSine(trueObliquity);
    // Turns the mean equator to the ecliptic by ε0, through Δψ about the ecliptic pole, then back
    // by the true obliquity. With Δψ = Δε = 0 every off-diagonal element cancels and the matrix is
    // the identity.
    return MatrixFromRows(cp, -sp * c0, -sp * s0,                              //
                          sp * c, cp * c * c0 + s * s0, cp * c * s0 - s * c0,  //
                          sp * s, cp * s * c0 - c * s0, cp * s * s0 + c * c0);
}

const RotationMatrix& PrecessionB1950ToJ2000() {
    // A function-local static, built on the first call and reused after that. It precesses from
    // the B1950 epoch, given as a Julian day, to tEnd = 0.
    static const RotationMatrix matrix =
        EquatorialPrecessionMatrix(CenturiesSinceJ2000(2433282.423), 0.0);
    return matrix;
}

}  // namespace vantor::astro
