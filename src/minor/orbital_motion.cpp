#include "minor/orbital_motion.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vantor::minor {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle in (−π, π].
double SignedAngle(double a) {
    double r = std::remainder(a, kTwoPi);
    if (r <= -kPi) r += kTwoPi;
    return r;
}

// sinh x − x without the cancellation of small x.
double SinhMinusX(double x) {
    if (std::fabs(x) > 0.5) return std::sinh(x) - x;
    const double x2 = x * x;
    double term = x * x2 / 6.0, sum = term;
    for (int n = 4; std::fabs(term) > 1e-17 * std::fabs(sum); n += 2) {
        term *= x2 / (n * (n + 1));
        sum += term;
    }
    return sum;
}

// (x − sin x)/x³ by its series; the Stumpff-like factor of the
// near-parabolic solution.
double SineDefect(double x) {
    const double x2 = x * x;
    double term = 1.0 / 6.0, sum = term;
    for (int n = 4; n <= 100; n += 2) {
        term *= -x2 / (n * (n + 1));
        sum += term;
        if (std::fabs(term) < 1e-17 * std::fabs(sum)) break;
    }
    return sum;
}

// The real root of the cubic c u³ + u − 1 = 0 (c > 0) by Cardano's formula,
// written as a quotient so that small c loses no digits: with
// A, B = (0.5/c)(√(1 + 4/(27c)) ± 1), u = ∛A − ∛B = (A − B)/(∛A² + ∛A∛B + ∛B²),
// A − B = 1/c and ∛A∛B = 1/(3c).
double CubicRoot(double c) {
    const double root = std::sqrt(1.0 + (4.0 / 27.0) / c);
    const double alpha = std::cbrt((0.5 / c) * (root + 1.0));
    const double beta = 1.0 / (3.0 * c * alpha);
    return (1.0 / c) / (alpha * alpha + 1.0 / (3.0 * c) + beta * beta);
}

// The elliptic state from E with the stable forms of cos E − e and
// 1 − e cos E, which would cancel near perihelion when e is close to 1.
PlaneState EllipticFromAnomaly(double E, double a, double e) {
    const double half = std::sin(0.5 * E);
    const double versine = 2.0 * half * half;  // 1 − cos E
    const double sinE = std::sin(E);
    const double cosE = 1.0 - versine;
    const double root = std::sqrt((1.0 - e) * (1.0 + e));
    const double w = kGaussK / (std::sqrt(a) * ((1.0 - e) + e * versine));
    PlaneState s;
    s.x = a * ((1.0 - e) - versine);
    s.y = a * root * sinE;
    s.vx = -w * sinE;
    s.vy = w * root * cosE;
    return s;
}

}  // namespace

double SolveKepler(double M, double e) {
    if (e < 1.0) {
        // Solve in (−π, π] and put the whole revolutions back.
        const double reduced = SignedAngle(M);
        const double turns = M - reduced;
        // From M for moderate e; for high e from ±π, where Newton's method
        // on the convex half of the curve cannot overshoot.
        double E = e < 0.8 ? reduced : std::copysign(kPi, reduced);
        for (int step = 0; step < 30; ++step) {
            const double dE = (E - e * std::sin(E) - reduced) / (1.0 - e * std::cos(E));
            E -= dE;
            if (std::fabs(dE) < 1e-15 * (1.0 + std::fabs(E))) break;
        }
        return E + turns;
    }
    double H = std::log(2.0 * std::fabs(M) / e + 1.8);
    if (M < 0) H = -H;
    for (int step = 0; step < 30; ++step) {
        // e sinh H − H − M, formed so that e → 1 and small H keep their digits.
        const double f = (e - 1.0) * std::sinh(H) + SinhMinusX(H) - M;
        const double dH = f / (e * std::cosh(H) - 1.0);
        H -= dH;
        if (std::fabs(dH) < 1e-15 * (1.0 + std::fabs(H))) break;
    }
    return H;
}

PlaneState EllipticState(double M, double a, double e) {
    return EllipticFromAnomaly(SolveKepler(M, e), a, e);
}

std::optional<PlaneState> NearParabolicState(double T0, double t, double q, double e) {
    const double a = q / (1.0 - e);
    if (t == T0) {
        PlaneState s;
        s.x = q;
        s.vy = kGaussK * std::sqrt(1.0 - e * e) / (std::sqrt(a) * (1.0 - e));
        return s;
    }
    // Kepler's equation M = (1 − e)E + e E³ S(E) with m = M/(1 − e) and
    // E = m u becomes c u³ + u − 1 = 0, c = S e m²/(1 − e) = S e d²/q³.
    const double d = kGaussK * std::fabs(t - T0);
    const double q3 = q * q * q;
    const double c0 = e * d * d / q3;
    const double m = d * std::sqrt((1.0 - e) / q3);
    double S = 1.0 / 6.0;
    double previous = 0.0;
    for (int pass = 0; pass < 50; ++pass) {
        const double x = m * CubicRoot(S * c0);
        if (std::fabs(x - previous) < 1e-14 * (1.0 + std::fabs(x))) {
            return EllipticFromAnomaly(t < T0 ? -x : x, a, e);
        }
        S = SineDefect(x);
        previous = x;
    }
    return std::nullopt;
}

