// The desktop program from its command line to its end: the start options,
// the start-up sequence in its fixed order, the event loop, and the exit
// handler that releases everything, also after a failed start.
//
// Start-up: the window system; the planetary and lunar series; the
// low-memory handler and the fixed matrices; the window size; the splash
// (when loading takes more than a moment) and the first cue; the fonts of
// the program directory; the locale and the message catalogue; the chart
// fonts; the catalogues; the main window; the observer's zone; the start
// project; the star position cache; the last cue and the event loop.
// A step that fails shows its requester and ends the program with exit
// status 20; there is no partial start. A command line that cannot be
// understood is reported on stderr and ends it with status 10.
#pragma once

#include <span>
#include <string>

namespace vantor::gui {

// The whole program; returns its exit status.
int RunDesktop(int argc, char** argv);

}  // namespace vantor::gui
