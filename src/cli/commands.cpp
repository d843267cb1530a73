/*
 * Collects the subcommands into one table that main.cpp searches by name and lists for --help.
 * Each Command object is defined in its own file and only declared here. On its first call,
 * Commands() copies those objects into a function-local static array and returns a span over it.
 * The order of the array is the order that --help prints. The chart command is included only when
 * VANTOR_CHART_COMMAND is defined.
 */
#include "cli/commands.h"

#include <array>

namespace vantor::cli {

// Declared next to each command's implementation.
extern const Command kConstellationCommand;
extern const Command kCrossIdCommand;
#ifdef VANTOR_CHART_COMMAND
extern const Command kChartCommand;
#endif
extern const Command kMessageCommand;
extern const Command kSearchCommand;
extern const Command kTimeCommand;
extern const Command kPositionCommand;
extern const Command kRiseSetCommand;
extern const Command kCalendarCommand;
extern const Command kEclipsesCommand;
extern const Command kMeteorsCommand;
extern const Command kOrbitCommand;
extern const Command kInstallAsteroidsCommand;
extern const Command kImportCometsCommand;
extern const Command kApproachesCommand;
extern const Command kPlacesCommand;
extern const Command kSatellitesCommand;
extern const Command kTableCommand;
extern const Command kInfoCommand;

// The array's size comes from its initializers. A command that is declared above but left out of
// this list cannot be reached from the command line.
std::span<const Command> Commands() {
    static const std::array commands{
        kConstellationCommand,
#ifdef VANTOR_CHART_COMMAND
        kChartCommand,
#endif
        kMessageCommand,       kSearchCommand,     kTimeCommand,       kPositionCommand,
        kCrossIdCommand,       kRiseSetCommand,    kCalendarCommand,   kEclipsesCommand,
        kMeteorsCommand,       kPlacesCommand,     kOrbitCommand,      kInstallAsteroidsCommand,
        kImportCometsCommand,  kApproachesCommand, kSatellitesCommand, kTableCommand,
        kInfoCommand,
    };
    // The span refers to the static array, so it stays valid for the life of the program.
    return commands;
}

}  // namespace vantor::cli
