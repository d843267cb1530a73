/*
 * Fits a satellite orbit over [first, last) with equal records, each a least-squares series in a
 * normalised time τ from −1 at the record's start to +1 at its end. FitSeriesGroup first runs
 * SolveRecord on the middle record to find a shared set of frequencies, then refits every record
 * starting from those. SolveRecord alternates Fit (which builds the Basis matrix and calls
 * SolveLeastSquares) with StrongestLine (which scans the residual's Power), and stops on the
 * deviation LargestDeviation measures at the check points. Coefficients are laid out column by
 * column, three coordinates each, and are copied into the group's records and terms in that
 * layout.
 */
#include "tools/datagen/satellite_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace vantor::datagen {
namespace {

constexpr double kPi = std::numbers::pi;

// Parallel arrays: tau[i] and xyz[i] belong to the same sample.
struct Samples {
    std::vector<double> tau;                 // normalised time
    std::vector<std::array<double, 3>> xyz;  // AU
};

Samples Sample(const OrbitSampler& orbit, double start, double length, size_t count,
               double offset) {
    Samples s;
    for (size_t i = 0; i < count; ++i) {
        // Needs count of at least two. For count 5 and offset 0 this gives τ = −1, −0.5, 0, 0.5,
        // 1; a positive offset shifts every point, and the break drops those pushed past +1.
        const double tau = -1.0 + 2.0 * (double(i) + offset) / double(count - 1);
        if (tau > 1.0) break;
        // Maps τ back to a Julian day: −1 gives start and +1 gives start + length.
        const astro::Vector3 v = orbit(start + 0.5 * length * (tau + 1.0));
        s.tau.push_back(tau);
        s.xyz.push_back({v.x, v.y, v.z});
    }
    return s;
}

// The basis functions at τ: the cubic, then per frequency and power the
// cosine and sine times τ^m.
void Basis(double tau, double halfLength, std::span<const double> frequencies, int powers,
           std::vector<double>& row) {
    // Row length is 4 + 2·powers·frequencies.size(); the cosine column of frequency q and power m
    // sits at 4 + (q·powers + m)·2, which FitSeriesGroup relies on when unpacking.
    row.clear();
    row.push_back(1.0);
    row.push_back(tau);
    row.push_back(tau * tau);
    row.push_back(tau * tau * tau);
    // u is days from the record's middle, so frequencies are in radians per day while the powers
    // use τ.
    const double u = halfLength * tau;
    for (double w : frequencies) {
        const double c = std::cos(w * u), s = std::sin(w * u);
        double p = 1.0;
        for (int m = 0; m < powers; ++m) {
            row.push_back(p * c);
            row.push_back(p * s);
            p *= tau;
        }
    }
}

// x holds columns × 3 values, coefficient k of coordinate c at k·3 + c, as SolveLeastSquares
// returns them.
std::vector<std::array<double, 3>> Evaluate(const Samples& s, double halfLength,
                                            std::span<const double> frequencies, int powers,
                                            const std::vector<double>& x) {
    std::vector<std::array<double, 3>> out(s.tau.size());
    std::vector<double> row;
    for (size_t i = 0; i < s.tau.size(); ++i) {
        Basis(s.tau[i], halfLength, frequencies, powers, row);
        for (size_t c = 0; c < 3; ++c) {
            double v = 0.0;
            for (size_t k = 0; k < row.size(); ++k) v += row[k] * x[k * 3 + c];
            out[i][c] = v;
        }
    }
    return out;
}

std::vector<double> Fit(const Samples& s, double halfLength, std::span<const double> frequencies,
                        int powers) {
    std::vector<double> row;
    // Evaluated only to learn the column count.
    Basis(0.0, halfLength, frequencies, powers, row);
    const size_t columns = row.size();
    std::vector<double> a;
    std::vector<double> b;
    a.reserve(s.tau.size() * columns);
    for (size_t i = 0; i < s.tau.size(); ++i) {
        Basis(s.tau[i], halfLength, frequencies, powers, row);
        a.insert(a.end(), row.begin(), row.end());
        b.insert(b.end(), s.xyz[i].begin(), s.xyz[i].end());
    }
    return SolveLeastSquares(std::move(a), s.tau.size(), columns, std::move(b), 3);
}

// Power of the residual's line at frequency w, summed over the coordinates.
// The samples are evenly spaced, so the phasors follow by one rotation each.
double Power(const Samples& s, const std::vector<std::array<double, 3>>& residual,
             double halfLength, double w) {
    // Returns the squared modulus of Σ r·e^{iwu} per coordinate; fewer than two samples give no
    // spacing, hence zero.
    if (s.tau.size() < 2) return 0.0;
    const double step = w * halfLength * (s.tau[1] - s.tau[0]);
    const double cs = std::cos(step), sn = std::sin(step);
    double c = std::cos(w * halfLength * s.tau[0]), si = std::sin(w * halfLength * s.tau[0]);
    std::array<double, 3> re{}, im{};
    for (size_t i = 0; i < s.tau.size(); ++i) {
        for (size_t k = 0; k < 3; ++k) {
            re[k] += residual[i][k] * c;
            im[k] += residual[i][k] * si;
        }
        // Rotating the phasor by the fixed step angle avoids a cosine and a sine per sample.
        const double nc = c * cs - si * sn;
        si = si * cs + c * sn;
        c = nc;
    }
    return re[0] * re[0] + im[0] * im[0] + re[1] * re[1] + im[1] * im[1] + re[2] * re[2] +
           im[2] * im[2];
}

// The strongest line of the residual away from the frequencies already used.
double StrongestLine(const Samples& s, const std::vector<std::array<double, 3>>& residual,
                     double halfLength, double highest, std::span<const double> used) {
    // For a 30-day record, resolution = π/30 ≈ 0.105 rad/day and the grid step is about 0.035.
    const double resolution = kPi / (2.0 * halfLength);  // half a cycle over the span
    const double step = resolution / 3.0;
    double best = 0.0, bestPower = -1.0;
    for (double w = step; w <= highest; w += step) {
        // Lines within 0.75 resolution of a used frequency are skipped, so the same peak is not
        // picked twice.
        const bool near = std::any_of(used.begin(), used.end(), [&](double u) {
            return std::fabs(u - w) < 0.75 * resolution;
        });
        if (near) continue;
        const double p = Power(s, residual, halfLength, w);
        if (p > bestPower) bestPower = p, best = w;
    }
    // Golden-section refinement within one grid step either side.
    double lo = std::max(step * 0.5, best - step), hi = best + step;
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double p1 = Power(s, residual, halfLength, x1), p2 = Power(s, residual, halfLength, x2);
    // Thirty steps shrink the bracket by 0.618³⁰ ≈ 5.5e-7 of its width; this assumes a single peak
    // inside it.
    for (int k = 0; k < 30; ++k) {
        if (p1 > p2) {
            hi = x2, x2 = x1, p2 = p1, x1 = hi - g * (hi - lo);
            p1 = Power(s, residual, halfLength, x1);
        } else {
            lo = x1, x1 = x2, p1 = p2, x2 = lo + g * (hi - lo);
            p2 = Power(s, residual, halfLength, x2);
        }
    }
    return 0.5 * (lo + hi);
}

// Deviation is the Euclidean distance in AU; `at` gets the τ of the worst sample and is untouched
// when every deviation is zero.
double LargestDeviation(const Samples& s, const std::vector<std::array<double, 3>>& model,
                        double* at = nullptr) {
    double worst = 0.0;
    for (size_t i = 0; i < s.tau.size(); ++i) {
        const double d = std::hypot(s.xyz[i][0] - model[i][0], s.xyz[i][1] - model[i][1],
                                    s.xyz[i][2] - model[i][2]);
        if (d > worst) {
            worst = d;
            if (at) *at = s.tau[i];
        }
    }
    return worst;
}

}  // namespace

