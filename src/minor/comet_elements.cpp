/*
 * Turns each line of a fixed-column comet elements text into a comet-form orbit record, or into a
 * short reason why it cannot be one. ConvertCometLine checks the fields in order and returns at
 * the first fault: the perihelion date, the day fraction, five orbital elements, the optional
 * magnitude and slope, then the designation. ReadCometElements passes it each non-blank line from
 * a TextSource, counts the rejected lines and keeps their first reasons. It reports an error with
 * no records for a web page in the first lines, a read failure, or a text with no valid line.
 */
#include "minor/comet_elements.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "astro/time.h"
#include "minor/text_source.h"

namespace vantor::minor {
namespace {

// Degrees to radians; the angles are stored in the record as float radians.
constexpr double kDegToRad = 0.0174532925199;
// Column 103 onward holds the designation. A line of 102 bytes or fewer cannot reach it, so it is
// rejected before any parsing.
constexpr std::size_t kNameOffset = 102;
constexpr std::size_t kNameWidth = 56;  // the designation and name field, to column 158
// At most this many skipped-line reasons are kept; the count of skipped lines is not capped.
constexpr std::size_t kSkippedExamples = 5;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The number in columns [offset, offset + width) without surrounding blanks.
template <typename T>
bool ParseColumns(std::string_view line, std::size_t offset, std::size_t width, T& out) {
    // substr clamps the width to what remains, so a line that ends inside a field parses the
    // shorter part.
    if (offset >= line.size()) return false;
    std::string_view field = line.substr(offset, width);
    while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
    while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
    // An all-blank field fails here, which lets the optional fields tell "absent" from a value.
    if (field.empty()) return false;
    // The whole trimmed field must be consumed: "0.9876" parses, but "0.98x" fails because ptr
    // stops at the x.
    const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    return ec == std::errc() && ptr == field.data() + field.size();
}

bool LooksLikeWebPage(std::string_view line) {
    // Only the first 200 characters are lowered and searched, so a tag further along the line is
    // not seen.
    std::string lower(line.substr(0, 200));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("<!doctype") != std::string::npos ||
           lower.find("<html") != std::string::npos || lower.find("<head") != std::string::npos;
}

}  // namespace

LineConversion ConvertCometLine(std::string_view line) {
    LineConversion out;
    if (line.size() <= kNameOffset) {
        out.fault = "line too short (" + std::to_string(line.size()) + " bytes)";
        return out;
    }
    int year = 0, month = 0, day = 0;
    double fraction = 0, q = 0, e = 0, peri = 0, node = 0, incl = 0, g = 0, slope = 0;
    // Year in columns 15-18, month in 20-21 and day in 23-24, counted from 1. All three must parse
    // before the calendar check sees them.
    if (!ParseColumns(line, 14, 4, year) || !ParseColumns(line, 19, 2, month) ||
        !ParseColumns(line, 22, 2, day) || !astro::IsValidDate(day, month, year)) {
        out.fault = "perihelion date at column 15 is not a date";
        return out;
    }
    // The fraction of the day: the decimal point and its digits.
    if (line[24] != '.' || !ParseColumns(line, 24, 5, fraction) || fraction < 0 || fraction >= 1) {
        out.fault = "perihelion day fraction at column 25 is not a fraction";
        return out;
    }
    // Each element is parsed and range-checked through this table with inclusive bounds. The order
    // of the table decides which fault is reported first.
    struct Field {
        std::size_t offset, width;
        const char* what;
        double low, high;
        double* into;
    };
    const Field fields[] = {
        {30, 10, "perihelion distance", 1e-6, 1e4, &q},
        {40, 10, "eccentricity", 0.0, 100.0, &e},
        {51, 9, "argument of perihelion", 0.0, 360.0, &peri},
        {61, 9, "ascending node", 0.0, 360.0, &node},
        {71, 9, "inclination", 0.0, 180.0, &incl},
    };
    for (const Field& f : fields) {
        if (!ParseColumns(line, f.offset, f.width, *f.into)) {
            // The column is reported counted from 1, as offset + 1.
            out.fault = std::string(f.what) + " at column " + std::to_string(f.offset + 1) +
                        " is not a number";
            return out;
        }
        // The check is written negated so that a parsed "nan" also fails.
        if (!(*f.into >= f.low && *f.into <= f.high)) {
            out.fault = std::string(f.what) + " out of range";
            return out;
        }
    }
    // Magnitude and slope may be blank: they are not known for every comet.
    const bool hasMagnitude = ParseColumns(line, 90, 6, g);
    const bool hasSlope = ParseColumns(line, 96, 5, slope);
    // Both ranges are open: a magnitude of exactly 40 or a slope of exactly -50 is refused.
    if ((hasMagnitude && !(g > -20 && g < 40)) || (hasSlope && !(slope > -50 && slope < 50))) {
        out.fault = "magnitude or slope out of range";
        return out;
    }
    std::string_view name = line.substr(kNameOffset, kNameWidth);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
    if (name.empty()) {
        out.fault = "no designation at column 103";
        return out;
    }
    OrbitDataDisk r;
    std::string cleanName(name);
    // Control bytes become '?' so that the name stays printable. Bytes of 0x80 and above are kept,
    // so multi-byte UTF-8 names pass unchanged.
    for (char& c : cleanName) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    r.SetName(cleanName);
    // Perihelion times are TT; the civil zone plays no part.
    r.timeOrigin = astro::JulianDayFromCalendar(day, month, year, 0.0, 0.0) + fraction;
    r.distance = static_cast<float>(q);
    r.eccentricity = static_cast<float>(e);
    r.argPerihelion = static_cast<float>(peri * kDegToRad);
    r.ascendingNode = static_cast<float>(node * kDegToRad);
    r.inclination = static_cast<float>(incl * kDegToRad);
    // Kept in hundredths; 0 stands for an absent value.
    r.absMag100 = hasMagnitude ? HundredthsTruncated(g) : 0;
    r.slope100 = hasSlope ? HundredthsTruncated(slope) : 0;
    r.form = static_cast<std::uint16_t>(OrbitForm::Comet);
    out.record = r;
    return out;
}

CometImport ReadCometElements(const std::filesystem::path& text) {
    CometImport result;
    auto source = TextSource::Open(text, result.error);
    if (!source) return result;
    std::uint64_t lineNumber = 0;
    while (const auto line = source->NextLine()) {
        ++lineNumber;
        // Blank lines are neither converted nor counted as skipped, but they still advance
        // lineNumber, so the reported line numbers match the text.
        if (line->find_first_not_of(" \t") == std::string_view::npos) continue;
        // Only the first five lines are tested. A match there discards anything already collected.
        if (lineNumber <= 5 && LooksLikeWebPage(*line)) {
            result.records.clear();
            result.error = "a web page, not comet elements";
            return result;
        }
        LineConversion c = ConvertCometLine(*line);
        if (!c.record) {
            ++result.skipped;
            if (result.skippedExamples.size() < kSkippedExamples) {
                result.skippedExamples.push_back("line " + std::to_string(lineNumber) + ": " +
                                                 c.fault);
            }
            continue;
        }
        result.records.push_back(*c.record);
    }
    // A read failure discards every record gathered so far, so a truncated text yields no partial
    // import.
    if (source->Failed()) {
        result.records.clear();
        result.error = source->Error();
        return result;
    }
    // Skipped lines alone still give this error; skippedExamples stays filled to explain why.
    if (result.records.empty()) {
        result.error = "no line of " + text.string() + " holds comet elements";
    }
    return result;
}

}  // namespace vantor::minor
