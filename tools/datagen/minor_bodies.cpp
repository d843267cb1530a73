/*
 * Turns kstars-data's two minor-body lists into fixed-column text lines. AsteroidOrbitLines passes
 * each row of the SBDB field/data table to AstorbLine, which finds values by field name, reads
 * them leniently with Number and lays them out with Fixed and Padded. CometElementLines formats
 * each comet object with a single snprintf. ReadKstarsAsteroids and ReadKstarsComets load the
 * plain and the gzip-compressed JSON from the unpacked package root. Asteroid rows that lack an
 * element, or have e ≥ 1 or a ≤ 0, are dropped, while a number too wide for its column throws
 * DatagenError.
 */
#include "tools/datagen/minor_bodies.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "astro/time.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// Gaussian gravitational constant in radians per day: k / a^1.5 is the mean motion for a
// semi-major axis in AU, with the body's mass ignored.
constexpr double kGaussK = 0.01720209895;
// Julian Day minus Modified Julian Day, so JD = MJD + 2400000.5.
constexpr double kMjdOffset = 2400000.5;

// Null or numeric values also give the empty string, so a missing full_name yields an empty number
// and name.
std::string Text(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : std::string();
}

// A string counts only if stod consumes all of it: "12.5" gives 12.5, while "12.5x" and "" (stod
// throws) give nullopt.
std::optional<double> Number(const nlohmann::json& v) {
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) return std::nullopt;
    try {
        std::size_t used = 0;
        const std::string s = v.get<std::string>();
        const double d = std::stod(s, &used);
        if (used != s.size()) return std::nullopt;
        return d;
    } catch (...) {
        return std::nullopt;
    }
}

// A fixed-point number right-aligned in `width` columns with as many
// decimals as fit, at most `decimals`.
std::string Fixed(double value, int width, int decimals) {
    // The field width is only a minimum for %*, so the text grows past it when too long. Decimals
    // are dropped one at a time until it fits: for 123.456 in 5 columns with 2 decimals, "123.46"
    // is 6 wide and "123.5" fits.
    char text[64];
    for (int d = decimals; d >= 0; --d) {
        std::snprintf(text, sizeof text, "%*.*f", width, d, value);
        if (static_cast<int>(std::string_view(text).size()) <= width) return text;
    }
    // Reached only when even zero decimals overflow the width.
    throw DatagenError("value " + std::to_string(value) + " does not fit " + std::to_string(width) +
                       " columns");
}

std::string Padded(std::string text, std::size_t width) {
    // Cuts or space-pads to exactly `width`, so a long name cannot shift the later columns.
    text.resize(width, ' ');
    return text;
}

// "     1 Ceres (A801 AA)" → number "1", name "Ceres"; "  87269 (2000 OO67)"
// → "87269", "2000 OO67"; "       (2022 HK5)" → "", "2022 HK5".
std::pair<std::string, std::string> NumberAndName(std::string full) {
    const auto trim = [](std::string s) {
        const auto b = s.find_first_not_of(' ');
        const auto e = s.find_last_not_of(' ');
        return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    };
    full = trim(full);
    std::string number;
    std::size_t i = 0;
    while (i < full.size() && std::isdigit(static_cast<unsigned char>(full[i]))) ++i;
    // The leading digits form a number only if a space or the end follows. "433 Eros" gives 433,
    // but "1P/Halley" keeps its digits in the name.
    if (i > 0 && (i == full.size() || full[i] == ' ')) {
        number = full.substr(0, i);
        full = trim(full.substr(i));
    }
    std::string name = full;
    const auto open = full.find('(');
    if (open == 0) {
        // Only a designation in brackets.
        const auto close = full.find(')');
        // If ')' is missing, the rest after '(' becomes the name.
        name = full.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else if (open != std::string::npos) {
        // Text before the brackets is the name, and the bracketed designation is dropped.
        name = trim(full.substr(0, open));
    }
    return {number, trim(name)};
}

std::string AstorbLine(const nlohmann::json& row, const std::vector<std::string>& fields) {
    // Linear search by field name. A name absent from `fields` throws, and row.at throws if the
    // row is shorter than the field list.
    const auto at = [&](std::string_view key) -> const nlohmann::json& {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] == key) return row.at(i);
        }
        throw DatagenError("asteroids.dat has no field " + std::string(key));
    };
    const auto [number, name] = NumberAndName(Text(at("full_name")));
    const auto H = Number(at("H"));
    const auto e = Number(at("e"));
    const auto a = Number(at("a"));
    const auto i = Number(at("i"));
    const auto om = Number(at("om"));
    const auto w = Number(at("w"));
    const auto ma = Number(at("ma"));
    const auto mjd = Number(at("epoch_mjd"));
    // The empty string marks a rejected body, and AsteroidOrbitLines skips it.
    if (!H || !e || !a || !i || !om || !w || !ma || !mjd || *e >= 1.0 || *a <= 0) return {};
    const double G = Number(at("G")).value_or(0.15);  // the usual default slope
    const auto diameter = Number(at("diameter"));

    // The line holds an epoch at 0 h of a date; a fractional epoch moves the
    // mean anomaly with it.
    const double epochDay = std::floor(*mjd);
    // Mean motion in degrees per day. For a = 1 AU, 0.01720209895 rad/day is 0.98561 °/day.
    const double n = kGaussK / (*a * std::sqrt(*a)) * 180.0 / 3.141592653589793;
    // epochDay − mjd lies in (−1, 0], so M is moved back to 0 h. For mjd 60000.5, a = 1 and ma =
    // 10°, M = 10 − 0.4928 = 9.507°. Adding 360 first keeps fmod's result non-negative.
    const double M = std::fmod(*ma + n * (epochDay - *mjd) + 360.0, 360.0);
    const astro::CalendarDate date = astro::CalendarFromJulianDay(epochDay + kMjdOffset, 0.0);

    std::string line;
    char head[8];
    // Right-aligns the number in six columns; snprintf cuts anything past seven characters to fit
    // `head`.
    std::snprintf(head, sizeof head, "%6s", number.c_str());
    line += head;
    line += ' ' + Padded(name, 18) + ' ' + Padded("JPL SBDB", 15) + ' ';
    // Fields whose values the SBDB answer does not carry are left as blanks of their column width.
    line += Fixed(*H, 5, 2) + ' ' + Fixed(G, 5, 2) + ' ' + "    " + ' ';
    line += (diameter ? Fixed(*diameter, 5, 1) : std::string(5, ' ')) + ' ' + "    " + ' ';
    line += "   0   0   0   0   0   0     0     0";  // codes, arc, observations: not known
    char epoch[16];
    std::snprintf(epoch, sizeof epoch, "%04d%02d%02d", date.year, date.month, date.day);
    line += epoch;
    // M, argument of periapsis, node, inclination, e and a, each in its fixed width and decimals.
    line += ' ' + Fixed(M, 10, 6) + ' ' + Fixed(*w, 10, 6) + ' ' + Fixed(*om, 10, 6) + ' ' +
            Fixed(*i, 9, 6) + ' ' + Fixed(*e, 10, 8) + ' ' + Fixed(*a, 12, 8) + ' ';
    // The remaining date columns repeat the same epoch, each paired with zero values.
    line += std::string(epoch) + "    0.00     0.00 " + epoch + "    0.00 " + epoch + "    0.00 " +
            epoch + "    0.00 " + epoch;
    return line;
}

