// The ephemeris table: one object at a series of instants a fixed step
// apart, with the columns the user chose, in the user's order. The generator
// computes each row from the position pipelines and the day's events for the
// observer and the correction settings in force, and hands header and rows
// to a sink: the table window's list, the clipboard, a text or CSV file, the
// printer, or the command line's JSON.
//
// A row's values stay numbers (RowValues); the sinks turn them into the
// texts of the table (RowCells, HeaderLines) or into numbers in plain units
// (DataCell: angles in degrees, distances in AU, sizes in arcseconds).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "solar/body_state.h"
#include "tables/columns.h"
#include "tables/day_events.h"

namespace vantor::tables {

struct EphemerisRequest {
    solar::ObjectRef object{solar::ObjectKind::Sun, -1};  // index −1: none chosen
    astro::CivilTime start;  // the first row's instant, in the zone of the table's clock
    unsigned rows = 0;
    unsigned step = 0;
    StepUnit unit = StepUnit::Days;
    std::vector<Column> columns;  // the user's choice and order
};

// What the table is computed for besides the request: the site, the
// correction settings and the body the observer stands on, as they were
// when the table started, and the display choices the texts follow.
struct TableSettings {
    astro::Observer observer;
    astro::CorrectionSettings corrections;
    solar::ObserverBody observerBody = solar::kObserverOnEarth;
    bool azimuthFromNorth = false;
    DistanceUnit distanceUnit = DistanceUnit::Kilometres;
};

// The settings of the running program (corrections, observer body, display
// option and the locale's measuring system) for the given site.
TableSettings CurrentTableSettings(const astro::Observer& observer);

// The instant of row `row`: the start advanced by row × step. Clock units
// move the instant; days and weeks keep the clock time; months and years
// keep the day of the month where the month has it and take the month's
// last day otherwise (31 January + 1 month is 29 February in a leap year).
// False when the instant leaves the calendar.
bool RowInstant(const astro::CivilTime& start, unsigned row, unsigned step, StepUnit unit,
                astro::CivilTime& instant);

// Universal Time of a Julian day to the nearest second, from the day count
// itself (a clock's zone never enters).
struct ClockFields {
    unsigned hours = 0, minutes = 0, seconds = 0;
};
ClockFields UniversalClock(astro::JulianDay julianDay);

// One row's values in radians, AU and minutes.
struct RowValues {
    astro::CivilTime clock;  // the row's instant in the table's zone
    ClockFields universalTime;
    double siderealTime = 0.0;
    double heliocentricLongitude = 0.0, heliocentricLatitude = 0.0, heliocentricDistance = 0.0;
    // The apparent place referred to the ecliptic of date (J2000 off the Earth).
    double eclipticLongitude = 0.0, eclipticLatitude = 0.0;
    double rightAscension = 0.0, declination = 0.0;
    double azimuth = 0.0;  // as shown: from the north or the south, [0, 2π)
    double altitude = 0.0;
    double distance = 0.0;
    double elongation = 0.0, phaseAngle = 0.0;
    double magnitude = 0.0;  // with the extinction when it is switched on
    double diameter = 0.0;   // apparent equatorial diameter, radians
    DayEvents events;        // "no events" unless the almanac gave some
};

// Everything the header needs, computed once before the first row.
struct TableLayout {
    std::string objectName;       // plain text, Greek letters spelled out
    std::vector<Column> columns;  // the available columns in the user's order
    std::vector<std::string> titles;
    std::vector<std::string> headerLines;  // title, site, flags, column titles
    std::string astronomicalUnitName;      // for the distance texts
    DistanceUnit distanceUnit = DistanceUnit::Kilometres;
};

// The texts of one row in the layout's column order.
std::vector<std::string> RowCells(const TableLayout& layout, const RowValues& row);
// The cells joined by " | ", as the file, clipboard and printer show a row.
std::string RowLine(const TableLayout& layout, const RowValues& row);
// A value in plain units, for CSV and JSON: the date as "YYYY-MM-DD", clock
// times as "HH:MM:SS", events as "HH:MM" or nothing, every other column a
// number (angles in degrees, distances in AU, the diameter in arcseconds).
using DataValue = std::variant<std::monostate, double, std::string>;
DataValue DataCell(Column column, const RowValues& row);

class TableSink {
  public:
    virtual ~TableSink() = default;
    // False ends the table before its first row.
    virtual bool Begin(const TableLayout& layout) = 0;
    // False when the row could not be written: the table ends there.
    virtual bool Row(const RowValues& row) = 0;
    // Closes the destination; false when what was written did not all arrive.
    virtual bool End() = 0;
};

enum class TableStatus {
    Complete,
    NothingToDo,    // no object, no rows, no step or no columns
    Stopped,        // the user broke it off; the rows so far are written
    NoObject,       // the object cannot be read or placed
    OpenFailed,     // the sink refused the header
    WriteFailed,    // a row or the close failed
    OutOfCalendar,  // a row's instant left the calendar
};

struct TableResult {
    TableStatus status = TableStatus::NothingToDo;
    unsigned rowsWritten = 0;
};

// Asked after every row: true stops the table after that row. Also told how
// many rows are done, for a progress bar.
using TableProgress = std::function<bool(unsigned rowsDone)>;

// The header of a table without computing it (for the list's titles).
std::optional<TableLayout> LayoutTable(const EphemerisRequest& request,
                                       const TableSettings& settings);

// Writes the table: availability, header, then each row, to the sink.
TableResult WriteEphemerisTable(const EphemerisRequest& request, const TableSettings& settings,
                                TableSink& sink, const TableProgress& progress = {});

// The same for the request's object prepared beforehand (tables/objects.h):
// a table that runs on a worker thread has its catalogue record read on the
// window's thread first.
class SkyObject;
TableResult WriteEphemerisTable(const SkyObject& object, const EphemerisRequest& request,
                                const TableSettings& settings, TableSink& sink,
                                const TableProgress& progress = {});

// Sinks that write whole lines to a text destination: each line is handed
// to `write` followed by a line feed.
using LineWriter = std::function<bool(std::string_view line)>;

// The table as text: header lines, then one line per row.
class TextTableSink final : public TableSink {
  public:
    explicit TextTableSink(LineWriter write) : write_(std::move(write)) {}
    bool Begin(const TableLayout& layout) override;
    bool Row(const RowValues& row) override;
    bool End() override { return true; }

  private:
    LineWriter write_;
    const TableLayout* layout_ = nullptr;
};

// The table as comma- or tab-separated values: one row of column titles,
// then the rows in plain units (see DataCell). Fields with the separator, a
// quote or a line break are quoted.
class SeparatedTableSink final : public TableSink {
  public:
    SeparatedTableSink(LineWriter write, char separator)
        : write_(std::move(write)), separator_(separator) {}
    bool Begin(const TableLayout& layout) override;
    bool Row(const RowValues& row) override;
    bool End() override { return true; }

  private:
    LineWriter write_;
    char separator_;
    const TableLayout* layout_ = nullptr;
};

// The title row of the separated form: each column's title with its unit.
std::string SeparatedHeader(const TableLayout& layout, char separator);
std::string SeparatedRow(const TableLayout& layout, const RowValues& row, char separator);

}  // namespace vantor::tables
