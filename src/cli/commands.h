// The subcommands of vantor-cli. Each lives in its own file (cmd_<name>.cpp)
// and is listed once in commands.cpp. A command prints its plain or --json
// result to stdout and returns the exit status; argument faults are thrown
// as UsageError, data faults as CommandError.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/arguments.h"

namespace vantor::cli {

struct Command {
    std::string_view name;
    std::string_view synopsis;  // one line for --help
    std::span<const OptionSpec> options;
    int (*run)(const ParsedArguments& args);
};

std::span<const Command> Commands();

}  // namespace vantor::cli
