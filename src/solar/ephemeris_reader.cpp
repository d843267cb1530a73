/*
 * Fits Chebyshev coefficients to the Sun, the Moon or a planet over an interval of Julian
 * centuries and evaluates the fit. InitEphemerisReader sets the degree and interval and zero-fills
 * the coefficients. PrepareEphemerisReader samples the body's series at the Chebyshev nodes to
 * fill them, and EvaluateEphemerisReader sums them by the Clenshaw recurrence. Between Init and
 * Prepare an evaluation returns zeros.
 */
#include "solar/ephemeris_reader.h"

#include <cmath>

#include "astro/angles.h"
#include "solar/positions.h"
#include "solar/series_evaluation.h"

namespace vantor::solar {
namespace {

// cos(k·θ) for k = 0..count-1 by the recurrence c[k] = 2 c[1] c[k−1] − c[k−2].
std::array<double, 2 * kLargestReaderDegree + 2> CosineMultiples(double theta, size_t count) {
    // Entries from count on stay zero; Prepare asks for exactly 2n + 2, which fits the array for
    // any degree Init accepts.
    std::array<double, 2 * kLargestReaderDegree + 2> c{};
    c[0] = 1.0;
    if (count > 1) c[1] = std::cos(theta);
    for (size_t k = 2; k < count; ++k) c[k] = 2.0 * c[1] * c[k - 1] - c[k - 2];
    return c;
}

astro::SphericalTriple BodyAt(ReaderBody body, PlanetIndex planet, double centuriesTT) {
    switch (body) {
        case ReaderBody::Sun:
            return SunGeocentric(centuriesTT);
        case ReaderBody::Moon:
            return MoonGeocentric(centuriesTT);
        case ReaderBody::Planet:
            break;
    }
    return PlanetHeliocentric(planet, centuriesTT);
}

}  // namespace

bool InitEphemerisReader(EphemerisReader& reader, uint32_t degree, double start, double end) {
    if (degree > kLargestReaderDegree || !std::isfinite(start) || !std::isfinite(end) ||
        !(end != start)) {
        return false;
    }
    reader.degree = degree;
    reader.start = start;
    reader.end = end;
    reader.coefficients.assign(degree + 1, {});
    return true;
}

void PrepareEphemerisReader(EphemerisReader& reader, ReaderBody body, PlanetIndex planet) {
    const size_t n = reader.degree;
    const size_t cosines = 2 * n + 2;
    // With theta = π/(2n+2), c[2j−1] = cos((2j−1)π/(2(n+1))) is the j-th zero of T(n+1); for
    // degree 0 the single node is the midpoint.
    const double theta = astro::kPi / static_cast<double>(cosines);
    const double mid = 0.5 * (reader.start + reader.end);
    const double half = 0.5 * (reader.end - reader.start);

    // Nodes j = 1..n+1 at the zeros of the Chebyshev polynomial of degree
    // n + 1, running from the end of the interval towards its start.
    const auto c = CosineMultiples(theta, cosines);
    std::vector<astro::SphericalTriple> f(n + 2);
    for (size_t j = 1; j <= n + 1; ++j) {
        f[j] = BodyAt(body, planet, mid + half * c[2 * j - 1]);
        // Going back in time the longitude decreases; a rise is a wrap.
        if (j >= 2 && f[j - 1].longitude < f[j].longitude) f[j].longitude -= astro::kTwoPi;
    }

    reader.coefficients.assign(n + 1, {});
    for (size_t k = 0; k <= n; ++k) {
        // d[2j−1] = cos(k(2j−1)θ) is T_k at node j, so each coefficient is 2/(n+1) times the node
        // values weighted by T_k; coefficient 0 is stored at full size and halved in the
        // evaluation.
        const auto d = CosineMultiples(static_cast<double>(k) * theta, cosines);
        astro::SphericalTriple sum;
        for (size_t j = 1; j <= n + 1; ++j) {
            const double w = d[2 * j - 1];
            sum.r += f[j].r * w;
            sum.latitude += f[j].latitude * w;
            sum.longitude += f[j].longitude * w;
        }
        const double scale = 2.0 / static_cast<double>(n + 1);
        reader.coefficients[k] = {sum.r * scale, sum.latitude * scale, sum.longitude * scale};
    }
}

astro::SphericalTriple EvaluateEphemerisReader(const EphemerisReader& reader, double centuriesTT) {
    if (reader.coefficients.empty()) return {};
    // Maps start to −1 and end to +1: for an interval 0 to 0.01 and T = 0.005, x is 0.
    const double x = (2.0 * centuriesTT - reader.start - reader.end) / (reader.end - reader.start);
    const auto clenshaw = [&](double astro::SphericalTriple::*field) {
        double b1 = 0.0, b2 = 0.0;
        for (size_t k = reader.degree; k >= 1; --k) {
            const double b0 = 2.0 * x * b1 - b2 + reader.coefficients[k].*field;
            b2 = b1;
            b1 = b0;
        }
        // For degree 0 the loop does not run and the result is half of coefficient 0, which the
        // fit made twice the body's value at the midpoint.
        return x * b1 - b2 + 0.5 * reader.coefficients[0].*field;
    };
    return {clenshaw(&astro::SphericalTriple::r), clenshaw(&astro::SphericalTriple::latitude),
            clenshaw(&astro::SphericalTriple::longitude)};
}

}  // namespace vantor::solar
