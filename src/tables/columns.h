// The columns of the ephemeris table: their kinds, their names on the
// command line, which of them apply to an object and an observer, and the
// texts in which their values are shown (distance, apparent size, event
// time). Everything here is pure: the callers pass what the settings and the
// locale say.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "solar/body_state.h"

namespace vantor::tables {

// The 24 column kinds, numbered as the column titles of the message
// catalogue (title of kind k: message 132 + k).
enum class Column : int {
    Date = 0,
    JulianDay = 1,
    Time = 2,
    UniversalTime = 3,
    SiderealTime = 4,
    HeliocentricLongitude = 5,
    HeliocentricLatitude = 6,
    GeocentricLongitude = 7,
    GeocentricLatitude = 8,
    RightAscension = 9,
    Declination = 10,
    Azimuth = 11,
    Altitude = 12,
    HeliocentricDistance = 13,
    Distance = 14,
    Elongation = 15,
    PhaseAngle = 16,
    Magnitude = 17,
    Diameter = 18,
    TwilightBegin = 19,
    Rise = 20,
    Transit = 21,
    Set = 22,
    TwilightEnd = 23,
};

inline constexpr int kColumnCount = 24;

constexpr int Index(Column c) {
    return static_cast<int>(c);
}

// Columns 19 to 23: the events of the row's day.
constexpr bool IsEventColumn(Column c) {
    return Index(c) >= Index(Column::TwilightBegin);
}

// The name on the command line and in JSON ("date", "jd", "ra", ...).
std::string_view ColumnName(Column column);
// By name or by kind number ("9"); none for anything else.
std::optional<Column> ColumnNamed(std::string_view name);

// Texts of the list are right-aligned for numbers and left-aligned for the
// date.
bool IsRightAligned(Column column);

// Which columns apply to an object for an observer: a column that does not
// apply is left out of the header and of every row.
using ColumnSet = std::array<bool, kColumnCount>;
ColumnSet AvailableColumns(const solar::ObjectRef& object, const solar::ObserverBody& observer);

// An azimuth from the south as the tables and texts show it: from the north
// when asked, reduced to one turn (an angle already in [0, 2π) stays exactly
// as it is).
double ShownAzimuth(double azimuthFromSouth, bool fromNorth);

// The units in which distances below 10,000,000 km are shown.
enum class DistanceUnit { Kilometres, Miles };

// A distance in AU: below 10,000,000 km "%9lu km" (or miles), from there on
// "%9.5f <unit>" in AU with the unit's name.
std::string DistanceText(double au, DistanceUnit unit, std::string_view astronomicalUnitName);
// An apparent size in radians: arcseconds below 100", arcminutes below 100',
// degrees from there on ("%5.1f" followed by the mark).
std::string SizeText(double radians);
// "HH:MM" for a minute of the day up to 1439, "--:--" for any later value
// (no such event that day).
std::string EventTimeText(unsigned minuteOfDay);

// The step units of the table.
enum class StepUnit : int { Seconds, Minutes, Hours, Days, Weeks, Months, Years };
inline constexpr int kStepUnitCount = 7;
std::string_view StepUnitName(StepUnit unit);  // "seconds" ... "years"
std::optional<StepUnit> StepUnitNamed(std::string_view name);

}  // namespace vantor::tables
