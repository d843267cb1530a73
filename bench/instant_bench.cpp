// The cost of an apparent place at a new instant, side by side with Swiss
// Ephemeris in its Moshier mode (Debian libswe-dev), which evaluates the
// same DE404-fitted series family. The figure of merit is the ratio, not the
// absolute time: both run interleaved in the same loop, so load from other
// processes falls on both alike.
//
// Place/<body> compares the same quantity on both sides: the geocentric
// apparent right ascension and declination of date at a new instant, with
// light time, annual aberration, precession (IAU 1976) and nutation
// (IAU 1980), without frame bias and without gravitational deflection,
// which we do not apply.
// - Ours: the civil time set to the new Julian day (which brings ΔT), the
//   instant context built (time arguments, obliquity, nutation, precession
//   and nutation matrices, sidereal time, the geocentric Sun and the Earth's
//   velocity) and the body's place pipeline (ComputeSunPlace,
//   ComputeMoonPlace, ComputePlanetPlace: the apparent place, the geocentric
//   and heliocentric triples, distance and light time; no physical
//   ephemeris), with the topocentric correction and diurnal aberration off.
// - Theirs: swe_calc_ut with SEFLG_MOSEPH | SEFLG_EQUATORIAL |
//   SEFLG_NOGDEFL, the reduction models set to IAU 1976 precession, IAU
//   1980 nutation and no frame bias.
//
// Full/<body> is what a chart redraw asks of us, for information; it is
// not the same quantity. Ours: every correction setting on (topocentric
// place of a site, diurnal aberration), the Sun's record in the context and
// the body's full record with its physical ephemeris (ComputeSun, ComputeMoon,
// ComputePlanet: sizes, phase, magnitude, axis, central meridian). Theirs:
// the same call as above.
//
// Counters: ours and theirs in µs of the thread's CPU time per new instant
// (time spent waiting for a core on a busy machine is left out), and ours /
// theirs. Each side's work for one instant sits in a function of its own
// (Ours, Theirs), so that a profile shows the two apart.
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
        // Delta T, long-term precession, short-term precession, nutation,
        // frame bias: the defaults, IAU 1976, IAU 1976, IAU 1980, none.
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
enum class Record { Place, Full };

struct Row {
    Body body;
    PlanetIndex planet;
    int sweBody;
};

constexpr int kInstantsPerRound = 32;
constexpr int32 kSweFlags = SEFLG_MOSEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL;

// The CPU time of this thread, nanoseconds.
int64_t ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

struct Ours {
    astro::CivilTime clock;
    astro::Observer site;
    astro::InstantContext context;
    BodyState body;
};

// Our apparent place at a new instant: the right ascension.
[[gnu::noinline]] double OursAt(Ours& o, const Row& row, Record record, double julianDayUT) {
    o.clock.SetJulianDay(julianDayUT);
    if (record == Record::Place) {
        solar::BuildInstantContext(o.context, o.clock, o.site);
        switch (row.body) {
            case Body::Sun:
                ComputeSunPlace(o.body, o.context);
                break;
            case Body::Moon:
                ComputeMoonPlace(o.body, o.context);
                break;
            case Body::Planet:
                ComputePlanetPlace(o.body, row.planet, o.context);
                break;
        }
    } else {
        solar::BuildInstantContext(o.context, o.clock, o.site,
                                   row.body == Body::Sun ? &o.body : nullptr);
        if (row.body == Body::Moon) ComputeMoon(o.body, o.context);
        if (row.body == Body::Planet) ComputePlanet(o.body, row.planet, o.context);
    }
    return o.body.rightAscension;
}

// Theirs: the right ascension in degrees, or NaN with the error in `error`.
[[gnu::noinline]] double TheirsAt(const Row& row, double julianDayUT, char* error) {
    double x[6];
    if (swe_calc_ut(julianDayUT, row.sweBody, kSweFlags, x, error) < 0) return std::nan("");
    return x[0];
}

astro::CorrectionSettings SettingsFor(Record record) {
    astro::CorrectionSettings settings;  // everything on
    if (record == Record::Place) {
        settings.ApplyTopocentric = false;
        settings.ApplyDiurnalAberration = false;
        settings.ApplyRefraction = false;
    }
    return settings;
}

void SideBySide(benchmark::State& state, Row row, Record record) {
    if (!Ready()) return state.SkipWithError("no Data/DE404");
    astro::ScopedCorrections settings(SettingsFor(record));
    Ours ours;
    SetObserverLatitude(ours.site, 0.85);
    SetObserverLongitude(ours.site, 0.2);
    char error[AS_MAXCH];

    int64_t oursNs = 0, theirsNs = 0;
    int64_t next = 0;
    double sink = 0.0;
    for (auto _ : state) {
        const int64_t first = next;
        next += kInstantsPerRound;
        const int64_t a = ThreadNanoseconds();
        for (int64_t i = first; i < next; ++i) sink += OursAt(ours, row, record, JulianDayUT(i));
        const int64_t b = ThreadNanoseconds();
        for (int64_t i = first; i < next; ++i) {
            const double x = TheirsAt(row, JulianDayUT(i), error);
            if (std::isnan(x)) return state.SkipWithError(error);
            sink += x;
        }
        const int64_t c = ThreadNanoseconds();
        oursNs += b - a;
        theirsNs += c - b;
    }
    benchmark::DoNotOptimize(sink);
    const double instants = static_cast<double>(next);
    const auto micro = [instants](int64_t ns) { return 1e-3 * static_cast<double>(ns) / instants; };
    state.counters["vantor_us"] = micro(oursNs);
    state.counters["swe_us"] = micro(theirsNs);
    state.counters["ratio"] = micro(oursNs) / micro(theirsNs);
}

void Place(benchmark::State& state, Row row) {
    SideBySide(state, row, Record::Place);
}
void Full(benchmark::State& state, Row row) {
    SideBySide(state, row, Record::Full);
}

constexpr Row kSun{Body::Sun, PlanetIndex::Earth, SE_SUN};
constexpr Row kMoon{Body::Moon, PlanetIndex::Earth, SE_MOON};
constexpr Row kMercury{Body::Planet, PlanetIndex::Mercury, SE_MERCURY};
constexpr Row kMars{Body::Planet, PlanetIndex::Mars, SE_MARS};
constexpr Row kJupiter{Body::Planet, PlanetIndex::Jupiter, SE_JUPITER};
constexpr Row kPluto{Body::Planet, PlanetIndex::Pluto, SE_PLUTO};

BENCHMARK_CAPTURE(Place, Sun, kSun);
BENCHMARK_CAPTURE(Place, Moon, kMoon);
BENCHMARK_CAPTURE(Place, Mercury, kMercury);
BENCHMARK_CAPTURE(Place, Mars, kMars);
BENCHMARK_CAPTURE(Place, Jupiter, kJupiter);
BENCHMARK_CAPTURE(Place, Pluto, kPluto);
BENCHMARK_CAPTURE(Full, Sun, kSun);
BENCHMARK_CAPTURE(Full, Moon, kMoon);
BENCHMARK_CAPTURE(Full, Mercury, kMercury);
BENCHMARK_CAPTURE(Full, Mars, kMars);
BENCHMARK_CAPTURE(Full, Jupiter, kJupiter);
BENCHMARK_CAPTURE(Full, Pluto, kPluto);

}  // namespace
}  // namespace vantor::solar
