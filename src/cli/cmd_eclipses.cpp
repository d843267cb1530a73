// vantor-cli eclipses: every solar and lunar eclipse between two dates, and
// the map of one solar eclipse.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "astro/angles.h"
#include "cli/almanac_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "events/eclipses.h"
#ifdef VANTOR_CHART_COMMAND
#include "gui/eclipse_map.h"
#endif

namespace vantor::cli {
namespace {

// Either --from and --to list eclipses, or --map with --out draws one solar eclipse.
constexpr OptionSpec kOptions[] = {
    {"from", true, "YYYY-MM-DD  first day (UT) of the range"},
    {"to", true, "YYYY-MM-DD  last day (UT) of the range"},
    {"map", true, "YYYY-MM-DD  draw the map of the solar eclipse of that day (with --out)"},
    {"out", true, "FILE.png  where the map goes"},
    {"json", false, "machine-readable output"},
};

// The result is used as the start of the given UT day; callers add 1.0 for the day's end.
astro::JulianDay StartOf(const CalendarDay& d) {
    return astro::JulianDayFromCalendar(d.day, d.month, d.year, 0.0, 0.0);
}

// Both annular codes give "annular" and both total codes give "total". Every other code gives
// "partial", and the hybrid flag is reported separately.
const char* SolarTypeName(const events::SolarEclipse& e) {
    switch (e.type) {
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

// An absent contact time becomes JSON null; a present one becomes its Julian day in UT.
nlohmann::json Optional(const std::optional<events::Instant>& t) {
    return t ? nlohmann::json(t->julianDayUT) : nlohmann::json();
}

// Drawing is compiled only with VANTOR_CHART_COMMAND. Without it, the command throws a
// CommandError and draws nothing.
int DrawMap(const ParsedArguments& args) {
#ifdef VANTOR_CHART_COMMAND
    // --out is checked before the date is parsed or any series is loaded.
    const auto out = args.Value("out");
    if (!out) throw UsageError("eclipses: --map needs --out FILE.png");
    const CalendarDay day = ParseCalendarDay(*args.Value("map"), "--map");
    LoadAlmanacSeries();
    const astro::JulianDay start = StartOf(day);
    // The search spans the 24 hours from the start of the --map day. Only the first solar eclipse
    // found is drawn, and lunar ones are ignored.
    const auto found = events::EclipsesIn({start, start + 1.0});
    if (found.value.solar.empty()) {
        throw UsageError("--map: no solar eclipse on " + *args.Value("map") + " (UT)");
    }
    const events::SolarEclipse& e = found.value.solar.front();
    // The sky is set up around greatest eclipse and is empty when the Sun and Moon cannot be
    // placed.
    const auto sky = events::EclipseSky::Around(e.greatest);
    if (!sky) throw CommandError("eclipses: the Sun and the Moon cannot be placed", 1);
    const QImage map = gui::DrawEclipseMap(e, sky->Path(e, 2.0), gui::LoadEclipseWorldMap(),
                                           sky->CentralPointAt(e.greatest));
    const std::filesystem::path target(*out);
    // The PNG is first written to FILE.png.part and then renamed to FILE.png, so the target is
    // touched only after a complete write. A failed save removes the partial file.
    const std::filesystem::path temporary = target.string() + ".part";
    if (!map.save(QString::fromStdString(temporary.string()), "PNG")) {
        std::filesystem::remove(temporary);
        throw CommandError("eclipses: cannot write " + *out, 1);
    }
    // The error_code overload turns a failed rename into a CommandError that carries the system
    // message.
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) throw CommandError("eclipses: cannot write " + *out + ": " + error.message(), 1);
    std::cout << "Map of the " << SolarTypeName(e) << " solar eclipse of " << *args.Value("map")
              << " written to " << *out << '\n';
    return 0;
#else
    (void)args;
    throw CommandError("eclipses: this build draws no maps (no Qt)", 1);
#endif
}

int RunEclipses(const ParsedArguments& args) {
    // --map takes precedence, and any --from or --to is then ignored.
    if (args.Has("map")) return DrawMap(args);
    if (!args.Value("from") || !args.Value("to")) {
        throw UsageError("eclipses: --from YYYY-MM-DD and --to YYYY-MM-DD are required");
    }
    const astro::JulianDay from = StartOf(ParseCalendarDay(*args.Value("from"), "--from"));
    // The end is the start of the day after --to, so the last day is searched in full. Equal
    // --from and --to dates give a one-day span.
    const astro::JulianDay to = StartOf(ParseCalendarDay(*args.Value("to"), "--to")) + 1.0;
    // This happens only when --to names a day before --from. One day earlier makes the end equal
    // the start.
    if (to <= from) throw UsageError("eclipses: --to lies before --from");
    // There are 36525 days per Julian century, so the span is capped at 365250 days.
    if (to - from > 36525.0 * 10) throw UsageError("eclipses: at most ten centuries at a time");
    LoadAlmanacSeries();
    const auto found = events::EclipsesIn({from, to});
    if (!found.found()) throw CommandError("eclipses: the search failed", 1);

    // Each eclipse keeps its greatest time for sorting beside its JSON. The text output reads back
    // from that same JSON, so both formats show the same values.
    struct Row {
        double greatest;
        nlohmann::json json;
    };
    std::vector<Row> rows;
    const auto degrees = [](double r) { return r * astro::kRadiansToDegrees; };
    for (const events::SolarEclipse& e : found.value.solar) {
        // Type codes at or above kCentralAnnular count as central.
        const bool central = e.type >= events::kCentralAnnular;
        rows.push_back({e.greatest.julianDayUT,
                        {{"kind", "solar"},
                         {"type_code", e.type},
                         {"type", SolarTypeName(e)},
                         {"hybrid", e.hybrid},
                         {"greatest_jd_ut", e.greatest.julianDayUT},
                         {"begin_jd_ut", e.begin.julianDayUT},
                         {"end_jd_ut", e.end.julianDayUT},
                         {"central", central},
                         {"greatest_lat_deg", degrees(e.latitude)},
                         {"greatest_lon_deg", degrees(e.longitude)},
                         {"central_duration_s",
                          central ? nlohmann::json(e.centralDurationSeconds) : nlohmann::json()}}});
    }
    // Unreached contacts come out as null through Optional.
    for (const events::LunarEclipse& e : found.value.lunar) {
        rows.push_back({e.greatest.julianDayUT,
                        {{"kind", "lunar"},
                         {"type_code", e.type},
                         {"type", LunarTypeName(e.type)},
                         {"greatest_jd_ut", e.greatest.julianDayUT},
                         {"penumbral_magnitude", e.penumbralMagnitude},
                         {"umbral_magnitude", e.umbralMagnitude},
                         {"p1_jd_ut", Optional(e.p1)},
                         {"u1_jd_ut", Optional(e.u1)},
                         {"u2_jd_ut", Optional(e.u2)},
                         {"u3_jd_ut", Optional(e.u3)},
                         {"u4_jd_ut", Optional(e.u4)},
                         {"p4_jd_ut", Optional(e.p4)}}});
    }
    // Solar and lunar rows are merged and then sorted by the time of greatest eclipse, so the
    // output is one chronological list.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.greatest < b.greatest; });
    if (args.Has("json")) {
        nlohmann::json list = nlohmann::json::array();
        for (const Row& r : rows) list.push_back(r.json);
        PrintJson(nlohmann::json{{"eclipses", list}});
        return 0;
    }
    for (const Row& r : rows) {
        // Date and time of greatest eclipse, printed in UT as the label states.
        std::cout << DateText(r.greatest, 0.0) << "  " << ClockText(r.greatest, 0.0) << " UT  "
                  << r.json["kind"].get<std::string>() << "  " << r.json["type"].get<std::string>();
        // Only central solar eclipses add the place of greatest eclipse and the central duration.
        // central_duration_s holds a number only when central is true, so get<double> reads it
        // only then.
        if (r.json["kind"] == "solar" && r.json["central"].get<bool>()) {
            char place[96];
            std::snprintf(place, sizeof place, "  at %.1f°, %.1f°, %.0f s",
                          r.json["greatest_lat_deg"].get<double>(),
                          r.json["greatest_lon_deg"].get<double>(),
                          r.json["central_duration_s"].get<double>());
            std::cout << place;
        }
        // The umbral magnitude is shown when it is positive, otherwise the penumbral one. A
        // penumbral eclipse with an umbral magnitude of 0 or less therefore shows its penumbral
        // magnitude.
        if (r.json["kind"] == "lunar") {
            char mag[64];
            std::snprintf(mag, sizeof mag, "  magnitude %.3f",
                          r.json["umbral_magnitude"].get<double>() > 0
                              ? r.json["umbral_magnitude"].get<double>()
                              : r.json["penumbral_magnitude"].get<double>());
            std::cout << mag;
        }
        std::cout << '\n';
    }
    return 0;
}

}  // namespace

// Registers the command with its name, help text, options and handler.
extern const Command kEclipsesCommand{
    "eclipses", "solar and lunar eclipses between two dates, or the map of one solar eclipse",
    kOptions, RunEclipses};

}  // namespace vantor::cli
