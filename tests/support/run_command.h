// Runs one of the project's programs as a user would and captures what it
// says, for tests of the command-line contract.
#pragma once

#include <string>
#include <vector>

namespace vantor::test {

struct CommandResult {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

// argv[0] is the program path; environment additions as "NAME=value".
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment = {});

// vantor-cli with the given arguments.
CommandResult RunCli(const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {});

}  // namespace vantor::test
