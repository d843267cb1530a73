/*
 * Turns the stored window-size text into a ScreenMode and back, and picks the mode used at start.
 * ChooseScreenMode tries the stored text through ParseScreenMode and ModeFitsScreen, then the ask
 * callback, then DefaultScreenMode. Only a mode returned by the callback comes back marked for
 * storing.
 */
#include "shell/screen_mode.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vantor::shell {
namespace {

// Only the ends are stripped; blanks inside stay. The cast to unsigned char keeps std::isspace
// defined for bytes above 127.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "1600" and " 1600 " pass, while "16a0" and a number too large for int fail; a leading minus is
// taken here and refused by the limits in ParseScreenMode.
std::optional<int> Side(std::string_view text) {
    text = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ScreenMode> ParseScreenMode(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "fullscreen")) return ScreenMode{0, 0, true};
    // An ASCII x is looked for first; the UTF-8 multiplication sign is two bytes long, hence the
    // separator length of 2.
    std::size_t separator = text.find_first_of("xX");
    std::size_t separatorLength = 1;
    if (separator == std::string_view::npos) {
        separator = text.find("\u00d7");  // the multiplication sign
        separatorLength = 2;
    }
    if (separator == std::string_view::npos) return std::nullopt;
    const auto width = Side(text.substr(0, separator));
    const auto height = Side(text.substr(separator + separatorLength));
    if (!width || !height) return std::nullopt;
    if (*width < kMinimumWindowWidth || *height < kMinimumWindowHeight ||
        *width > kMaximumWindowSide || *height > kMaximumWindowSide)
        return std::nullopt;
    return ScreenMode{*width, *height, false};
}

std::string FormatScreenMode(const ScreenMode& mode) {
    if (mode.fullscreen) return "fullscreen";
    return std::to_string(mode.width) + "x" + std::to_string(mode.height);
}

bool ModeFitsScreen(const ScreenMode& mode, int availableWidth, int availableHeight) {
    return mode.fullscreen || (mode.width <= availableWidth && mode.height <= availableHeight);
}

ScreenMode DefaultScreenMode(int availableWidth, int availableHeight) {
    // Most of the screen, leaving room for the desktop around the window.
    const auto part = [](int side, int minimum) {
        // A 1920-wide screen gives 1920*17/20 = 1632; a 500-wide one, below the 640 minimum, gives
        // min 500 against 425, so all 500 is used.
        return std::max(std::min(side, minimum), side * 17 / 20);
    };
    return {part(availableWidth, kMinimumWindowWidth), part(availableHeight, kMinimumWindowHeight),
            false};
}

ScreenModeChoice ChooseScreenMode(const std::optional<std::string>& stored, int availableWidth,
                                  int availableHeight,
                                  const std::function<std::optional<ScreenMode>()>& ask) {
    if (stored) {
        if (const auto mode = ParseScreenMode(*stored);
            mode && ModeFitsScreen(*mode, availableWidth, availableHeight))
            return {*mode, false};
        // Reached only when stored text exists but does not parse or does not fit; with nothing
        // stored the callback is never called.
        if (ask) {
            if (const auto chosen = ask()) return {*chosen, true};
        }
    }
    return {DefaultScreenMode(availableWidth, availableHeight), false};
}

}  // namespace vantor::shell
