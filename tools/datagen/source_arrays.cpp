/*
 * Reads package files whole and pulls number arrays and single fields out of JavaScript or C text.
 * Each extractor first blanks comments, then finds its target with a regular expression, then
 * converts every item with ExactNumber. ExactNumber rejects any text that from_chars cannot
 * consume whole, and any value that is not finite. Every error is a DatagenError naming the
 * source's origin, the array or field, and the item index where one applies.
 */
#include "tools/datagen/source_arrays.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// Comments may stand anywhere in JavaScript or C; they are blanked so that
// only the numbers and their separators remain.
std::string WithoutComments(const SourceText& source) {
    std::string out = source.text;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] != '/' || (out[i + 1] != '*' && out[i + 1] != '/')) continue;
        const bool block = out[i + 1] == '*';
        size_t end = block ? out.find("*/", i + 2) : out.find('\n', i);
        if (block && end == std::string::npos) {
            throw DatagenError(source.origin + ": unterminated comment");
        }
        // A line comment on the last line, with no newline after it, is blanked to the end of the
        // text.
        end = end == std::string::npos ? out.size() : end + (block ? 2 : 0);
        std::fill(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(end), ' ');
    }
    return out;
}

std::string Trimmed(const std::string& item) {
    const auto first = item.find_first_not_of(" \t\r\n");
    // An item made only of whitespace trims to the empty string, which ArrayItems then rejects as
    // an empty item.
    if (first == std::string::npos) return {};
    const auto last = item.find_last_not_of(" \t\r\n");
    return item.substr(first, last - first + 1);
}

std::vector<std::string> ArrayItems(const SourceText& source, std::string_view name) {
    const std::string text = WithoutComments(source);
    // The name must not follow an identifier character, so "xname" does not match "name". The
    // suffix accepts either "name: [" or "name[] = {".
    const std::regex opening("(^|[^A-Za-z0-9_$])" + std::string(name) +
                             R"((\s*:\s*\[|\s*\[\s*\]\s*=\s*\{))");
    const auto begin = std::sregex_iterator(text.begin(), text.end(), opening);
    const auto count = std::distance(begin, std::sregex_iterator());
    // The array must match exactly once: a missing array and a duplicated one both throw, with the
    // count in the message.
    if (count != 1) {
        throw DatagenError(source.origin + ": array " + std::string(name) + " found " +
                           std::to_string(count) + " times, expected once");
    }
    const size_t bodyStart = static_cast<size_t>(begin->position(0) + begin->length(0));
    // The match ends with its opening bracket, '[' or '{', and that bracket decides which closing
    // character ends the body.
    const char closing = text[bodyStart - 1] == '[' ? ']' : '}';
    // The body ends at the first closing bracket after it, so an array is read as one flat list.
    const size_t bodyEnd = text.find(closing, bodyStart);
    if (bodyEnd == std::string::npos) {
        throw DatagenError(source.origin + ": array " + std::string(name) + " is not closed");
    }

    std::vector<std::string> items;
    std::stringstream body(text.substr(bodyStart, bodyEnd - bodyStart));
    for (std::string item; std::getline(body, item, ',');) items.push_back(Trimmed(item));
    // "[1, 2,]" splits into three items, the last empty; "[ ]" into one.
    if (!items.empty() && items.back().empty()) items.pop_back();
    // Any other empty item throws; for example, "1,,2" fails at item 1.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].empty()) {
            throw DatagenError(source.origin + ": " + std::string(name) + " item " +
                               std::to_string(i) + " is empty");
        }
    }
    return items;
}

double ExactNumber(const std::string& item, const SourceText& source, std::string_view name,
                   size_t index) {
    double value = 0;
    const char* last = item.data() + item.size();
    // The items are already trimmed, so leading whitespace does not occur here; a leading '+' is
    // not accepted by from_chars and fails.
    const auto [end, error] = std::from_chars(item.data(), last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) {
        throw DatagenError(source.origin + ": " + std::string(name) + " item " +
                           std::to_string(index) + " \"" + item + "\" is not a number");
    }
    return value;
}

}  // namespace

SourceText ReadSourceText(const std::filesystem::path& root, std::string_view package,
                          std::string_view relative) {
    const auto path = root / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DatagenError("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return {std::string(package) + ":" + std::string(relative), text.str()};
}

std::vector<double> NumberArray(const SourceText& source, std::string_view name) {
    const auto items = ArrayItems(source, name);
    std::vector<double> values;
    values.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        values.push_back(ExactNumber(items[i], source, name, i));
    return values;
}

std::vector<int64_t> WholeNumberArray(const SourceText& source, std::string_view name,
                                      int64_t lowest, int64_t highest) {
    const auto items = ArrayItems(source, name);
    std::vector<int64_t> values;
    values.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const double v = ExactNumber(items[i], source, name, i);
        // A fraction such as 2.5 fails, and so does any value outside [lowest, highest].
        if (v != std::floor(v) || v < static_cast<double>(lowest) ||
            v > static_cast<double>(highest)) {
            throw DatagenError(source.origin + ": " + std::string(name) + " item " +
                               std::to_string(i) + " \"" + items[i] +
                               "\" is not a whole number in " + std::to_string(lowest) + ".." +
                               std::to_string(highest));
        }
        // The cast is exact because v is whole and lies within the bounds.
        values.push_back(static_cast<int64_t>(v));
    }
    return values;
}

double NumberField(const SourceText& source, std::string_view name) {
    const std::string text = WithoutComments(source);
    // The value runs up to the next comma, whitespace or '}'. regex_search takes the first match,
    // so a repeated field is not reported.
    const std::regex field("(^|[^A-Za-z0-9_$])" + std::string(name) + R"(\s*:\s*([^,\s}]+))");
    std::smatch match;
    if (!std::regex_search(text, match, field)) {
        throw DatagenError(source.origin + ": no field " + std::string(name));
    }
    return ExactNumber(match[2].str(), source, name, 0);
}

}  // namespace vantor::datagen
