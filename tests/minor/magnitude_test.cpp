// Magnitudes against PyEphem 4.1.4 (Debian python3-ephem), whose H,G model
// and g,k comet model are computed independently of ours: the distances and
// phase angle of each case are PyEphem's own, and its magnitude is stored to
// 0.01 (hence the tolerance).
#include "minor/magnitude.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/angles.h"

namespace vantor::minor {
namespace {

constexpr double kDeg = astro::kDegreesToRadians;

struct PyEphemCase {
    double r, delta, phaseDeg;
    double absolute, slope;  // H and G, or g and k
    double magnitude;
};

// Ceres (H 3.33, G 0.12) and Eros (H 10.31, G 0.46) with kstars-data's
// elements, 2022-08-09 to 2023-03-21.
constexpr PyEphemCase kAsteroids[] = {
    {2.574132681, 3.564276218, 4.128143, 3.33, 0.12, 8.530},
    {2.549371958, 2.389429092, 22.685388, 3.33, 0.12, 8.380},
    {2.568096638, 1.598891735, 6.480277, 3.33, 0.12, 6.910},
    {1.133487463, 2.129660130, 6.965420, 10.31, 0.46, 12.550},
    {1.516608596, 2.197692871, 22.414841, 10.31, 0.46, 13.640},
};

// 2P/Encke (g 11.5, k 6.0) before and after its 2023 perihelion.
constexpr PyEphemCase kComets[] = {
    {0.623786211, 0.926843464, 77.749076, 11.5, 6.0, 8.260},
    {0.679007173, 1.622900605, 16.235415, 11.5, 6.0, 10.030},
};

TEST(Magnitude, AsteroidHGLawAgreesWithPyEphem) {
    for (const auto& c : kAsteroids) {
        EXPECT_NEAR(AsteroidMagnitudeHG(c.r, c.delta, c.phaseDeg * kDeg, c.absolute, c.slope),
                    c.magnitude, 0.006);
    }
}

TEST(Magnitude, CometRecordsUseTheirSlopeInTheCometLaw) {
    for (const auto& c : kComets) {
        OrbitDataDisk comet;
        comet.form = 1;
        comet.absMag100 = HundredthsTruncated(c.absolute);
        comet.slope100 = HundredthsTruncated(c.slope);
        const auto m = MinorBodyMagnitude(comet, c.r, c.delta, c.phaseDeg * kDeg);
        ASSERT_TRUE(m.has_value());
        EXPECT_NEAR(*m, c.magnitude, 0.006);
    }
}

TEST(Magnitude, CometsBehindTheSunStayFinite) {
    // The H,G law with a comet's slope 4.0 has no value beyond a phase of
    // about 141°; the comet law does not depend on the phase.
    OrbitDataDisk comet;
    comet.form = 1;
    comet.absMag100 = 550;
    comet.slope100 = 400;
    const auto m = MinorBodyMagnitude(comet, 0.3, 0.8, 160 * kDeg);
    ASSERT_TRUE(m.has_value());
    EXPECT_NEAR(*m, 5.5 + 5 * std::log10(0.8) + 10 * std::log10(0.3), 1e-12);
    EXPECT_TRUE(std::isnan(AsteroidMagnitudeHG(0.3, 0.8, 160 * kDeg, 5.5, 4.0)));
}

TEST(Magnitude, SlopeZeroMeansTheDefaultCometLaw) {
    // A comet without a slope gets κ = 4; an asteroid-form record with G 0.00
    // is a comet kept in asteroid form and gets the same law.
    for (std::uint16_t form : {0, 1}) {
        OrbitDataDisk r;
        r.form = form;
        r.absMag100 = 1000;
        const auto m = MinorBodyMagnitude(r, 2.0, 1.5, 20 * kDeg);
        ASSERT_TRUE(m.has_value());
        EXPECT_NEAR(*m, 10 + 5 * std::log10(1.5) + 10 * std::log10(2.0), 1e-12);
    }
}

TEST(Magnitude, NoFiniteValueGivesNone) {
    OrbitDataDisk r;
    r.absMag100 = 1500;
    r.slope100 = 400;  // G = 4 in asteroid form: negative phase function far from opposition
    EXPECT_FALSE(MinorBodyMagnitude(r, 1.0, 0.5, 170 * kDeg).has_value());
}

}  // namespace
}  // namespace vantor::minor
