// How the loaders of the data tree report a required file they cannot use:
// missing, unreadable, truncated, or of a size its format does not allow.
// The shell shows the message under the general error title and ends the
// program with kExitStartupFailure; vantor-cli prints it and ends the same way.
#pragma once

#include <string>

namespace vantor::shell {

// Exit status of a start that cannot complete (missing data, no memory).
inline constexpr int kExitStartupFailure = 20;

struct DataFileError {
    std::string name;    // as the program names it: "Data/stars.data"
    std::string detail;  // what was wrong, for diagnostics: "size 100 is not a multiple of 24"

    // The text the user sees: "Can't open Data/stars.data".
    std::string Message() const { return "Can't open " + name; }
};

}  // namespace vantor::shell
