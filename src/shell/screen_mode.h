// The size of the program's main window, kept in "VT3/Screenmode" as text
// such as "1600x1000" or "fullscreen". With nothing stored the window takes
// a size chosen from the screen; a stored size that the screen cannot hold
// is refused, and the user is asked for another.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantor::shell {

struct ScreenMode {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const ScreenMode&) const = default;
};

// The smallest window that still shows a useful chart with its panels.
inline constexpr int kMinimumWindowWidth = 640;
inline constexpr int kMinimumWindowHeight = 480;
inline constexpr int kMaximumWindowSide = 16384;

// "1600x1000" (an 'x' or '×' between, blanks around allowed) or "fullscreen"
// in any case; none for anything else or a size outside the limits above.
std::optional<ScreenMode> ParseScreenMode(std::string_view text);
std::string FormatScreenMode(const ScreenMode& mode);

// Whether the mode fits a screen whose free area is availableWidth x
// availableHeight (fullscreen always fits).
bool ModeFitsScreen(const ScreenMode& mode, int availableWidth, int availableHeight);

// The size chosen from the screen when none is stored: most of the free
// area, never below the minimum nor beyond the screen.
ScreenMode DefaultScreenMode(int availableWidth, int availableHeight);

struct ScreenModeChoice {
    ScreenMode mode;
    bool store = false;  // the user chose it now: write it to "VT3/Screenmode"
};

// The choice at start: (a) the stored text when it names a mode that fits;
// (b) when a stored text does not, the user is asked (`ask` returns none
// when the user cancels or nobody can answer); (c) the size chosen from
// the screen.
ScreenModeChoice ChooseScreenMode(const std::optional<std::string>& stored, int availableWidth,
                                  int availableHeight,
                                  const std::function<std::optional<ScreenMode>()>& ask);

}  // namespace vantor::shell
