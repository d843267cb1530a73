// What the information texts derive from a star: temperature, distance,
// luminosity, proper motion, and the parallax lookup.
#include "catalog/star_details.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "catalog/catalogue_fixtures.h"

namespace vantor::catalog {
namespace {

using test::Bytes;
using test::TempDir;

TEST(SpectralTemperatureTest, BaseLessStepsPerSubclass) {
    struct Case {
        char spectralClass, subclass;
        int kelvin;
    };
    // K5 gives 4250, G2 gives 5800 and O9 gives 25500. A class without a digit subclass ('A' with
    // none, 'F' with 'p') gives the class's base value, and no class at all gives 30000.
    for (const Case& c : {Case{'K', '5', 4250}, Case{'G', '2', 5800}, Case{'B', '9', 12400},
                          Case{'W', '7', 26500}, Case{'M', '0', 3500}, Case{'A', 0, 11000},
                          Case{'F', 'p', 7500}, Case{0, 0, 30000}, Case{'O', '9', 25500}}) {
        EXPECT_EQ(SpectralTemperature(c.spectralClass, c.subclass), c.kelvin)
            << c.spectralClass << c.subclass;
    }
}

TEST(StarDistanceTest, SiriusFromItsParallax) {
    // Sirius: V -1.46, parallax 379.21 mas (Hipparcos, new reduction):
    // 2.637 pc = 8.60 ly, absolute magnitude 1.43.
    const auto d = DistanceFromParallax(-1.46, 379.21);
    // 1/0.37921 = 2.637 pc, which is 8.60 ly. Absolute magnitude = -1.46 + 5 + 5·log10(0.37921) =
    // 1.434. Luminosity = 10^(0.4·(4.772 − 1.434)) ≈ 21.7 suns.
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->parallaxArcsec, 0.37921, 1e-12);
    EXPECT_NEAR(d->lightYears, 8.601, 0.001);
    EXPECT_NEAR(d->absoluteMagnitude, 1.434, 0.001);
    EXPECT_NEAR(d->luminosity, std::pow(10.0, 0.4 * (4.772 - d->absoluteMagnitude)), 1e-9);
    EXPECT_NEAR(d->luminosity, 21.7, 0.1);
}

TEST(StarDistanceTest, NoDistanceWithoutAPositiveParallax) {
    // A zero, negative or NaN parallax gives no distance rather than an infinite or meaningless
    // one.
    EXPECT_FALSE(DistanceFromParallax(5.0, 0.0));
    EXPECT_FALSE(DistanceFromParallax(5.0, -1.2));
    EXPECT_FALSE(DistanceFromParallax(5.0, std::nan("")));
}

TEST(ProperMotionTextTest, UnitsOfTheInformationText) {
    // 1 degree per century is 2.4 s of time and 36" per year.
    StarRecord r;
    r.pmRA = static_cast<float>(std::numbers::pi / 180);
    r.pmDec = static_cast<float>(-std::numbers::pi / 180);
    // One degree is 240 s of time or 3600″, and dividing by a century gives 2.4 s and 36″ per
    // year. The sign of pmDec carries through.
    EXPECT_NEAR(ProperMotionRaSecondsPerYear(r), 2.4, 1e-6);
    EXPECT_NEAR(ProperMotionDecArcsecPerYear(r), -36.0, 1e-5);
    r.spectralClass = 'K';
    r.spectralSubclass = '5';
    EXPECT_EQ(SpectralTypeText(r), "K5");
    r.spectralSubclass = 0;
    EXPECT_EQ(SpectralTypeText(r), "K");
    r.spectralClass = 0;
    EXPECT_EQ(SpectralTypeText(r), "");
}

TEST(StarParallaxTest, ScansTheFileForTheStar) {
    TempDir dir;
    Bytes b;
    // Each record is a 32-bit star number followed by a 32-bit float parallax. Star 7 appears
    // twice.
    b.U32(7).F32(12.5f).U32(3).F32(379.21f).U32(7).F32(99.0f);
    const auto path = dir.Write("parallaxe.data", b.data);
    EXPECT_FLOAT_EQ(*StarParallaxIn(path, 3), 379.21f);
    EXPECT_FLOAT_EQ(*StarParallaxIn(path, 7), 12.5f);  // the first entry counts
    EXPECT_FALSE(StarParallaxIn(path, 4));
    EXPECT_FALSE(StarParallaxIn(dir.Path() / "absent.data", 3));
    b.U8(1);
    // The extra byte makes the file a partial record long, and then even star 3, which comes
    // earlier in the file, is not returned.
    EXPECT_FALSE(StarParallaxIn(dir.Write("partial.data", b.data), 3));
}

}  // namespace
}  // namespace vantor::catalog
