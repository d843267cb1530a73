// The per-instant work of the astronomical foundations (run on every
// animation step) and the per-object conversions the chart repeats for
// every star.
#include <benchmark/benchmark.h>

#include "astro/instant_context.h"
#include "astro/observer.h"
#include "astro/precession.h"
#include "astro/time.h"

namespace vantor::astro {
namespace {

// Instants spread over four centuries so no branch or cache favours one.
double CenturiesAt(int64_t i) {
    // Maps i to -2.0 .. +2.0 in steps of 0.001 and wraps after 4001 calls; for example, i = 2000
    // gives 0.0 and i = 4001 returns to -2.0.
    return -2.0 + double(i % 4001) * 0.001;
}
double JulianDayAt(int64_t i) {
    // The index wraps every 146097 steps, the length of the 400-year Gregorian cycle. Each step is
    // 1.000347 days rather than a whole day, so the fraction of the day drifts, for example from
    // .5 to .500347 to .500694.
    return 2378496.5 + double(i % 146097) * 1.000347;
}

void BM_Nutation(benchmark::State& state) {
    int64_t i = 0;
    // The argument advances on every iteration, and DoNotOptimize keeps each result so the call is
    // not dropped.
    for (auto _ : state) benchmark::DoNotOptimize(Nutation(CenturiesAt(i++)));
}
BENCHMARK(BM_Nutation);

void BM_MeanObliquity(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MeanObliquity(CenturiesAt(i++)));
}
BENCHMARK(BM_MeanObliquity);

void BM_EquatorialPrecessionMatrix(benchmark::State& state) {
    int64_t i = 0;
    // The first argument stays at 0.0 and only the second moves over the four centuries.
    for (auto _ : state)
        benchmark::DoNotOptimize(EquatorialPrecessionMatrix(0.0, CenturiesAt(i++)));
}
BENCHMARK(BM_EquatorialPrecessionMatrix);

void BM_EclipticPrecessionMatrix(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(EclipticPrecessionMatrix(0.0, CenturiesAt(i++)));
}
BENCHMARK(BM_EclipticPrecessionMatrix);

void BM_NutationMatrix(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        // k runs from 0 to 9.99e-6 in steps of 1e-8, so the second and third arguments move by the
        // same amount in opposite directions while 0.409 stays fixed.
        const double k = double(i++ % 1000) * 1e-8;
        benchmark::DoNotOptimize(NutationMatrix(0.409, 4e-5 - k, -6e-5 + k));
    }
}
BENCHMARK(BM_NutationMatrix);

void BM_LocalSiderealTime(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        // Only the Julian day changes; the other three arguments are constants.
        benchmark::DoNotOptimize(LocalSiderealTime(JulianDayAt(i++), 0.2, 0.409, -6e-5));
    }
}
BENCHMARK(BM_LocalSiderealTime);

void BM_DeltaT(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(DeltaT(JulianDayAt(i++)));
}
BENCHMARK(BM_DeltaT);

void BM_CalendarFromJulianDay(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(CalendarFromJulianDay(JulianDayAt(i++), 1.0));
}
BENCHMARK(BM_CalendarFromJulianDay);

void BM_BuildInstantContext(benchmark::State& state) {
    // The clock, site and context are made once and reused, so the loop measures only the rebuild
    // and not construction.
    CivilTime clock;
    Observer site;
    SetObserverLatitude(site, 0.85);
    SetObserverHeight(site, 250);
    InstantContext context;
    int64_t i = 0;
    for (auto _ : state) {
        // The clock is moved before the rebuild so that each build sees a new instant.
        clock.SetJulianDay(JulianDayAt(i++));
        BuildInstantContext(context, clock, site);
        benchmark::DoNotOptimize(context);
    }
}
BENCHMARK(BM_BuildInstantContext);

// Per star on the chart: the apparent place and the refracted altitude.
void BM_ApparentPlaceAndHorizontal(benchmark::State& state) {
    CivilTime clock;
    Observer site;
    SetObserverLatitude(site, 0.85);
    InstantContext context;
    // Built once at the clock's default instant; the loop below never rebuilds it.
    BuildInstantContext(context, clock, site);
    // Assigned after the build, so this velocity is the one every iteration uses.
    context.earthVelocity = {-5e-5, 8e-5, 3e-5};
    int64_t i = 0;
    for (auto _ : state) {
        // The two moduli, 6283 and 3001, are coprime, so an (ra, dec) pair repeats only every
        // 18,855,283 iterations. ra covers 0 .. 6.282 and dec covers -1.5 .. +1.5.
        const double ra = double(i % 6283) * 1e-3;
        const double dec = double(i % 3001) * 1e-3 - 1.5;
        ++i;
        // The apparent place is passed straight into the horizontal conversion, so each iteration
        // times both steps together.
        const EquatorialAngles place = ApparentPlaceOfFixedObject(context, ra, dec);
        benchmark::DoNotOptimize(
            BodyToHorizontal(context, place.rightAscension, place.declination));
    }
}
BENCHMARK(BM_ApparentPlaceAndHorizontal);

void BM_ApparentAltitudeNearHorizon(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        // The first argument sweeps -0.05 .. +0.0499 in steps of 1e-4 around zero, and the other
        // two arguments stay fixed.
        benchmark::DoNotOptimize(ApparentAltitude(double(i++ % 1000) * 1e-4 - 0.05, 10.0, 1010.0));
    }
}
BENCHMARK(BM_ApparentAltitudeNearHorizon);

}  // namespace
}  // namespace vantor::astro
