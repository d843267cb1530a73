// vantor-cli time: the time scales and sidereal time of an instant.
#include <iostream>

#include "cli/commands.h"

namespace vantor::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"utc", true, "YYYY-MM-DDTHH:MM:SS  instant in UT (default: now)"},
    {"tt", true, "YYYY-MM-DDTHH:MM:SS  instant in Terrestrial Time"},
    {"lon", true, "DEG  east longitude of the observer (default 0)"},
    {"json", false, "machine-readable output"},
};

int RunTime(const ParsedArguments& args) {
    if (auto utc = args.Value("utc")) ParseDateTime(*utc, "--utc");
    std::cerr << "vantor-cli: time: not built yet\n";
    return 1;
}

}  // namespace

extern const Command kTimeCommand{"time", "time scales, Julian days, sidereal time, nutation",
                                  kOptions, RunTime};

}  // namespace vantor::cli
