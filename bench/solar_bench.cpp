// Costs of the solar-system series and position pipelines. The series come
// from the program directory in $VANTOR_PROGDIR, else the build's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "astro/instant_context.h"
#include "astro/settings.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/series_evaluation.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

// The lambda runs once per process: the series load from $VANTOR_PROGDIR when it is set and
// non-empty, else from the build's directory, and a failure is printed once and makes every
// benchmark below skip.
bool SeriesLoaded() {
    static const bool loaded = [] {
        const char* dir = std::getenv("VANTOR_PROGDIR");
        shell::SetProgramDirectory(dir && *dir ? dir : VANTOR_BUILD_PROGDIR);
        if (auto error = LoadSeriesFiles()) {
            std::cerr << error->Message() << " (" << error->detail << ")\n";
            return false;
        }
        return true;
    }();
    return loaded;
}

// An instant in 2024, moved a little each iteration so that nothing is
// computed once and cached by the compiler.
double Centuries(benchmark::State& state) {
    // Iterations() counts the passes already made, so after 1,000,000 of them the instant has
    // moved 0.001 century, about 36.5 days.
    return 0.2427 + 1e-9 * static_cast<double>(state.iterations());
}

void BM_PlanetHeliocentric(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    // Range(0) is cast straight to a PlanetIndex, so each registered value must be a valid index.
    const auto planet = static_cast<PlanetIndex>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(PlanetHeliocentric(planet, Centuries(state)));
}
// One run per PlanetIndex from 0 through kPlanetCount - 1.
BENCHMARK(BM_PlanetHeliocentric)->DenseRange(0, kPlanetCount - 1);

void BM_EarthMoonBarycentre(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    for (auto _ : state) benchmark::DoNotOptimize(EarthMoonBarycentre(Centuries(state)));
}
BENCHMARK(BM_EarthMoonBarycentre);

void BM_MoonGeocentric(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    for (auto _ : state) benchmark::DoNotOptimize(MoonGeocentric(Centuries(state)));
}
BENCHMARK(BM_MoonGeocentric);

astro::CivilTime Clock() {
    astro::CivilTime clock;
    clock.SetDateTime(8, 4, 2024, 18, 0, 0);
    return clock;
}

void BM_BuildInstantContext(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    // Built once before the loop from a fixed clock and a default observer, so each pass repeats
    // identical work and times only the build.
    const astro::CivilTime clock = Clock();
    const astro::Observer site;
    astro::InstantContext context;
    for (auto _ : state) {
        // The same context object is rebuilt every pass; DoNotOptimize keeps the result from being
        // dropped.
        solar::BuildInstantContext(context, clock, site);
        benchmark::DoNotOptimize(context);
    }
}
BENCHMARK(BM_BuildInstantContext);

// A complete apparent place with every correction: two evaluations of the
// planet's series (light time), the reduction and the horizontal place.
void BM_ComputePlanet(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    const astro::CivilTime clock = Clock();
    const astro::Observer site;
    astro::InstantContext context;
    // The context is built once outside the loop, so the timing covers only the body's pipeline
    // and the horizontal place.
    solar::BuildInstantContext(context, clock, site);
    const auto planet = static_cast<PlanetIndex>(state.range(0));
    BodyState body;
    for (auto _ : state) {
        ComputePlanet(body, planet, context);
        FillHorizontal(body, context);
        benchmark::DoNotOptimize(body);
    }
}
// Four PlanetIndex values, each cast by the benchmark from its argument.
BENCHMARK(BM_ComputePlanet)->Arg(0)->Arg(3)->Arg(5)->Arg(8);

void BM_ComputeMoon(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    const astro::CivilTime clock = Clock();
    const astro::Observer site;
    astro::InstantContext context;
    solar::BuildInstantContext(context, clock, site);
    BodyState moon;
    for (auto _ : state) {
        // Recomputes into the same BodyState each pass at the same context.
        ComputeMoon(moon, context);
        benchmark::DoNotOptimize(moon);
    }
}
BENCHMARK(BM_ComputeMoon);

}  // namespace
}  // namespace vantor::solar
