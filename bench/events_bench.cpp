// Costs of the almanac, side by side with PyEphem (Debian python3-ephem)
// doing the same work in the same run: a year of the Sun's rise, transit,
// set and twilights at one site, and a year of seasons and lunar phases.
// PyEphem runs as a child (bench/pyephem_almanac.py) and reports the
// processor time it measured itself, so its interpreter's start is not
// counted; each PyEphem line carries the ratio of Vantor's processor time
// (the run just before it) to PyEphem's as the counter vantor_over_pyephem,
// the figure of merit on a shared machine. The eclipses of a century have
// no peer in PyEphem: they are measured beside Swiss Ephemeris (Debian
// libswe-dev with the DE431 files of swe-basic-data) finding the same
// eclipses with the same circumstances, when it is there.
#include <benchmark/benchmark.h>
#ifdef VANTOR_BENCH_WITH_SWE
#include <swephexp.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "astro/angles.h"
#include "events/calendar.h"
#include "events/eclipses.h"
#include "events/riseset.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::events {
namespace {

bool SeriesLoaded() {
    static const bool loaded = [] {
        const char* dir = std::getenv("VANTOR_PROGDIR");
        shell::SetProgramDirectory(dir && *dir ? dir : VANTOR_BUILD_PROGDIR);
        if (auto error = solar::LoadSeriesFiles()) {
            std::cerr << error->Message() << "\n";
            return false;
        }
        return true;
    }();
    return loaded;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Vantor's processor seconds per iteration of the last run of each work.
double gSunYearSeconds = 0.0;
double gSeasonsPhasesSeconds = 0.0;

// Runs the PyEphem script for each iteration and sets the ratio counter.
void RunPyEphem(benchmark::State& state, const char* work, double vantorSeconds);

// One run of the PyEphem script: the seconds it measured, or a negative
// number when it could not run.
double PyEphemSeconds(const char* work) {
    const std::string command =
        std::string("/usr/bin/python3 ") + VANTOR_SOURCE_DIR + "/bench/pyephem_almanac.py " + work;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1.0;
    double seconds = -1.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1.0;
    pclose(pipe);
    return seconds;
}

void BM_SunYear_Vantor(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    astro::Observer site;
    astro::SetObserverLatitude(site, 51.4769 * astro::kDegreesToRadians);
    astro::SetObserverLongitude(site, -0.0005 * astro::kDegreesToRadians);
    astro::SetObserverHeight(site, 46);
    const SkyModel sky = RiseSetSky(astro::CorrectionSettings{}, site);
    const double start = ProcessSeconds();
    for (auto _ : state) {
        RiseSetSonne sun(sky);
        astro::CivilTime day;
        day.SetDateTime(1, 1, 2024, 0, 0, 0);
        for (int d = 0; d < 366; ++d) {
            sun.FindEvents(day);
            benchmark::DoNotOptimize(sun.events());
            day.SetJulianDay(day.julianDay() + 1.0);
        }
    }
    gSunYearSeconds = (ProcessSeconds() - start) / double(state.iterations());
}
BENCHMARK(BM_SunYear_Vantor)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunPyEphem(benchmark::State& state, const char* work, double vantorSeconds) {
    double total = 0.0;
    for (auto _ : state) {
        const double seconds = PyEphemSeconds(work);
        if (seconds < 0) return state.SkipWithError("python3-ephem not available");
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (total > 0.0 && vantorSeconds > 0.0) {
        state.counters["vantor_over_pyephem"] =
            vantorSeconds / (total / double(state.iterations()));
    }
}

void BM_SunYear_PyEphem(benchmark::State& state) {
    RunPyEphem(state, "sun-year", gSunYearSeconds);
}
BENCHMARK(BM_SunYear_PyEphem)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SeasonsPhasesYear_Vantor(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    const Window year{astro::JulianDayFromCalendar(1, 1, 2024, 0, 0),
                      astro::JulianDayFromCalendar(1, 1, 2025, 0, 0)};
    const double start = ProcessSeconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SeasonsIn(year));
        benchmark::DoNotOptimize(LunarPhasesIn(year, false));
    }
    gSeasonsPhasesSeconds = (ProcessSeconds() - start) / double(state.iterations());
}
BENCHMARK(BM_SeasonsPhasesYear_Vantor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SeasonsPhasesYear_PyEphem(benchmark::State& state) {
    RunPyEphem(state, "seasons-phases-year", gSeasonsPhasesSeconds);
}
BENCHMARK(BM_SeasonsPhasesYear_PyEphem)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

double gEclipsesCenturySeconds = 0.0;

void BM_EclipsesCentury_Vantor(benchmark::State& state) {
    if (!SeriesLoaded()) return state.SkipWithError("no Data/DE404");
    const Window century{astro::JulianDayFromCalendar(1, 1, 2001, 0, 0),
                         astro::JulianDayFromCalendar(1, 1, 2101, 0, 0)};
    const double start = ProcessSeconds();
    size_t count = 0;
    for (auto _ : state) {
        const auto found = EclipsesIn(century);
        count = found.value.solar.size() + found.value.lunar.size();
        benchmark::DoNotOptimize(found);
    }
    gEclipsesCenturySeconds = (ProcessSeconds() - start) / double(state.iterations());
    state.counters["eclipses"] = double(count);
}
BENCHMARK(BM_EclipsesCentury_Vantor)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef VANTOR_BENCH_WITH_SWE
// The same century in Swiss Ephemeris: each solar eclipse with its global
// contacts and the place of greatest eclipse (swe_sol_eclipse_when_glob,
// swe_sol_eclipse_where), each lunar eclipse with its contacts and
// magnitudes (swe_lun_eclipse_when, swe_lun_eclipse_how).
void BM_EclipsesCentury_SwissEphemeris(benchmark::State& state) {
    swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
    const double begin = swe_julday(2001, 1, 1, 0.0, SE_GREG_CAL);
    const double end = swe_julday(2101, 1, 1, 0.0, SE_GREG_CAL);
    const double start = ProcessSeconds();
    size_t count = 0;
    for (auto _ : state) {
        count = 0;
        char error[AS_MAXCH];
        double tret[10], attr[20], geopos[10];
        for (double t = begin;;) {
            if (swe_sol_eclipse_when_glob(t, SEFLG_SWIEPH, 0, tret, 0, error) < 0) {
                return state.SkipWithError(error);
            }
            if (tret[0] >= end) break;
            swe_sol_eclipse_where(tret[0], SEFLG_SWIEPH, geopos, attr, error);
            benchmark::DoNotOptimize(geopos);
            ++count;
            t = tret[0] + 20.0;
        }
        for (double t = begin;;) {
            if (swe_lun_eclipse_when(t, SEFLG_SWIEPH, 0, tret, 0, error) < 0) {
                return state.SkipWithError(error);
            }
            if (tret[0] >= end) break;
            swe_lun_eclipse_how(tret[0], SEFLG_SWIEPH, nullptr, attr, error);
            benchmark::DoNotOptimize(attr);
            ++count;
            t = tret[0] + 20.0;
        }
    }
    const double seconds = (ProcessSeconds() - start) / double(state.iterations());
    state.counters["eclipses"] = double(count);
    if (seconds > 0.0 && gEclipsesCenturySeconds > 0.0) {
        state.counters["vantor_over_swisseph"] = gEclipsesCenturySeconds / seconds;
    }
}
BENCHMARK(BM_EclipsesCentury_SwissEphemeris)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
}  // namespace vantor::events
