/*
 * Parses command-line words into positionals, flags and option values checked against a table of
 * option specs, and converts option text to numbers and date-time fields. ParseArguments fills the
 * sets and maps that Has, Value and Number read later, and every error is a UsageError whose text
 * names the option. ParseNumber and ParseDateTime reject trailing text. ParseDateTime leaves
 * month-length checks to its callers.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantor::cli {

bool ParsedArguments::Has(std::string_view name) const {
    return flags.contains(name) || values.contains(name);
}

std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    if (auto it = values.find(name); it != values.end()) return it->second;
    return std::nullopt;
}

std::optional<double> ParsedArguments::Number(std::string_view name) const {
    auto text = Value(name);
    if (!text) return std::nullopt;
    return ParseNumber(*text, "--" + std::string(name));
}

double ParsedArguments::Number(std::string_view name, double fallback) const {
    // Malformed text throws instead of yielding nullopt, so the fallback covers only an absent
    // option.
    return Number(name).value_or(fallback);
}

ParsedArguments ParseArguments(std::span<const std::string> args,
                               std::span<const OptionSpec> options) {
    ParsedArguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Words shorter than three characters or not starting with -- are positionals, so "-",
        // "--" and negative numbers such as "-5" pass through.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            parsed.positionals_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so a value may itself contain '=' or be empty.
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto option = std::find_if(options.begin(), options.end(),
                                   [&](const OptionSpec& o) { return o.name == name; });
        if (option == options.end()) throw UsageError("unknown option --" + name);
        if (!option->takesValue) {
            if (inlineValue) throw UsageError("option --" + name + " takes no value");
            parsed.flags.insert(name);
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) throw UsageError("option --" + name + " needs a value");
            // The next word is taken whatever it looks like, so "--zone -5" gives −5.
            inlineValue = args[++i];
        }
        // A repeated option keeps its last value, and repeated flags collapse in the set.
        parsed.values[name] = *inlineValue;
    }
    return parsed;
}

double ParseNumber(std::string_view text, std::string_view what) {
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars does not accept a leading '+', so it is skipped here; "+" alone then leaves an
    // empty range, which is rejected.
    if (first != last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // from_chars accepts "inf" and "nan", which isfinite then rejects; trailing text such as
    // "12km" fails the end check.
    if (error != std::errc() || end != last || first == last || !std::isfinite(value)) {
        throw UsageError(std::string(what) + ": not a number: \"" + std::string(text) + "\"");
    }
    return value;
}

namespace {

bool TakeInt(std::string_view& text, size_t minDigits, size_t maxDigits, int& out) {
    size_t n = 0;
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9') ++n;
    // Too few digits leaves the text untouched. At most six digits fit an int, so from_chars
    // cannot overflow here.
    if (n < minDigits) return false;
    std::from_chars(text.data(), text.data() + n, out);
    text.remove_prefix(n);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

DateTimeFields ParseDateTime(std::string_view text, std::string_view what) {
    const auto bad = [&](std::string_view why) {
        return UsageError(std::string(what) + ": " + std::string(why) + ": \"" + std::string(text) +
                          "\" (expected YYYY-MM-DDTHH:MM:SS)");
    };
    DateTimeFields f;
    std::string_view rest = text;
    // A leading '-' marks a year BC: "-44-03-15" gives year −44.
    const bool bc = TakeChar(rest, '-');
    if (!TakeInt(rest, 1, 6, f.year) || !TakeChar(rest, '-') || !TakeInt(rest, 1, 2, f.month) ||
        !TakeChar(rest, '-') || !TakeInt(rest, 1, 2, f.day)) {
        throw bad("malformed date");
    }
    if (bc) f.year = -f.year;
    if (!rest.empty()) {
        if (!(TakeChar(rest, 'T') || TakeChar(rest, ' ')) || !TakeInt(rest, 1, 2, f.hour) ||
            !TakeChar(rest, ':') || !TakeInt(rest, 1, 2, f.minute)) {
            throw bad("malformed time");
        }
        if (TakeChar(rest, ':') && !TakeInt(rest, 1, 2, f.second)) throw bad("malformed seconds");
        // A trailing Z is accepted and ignored.
        TakeChar(rest, 'Z');
        if (!rest.empty()) throw bad("unexpected text after the time");
    }
    if (f.year == 0) throw bad("there is no year 0");
    if (f.month < 1 || f.month > 12) throw bad("month out of range");
    // Days are only bounded to 1..31 here; callers such as ParseCalendarDay check the length of
    // the month.
    if (f.day < 1 || f.day > 31) throw bad("day out of range");
    if (f.hour > 23 || f.minute > 59 || f.second > 59) throw bad("time of day out of range");
    return f;
}

}  // namespace vantor::cli
