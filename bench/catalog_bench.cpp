// The catalogue's share of start-up, the deep pass of the chart over every
// star record, a narrow field read from the zone files, and the per-star
// work of the drawing. Runs on the generated data tree of the build.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "astro/instant_context.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/constellation_identification.h"
#include "catalog/star_position.h"
#include "catalog/zone_file.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/state.h"

namespace vantor::catalog {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

bool UseGeneratedTree(benchmark::State& state) {
    const std::filesystem::path progdir = VANTOR_BUILD_PROGDIR;
    if (!std::filesystem::exists(progdir / "Data/stars.data")) {
        state.SkipWithError("no generated data tree in the build's program directory");
        return false;
    }
    shell::SetProgramDirectory(progdir);
    return true;
}

bool LoadOnce(benchmark::State& state) {
    if (!UseGeneratedTree(state)) return false;
    if (Catalogue().loaded) return true;
    if (const auto error = LoadCatalogueFiles()) {
        state.SkipWithError(error->Message().c_str());
        return false;
    }
    return true;
}

// Everything the start-up loads for the catalogues: named stars and display
// names, the star file opened, boundaries, Milky Way, figures.
void BM_LoadCatalogueFiles(benchmark::State& state) {
    if (!UseGeneratedTree(state)) return;
    for (auto _ : state) {
        if (const auto error = LoadCatalogueFiles()) {
            state.SkipWithError(error->Message().c_str());
            return;
        }
        benchmark::DoNotOptimize(Catalogue().named.namedStars.data());
    }
}
BENCHMARK(BM_LoadCatalogueFiles)->Unit(benchmark::kMillisecond);

// The deepest drawing pass: every record through the block cache, which
// starts empty (as after the low-memory handler) or holds every block.
void BM_ScanAllStarsColdCache(benchmark::State& state) {
    if (!LoadOnce(state)) return;
    for (auto _ : state) {
        ReleaseStarBlocks();
        long faint = 0;
        for (size_t i = 0, n = StarCount(); i < n; ++i) faint += StarBlockRecord(i)->mag10 > 100;
        benchmark::DoNotOptimize(faint);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(StarCount()));
}
BENCHMARK(BM_ScanAllStarsColdCache)->Unit(benchmark::kMillisecond);

void BM_ScanAllStarsWarmCache(benchmark::State& state) {
    if (!LoadOnce(state)) return;
    for (auto _ : state) {
        long faint = 0;
        for (size_t i = 0, n = StarCount(); i < n; ++i) faint += StarBlockRecord(i)->mag10 > 100;
        benchmark::DoNotOptimize(faint);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(StarCount()));
}
BENCHMARK(BM_ScanAllStarsWarmCache)->Unit(benchmark::kMillisecond);

// A 5-degree field in the densest part of the sky (Sagittarius, RA 272.5,
// Dec -27.5, straddling zone and sector boundaries): the four sectors it
// touches, each zone file opened once.
void ReadField(benchmark::State& state, ZoneFamily family) {
    if (!UseGeneratedTree(state)) return;
    const double ra = 272.5 * kDegree, dec = -27.5 * kDegree, half = 2.5 * kDegree;
    std::vector<uint8_t> buffer;
    size_t records = 0;
    for (auto _ : state) {
        records = 0;
        for (int z = ZoneOfDeclination(dec - half); z <= ZoneOfDeclination(dec + half); ++z) {
            auto file = ZoneFile::Open(family, z);
            if (!file) {
                state.SkipWithError("zone file missing");
                return;
            }
            for (int s = SectorOfRightAscension(ra - half); s <= SectorOfRightAscension(ra + half);
                 ++s) {
                records += file->ReadSector(s, buffer);
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["records"] = double(records);
}
void BM_ReadZoneSectorsMain(benchmark::State& state) {
    ReadField(state, ZoneFamily::Main);
}
void BM_ReadZoneSectorsTycho(benchmark::State& state) {
    ReadField(state, ZoneFamily::Tycho);
}
BENCHMARK(BM_ReadZoneSectorsMain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadZoneSectorsTycho)->Unit(benchmark::kMicrosecond);

// One star's apparent place with every correction, as the chart does it
// for each star it draws.
void BM_StarToBodyState(benchmark::State& state) {
    if (!LoadOnce(state)) return;
    if (solar::LoadSeriesFiles()) {
        state.SkipWithError("no series files");
        return;
    }
    astro::CivilTime civil;
    civil.SetDateTime(1, 6, 2030, 22, 0, 0);
    astro::Observer observer;
    astro::InstantContext context;
    solar::BuildInstantContext(context, civil, observer);
    solar::BodyState body;
    body.context = &context;
    size_t i = 0;
    for (auto _ : state) {
        StarToBodyState(body, *StarBlockRecord(i++ % 100000));
        benchmark::DoNotOptimize(body.rightAscension);
    }
}
BENCHMARK(BM_StarToBodyState);

void BM_ConstellationAt(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const double dec = std::asin(std::fmod(i * 0.618034, 2.0) - 1.0);
        benchmark::DoNotOptimize(
            ConstellationAt(dec, std::fmod(i * 2.39996, 2 * std::numbers::pi), 0.24));
        ++i;
    }
}
BENCHMARK(BM_ConstellationAt);

}  // namespace
}  // namespace vantor::catalog
