// The minor-body layer: which bodies it draws and where, their labels and
// tails, and the bound that spares it from computing a million faint ones.
#include "chart/minor_bodies.h"

#include <gtest/gtest.h>

#include "support/data_tree.h"

#include <filesystem>

#include "chart/solar_system.h"
#include "chart/star_marks.h"
#include "chart_fixture.h"
#include "minor/pipeline.h"
#include "minor/state.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/state.h"

namespace vantor::chart::test {
namespace {

namespace fs = std::filesystem;

minor::OrbitDatabase Database(std::vector<minor::OrbitDataDisk> records) {
    minor::OrbitDatabase db;
    db.records = std::move(records);
    return db;
}

class MinorBodyLayer : public ChartTest {
  protected:
    void SetUp() override {
        const fs::path progdir = VANTOR_BUILD_PROGDIR;
        if (!fs::exists(progdir / "Data/Orbits/comets.data") ||
            !fs::exists(progdir / "Data/DE404")) {
            VANTOR_SKIP_WITHOUT_DATA("no generated Data/Orbits or Data/DE404");
        }
        shell::SetProgramDirectory(progdir);
        ASSERT_FALSE(solar::LoadSeriesFiles().has_value());
        minor::DatabaseLoad load = minor::LoadOrbitDatabase(progdir / "Data/Orbits");
        ASSERT_EQ(load.error, "");
        full_ = std::move(load.database);
        saved_ = gMinorBodies;
        gStars.style = 0;
    }
    void TearDown() override {
        gMinorBodies = saved_;
        minor::ReplaceOrbitDatabase({});
    }

    // An equatorial chart of 10° centred on where the body appears.
    ChartContext ContextCentredOn(const minor::OrbitDataDisk& record) {
        astro::InstantContext instant;
        solar::BuildInstantContext(instant, time_, site_);
        solar::BodyState state;
        minor::ComputeOrbitBody(state, record, *minor::PreparedOrbit::Prepare(record), instant);
        gChartMode = ChartMode::Equatorial;
        gChartView.equatorialLongitude = state.rightAscension;
        gChartView.equatorialLatitude = state.declination;
        gChartView.equatorialField = 10 * astro::kDegreesToRadians;
        ChartContext ctx = MakeContext(800, 600);
        solar::BuildInstantContext(instant_, time_, site_);
        return ctx;
    }
    const minor::OrbitDataDisk& Named(std::string_view name) const {
        return full_.records.at(minor::FindMinorBody(full_, name).value());
    }

