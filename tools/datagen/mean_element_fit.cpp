/*
 * Fits mean orbital elements to a sampled orbit, treating its positions as astronomical units and
 * its times as Julian days. Pass one splits the span into 240 windows of four periods each, takes
 * each window's mean orbit normal, and sums these into a mean pole. Pass two measures each
 * window's mean longitude, motion and eccentricity components in that pole's frame: by fitting the
 * equation of centre, or from the osculating ellipse when gm is positive. Straight lines through
 * the per-window series then give the elements at a mid-span epoch. MeanElementsDeviation measures
 * how far the result strays from the sampler.
 */
#include "tools/datagen/mean_element_fit.h"

#include "astro/constants.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vantor::datagen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

using astro::Vector3;

Vector3 Unit(const Vector3& v) {
    return v / astro::Length(v);
}

// Holds one window's results: pass one fills t, normal and radius, and pass two fills the rest.
struct Window {
    double t = 0.0;           // middle, JD
    Vector3 normal;           // mean orbit normal
    double longitude = 0.0;   // mean longitude at t, Laplace frame, radians
    double motion = 0.0;      // radians per day within the window
    double h = 0.0, k = 0.0;  // e sin ϖ, e cos ϖ
    double radius = 0.0;      // mean distance
};

// Maps an angle into [−π, π); for example 3π/2 gives floor(5π/2 ÷ 2π) = 1, so the result is −π/2.
double Wrap(double a) {
    return a - 2 * kPi * std::floor((a + kPi) / (2 * kPi));
}

// Straight line y = y0 + rate (t − t0) by least squares.
void Line(const std::vector<double>& t, const std::vector<double>& y, double t0, double& y0,
          double& rate) {
    // Times are taken relative to t0, so y0 is the fitted value at t0. If all times are equal, d
    // is 0, the rate is 0 and y0 is the mean.
    double st = 0, sy = 0, stt = 0, sty = 0;
    const double n = double(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const double x = t[i] - t0;
        st += x, sy += y[i], stt += x * x, sty += x * y[i];
    }
    const double d = n * stt - st * st;
    rate = d != 0 ? (n * sty - st * sy) / d : 0.0;
    y0 = (sy - rate * st) / n;
}

}  // namespace

