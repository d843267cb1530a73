#include "solar/series_program.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "astro/hot_path.h"

namespace vantor::solar {
namespace {

constexpr int kMaxCoordinates = 3;
// The largest |t| the series are fitted for (3000 years).
constexpr double kFittedSpan = 0.3;

}  // namespace

SeriesProgram::SeriesProgram(std::span<const int8_t> table,
                             std::span<const std::vector<double>* const> arrays,
                             std::span<const double> rates)
    : coordinates_(static_cast<int>(arrays.size())) {
    if (table.empty()) return;
    const int K = coordinates_;
    std::array<const double*, kMaxCoordinates> next{};
    std::array<bool, kMaxCoordinates> fed{};
    for (int k = 0; k < K; ++k) {
        fed[size_t(k)] = arrays[size_t(k)] && !arrays[size_t(k)]->empty();
        if (fed[size_t(k)]) next[size_t(k)] = arrays[size_t(k)]->data();
    }
    const auto take = [&](int k) { return fed[size_t(k)] ? *next[size_t(k)]++ : 0.0; };

    // First pass: which multiples of which arguments the terms use.
    std::vector<int> highest(rates.size(), -1);
    const int8_t* p = table.data();
    polynomialDegree_ = *p++;
    for (int np = *p++; np >= 0; np = *p++) {
        for (int i = 0; i < np; ++i, p += 2) {
            if (p[0] != 0) highest[size_t(p[1])] = std::max(highest[size_t(p[1])], std::abs(p[0]));
        }
        ++p;
    }
    for (size_t m = 0; m < highest.size(); ++m) {
        if (highest[m] < 0) continue;
        arguments_.push_back({static_cast<int>(m), highest[m], slotCount_ + highest[m]});
        slotCount_ += 2 * highest[m] + 1;
    }
    std::vector<int> zeroSlot(rates.size(), 0);
    for (const auto& a : arguments_) zeroSlot[size_t(a.number)] = a.zeroSlot;

    // Second pass: the terms.
    p = table.data() + 1;
    for (int d = 0; d <= polynomialDegree_; ++d) {
        for (int k = 0; k < K; ++k) polynomial_.push_back(take(k));
    }
    for (int np = *p++; np >= 0; np = *p++) {
        Term term{0, 0};
        double rate = 0.0;
        for (int i = 0; i < np; ++i, p += 2) {
            const int j = p[0], m = p[1];
            if (j == 0) continue;
            slots_.push_back(static_cast<uint16_t>(zeroSlot[size_t(m)] + j));
            rate += j * rates[size_t(m)];
            ++term.angles;
        }
        if (term.angles == 0) {  // a polynomial term: angle 0
            slots_.push_back(0);
            term.angles = 1;
        }
        term.degree = static_cast<uint8_t>(*p++);
        for (int d = 0; d <= term.degree; ++d) {
            for (int k = 0; k < K; ++k) {
                coefficients_.push_back(take(k));
                coefficients_.push_back(take(k));
            }
        }
        terms_.push_back(term);
        termRates_.push_back(rate);
    }
    termCount_ = terms_.size();
    GroupTerms();
}

int SeriesProgram::ArgumentOfSlot(uint16_t slot) const {
    if (slot == 0) return 0;
    for (const SeriesArgument& a : arguments_) {
        if (slot >= a.zeroSlot - a.highest && slot <= a.zeroSlot + a.highest) return a.number;
    }
    return 0;
}

std::vector<int> SeriesProgram::HighestMultiples() const {
    std::vector<int> highest(arguments_.empty() ? 0 : size_t(arguments_.back().number) + 1, -1);
    for (const uint16_t slot : slots_) {
        if (slot == 0) continue;
        for (const SeriesArgument& a : arguments_) {
            if (slot >= a.zeroSlot - a.highest && slot <= a.zeroSlot + a.highest) {
                int& h = highest[size_t(a.number)];
                h = std::max(h, std::abs(slot - a.zeroSlot));
                break;
            }
        }
    }
    return highest;
}

void SeriesProgram::Relayout(const std::vector<int>& highest) {
    std::vector<int> zeroSlot(highest.size(), 0);
    std::vector<SeriesArgument> arguments;
    int slotCount = 1;
    for (size_t m = 0; m < highest.size(); ++m) {
        if (highest[m] < 0) continue;
        arguments.push_back({static_cast<int>(m), highest[m], slotCount + highest[m]});
        zeroSlot[m] = slotCount + highest[m];
        slotCount += 2 * highest[m] + 1;
    }
    for (uint16_t& slot : slots_) {
        if (slot == 0) continue;
        for (const SeriesArgument& a : arguments_) {
            if (slot >= a.zeroSlot - a.highest && slot <= a.zeroSlot + a.highest) {
                slot = static_cast<uint16_t>(zeroSlot[size_t(a.number)] + slot - a.zeroSlot);
                break;
            }
        }
    }
    arguments_ = std::move(arguments);
    slotCount_ = slotCount;
}

void SeriesProgram::ShareLayout(SeriesProgram& a, SeriesProgram& b) {
    std::vector<int> highest = a.HighestMultiples();
    const std::vector<int> other = b.HighestMultiples();
    if (other.size() > highest.size()) highest.resize(other.size(), -1);
    for (size_t m = 0; m < other.size(); ++m) highest[m] = std::max(highest[m], other[m]);
    a.Relayout(highest);
    b.Relayout(highest);
}

void SeriesProgram::GroupTerms() {
    // Where each term's slots and coefficients start.
    std::vector<size_t> slotAt(termCount_ + 1, 0), coefficientAt(termCount_ + 1, 0);
    for (size_t n = 0; n < termCount_; ++n) {
        slotAt[n + 1] = slotAt[n] + terms_[n].angles;
        coefficientAt[n + 1] =
            coefficientAt[n] + size_t(terms_[n].degree + 1) * size_t(2 * coordinates_);
    }
    const auto key = [this](size_t n) { return terms_[n].angles * 256 + terms_[n].degree; };
    std::vector<size_t> order(termCount_);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });

    std::vector<Term> terms;
    std::vector<uint16_t> slots;
    std::vector<double> coefficients, rates;
    groups_.clear();
    for (size_t n : order) {
        if (groups_.empty() || key(n) != key(order[groups_.back().firstTerm])) {
            groups_.push_back({terms_[n], 0, uint32_t(slots.size()), uint32_t(coefficients.size()),
                               uint32_t(terms.size())});
        }
        ++groups_.back().count;
        terms.push_back(terms_[n]);
        slots.insert(slots.end(), slots_.begin() + ptrdiff_t(slotAt[n]),
                     slots_.begin() + ptrdiff_t(slotAt[n + 1]));
        coefficients.insert(coefficients.end(), coefficients_.begin() + ptrdiff_t(coefficientAt[n]),
                            coefficients_.begin() + ptrdiff_t(coefficientAt[n + 1]));
        rates.push_back(termRates_[n]);
    }
    terms_ = std::move(terms);
    slots_ = std::move(slots);
    coefficients_ = std::move(coefficients);
    termRates_ = std::move(rates);
}

