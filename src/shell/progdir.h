// The program directory: the one place where the data tree, the message
// catalogues and the user's stored files are found. Names written
// "PROGDIR:Data/stars.data" are resolved against it. It is chosen once at
// start: an explicit --progdir option, else the VANTOR_PROGDIR environment
// variable, else the directory holding the running executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantor::shell {

// Picks the program directory from the option, the environment and the
// executable's location, in that order, and makes it current for ProgPath.
std::filesystem::path ResolveProgramDirectory(std::optional<std::string_view> option);

void SetProgramDirectory(const std::filesystem::path& dir);
const std::filesystem::path& ProgramDirectory();

// "PROGDIR:Data/x" becomes <program directory>/Data/x; any other name is
// returned unchanged (an ordinary path).
std::filesystem::path ProgPath(std::string_view name);

}  // namespace vantor::shell
