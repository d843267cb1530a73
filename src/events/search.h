// The one search engine of the almanac. Rise, transit and set, twilight,
// seasons, lunar phases and eclipse contacts differ only in the function of
// time they hand to it and the step at which it samples that function:
// - FindCrossings: every zero of a continuous quantity (an altitude above a
//   horizon, a separation less a sum of radii). Between samples it also finds
//   the quantity's turning points, so that a pair of crossings around a
//   brief maximum (the Sun grazing the horizon at the edge of the polar day)
//   is never skipped; the step need only be shorter than half the time
//   between two turning points, not between two crossings.
// - FindChanges: every change of a small integer state (the quarter of the
//   Sun's longitude, of the Moon's elongation); the step must be shorter than
//   the closest two changes.
// - FindExtrema: every maximum and minimum of a quantity.
// Every instant carries both time scales; every result says what happened.
#pragma once

#include <functional>
#include <span>
#include <stop_token>
#include <vector>

#include "astro/time.h"

namespace vantor::events {

// An instant on both scales: Universal Time (the clock) and Terrestrial Time
// (the argument of the series), ΔT solved once, here.
struct Instant {
    double julianDayTT = 0.0;
    astro::JulianDay julianDayUT = 0.0;

    static Instant FromUT(astro::JulianDay julianDayUT);
    // TT → UT by iterating ΔT(UT), which changes by far less than a second
    // over the ΔT itself.
    static Instant FromTT(double julianDayTT);
    double CenturiesTT() const { return (julianDayTT - 2451545.0) / 36525.0; }
};

// A span of Universal Time, [begin, end).
struct Window {
    astro::JulianDay beginUT = 0.0;
    astro::JulianDay endUT = 0.0;
};

enum class SearchStatus {
    Found,                 // the value holds what was asked for
    NoEvent,               // nothing happens in the window: an answer, not a fault
    NotConverged,          // a refinement did not reach its tolerance
    BadWindow,             // empty, reversed or not finite, or a step that is not positive
    ObserverNotPlaceable,  // the observer's body has no position
    ObjectUnavailable,     // the object's record is missing or its kind not yet searchable
    Cancelled,             // stopped through the stop token
};

template <typename T>
struct Search {
    SearchStatus status = SearchStatus::NoEvent;
    T value{};

    bool found() const { return status == SearchStatus::Found; }
};

// Crossings and changes are refined to this, in days (about 0.05 s).
inline constexpr double kTimeTolerance = 0.05 / 86400.0;

struct QuantityOfTime {
    std::function<double(const Instant&)> value;
    double stepDays = 0.0;  // shorter than half the time between two turning points
};

struct StateOfTime {
    std::function<int(const Instant&)> state;
    double stepDays = 0.0;  // shorter than the time between two changes
};

struct Crossing {
    Instant at;
    bool rising = false;  // the quantity goes from below 0 to above 0
};

struct Change {
    Instant at;  // the first instant of the new state, within kTimeTolerance
    int before = 0;
    int after = 0;
};

struct Extremum {
    Instant at;
    double value = 0.0;
    bool maximum = false;
};

// The zero of a smooth quantity that moves steadily one way (a longitude,
// an elongation) near a predicted instant: secant steps from the prediction
// and a first step at the expected rate (value per day), to kTimeTolerance.
// NoEvent when the steps leave ±`reach` days of the prediction or do not
// settle within 12 steps: the caller then brackets the root (FindRoot).
Search<Instant> FindRootFrom(const std::function<double(const Instant&)>& f,
                             astro::JulianDay predicted, double rate, double reach);

// A value of a quantity at an instant (UT).
struct Sample {
    astro::JulianDay t = 0.0;
    double value = 0.0;
};

// The turning point of f between a and c (a < c) that the samples there
// show, a maximum or a minimum, to a tolerance in days: Brent's method
// (parabolic steps through the last three points, golden sections where
// they would not shrink the bracket).
Sample FindTurningPoint(const std::function<double(const Instant&)>& f, astro::JulianDay a,
                        astro::JulianDay c, bool maximum, double tolerance);

// Turning points found only to split a quantity into monotonic pieces need
// no more than this: 10 s leaves the value at the located point within 10⁻⁵
// of the true extremum for any altitude.
inline constexpr double kSplitTolerance = 10.0 / 86400.0;

// The crossings of zero of f between consecutive points (samples and
// turning points in time order, between which f is monotonic), each refined
// with FindRoot; those outside the window are left out. Several quantities
// that turn together (an altitude above different horizons) share one
// sampling this way.
Search<std::vector<Crossing>> CrossingsBetween(const std::function<double(const Instant&)>& f,
                                               std::span<const Sample> points, Window window);

// Every crossing of zero in the window, in time order. Found with at least
// one crossing, else NoEvent.
Search<std::vector<Crossing>> FindCrossings(const QuantityOfTime& f, Window window,
                                            std::stop_token stop = {});

// Every change of state in the window, in time order.
Search<std::vector<Change>> FindChanges(const StateOfTime& f, Window window,
                                        std::stop_token stop = {});

// Every turning point in the window, in time order.
Search<std::vector<Extremum>> FindExtrema(const QuantityOfTime& f, Window window,
                                          std::stop_token stop = {});

// The zero of f between a and b, where f(a) and f(b) have opposite signs
// (Brent's method), to kTimeTolerance.
Search<Instant> FindRoot(const std::function<double(const Instant&)>& f, astro::JulianDay a,
                         astro::JulianDay b);

}  // namespace vantor::events
