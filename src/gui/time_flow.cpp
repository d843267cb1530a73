/*
 * Keeps a flowing instant as an anchor pair, a Julian day and a wall-clock reading, plus a rate
 * index, a direction and a running flag. The instant at any later reading is computed from that
 * anchor rather than by adding up frames. Every change of state first reanchors at the given
 * reading, so the instant continues without a jump.
 */
#include "gui/time_flow.h"

#include <algorithm>

namespace vantor::gui {

double TimeFlow::Speed() const {
    if (!running_) return 0.0;
    const double speed = kTimeRates[static_cast<size_t>(rate_)].secondsPerSecond;
    return backwards_ ? -speed : speed;
}

void TimeFlow::Anchor(double julianDay, double wallSeconds) {
    anchorJulianDay_ = julianDay;
    anchorWall_ = wallSeconds;
}

double TimeFlow::JulianDayAt(double wallSeconds) const {
    // Forward at index 5 (3600 s/s), anchored at JD 2451545.0 at wall 10 s: at wall 34 s this
    // gives 2451545.0 + 3600 × 24 / 86400 = 2451546.0. When paused, Speed is 0 and the anchor is
    // returned.
    return anchorJulianDay_ + Speed() * (wallSeconds - anchorWall_) / 86400.0;
}

void TimeFlow::Reanchor(double wallSeconds) {
    Anchor(JulianDayAt(wallSeconds), wallSeconds);
}

void TimeFlow::Play(double wallSeconds) {
    Reanchor(wallSeconds);
    running_ = true;
}

void TimeFlow::Pause(double wallSeconds) {
    Reanchor(wallSeconds);
    running_ = false;
}

void TimeFlow::TogglePlay(double wallSeconds) {
    if (running_) {
        Pause(wallSeconds);
    } else {
        Play(wallSeconds);
    }
}

void TimeFlow::SetRate(int index, double wallSeconds) {
    // Reanchoring must come before the rate changes, because JulianDayAt uses the old speed for
    // the time already elapsed.
    Reanchor(wallSeconds);
    rate_ = std::clamp(index, 0, static_cast<int>(kTimeRates.size()) - 1);
}

void TimeFlow::Faster(double wallSeconds) {
    SetRate(rate_ + 1, wallSeconds);
}

void TimeFlow::Slower(double wallSeconds) {
    SetRate(rate_ - 1, wallSeconds);
}

void TimeFlow::Reverse(double wallSeconds) {
    Reanchor(wallSeconds);
    backwards_ = !backwards_;
}

void TimeFlow::RealTime(double wallSeconds) {
    Reanchor(wallSeconds);
    rate_ = 0;
    backwards_ = false;
    running_ = true;
}

}  // namespace vantor::gui
