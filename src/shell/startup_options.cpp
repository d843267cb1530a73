/*
 * Splits the start-up arguments into the dash-only options handled here and everything else, which
 * goes to ParseArguments with kStartupTemplate. The first fault stops parsing and returns a result
 * with its fault set and no commandLine, so it tests false. Only when the template also accepts
 * the rest are its FILE and switch values copied into the options.
 */
#include "shell/startup_options.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "shell/arg_template.h"

namespace vantor::shell {
namespace {

// The value of "--name=value" or "--name value"; advances i past a separate value.
std::optional<std::string> OptionValue(std::span<const std::string> args, size_t& i,
                                       std::string_view name, std::string& fault) {
    // Called only after NamesOption matched, so args[i] is exactly the name or the name followed
    // by '='. "--progdir=/opt" yields "/opt"; "--progdir=" yields an empty string, which the
    // caller checks.
    const std::string& a = args[i];
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        return a.substr(name.size() + 1);
    }
    if (i + 1 >= args.size()) {
        fault = "option " + std::string(name) + " needs a value";
        return std::nullopt;
    }
    return args[++i];
}

// Exact match or the name followed by '=', so "--progdirx" is not this option and falls through to
// the template.
bool NamesOption(const std::string& a, std::string_view name) {
    return a == name || (a.size() > name.size() && a.compare(0, name.size(), name) == 0 &&
                         a[name.size()] == '=');
}

// Whole, non-negative ints only: "250" passes; "", "2.5", "+250", "-1" and values beyond int fail.
std::optional<int> Milliseconds(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

StartupCommandLineResult ParseStartupCommandLine(std::span<const std::string> args) {
    StartupCommandLineResult result;
    StartupCommandLine line;
    std::vector<std::string> templateArgs;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // Everything after "--" is for the template, so that a project
            // file whose name starts with '-' can still be named.
            templateArgs.insert(templateArgs.end(), args.begin() + static_cast<long>(i),
                                args.end());
            // The "--" itself goes along too, since the copy starts at index i.
            break;
        }
        // These flags only record the request; parsing goes on, so a later bad option still turns
        // the whole result into a fault.
        if (a == "--help" || a == "-h") {
            line.help = true;
        } else if (a == "--version") {
            line.version = true;
        } else if (a == "--trace-startup") {
            line.traceStartup = true;
        } else if (NamesOption(a, "--progdir")) {
            auto value = OptionValue(args, i, "--progdir", result.fault);
            if (!value) return result;
            if (value->empty()) {
                result.fault = "option --progdir needs a directory";
                return result;
            }
            // A repeated option overwrites the earlier value.
            line.progdir = std::move(*value);
        } else if (NamesOption(a, "--quit-after")) {
            auto value = OptionValue(args, i, "--quit-after", result.fault);
            if (!value) return result;
            line.quitAfterMilliseconds = Milliseconds(*value);
            if (!line.quitAfterMilliseconds) {
                result.fault = "option --quit-after needs a whole number of milliseconds, not \"" +
                               *value + "\"";
                return result;
            }
        } else {
            // Anything not matched above, including the dash spellings of the switches, is left
            // for the template parser to accept or refuse.
            templateArgs.push_back(a);
        }
    }

    // The template sees the leftover arguments in their original order; its fault text is passed
    // on unchanged.
    ArgParseResult parsed = ParseArguments(kStartupTemplate, templateArgs);
    if (!parsed) {
        result.fault = std::move(parsed.fault);
        return result;
    }
    const ParsedArgs& values = *parsed.args;
    // A missing FILE becomes the empty string, which StartupOptions reads as no project.
    line.options.projectName = values.Text("FILE").value_or("");
    line.options.noStartupProject = values.Switch("NOSTARTUP");
    line.options.noFlags = values.Switch("NOFLAGS");
    line.options.noSounds = values.Switch("NOSOUNDS");
    // NOBATTCLOCK is accepted for old icons and scripts; there is no battery
    // clock to leave alone.
    result.commandLine = std::move(line);
    return result;
}

std::string StartupUsage() {
    return "Usage: vantor [OPTIONS] [FILE]\n"
           "       vantor [FILE] [NOSTARTUP|NS] [NOFLAGS|NF] [NOSOUNDS|NSO] [NOBATTCLOCK|NBC]\n"
           "\n"
           "Opens the sky chart for the current instant. FILE is a project to load\n"
           "instead of the state saved at the last exit.\n"
           "\n"
           "Options (the keywords may also be written without dashes, in any case):\n"
           "  --nostartup, --ns     start with the built-in defaults, load no saved state\n"
           "  --noflags, --nf       country lists show one generic flag\n"
           "  --nosounds, --nso     play no sound cues\n"
           "  --nobattclock, --nbc  accepted and ignored\n"
           "  --progdir DIR         program directory holding Data/ and Catalogs/\n"
           "                        (default: $VANTOR_PROGDIR, else the executable's directory)\n"
           "  --quit-after MS       leave that many milliseconds after start-up (scripts, tests)\n"
           "  --trace-startup       name each start-up step on stderr\n"
           "  --help                this text\n"
           "  --version             the program's version\n";
}

}  // namespace vantor::shell
