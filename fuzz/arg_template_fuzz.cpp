// The start-option template parser: the first line is the template, each
// further line one argument.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/arg_template.h"
#include "shell/startup_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::vector<std::string> args(lines.begin() + 1, lines.end());
    (void)vantor::shell::ParseArguments(lines.front(), args);
    // The program's own template and its Linux spellings.
    (void)vantor::shell::ParseStartupCommandLine(lines);
    return 0;
}
