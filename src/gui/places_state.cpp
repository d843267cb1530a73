/*
 * Holds the desktop program's share of the place state: the user's lists, made and loaded on the
 * first UserPlaces call and dropped by ReloadUserPlaces, and the lookups that turn a zone name and
 * a Julian day into an offset through QTimeZone. FindPlaces and NamedZoneOfUserPlace give the
 * user's places the named zone of their gazetteer twin. UsePlace commits a place to the four place
 * and clock globals together, then FollowPlaceZone brings the clock's zone to the named zone.
 */
#include "gui/places_state.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>

#include "catalog/text_fold.h"
#include "gui/desktop_state.h"

namespace vantor::gui {
namespace {

// A function-local static, so the lists are made on first use; after ReloadUserPlaces resets it,
// references from earlier UserPlaces() calls must not be used.
std::unique_ptr<catalog::PlaceLists>& Lists() {
    static std::unique_ptr<catalog::PlaceLists> lists;
    return lists;
}

}  // namespace

catalog::PlaceLists& UserPlaces() {
    if (!Lists()) {
        Lists() = std::make_unique<catalog::PlaceLists>();
        catalog::LoadPlaces(*Lists());
    }
    return *Lists();
}

bool SaveUserPlaces() {
    return static_cast<bool>(catalog::SavePlaces(UserPlaces()));
}

void ReloadUserPlaces() {
    Lists().reset();
}

std::optional<double> ZoneOffsetHours(const std::string& zone, astro::JulianDay julianDay) {
    const QTimeZone tz(QByteArray::fromStdString(zone));
    if (!tz.isValid()) return std::nullopt;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(
        static_cast<qint64>(astro::SystemTimeOfJulianDay(julianDay)), Qt::UTC);
    // offsetFromUtc is in seconds: e.g. 19800 s gives 5.5 h.
    return tz.offsetFromUtc(at) / 3600.0;
}

astro::ZoneOffsetLookup ZoneLookup(const std::string& zone) {
    return [zone](astro::JulianDay julianDay) { return ZoneOffsetHours(zone, julianDay); };
}

std::optional<double> StandardZoneHours(const std::string& zone) {
    astro::CivilTime now;
    now.SetNow();
    const auto january =
        ZoneOffsetHours(zone, astro::JulianDayFromCalendar(1, 1, now.year(), 0.5, 0));
    const auto july = ZoneOffsetHours(zone, astro::JulianDayFromCalendar(1, 7, now.year(), 0.5, 0));
    if (!january || !july) return std::nullopt;
    // The smaller offset is the standard one in either hemisphere: +1 in January and +2 in July
    // give +1, and +11 in January with +10 in July give +10.
    return std::min(*january, *july);
}

namespace {

std::string TwinZone(const catalog::PlaceMatch& match, const catalog::Gazetteer& gazetteer) {
    astro::CivilTime now;
    now.SetNow();
    return catalog::TwinTimeZone(
        match, gazetteer,
        [](const std::string& zone, long long at) {
            return ZoneOffsetHours(zone, astro::JulianDayOfSystemTime(at));
        },
        now.year());
}

}  // namespace

std::string NamedZoneOfUserPlace(const catalog::Place& place) {
    const catalog::Gazetteer* gazetteer = catalog::ProgramGazetteer();
    if (!gazetteer) return {};
    catalog::PlaceMatch match;
    match.name = catalog::ToUtf8(place.name);
    match.latitudeDeg = place.latitude * 180.0 / 3.14159265358979323846;
    match.longitudeDeg = place.longitude * 180.0 / 3.14159265358979323846;
    match.zone = place.zone;
    return TwinZone(match, *gazetteer);
}

std::vector<catalog::PlaceMatch> FindPlaces(const std::string& text, std::size_t limit) {
    const catalog::Gazetteer* gazetteer = catalog::ProgramGazetteer();
    // Only the user's matches get a named zone here; the others keep what SearchPlaces gave them.
    auto found = catalog::SearchPlaces(text, &UserPlaces(), gazetteer, limit);
    if (gazetteer) {
        for (auto& m : found) {
            if (m.source == catalog::PlaceSource::kUser) m.timeZone = TwinZone(m, *gazetteer);
        }
    }
    return found;
}

bool UsePlace(const catalog::Place& place, const std::string& timeZone) {
    astro::Observer observer = gMainObserver;
    astro::CivilTime clock = gMainTime;
    const double instant = clock.julianDay();
    // SelectPlace works on copies, so a refusal leaves every global unchanged.
    if (!catalog::SelectPlace(place, observer, clock)) return false;
    // When following the present, the instant is put back, whatever SelectPlace did to the clock.
    if (gClock.followClock) {
        clock.SetJulianDay(instant);
    } else if (!timeZone.empty()) {
        // The clock fields stay, read in the named zone as it is on that day.
        astro::SetZoneDateTime(clock, static_cast<int>(clock.day()), static_cast<int>(clock.month()),
                               clock.year(), static_cast<int>(clock.hours()),
                               static_cast<int>(clock.minutes()), static_cast<int>(clock.seconds()),
                               ZoneLookup(timeZone));
    }
    // The four globals change together, and gPlaceTimeZone must be set before FollowPlaceZone
    // reads it.
    gMainObserver = observer;
    gMainTime = clock;
    gPlaceName = catalog::ToUtf8(place.name);
    gPlaceTimeZone = timeZone;
    FollowPlaceZone();
    return true;
}

bool UsePlace(const catalog::PlaceMatch& match) {
    double zone = match.zone;
    // The named zone's offset at the instant the main clock shows, so daylight saving counts; an
    // unknown name falls back to the match's fixed zone.
    if (!match.timeZone.empty()) {
        if (const auto offset = ZoneOffsetHours(match.timeZone, gMainTime.julianDay()))
            zone = *offset;
    }
    return UsePlace(match.AsPlace(zone), match.timeZone);
}

void FollowPlaceZone() {
    if (gPlaceTimeZone.empty()) return;
    astro::FollowZone(gMainTime, ZoneLookup(gPlaceTimeZone));
}

}  // namespace vantor::gui
