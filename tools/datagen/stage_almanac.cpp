// The almanac's data: the meteor showers (Data/Meteor/meteor%u.data) from the
// shower list that Stellarium carries as a compressed resource inside its
// program, and the world map under the solar-eclipse maps
// (Data/SolarEclipses/earth.jpg) from xplanet's images.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/time.h"
#include "events/calendar.h"
#include "events/search.h"
#include "shell/progdir.h"
#include "solar/positions.h"
#include "solar/state.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

// The dates of the showers are those of this year: the Sun reaches a given
// longitude on the same day, give or take one, in every year.
constexpr int kReferenceYear = 2024;

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DatagenError("cannot open " + file.string());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Inflates the zlib stream that starts at `offset`; empty when it is not one.
std::string Inflate(const std::vector<unsigned char>& bytes, size_t offset) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<unsigned char*>(bytes.data() + offset);
    z.avail_in = static_cast<uInt>(std::min<size_t>(bytes.size() - offset, 1 << 20));
    std::string out;
    char buffer[16384];
    int status = Z_OK;
    while (status == Z_OK && out.size() < (4u << 20)) {
        z.next_out = reinterpret_cast<unsigned char*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : std::string();
}

// The shower list: the zlib stream (a Qt resource) whose text is the JSON
// with "version": 2 and the showers.
nlohmann::ordered_json FindShowerList(const std::filesystem::path& program) {
    const std::vector<unsigned char> bytes = ReadFile(program);
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
        if (bytes[i] != 0x78 || (bytes[i + 1] != 0x9c && bytes[i + 1] != 0xda)) continue;
        // Qt's resources start with the uncompressed size; a cheap look at
        // the first bytes rules out most false starts.
        const std::string text = Inflate(bytes, i);
        if (text.size() < 100 || text.find("\"showers\"") == std::string::npos ||
            text.find("\"version\": 2") == std::string::npos) {
            continue;
        }
        return nlohmann::ordered_json::parse(text);
    }
    throw DatagenError(program.string() + ": no meteor shower list found");
}