    minor::OrbitDatabase full_;
    MinorBodySettings saved_;
};

TEST_F(MinorBodyLayer, DrawsAndLabelsTheBodiesWithinTheLimit) {
    // Vesta in March 2024 (about magnitude 8) and a copy of it 25
    // magnitudes fainter at the same place.
    minor::OrbitDataDisk vesta = Named("Vesta");
    minor::OrbitDataDisk faint = vesta;
    faint.absMag100 += 2500;
    faint.SetName("faint twin");
    minor::ReplaceOrbitDatabase(Database({vesta, faint}));
    ChartContext ctx = ContextCentredOn(vesta);
    gMinorBodies.magnitudeLimit = 12;
    ASSERT_TRUE(DrawMinorBodies(ctx));
    ASSERT_EQ(gPositions.minorBodies.size(), 2u);
    EXPECT_NEAR(gPositions.minorBodies[0].x, 400, 2);
    EXPECT_NEAR(gPositions.minorBodies[0].y, 300, 2);
    EXPECT_EQ(gPositions.minorBodies[1], kOffChart);
    ASSERT_EQ(Raster().texts.size(), 1u);
    EXPECT_EQ(Raster().texts[0].text, "4 Vesta");
    EXPECT_EQ(Raster().texts[0].pen, PalettePen(kSlotMinorBodyLabels));
    EXPECT_EQ(FindNearestObject(gPositions, {}, 405, 305),
              (solar::ObjectRef{solar::ObjectKind::MinorBody, 0}));

    // Below the limit nothing is drawn.
    gMinorBodies.magnitudeLimit = 5;
    ChartContext again = ContextCentredOn(vesta);
    ASSERT_TRUE(DrawMinorBodies(again));
    EXPECT_EQ(gPositions.minorBodies[0], kOffChart);
    EXPECT_TRUE(Raster().discs.empty());
}

// In the disc styles a body looks like a star of its magnitude, not like a
// star far fainter: Vesta at magnitude 8 in a 10° field is a white disc,
// not a near-black dot beside its label.
TEST_F(MinorBodyLayer, ABodyIsDrawnLikeAStarOfItsMagnitude) {
    const minor::OrbitDataDisk vesta = Named("Vesta");
    minor::ReplaceOrbitDatabase(Database({vesta}));
    gStars.style = 3;
    ChartContext ctx = ContextCentredOn(vesta);
    ASSERT_TRUE(DrawMinorBodies(ctx));
    ASSERT_EQ(Raster().discs.size(), 1u);
    const auto body = Raster().discs[0];

    solar::BodyState state;
    minor::ComputeOrbitBody(state, vesta, *minor::PreparedOrbit::Prepare(vesta), instant_);
    Raster().discs.clear();
    ASSERT_TRUE(DrawStarMark(ctx, {true, body.x, body.y}, state.magnitude, -1));
    ASSERT_EQ(Raster().discs.size(), 1u);
    EXPECT_EQ(body.pen, Raster().discs[0].pen) << "magnitude " << state.magnitude;
    EXPECT_EQ(body.radius, Raster().discs[0].radius);
}

TEST_F(MinorBodyLayer, AnUndefinedMagnitudeIsNeverDrawn) {
    // G = 4 in asteroid form: the phase law has no value beyond about 141°
    // of phase; such a body near the Sun's direction is not drawn, and
    // nothing else goes wrong.
    minor::OrbitDataDisk odd = Named("Vesta");
    odd.slope100 = 400;
    minor::ReplaceOrbitDatabase(Database({odd}));
    ChartContext ctx = ContextCentredOn(odd);
    gMinorBodies.magnitudeLimit = 40;
    ASSERT_TRUE(DrawMinorBodies(ctx));
    astro::InstantContext instant;
    solar::BuildInstantContext(instant, time_, site_);
    solar::BodyState state;
    minor::ComputeOrbitBody(state, odd, *minor::PreparedOrbit::Prepare(odd), instant);
    EXPECT_EQ(std::isfinite(state.magnitude), gPositions.minorBodies[0] != kOffChart);
}

TEST_F(MinorBodyLayer, CometsGetATailAwayFromTheSun) {
    const minor::OrbitDataDisk encke = Named("2P/Encke");
    minor::ReplaceOrbitDatabase(Database({encke}));
    time_.SetDateTime(1, 10, 2023, 4, 0, 0);  // three weeks before perihelion
    ChartContext ctx = ContextCentredOn(encke);
    gMinorBodies.magnitudeLimit = 20;
    ASSERT_TRUE(DrawMinorBodies(ctx));
    ASSERT_NE(gPositions.minorBodies[0], kOffChart);
    ASSERT_FALSE(Raster().lines.empty());
    // The tail's direction against the direction of the Sun on the chart.
    astro::InstantContext instant;
    solar::BodyState sun;
    solar::BuildInstantContext(instant, time_, site_, &sun);
    const Projection s = ProjectToChart(ctx, sun);
    const auto& tail = Raster().lines[1];  // the middle stroke
    const double tx = tail.x1 - tail.x0, ty = tail.y1 - tail.y0;
    const double sx = s.x - gPositions.minorBodies[0].x, sy = s.y - gPositions.minorBodies[0].y;
    EXPECT_LT(tx * sx + ty * sy, 0.0) << "the tail points towards the Sun";
}

TEST_F(MinorBodyLayer, TheBoundNeverHidesABodyThatIsBrighter) {
    // Every body of the starting database at four instants over two years:
    // the magnitude the pipeline gives is never brighter than the bound the
    // layer skips by.
    std::size_t checked = 0;
    for (const int month : {1, 7}) {
        for (const int year : {2024, 2025}) {
            astro::CivilTime t;
            t.SetDateTime(1, month, year, 0, 0, 0);
            astro::InstantContext instant;
            solar::BuildInstantContext(instant, t, site_);
            for (const minor::OrbitDataDisk& r : full_.records) {
                const auto orbit = minor::PreparedOrbit::Prepare(r);
                if (!orbit) continue;
                solar::BodyState state;
                minor::ComputeOrbitBody(state, r, *orbit, instant);
                if (!std::isfinite(state.magnitude)) continue;
                ++checked;
                ASSERT_GE(state.magnitude, BrightestPossibleMagnitude(r) - 1e-4) << r.Name();
            }
        }
    }
    EXPECT_GT(checked, 30000u);
}

}  // namespace
}  // namespace vantor::chart::test
