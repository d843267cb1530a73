#include "tables/columns.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "astro/angles.h"
#include "astro/constants.h"

namespace vantor::tables {
namespace {

using solar::ObjectKind;

constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "date",    "jd",        "time",      "ut",
    "lst",     "helio_lon", "helio_lat", "geo_lon",
    "geo_lat", "ra",        "dec",       "az",
    "alt",     "r",         "delta",     "elong",
    "phase",   "mag",       "diameter",  "twilight_begin",
    "rise",    "transit",   "set",       "twilight_end",
};

constexpr std::array<std::string_view, kStepUnitCount> kStepUnitNames = {
    "seconds", "minutes", "hours", "days", "weeks", "months", "years",
};

// Below this a distance is shown in kilometres or miles.
constexpr double kLargestKilometreDistance = 10'000'000.0;
constexpr double kKilometresPerMile = 1.609;

void LeaveOut(ColumnSet& set, std::initializer_list<int> kinds) {
    for (const int k : kinds) set[static_cast<size_t>(k)] = false;
}

bool IsStar(ObjectKind kind) {
    return kind == ObjectKind::NamedStar || kind == ObjectKind::Star;
}

// Whether the object is the body the observer stands on: the same kind and,
// for kinds with more than one member, the same index.
bool IsObserverBody(const solar::ObjectRef& object, const solar::ObserverBody& observer) {
    if (object.kind != observer.kind) return false;
    return object.kind == ObjectKind::Sun || object.kind == ObjectKind::Moon ||
           object.index == observer.index;
}

}  // namespace

std::string_view ColumnName(Column column) {
    return kColumnNames[static_cast<size_t>(Index(column))];
}

std::optional<Column> ColumnNamed(std::string_view name) {
    for (int k = 0; k < kColumnCount; ++k) {
        if (kColumnNames[static_cast<size_t>(k)] == name) return static_cast<Column>(k);
    }
    int number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error == std::errc() && end == name.data() + name.size() && number >= 0 &&
        number < kColumnCount) {
        return static_cast<Column>(number);
    }
    return std::nullopt;
}

bool IsRightAligned(Column column) {
    // The date is the one text column; the clock times, angles and numbers
    // line up on the right.
    return column != Column::Date;
}

ColumnSet AvailableColumns(const solar::ObjectRef& object, const solar::ObserverBody& observer) {
    ColumnSet set;
    set.fill(true);
    // No heliocentric place for the Sun; no distance, phase or size for stars;
    // no distance or phase for deep-sky objects.
    if (object.kind == ObjectKind::Sun) LeaveOut(set, {5, 6, 13});
    if (IsStar(object.kind)) LeaveOut(set, {13, 14, 15, 16, 18});
    if (object.kind == ObjectKind::DeepSky) LeaveOut(set, {13, 14, 15, 16});
    // Seen from the Sun's centre nothing has an elongation or phase.
    if (observer.kind == ObjectKind::Sun) LeaveOut(set, {14, 15, 16});
    if (!solar::IsOnEarth(observer)) {
        // Sidereal time, the places of date, the horizon and the events
        // belong to a site on the Earth.
        LeaveOut(set, {4, 7, 8, 9, 10, 11, 12, 19, 20, 21, 22, 23});
    } else if (object.kind != ObjectKind::Sun) {
        // Twilight is the Sun's.
        LeaveOut(set, {19, 23});
    }
    if (IsObserverBody(object, observer)) {
        // The body under the observer's feet has only its date and its place
        // around the Sun.
        for (int k = 0; k < kColumnCount; ++k) {
            if (k != 0 && k != 1 && k != 2 && k != 3 && k != 5 && k != 6 && k != 13) {
                set[static_cast<size_t>(k)] = false;
            }
        }
    }
    return set;
}

double ShownAzimuth(double azimuthFromSouth, bool fromNorth) {
    const double shown = astro::DisplayAzimuth(azimuthFromSouth, fromNorth);
    return shown >= 0.0 && shown < astro::kTwoPi ? shown : astro::NormalizeAngle(shown);
}

std::string DistanceText(double au, DistanceUnit unit, std::string_view astronomicalUnitName) {
    char text[64];
    const double km = au * astro::kAstronomicalUnitKmDisplay;
    if (km < kLargestKilometreDistance) {
        if (unit == DistanceUnit::Kilometres) {
            std::snprintf(text, sizeof text, "%9lu km", static_cast<unsigned long>(km));
        } else {
            std::snprintf(text, sizeof text, "%9lu mi",
                          static_cast<unsigned long>(km / kKilometresPerMile));
        }
        return text;
    }
    std::snprintf(text, sizeof text, "%9.5f ", au);
    return text + std::string(astronomicalUnitName);
}

std::string SizeText(double radians) {
    const double seconds = radians * 206264.806;
    char text[32];
    if (seconds < 100) {
        std::snprintf(text, sizeof text, "%5.1f\"", seconds);
    } else if (seconds < 6000) {
        std::snprintf(text, sizeof text, "%5.1f'", seconds / 60);
    } else {
        std::snprintf(text, sizeof text, "%5.1f°", seconds / 3600);
    }
    return text;
}

std::string EventTimeText(unsigned minuteOfDay) {
    if (minuteOfDay > 1439) return "--:--";
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

std::string_view StepUnitName(StepUnit unit) {
    return kStepUnitNames[static_cast<size_t>(unit)];
}

std::optional<StepUnit> StepUnitNamed(std::string_view name) {
    for (int k = 0; k < kStepUnitCount; ++k) {
        if (kStepUnitNames[static_cast<size_t>(k)] == name) return static_cast<StepUnit>(k);
    }
    return std::nullopt;
}

}  // namespace vantor::tables