// The UT day on which the Sun's longitude reaches `degrees` in the
// reference year. Meteor astronomy gives the Sun's longitude on the ecliptic
// and equinox of J2000 (the IMO's convention): the geometric longitude less
// the 20.5″ of aberration.
astro::CalendarDate DayOfSolarLongitude(double degrees) {
    constexpr double kAberration = 20.4955 * astro::kArcsecondsToRadians;
    const double target = std::fmod(degrees, 360.0) * astro::kDegreesToRadians;
    // The March equinox of the year, then about 0.9856° a day, within a
    // week of the truth (the Earth runs slower in the northern summer).
    const double equinox = astro::JulianDayFromCalendar(20, 3, kReferenceYear, 0.0, 0.0);
    const double guess = equinox + std::fmod(degrees, 360.0) / 0.98564736;
    const auto offset = [&](const events::Instant& t) {
        const double longitude = solar::SunGeocentric(t.CenturiesTT()).longitude - kAberration;
        return std::remainder(longitude - target, astro::kTwoPi);
    };
    const auto root = events::FindRoot(offset, guess - 8.0, guess + 8.0);
    if (!root.found())
        throw DatagenError("the Sun's longitude " + std::to_string(degrees) + " not found");
    double jd = root.value.julianDayUT;
    // Keep the dates within the reference year.
    if (jd >= astro::JulianDayFromCalendar(1, 1, kReferenceYear + 1, 0.0, 0.0)) jd -= 365.2422;
    if (jd < astro::JulianDayFromCalendar(1, 1, kReferenceYear, 0.0, 0.0)) jd += 365.2422;
    return astro::CalendarFromJulianDay(jd, 0.0);
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

std::string DateText(const astro::CalendarDate& d) {
    return std::string(kMonths[d.month - 1]) + " " + std::to_string(d.day);
}

std::string Number(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct Shower {
    std::string name;
    astro::CalendarDate peak;
    int dayOfYear = 0;
    int rate = 0;
    std::string activity, maximum, radiant, description;
};

Shower ShowerFrom(const nlohmann::ordered_json& s) {
    Shower out;
    out.name = s.at("designation").get<std::string>();
    const nlohmann::ordered_json* generic = nullptr;
    for (const auto& a : s.at("activity")) {
        if (a.at("year") == "generic") generic = &a;
    }
    if (!generic) throw DatagenError(out.name + ": no generic activity");
    const auto& a = *generic;
    const double start = a.at("start").get<double>(), finish = a.at("finish").get<double>();
    const double peak = a.at("peak").get<double>();
    out.peak = DayOfSolarLongitude(peak);
    out.dayOfYear = out.peak.month * 31 + out.peak.day;
    // A variable rate: its usual maximum, the upper end of the range.
    std::string range;
    int zhr = a.at("zhr").get<int>();
    if (a.contains("variable")) {
        range = a.at("variable").get<std::string>();
        const auto dash = range.find('-');
        zhr = std::stoi(dash == std::string::npos ? range : range.substr(dash + 1));
    }
    out.rate = std::max(zhr, 0);
    const bool allYear = finish - start >= 359.0;
    out.activity = allYear ? "all year"
                           : DateText(DayOfSolarLongitude(start)) + " to " +
                                 DateText(DayOfSolarLongitude(finish));
    out.maximum = DateText(out.peak) + " (solar longitude " + Number(peak, 1) + "\u00b0)";
    if (!range.empty()) out.maximum += ", variable rate " + range + "/h";
    const double ra = s.value("radiantAlpha", 0.0), dec = s.value("radiantDelta", 0.0);
    out.radiant =
        "RA " + Number(ra, 0) + "\u00b0, Dec " + (dec >= 0 ? "+" : "") + Number(dec, 0) + "\u00b0";

    std::ostringstream d;
    d << "The " << out.name << " are active "
      << (allYear ? "all year"
                  : "from " + DateText(DayOfSolarLongitude(start)) + " to " +
                        DateText(DayOfSolarLongitude(finish)))
      << " and reach their maximum about " << DateText(out.peak)
      << ", when the Sun stands at longitude " << Number(peak, 1) << "\u00b0";
    if (range.empty()) {
        d << ", with a zenithal hourly rate of about " << out.rate << ".\n";
    } else {
        const auto dash = range.find('-');
        const std::string between = dash == std::string::npos
                                        ? range
                                        : range.substr(0, dash) + " and " + range.substr(dash + 1);
        d << "; their rate varies from year to year between " << between << " meteors an hour.\n";
    }
    d << "The radiant lies at right ascension " << Number(ra, 1) << "\u00b0 and declination "
      << (dec >= 0 ? "+" : "") << Number(dec, 1) << "\u00b0";
    const double driftRa = s.value("driftAlpha", 0.0), driftDec = s.value("driftDelta", 0.0);
    if (driftRa != 0.0 || driftDec != 0.0) {
        d << " and drifts by " << Number(driftRa, 2) << "\u00b0 and " << Number(driftDec, 2)
          << "\u00b0 a day";
    }
    d << ". The meteors meet the Earth at " << s.value("speed", 0) << " km/s";
    if (s.contains("pidx")) d << "; population index " << Number(s.at("pidx").get<double>(), 1);
    d << ".\n";
    if (s.contains("parentObj"))
        d << "Parent body: " << s.at("parentObj").get<std::string>() << ".\n";
    if (s.contains("IAUNo"))
        d << "IAU meteor shower number " << s.at("IAUNo").get<std::string>() << ".\n";
    out.description = d.str();
    return out;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    const auto temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        out.close();
        if (!out) throw DatagenError("cannot write " + file.string());
    }
    std::filesystem::rename(temporary, file);
}

void RunAlmanac(const GenerationContext& context) {
    shell::SetProgramDirectory(context.progdir);
    if (auto error = solar::LoadSeriesFiles()) {
        throw DatagenError("the meteor dates need the series of Data/DE404: " + error->Message());
    }
    const auto program = FetchSource(Source("stellarium")) / "usr/bin/stellarium";
    const nlohmann::ordered_json list = FindShowerList(program);
    std::vector<Shower> showers;
    for (const auto& [code, shower] : list.at("showers").items())
        showers.push_back(ShowerFrom(shower));
    std::stable_sort(showers.begin(), showers.end(),
                     [](const Shower& a, const Shower& b) { return a.dayOfYear < b.dayOfYear; });
    const auto directory = context.Data() / "Meteor";
    std::filesystem::create_directories(directory);
    for (size_t n = 0; n < showers.size(); ++n) {
        const Shower& s = showers[n];
        const std::string text = s.name + "\n" + std::to_string(s.peak.day) + " " +
                                 std::to_string(s.peak.month) + " " + std::to_string(s.rate) +
                                 "\n" + s.activity + "\n" + s.maximum + "\n" + s.radiant + "\n" +
                                 s.description;
        WriteText(directory / ("meteor" + std::to_string(n) + ".data"), text);
    }
    // No stale file may follow the last one: reading stops at the first gap.
    std::filesystem::remove(directory / ("meteor" + std::to_string(showers.size()) + ".data"));
    context.report << "Meteor/meteor0.data..meteor" << showers.size() - 1
                   << ".data: " << showers.size() << " showers, dates of " << kReferenceYear
                   << "\n";

    const auto maps = context.Data() / "SolarEclipses";
    std::filesystem::create_directories(maps);
    const auto earth = FetchSource(Source("xplanet-images")) / "usr/share/xplanet/images/earth.jpg";
    std::filesystem::copy_file(earth, maps / "earth.jpg",
                               std::filesystem::copy_options::overwrite_existing);
    context.report << "SolarEclipses/earth.jpg: world map of xplanet-images\n";
}

}  // namespace

extern const Stage kAlmanacStage{
    "almanac",
    "3",
    {"stellarium", "xplanet-images"},
    {"Meteor/meteor0.data", "SolarEclipses/earth.jpg"},
    RunAlmanac,
};

}  // namespace vantor::datagen