PlaneState ParabolicState(double T0, double t, double q) {
    const double w = kGaussK / std::sqrt(2.0 * q);
    // Barker's equation s³ + 3s = 2W for s = tan(ν/2); Cardano's root
    // ∛(Y + W) − ∛(Y − W) as a quotient (the two cube roots multiply to 1).
    const double W = 1.5 * w * std::fabs(t - T0) / q;
    const double A = std::cbrt(std::sqrt(W * W + 1.0) + W);
    double s = 2.0 * W / (A * A + 1.0 + 1.0 / (A * A));
    if (t < T0) s = -s;
    const double s2 = s * s;
    PlaneState p;
    p.x = q * (1.0 - s2);  // r cos ν with r = q(1 + s²)
    p.y = 2.0 * q * s;     // r sin ν
    p.vx = -w * 2.0 * s / (1.0 + s2);
    p.vy = w * 2.0 / (1.0 + s2);
    return p;
}

PlaneState HyperbolicState(double T0, double t, double a, double e) {
    const double M = kGaussK * (t - T0) / (a * std::sqrt(a));
    const double H = SolveKepler(M, e);
    const double half = std::sinh(0.5 * H);
    const double coshMinus1 = 2.0 * half * half;
    const double sinhH = std::sinh(H);
    const double root = std::sqrt((e - 1.0) * (e + 1.0));
    const double w = (kGaussK / std::sqrt(a)) / ((e - 1.0) + e * coshMinus1);
    PlaneState s;
    s.x = a * ((e - 1.0) - coshMinus1);  // a (e − cosh H)
    s.y = a * root * sinhH;
    s.vx = -w * sinhH;
    s.vy = w * root * (1.0 + coshMinus1);
    return s;
}

astro::RotationMatrix OrbitMatrix(double node, double i, double w) {
    const double cO = std::cos(node), sO = std::sin(node);
    const double ci = std::cos(i), si = std::sin(i);
    const double cw = std::cos(w), sw = std::sin(w);
    return astro::MatrixFromRows(cw * cO - sw * ci * sO, -sw * cO - cw * ci * sO, si * sO,
                                 cw * sO + sw * ci * cO, -sw * sO + cw * ci * cO, -si * cO, sw * si,
                                 cw * si, ci);
}

OrbitalElements ElementsOf(const OrbitDataDisk& r) {
    OrbitalElements el;
    el.form = r.IsCometForm() ? OrbitForm::Comet : OrbitForm::Asteroid;
    el.timeOrigin = r.timeOrigin;
    el.meanAnomaly = r.IsCometForm() ? 0.0 : r.meanAnomaly;
    el.argPerihelion = r.argPerihelion;
    el.ascendingNode = r.ascendingNode;
    el.inclination = r.inclination;
    el.eccentricity = r.eccentricity;
    el.distance = r.distance;
    return el;
}

ElementsFault CheckElements(const OrbitalElements& el) {
    for (double v : {el.timeOrigin, el.meanAnomaly, el.argPerihelion, el.ascendingNode,
                     el.inclination, el.eccentricity, el.distance}) {
        if (!std::isfinite(v)) return ElementsFault::NotFinite;
    }
    const double e = el.eccentricity;
    if (e < 0.0) return ElementsFault::NegativeEccentricity;
    if (el.form == OrbitForm::Comet) {
        if (el.distance <= 0.0) return ElementsFault::BadDistance;
        return ElementsFault::None;
    }
    if (e == 1.0) return ElementsFault::ParabolicAsteroidForm;
    if (e < 1.0 && el.distance <= 0.0) return ElementsFault::BadDistance;
    if (e > 1.0 && el.distance == 0.0) return ElementsFault::BadDistance;
    return ElementsFault::None;
}

const char* FaultText(ElementsFault fault) {
    switch (fault) {
        case ElementsFault::None:
            return "valid";
        case ElementsFault::NotFinite:
            return "an element is not a finite number";
        case ElementsFault::NegativeEccentricity:
            return "negative eccentricity";
        case ElementsFault::BadDistance:
            return "impossible distance (a <= 0 with e < 1, or q <= 0)";
        case ElementsFault::ParabolicAsteroidForm:
            return "e = 1 with a semi-major axis";
    }
    return "invalid";
}

