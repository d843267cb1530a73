/*
 * Searches a quantity of time over a window for its zero crossings, its turning points, the
 * changes of an integer state, or a single root near a predicted time. FindCrossings and
 * FindExtrema sample the quantity every stepDays and insert its turning points, found by Brent
 * minimisation, so that it is monotonic between neighbouring points. FindCrossings then refines
 * each sign change between neighbours with Brent's root finder; CrossingsBetween does only that
 * last step, for callers with their own points. Each Instant carries both UT and TT, linked by
 * DeltaT, and results are kept only inside the half-open window [beginUT, endUT).
 */
#include "events/search.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantor::events {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// A NaN fails every comparison here, so a non-finite bound or step is rejected along with an empty
// window and a step that is zero or negative.
bool UsableWindow(const Window& w, double step) {
    return std::isfinite(w.beginUT) && std::isfinite(w.endUT) && w.endUT > w.beginUT &&
           std::isfinite(step) && step > 0.0;
}

// Samples from two steps before the window to two steps after it, so that
// a turning point just inside either edge sits between two samples.
std::vector<double> SampleTimes(const Window& w, double step) {
    const double begin = w.beginUT - 2.0 * step;
    const double end = w.endUT + 2.0 * step;
    // The ceiling keeps the spacing at or below the step. For a one-day window with a 30-minute
    // step, the span is 1 + 4/48 days, which gives 52 intervals and 53 samples.
    const auto count = static_cast<size_t>(std::ceil((end - begin) / step));
    std::vector<double> times;
    times.reserve(count + 1);
    // Each time is computed from its index rather than by adding up steps, so no rounding drift
    // builds up and the last sample lands on the end.
    for (size_t i = 0; i <= count; ++i) times.push_back(begin + (end - begin) * double(i) / count);
    return times;
}

// Samples of f plus its turning points between them, in time order. The
// quantity is monotonic between two neighbours of the result.
struct Profile {
    std::vector<Sample> points;
    std::vector<Extremum> extrema;
    bool cancelled = false;
};

Profile ProfileOf(const QuantityOfTime& f, const Window& w, const std::stop_token& stop,
                  double extremumTolerance) {
    Profile p;
    std::vector<Sample> samples;
    for (double t : SampleTimes(w, f.stepDays)) {
        if (stop.stop_requested()) {
            p.cancelled = true;
            return p;
        }
        samples.push_back({t, f.value(Instant::FromUT(t))});
    }
    p.points.reserve(samples.size() + 8);
    p.points.push_back(samples.front());
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        const Sample& a = samples[i - 1];
        const Sample& b = samples[i];
        const Sample& c = samples[i + 1];
        // The test is strict on the left and loose on the right, so a flat top counts once. For
        // the values 1, 3, 3, 1 only the first 3 is taken as the maximum, because the second is
        // not greater than its left neighbour.
        const bool maximum = b.value > a.value && b.value >= c.value;
        const bool minimum = b.value < a.value && b.value <= c.value;
        if (maximum || minimum) {
            // The turning point is searched between the two outer samples, which bracket it.
            const Sample e = FindTurningPoint(f.value, a.t, c.t, maximum, extremumTolerance);
            p.extrema.push_back({Instant::FromUT(e.t), e.value, maximum});
            // The turning point goes between the samples it lies between.
            if (e.t < b.t) {
                p.points.push_back(e);
                p.points.push_back(b);
            } else {
                p.points.push_back(b);
                p.points.push_back(e);
            }
        } else {
            p.points.push_back(b);
        }
    }
    p.points.push_back(samples.back());
    return p;
}

bool Inside(const Window& w, double t) {
    return t >= w.beginUT && t < w.endUT;
}

}  // namespace

Instant Instant::FromUT(astro::JulianDay julianDayUT) {
    // TT is UT plus DeltaT, converted from seconds to days.
    return {julianDayUT + astro::DeltaT(julianDayUT) / kSecondsPerDay, julianDayUT};
}

Instant Instant::FromTT(double julianDayTT) {
    double ut = julianDayTT - astro::DeltaT(julianDayTT) / kSecondsPerDay;
    // DeltaT is taken at UT, which is not yet known. So the first guess uses DeltaT at TT, and
    // three fixed-point passes settle the value.
    for (int i = 0; i < 3; ++i) ut = julianDayTT - astro::DeltaT(ut) / kSecondsPerDay;
    return {julianDayTT, ut};
}