SeriesProgram SeriesProgram::Truncated(std::span<const double> scales, double budget,
                                       uint32_t keptArguments) const {
    const int K = coordinates_;
    // The largest contribution of each term over the fitted span.
    std::vector<double> bound(termCount_, 0.0);
    {
        const double* c = coefficients_.data();
        for (size_t n = 0; n < termCount_; ++n) {
            const int degree = terms_[n].degree;
            for (int d = 0; d <= degree; ++d) {
                const double power = std::pow(kFittedSpan, degree - d);
                for (int k = 0; k < K; ++k, c += 2) {
                    bound[n] += scales[size_t(k)] * power * (std::fabs(c[0]) + std::fabs(c[1]));
                }
            }
        }
    }
    // The terms on an argument not kept go first, whatever their size; their
    // bounds count against the budget like the others'.
    std::vector<bool> keep(termCount_, true);
    double dropped = 0.0;
    {
        const uint16_t* s = slots_.data();
        for (size_t n = 0; n < termCount_; ++n) {
            for (int i = 0; i < terms_[n].angles; ++i) {
                const int m = ArgumentOfSlot(s[i]);
                if (m > 0 && (m >= 32 || !(keptArguments >> m & 1u))) keep[n] = false;
            }
            s += terms_[n].angles;
            if (!keep[n]) dropped += bound[n];
        }
    }
    std::vector<size_t> order(termCount_);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return bound[a] < bound[b]; });
    for (size_t n : order) {
        if (!keep[n]) continue;
        if (dropped + bound[n] > budget) break;
        dropped += bound[n];
        keep[n] = false;
    }

    SeriesProgram cut;
    cut.coordinates_ = coordinates_;
    cut.polynomialDegree_ = polynomialDegree_;
    cut.reduceFirst_ = reduceFirst_;
    cut.polynomial_ = polynomial_;
    cut.arguments_ = arguments_;
    cut.slotCount_ = slotCount_;
    const uint16_t* s = slots_.data();
    const double* c = coefficients_.data();
    for (size_t n = 0; n < termCount_; ++n) {
        const Term term = terms_[n];
        const size_t count = size_t(term.degree + 1) * size_t(2 * K);
        if (keep[n]) {
            cut.slots_.insert(cut.slots_.end(), s, s + term.angles);
            cut.coefficients_.insert(cut.coefficients_.end(), c, c + count);
            cut.terms_.push_back(term);
            cut.termRates_.push_back(termRates_[n]);
        }
        s += term.angles;
        c += count;
    }
    // A table of multiples no larger than the kept terms need.
    cut.Relayout(cut.HighestMultiples());
    cut.termCount_ = cut.terms_.size();
    cut.GroupTerms();
    return cut;
}

