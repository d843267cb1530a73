// vantor-cli meteors: the meteor showers with their dates of maximum.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/time.h"
#include "cli/almanac_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "events/meteors.h"

namespace vantor::cli {
namespace {

constexpr OptionSpec kOptions[] = {
    {"year", true, "Y  the year of the dates (default: the current year)"},
    {"json", false, "machine-readable output"},
};

int RunMeteors(const ParsedArguments& args) {
    astro::CivilTime now;
    now.SetNow();
    // The year defaults to the current civil year; it arrives as a double, so the check below must
    // also refuse fractional values such as 2024.5.
    const double year = args.Number("year", now.year());
    // Year 0 is refused along with any year outside kEarliestYear..kLatestYear.
    if (year != std::floor(year) || year == 0 || year < astro::kEarliestYear ||
        year > astro::kLatestYear) {
        throw UsageError("--year: a whole year " + std::to_string(astro::kEarliestYear) + ".." +
                         std::to_string(astro::kLatestYear) + " other than 0");
    }
    // The showers are loaded into gMeteors; an empty list after loading ends the command with exit
    // code 20.
    events::LoadMeteorShowers();
    if (events::gMeteors.empty()) {
        throw CommandError("meteors: no meteor showers in Data/Meteor (run vantor-datagen)", 20);
    }
    nlohmann::json list = nlohmann::json::array();
    for (const events::Meteor& m : events::gMeteors) {
        // For year 2025, month 8 and day 12 the date becomes "2025-08-12"; the year is padded to
        // four digits, month and day to two.
        char date[32];
        std::snprintf(date, sizeof date, "%04d-%02u-%02u", int(year), unsigned(m.maximumMonth),
                      unsigned(m.maximumDay));
        // The list is built once for both outputs, and the plain branch reads its values back from
        // these JSON objects.
        list.push_back({{"name", m.name},
                        {"maximum", date},
                        {"zhr", m.hourlyRate},
                        {"activity", m.text2},
                        {"radiant", m.text4}});
    }
    if (args.Has("json")) {
        PrintJson(nlohmann::json{{"year", int(year)}, {"showers", list}});
        return 0;
    }
    for (const auto& s : list) {
        char line[160];
        // Each line holds the date, the hourly rate right-aligned in four columns, then the name;
        // snprintf cuts a line longer than the 160-byte buffer.
        std::snprintf(line, sizeof line, "%s  %4d/h  %s", s["maximum"].get<std::string>().c_str(),
                      s["zhr"].get<int>(), s["name"].get<std::string>().c_str());
        std::cout << line << '\n';
    }
    return 0;
}

}  // namespace

extern const Command kMeteorsCommand{"meteors", "the meteor showers and their dates of maximum",
                                     kOptions, RunMeteors};

}  // namespace vantor::cli
