// The physical ephemeris of one body per call, as the chart computes it for
// every planet, the Moon and the Sun at each redraw.
#include <benchmark/benchmark.h>

#include "astro/precession.h"
#include "astro/time.h"
#include "solar/physical.h"

namespace vantor::solar {
namespace {

// Builds a context at 0.25 Julian centuries of TT with only the fields the physical ephemeris is
// fed here: the true obliquity is set equal to the mean one, so nutation in obliquity is zero, and
// the ecliptic precession runs from 0 to 0.25 centuries.
astro::InstantContext Context() {
    astro::InstantContext c;
    c.centuriesTT = 0.25;
    c.meanObliquity = astro::MeanObliquity(c.centuriesTT);
    c.trueObliquity = c.meanObliquity;
    c.eclipticFromJ2000 = astro::EclipticPrecessionMatrix(0.0, c.centuriesTT);
    return c;
}

// Fixed J2000 vectors rotated into the apparent frame of `context`; geometric and apparent are the
// same vector, so no light-time or aberration shift enters the result.
BodyGeometry Geometry(const astro::InstantContext& context) {
    BodyGeometry g;
    g.centuriesTT = context.centuriesTT;
    g.frameFromJ2000 = ApparentFrameFromJ2000(context);
    g.geometric = g.apparent = g.frameFromJ2000 * astro::Vector3{0.99, 3.66, 1.53};
    g.heliocentric = g.frameFromJ2000 * astro::Vector3{1.24, 4.53, 1.91};
    return g;
}

void BM_PhysicalEphemerisOfJupiter(benchmark::State& state) {
    // Context and geometry are built once outside the loop, so only ComputePhysicalEphemeris
    // itself is timed.
    const astro::InstantContext context = Context();
    const BodyGeometry g = Geometry(context);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputePhysicalEphemeris(PlanetBody(4), g, context));
    }
}
BENCHMARK(BM_PhysicalEphemerisOfJupiter);

void BM_PhysicalEphemerisOfTheMoon(benchmark::State& state) {
    const astro::InstantContext context = Context();
    const BodyGeometry g = Geometry(context);
    for (auto _ : state) benchmark::DoNotOptimize(ComputePhysicalEphemeris(kMoon, g, context));
}
BENCHMARK(BM_PhysicalEphemerisOfTheMoon);

void BM_MoonRotationElements(benchmark::State& state) {
    double T = 0.25;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RotationElements(kMoon, T));
        // Advances T by 1e-9 centuries each pass so the argument differs every call and the result
        // cannot be hoisted out of the loop.
        T += 1e-9;
    }
}
BENCHMARK(BM_MoonRotationElements);

}  // namespace
}  // namespace vantor::solar