namespace {

// A pair of doubles worked on together: a term's cosine and sine amplitudes
// of one coordinate, and (cos, sin) of its angle.
using Pair = double __attribute__((vector_size(16)));

Pair LoadPair(const double* p) {
    Pair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// The sums over the terms, the cosine and the sine parts apart: per
// coordinate Σ cu·cos and Σ su·sin, and the same for the two rates.
struct SeriesProgram::Sums {
    Pair value[kMaxCoordinates];
    Pair polynomialRate[kMaxCoordinates];  // of the amplitudes, per unit of t
    Pair phaseRate[kMaxCoordinates];       // of the angles, per century
};

// One group's terms. kAngles and kDegree are the group's shape when known
// at compile time, 0 and -1 when read from the group.
template <int K, int kAngles, int kDegree, bool kRates>
VANTOR_INLINE_HOT void SeriesProgram::SumGroup(const Group& group, double t, const double* table,
                                               Sums& sums) const {
    const int angles = kAngles > 0 ? kAngles : group.shape.angles;
    const int degree = kDegree >= 0 ? kDegree : group.shape.degree;
    const uint16_t* s = slots_.data() + group.firstSlot;
    const double* c = coefficients_.data() + group.firstCoefficient;
    const double* rate = termRates_.data() + group.firstTerm;
    Pair value[K], polynomialRate[K], phaseRate[K];
#pragma GCC unroll 3
    for (int k = 0; k < K; ++k) {
        value[k] = sums.value[k];
        polynomialRate[k] = sums.polynomialRate[k];
        phaseRate[k] = sums.phaseRate[k];
    }
    const Pair tt = {t, t};
    for (uint32_t n = 0; n < group.count; ++n) {
        // cos and sin of the term's angle, Σ j·a, by angle addition.
        double cosine = table[2 * s[0]], sine = table[2 * s[0] + 1];
#pragma GCC unroll 4
        for (int i = 1; i < angles; ++i) {
            const double cj = table[2 * s[i]], sj = table[2 * s[i] + 1];
            const double next = sine * cj + cosine * sj;
            cosine = cosine * cj - sine * sj;
            sine = next;
        }
        s += angles;
        const Pair cs = {cosine, sine};
        // The amplitudes (cu, su) of each coordinate by Horner's rule,
        // highest power first.
        Pair a[K], da[K];
#pragma GCC unroll 3
        for (int k = 0; k < K; ++k) {
            a[k] = LoadPair(c + 2 * k);
            da[k] = Pair{0.0, 0.0};
        }
        c += 2 * K;
#pragma GCC unroll 2
        for (int d = 0; d < degree; ++d, c += 2 * K) {
#pragma GCC unroll 3
            for (int k = 0; k < K; ++k) {
                if constexpr (kRates) da[k] = da[k] * tt + a[k];
                a[k] = a[k] * tt + LoadPair(c + 2 * k);
            }
        }
#pragma GCC unroll 3
        for (int k = 0; k < K; ++k) value[k] += a[k] * cs;
        if constexpr (kRates) {
            // d/dT (cu cos φ + su sin φ) = φ'·(su cos φ − cu sin φ) + ...
            const Pair turned = Pair{-sine, cosine} * *rate++;
#pragma GCC unroll 3
            for (int k = 0; k < K; ++k) {
                phaseRate[k] += a[k] * turned;
                if (degree > 0) polynomialRate[k] += da[k] * cs;
            }
        }
    }
#pragma GCC unroll 3
    for (int k = 0; k < K; ++k) {
        sums.value[k] = value[k];
        sums.polynomialRate[k] = polynomialRate[k];
        sums.phaseRate[k] = phaseRate[k];
    }
}

template <int K, bool kRates>
VANTOR_INLINE_HOT void SeriesProgram::Run(double t, const double* table, double* values,
                                          double* rates) const {
    // The polynomial part.
    double polynomial[K], polynomialRate[K];
    const double* c = polynomial_.data();
    for (int k = 0; k < K; ++k) {
        polynomial[k] = c[k];
        polynomialRate[k] = 0.0;
    }
    c += K;
    for (int d = 0; d < polynomialDegree_; ++d, c += K) {
        for (int k = 0; k < K; ++k) {
            if constexpr (kRates) polynomialRate[k] = polynomialRate[k] * t + polynomial[k];
            polynomial[k] = polynomial[k] * t + c[k];
        }
    }
    if (reduceFirst_) polynomial[0] = ArcsecondsWithinTurn(polynomial[0]);

    // The terms, a loop made for each common shape.
    Sums sums{};
    for (const Group& group : groups_) {
        switch (group.shape.angles * 256 + group.shape.degree) {
            case 1 * 256 + 0:
                SumGroup<K, 1, 0, kRates>(group, t, table, sums);
                break;
            case 1 * 256 + 1:
                SumGroup<K, 1, 1, kRates>(group, t, table, sums);
                break;
            case 2 * 256 + 0:
                SumGroup<K, 2, 0, kRates>(group, t, table, sums);
                break;
            case 2 * 256 + 1:
                SumGroup<K, 2, 1, kRates>(group, t, table, sums);
                break;
            case 2 * 256 + 2:
                SumGroup<K, 2, 2, kRates>(group, t, table, sums);
                break;
            case 3 * 256 + 0:
                SumGroup<K, 3, 0, kRates>(group, t, table, sums);
                break;
            case 3 * 256 + 1:
                SumGroup<K, 3, 1, kRates>(group, t, table, sums);
                break;
            case 4 * 256 + 0:
                SumGroup<K, 4, 0, kRates>(group, t, table, sums);
                break;
            default:
                SumGroup<K, 0, -1, kRates>(group, t, table, sums);
                break;
        }
    }
    for (int k = 0; k < K; ++k) {
        values[k] = polynomial[k] + (sums.value[k][0] + sums.value[k][1]);
        if constexpr (kRates) {
            // t is T/100.
            const double amplitudes =
                polynomialRate[k] + sums.polynomialRate[k][0] + sums.polynomialRate[k][1];
            rates[k] = 0.01 * amplitudes + (sums.phaseRate[k][0] + sums.phaseRate[k][1]);
        }
    }
}

VANTOR_HOT_PATH void SeriesProgram::FillAngleTable(std::span<const double> arguments,
                                                   double* table) const {
    table[0] = 1.0;
    table[1] = 0.0;
    for (const SeriesArgument& a : arguments_) {
        const CosineSine first = CosineAndSine(arguments[size_t(a.number)]);
        const double c1 = first.cosine, s1 = first.sine;
        double* zero = table + 2 * a.zeroSlot;
        zero[0] = 1.0;
        zero[1] = 0.0;
        double c = 1.0, s = 0.0;
        for (int j = 1; j <= a.highest; ++j) {
            const double next = s * c1 + c * s1;
            c = c * c1 - s * s1;
            s = next;
            zero[2 * j] = c;
            zero[2 * j + 1] = s;
            zero[-2 * j] = c;
            zero[-2 * j + 1] = -s;
        }
    }
}

VANTOR_HOT_PATH void SeriesProgram::EvaluateOnTable(double t, const double* table, double* sums,
                                                    double* rates) const {
    if (polynomial_.empty()) {
        for (int k = 0; k < coordinates_; ++k) {
            sums[k] = 0.0;
            if (rates) rates[k] = 0.0;
        }
        return;
    }
    switch (coordinates_ * 2 + (rates ? 1 : 0)) {
        case 2:
            return Run<1, false>(t, table, sums, rates);
        case 3:
            return Run<1, true>(t, table, sums, rates);
        case 4:
            return Run<2, false>(t, table, sums, rates);
        case 5:
            return Run<2, true>(t, table, sums, rates);
        case 6:
            return Run<3, false>(t, table, sums, rates);
        case 7:
            return Run<3, true>(t, table, sums, rates);
        default:
            break;
    }
}

AngleTable::AngleTable(const SeriesProgram& program, std::span<const double> arguments) {
    if (program.SlotCount() > kStackSlots) {
        onHeap_.resize(2 * size_t(program.SlotCount()));
        data_ = onHeap_.data();
    }
    program.FillAngleTable(arguments, data_);
}

void SeriesProgram::Evaluate(double t, std::span<const double> arguments, double* sums,
                             double* rates) const {
    const AngleTable table(*this, arguments);
    EvaluateOnTable(t, table.Data(), sums, rates);
}

double ArcsecondsWithinTurn(double x) {
    constexpr double kTurn = kArcsecondsPerCircle;
    // Beyond 2^52 arcseconds the multiples of a turn are no longer exact.
    if (!(std::fabs(x) < 4.5e15)) return std::fmod(x, kTurn);
    // kTurn·n is an exact whole number, and so is x − kTurn·n: both are
    // multiples of x's last place, and the difference needs fewer bits than
    // x. Only the quotient (taken with the rounded reciprocal, cheaper than a
    // division) may round across a whole number, which leaves the remainder
    // one turn off.
    constexpr double kTurnsPerArcsecond = 1.0 / kTurn;
    double r = x - kTurn * std::trunc(x * kTurnsPerArcsecond);
    if (x >= 0.0) {
        if (r < 0.0) r += kTurn;
        if (r >= kTurn) r -= kTurn;
    } else {
        if (r > 0.0) r -= kTurn;
        if (r <= -kTurn) r += kTurn;
    }
    return r == 0.0 ? std::copysign(0.0, x) : r;  // fmod's zero keeps x's sign
}

const std::array<double, kPlanetCount + 1>& PlanetArgumentRates() {
    static const std::array<double, kPlanetCount + 1> rates = [] {
        std::array<double, kPlanetCount + 1> r{};
        // The frequencies are per 10000 years.
        for (int k = 0; k < kPlanetCount; ++k) {
            r[size_t(k + 1)] =
                kPlanetSeriesConstants[size_t(k)].frequency * 0.01 * kRadiansPerArcsecond;
        }
        return r;
    }();
    return rates;
}

const std::array<double, kLunarArgumentCount + 1>& LunarArgumentRates() {
    // The linear parts of the mean arguments (see ComputeLunarArguments),
    // arcseconds per century; their higher powers change the rates by less
    // than 1e-8.
    static const std::array<double, kLunarArgumentCount + 1> rates = [] {
        std::array<double, kLunarArgumentCount + 1> r{0.0,
                                                      538101628.6889819,
                                                      210664136.4335482,
                                                      129597742.283429,
                                                      68905077.493988,
                                                      10925660.377991,
                                                      4399609.855372,
                                                      0.0,
                                                      0.0,
                                                      0.0,
                                                      1602961600.9939659,
                                                      1739527262.8437717,
                                                      129596581.0230432,
                                                      1717915922.8846793,
                                                      1732564372.0442266};
        for (double& v : r) v *= kRadiansPerArcsecond;
        return r;
    }();
    return rates;
}

namespace {

// How far the cut-down series may be off, AU, in the distance that sets the
// light time. A distance error δΔ shifts the place by (V/c)·(δΔ/Δ), V the
// planet's speed and Δ its distance from us; with V at its greatest and Δ at
// its least, these keep the shift below 0.001″.
constexpr std::array<double, kPlanetCount> kLightTimeDistanceTolerance{
    1.4e-5, 1.1e-5, 1e-6, 2e-5, 4e-4, 1e-3, 3.5e-3, 7e-3, 6.5e-3};

}  // namespace

std::shared_ptr<const CompiledPlanetSeries> CompilePlanetSeries(const PlanetSeries& series,
                                                                PlanetIndex planet) {
    const double distance = kPlanetSeriesConstants[size_t(Index(planet))].meanDistance;
    const std::array<const std::vector<double>*, 3> arrays{&series.longitude, &series.latitude,
                                                           &series.radius};
    auto compiled = std::make_shared<CompiledPlanetSeries>();
    compiled->full = SeriesProgram(series.arguments, arrays, PlanetArgumentRates());
    compiled->full.ReduceFirstPolynomialToOneTurn();
    // Every coordinate's unit, one arcsecond, is this many AU at the
    // planet's mean distance.
    const double scale = kRadiansPerArcsecond * distance;
    const std::array<double, 3> scales{scale, scale, scale};
    compiled->truncated =
        compiled->full.Truncated(scales, kLightTimeDistanceTolerance[size_t(Index(planet))]);
    return compiled;
}

std::shared_ptr<const CompiledLunarSeries> CompileLunarSeries(const LunarSeries& series) {
    auto compiled = std::make_shared<CompiledLunarSeries>();
    const std::array<const std::vector<double>*, 2> lr{&series.longitude, &series.radius};
    const std::array<const std::vector<double>*, 1> lat{&series.latitude};
    compiled->longitudeRadius =
        SeriesProgram(series.longitudeRadiusArguments, lr, LunarArgumentRates());
    compiled->latitude = SeriesProgram(series.latitudeArguments, lat, LunarArgumentRates());
    // The dropped terms add up to at most 100″ in longitude and distance
    // (1″ is 1.9 km of the Moon's distance) and 50″ in latitude, in units of
    // 0.0001″. Over 1600..2400 the place then stays within 51 km and the
    // distance within 15 km of the full series': 0.62 km of the Earth's place
    // (0.0009″ of the Sun) and 0.05 ms of the Moon's light time.
    const std::array<double, 2> unit{1.0, 1.0};
    compiled->truncatedLongitudeRadius = compiled->longitudeRadius.Truncated(unit, 100.0 * 1e4);
    compiled->truncatedLatitude = compiled->latitude.Truncated(unit, 50.0 * 1e4);
    // The Moon's share of the barycentre: 4,670 km, whose error reaches the
    // Earth divided by 82.3. Only the terms on D, F, l', l and L (arguments
    // 10..14), which need neither the planets' arguments nor their high
    // multiples, and dropped terms adding up to at most 150″ and 75″: over
    // 1000..3000 the place stays within 85 km, 1.1 km of the Earth's place
    // (0.0015″ of the Sun), and the velocity within 0.5 m/s, 6 mm/s of the
    // Earth's.
    constexpr uint32_t kMoonArguments = 0x1fu << 10;
    compiled->shareLongitudeRadius =
        compiled->longitudeRadius.Truncated(unit, 150.0 * 1e4, kMoonArguments);
    compiled->shareLatitude = compiled->latitude.Truncated(unit, 75.0 * 1e4, kMoonArguments);
    // One table of multiple angles serves longitude, distance and latitude.
    SeriesProgram::ShareLayout(compiled->longitudeRadius, compiled->latitude);
    SeriesProgram::ShareLayout(compiled->truncatedLongitudeRadius, compiled->truncatedLatitude);
    SeriesProgram::ShareLayout(compiled->shareLongitudeRadius, compiled->shareLatitude);
    return compiled;
}

}  // namespace vantor::solar
