// The columns of the ephemeris table: which apply to an object and an
// observer, and the distance, size and event-time texts.
#include "tables/columns.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantor::tables {
namespace {

using solar::ObjectKind;
using solar::ObjectRef;

struct AvailabilityCase {
    std::string name;
    ObjectRef object;
    solar::ObserverBody observer;
    std::vector<int> kept;  // every other column is left out
};

void PrintTo(const AvailabilityCase& c, std::ostream* os) {
    *os << c.name;
}

class Availability : public ::testing::TestWithParam<AvailabilityCase> {};

TEST_P(Availability, KeepsExactlyTheColumnsThatApply) {
    const AvailabilityCase& c = GetParam();
    const ColumnSet set = AvailableColumns(c.object, c.observer);
    std::vector<int> kept;
    for (int k = 0; k < kColumnCount; ++k) {
        if (set[static_cast<size_t>(k)]) kept.push_back(k);
    }
    EXPECT_EQ(kept, c.kept);
}

constexpr solar::ObserverBody kOnEarth = solar::kObserverOnEarth;
constexpr solar::ObserverBody kOnMars{ObjectKind::Planet, 3};
constexpr solar::ObserverBody kOnSun{ObjectKind::Sun, 0};

INSTANTIATE_TEST_SUITE_P(
    Tables, Availability,
    ::testing::Values(
        // Twilight belongs to the Sun; a Moon table on the Earth drops 19 and 23.
        AvailabilityCase{
            "MoonFromEarth", {ObjectKind::Moon, 0}, kOnEarth, {0,  1,  2,  3,  4,  5,  6,  7,
                                                               8,  9,  10, 11, 12, 13, 14, 15,
                                                               16, 17, 18, 20, 21, 22}},
        // The Sun has no heliocentric place, and keeps its twilight.
        AvailabilityCase{
            "SunFromEarth", {ObjectKind::Sun, 0}, kOnEarth, {0,  1,  2,  3,  4,  7,  8,
                                                             9,  10, 11, 12, 14, 15, 16,
                                                             17, 18, 19, 20, 21, 22, 23}},
        // A star: no distances, phase or size.
        AvailabilityCase{"StarFromEarth",
                         {ObjectKind::Star, 12},
                         kOnEarth,
                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 20, 21, 22}},
        AvailabilityCase{"DeepSkyFromEarth",
                         {ObjectKind::DeepSky, 7},
                         kOnEarth,
                         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 20, 21, 22}},
        // Seen from Mars, Jupiter keeps date, times, heliocentric columns,
        // distances, elongation, phase angle, magnitude and diameter only.
        AvailabilityCase{"JupiterFromMars",
                         {ObjectKind::Planet, 4},
                         kOnMars,
                         {0, 1, 2, 3, 5, 6, 13, 14, 15, 16, 17, 18}},
        AvailabilityCase{
            "JupiterFromTheSun", {ObjectKind::Planet, 4}, kOnSun, {0, 1, 2, 3, 5, 6, 13, 17, 18}},
        // The body under the observer's feet: its date and its place around the Sun.
        AvailabilityCase{"MarsFromMars", {ObjectKind::Planet, 3}, kOnMars, {0, 1, 2, 3, 5, 6, 13}},
        AvailabilityCase{
            "EarthFromEarth", {ObjectKind::Planet, 2}, kOnEarth, {0, 1, 2, 3, 5, 6, 13}}),
    [](const auto& info) { return info.param.name; });

TEST(DistanceText, KilometresOrMilesBelowTenMillionKilometresAstronomicalUnitsAbove) {
    // 0.05 AU = 7,479,893.5 km, truncated; / 1.609 = 4,648,784.0 mi.
    EXPECT_EQ(DistanceText(0.05, DistanceUnit::Kilometres, "AU"), "  7479893 km");
    EXPECT_EQ(DistanceText(0.05, DistanceUnit::Miles, "AU"), "  4648784 mi");
    EXPECT_EQ(DistanceText(1.5, DistanceUnit::Kilometres, "AU"), "  1.50000 AU");
    EXPECT_EQ(DistanceText(0.07, DistanceUnit::Kilometres, "AU"), "  0.07000 AU");
}

TEST(SizeText, ArcsecondsArcminutesOrDegrees) {
    const double arcsecond = 1.0 / 206264.806;
    EXPECT_EQ(SizeText(50 * arcsecond), " 50.0\"");
    EXPECT_EQ(SizeText(31 * 60 * arcsecond), " 31.0'");
    EXPECT_EQ(SizeText(2.1 * 3600 * arcsecond), "  2.1°");
}

TEST(EventTimeText, MinutesOfTheDayOrNoEvent) {
    EXPECT_EQ(EventTimeText(0), "00:00");
    EXPECT_EQ(EventTimeText(754), "12:34");
    EXPECT_EQ(EventTimeText(1439), "23:59");
    EXPECT_EQ(EventTimeText(1440), "--:--");
    EXPECT_EQ(EventTimeText(60000), "--:--");
}

TEST(ColumnNames, ByNameOrKindNumber) {
    EXPECT_EQ(ColumnNamed("ra"), Column::RightAscension);
    EXPECT_EQ(ColumnNamed("twilight_end"), Column::TwilightEnd);
    EXPECT_EQ(ColumnNamed("0"), Column::Date);
    EXPECT_EQ(ColumnNamed("23"), Column::TwilightEnd);
    for (const char* bad : {"24", "-1", "RA", "", "9x", "right ascension"}) {
        EXPECT_FALSE(ColumnNamed(bad).has_value()) << bad;
    }
    for (int k = 0; k < kColumnCount; ++k) {
        EXPECT_EQ(ColumnNamed(ColumnName(static_cast<Column>(k))), static_cast<Column>(k));
    }
}

}  // namespace
}  // namespace vantor::tables
