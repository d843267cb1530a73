// Time that flows: the main instant moves on by itself at a rate, forwards
// or backwards, from real time to a day per second. The flow is anchored to
// an instant and a reading of the wall clock, so that the instant shown is
// the anchor plus the wall-clock time since then times the rate, however
// irregularly the frames come; a change of rate or direction anchors anew.
#pragma once

#include <array>
#include <string_view>

namespace vantor::gui {

struct TimeRate {
    double secondsPerSecond;
    std::string_view name;
};

// The rates in increasing order.
inline constexpr std::array<TimeRate, 7> kTimeRates{{
    {1.0, "real time"},
    {10.0, "×10"},
    {60.0, "1 minute per second"},
    {100.0, "×100"},
    {1000.0, "×1000"},
    {3600.0, "1 hour per second"},
    {86400.0, "1 day per second"},
}};

class TimeFlow {
  public:
    bool Running() const { return running_; }
    int RateIndex() const { return rate_; }
    bool Backwards() const { return backwards_; }
    // Seconds of the instant per second of the wall clock, negative
    // backwards; 0 when paused.
    double Speed() const;

    // Each change takes the instant of the flow at `wallSeconds` as its new
    // anchor, so that the instant goes on from where it was.
    void Play(double wallSeconds);
    void Pause(double wallSeconds);
    void TogglePlay(double wallSeconds);
    void Faster(double wallSeconds);  // the next rate; at the fastest, nothing
    void Slower(double wallSeconds);  // the previous rate; at real time, nothing
    void Reverse(double wallSeconds);
    // Forwards in real time, playing.
    void RealTime(double wallSeconds);
    void SetRate(int index, double wallSeconds);

    // The instant (Julian day) the flow starts from at a wall-clock reading,
    // e.g. after the user set the time.
    void Anchor(double julianDay, double wallSeconds);
    // The instant at a wall-clock reading.
    double JulianDayAt(double wallSeconds) const;

  private:
    void Reanchor(double wallSeconds);

    bool running_ = false;
    bool backwards_ = false;
    int rate_ = 0;
    double anchorJulianDay_ = 0.0;
    double anchorWall_ = 0.0;
};

}  // namespace vantor::gui