std::string CometLine(const nlohmann::json& c) {
    // Optional keys come through value() with defaults, while required ones use at(), which throws
    // when the key is absent.
    const auto number = c.value("Comet_num", 0);
    const std::string type = c.value("Orbit_type", std::string("C"));
    const std::string packed = c.value("Provisional_packed_desig", std::string());
    char text[256];
    char numberField[16] = "    ";
    // Comet number zero-padded to four digits; unnumbered comets keep four blanks.
    if (number > 0) std::snprintf(numberField, sizeof numberField, "%04d", number);
    const double H = c.contains("H") ? c.at("H").get<double>() : 0.0;
    const double G = c.contains("G") ? c.at("G").get<double>() : 0.0;
    // The name is padded or cut to exactly 56 columns (%-56.56s) and the reference to 9. Only the
    // first character of Orbit_type is used, with 'C' when it is empty.
    std::snprintf(text, sizeof text,
                  "%4s%c%-7s  %4d %02d %7.4f %9.6f  %8.6f  %8.4f  %8.4f  %8.4f  %04d%02d%02d  "
                  "%4.1f %4.1f  %-56.56s %-9.9s",
                  numberField, type.empty() ? 'C' : type[0], packed.c_str(),
                  c.at("Year_of_perihelion").get<int>(), c.at("Month_of_perihelion").get<int>(),
                  c.at("Day_of_perihelion").get<double>(), c.at("Perihelion_dist").get<double>(),
                  c.at("e").get<double>(), c.at("Peri").get<double>(), c.at("Node").get<double>(),
                  c.at("i").get<double>(), c.value("Epoch_year", 0), c.value("Epoch_month", 0),
                  c.value("Epoch_day", 0), H, G,
                  c.at("Designation_and_name").get<std::string>().c_str(),
                  c.value("Ref", std::string()).c_str());
    // Trailing blanks are trimmed, so an empty reference leaves no padding at the line's end.
    std::string line = text;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace

std::vector<std::string> AsteroidOrbitLines(const nlohmann::json& sbdb) {
    // Throws if the answer lacks "fields" or "data"; lines keep the order of the rows.
    const auto fields = sbdb.at("fields").get<std::vector<std::string>>();
    std::vector<std::string> lines;
    for (const auto& row : sbdb.at("data")) {
        std::string line = AstorbLine(row, fields);
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> CometElementLines(const nlohmann::json& cometEls) {
    std::vector<std::string> lines;
    // Every comet gives a line; a missing required key throws instead of skipping the comet.
    for (const auto& c : cometEls) lines.push_back(CometLine(c));
    return lines;
}

nlohmann::json ReadKstarsAsteroids(const std::filesystem::path& root) {
    std::ifstream in(root / "usr/share/kstars/asteroids.dat");
    if (!in) throw DatagenError("kstars-data has no usr/share/kstars/asteroids.dat");
    // Malformed JSON throws the library's parse exception rather than DatagenError.
    return nlohmann::json::parse(in);
}

nlohmann::json ReadKstarsComets(const std::filesystem::path& root) {
    const auto path = root / "usr/share/kstars/cometels.json.gz";
    // gzclose runs on every exit, including when parsing throws.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) throw DatagenError("cannot open " + path.string());
    std::string text;
    char chunk[1 << 16];
    // Reads 64 KiB chunks until gzread returns 0 or a negative value; either one ends the loop,
    // and the text gathered so far goes to the parser.
    for (int got; (got = gzread(file.get(), chunk, sizeof chunk)) > 0;) text.append(chunk, got);
    return nlohmann::json::parse(text);
}

}  // namespace vantor::datagen
