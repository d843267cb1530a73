/*
 * Reads coordinates typed as text, names a place after its coordinates, and words the refusal of
 * an out-of-range number. ParseTypedCoordinates cuts the text into two parts: at one comma, or
 * else into words, with each lone hemisphere letter joined to the number before it. ParsePart
 * strips degree signs and spaces from each part and takes off a trailing letter. The letters then
 * set which part is latitude and what sign each value takes, and the range is checked last, on the
 * signed values.
 */
#include "gui/place_input.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantor::gui {
namespace {

// One coordinate: a number, an optional degree sign and hemisphere letter.
struct Part {
    double value = 0.0;
    char hemisphere = 0;  // 'N', 'S', 'E', 'W' or 0
};

// Returns none for an empty part, for a bare letter, or for text that strtod does not read to the
// end; the letter is upper-cased, so "48.2 n" gives 48.2 and 'N'.
std::optional<Part> ParsePart(std::string part) {
    // The degree sign in UTF-8 and spaces between the number and its letter.
    for (const std::string_view degree : {"\xC2\xB0", "\xC2\xBA"}) {
        for (size_t at; (at = part.find(degree)) != std::string::npos;)
            part.erase(at, degree.size());
    }
    std::string compact;
    for (const char c : part) {
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    }
    if (compact.empty()) return std::nullopt;
    Part p;
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(compact.back())));
    if (last == 'N' || last == 'S' || last == 'E' || last == 'W') {
        p.hemisphere = last;
        compact.pop_back();
    }
    if (compact.empty()) return std::nullopt;
    char* end = nullptr;
    p.value = std::strtod(compact.c_str(), &end);
    // The end check refuses trailing text such as "48.2x"; isfinite refuses the "inf" and "nan"
    // that strtod accepts.
    if (end != compact.c_str() + compact.size() || !std::isfinite(p.value)) return std::nullopt;
    return p;
}

}  // namespace

std::optional<TypedCoordinates> ParseTypedCoordinates(std::string_view text) {
    // Split at a comma, or else at the space after the first hemisphere
    // letter or the first number.
    std::string s(text);
    std::vector<std::string> parts;
    if (const size_t comma = s.find(','); comma != std::string::npos) {
        if (s.find(',', comma + 1) != std::string::npos) return std::nullopt;
        parts = {s.substr(0, comma), s.substr(comma + 1)};
    } else {
        std::vector<std::string> words;
        std::string word;
        for (const char c : s) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) words.push_back(word);
        // "48.2 N 16.4 E": letters stand apart from their numbers.
        std::vector<std::string> joined;
        // E.g. the words 48.2, N, 16.4, E become 48.2N and 16.4E; a letter that opens the text has
        // no number before it, stays alone, and ParsePart refuses it.
        for (const std::string& w : words) {
            const bool letter =
                w.size() == 1 && std::string("NSEWnsew").find(w[0]) != std::string::npos;
            if (letter && !joined.empty()) {
                joined.back() += w;
            } else {
                joined.push_back(w);
            }
        }
        if (joined.size() != 2) return std::nullopt;
        parts = joined;
    }
    const std::optional<Part> a = ParsePart(parts[0]);
    const std::optional<Part> b = ParsePart(parts[1]);
    if (!a || !b) return std::nullopt;
    // Latitude first, unless the letters say otherwise.
    Part latitude = *a, longitude = *b;
    // E.g. "16.37E 48.21N" is swapped to latitude 48.21, longitude 16.37.
    if ((a->hemisphere == 'E' || a->hemisphere == 'W') &&
        (b->hemisphere == 'N' || b->hemisphere == 'S' || b->hemisphere == 0)) {
        std::swap(latitude, longitude);
    }
    // After any swap, a letter on the wrong axis refuses the pair, e.g. "48N 16N" or "16E 48E".
    if (latitude.hemisphere == 'E' || latitude.hemisphere == 'W') return std::nullopt;
    if (longitude.hemisphere == 'N' || longitude.hemisphere == 'S') return std::nullopt;
    TypedCoordinates c;
    c.latitudeDegrees = latitude.hemisphere == 'S' ? -latitude.value : latitude.value;
    c.longitudeDegrees = longitude.hemisphere == 'W' ? -longitude.value : longitude.value;
    // Checked after the sign is applied, so "95S" fails as -95.
    if (std::fabs(c.latitudeDegrees) > 90.0 || std::fabs(c.longitudeDegrees) > 180.0) {
        return std::nullopt;
    }
    return c;
}

std::string CoordinatesName(double latitudeDegrees, double longitudeDegrees) {
    char text[64];
    // Magnitudes with a letter in place of the sign: (-33.9, 18.4) gives 33.9000 S and 18.4000 E;
    // zero counts as N or E.
    std::snprintf(text, sizeof text, "%.4f\xC2\xB0 %c, %.4f\xC2\xB0 %c", std::fabs(latitudeDegrees),
                  latitudeDegrees < 0 ? 'S' : 'N', std::fabs(longitudeDegrees),
                  longitudeDegrees < 0 ? 'W' : 'E');
    return text;
}

std::optional<std::string> OutOfRangeMessage(std::string_view field, std::string_view typed,
                                             double low, double high) {
    std::string number;
    // Keeps only characters a number can hold, so suffixes and spaces drop out and " 95 m" reads
    // as 95.
    for (const char c : typed) {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
            c == 'e' || c == 'E') {
            number += c;
        }
    }
    if (number.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // A filtered run that strtod cannot read whole, such as "9-5", gives none, as text with no
    // number does.
    if (end != number.c_str() + number.size() || !std::isfinite(value)) return std::nullopt;
    if (value >= low && value <= high) return std::nullopt;
    const auto show = [](double x) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", x);
        std::string s = text;
        if (!s.empty() && s[0] == '-') s.replace(0, 1, "\xE2\x88\x92");  // a true minus
        return s;
    };
    return std::string(field) + " " + show(value) + " is outside " + show(low) + " to " +
           show(high) + "; it was not changed.";
}

}  // namespace vantor::gui
