// The program's global environment variables ("VT3/Screenmode",
// "VT3/Toolbar", "VT3/Screenbar", "VT3/Backdrop", "VT3/MouseCoords"): small
// settings that outlive a session. Each is a file of that name below
// $XDG_CONFIG_HOME/vantor/env (or ~/.config/vantor/env). A value is text up to
// its first line feed, so a file written with an editor reads the same.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantor::shell {

inline constexpr std::string_view kEnvScreenmode = "VT3/Screenmode";
inline constexpr std::string_view kEnvToolbar = "VT3/Toolbar";
inline constexpr std::string_view kEnvScreenbar = "VT3/Screenbar";
inline constexpr std::string_view kEnvBackdrop = "VT3/Backdrop";
inline constexpr std::string_view kEnvMouseCoords = "VT3/MouseCoords";

// Where the variables live; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path EnvironmentDirectory();

// The file of a variable; none for a name that is empty, absolute, or has an
// empty, "." or ".." part (such a name could leave the directory).
std::optional<std::filesystem::path> EnvironmentVariablePath(std::string_view name);

// The variable's text; none when it does not exist or cannot be read.
std::optional<std::string> GetEnvironmentVariable(std::string_view name);

// Copies the text into the buffer, cut to fit and zero-terminated; the result
// is the length copied, or -1 when the variable does not exist.
int GetEnvironmentVariable(std::string_view name, std::span<char> buffer);

// Stores the variable persistently; the file is replaced in one step, so a
// reader never sees half a value. False (errno set) when it cannot be written.
bool SetEnvironmentVariable(std::string_view name, std::string_view value);

// The variable read as a whole number with the C library's text-to-integer
// rule: leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0; values beyond the int range are clamped.
// None when the variable does not exist.
std::optional<int> GetEnvironmentNumber(std::string_view name);

// The text-to-integer rule on its own.
int TextToInteger(std::string_view text);

}  // namespace vantor::shell