solar::SatelliteMeanElements FitMeanElements(const OrbitSampler& orbit, double first, double last,
                                             double periodDays, double gm) {
    constexpr int kWindows = 240;
    constexpr int kSamplesPerWindow = 96;
    const double windowDays = 4.0 * periodDays;
    // This is the half-width of the central difference used for velocities, so the orbit is also
    // sampled up to one step outside each window.
    const double step = periodDays / 2000.0;
    std::vector<Window> windows;
    std::vector<std::vector<std::pair<double, Vector3>>> positions;
    // Pass 1: the positions and normals of every window, and the mean plane.
    Vector3 meanNormal;
    for (int w = 0; w < kWindows; ++w) {
        // Centres sit at the midpoints of 240 equal slots of the span shortened by one window
        // length, so every window lies inside [first, last].
        const double middle =
            first + windowDays / 2 + (last - first - windowDays) * (w + 0.5) / kWindows;
        Window win;
        win.t = middle;
        std::vector<std::pair<double, Vector3>> samples;
        Vector3 normal;
        double radius = 0;
        for (int i = 0; i < kSamplesPerWindow; ++i) {
            const double t = middle - windowDays / 2 + windowDays * i / (kSamplesPerWindow - 1);
            const Vector3 r = orbit(t);
            const Vector3 v = (orbit(t + step) - orbit(t - step)) / (2 * step);
            // Unit normals are summed so each sample weighs the same whatever its distance or
            // speed.
            normal += Unit(astro::Cross(r, v));
            radius += astro::Length(r);
            samples.push_back({t, r});
        }
        win.normal = Unit(normal);
        win.radius = radius / kSamplesPerWindow;
        meanNormal += win.normal;
        windows.push_back(win);
        positions.push_back(std::move(samples));
    }
    const Vector3 pole = Unit(meanNormal);
    // node points to where the mean plane crosses the xy-plane of the sampler's frame, and ninety
    // completes a right-handed frame in that plane.
    const Vector3 node = Unit(astro::Cross(Vector3{0, 0, 1}, pole));
    const Vector3 ninety = astro::Cross(pole, node);

    // Pass 2: longitudes in the Laplace frame, the equation of centre.
    std::vector<double> times, longitudes, nodes, inclinations, hs, ks, radii;
    double previousLongitude = 0, previousTime = 0;
    for (size_t w = 0; w < windows.size(); ++w) {
        Window& win = windows[w];
        // The window's plane crosses the mean plane along orbitNode, whose length is sin i. When
        // the planes nearly coincide, the node angle is 0 and n1 falls back to the frame's node.
        const Vector3 orbitNode = astro::Cross(pole, win.normal);
        const double inclination = std::acos(std::clamp(astro::Dot(win.normal, pole), -1.0, 1.0));
        const double nodeAngle =
            astro::Length(orbitNode) > 1e-12
                ? std::atan2(astro::Dot(orbitNode, ninety), astro::Dot(orbitNode, node))
                : 0.0;
        const Vector3 n1 = astro::Length(orbitNode) > 1e-12 ? Unit(orbitNode) : node;
        const Vector3 n2 = astro::Cross(win.normal, n1);
        // True longitude: the node's longitude plus the argument of latitude.
        std::vector<double> t, theta;
        double unwrapped = 0, last = 0;
        for (size_t i = 0; i < positions[w].size(); ++i) {
            const auto& [time, r] = positions[w][i];
            const double u = std::atan2(astro::Dot(r, n2), astro::Dot(r, n1));
            const double value = nodeAngle + u;
            if (i == 0)
                unwrapped = value;
            else
                unwrapped += Wrap(value - last);
            last = value;
            t.push_back(time - win.t);
            theta.push_back(unwrapped);
        }
        // θ = λ0 + ν t + A sin λ + B cos λ, twice: the second with λ from the first.
        double l0 = 0, nu = 0;
        Line(t, theta, 0.0, l0, nu);
        double a = 0, b = 0;
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<double> cols;  // 1, t, sin, cos
            std::vector<double> rhs;
            for (size_t i = 0; i < t.size(); ++i) {
                const double lambda = l0 + nu * t[i];
                cols.insert(cols.end(), {1.0, t[i], std::sin(lambda), std::cos(lambda)});
                rhs.push_back(theta[i]);
            }
            // The matrix is filled row by row: one row of four columns per sample, with a single
            // right-hand side. The loop refits three times, each pass taking λ from the previous
            // one.
            const auto x = SolveLeastSquares(cols, t.size(), 4, rhs, 1);
            l0 = x[0], nu = x[1], a = x[2], b = x[3];
        }
        // 2e sin(λ − ϖ) = 2e cos ϖ sin λ − 2e sin ϖ cos λ.
        win.h = -b / 2, win.k = a / 2;
        if (gm > 0) {
            // The osculating ellipse at the window's middle.
            const double km = astro::kAstronomicalUnitKm;
            // Velocity becomes km/s: AU per day × km per AU ÷ 86400.
            const Vector3 r = orbit(win.t) * km;
            const Vector3 v =
                (orbit(win.t + step) - orbit(win.t - step)) / (2 * step) * km / 86400.0;
            const double rl = astro::Length(r);
            const Vector3 h = astro::Cross(r, v);
            // This is the eccentricity vector, pointing at periapsis. The semi-major axis follows
            // from vis-viva, and the eccentric anomaly from r = a(1 − e cos E) and r·v = e sin E
            // √(μa).
            const Vector3 ev = astro::Cross(v, h) / gm - r / rl;
            const double ecc = astro::Length(ev);
            const double axis = 1.0 / (2.0 / rl - astro::Dot(v, v) / gm);
            const double cosE = (1 - rl / axis) / ecc;
            const double sinE = astro::Dot(r, v) / (ecc * std::sqrt(gm * axis));
            const double E = std::atan2(sinE, cosE);
            const double M = E - ecc * sinE;
            const Vector3 pn = Unit(ev);
            const double varpi = nodeAngle + std::atan2(astro::Dot(pn, n2), astro::Dot(pn, n1));
            win.h = ecc * std::sin(varpi), win.k = ecc * std::cos(varpi);
            // The mean longitude is ϖ plus the mean anomaly from Kepler's equation.
            l0 = varpi + M;
            win.radius = axis / km * (1 + ecc * ecc / 2);
            if (w > 0) {
                const double predicted = previousLongitude + nu * (win.t - previousTime);
                // Whole turns are added so l0 lands nearest the prediction. For example, previous
                // 10 rad plus motion 6.28 gives 16.28; with l0 = 3.7, round(12.58 ÷ 2π) = 2, so l0
                // becomes 16.27.
                l0 += 2 * kPi * std::round((predicted - l0) / (2 * kPi));
            } else {
                l0 = Wrap(l0);
            }
            // In this branch the motion is the Keplerian 2π/period, not the fitted rate.
            nu = 2 * kPi / periodDays;
        }
        win.motion = nu;
        if (w > 0 && gm <= 0) {
            // Whole turns between windows from the motion in between.
            const double predicted =
                previousLongitude + 0.5 * (windows[w - 1].motion + nu) * (win.t - previousTime);
            l0 += 2 * kPi * std::round((predicted - l0) / (2 * kPi));
        }
        win.longitude = l0;
        previousLongitude = l0, previousTime = win.t;
        times.push_back(win.t);
        longitudes.push_back(l0);
        nodes.push_back(nodeAngle);
        inclinations.push_back(inclination);
        hs.push_back(win.h);
        ks.push_back(win.k);
        radii.push_back(win.radius);
    }
    // The epoch is the span's midpoint rounded to a whole day and moved to .5; for example
    // 2451545.2 gives 2451545.5.
    const double epoch = std::round(0.5 * (first + last)) + 0.5;
    double lambda0 = 0, lambdaRate = 0;
    Line(times, longitudes, epoch, lambda0, lambdaRate);
    // Node and periapsis: unwrapped angles, straight lines.
    const auto unwrapLine = [&](std::vector<double> angles, double& y0, double& rate) {
        for (size_t i = 1; i < angles.size(); ++i)
            angles[i] = angles[i - 1] + Wrap(angles[i] - angles[i - 1]);
        Line(times, angles, epoch, y0, rate);
    };
    double node0 = 0, nodeRate = 0, peri0 = 0, periRate = 0;
    unwrapLine(nodes, node0, nodeRate);
    std::vector<double> periapses;
    double e = 0, inclination = 0, radius = 0;
    for (size_t i = 0; i < hs.size(); ++i) {
        periapses.push_back(std::atan2(hs[i], ks[i]));
        // e is the mean of each window's |(h, k)|, not the length of the mean vector.
        e += std::hypot(hs[i], ks[i]);
        inclination += inclinations[i];
        radius += radii[i];
    }
    e /= double(hs.size());
    inclination /= double(hs.size());
    radius /= double(hs.size());
    unwrapLine(periapses, peri0, periRate);
    // A nearly circular or nearly planar orbit has no meaningful periapsis
    // or node to follow.
    if (e < 2e-4) e = 0, peri0 = 0, periRate = 0;
    if (inclination < 1e-5) inclination = 0, nodeRate = 0;

    solar::SatelliteMeanElements out;
    out.epoch = epoch;
    // Radians per day become degrees per day.
    out.meanMotion = lambdaRate / kDegree;
    out.semiMajorAxisKm = radius / (1 + e * e / 2) * astro::kAstronomicalUnitKm;
    out.eccentricity = e;
    const double wrapDeg = 360.0;
    const auto degrees = [&](double a) {
        return std::fmod(std::fmod(a / kDegree, wrapDeg) + wrapDeg, wrapDeg);
    };
    out.node = degrees(node0);
    // The argument of periapsis is ϖ − Ω, and the mean anomaly is λ − ϖ.
    out.argumentOfPeriapsis = degrees(peri0 - node0);
    out.meanAnomaly = degrees(lambda0 - peri0);
    out.inclination = inclination / kDegree;
    out.apsidalPeriodYears = std::fabs(periRate) > 1e-12 ? 2 * kPi / periRate / 365.25 : 0.0;
    // Periods use 365.25-day years. The node's sign is flipped so a regressing node, with a
    // negative rate, gives a positive period.
    out.nodalPeriodYears = std::fabs(nodeRate) > 1e-12 ? -2 * kPi / nodeRate / 365.25 : 0.0;
    out.poleRightAscension = degrees(std::atan2(pole.y, pole.x));
    out.poleDeclination = std::asin(pole.z) / kDegree;
    return out;
}

// Returns the greatest distance between the sampler and the mean-element model over 4000 times in
// [first, last].
double MeanElementsDeviation(const OrbitSampler& orbit, double first, double last,
                             const solar::SatelliteMeanElements& elements) {
    const solar::PreparedElements prepared = solar::PrepareElements(elements);
    double worst = 0;
    constexpr int kChecks = 4000;
    for (int i = 0; i < kChecks; ++i) {
        // An irrational step spreads the checks over the orbit's phases.
        const double t = first + (last - first) * std::fmod(i * 0.6180339887498949, 1.0);
        worst = std::max(worst, astro::Length(orbit(t) - solar::MeanElementsOffset(prepared, t)));
    }
    return worst;
}

}  // namespace vantor::datagen
