// Two-body motion about the Sun: Kepler's equation, the in-plane states of
// elliptic, near-parabolic, parabolic and hyperbolic orbits, the rotation
// into the ecliptic, and the heliocentric place of an orbit record at an
// instant.
//
// Osculating elements and perihelion times are Terrestrial Time, and so is
// every instant given here: a body's place at a UT instant is wrong by its
// speed times ΔT (about 2,000 km for a near-Earth asteroid). Vectors are
// heliocentric, rectangular, ecliptic and equinox J2000, in AU and AU/day.
//
// Reference: J. M. A. Danby, Fundamentals of Celestial Mechanics, 2nd ed.,
// ch. 6; the near-parabolic solution follows the cubic-with-Stumpff-series
// form of Kepler's equation, which keeps its precision as e → 1.
#pragma once

#include <optional>

#include "astro/constants.h"
#include "astro/vector.h"
#include "minor/orbit_record.h"

namespace vantor::minor {

inline constexpr double kGaussK = astro::kGaussianGravitationalConstant;

// In the orbit's plane: x towards perihelion, y 90° ahead in the direction
// of motion.
struct PlaneState {
    double x = 0.0, y = 0.0;    // AU
    double vx = 0.0, vy = 0.0;  // AU/day
};

struct OrbitState {
    astro::Vector3 position;  // AU
    astro::Vector3 velocity;  // AU/day
};

// Eccentric anomaly E (e < 1) or hyperbolic anomaly H (e ≥ 1) for the mean
// anomaly M, by Newton's method to 1e-15 (at most 30 steps).
double SolveKepler(double meanAnomaly, double eccentricity);

PlaneState EllipticState(double meanAnomaly, double a, double e);
// For 0.9 ≤ e < 1, t and the perihelion time T0 in days. Empty when the
// iteration does not settle within 50 passes.
std::optional<PlaneState> NearParabolicState(double perihelionTime, double t, double q, double e);
PlaneState ParabolicState(double perihelionTime, double t, double q);
// a > 0: the absolute value of the (negative) semi-major axis.
PlaneState HyperbolicState(double perihelionTime, double t, double a, double e);

// Rz(Ω)·Rx(i)·Rz(ω): orbital plane to ecliptic.
astro::RotationMatrix OrbitMatrix(double ascendingNode, double inclination, double argPerihelion);

// The elements of a record in double precision.
struct OrbitalElements {
    OrbitForm form = OrbitForm::Asteroid;
    double timeOrigin = 0.0;   // TT: epoch (asteroid form) or perihelion time (comet form)
    double meanAnomaly = 0.0;  // at the epoch, asteroid form
    double argPerihelion = 0.0;
    double ascendingNode = 0.0;
    double inclination = 0.0;
    double eccentricity = 0.0;
    double distance = 0.0;  // a (asteroid form, negative or absolute for e > 1) or q
};

OrbitalElements ElementsOf(const OrbitDataDisk& record);

// Why a record cannot be propagated.
enum class ElementsFault {
    None,
    NotFinite,  // a field is NaN or infinite
    NegativeEccentricity,
    BadDistance,            // a ≤ 0 with e < 1, q ≤ 0, or a = 0
    ParabolicAsteroidForm,  // e = 1 with a semi-major axis: q = a(1 − e) is 0
};

ElementsFault CheckElements(const OrbitalElements& elements);
const char* FaultText(ElementsFault fault);

// An orbit ready for repeated evaluation: the matrix formed once, the
// conic's perihelion distance, mean motion and perihelion time derived.
class PreparedOrbit {
  public:
    // Empty for elements that CheckElements rejects.
    static std::optional<PreparedOrbit> Prepare(const OrbitalElements& elements);
    static std::optional<PreparedOrbit> Prepare(const OrbitDataDisk& record) {
        return Prepare(ElementsOf(record));
    }

    // The heliocentric state at a Julian day TT.
    OrbitState StateAt(double julianDayTT) const;
    astro::Vector3 PositionAt(double julianDayTT) const { return StateAt(julianDayTT).position; }
    // The in-plane state alone.
    PlaneState PlaneStateAt(double julianDayTT) const;

    double PerihelionDistance() const { return q_; }
    double Eccentricity() const { return e_; }
    // Aphelion distance; infinite for e ≥ 1.
    double AphelionDistance() const;
    // Days; infinite for e ≥ 1.
    double Period() const;
    double PerihelionTime() const { return perihelionTime_; }
    const astro::RotationMatrix& Matrix() const { return matrix_; }

  private:
    enum class Conic { Elliptic, NearParabolic, Parabolic, Hyperbolic };
    Conic conic_ = Conic::Elliptic;
    astro::RotationMatrix matrix_;
    double e_ = 0.0;
    double q_ = 0.0;
    double a_ = 0.0;           // |a|; unused for the parabola
    double meanMotion_ = 0.0;  // rad/day
    double perihelionTime_ = 0.0;
    // The elliptic mean anomaly is counted from here (the epoch and its
    // mean anomaly in asteroid form, which keeps their precision).
    double meanAnomalyOrigin_ = 0.0;
    double meanAnomalyAtOrigin_ = 0.0;
};

// The heliocentric position of a record at the Julian day TT, minus a light
// time in days. Empty for a record with impossible elements.
std::optional<astro::Vector3> OrbitHeliocentric(const OrbitDataDisk& record, double julianDayTT,
                                                double lightTimeDays = 0.0);

// Osculating elliptic elements from a heliocentric state (AU, AU/day).
// Meaningful only for bound states (e < 1).
struct EllipticElements {
    double meanAnomaly = 0.0;
    double ascendingNode = 0.0;
    double argPerihelion = 0.0;
    double inclination = 0.0;
    double eccentricity = 0.0;
    double semiMajorAxis = 0.0;
};
EllipticElements ElementsFromState(const astro::Vector3& position, const astro::Vector3& velocity);

}  // namespace vantor::minor
