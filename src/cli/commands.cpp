#include "cli/commands.h"

#include <array>

namespace vantor::cli {

// Declared next to each command's implementation.
extern const Command kConstellationCommand;
extern const Command kMessageCommand;
extern const Command kSearchCommand;
extern const Command kTimeCommand;
extern const Command kPositionCommand;

std::span<const Command> Commands() {
    static const std::array commands{
        kConstellationCommand,
        kMessageCommand,
        kSearchCommand,
        kTimeCommand,
        kPositionCommand,
    };
    return commands;
}

}  // namespace vantor::cli
