// The global correction settings and the azimuth display option. They are
// part of the user's project: the chart, the tables and the event searches
// read them at call time. Event searches that need particular corrections
// switch them with ScopedCorrections, which restores the user's choice.
#pragma once

namespace vantor::astro {

// Which corrections the position pipelines apply. Everything is on by
// default except atmospheric extinction, which dims stars near the horizon
// and is left to the user to switch on.
struct CorrectionSettings {
    bool ApplyTopocentric = true;        // observer on the Earth's surface, not at its centre
    bool ApplyRefraction = true;         // altitudes are apparent (refracted)
    bool ApplyExtinction = false;        // magnitudes dimmed by the air mass
    bool ApplyPrecession = true;         // J2000 places carried to the equinox of date
    bool ApplyNutation = true;           // true equator and equinox of date
    bool ApplyProperMotion = true;       // catalogue stars moved to the date
    bool ApplyLightTime = true;          // solar-system bodies where they were when the light left
    bool ApplyAnnualAberration = true;   // the Earth's orbital velocity
    bool ApplyDiurnalAberration = true;  // the site's rotational velocity

    bool operator==(const CorrectionSettings&) const = default;
};

struct DisplaySettings {
    // Azimuths are computed from the south through the west; this only
    // changes how they are shown and listed.
    bool AzimuthFromNorth = false;

    bool operator==(const DisplaySettings&) const = default;
};

// The one set of settings of the running program.
inline constinit CorrectionSettings gCorrections{};
inline constinit DisplaySettings gDisplay{};

// The settings the pipelines read on the calling thread: the program's own
// (gCorrections), unless a computation has put a copy of its own in place
// for this thread with CorrectionsForThisThread. Event searches do that, so
// that the user's settings stay untouched and a search may run beside a
// redraw.
inline thread_local const CorrectionSettings* tThreadCorrections = nullptr;
inline const CorrectionSettings& ActiveCorrections() {
    return tThreadCorrections ? *tThreadCorrections : gCorrections;
}

// Puts a copy of the settings in place for the calling thread while it
// lives; the previous choice of the thread comes back afterwards.
class CorrectionsForThisThread {
  public:
    explicit CorrectionsForThisThread(const CorrectionSettings& settings)
        : settings_(settings), saved_(tThreadCorrections) {
        tThreadCorrections = &settings_;
    }
    ~CorrectionsForThisThread() { tThreadCorrections = saved_; }
    CorrectionsForThisThread(const CorrectionsForThisThread&) = delete;
    CorrectionsForThisThread& operator=(const CorrectionsForThisThread&) = delete;

  private:
    CorrectionSettings settings_;
    const CorrectionSettings* saved_;
};

// Saves the correction settings on construction and restores them on
// destruction, for computations that force some corrections for a while.
class ScopedCorrections {
  public:
    ScopedCorrections() : saved_(gCorrections) {}
    explicit ScopedCorrections(const CorrectionSettings& forced) : saved_(gCorrections) {
        gCorrections = forced;
    }
    ~ScopedCorrections() { gCorrections = saved_; }
    ScopedCorrections(const ScopedCorrections&) = delete;
    ScopedCorrections& operator=(const ScopedCorrections&) = delete;

  private:
    CorrectionSettings saved_;
};

}  // namespace vantor::astro
