// The cost of an apparent place at a new instant, side by side with Swiss
// Ephemeris in its Moshier mode (Debian libswe-dev), which evaluates the
// same DE404-fitted series family. The figure of merit is the ratio, not the
// absolute time: both run interleaved in the same loop, so load from other
// processes falls on both alike.
//
// One new instant on our side: the civil time set to a new Julian day (which
// brings ΔT), the instant context built (time arguments, precession,
// nutation, sidereal time, site vectors, the Sun and the Earth's velocity)
// and the body's pipeline run with every correction setting on, physical
// data included. On the peer's side: swe_calc_ut at a new instant, equatorial
// apparent place with light time, aberration, precession and nutation,
// set to the same reduction models (IAU 1976 precession, IAU 1980 nutation,
// no frame bias) and without gravitational deflection, which we do not
// apply. The Sun's row is the context alone (it computes the Sun).
//
// Counters: ours and theirs in µs of the thread's CPU time per new instant
// (time spent waiting for a core on a busy machine is left out), and ours /
// theirs.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <time.h>

#include <cstdlib>
#include <iostream>

#include "astro/settings.h"
#include "astro/time.h"
#include "shell/progdir.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

bool Ready() {
    static const bool ready = [] {
        const char* dir = std::getenv("VANTOR_PROGDIR");
        shell::SetProgramDirectory(dir && *dir ? dir : VANTOR_BUILD_PROGDIR);
        if (auto error = LoadSeriesFiles()) {
            std::cerr << error->Message() << " (" << error->detail << ")\n";
            return false;
        }
        char models[] = "0,1,1,1,1,0,0,1";
        swe_set_astro_models(models, 0);
        return true;
    }();
    return ready;
}

// Instants spread over 1900..2100 in steps of an irrational number of days,
// so that no two are alike and no cache on either side can help.
double JulianDayUT(int64_t i) {
    return 2415020.5 + std::fmod(static_cast<double>(i) * 17.3205080757, 73048.0);
}

enum class Body { Sun, Moon, Planet };

struct Row {
    Body body;
    PlanetIndex planet;
    int sweBody;
};

constexpr int kInstantsPerRound = 32;

// The CPU time of this thread, nanoseconds.
int64_t ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

void SideBySide(benchmark::State& state, Row row) {
    if (!Ready()) return state.SkipWithError("no Data/DE404");
    astro::ScopedCorrections everything(astro::CorrectionSettings{});
    astro::CivilTime clock;
    astro::Observer site;
    SetObserverLatitude(site, 0.85);
    SetObserverLongitude(site, 0.2);
    astro::InstantContext context;
    BodyState body;
    char error[AS_MAXCH];
    double x[6];
    constexpr int32 kSweFlags = SEFLG_MOSEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL;

    int64_t ours = 0, theirs = 0;
    int64_t next = 0;
    double sink = 0.0;
    for (auto _ : state) {
        const int64_t first = next;
        next += kInstantsPerRound;
        const int64_t a = ThreadNanoseconds();
        for (int64_t i = first; i < next; ++i) {
            clock.SetJulianDay(JulianDayUT(i));
            BuildInstantContext(context, clock, site, row.body == Body::Sun ? &body : nullptr);
            if (row.body == Body::Moon) ComputeMoon(body, context);
            if (row.body == Body::Planet) ComputePlanet(body, row.planet, context);
            sink += body.rightAscension;
        }
        const int64_t b = ThreadNanoseconds();
        for (int64_t i = first; i < next; ++i) {
            if (swe_calc_ut(JulianDayUT(i), row.sweBody, kSweFlags, x, error) < 0) {
                return state.SkipWithError(error);
            }
            sink += x[0];
        }
        const int64_t c = ThreadNanoseconds();
        ours += b - a;
        theirs += c - b;
    }
    benchmark::DoNotOptimize(sink);
    const double instants = static_cast<double>(next);
    const auto micro = [instants](int64_t ns) { return 1e-3 * static_cast<double>(ns) / instants; };
    state.counters["vantor_us"] = micro(ours);
    state.counters["swe_us"] = micro(theirs);
    state.counters["ratio"] = micro(ours) / micro(theirs);
}

BENCHMARK_CAPTURE(SideBySide, Sun, Row{Body::Sun, PlanetIndex::Earth, SE_SUN});
BENCHMARK_CAPTURE(SideBySide, Moon, Row{Body::Moon, PlanetIndex::Earth, SE_MOON});
BENCHMARK_CAPTURE(SideBySide, Mercury, Row{Body::Planet, PlanetIndex::Mercury, SE_MERCURY});
BENCHMARK_CAPTURE(SideBySide, Mars, Row{Body::Planet, PlanetIndex::Mars, SE_MARS});
BENCHMARK_CAPTURE(SideBySide, Jupiter, Row{Body::Planet, PlanetIndex::Jupiter, SE_JUPITER});
BENCHMARK_CAPTURE(SideBySide, Pluto, Row{Body::Planet, PlanetIndex::Pluto, SE_PLUTO});

}  // namespace
}  // namespace vantor::solar
