/*
 * Turns a template text into a list of items, then matches start arguments to them. ParseArguments
 * first parses the template, and a fault stops there. An ArgParser then walks the arguments once,
 * filling one Value per item at the item's index, and finally checks the required items. The
 * finished ParsedArgs keeps the template, so Switch, Text and Number resolve a keyword or alias
 * through Find, ignoring case.
 */
#include "shell/arg_template.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace vantor::shell {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // The cast keeps bytes above 127 from reaching toupper as negative values; texts of different
    // length never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Always returns at least one part and keeps empty ones: "" gives [""], and "a,,b" gives ["a", "",
// "b"]. The parts view the caller's text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

std::optional<long> ParseWholeNumber(std::string_view text) {
    // Copied because strtol needs a terminated string. Empty text, overflow of long and trailing
    // characters ("12x") are refused, as is leading white space, which strtol would otherwise
    // skip. A sign is accepted, so "-3" and "+5" parse.
    const std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(copy.c_str(), &end, 10);
    if (errno == ERANGE || end != copy.c_str() + copy.size() ||
        std::isspace(static_cast<unsigned char>(copy.front())))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ArgTemplate> ArgTemplate::Parse(std::string_view text, std::string& fault) {
    ArgTemplate parsed;
    // Each comma part is one item. For "NOSTARTUP=NS/S" the '/' split gives "NOSTARTUP=NS" and
    // "S", and the '=' split gives the names NOSTARTUP and NS.
    for (const std::string_view entry : Split(text, ',')) {
        const std::vector<std::string_view> parts = Split(entry, '/');
        Item item;
        for (const std::string_view name : Split(parts.front(), '=')) {
            // A name must be non-empty, free of blank, tab and '-', and not used by an earlier
            // item (via Find) or by this item, ignoring case. An empty template or a trailing
            // comma yields an empty name and fails.
            if (name.empty() || name.find_first_of(" \t-") != std::string_view::npos ||
                parsed.Find(name) ||
                std::any_of(item.names.begin(), item.names.end(),
                            [&](const std::string& n) { return EqualIgnoringCase(n, name); })) {
                fault = "bad template: \"" + std::string(entry) + "\"";
                return std::nullopt;
            }
            item.names.emplace_back(name);
        }
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string_view modifier = parts[i];
            // Only a single letter counts as a modifier, in either case, so "/SA" or a bare "/" is
            // refused.
            const char code =
                modifier.size() == 1 ? static_cast<char>(std::toupper(modifier[0])) : '\0';
            switch (code) {
                case 'S':
                    item.isSwitch = true;
                    break;
                case 'K':
                    item.keywordOnly = true;
                    break;
                case 'N':
                    item.isNumber = true;
                    break;
                case 'A':
                    item.required = true;
                    break;
                default:
                    fault = "bad template: \"" + std::string(entry) + "\"";
                    return std::nullopt;
            }
        }
        // A switch cannot also be /K, /N or /A.
        if (item.isSwitch && (item.keywordOnly || item.isNumber || item.required)) {
            fault = "bad template: \"" + std::string(entry) + "\"";
            return std::nullopt;
        }
        parsed.items_.push_back(std::move(item));
    }
    return parsed;
}

std::optional<std::size_t> ArgTemplate::Find(std::string_view name) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        for (const std::string& candidate : items_[i].names) {
            if (EqualIgnoringCase(candidate, name)) return i;
        }
    }
    return std::nullopt;
}

// Fills the values of one argument list; keeps the fault text of the first
// argument that does not fit.
struct ArgParser {
    ParsedArgs result;
    std::string fault;

    // The value list is sized from the template before the template is moved into the result, so
    // values_[i] belongs to Items()[i].
    explicit ArgParser(ArgTemplate parsedTemplate) {
        result.values_.resize(parsedTemplate.Items().size());
        result.template_ = std::move(parsedTemplate);
    }

    bool Fail(std::string text) {
        fault = std::move(text);
        return false;
    }

