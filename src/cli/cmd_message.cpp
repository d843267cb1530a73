// vantor-cli message: texts of the message catalogue by number, in the
// user's language or a chosen one.
#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "shell/message_catalogue.h"

namespace vantor::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"language", true, "NAME  catalogue language, e.g. deutsch (default: from LANG)"},
    {"json", false, "machine-readable output"},
};

// Reads a whole decimal number with std::from_chars and rejects empty text, a sign, leftover
// characters and values too large for MessageNumber; for example "12a" stops at 'a', so end is not
// the end of the text and the usage error is thrown.
shell::MessageNumber ParseMessageNumber(const std::string& text) {
    shell::MessageNumber number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError("message number \"" + text + "\" is not a whole number from 0 to " +
                         std::to_string(UINT32_MAX));
    }
    return number;
}

// Every number is parsed before the catalogue is opened, so a bad number fails as a usage error
// even when no catalogue can be found.
int RunMessage(const ParsedArguments& args) {
    if (args.Positionals().empty()) throw UsageError("give at least one message number");
    std::vector<shell::MessageNumber> numbers;
    for (const std::string& text : args.Positionals()) numbers.push_back(ParseMessageNumber(text));

    shell::CatalogueStatus status;
    if (const auto language = args.Value("language")) {
        // A name that is empty, holds a '/' or is exactly ".." is refused, so the chosen language
        // stays a single catalogue name rather than a path.
        if (language->empty() || language->find('/') != std::string::npos || *language == "..")
            throw UsageError("--language needs a catalogue name such as deutsch");
        const std::vector<std::string> languages{*language};
        status = shell::OpenMessageCatalogue(languages);
    } else {
        status = shell::OpenMessageCatalogue();
    }
    // A catalogue that cannot be opened ends the command with exit code 20 and the status message.
    if (!status) throw CommandError(status.message, 20);

    nlohmann::json messages = nlohmann::json::array();
    std::vector<shell::MessageNumber> missing;
    // Lookups go on past missing numbers and collect them all, but only the first missing one is
    // named in the error.
    for (const shell::MessageNumber number : numbers) {
        const std::string* text = shell::FindCatalogueText(number);
        if (text == nullptr) {
            missing.push_back(number);
            continue;
        }
        messages.push_back({{"number", number}, {"text", *text}});
    }
    // One missing number fails the whole command with exit code 1, so none of the texts that were
    // found are printed.
    if (!missing.empty()) {
        throw CommandError(
            "no message " + std::to_string(missing.front()) + " in " + status.path.string(), 1);
    }
    if (args.Has("json")) {
        const nlohmann::json out = {{"language", status.language},
                                    {"catalogue", status.path.string()},
                                    {"messages", messages}};
        PrintJson(out);
    } else {
        // Plain output prints the texts alone, one per line, in the order the numbers were given.
        for (const auto& message : messages)
            std::cout << message["text"].get<std::string>() << '\n';
    }
    return 0;
}

}  // namespace

extern const Command kMessageCommand{"message", "texts of the message catalogue by number",
                                     kOptions, RunMessage};

}  // namespace vantor::cli
