// Shared set-up of the chart tests: the chart's and the corrections'
// global settings are saved before each test and restored after it, and a
// context can be built for a chart of a given size, frame, centre and field
// at a fixed instant and site.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "astro/instant_context.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "chart/context.h"
#include "chart/positions.h"
#include "chart/settings.h"
#include "chart/star_frame.h"
#include "recording_raster.h"

namespace vantor::chart::test {

class ChartTest : public ::testing::Test {
  protected:
    ChartTest()
        : mode_(gChartMode),
          view_(gChartView),
          orientation_(gOrientation),
          colours_(gColours),
          stars_(gStars),
          grids_(gGrids),
          constellations_(gConstellations),
          solar_(gSolarSystem),
          labels_(gLabels),
          options_(gChartOptions),
          sky_(gSky),
          corrections_(astro::gCorrections) {
        // 2024-03-15 21:30 UT at 48° N, 11° E.
        time_.SetDateTime(15, 3, 2024, 21, 30, 0);
        SetObserverLatitude(site_, 48.0 * astro::kDegreesToRadians);
        SetObserverLongitude(site_, 11.0 * astro::kDegreesToRadians);
        SetObserverHeight(site_, 500);
    }
    ~ChartTest() override {
        gChartMode = mode_;
        gChartView = view_;
        gOrientation = orientation_;
        gColours = colours_;
        gStars = stars_;
        gGrids = grids_;
        gConstellations = constellations_;
        gSolarSystem = solar_;
        gLabels = labels_;
        gChartOptions = options_;
        gSky = sky_;
        astro::gCorrections = corrections_;
        gPositions = PositionCaches{};
    }

    // A context for the current settings on a raster of the given size,
    // with the instant built and the star frame ready.
    ChartContext MakeContext(int width, int height) {
        raster_ = std::make_unique<RecordingRaster>(width, height);
        astro::BuildInstantContext(instant_, time_, site_);
        ChartContext ctx = BuildChartContext(raster_.get(), {0, 0, width, height}, 1.0, 1920, 1080);
        ctx.instant = &instant_;
        BuildStarFrame(ctx);
        return ctx;
    }
    RecordingRaster& Raster() { return *raster_; }

    astro::CivilTime time_;
    astro::Observer site_;
    astro::InstantContext instant_;
    std::unique_ptr<RecordingRaster> raster_;

  private:
    ChartMode mode_;
    ChartView view_;
    OrientationSettings orientation_;
    ColourSettings colours_;
    StarSettings stars_;
    GridSettings grids_;
    ConstellationSettings constellations_;
    SolarSystemSettings solar_;
    LabelSettings labels_;
    ChartOptions options_;
    SkySettings sky_;
    astro::CorrectionSettings corrections_;
};

}  // namespace vantor::chart::test
