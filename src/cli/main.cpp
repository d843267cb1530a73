// vantor-cli: the command-line face of the planetarium. Global options come
// before the subcommand; everything after it belongs to the subcommand.
#include <algorithm>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "shell/data_error.h"
#include "shell/progdir.h"

namespace vantor::cli {
namespace {

// The version that --version prints.
constexpr std::string_view kVersion = "0.1.0";

void PrintHelp(std::ostream& out) {
    out << "Usage: vantor-cli [--progdir DIR] COMMAND [OPTIONS]\n\n"
           "Global options:\n"
           "  --progdir DIR   program directory holding Data/ and Catalogs/\n"
           "                  (default: $VANTOR_PROGDIR, else the directory of the executable)\n"
           "  --help          this text; COMMAND --help describes one command\n"
           "  --version       the program's version\n\n"
           "Commands:\n";
    for (const Command& c : Commands()) {
        // Pads each name toward a fixed column. A name of up to 13 characters is padded to 14, so
        // the synopsis starts at column 16; "time" gets 10 spaces. Longer names get a single
        // space.
        out << "  " << c.name << std::string(14 - std::min<size_t>(13, c.name.size()), ' ')
            << c.synopsis << '\n';
    }
}

void PrintCommandHelp(const Command& command, std::ostream& out) {
    out << "Usage: vantor-cli " << command.name << " [OPTIONS]\n" << command.synopsis << "\n\n";
    for (const OptionSpec& o : command.options) {
        out << "  --" << o.name << ' ' << o.help << '\n';
    }
}

// Global options are read until the first argument without a leading dash, which is taken as the
// command name. --help and --version return at once, before any program directory is resolved.
int Main(std::vector<std::string> args) {
    std::optional<std::string> progdir;
    size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintHelp(std::cout);
            return 0;
        }
        if (a == "--version") {
            std::cout << "vantor-cli " << kVersion << '\n';
            return 0;
        }
        if (a == "--progdir" || a.starts_with("--progdir=")) {
            if (a == "--progdir") {
                if (i + 1 >= args.size()) throw UsageError("option --progdir needs a value");
                progdir = args[++i];
            } else {
                // Skips the 10 characters of "--progdir=". "--progdir=" with nothing after it
                // yields an empty directory.
                progdir = a.substr(10);
            }
            continue;
        }
        // Any other dashed argument before the command is rejected, so command options must come
        // after the command name.
        if (a.starts_with("-")) throw UsageError("unknown option " + a);
        break;
    }
    // With no command given, the help goes to stderr and the exit status is 2, the same as for a
    // usage error.
    if (i >= args.size()) {
        PrintHelp(std::cerr);
        return 2;
    }
    // The program directory is settled before any command runs, so each command finds Data/ and
    // Catalogs/ in the same place.
    shell::ResolveProgramDirectory(progdir);

    const auto commands = Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.name == args[i]; });
    if (command == commands.end()) throw UsageError("unknown command \"" + args[i] + "\"");
    const std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    // A --help anywhere after the command name wins, even where it would be an option's value, and
    // nothing else is parsed.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        PrintCommandHelp(*command, std::cout);
        return 0;
    }
    // The remaining arguments are checked against this command's own option table only.
    return command->run(ParseArguments(rest, command->options));
}

}  // namespace
}  // namespace vantor::cli

// The handlers are tried in order, so UsageError gives 2 and CommandError gives its own status
// before the catch-all. Allocation failure gives the startup-failure status, and any other
// exception gives 1.
int main(int argc, char** argv) {
    try {
        return vantor::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const vantor::cli::UsageError& e) {
        std::cerr << "vantor-cli: " << e.what() << '\n';
        return 2;
    } catch (const vantor::cli::CommandError& e) {
        std::cerr << "vantor-cli: " << e.what() << '\n';
        return e.ExitStatus();
    } catch (const std::bad_alloc&) {
        std::cerr << "vantor-cli: Can't allocate memory.\n";
        return vantor::shell::kExitStartupFailure;
    } catch (const std::exception& e) {
        // A fault no command foresaw still ends in one line, not an abort.
        std::cerr << "vantor-cli: internal error: " << e.what() << '\n';
        return 1;
    }
}