    bool Assign(std::size_t index, std::string_view text) {
        const ArgTemplate::Item& item = result.template_.Items()[index];
        ParsedArgs::Value& value = result.values_[index];
        // A value given twice is refused, whether by keyword or by position. Switches do not pass
        // through here and may be repeated.
        if (value.present)
            return Fail("wrong number of arguments: " + item.names.front() +
                        " given more than once");
        // A /N item keeps both its number and the text as given.
        if (item.isNumber) {
            const auto number = ParseWholeNumber(text);
            if (!number) return Fail("bad number: " + item.names.front() + " " + std::string(text));
            value.number = *number;
        }
        value.present = true;
        value.text = std::string(text);
        return true;
    }

    bool AssignPositional(std::string_view text) {
        const auto items = result.template_.Items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Goes to the first item, in template order, that is neither a switch nor /K and has
            // no value yet. With the start template every such argument goes to FILE, so a second
            // one fails with "wrong number of arguments: b.vtp".
            if (!items[i].isSwitch && !items[i].keywordOnly && !result.values_[i].present)
                return Assign(i, text);
        }
        return Fail("wrong number of arguments: " + std::string(text));
    }

    bool Run(std::span<const std::string> args) {
        bool keywordsEnded = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string_view argument = args[i];
            if (keywordsEnded) {
                if (!AssignPositional(argument)) return false;
                continue;
            }
            // After "--" every argument is positional, even one starting with '-'.
            if (argument == "--") {
                keywordsEnded = true;
                continue;
            }
            // A lone "-" is not dashed and is taken as a positional argument; otherwise one or two
            // dashes are stripped before the lookup.
            const bool dashed = argument.size() > 1 && argument.front() == '-';
            std::string_view word = argument;
            if (dashed) word.remove_prefix(word.starts_with("--") ? 2 : 1);
            const std::size_t equals = word.find('=');
            const std::string_view keyword = word.substr(0, equals);
            const auto index = result.template_.Find(keyword);
            // An unknown undashed argument, even "X=1", is taken whole as a positional value.
            if (!index) {
                if (dashed) return Fail("unknown keyword: " + std::string(argument));
                if (!AssignPositional(argument)) return false;
                continue;
            }
            const ArgTemplate::Item& item = result.template_.Items()[*index];
            if (item.isSwitch) {
                if (equals != std::string_view::npos)
                    return Fail("switch takes no value: " + std::string(argument));
                result.values_[*index].present = true;
                continue;
            }
            // "KEY=value" takes the text after the first '='. Otherwise the next argument is
            // consumed whatever it looks like, so "FILE -ns" gives FILE the text "-ns".
            if (equals != std::string_view::npos) {
                if (!Assign(*index, word.substr(equals + 1))) return false;
            } else if (i + 1 < args.size()) {
                if (!Assign(*index, args[++i])) return false;
            } else {
                return Fail("value after keyword missing: " + std::string(argument));
            }
        }
        const auto items = result.template_.Items();
        // Required items are checked only after every argument is placed, and only the first
        // missing one is reported.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].required && !result.values_[i].present)
                return Fail("required argument missing: " + items[i].names.front());
        }
        return true;
    }
};

const ParsedArgs::Value* ParsedArgs::Lookup(std::string_view keyword) const {
    const auto index = template_.Find(keyword);
    // An unknown keyword gives nullptr, so Switch answers false and Text and Number give none.
    return index ? &values_[*index] : nullptr;
}

bool ParsedArgs::Switch(std::string_view keyword) const {
    const Value* value = Lookup(keyword);
    return value != nullptr && value->present;
}

std::optional<std::string> ParsedArgs::Text(std::string_view keyword) const {
    const Value* value = Lookup(keyword);
    if (value == nullptr || !value->present) return std::nullopt;
    return value->text;
}

std::optional<long> ParsedArgs::Number(std::string_view keyword) const {
    const Value* value = Lookup(keyword);
    if (value == nullptr || !value->present) return std::nullopt;
    // For an item given without /N this is 0, the default.
    return value->number;
}

ArgParseResult ParseArguments(std::string_view templateText, std::span<const std::string> args) {
    ArgParseResult outcome;
    auto parsedTemplate = ArgTemplate::Parse(templateText, outcome.fault);
    // A template fault leaves args empty, so the result tests false and carries the template's
    // fault text.
    if (!parsedTemplate) return outcome;
    ArgParser parser(std::move(*parsedTemplate));
    if (!parser.Run(args)) {
        outcome.fault = std::move(parser.fault);
        return outcome;
    }
    outcome.args = std::move(parser.result);
    return outcome;
}

}  // namespace vantor::shell