std::vector<double> SolveLeastSquares(std::vector<double> a, size_t rows, size_t columns,
                                      std::vector<double> b, size_t rhs) {
    // Scale the columns to unit length so that the rank test is relative.
    std::vector<double> scale(columns, 1.0);
    // Columns of zero length keep scale 1 and are later caught by the rank test.
    for (size_t j = 0; j < columns; ++j) {
        double n = 0.0;
        for (size_t i = 0; i < rows; ++i) n += a[i * columns + j] * a[i * columns + j];
        n = std::sqrt(n);
        if (n > 0) {
            scale[j] = n;
            for (size_t i = 0; i < rows; ++i) a[i * columns + j] /= n;
        }
    }
    std::vector<double> diagonal(columns, 0.0);
    std::vector<bool> dependent(columns, false);
    // Only min(columns, rows) reflections are possible; the solution entries of columns past the
    // last row stay zero.
    for (size_t j = 0; j < columns && j < rows; ++j) {
        double norm = 0.0;
        for (size_t i = j; i < rows; ++i) norm += a[i * columns + j] * a[i * columns + j];
        norm = std::sqrt(norm);
        // Since columns have unit length, 1e-10 is relative. The column is left unreflected, and
        // its solution entry stays zero.
        if (norm < 1e-10) {
            dependent[j] = true;
            continue;
        }
        // Taking alpha opposite in sign to the diagonal entry avoids cancellation in v.
        const double alpha = a[j * columns + j] > 0 ? -norm : norm;
        // v = column − alpha e_j, stored in place.
        a[j * columns + j] -= alpha;
        double vv = 0.0;
        for (size_t i = j; i < rows; ++i) vv += a[i * columns + j] * a[i * columns + j];
        for (size_t k = j + 1; k < columns; ++k) {
            double dot = 0.0;
            for (size_t i = j; i < rows; ++i) dot += a[i * columns + j] * a[i * columns + k];
            // Applies H = I − 2vvᵀ/(vᵀv) to each later column and then to every right-hand side.
            const double f = 2.0 * dot / vv;
            for (size_t i = j; i < rows; ++i) a[i * columns + k] -= f * a[i * columns + j];
        }
        for (size_t r = 0; r < rhs; ++r) {
            double dot = 0.0;
            for (size_t i = j; i < rows; ++i) dot += a[i * columns + j] * b[i * rhs + r];
            const double f = 2.0 * dot / vv;
            for (size_t i = j; i < rows; ++i) b[i * rhs + r] -= f * a[i * columns + j];
        }
        // Column j's storage now holds v, so R's diagonal is kept here.
        diagonal[j] = alpha;
    }
    // Back substitution; R's off-diagonal entries are the updated columns.
    std::vector<double> x(columns * rhs, 0.0);
    // Counts the unsigned index down from min(columns, rows) − 1 to 0.
    for (size_t jj = std::min(columns, rows); jj-- > 0;) {
        if (dependent[jj]) continue;
        for (size_t r = 0; r < rhs; ++r) {
            double v = b[jj * rhs + r];
            // Dependent columns have x = 0 and so contribute nothing.
            for (size_t k = jj + 1; k < columns; ++k) v -= a[jj * columns + k] * x[k * rhs + r];
            x[jj * rhs + r] = v / diagonal[jj];
        }
    }
    // The scaled problem solved for scale·x; dividing restores x.
    for (size_t j = 0; j < columns; ++j)
        for (size_t r = 0; r < rhs; ++r) x[j * rhs + r] /= scale[j];
    return x;
}

