// The chart window's redraw as the user feels it: one keyboard pan step at
// the whole-sky view and its redraw, in a 1600 × 1000 chart area, and one
// frame of time flowing (the instant moves on, the context is rebuilt and
// the chart redrawn) in a 1920 × 1080 chart area, on Qt's offscreen
// platform, with the generated data tree (build/progdir/Data).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "astro/angles.h"
#include "catalog/catalogue.h"
#include "chart/navigation.h"
#include "chart/settings.h"
#include "gui/chart_widget.h"
#include "gui/desktop_state.h"
#include "gui/time_steps.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace {

using vantor::gui::ChartWidget;

bool LoadData() {
    static const bool loaded = [] {
        if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) /
                                     "Data/stars.data"))
            return false;
        vantor::shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        return !vantor::solar::LoadSeriesFiles() && !vantor::solar::LoadSatelliteFiles() &&
               !vantor::catalog::LoadCatalogueFiles() && vantor::shell::OpenMessageCatalogue().ok;
    }();
    return loaded;
}

QApplication& Application() {
    static int argc = 3;
    static char name[] = "desktop_bench", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void PanStep(benchmark::State& state, vantor::chart::ChartMode mode, int code) {
    Application();
    if (!LoadData()) {
        state.SkipWithError("no generated Data/ tree in build/progdir");
        return;
    }
    vantor::gui::ResetObserverToDefaultPlace();
    vantor::gui::gMainTime.SetDateTime(15, 1, 2025, 21, 0, 0);
    vantor::chart::gChartMode = mode;
    vantor::chart::gChartView = {};
    ChartWidget widget;
    widget.resize(1600, 1000);
    widget.show();
    widget.RedrawNow();
    for (auto _ : state) {
        vantor::chart::NavigateChart(code);
        benchmark::DoNotOptimize(widget.RedrawNow());
    }
    state.counters["window_ms"] = widget.LastRedrawMilliseconds();
}

void BM_PanWholeSkyHorizontal(benchmark::State& state) {
    PanStep(state, vantor::chart::ChartMode::Horizontal, vantor::chart::kNavigateRight);
}
void BM_PanWholeSkyEquatorial(benchmark::State& state) {
    PanStep(state, vantor::chart::ChartMode::Equatorial, vantor::chart::kNavigateLeft);
}

// One frame of time flowing at 1 minute per frame (an hour per second at 60
// frames per second), the whole sky or Orion at 40°, tracking nothing; the
// figure of merit is frames per second (goal: 30).
void TimeFlowFrame(benchmark::State& state, vantor::chart::ChartMode mode, double fieldDeg) {
    Application();
    if (!LoadData()) {
        state.SkipWithError("no generated Data/ tree in build/progdir");
        return;
    }
    vantor::gui::ResetObserverToDefaultPlace();
    vantor::gui::gMainTime.SetDateTime(15, 1, 2025, 21, 0, 0);
    vantor::chart::gChartMode = mode;
    vantor::chart::gChartView = {};
    vantor::chart::gChartView.equatorialLongitude = 83.8 * vantor::astro::kDegreesToRadians;
    vantor::chart::gChartView.equatorialField = fieldDeg * vantor::astro::kDegreesToRadians;
    vantor::chart::gChartView.horizontalField = fieldDeg * vantor::astro::kDegreesToRadians;
    ChartWidget widget;
    widget.resize(1920, 1080);
    widget.show();
    widget.RedrawNow();
    const double start = vantor::gui::gMainTime.julianDay();
    int frame = 0;
    for (auto _ : state) {
        vantor::gui::gMainTime.SetJulianDay(start + (++frame) / 1440.0);
        benchmark::DoNotOptimize(widget.RedrawNow());
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TimeFlowFrameWholeSky(benchmark::State& state) {
    TimeFlowFrame(state, vantor::chart::ChartMode::Horizontal, 180.0);
}
void BM_TimeFlowFrameOrion40(benchmark::State& state) {
    TimeFlowFrame(state, vantor::chart::ChartMode::Equatorial, 40.0);
}

BENCHMARK(BM_PanWholeSkyHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeFlowFrameWholeSky)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeFlowFrameOrion40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanWholeSkyEquatorial)->Unit(benchmark::kMillisecond);

}  // namespace
