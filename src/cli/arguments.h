// Argument handling shared by every vantor-cli subcommand: options of the
// form "--name value" or "--name=value", flags, positionals, and the number
// and instant syntaxes the commands accept. Any malformed argument raises a
// UsageError whose text names the argument; main turns it into one line on
// stderr and exit status 2.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failure that is not the user's typing: missing data, unwritable output.
// Carries the exit status to end with.
class CommandError : public std::runtime_error {
  public:
    CommandError(const std::string& message, int exitStatus)
        : std::runtime_error(message), exitStatus_(exitStatus) {}
    int ExitStatus() const { return exitStatus_; }

  private:
    int exitStatus_;
};

struct OptionSpec {
    std::string_view name;  // without the leading "--"
    bool takesValue;
    std::string_view help;  // e.g. "DEG  east longitude"
};

class ParsedArguments {
  public:
    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    // The value as a finite double; a UsageError names the option otherwise.
    std::optional<double> Number(std::string_view name) const;
    double Number(std::string_view name, double fallback) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }

    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;
    std::vector<std::string> positionals_;
};

ParsedArguments ParseArguments(std::span<const std::string> args,
                               std::span<const OptionSpec> options);

// A finite number, or a UsageError naming what.
double ParseNumber(std::string_view text, std::string_view what);

struct DateTimeFields {
    int year = 2000;  // historical numbering: -1 is 1 BC
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "YYYY-MM-DDTHH:MM:SS" (seconds optional, a leading '-' for years BC);
// a UsageError naming the option otherwise.
DateTimeFields ParseDateTime(std::string_view text, std::string_view what);

}  // namespace vantor::cli