std::optional<PreparedOrbit> PreparedOrbit::Prepare(const OrbitalElements& el) {
    if (CheckElements(el) != ElementsFault::None) return std::nullopt;
    PreparedOrbit o;
    o.matrix_ = OrbitMatrix(el.ascendingNode, el.inclination, el.argPerihelion);
    const double e = el.eccentricity;
    o.e_ = e;
    if (el.form == OrbitForm::Comet) {
        o.q_ = el.distance;
        o.perihelionTime_ = el.timeOrigin;
        if (e == 1.0) {
            o.conic_ = Conic::Parabolic;
            return o;
        }
        o.a_ = o.q_ / std::fabs(1.0 - e);
        o.meanMotion_ = kGaussK / (o.a_ * std::sqrt(o.a_));
        o.meanAnomalyOrigin_ = el.timeOrigin;
        o.meanAnomalyAtOrigin_ = 0.0;
    } else {
        o.a_ = std::fabs(el.distance);
        o.q_ = o.a_ * std::fabs(1.0 - e);
        o.meanMotion_ = kGaussK / (o.a_ * std::sqrt(o.a_));
        o.meanAnomalyOrigin_ = el.timeOrigin;
        // A hyperbolic mean anomaly grows without bound; an elliptic one is
        // taken nearest to zero, so that the perihelion time is the passage
        // nearest to the epoch.
        o.meanAnomalyAtOrigin_ = e > 1.0 ? el.meanAnomaly : SignedAngle(el.meanAnomaly);
        o.perihelionTime_ = el.timeOrigin - o.meanAnomalyAtOrigin_ / o.meanMotion_;
    }
    o.conic_ = e < 0.9 ? Conic::Elliptic : e < 1.0 ? Conic::NearParabolic : Conic::Hyperbolic;
    return o;
}

double PreparedOrbit::AphelionDistance() const {
    if (e_ >= 1.0) return std::numeric_limits<double>::infinity();
    return a_ * (1.0 + e_);
}

double PreparedOrbit::Period() const {
    if (e_ >= 1.0) return std::numeric_limits<double>::infinity();
    return kTwoPi / meanMotion_;
}

PlaneState PreparedOrbit::PlaneStateAt(double t) const {
    switch (conic_) {
        case Conic::Elliptic:
            return EllipticState(
                SignedAngle(meanAnomalyAtOrigin_ + meanMotion_ * (t - meanAnomalyOrigin_)), a_, e_);
        case Conic::NearParabolic: {
            // Time from the nearest perihelion passage, within half a period.
            double dt = t - perihelionTime_;
            const double period = kTwoPi / meanMotion_;
            dt -= period * std::nearbyint(dt / period);
            if (const auto s = NearParabolicState(0.0, dt, q_, e_)) return *s;
            return EllipticState(meanMotion_ * dt, a_, e_);
        }
        case Conic::Parabolic:
            return ParabolicState(perihelionTime_, t, q_);
        case Conic::Hyperbolic:
            return HyperbolicState(perihelionTime_, t, a_, e_);
    }
    return {};
}

OrbitState PreparedOrbit::StateAt(double t) const {
    const PlaneState s = PlaneStateAt(t);
    const astro::RotationMatrix& m = matrix_;
    OrbitState out;
    out.position = {m(0, 0) * s.x + m(0, 1) * s.y, m(1, 0) * s.x + m(1, 1) * s.y,
                    m(2, 0) * s.x + m(2, 1) * s.y};
    out.velocity = {m(0, 0) * s.vx + m(0, 1) * s.vy, m(1, 0) * s.vx + m(1, 1) * s.vy,
                    m(2, 0) * s.vx + m(2, 1) * s.vy};
    return out;
}

std::optional<astro::Vector3> OrbitHeliocentric(const OrbitDataDisk& record, double julianDayTT,
                                                double lightTimeDays) {
    const auto orbit = PreparedOrbit::Prepare(record);
    if (!orbit) return std::nullopt;
    return orbit->PositionAt(julianDayTT - lightTimeDays);
}

EllipticElements ElementsFromState(const astro::Vector3& r, const astro::Vector3& v) {
    EllipticElements el;
    const astro::Vector3 h = astro::Cross(r, v);
    el.ascendingNode = std::atan2(h.x, -h.y);
    if (el.ascendingNode < 0) el.ascendingNode += kTwoPi;
    el.inclination = std::atan2(std::hypot(h.x, h.y), h.z);
    const double u = std::atan2(astro::Length(h) * r.z, r.y * h.x - r.x * h.y);
    const double rLength = astro::Length(r);
    const double a = 1.0 / (2.0 / rLength - astro::Dot(v, v) / (kGaussK * kGaussK));
    const double eCos = 1.0 - rLength / a;
    const double eSin = astro::Dot(r, v) / (kGaussK * std::sqrt(a));
    const double e = std::hypot(eCos, eSin);
    const double E = std::atan2(eSin, eCos);
    double M = E - eSin;
    if (M < 0) M += kTwoPi;
    const double nu = std::atan2(std::sqrt(1.0 - e * e) * eSin, eCos - e * e);
    double w = u - nu;
    if (w < 0) w += kTwoPi;
    el.meanAnomaly = M;
    el.argPerihelion = w;
    el.eccentricity = e;
    el.semiMajorAxis = a;
    return el;
}

}  // namespace vantor::minor
