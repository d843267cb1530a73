// Obliquity, nutation and the precession and nutation matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"
#include "astro/precession.h"
#include "astro/time.h"
#include "astro/vector.h"

namespace vantor::astro {
namespace {

double MaxDifference(const RotationMatrix& a, const RotationMatrix& b) {
    double worst = 0.0;
    for (size_t i = 0; i < 9; ++i) worst = std::max(worst, std::fabs(a.m[i] - b.m[i]));
    return worst;
}

const RotationMatrix kIdentity = ScaledIdentity(1.0);

struct NutationReference {
    double julianDayTT;
    double psiArcsec;
    double epsArcsec;
    double meanObliquityArcsec;
};

// ERFA nut80 and obl80 (python3-erfa 2.0.0.1) at TT Julian days from 1600 to
// 2200: 1600-01-01, 1749-05-11, 1900-01-01, 1987-04-10 (Meeus ex. 22.a:
// Δψ = −3.788", Δε = +9.443"), J2000.0, 2024-01-01, 2100-01-01, 2200-01-01.
constexpr NutationReference kNutationReferences[] = {
    {2305447.5, 15.093834, 4.206116, 84568.579330},
    {2360000.5, 14.567975, 3.604032, 84498.750609},
    {2415020.5, 17.426532, -2.292231, 84428.259956},
    {2446895.5, -3.787824, 9.442465, 84387.407366},
    {2451545.0, -13.923385, -5.773808, 84381.448000},
    {2460310.5, -5.361596, 8.060109, 84370.213032},
    {2488069.5, 3.284570, 8.557381, 84334.634864},
    {2524593.5, 11.081393, -8.016541, 84287.832066},
};

TEST(Nutation, AgreesWithIau1980Series) {
    for (const NutationReference& r : kNutationReferences) {
        const NutationAngles n = Nutation(CenturiesSinceJ2000(r.julianDayTT));
        // The fundamental arguments are Meeus's polynomials rather than the
        // Explanatory Supplement's, which differ by far less than the
        // smallest term of the series (0.0001"): one wrong coefficient shows.
        EXPECT_NEAR(n.longitude * kRadiansToArcseconds, r.psiArcsec, 1e-5) << r.julianDayTT;
        EXPECT_NEAR(n.obliquity * kRadiansToArcseconds, r.epsArcsec, 1e-5) << r.julianDayTT;
    }
}

TEST(Nutation, StaysWithinItsAmplitude) {
    for (double t = -4.0; t <= 4.0; t += 0.0123) {
        const NutationAngles n = Nutation(t);
        EXPECT_LT(std::fabs(n.longitude * kRadiansToArcseconds), 20.0);
        EXPECT_LT(std::fabs(n.obliquity * kRadiansToArcseconds), 10.0);
    }
}

TEST(MeanObliquity, AgreesWithIau1980) {
    for (const NutationReference& r : kNutationReferences) {
        const double t = CenturiesSinceJ2000(r.julianDayTT);
        // Beyond two centuries Laskar's series takes over; it stays within a
        // few hundredths of an arcsecond of the IAU polynomial there.
        const double tolerance = std::fabs(t) < 2.0 ? 1e-6 : 0.05;
        EXPECT_NEAR(MeanObliquity(t) * kRadiansToArcseconds, r.meanObliquityArcsec, tolerance)
            << r.julianDayTT;
    }
    EXPECT_NEAR(MeanObliquity(0.0), 0.40909280422, 1e-11);
    EXPECT_LT(std::fabs(MeanObliquity(1.999) - MeanObliquity(2.0)) * kRadiansToArcseconds, 0.1);
    EXPECT_LT(std::fabs(MeanObliquity(-1.999) - MeanObliquity(-2.0)) * kRadiansToArcseconds, 0.1);
}

struct MatrixReference {
    double julianDayTT;
    RotationMatrix matrix;
};

// ERFA pmat76 (python3-erfa 2.0.0.1): J2000 mean equator and equinox to the
// mean equator and equinox of date, at the dates of kNutationReferences.
const MatrixReference kPrecessionReferences[] = {
    {2305447.5,
     {{0.995256558217180, 0.089195674330517, 0.038839606156830, -0.089195720776045,
       0.996012606784487, -0.001735085476902, -0.038839499493880, -0.001737471465862,
       0.999243951431266}}},
    {2360000.5,
     {{0.998135475834883, 0.055968987186653, 0.024352501989978, -0.055968994348136,
       0.998432274505162, -0.000681834369639, -0.024352485530843, -0.000682421973259,
       0.999703201329635}}},
    {2415020.5,
     {{0.999702919108571, 0.022352430771647, 0.009718146140089, -0.022352430953122,
       0.999750147304040, -0.000108609557200, -0.009718145722684, -0.000108646899213,
       0.999952771804531}}},
    {2446895.5,
     {{0.999995183769387, 0.002846451769868, 0.001236992461784, -0.002846451769916,
       0.999995948846405, -0.000001760485410, -0.001236992461675, -0.000001760562451,
       0.999999234922982}}},
    {2460310.5,
     {{0.999982879449298, -0.005366866414623, -0.002331856165880, 0.005366866414021,
       0.999985598249162, -0.000006257691950, 0.002331856167266, -0.000006257175724,
       0.999997281200136}}},
    {2488069.5,
     {{0.999702656532344, -0.022365968754682, -0.009714008638970, 0.022365968573268,
       0.999749844531814, -0.000108666434309, 0.009714009056665, -0.000108629088885,
       0.999952812000530}}},
    {2524593.5,
     {{0.998810294076560, -0.044731857457863, -0.019417965265842, 0.044731854556239,
       0.998998935042616, -0.000434708727779, 0.019417971950118, -0.000434410045819,
       0.999811359033921}}},
};

// The same dates, ecliptic of J2000 to ecliptic of date, built with ERFA as
// Rx(ε_A(T)) · pmat76 · Rx(−ε_A(0)) (obl80 for the mean obliquities).
const MatrixReference kEclipticReferences[] = {
    {2305447.5,
     {{0.995256558217180, 0.097284939286994, 0.000154640290101, -0.097285039625171,
       0.995256152683868, 0.000900894018938, -0.000066263280239, -0.000911664867357,
       0.999999582238086}}},
    {2360000.5,
     {{0.998135475834883, 0.061037410757333, 0.000079799198812, -0.061037446282001,
       0.998135316060020, 0.000566555501304, -0.000045069317678, -0.000570369884191,
       0.999999836323462}}},
    {2415020.5,
     {{0.999702919108571, 0.024373610809164, 0.000024938419587, -0.024373615841619,
       0.999702893600677, 0.000226665475140, -0.000019406354148, -0.000227205976617,
       0.999999974000418}}},
    {2446895.5,
     {{0.999995183769387, 0.003103615782757, 0.000002664905086, -0.003103615858456,
       0.999995183355451, 0.000028887726560, -0.000002575235846, -0.000028895858272,
       0.999999999579199}}},
    {2460310.5,
     {{0.999982879449298, -0.005851562778644, -0.000004619344846, 0.005851562518353,
       0.999982877977297, -0.000054482435615, 0.000004938073145, 0.000054454472461,
       0.999999998505163}}},
    {2488069.5,
     {{0.999702656532344, -0.024384385862328, -0.000015757236140, 0.024384381657713,
       0.999702630948917, -0.000227167306170, 0.000021291885675, 0.000226715528996,
       0.999999974073362}}},
    {2524593.5,
     {{0.998810294076560, -0.048764699818056, -0.000022323774152, 0.048764684656925,
       0.998810191632191, -0.000454556900895, 0.000044463543961, 0.000452927500050,
       0.999999896439831}}},
};

TEST(Precession, EquatorialAgreesWithIau1976) {
    for (const MatrixReference& r : kPrecessionReferences) {
        const double t = CenturiesSinceJ2000(r.julianDayTT);
        // 1e-10 rad is 0.02 mas. The backward matrix comes from the same
        // series with the start epoch T, consistent to 0.1 mas.
        EXPECT_LT(MaxDifference(EquatorialPrecessionMatrix(0.0, t), r.matrix), 1e-10)
            << r.julianDayTT;
        EXPECT_LT(MaxDifference(EquatorialPrecessionMatrix(t, 0.0), Transpose(r.matrix)), 5e-10)
            << r.julianDayTT;
    }
}

TEST(Precession, EclipticAgreesWithIau1976) {
    for (const MatrixReference& r : kEclipticReferences) {
        const double t = CenturiesSinceJ2000(r.julianDayTT);
        // The ecliptic angles are truncated polynomials of their own: within
        // 3 mas at four centuries from J2000, well under 1 mas within two.
        const double tolerance = std::fabs(t) <= 2.0 ? 5e-9 : 1.5e-8;
        EXPECT_LT(MaxDifference(EclipticPrecessionMatrix(0.0, t), r.matrix), tolerance)
            << r.julianDayTT;
    }
}

TEST(Precession, SameEpochAndRoundTripGiveIdentity) {
    // The series from T back to J2000 is not exactly the inverse of the one
    // from J2000 to T: they agree to 0.05 mas within two centuries.
    for (double t : {-2.0, -0.7, 0.0, 0.24, 1.0, 2.0}) {
        EXPECT_LT(MaxDifference(EquatorialPrecessionMatrix(t, t), kIdentity), 1e-15);
        EXPECT_LT(MaxDifference(EclipticPrecessionMatrix(t, t), kIdentity), 1e-15);
        EXPECT_LT(MaxDifference(EquatorialPrecessionMatrix(0, t) * EquatorialPrecessionMatrix(t, 0),
                                kIdentity),
                  1e-10);
        EXPECT_LT(MaxDifference(EclipticPrecessionMatrix(0, t) * EclipticPrecessionMatrix(t, 0),
                                kIdentity),
                  2.5e-10);
    }
}

TEST(Precession, FromB1950) {
    // The transpose of ERFA pmat76 at B1950.0 (JD 2433282.423 TT, python3-erfa
    // 2.0.0.1), which takes J2000 to B1950.
    const RotationMatrix reference = {{0.999925707948629, -0.011178938418709, -0.004859003937503,
                                       0.011178938407366, 0.999937513346848, -0.000027162596080,
                                       0.004859003963598, -0.000027157927624, 0.999988194601781}};
    EXPECT_LT(MaxDifference(PrecessionB1950ToJ2000(), reference), 1e-10);
}

TEST(NutationMatrix, IdentityWithoutNutationAndRotatesTheEquinox) {
    EXPECT_LT(MaxDifference(NutationMatrix(0.409, 0.0, 0.0), kIdentity), 1e-15);
    // The mean equinox of date moves by Δψ cos ε in right ascension (the
    // equation of the equinoxes), to first order.
    const double eps0 = 0.40909280422, deps = -5.77 / 206264.8, dpsi = -13.92 / 206264.8;
    const Vector3 equinox = NutationMatrix(eps0, deps, dpsi) * Vector3{1, 0, 0};
    EXPECT_NEAR(std::atan2(equinox.y, equinox.x), dpsi * std::cos(eps0 + deps), 1e-9);
}

}  // namespace
}  // namespace vantor::astro