namespace {

// Samples at twice the density; the even ones fit, the odd ones check.
void SampleRecord(const OrbitSampler& orbit, double start, double length, size_t count,
                  Samples& fit, Samples& check) {
    // With count 3, the five points τ = −1, −0.5, 0, 0.5, 1 give fit −1, 0, 1 and check −0.5, 0.5.
    // Check points fall between fit points, where the fit is unconstrained.
    const Samples all = Sample(orbit, start, length, 2 * count - 1, 0.0);
    fit = check = Samples{};
    for (size_t i = 0; i < all.tau.size(); ++i) {
        Samples& s = i % 2 == 0 ? fit : check;
        s.tau.push_back(all.tau[i]);
        s.xyz.push_back(all.xyz[i]);
    }
}

struct RecordSolution {
    std::vector<double> frequencies;
    std::vector<double> coefficients;
    double worst = 0.0;
    double worstAt = 0.0;
};

// Fits one record with the given frequencies, adding lines of the residual
// while the deviation is above the tolerance and the budget allows.
RecordSolution SolveRecord(const Samples& fit, const Samples& check, double halfLength,
                           std::vector<double> frequencies, const SeriesFitOptions& options) {
    RecordSolution r;
    std::vector<double> x = Fit(fit, halfLength, frequencies, options.powers);
    double worst =
        LargestDeviation(check, Evaluate(check, halfLength, frequencies, options.powers, x));
    // Starting frequencies already at or over the budget leave the loop unentered.
    while (worst > options.tolerance && int(frequencies.size()) < options.mostFrequencies) {
        // New lines come from the residual at the fit points; the check points only decide when to
        // stop.
        const auto model = Evaluate(fit, halfLength, frequencies, options.powers, x);
        std::vector<std::array<double, 3>> residual(model.size());
        for (size_t i = 0; i < model.size(); ++i)
            for (size_t c = 0; c < 3; ++c) residual[i][c] = fit.xyz[i][c] - model[i][c];
        frequencies.push_back(
            StrongestLine(fit, residual, halfLength, options.highestFrequency, frequencies));
        x = Fit(fit, halfLength, frequencies, options.powers);
        worst =
            LargestDeviation(check, Evaluate(check, halfLength, frequencies, options.powers, x));
    }
    // Evaluated again only to obtain worstAt.
    r.worst = LargestDeviation(check, Evaluate(check, halfLength, frequencies, options.powers, x),
                               &r.worstAt);
    r.frequencies = std::move(frequencies);
    r.coefficients = std::move(x);
    return r;
}

}  // namespace