Search<Instant> FindRootFrom(const std::function<double(const Instant&)>& f,
                             astro::JulianDay predicted, double rate, double reach) {
    // A zero or non-finite rate, or a non-finite prediction, gives BadWindow.
    if (!(rate != 0.0) || !std::isfinite(rate) || !std::isfinite(predicted)) {
        return {SearchStatus::BadWindow, {}};
    }
    double t0 = predicted, f0 = f(Instant::FromUT(t0));
    // The first step is a Newton step with the caller's expected rate, not a measured slope.
    double t1 = t0 - f0 / rate;
    for (int step = 0; step < 12; ++step) {
        // The search gives up once an estimate leaves `reach` of the prediction. The negated test
        // also stops on a NaN estimate.
        if (!(std::fabs(t1 - predicted) <= reach)) break;
        if (std::fabs(t1 - t0) <= 0.5 * kTimeTolerance)
            return {SearchStatus::Found, Instant::FromUT(t1)};
        const double f1 = f(Instant::FromUT(t1));
        if (f1 == 0.0) return {SearchStatus::Found, Instant::FromUT(t1)};
        // The secant, or the expected rate where the two values agree.
        const double slope = f1 != f0 ? (f1 - f0) / (t1 - t0) : rate;
        // If the secant slope has the opposite sign to the given rate, the quantity is not the
        // steady one the caller described, so the search stops with NoEvent.
        if ((slope > 0.0) != (rate > 0.0)) break;  // not the steady quantity it was said to be
        t0 = t1;
        f0 = f1;
        t1 = t1 - f1 / slope;
    }
    // Reached after twelve steps without convergence, after leaving the reach, or after a slope of
    // the wrong sign.
    return {SearchStatus::NoEvent, {}};
}

Sample FindTurningPoint(const std::function<double(const Instant&)>& f, astro::JulianDay a,
                        astro::JulianDay c, bool maximum, double tolerance) {
    // Brent's minimisation of ±f (Numerical Recipes, 3rd ed., 10.3).
    const double sign = maximum ? -1.0 : 1.0;
    const auto g = [&](double t) { return sign * f(Instant::FromUT(t)); };
    constexpr double kGolden = 0.3819660112501051;
    // The search starts at the golden-section point of [a, c]. x is the best point so far, w the
    // second best and v the one before that.
    double x = a + kGolden * (c - a), w = x, v = x;
    double fx = g(x), fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double middle = 0.5 * (a + c);
        const double tol1 = 0.25 * tolerance, tol2 = 2.0 * tol1;
        // The search stops once the bracket around x is within twice tol1 on either side of its
        // middle.
        if (std::fabs(x - middle) <= tol2 - 0.5 * (c - a)) break;
        bool golden = true;
        if (std::fabs(e) > tol1) {
            // The parabola through x, w and v.
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) p = -p;
            q = std::fabs(q);
            const double previous = e;
            e = d;
            // The parabolic step is taken only if it lands inside the bracket and is shorter than
            // half the step before last. Otherwise a golden-section step shrinks the larger part
            // of the bracket.
            if (std::fabs(p) < std::fabs(0.5 * q * previous) && p > q * (a - x) &&
                p < q * (c - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || c - u < tol2) d = middle > x ? tol1 : -tol1;
                golden = false;
            }
        }
        if (golden) {
            e = x >= middle ? a - x : c - x;
            d = kGolden * e;
        }
        // The function is never evaluated closer than tol1 to x, where values differing by that
        // little could not be told apart.
        const double u = std::fabs(d) >= tol1 ? x + d : x + (d > 0.0 ? tol1 : -tol1);
        const double fu = g(u);
        if (fu <= fx) {
            (u >= x ? a : c) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : c) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    // Multiplying by the sign again turns the minimised value back into the value of f.
    return {x, sign * fx};
}

