// Redraws at 1920×1080 with every satellite and the textured globes, on the
// real data tree: Jupiter in a 3′ field with its moons and their shadows,
// Saturn and its rings in a 2′ field, the Moon filling a 40′ field, and the
// whole sky with all 65 satellites computed. Each is measured side by side
// with the same redraw without textures and satellites (plain discs), the
// peer the ratio is taken against.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <iostream>

#include "astro/angles.h"
#include "astro/observer.h"
#include "astro/time.h"
#include "catalog/catalogue.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "gui/qt_raster.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::chart {
namespace {

// The redraw target and the QImage share these dimensions.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

bool Setup() {
    static int argc = 3;
    static char name[] = "globe_bench", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication app(argc, argv);
    shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
    shell::OpenMessageCatalogue();
    // Unlike the chart benchmark, satellite files are loaded too. || stops at the first loader
    // that returns an error.
    if (solar::LoadSeriesFiles() || catalog::LoadCatalogueFiles() || solar::LoadSatelliteFiles()) {
        std::cerr << "globe_bench needs the generated data tree in " VANTOR_BUILD_PROGDIR "\n";
        return false;
    }
    return true;
}

bool Ready() {
    // Setup runs once; a failure is remembered and every later call skips.
    static const bool ready = Setup();
    return ready;
}

enum class Target { Jupiter, Saturn, Moon, WholeSky };

// globes turns textures and moons with satellites on or off together, so each Plain run is the
// same scene without both.
void Redraw(benchmark::State& state, Target target, bool globes) {
    if (!Ready()) {
        state.SkipWithError("no data tree");
        return;
    }
    astro::CivilTime time;
    time.SetDateTime(10, 1, 2026, 21, 0, 0);
    astro::Observer site;
    SetObserverLatitude(site, 48 * astro::kDegreesToRadians);
    SetObserverLongitude(site, 11 * astro::kDegreesToRadians);
    gChartMode = ChartMode::Equatorial;
    gChartView = {};
    gStars.style = 1;
    gSolarSystem.textures = globes;
    gSolarSystem.moonAndSatellites = globes;
    // Degrees. The whole sky keeps the default centre of the reset view.
    double field = 180;
    if (target != Target::WholeSky) {
        // This context is used only to find where to centre, before timing starts. The body's
        // right ascension and declination become the view centre, so the target sits at the middle
        // of the field.
        astro::InstantContext context;
        solar::BuildInstantContext(context, time, site);
        solar::BodyState body;
        if (target == Target::Moon) {
            solar::ComputeMoon(body, context);
            // 40/60 ≈ 0.667°, a 40′ field.
            field = 40.0 / 60;
        } else {
            solar::ComputePlanet(body,
                                 target == Target::Jupiter ? solar::PlanetIndex::Jupiter
                                                           : solar::PlanetIndex::Saturn,
                                 context);
            // 3/60 = 0.05° for Jupiter and 2/60 ≈ 0.0333° for Saturn.
            field = target == Target::Jupiter ? 3.0 / 60 : 2.0 / 60;
        }
        gChartView.equatorialLongitude = body.rightAscension;
        gChartView.equatorialLatitude = body.declination;
    }
    // Converted to radians; for example, 0.05° for Jupiter becomes about 8.73e-4.
    gChartView.equatorialField = field * astro::kDegreesToRadians;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    NeverStop never;
    gui::QtRaster qt(image);
    // Only the Qt raster is used here, so every case includes the painting.
    const ChartTarget chart{&qt, {0, 0, kWidth, kHeight}, 1.0, kWidth, kHeight};
    for (auto _ : state) {
        const RedrawResult r = RedrawChart(chart, time, site, never);
        benchmark::DoNotOptimize(r);
    }
    // After timing, this is set back to true whatever globes was.
    gSolarSystem.moonAndSatellites = true;
}

void BM_JupiterField3ArcminGlobes(benchmark::State& s) {
    Redraw(s, Target::Jupiter, true);
}
void BM_JupiterField3ArcminPlain(benchmark::State& s) {
    Redraw(s, Target::Jupiter, false);
}
void BM_SaturnField2ArcminGlobes(benchmark::State& s) {
    Redraw(s, Target::Saturn, true);
}
void BM_SaturnField2ArcminPlain(benchmark::State& s) {
    Redraw(s, Target::Saturn, false);
}
void BM_MoonField40ArcminGlobes(benchmark::State& s) {
    Redraw(s, Target::Moon, true);
}
void BM_MoonField40ArcminPlain(benchmark::State& s) {
    Redraw(s, Target::Moon, false);
}
void BM_WholeSkyAllSatellitesGlobes(benchmark::State& s) {
    Redraw(s, Target::WholeSky, true);
}
void BM_WholeSkyAllSatellitesPlain(benchmark::State& s) {
    Redraw(s, Target::WholeSky, false);
}

// Each Globes case is registered just before its Plain twin, so the two run back to back.
BENCHMARK(BM_JupiterField3ArcminGlobes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JupiterField3ArcminPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaturnField2ArcminGlobes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaturnField2ArcminPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonField40ArcminGlobes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonField40ArcminPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyAllSatellitesGlobes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyAllSatellitesPlain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor::chart