SeriesFitReport FitSeriesGroup(const OrbitSampler& orbit, double first, double last,
                               const SeriesFitOptions& options, solar::SeriesGroup& group) {
    SeriesFitReport report;
    const double span = last - first;
    // The 1e-9 keeps a span that is an exact multiple, such as 60 days with 30-day records, at 2
    // records instead of 3. A span of 65 days gives 3 records of about 21.7 days.
    const size_t recordCount =
        std::max<size_t>(1, size_t(std::ceil(span / options.recordDays - 1e-9)));
    const double length = span / double(recordCount);
    const double halfLength = 0.5 * length;
    const double cycles = options.highestFrequency * length / (2.0 * kPi);
    // Columns per coordinate at the full budget. With the defaults, 4 + 2·3·8 = 52 and cycles ≈
    // 4.77, so count = max(78, 35) = 78 fit points, keeping the system overdetermined.
    const size_t maxUnknowns = 4 + size_t(2 * options.powers * options.mostFrequencies);
    const size_t count = std::max<size_t>(maxUnknowns + maxUnknowns / 2,
                                          size_t(cycles * options.samplesPerCycle) + 16);

    // The lines of a record in the middle of the span serve every record;
    // a record that needs more finds its own.
    std::vector<double> lines;
    {
        Samples fit, check;
        // Integer division picks record 1 of 3 and record 2 of 4.
        const double middle = first + double(recordCount / 2) * length;
        SampleRecord(orbit, middle, length, count, fit, check);
        lines = SolveRecord(fit, check, halfLength, {}, options).frequencies;
    }
    for (size_t k = 0; k < recordCount; ++k) {
        const double start = first + double(k) * length;
        Samples fit, check;
        SampleRecord(orbit, start, length, count, fit, check);
        const RecordSolution r = SolveRecord(fit, check, halfLength, lines, options);
        if (r.worst > report.largestError) {
            report.largestError = r.worst;
            // Converts the worst τ to a Julian day within this record.
            report.largestErrorAt = start + halfLength * (r.worstAt + 1.0);
        }
        const auto& x = r.coefficients;
        const auto& frequencies = r.frequencies;
        solar::SeriesRecord rec;
        rec.start = start;
        rec.length = length;
        // This record's terms start at the group's current end; the loop below appends them.
        rec.firstTerm = uint32_t(group.terms.size());
        // Terms are appended per coordinate, then per power, then per frequency, each as cosine
        // amplitude, sine amplitude and frequency; every counts entry equals the record's number
        // of frequencies.
        for (size_t c = 0; c < 3; ++c) {
            // The polynomial coefficients apply to τ, not to days.
            for (size_t p = 0; p < 4; ++p) rec.polynomial[c][p] = x[p * 3 + c];
            for (int m = 0; m < options.powers; ++m) {
                rec.counts[c][size_t(m)] = uint32_t(frequencies.size());
                for (size_t q = 0; q < frequencies.size(); ++q) {
                    const size_t column = 4 + (q * size_t(options.powers) + size_t(m)) * 2;
                    group.terms.push_back(
                        {x[column * 3 + c], x[(column + 1) * 3 + c], frequencies[q]});
                }
            }
        }
        report.terms += 3 * frequencies.size() * size_t(options.powers);
        group.records.push_back(rec);
    }
    return report;
}

}  // namespace vantor::datagen
