// The ephemeris table's cost against what its rows must compute anyway: a
// 10,000-row table of the Moon with every column (text, as written to a
// file) beside the bare pipeline at the same 10,000 instants (instant
// context, the Moon, altitude and azimuth) and the day's events once per
// day. The table should cost no more than those; the difference is the
// table's own share (instants, texts, sink). The series come from the
// program directory in $VANTOR_PROGDIR, else the build's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "astro/settings.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/state.h"
#include "tables/day_events.h"
#include "tables/ephemeris_table.h"
#include "tables/objects.h"

namespace vantor::tables {
namespace {

constexpr unsigned kRows = 10000;

bool Ready() {
    static const bool ready = [] {
        const char* dir = std::getenv("VANTOR_PROGDIR");
        shell::SetProgramDirectory(dir && *dir ? dir : VANTOR_BUILD_PROGDIR);
        if (auto error = solar::LoadSeriesFiles()) {
            std::cerr << error->Message() << " (" << error->detail << ")\n";
            return false;
        }
        return static_cast<bool>(shell::OpenMessageCatalogue());
    }();
    return ready;
}

astro::Observer Site() {
    astro::Observer site;
    SetObserverLatitude(site, 48.2 * 0.017453292519943295);
    SetObserverLongitude(site, 16.4 * 0.017453292519943295);
    return site;
}

EphemerisRequest MoonRequest(StepUnit unit) {
    EphemerisRequest request;
    request.object = {solar::ObjectKind::Moon, 0};
    request.start.SetZone(1.0);
    request.start.SetDateTime(1, 1, 2024, 0, 0, 0);
    request.rows = kRows;
    request.step = 1;
    request.unit = unit;
    for (int k = 0; k < kColumnCount; ++k) request.columns.push_back(static_cast<Column>(k));
    return request;
}

// The whole table as text lines, counted rather than kept.
void BM_MoonTable(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no Data/DE404 or message catalogue");
    const EphemerisRequest request = MoonRequest(static_cast<StepUnit>(state.range(0)));
    const TableSettings settings = CurrentTableSettings(Site());
    size_t bytes = 0;
    for (auto _ : state) {
        TextTableSink sink([&](std::string_view line) {
            bytes += line.size() + 1;
            return true;
        });
        const TableResult result = WriteEphemerisTable(request, settings, sink);
        if (result.status != TableStatus::Complete) state.SkipWithError("table failed");
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_MoonTable)
    ->Arg(static_cast<int>(StepUnit::Hours))
    ->Arg(static_cast<int>(StepUnit::Days))
    ->Unit(benchmark::kMillisecond);

// What the rows need at the least: the same instants' places, and the
// events of each day they fall on.
void BM_MoonPipelineAlone(benchmark::State& state) {
    if (!Ready()) return state.SkipWithError("no Data/DE404 or message catalogue");
    const auto unit = static_cast<StepUnit>(state.range(0));
    const EphemerisRequest request = MoonRequest(unit);
    const astro::Observer site = Site();
    const auto moon = PrepareObject(request.object);
    for (auto _ : state) {
        DayEventSearch events(*moon, astro::gCorrections, site);
        double sum = 0;
        int lastDay = -1;
        for (unsigned r = 0; r < kRows; ++r) {
            astro::CivilTime clock;
            RowInstant(request.start, r, 1, unit, clock);
            if (static_cast<int>(clock.day()) != lastDay) {
                lastDay = static_cast<int>(clock.day());
                if (const auto e = events.EventsOf(clock)) sum += e->rise;
            }
            astro::InstantContext context;
            solar::BodyState moon;
            solar::BuildInstantContext(context, clock, site);
            solar::ComputeMoon(moon, context);
            solar::FillHorizontal(moon, context);
            sum += moon.altitude;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoonPipelineAlone)
    ->Arg(static_cast<int>(StepUnit::Hours))
    ->Arg(static_cast<int>(StepUnit::Days))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor::tables
