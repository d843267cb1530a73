// vantor-cli calendar: the seasons, the principal lunar phases with their
// eclipses, and the meteor showers' maxima of a month or a year.
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/time.h"
#include "cli/almanac_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "events/calendar.h"
#include "events/eclipses.h"
#include "events/meteors.h"
#include "shell/message_catalogue.h"

namespace vantor::cli {
namespace {

// Options table for the calendar subcommand; only --json is a flag.
constexpr OptionSpec kOptions[] = {
    {"year", true, "Y  the year (required)"},
    {"month", true, "M  one month, 1..12 (default: the whole year)"},
    {"zone", true, "H  time zone, hours east of Greenwich (default 0)"},
    {"json", false, "machine-readable output"},
};

// Every kind other than Season and Phase is reported as "meteor".
const char* KindName(events::CalendarEvent::Kind k) {
    switch (k) {
        case events::CalendarEvent::Kind::Season:
            return "season";
        case events::CalendarEvent::Kind::Phase:
            return "phase";
        default:
            return "meteor";
    }
}

// Central and non-central eclipses of one type share a name. Any other type code reads as
// "partial".
const char* SolarTypeName(unsigned type) {
    switch (type) {
        case events::kNonCentralAnnular:
        case events::kCentralAnnular:
            return "annular";
        case events::kNonCentralTotal:
        case events::kCentralTotal:
            return "total";
        default:
            return "partial";
    }
}

// Any code other than total or partial umbral reads as "penumbral".
const char* LunarTypeName(unsigned type) {
    switch (type) {
        case events::kTotalUmbral:
            return "total";
        case events::kPartialUmbral:
            return "partial";
        default:
            return "penumbral";
    }
}

int RunCalendar(const ParsedArguments& args) {
    // The year is required. It is then checked to be a whole number inside astro's supported span
    // and not 0, and the message quotes the text as typed.
    if (!args.Value("year")) throw UsageError("calendar: --year Y is required");
    const double year = *args.Number("year");
    if (year != std::floor(year) || year == 0 || year < astro::kEarliestYear ||
        year > astro::kLatestYear) {
        throw UsageError("--year: a whole year " + std::to_string(astro::kEarliestYear) + ".." +
                         std::to_string(astro::kLatestYear) +
                         " other than 0: " + *args.Value("year"));
    }
    // An absent month passes 0 to CalendarEvents. A given month must be a whole number from 1 to
    // 12.
    const double month = args.Number("month", 0.0);
    if (args.Has("month") && (month != std::floor(month) || month < 1 || month > 12)) {
        throw UsageError("--month: 1..12: " + *args.Value("month"));
    }
    // The same zone drives both the search and the printed dates and times.
    const double zone = ZoneFromOptions(args);
    // The series, the message catalogue and the meteor showers are loaded before the search runs.
    LoadAlmanacSeries();
    shell::OpenMessageCatalogue();
    events::LoadMeteorShowers();
    const auto found = events::CalendarEvents(int(year), int(month), zone);
    // NoEvent is accepted and yields an empty list. Any other status ends with exit status 1.
    if (found.status != events::SearchStatus::Found &&
        found.status != events::SearchStatus::NoEvent) {
        throw CommandError("calendar: the search failed", 1);
    }
    nlohmann::json list = nlohmann::json::array();
    for (const events::CalendarEvent& e : found.value) {
        // A meteor shower's maximum carries only a date, so its time and jd_ut are JSON null.
        const bool meteor = e.kind == events::CalendarEvent::Kind::Meteor;
        nlohmann::json entry = {
            {"date", DateText(e.at.julianDayUT, zone)},
            {"time", meteor ? nlohmann::json() : nlohmann::json(ClockText(e.at.julianDayUT, zone))},
            {"jd_ut", meteor ? nlohmann::json() : nlohmann::json(e.at.julianDayUT)},
            {"kind", KindName(e.kind)},
            {"code", e.code},
            {"label", events::CalendarEventLabel(e)},
        };
        // Phases that come with an eclipse get a nested object with its kind, type and begin and
        // end instants.
        if (e.eclipse) {
            entry["eclipse"] = {
                {"kind", e.eclipse->solar ? "solar" : "lunar"},
                {"type_code", e.eclipse->type},
                {"type", e.eclipse->solar ? SolarTypeName(e.eclipse->type)
                                          : LunarTypeName(e.eclipse->type)},
                {"begin_jd_ut", e.eclipse->begin.julianDayUT},
                {"end_jd_ut", e.eclipse->end.julianDayUT},
            };
        }
        list.push_back(entry);
    }
    // Both outputs read the same list, so the text lines show exactly the events the JSON would.
    if (args.Has("json")) {
        PrintJson(nlohmann::json{{"year", int(year)}, {"zone", zone}, {"events", list}});
        return 0;
    }
    for (const auto& entry : list) {
        // Five spaces stand in for the clock column of meteor entries, which have no time.
        std::cout << entry["date"].get<std::string>() << "  "
                  << (entry["time"].is_null() ? std::string("     ")
                                              : entry["time"].get<std::string>())
                  << "  " << entry["label"].get<std::string>() << '\n';
    }
    return 0;
}

}  // namespace

// Registers the subcommand's name, help text, option table and entry point.
extern const Command kCalendarCommand{
    "calendar", "seasons, lunar phases with their eclipses, and meteor showers of a month or year",
    kOptions, RunCalendar};

}  // namespace vantor::cli
