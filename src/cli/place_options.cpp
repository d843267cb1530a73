/*
 * Resolves --place into a ChosenPlace: a catalogue PlaceMatch plus an Observer site built from its
 * coordinates. Names are looked up in the user's place lists, loaded once per process, and in the
 * program gazetteer. A user place may take the zone name of a matching gazetteer place.
 * ChosenPlace converts UT clocks to local time, preferring the named zone's offset at the instant
 * and falling back to the place's fixed zone.
 */
#include "cli/place_options.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/zone_clock.h"
#include "shell/message_catalogue.h"
#include "shell/time_zone.h"

namespace vantor::cli {
namespace {

// UserPlaces calls this before loading places. A failure to open the catalogue ends the command
// with status 20.
void OpenCatalogueForNames() {
    if (!shell::IsMessageCatalogueOpen()) {
        if (const auto status = shell::OpenMessageCatalogue(); !status) {
            throw CommandError(status.message, 20);
        }
    }
}

// Each candidate goes on its own indented line, and the user's own places are marked.
std::string CandidateList(const std::vector<catalog::PlaceMatch>& candidates) {
    std::string text;
    for (const auto& c : candidates) {
        text += "\n  " + c.Description();
        if (c.source == catalog::PlaceSource::kUser) text += "  [your places]";
    }
    return text;
}

}  // namespace

const catalog::PlaceLists& UserPlaces(catalog::PlacesLoadResult* loaded) {
    struct Loaded {
        catalog::PlaceLists lists;
        catalog::PlacesLoadResult result;
    };
    // The lambda runs once, on the first call. Its result is kept, including any load failure, and
    // returned to every later caller.
    static const Loaded places = [] {
        OpenCatalogueForNames();
        Loaded l;
        l.result = catalog::LoadPlaces(l.lists);
        return l;
    }();
    // The load result is copied out only when the caller asks for it.
    if (loaded) *loaded = places.result;
    return places.lists;
}

const catalog::Gazetteer* GazetteerIfPresent() {
    return catalog::ProgramGazetteer();
}

void AttachTwinTimeZone(catalog::PlaceMatch& place, const catalog::Gazetteer* gazetteer) {
    // Only the user's places get a borrowed zone, and only when a gazetteer is present. The
    // current year is passed to TwinTimeZone.
    if (place.source != catalog::PlaceSource::kUser || !gazetteer) return;
    astro::CivilTime now;
    now.SetNow();
    place.timeZone = catalog::TwinTimeZone(
        place, *gazetteer,
        [](const std::string& zone, long long at) {
            return shell::TimeZoneOffsetHours(zone, static_cast<std::time_t>(at));
        },
        now.year());
}

double ChosenPlace::ZoneAt(astro::JulianDay julianDay) const {
    // The named zone's offset is taken at this instant, so it follows daylight saving. If the
    // lookup fails, the place's fixed offset is used.
    if (!match.timeZone.empty()) {
        if (const auto hours = shell::TimeZoneOffsetHours(
                match.timeZone, astro::SystemTimeOfJulianDay(julianDay))) {
            return *hours;
        }
    }
    return match.zone;
}

astro::CivilTime ChosenPlace::LocalClock(const astro::CivilTime& clock) const {
    astro::CivilTime local = clock;
    const double julianDay = clock.julianDay();
    // The zone is set first, then the same UT Julian day is set again, so the fields show local
    // time: 10:00 UT in zone +2 becomes 12:00. If SetZone fails, the copy keeps the UT fields.
    if (local.SetZone(ZoneAt(julianDay))) local.SetJulianDay(julianDay);
    return local;
}

std::optional<ChosenPlace> PlaceFromOptions(const ParsedArguments& args) {
    const auto name = args.Value("place");
    if (!name) return std::nullopt;
    // --place fixes all three coordinates, so combining it with --lat, --lon or --height is a
    // usage error.
    if (args.Has("lat") || args.Has("lon") || args.Has("height")) {
        throw UsageError("--place names the site; give it without --lat, --lon and --height");
    }
    const catalog::PlaceLists& user = UserPlaces();
    std::string gazetteerError;
    const catalog::Gazetteer* gazetteer = catalog::ProgramGazetteer(&gazetteerError);
    const catalog::PlaceResolution found = catalog::ResolvePlace(*name, &user, gazetteer);
    if (!found.place) {
        // An ambiguous name asks for a region. A missing name adds "did you mean:" only when there
        // are candidates to list.
        std::string message = found.ambiguous ? "--place: \"" + *name +
                                                    "\" names several places; add the "
                                                    "region or country (\"NAME, REGION\"):"
                                              : "--place: no place named \"" + *name + "\"";
        if (!found.ambiguous && !found.candidates.empty()) message += "; did you mean:";
        message += CandidateList(found.candidates);
        // A missing gazetteer is reported, since it could explain why a name was not found.
        if (!gazetteer) message += "\n(the gazetteer is missing: " + gazetteerError + ")";
        throw UsageError(message);
    }
    ChosenPlace chosen{*found.place, {}};
    AttachTwinTimeZone(chosen.match, gazetteer);
    if (!astro::SetObserverLatitude(chosen.site,
                                    chosen.match.latitudeDeg * astro::kDegreesToRadians) ||
        !astro::SetObserverLongitude(chosen.site,
                                     chosen.match.longitudeDeg * astro::kDegreesToRadians) ||
        !astro::SetObserverHeight(chosen.site, chosen.match.height.value_or(0))) {
        throw UsageError("--place: \"" + chosen.match.name + "\" has a damaged position");
    }
    return chosen;
}

}  // namespace vantor::cli
