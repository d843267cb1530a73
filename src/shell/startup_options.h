// The start options of the desktop program. The command line is read
// against the template "FILE,NOSTARTUP=NS/S,NOFLAGS=NF/S,NOBATTCLOCK=NBC/S,
// NOSOUNDS=NSO/S" (keywords in any case, their aliases, a bare project file
// name), and the same switches in the Linux spelling (--nostartup, --ns,
// ...). The desktop entry (vantor.desktop) passes its switches and an opened
// project file the same way.
//
// A few options exist only in the Linux spelling: --help, --version,
// --progdir DIR, and two for scripts and tests, --quit-after MS (leave the
// event loop that many milliseconds after reaching it) and --trace-startup
// (name every start-up step on stderr).
#pragma once

#include <optional>
#include <span>
#include <string>

namespace vantor::shell {

// Exit status after a command line that cannot be understood.
inline constexpr int kExitCommandLineError = 10;

struct StartupOptions {
    std::string projectName;        // project file to load at start; empty when none
    bool noStartupProject = false;  // do not load the saved default project
    bool noFlags = false;           // country lists show one generic flag
    bool noSounds = false;          // sound cues are never played
};

struct StartupCommandLine {
    StartupOptions options;
    std::optional<std::string> progdir;
    bool help = false;
    bool version = false;
    std::optional<int> quitAfterMilliseconds;
    bool traceStartup = false;
};

struct StartupCommandLineResult {
    std::optional<StartupCommandLine> commandLine;
    std::string fault;  // why the arguments were refused, e.g. "unknown option --x"
    explicit operator bool() const { return commandLine.has_value(); }
};

// Reads the arguments that follow the program name.
StartupCommandLineResult ParseStartupCommandLine(std::span<const std::string> args);

// The text of --help.
std::string StartupUsage();

}  // namespace vantor::shell
