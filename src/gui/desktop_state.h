// The desktop program's own global records, in one place: the main instant
// and observer that the chart, the panels and the information windows read,
// the name of the place, the clock settings of the time panel, and the
// window switches kept in the "VT3/..." environment variables. The instant,
// place and clock settings are saved with the project.
#pragma once

#include <string>

#include "astro/observer.h"
#include "astro/time.h"

namespace vantor::gui {

struct ClockSettings {
    // The instant is the present moment: a start, "now" and the automatic
    // update keep it there; setting a time or stepping leaves it.
    bool followClock = true;
    // While following the clock, bring the instant up to date every N minutes.
    bool autoUpdate = true;
    int autoUpdateMinutes = 1;
    // The step of the step buttons, in the units of StepUnit.
    int stepCount = 1;
    int stepUnit = 1;  // a StepUnit (gui/time_steps.h): 1 = hours

    bool operator==(const ClockSettings&) const = default;
};

inline constexpr int kMinAutoUpdateMinutes = 1;
inline constexpr int kMaxAutoUpdateMinutes = 1440;

// The window switches of the "VT3/..." variables.
struct WindowSwitches {
    bool toolbar = false;      // VT3/Toolbar: the tool bar is shown
    bool screenbar = false;    // VT3/Screenbar: the bar with the instant and place above the chart
    bool backdrop = false;     // VT3/Backdrop: the chart fills the window, panels hidden
    bool mouseCoords = false;  // VT3/MouseCoords: coordinates under the pointer are shown
};

// The place the program starts with when no project names one.
struct DefaultPlace {
    static constexpr const char* kName = "Greenwich";
    static constexpr double kLatitudeDegrees = 51.4769;
    static constexpr double kLongitudeDegrees = -0.0005;
    static constexpr int kHeightMetres = 46;
};

inline astro::CivilTime gMainTime;
inline astro::Observer gMainObserver;
inline std::string gPlaceName;
inline ClockSettings gClock;
inline WindowSwitches gWindowSwitches;

// Puts the observer at the default place, with the default weather.
void ResetObserverToDefaultPlace();

}  // namespace vantor::gui
