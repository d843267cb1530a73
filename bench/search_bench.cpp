// The search box's latency on the real data tree: one query over every
// provider (about 3,800 named stars, 141,000 deep-sky keys, the bodies, and
// the cross-index for catalogue numbers) as the text grows key by key,
// beside the plain substring scan of the named stars alone.
#include <benchmark/benchmark.h>

#include <iostream>

#include "catalog/catalogue.h"
#include "search/search.h"
#include "shell/progdir.h"

namespace vantor::search {
namespace {

bool Ready() {
    static const bool ready = [] {
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        if (catalog::LoadCatalogueFiles()) {
            std::cerr << "search_bench needs the generated data tree in " VANTOR_BUILD_PROGDIR "\n";
            return false;
        }
        RegisterStandardProviders();
        SearchObjects("warm up");  // builds the providers' keys once
        return true;
    }();
    return ready;
}

void BM_SearchObjects(benchmark::State& state, const char* text) {
    if (!Ready()) {
        state.SkipWithError("no data tree");
        return;
    }
    size_t hits = 0;
    for (auto _ : state) {
        const auto results = SearchObjects(text, 50);
        hits = results.size();
        benchmark::DoNotOptimize(results);
    }
    state.counters["hits"] = double(hits);
}

void BM_SearchNamedStarsAlone(benchmark::State& state) {
    if (!Ready()) {
        state.SkipWithError("no data tree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(catalog::SearchNamedStars("Sir"));
}

BENCHMARK_CAPTURE(BM_SearchObjects, m, "m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchObjects, m3, "m3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchObjects, m31, "m 31")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchObjects, sirius, "Sirius")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchObjects, hd48915, "HD 48915")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNamedStarsAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor::search
