// Chart redraws at 1920×1080 on the real data tree (build/progdir/Data):
// the whole sky to magnitudes 6 and 8 with every layer, and a 10° field from
// the zone files to magnitude 11; each painted into a QImage by the Qt
// raster, and the whole sky once more into a raster that draws nothing, to
// tell the chart's own work from the painting.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <iostream>

#include "astro/angles.h"
#include "astro/observer.h"
#include "astro/time.h"
#include "catalog/catalogue.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "gui/qt_raster.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::chart {
namespace {

// Both the QImage and NullRaster report this size, so the painted and unpainted runs lay out the
// same chart.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A target that accepts every primitive and draws nothing.
class NullRaster final : public Raster {
  public:
    int Width() const override { return kWidth; }
    int Height() const override { return kHeight; }
    void SetColours(std::span<const Rgb>) override {}
    void SetClip(const Rect&) override {}
    void SetPen(int) override {}
    void SetDrawMode(DrawMode) override {}
    void SetLineWidth(double) override {}
    void Clear(int) override {}
    void WritePixel(int, int) override {}
    // Always returns a default Rgb, because nothing is ever written.
    Rgb ReadPixel(int, int) const override { return {}; }
    void WritePixelColour(int, int, Rgb) override {}
    void DrawLine(int, int, int, int) override {}
    void FillEllipse(int, int, int, int) override {}
    void DrawEllipse(int, int, int, int) override {}
    void FillRect(const Rect&) override {}
    void FillPolygon(std::span<const PointF>) override {}
    // Reports success for every font, so no font fallback path runs.
    bool SetFont(const FontSpec&) override { return true; }
    // Gives 6 pixels per byte and a fixed height of 12, so label placement still does its work
    // with nonzero sizes; for example, a 5-byte name measures 30 pixels.
    int TextWidth(std::string_view text) override { return 6 * int(text.size()); }
    int FontHeight() override { return 12; }
    void DrawText(int, int, std::string_view) override {}
    SpriteSheetInfo SpriteSheet() const override { return {}; }
    void CopySpriteCell(int, int, int, int) override {}
    void InvertColours(const Rect&) override {}
};

// argc, argv and the application are static because Qt requires argc and argv to outlive the
// QGuiApplication. "-platform offscreen" lets it run without a display. Returns false when either
// loader returns a truthy error; because of ||, the catalogue is not loaded if the series load
// fails.
bool Setup() {
    static int argc = 3;
    static char name[] = "chart_bench", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    static QGuiApplication app(argc, argv);
    shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
    shell::OpenMessageCatalogue();
    if (solar::LoadSeriesFiles() || catalog::LoadCatalogueFiles()) {
        std::cerr << "chart_bench needs the generated data tree in " VANTOR_BUILD_PROGDIR "\n";
        return false;
    }
    return true;
}

bool Ready() {
    // The function-local static runs Setup once, on the first call. Later calls return the stored
    // result, including a failure.
    static const bool ready = Setup();
    return ready;
}

// Aggregate order matters for the brace initialisers below: mode, centre longitude and latitude in
// degrees, field in degrees, then magnitude limit.
struct Scene {
    ChartMode mode;
    double centreLongitude, centreLatitude, fieldDegrees;
    int magnitudeLimit;
    // The deep-sky layer: on with its default limit and count, or to
    // magnitude 10 with the largest count (500 objects), or off.
    enum class DeepSky { Default, ToMagnitude10, Off } deepSky = DeepSky::Default;
};

// Every setting lives in a global. Each benchmark therefore calls Configure before timing, so an
// earlier scene's values cannot carry over.
void Configure(const Scene& scene) {
    gChartMode = scene.mode;
    // The view is reset first, so the centre written below is its only change from the defaults.
    gChartView = {};
    gStars.style = 1;
    gStars.occupancy = true;
    // The same limit is used for both the wide-field and narrow-field cases.
    gStars.wideFieldLimit = gStars.narrowFieldLimit = scene.magnitudeLimit;
    gGrids.grid = scene.mode == ChartMode::Equatorial ? GridType::Equatorial : GridType::Horizontal;
    gGrids.spacing = 15;
    gConstellations.boundaries = true;
    gDeepSky = DeepSkySettings{};
    gDeepSky.objectsOn = scene.deepSky != Scene::DeepSky::Off;
    // Default keeps the settings reset above. ToMagnitude10 changes only countSetting, and Off
    // only turns the objects off.
    if (scene.deepSky == Scene::DeepSky::ToMagnitude10) gDeepSky.countSetting = 50;
    // f points into gChartView, so these writes set the centre and field of the frame the chart
    // uses; for example, a field of 180 becomes π radians.
    const FrameView f = FrameFields(gChartView, CurrentFrame());
    *f.longitude = scene.centreLongitude * astro::kDegreesToRadians;
    *f.latitude = scene.centreLatitude * astro::kDegreesToRadians;
    *f.field = scene.fieldDegrees * astro::kDegreesToRadians;
}

void Redraw(benchmark::State& state, const Scene& scene, bool paint) {
    if (!Ready()) {
        state.SkipWithError("no data tree");
        return;
    }
    Configure(scene);
    astro::CivilTime time;
    time.SetDateTime(15, 3, 2024, 21, 30, 0);
    astro::Observer site;
    SetObserverLatitude(site, 48 * astro::kDegreesToRadians);
    SetObserverLongitude(site, 11 * astro::kDegreesToRadians);
    // Built even when paint is false, because the QtRaster below is always constructed.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    NeverStop never;
    NullRaster null;
    gui::QtRaster qt(image);
    // paint picks the target while everything else stays the same, so the two runs differ only in
    // drawing cost.
    Raster* raster = paint ? static_cast<Raster*>(&qt) : &null;
    const ChartTarget target{raster, {0, 0, kWidth, kHeight}, 1.0, kWidth, kHeight};
    for (auto _ : state) {
        // Time and site are identical on every iteration, so each iteration redraws the same
        // chart.
        const RedrawResult r = RedrawChart(target, time, site, never);
        benchmark::DoNotOptimize(r);
    }
    // Read after the loop, so the counters describe the last redraw's positions and are not totals
    // over all iterations.
    size_t drawn = 0;
    for (const auto& p : gPositions.stars) drawn += p.Drawn();
    state.counters["stars"] = double(drawn);
    size_t deepSky = 0;
    for (const auto& p : gPositions.deepSky) deepSky += p.Drawn();
    state.counters["deep_sky"] = double(deepSky);
}

// Horizontal whole-sky scenes are centred at latitude 90 with a 180° field. The zone scene is an
// equatorial 10° field at RA 83.8°, Dec -5.4°, to magnitude 11.
const Scene kWholeSky6{ChartMode::Horizontal, 0, 90, 180, 6};
const Scene kWholeSky8{ChartMode::Horizontal, 0, 90, 180, 8};
const Scene kZoneField11{ChartMode::Equatorial, 83.8, -5.4, 10, 11};

void BM_WholeSkyMag6(benchmark::State& state) {
    Redraw(state, kWholeSky6, true);
}
void BM_WholeSkyMag6NoPainting(benchmark::State& state) {
    Redraw(state, kWholeSky6, false);
}
void BM_WholeSkyMag8(benchmark::State& state) {
    Redraw(state, kWholeSky8, true);
}
void BM_ZoneField10DegreesMag11(benchmark::State& state) {
    Redraw(state, kZoneField11, true);
}
void BM_WholeSkyMag6Equatorial(benchmark::State& state) {
    Redraw(state, {ChartMode::Equatorial, 0, 0, 180, 6}, true);
}

// The whole sky with the deep-sky objects to magnitude 10 beside the same
// chart without them, measured side by side.
void BM_WholeSkyMag6DeepSkyMag10(benchmark::State& state) {
    // Matches kWholeSky6 except for the deep-sky setting, as does the next scene.
    Redraw(state, {ChartMode::Horizontal, 0, 90, 180, 6, Scene::DeepSky::ToMagnitude10}, true);
}
void BM_WholeSkyMag6WithoutDeepSky(benchmark::State& state) {
    Redraw(state, {ChartMode::Horizontal, 0, 90, 180, 6, Scene::DeepSky::Off}, true);
}

// Registration sets the run order, so the deep-sky pair runs back to back, ahead of the rest.
BENCHMARK(BM_WholeSkyMag6DeepSkyMag10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyMag6WithoutDeepSky)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyMag6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyMag6NoPainting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyMag6Equatorial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSkyMag8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneField10DegreesMag11)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor::chart