Search<Instant> FindRoot(const std::function<double(const Instant&)>& f, astro::JulianDay a,
                         astro::JulianDay b) {
    double fa = f(Instant::FromUT(a)), fb = f(Instant::FromUT(b));
    if (fa == 0.0) return {SearchStatus::Found, Instant::FromUT(a)};
    if (fb == 0.0) return {SearchStatus::Found, Instant::FromUT(b)};
    // Values of the same sign mean there is no bracket, so the caller must pass end points on
    // opposite sides of zero.
    if ((fa > 0.0) == (fb > 0.0)) return {SearchStatus::NoEvent, {}};
    // Brent's method: inverse quadratic interpolation or the secant where
    // they stay inside the bracket, bisection otherwise.
    double c = a, fc = fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 100; ++iteration) {
        // This keeps b and c on opposite sides of zero, so [b, c] always holds the root.
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        // This swap makes b the end with the smaller absolute value, that is, the best estimate.
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tolerance = 0.5 * kTimeTolerance;
        const double m = 0.5 * (c - b);
        // Converged once half the bracket is within half of kTimeTolerance.
        if (std::fabs(m) <= tolerance || fb == 0.0) {
            return {SearchStatus::Found, Instant::FromUT(b)};
        }
        if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
            double p, q;
            const double s = fb / fa;
            if (a == c) {
                p = 2.0 * m * s;
                q = 1.0 - s;
            } else {
                const double r = fb / fc, u = fa / fc;
                p = s * (2.0 * m * u * (u - r) - (b - a) * (r - 1.0));
                q = (u - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0) q = -q;
            p = std::fabs(p);
            // Interpolation is accepted only if it stays inside the bracket and shrinks it faster
            // than before. Otherwise the method falls back to bisection.
            if (2.0 * p < std::min(3.0 * m * q - std::fabs(tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        // Each step moves at least the tolerance toward c, so the bracket always shrinks.
        b += std::fabs(d) > tolerance ? d : (m > 0.0 ? tolerance : -tolerance);
        fb = f(Instant::FromUT(b));
    }
    // After 100 iterations the last estimate is returned with NotConverged.
    return {SearchStatus::NotConverged, Instant::FromUT(b)};
}

Search<std::vector<Crossing>> CrossingsBetween(const std::function<double(const Instant&)>& f,
                                               std::span<const Sample> points, Window window) {
    Search<std::vector<Crossing>> result;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Sample& a = points[i];
        const Sample& b = points[i + 1];
        // Intervals that straddle an edge of the window are still refined; the root is then
        // filtered by Inside.
        if (b.t < window.beginUT || a.t >= window.endUT) continue;
        // A value of exactly zero counts as not positive. For the samples −1, 0, 2 only the pair
        // (0, 2) is a rising crossing, and FindRoot returns its left end, where f is 0.
        const bool rising = a.value <= 0.0 && b.value > 0.0;
        const bool falling = a.value > 0.0 && b.value <= 0.0;
        if (!rising && !falling) continue;
        const Search<Instant> root = FindRoot(f, a.t, b.t);
        // A root that fails to converge ends the whole search, and crossings already found are
        // dropped.
        if (root.status == SearchStatus::NotConverged) return {SearchStatus::NotConverged, {}};
        if (root.found() && Inside(window, root.value.julianDayUT)) {
            result.value.push_back({root.value, rising});
        }
    }
    // The status becomes Found only when at least one crossing lies in the window.
    if (!result.value.empty()) result.status = SearchStatus::Found;
    return result;
}

Search<std::vector<Crossing>> FindCrossings(const QuantityOfTime& f, Window window,
                                            std::stop_token stop) {
    if (!UsableWindow(window, f.stepDays)) return {SearchStatus::BadWindow, {}};
    // Turning points here only split the profile, so the looser kSplitTolerance is used.
    // FindExtrema reports them and refines them to kTimeTolerance.
    const Profile p = ProfileOf(f, window, stop, kSplitTolerance);
    if (p.cancelled) return {SearchStatus::Cancelled, {}};
    return CrossingsBetween(f.value, p.points, window);
}

Search<std::vector<Extremum>> FindExtrema(const QuantityOfTime& f, Window window,
                                          std::stop_token stop) {
    if (!UsableWindow(window, f.stepDays)) return {SearchStatus::BadWindow, {}};
    Profile p = ProfileOf(f, window, stop, kTimeTolerance);
    if (p.cancelled) return {SearchStatus::Cancelled, {}};
    Search<std::vector<Extremum>> result;
    for (const Extremum& e : p.extrema) {
        if (Inside(window, e.at.julianDayUT)) result.value.push_back(e);
    }
    if (!result.value.empty()) result.status = SearchStatus::Found;
    return result;
}

Search<std::vector<Change>> FindChanges(const StateOfTime& f, Window window, std::stop_token stop) {
    if (!UsableWindow(window, f.stepDays)) return {SearchStatus::BadWindow, {}};
    Search<std::vector<Change>> result;
    const auto state = [&](double t) { return f.state(Instant::FromUT(t)); };
    double t0 = window.beginUT;
    int s0 = state(t0);
    while (t0 < window.endUT) {
        if (stop.stop_requested()) return {SearchStatus::Cancelled, {}};
        // The last step is clipped to the end of the window.
        const double t1 = std::min(t0 + f.stepDays, window.endUT);
        const int s1 = state(t1);
        if (s1 != s0) {
            // Halve the bracket to the tolerance: lo keeps the old state.
            double lo = t0, hi = t1;
            // Bisection keeps the old state at lo, and hi ends within kTimeTolerance of the
            // change.
            while (hi - lo > kTimeTolerance) {
                const double mid = 0.5 * (lo + hi);
                (state(mid) == s0 ? lo : hi) = mid;
            }
            // A change whose time rounds up to the end of the window is left out, matching the
            // half-open window.
            if (hi < window.endUT) result.value.push_back({Instant::FromUT(hi), s0, s1});
        }
        t0 = t1;
        s0 = s1;
    }
    if (!result.value.empty()) result.status = SearchStatus::Found;
    return result;
}

}  // namespace vantor::events
