// The chart window's redraw as the user feels it: one keyboard pan step at
// the whole-sky view and its redraw, in a 1600 × 1000 chart area on Qt's
// offscreen platform, with the generated data tree (build/progdir/Data).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "catalog/catalogue.h"
#include "chart/navigation.h"
#include "chart/settings.h"
#include "gui/chart_widget.h"
#include "gui/desktop_state.h"
#include "gui/time_steps.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace {

using vantor::gui::ChartWidget;

bool LoadData() {
    static const bool loaded = [] {
        if (!std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) /
                                     "Data/stars.data"))
            return false;
        vantor::shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        return !vantor::solar::LoadSeriesFiles() && !vantor::catalog::LoadCatalogueFiles() &&
               vantor::shell::OpenMessageCatalogue().ok;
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

BENCHMARK(BM_PanWholeSkyHorizontal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanWholeSkyEquatorial)->Unit(benchmark::kMillisecond);

}  // namespace
