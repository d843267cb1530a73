// vantor-cli approaches: the asteroids and comets of the orbit database that
// pass the Earth within a distance during a month or a year, each at the
// minute of its closest approach.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/time.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/minor_body_access.h"
#include "minor/close_approaches.h"
#include "minor/state.h"
#include "shell/data_error.h"
#include "solar/state.h"

namespace vantor::cli {
namespace {

// Options table handed to the shared parser through kApproachesCommand; only --json is a flag, and
// the other three take a value.
constexpr OptionSpec kOptions[] = {
    {"year", true, "Y  the year"},
    {"month", true, "M  the month (default: the whole year)"},
    {"max-km", true, "D  the largest distance from the Earth's centre (default 10000000)"},
    {"json", false, "machine-readable output"},
};

// Callers must check Has(name) first, because the optional from Number is dereferenced without a
// check. A value such as 3.5 fails the floor test. The bounds are inclusive, so --month 12 passes
// and 13 fails. The message prints the bounds through int().
int WholeNumber(const ParsedArguments& args, std::string_view name, double low, double high) {
    const double value = *args.Number(name);
    if (value != std::floor(value) || value < low || value > high) {
        throw UsageError("--" + std::string(name) + ": not a whole number in " +
                         std::to_string(int(low)) + ".." + std::to_string(int(high)));
    }
    return static_cast<int>(value);
}

// Formats a UT Julian day as "YYYY-MM-DD HH:MM", rounded to the nearest minute. If the day
// fraction is 0.9999, it is 1439.856 minutes, which rounds to 1440. The call then recurses with
// floor(jd + 0.5) + 0.5, the next midnight, because Julian days begin at noon. That midnight has
// fraction 0 and prints as 00:00 of the following date.
std::string UtcText(double julianDayUT) {
    const astro::CalendarDate d = astro::CalendarFromJulianDay(julianDayUT, 0.0);
    const long minutes = std::lround(d.dayFraction * 1440.0);
    // A fraction that rounds up to midnight shows the next day.
    if (minutes == 1440) return UtcText(std::floor(julianDayUT + 0.5) + 0.5);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02ld:%02ld", d.year, d.month, d.day,
                  minutes / 60, minutes % 60);
    return text;
}

// Validates the options, loads the orbit and series data, and searches one month or year. It then
// prints the search result as JSON or as one line per approach.
int RunApproaches(const ParsedArguments& args) {
    if (!args.Positionals().empty()) {
        throw UsageError("approaches: unexpected argument \"" + args.Positionals().front() + "\"");
    }
    if (!args.Has("year")) throw UsageError("approaches: --year is required");
    // Year 0 is rejected on the next line because years use historical numbering, where year -1 is
    // followed by year 1.
    const int year = WholeNumber(args, "year", -4000, 8000);
    if (year == 0) throw UsageError("--year: there is no year 0");
    // A month of 0 stands for the whole year in the window computed below.
    const int month = args.Has("month") ? WholeNumber(args, "month", 1, 12) : 0;
    const double maxKm = args.Number("max-km", minor::kDefaultApproachKm);
    // The negated comparison also rejects zero and negative distances.
    if (!(maxKm > 0) || maxKm > 1e9) throw UsageError("--max-km: not in 0..1e9 km");

    LoadOrbitDatabase();
    if (auto error = solar::LoadSeriesFiles()) {
        throw CommandError(error->Message(), shell::kExitStartupFailure);
    }
    // The window starts at 0h UT on the 1st of the month, or on 1 January when no month is given.
    const double fromUT = astro::JulianDayFromCalendar(1, month ? month : 1, year, 0.0, 0.0);
    // The window ends at the start of the next month, or on the next 1 January after December or a
    // whole year. Year -1 (1 BC) is followed by year 1, so --year -1 ends on 1 January of year 1.
    const double toUT =
        month == 0 || month == 12
            ? astro::JulianDayFromCalendar(1, 1, year == -1 ? 1 : year + 1, 0.0, 0.0)
            : astro::JulianDayFromCalendar(1, month + 1, year, 0.0, 0.0);
    // The search runs in TT: ΔT seconds divided by 86400 are added to each bound. The approaches
    // found are reported with their UT Julian day.
    const auto toTT = [](double ut) { return ut + astro::DeltaT(ut) / 86400.0; };

    // Candidates are prefiltered by the distance and turned into search nodes. The count of nodes
    // is reported as the number of bodies followed.
    const std::vector<minor::OrbitDataDisk> records = minor::CloseApproachCandidates(maxKm);
    const std::vector<minor::NodePHA> nodes = minor::MakeApproachNodes(records);
    const minor::ApproachSearch search =
        minor::FindCloseApproaches(nodes, toTT(fromUT), toTT(toUT), maxKm);

    // Kilometres per astronomical unit, used for the AU column.
    constexpr double kAu = 149597870.7;
    if (args.Has("json")) {
        nlohmann::json list = nlohmann::json::array();
        for (const minor::CloseApproach& a : search.approaches) {
            list.push_back({{"name", a.name},
                            {"jd_ut", a.julianDayUT},
                            {"utc", UtcText(a.julianDayUT)},
                            {"distance_km", a.distanceKm},
                            {"distance_au", a.distanceKm / kAu},
                            {"speed_km_s", a.speedKmPerSecond}});
        }
        const nlohmann::json out = {{"bodies_followed", nodes.size()}, {"approaches", list}};
        PrintJson(out);
        return 0;
    }
    if (search.approaches.empty()) {
        std::cout << "No minor body of the " << nodes.size() << " followed comes within "
                  << std::llround(maxKm) << " km.\n";
    }
    for (const minor::CloseApproach& a : search.approaches) {
        char line[160];
        // %-30s pads short names but does not cut long ones. snprintf cuts the whole line at 159
        // characters.
        std::snprintf(line, sizeof line, "%-30s %s UT  %12.0f km  %.6f AU  %6.2f km/s",
                      a.name.c_str(), UtcText(a.julianDayUT).c_str(), a.distanceKm,
                      a.distanceKm / kAu, a.speedKmPerSecond);
        std::cout << line << '\n';
    }
    return 0;
}

}  // namespace

// Registers the subcommand's name, help text, option table and entry point.
extern const Command kApproachesCommand{
    "approaches", "minor bodies passing the Earth within a distance in a month or a year", kOptions,
    RunApproaches};

}  // namespace vantor::cli
