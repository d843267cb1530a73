// vantor-cli riseset: rise, transit and set of the Sun, the Moon, a planet,
// a star of the catalogue or an asteroid or comet of the orbit database on
// one local day at a site, with the Sun's twilight.
#include <algorithm>
#include <cctype>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "astro/angles.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "cli/almanac_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/minor_body_access.h"
#include "cli/star_catalogue_access.h"
#include "events/riseset.h"
#include "minor/state.h"

namespace vantor::cli {
namespace {

// Each entry gives the option's name, whether it takes a value, and its help text. Only --date is
// required by RunRiseSet itself; the other values are read by ZoneFromOptions,
// AlmanacSiteFromOptions and TwilightFromOptions.
constexpr OptionSpec kOptions[] = {
    {"date", true, "YYYY-MM-DD  the local day (required)"},
    {"zone", true, "H  time zone, hours east of Greenwich (default 0)"},
    {"lat", true, "DEG  geodetic latitude, north positive (default 51.4769, Greenwich)"},
    {"lon", true, "DEG  east longitude (default -0.0005)"},
    {"height", true, "M  height above sea level (default 46)"},
    {"temperature", true, "C  air temperature for the refraction (default 10)"},
    {"pressure", true, "MB  air pressure for the refraction (default 1010)"},
    {"twilight", true,
     "civil|nautical|astronomical  the Sun 6, 12 or 18 degrees down (default nautical)"},
    {"json", false, "machine-readable output"},
};

// Pairs the spelling that is printed with the object it stands for. RunRiseSet compares the name
// case-insensitively, so the capitalisation here is what the output shows.
struct NamedBody {
    const char* name;
    solar::ObjectRef ref;
};
// Planet indices run Mercury 0 to Pluto 8, as in the planet list of the satellites command. Index
// 2 is left out here, and RunRiseSet refuses the name "earth" separately.
constexpr NamedBody kBodies[] = {
    {"Sun", {solar::ObjectKind::Sun, 0}},        {"Moon", {solar::ObjectKind::Moon, 0}},
    {"Mercury", {solar::ObjectKind::Planet, 0}}, {"Venus", {solar::ObjectKind::Planet, 1}},
    {"Mars", {solar::ObjectKind::Planet, 3}},    {"Jupiter", {solar::ObjectKind::Planet, 4}},
    {"Saturn", {solar::ObjectKind::Planet, 5}},  {"Uranus", {solar::ObjectKind::Planet, 6}},
    {"Neptune", {solar::ObjectKind::Planet, 7}}, {"Pluto", {solar::ObjectKind::Planet, 8}},
};

// Takes its argument by value and returns the lowered copy, so callers can pass names[0] directly.
// Each byte goes through unsigned char so that bytes above 127 never reach std::tolower as
// negative values.
std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Returns the Sun's depression for the twilight search. With no option it returns nautical. The
// match ignores case, so "Civil" gives kCivilTwilight, but the error message quotes the text as it
// was typed.
double TwilightFromOptions(const ParsedArguments& args) {
    const auto choice = args.Value("twilight");
    if (!choice) return events::kNauticalTwilight;
    const std::string c = Lowercase(*choice);
    if (c == "civil") return events::kCivilTwilight;
    if (c == "nautical") return events::kNauticalTwilight;
    if (c == "astronomical") return events::kAstronomicalTwilight;
    throw UsageError("--twilight: civil, nautical or astronomical, not \"" + *choice + "\"");
}

// Any status other than NeverSets and NeverRises prints as "normal", including statuses added to
// the enum later.
const char* StatusName(events::RiseSetStatus s) {
    switch (s) {
        case events::RiseSetStatus::NeverSets:
            return "never_sets";
        case events::RiseSetStatus::NeverRises:
            return "never_rises";
        default:
            return "normal";
    }
}

// A minute at or above kNoEventMinute marks an event that does not happen on the day. It becomes
// JSON null instead of text, so readers can test for null rather than parse a placeholder.
nlohmann::json MinuteJson(uint16_t minute) {
    return minute < events::kNoEventMinute ? nlohmann::json(events::MinuteText(minute))
                                           : nlohmann::json();
}

// Null when the search found no instant; otherwise the event's Julian day in UT as a number.
nlohmann::json InstantJson(const std::optional<events::Instant>& at) {
    return at ? nlohmann::json(at->julianDayUT) : nlohmann::json();
}

// Checks the arguments, resolves the name to an ObjectRef and the text to show, runs one rise/set
// search over the local day, then prints JSON or text.
int RunRiseSet(const ParsedArguments& args) {
    const auto& names = args.Positionals();
    if (names.empty())
        throw UsageError(
            "riseset: name the body (sun, moon, mercury ... pluto), a star or a minor body");
    // Only the first surplus name is quoted in the message.
    if (names.size() > 1) throw UsageError("riseset: one body at a time, got \"" + names[1] + "\"");
    const auto dateText = args.Value("date");
    if (!dateText) throw UsageError("riseset: --date YYYY-MM-DD is required");
    // All options are parsed before the name is resolved, so a bad option fails before any
    // catalogue is loaded.
    const CalendarDay date = ParseCalendarDay(*dateText, "--date");
    const double zone = ZoneFromOptions(args);
    const astro::Observer site = AlmanacSiteFromOptions(args);
    const double depression = TwilightFromOptions(args);

    std::string shown = names[0];
    std::optional<solar::ObjectRef> object;
    // The loop does not break; the names are distinct, so at most one matches. A match replaces
    // the typed text with the table's spelling, e.g. "MARS" is shown as "Mars".
    for (const NamedBody& b : kBodies) {
        if (Lowercase(names[0]) == Lowercase(b.name)) {
            object = b.ref;
            shown = b.name;
        }
    }
    // kBodies has no Earth, so without this check "earth" would go on to the star, deep-sky and
    // minor-body lookups.
    if (Lowercase(names[0]) == "earth")
        throw UsageError("riseset: the observer stands on the Earth");
    if (!object) {
        // As for position: a bare number is an asteroid's ("1" is Ceres),
        // other names are tried as stars first, then as minor bodies.
        const std::string& name = names[0];
        // A name made only of digits counts as a number, e.g. "433".
        const bool number = std::all_of(name.begin(), name.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        std::optional<std::size_t> minorBody;
        // Order of lookups: a number is tried as a minor body first. Any other name, or a number
        // that no orbit record matches, is tried as a star, then as a deep-sky object, and only
        // then as a minor body.
        if (number) minorBody = FindMinorBodyNamed(name);
        if (!minorBody) {
            // The star catalogue is loaded only on this path, so the Sun, the Moon and the planets
            // never load it.
            LoadStarCatalogue();
            if (const auto star = FindStar(name, "riseset")) {
                object = solar::ObjectRef{solar::ObjectKind::Star, static_cast<int>(star->number)};
                // A star with a proper name is shown under its catalogue display name, converted
                // to UTF-8; otherwise the typed name is kept.
                if (star->namedStar) {
                    shown = catalog::CatalogueTextToUtf8(
                        catalog::Catalogue().named.namedStars[*star->namedStar].displayName);
                }
            } else if (const auto dso = catalog::FindDeepSkyByName(catalog::DeepSky(), name)) {
                // The deep-sky index is stored in the ObjectRef.
                object = solar::ObjectRef{solar::ObjectKind::DeepSky, static_cast<int>(*dso)};
                shown = catalog::DeepSkyDisplayName(catalog::DeepSky(), *dso);
            } else {
                minorBody = FindMinorBodyNamed(name);
            }
        }
        // The minor-body index comes from either of the two lookups. The second lookup runs only
        // when the star and deep-sky lookups failed, so it never overwrites a star or a deep-sky
        // object.
        if (minorBody) {
            object = solar::ObjectRef{solar::ObjectKind::MinorBody, static_cast<int>(*minorBody)};
            shown = std::string(minor::gOrbitDatabase.records[*minorBody].Name());
        }
        // Still empty here only when every lookup failed.
        if (!object) {
            throw UsageError("riseset: unknown body \"" + name +
                             "\" (not the Sun, the Moon, a planet, a star or a deep-sky object of "
                             "the catalogue or a minor body of the orbit database)");
        }
    }
    // The almanac series are loaded only after the name has resolved, so an unknown name fails
    // without loading them.
    LoadAlmanacSeries();

    // The search starts at local midnight of --date in the chosen zone. Events are therefore those
    // of the local day, not the UT day.
    astro::CivilTime day;
    day.SetZone(zone);
    day.SetDateTime(date.day, date.month, date.year, 0, 0, 0);
    // The sky model uses default corrections for the site.
    const events::SkyModel sky = events::RiseSetSky(astro::CorrectionSettings{}, site);
    std::unique_ptr<events::RiseSet> search;
    // Only the Sun's search gets the twilight depression. MakeRiseSet receives none, which is why
    // twilight is printed only when sun is true.
    if (object->kind == solar::ObjectKind::Sun) {
        search = std::make_unique<events::RiseSetSonne>(sky, depression);
    } else {
        search = events::MakeRiseSet(sky, *object);
    }
    // A null search is reported with exit status 1. For a minor body the message names the body,
    // since its elements are what failed.
    if (!search) {
        throw CommandError(object->kind == solar::ObjectKind::MinorBody
                               ? "riseset: the elements of " + shown + " cannot be propagated"
                               : "riseset: cannot read the object's record",
                           1);
    }
    // Any search status other than Found ends the command with exit status 1.
    if (search->FindEvents(day) != events::SearchStatus::Found) {
        throw CommandError("riseset: the search failed", 1);
    }
    const events::RiseSetEvents& e = search->events();
    const bool sun = object->kind == solar::ObjectKind::Sun;
    // Gives JSON azimuths in degrees after DisplayAzimuth. The text output passes the radians to
    // FormatDegrees instead.
    const auto azimuth = [](double a) {
        return astro::DisplayAzimuth(a, true) * astro::kRadiansToDegrees;
    };

    // Azimuths and the transit altitude are null whenever the matching instant is absent, so a
    // value is never written for an event that did not occur.
    if (args.Has("json")) {
        nlohmann::json out = {
            {"object", shown},
            {"date", *dateText},
            {"zone", zone},
            {"status", StatusName(e.status)},
            {"rise", MinuteJson(e.rise)},
            {"transit", MinuteJson(e.transit)},
            {"set", MinuteJson(e.set)},
            {"rise_jd_ut", InstantJson(e.riseAt)},
            {"transit_jd_ut", InstantJson(e.transitAt)},
            {"set_jd_ut", InstantJson(e.setAt)},
            {"rise_azimuth_deg",
             e.riseAt ? nlohmann::json(azimuth(e.riseAzimuth)) : nlohmann::json()},
            {"set_azimuth_deg", e.setAt ? nlohmann::json(azimuth(e.setAzimuth)) : nlohmann::json()},
            {"transit_altitude_deg",
             e.transitAt ? nlohmann::json(e.transitAltitude * astro::kRadiansToDegrees)
                         : nlohmann::json()},
        };
        // Twilight keys appear only for the Sun, matching the text output.
        if (sun) {
            out["twilight_begin"] = MinuteJson(e.twilightBegin);
            out["twilight_end"] = MinuteJson(e.twilightEnd);
            out["twilight_begin_jd_ut"] = InstantJson(e.twilightBeginAt);
            out["twilight_end_jd_ut"] = InstantJson(e.twilightEndAt);
        }
        PrintJson(out);
        return 0;
    }
    std::cout << shown << "  " << *dateText << "  (zone " << zone << " h)\n";
    // Even for a body that never rises or never sets, the rise, transit and set lines below are
    // still printed, each showing MinuteText of its minute.
    if (e.status == events::RiseSetStatus::NeverSets) std::cout << "Above the horizon all day\n";
    if (e.status == events::RiseSetStatus::NeverRises) std::cout << "Below the horizon all day\n";
    if (sun) std::cout << "Twilight begins  " << events::MinuteText(e.twilightBegin) << '\n';
    std::cout << "Rise             " << events::MinuteText(e.rise);
    // The azimuth is appended only when the rise has an instant; the same rule applies to transit
    // and set below.
    if (e.riseAt)
        std::cout << "  azimuth "
                  << astro::FormatDegrees(astro::DisplayAzimuth(e.riseAzimuth, true));
    std::cout << "\nTransit          " << events::MinuteText(e.transit);
    if (e.transitAt) std::cout << "  altitude " << astro::FormatDegrees(e.transitAltitude);
    std::cout << "\nSet              " << events::MinuteText(e.set);
    if (e.setAt)
        std::cout << "  azimuth "
                  << astro::FormatDegrees(astro::DisplayAzimuth(e.setAzimuth, true));
    std::cout << '\n';
    if (sun) std::cout << "Twilight ends    " << events::MinuteText(e.twilightEnd) << '\n';
    return 0;
}

}  // namespace

// Registers the command under the name "riseset" with its options and its handler.
extern const Command kRiseSetCommand{
    "riseset",
    "rise, transit and set of the Sun, the Moon, a planet, a star or a minor body on a local day",
    kOptions, RunRiseSet};

}  // namespace vantor::cli
