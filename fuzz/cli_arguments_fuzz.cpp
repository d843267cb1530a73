// vantor-cli's argument handling: options, numbers, instants, number pairs.
// Usage errors are the expected outcome of most inputs; anything else that
// escapes is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/instant_options.h"

namespace {

constexpr vantor::cli::OptionSpec kOptions[] = {
    {"utc", true, ""},
    {"tt", true, ""},
    {"lat", true, ""},
    {"json", false, ""},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::cli;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\0', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    try {
        const ParsedArguments parsed = ParseArguments(args, kOptions);
        (void)parsed.Number("lat");
        (void)ClockFromInstantOptions(parsed);
    } catch (const UsageError&) {
    }
    for (const std::string& a : args) {
        try {
            (void)ParseNumber(a, "n");
        } catch (const UsageError&) {
        }
        try {
            (void)ParseDateTime(a, "t");
        } catch (const UsageError&) {
        }
    }
    return 0;
}
