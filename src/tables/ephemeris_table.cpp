/*
 * Builds and writes an ephemeris table: one row per time step for one object, for one observer and
 * one set of correction settings. MakeLayout keeps the requested columns that apply to the object
 * and observer and gives them catalogue titles and header lines. WriteEphemerisTable hands that
 * layout to a TableSink and then, for each row, finds the row's instant, the day's events (cached
 * per civil day) and the computed place before passing the row on. TextTableSink writes the header
 * lines and " | "-joined formatted cells. SeparatedTableSink writes one unit-suffixed title line
 * and raw numbers in degrees, AU and arcseconds. Both sinks keep a pointer to the layout, which
 * must outlive their Row calls.
 */
#include "tables/ephemeris_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

#include "astro/angles.h"
#include "astro/frames.h"
#include "shell/locale.h"
#include "shell/message_catalogue.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/state.h"
#include "tables/objects.h"

namespace vantor::tables {
namespace {

// The correction settings in the order of the header's flag lines.
constexpr bool astro::CorrectionSettings::*kCorrectionFlags[] = {
    &astro::CorrectionSettings::ApplyTopocentric,
    &astro::CorrectionSettings::ApplyRefraction,
    &astro::CorrectionSettings::ApplyExtinction,
    &astro::CorrectionSettings::ApplyPrecession,
    &astro::CorrectionSettings::ApplyNutation,
    &astro::CorrectionSettings::ApplyProperMotion,
    &astro::CorrectionSettings::ApplyLightTime,
    &astro::CorrectionSettings::ApplyAnnualAberration,
    &astro::CorrectionSettings::ApplyDiurnalAberration,
};

// The 96-byte buffer bounds every cell; snprintf cuts any longer output short.
std::string Printed(const char* format, auto... values) {
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double Degrees(double radians) {
    return radians * astro::kRadiansToDegrees;
}

// The astronomical year number: 1 BC is 0, 2 BC is −1.
int AstronomicalYear(int year) {
    return year < 0 ? year + 1 : year;
}
// The inverse of AstronomicalYear: 0 becomes −1 (1 BC), −4 becomes −5, and positive years stay the
// same.
int HistoricalYear(int astronomical) {
    return astronomical <= 0 ? astronomical - 1 : astronomical;
}

// A date with the day clamped to the month's length; the ten days the
// Gregorian reform left out move to its first day.
bool SetClampedDate(astro::CivilTime& t, int day, int month, int year,
                    const astro::CivilTime& clock) {
    // A zero month length makes the whole call return false, which the row loop reports as
    // OutOfCalendar.
    const int length = astro::DaysInMonth(month, year);
    if (length == 0) return false;
    // E.g. 31 carried into February 2023 becomes 28.
    day = std::min(day, length);
    // A day that IsValidDate still rejects after clamping is replaced by 15, the first day after
    // the gap named here.
    if (!astro::IsValidDate(day, month, year)) day = 15;  // 5..14 October 1582
    // The time of day comes from `clock`, not from `t`. Callers pass either the start or the moved
    // instant, and that choice decides whether the clock time is kept from the start.
    return t.SetDateTime(day, month, year, static_cast<int>(clock.hours()),
                         static_cast<int>(clock.minutes()), static_cast<int>(clock.seconds()));
}

bool AnyEventColumn(std::span<const Column> columns) {
    for (const Column c : columns) {
        if (IsEventColumn(c)) return true;
    }
    return false;
}

// The events of each local day, searched once however many rows it has.
class DayEventCache {
  public:
    DayEventCache(const SkyObject& object, const TableSettings& settings)
        : search_(object, settings.corrections, settings.observer) {}

    // Rows of the same civil day reuse the last result. Only one day is remembered, so rows that
    // return to an earlier day search again.
    DayEvents For(const astro::CivilTime& clock) {
        const auto key = std::make_tuple(clock.year(), clock.month(), clock.day());
        if (key == lastKey_) return last_;
        lastKey_ = key;
        // No search or a failed search gives default DayEvents, whose minutes are all kNoEvent and
        // show as "--:--".
        last_ = search_.EventsOf(clock).value_or(DayEvents{});
        return last_;
    }

  private:
    DayEventSearch search_;
    std::tuple<int, unsigned, unsigned> lastKey_{0, 0, 0};  // year 0 is no date
    DayEvents last_;
};

// Fills the row's computed fields for row.clock. It leaves row.clock and row.events as the caller
// set them, and false from either the context or the object ends the table with NoObject.
bool ComputeRow(const SkyObject& object, const TableSettings& settings, bool onEarth,
                RowValues& row) {
    astro::InstantContext context;
    if (!solar::BuildInstantContext(context, row.clock, settings.observer)) return false;
    solar::BodyState state;
    if (!object.Compute(state, context)) return false;

    row.siderealTime = context.siderealTime;
    row.heliocentricLongitude = state.heliocentric.longitude;
    row.heliocentricLatitude = state.heliocentric.latitude;
    row.heliocentricDistance = state.heliocentric.r;
    row.rightAscension = state.rightAscension;
    row.declination = state.declination;
    row.distance = state.distance;
    row.elongation = state.elongation;
    row.phaseAngle = state.phaseAngle;
    row.magnitude = state.magnitude;
    row.diameter = state.equatorialDiameter;
    // Off the Earth there is no site, horizon or date frame: the longitude and latitude columns
    // then take the state's geocentric ecliptic place, and altitude and azimuth keep their earlier
    // values.
    if (onEarth) {
        // The apparent place on the ecliptic of date, the same for every kind.
        const astro::EclipticAngles e = astro::EquatorialToEcliptic(
            state.declination, state.rightAscension, context.trueObliquity);
        row.eclipticLongitude = e.longitude;
        row.eclipticLatitude = e.latitude;
        solar::FillHorizontal(state, context);
        row.altitude = state.altitude;
        row.azimuth = ShownAzimuth(state.azimuth, settings.azimuthFromNorth);
        // The magnitude through the air whether or not the horizon columns
        // are shown.
        if (settings.corrections.ApplyExtinction) {
            row.magnitude = astro::ApplyExtinction(row.magnitude, row.altitude);
        }
    } else {
        row.eclipticLongitude = state.geocentric.longitude;
        row.eclipticLatitude = state.geocentric.latitude;
    }
    // UT is taken from the row's Julian day, not from its local clock fields.
    row.universalTime = UniversalClock(row.clock.julianDay());
    return true;
}

std::string DateText(const astro::CivilTime& t) {
    // Day, month and signed year, e.g. 5 March 2024 gives "05.03.2024".
    return Printed("%02u.%02u.%d", t.day(), t.month(), t.year());
}

std::string ClockText(unsigned h, unsigned m, unsigned s) {
    return Printed("%02u:%02u:%02u", h, m, s);
}

unsigned TransitShown(const DayEvents& events) {
    // A transit at or below the horizon is shown as no event.
    return events.transitAltitude > 0 ? events.transit : kNoEvent;
}

unsigned EventMinute(Column column, const DayEvents& events) {
    switch (column) {
        case Column::TwilightBegin:
            return events.twilightBegin;
        case Column::Rise:
            return events.rise;
        case Column::Transit:
            return TransitShown(events);
        case Column::Set:
            return events.set;
        // Reached only with TwilightEnd, because both callers handle every other column before
        // they get here.
        default:
            return events.twilightEnd;
    }
}

std::string CellText(const TableLayout& layout, Column column, const RowValues& row) {
    switch (column) {
        case Column::Date:
            return DateText(row.clock);
        case Column::JulianDay:
            // The space flag leaves room for a sign so that positive and negative days line up.
            return Printed("% 14.5f", row.clock.julianDay());
        case Column::Time:
            return ClockText(row.clock.hours(), row.clock.minutes(), row.clock.seconds());
        case Column::UniversalTime:
            return ClockText(row.universalTime.hours, row.universalTime.minutes,
                             row.universalTime.seconds);
        case Column::SiderealTime:
            return astro::FormatHours(row.siderealTime);
        case Column::HeliocentricLongitude:
            return astro::FormatDegrees(row.heliocentricLongitude);
        case Column::HeliocentricLatitude:
            return astro::FormatDegrees(row.heliocentricLatitude);
        case Column::GeocentricLongitude:
            return astro::FormatDegrees(row.eclipticLongitude);
        case Column::GeocentricLatitude:
            return astro::FormatDegrees(row.eclipticLatitude);
        case Column::RightAscension:
            return astro::FormatHours(row.rightAscension);
        case Column::Declination:
            return astro::FormatDegrees(row.declination);
        case Column::Azimuth:
            return astro::FormatDegrees(row.azimuth);
        case Column::Altitude:
            return astro::FormatDegrees(row.altitude);
        case Column::HeliocentricDistance:
            return DistanceText(row.heliocentricDistance, layout.distanceUnit,
                                layout.astronomicalUnitName);
        case Column::Distance:
            return DistanceText(row.distance, layout.distanceUnit, layout.astronomicalUnitName);
        case Column::Elongation:
            return Printed("%5.1f°", Degrees(row.elongation));
        case Column::PhaseAngle:
            return Printed("%5.1f°", Degrees(row.phaseAngle));
        case Column::Magnitude:
            // The sign is always printed, e.g. 4.2 gives " +4.2m".
            return Printed("%+5.1fm", row.magnitude);
        case Column::Diameter:
            return SizeText(row.diameter);
        default:
            // Only the event columns 19 to 23 reach this point, since every earlier column has its
            // own case.
            return EventTimeText(EventMinute(column, row.events));
    }
}

// The equinox is the start date's year fraction, e.g. March 2024 gives 2024 + 2/12 and prints
// "J2024.2". Without precession, or off the Earth, it is J2000.0.
std::string HeaderTitle(const SkyObject& object, const astro::CivilTime& start,
                        const TableSettings& settings, bool onEarth) {
    // The equinox of the places: of the date when they are precessed.
    const double equinox = settings.corrections.ApplyPrecession && onEarth
                               ? start.year() + (start.month() - 1) / 12.0
                               : 2000.0;
    return shell::CatalogueText(shell::kMsgEphemerisTitle) + ": " + object.PlainName() +
           Printed("  J%.1f", equinox);
}

// layout.titles must already be filled, because the last header line joins them with " | ". The
// flag block appears only when at least one correction is on, and each flag's catalogue text is
// chosen by its position in kCorrectionFlags.
std::vector<std::string> HeaderLines(const TableLayout& layout, const SkyObject& object,
                                     const EphemerisRequest& request, const TableSettings& settings,
                                     bool onEarth) {
    std::vector<std::string> lines;
    lines.push_back(HeaderTitle(object, request.start, settings, onEarth));
    if (onEarth) {
        lines.push_back(shell::CatalogueText(shell::kMsgSiteLongitude) +
                        astro::FormatDegrees(settings.observer.longitude()));
        lines.push_back(shell::CatalogueText(shell::kMsgSiteLatitude) +
                        astro::FormatDegrees(settings.observer.latitude()));
    }
    bool anyFlag = false;
    for (const auto flag : kCorrectionFlags) anyFlag = anyFlag || settings.corrections.*flag;
    if (anyFlag) {
        lines.emplace_back();
        lines.emplace_back("Flags");
        for (unsigned k = 0; k < std::size(kCorrectionFlags); ++k) {
            if (settings.corrections.*kCorrectionFlags[k]) {
                lines.push_back(shell::CatalogueText(shell::CorrectionMessage(k)));
            }
        }
    }
    lines.emplace_back();
    std::string titles;
    for (size_t k = 0; k < layout.titles.size(); ++k) {
        if (k > 0) titles += " | ";
        titles += layout.titles[k];
    }
    lines.push_back(std::move(titles));
    return lines;
}

// Columns are kept in request order, duplicates included. Numbers outside 0 to 23 and columns that
// AvailableColumns rules out for this object and observer are skipped. The result may have no
// columns, which the writer checks.
std::optional<TableLayout> MakeLayout(const EphemerisRequest& request,
                                      const TableSettings& settings, const SkyObject& object) {
    const solar::ObserverBody observer = settings.observerBody;
    const ColumnSet available = AvailableColumns(request.object, observer);
    TableLayout layout;
    layout.objectName = object.PlainName();
    for (const Column c : request.columns) {
        if (Index(c) < 0 || Index(c) >= kColumnCount) continue;
        if (!available[static_cast<size_t>(Index(c))]) continue;
        layout.columns.push_back(c);
        layout.titles.push_back(
            shell::CatalogueText(shell::ColumnTitleMessage(static_cast<unsigned>(Index(c)))));
    }
    layout.astronomicalUnitName = shell::CatalogueText(shell::kMsgAstronomicalUnit);
    layout.distanceUnit = settings.distanceUnit;
    // Called last, because HeaderLines reads the titles gathered above.
    layout.headerLines = HeaderLines(layout, object, request, settings, solar::IsOnEarth(observer));
    return layout;
}

bool IsEmptyRequest(const EphemerisRequest& request) {
    // A negative object index, zero rows, a zero step or no columns gives no table at all.
    return request.object.index < 0 || request.rows == 0 || request.step == 0 ||
           request.columns.empty();
}

// Fields with the separator, a quote or a line break are quoted, quotes
// doubled.
std::string SeparatedField(std::string_view text, char separator) {
    // E.g. with ',' as separator, a,b becomes "a,b" in quotes, and each quote inside a field is
    // written twice.
    if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string_view::npos) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string NumberText(double value) {
    // The shortest text that reads back as the same double.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // A failed conversion leaves the field empty.
    return error == std::errc() ? std::string(text, end) : std::string();
}

// The units match DataCell's values. Sidereal time is there in degrees, not hours.
std::string_view ColumnUnit(Column column) {
    switch (column) {
        case Column::SiderealTime:
        case Column::HeliocentricLongitude:
        case Column::HeliocentricLatitude:
        case Column::GeocentricLongitude:
        case Column::GeocentricLatitude:
        case Column::RightAscension:
        case Column::Declination:
        case Column::Azimuth:
        case Column::Altitude:
        case Column::Elongation:
        case Column::PhaseAngle:
            return " (°)";
        case Column::HeliocentricDistance:
        case Column::Distance:
            return " (AU)";
        case Column::Diameter:
            return " (\")";
        default:
            return "";
    }
}

}  // namespace

// A Julian day begins at noon, so adding 0.5 makes the fraction count from midnight. E.g.
// 2451545.0 gives a fraction of 0.5, which is 43200 s and 12:00:00. A fraction that rounds to
// 86400 s wraps to 00:00:00.
ClockFields UniversalClock(astro::JulianDay julianDay) {
    const double x = julianDay + 0.5;
    const long second = std::lround((x - std::floor(x)) * 86400.0) % 86400;
    return {static_cast<unsigned>(second / 3600), static_cast<unsigned>(second / 60 % 60),
            static_cast<unsigned>(second % 60)};
}

// Takes a snapshot of the thread's active corrections and observer body and of the display
// choices. The table then computes with these, whatever changes later.
TableSettings CurrentTableSettings(const astro::Observer& observer) {
    TableSettings settings;
    settings.observer = observer;
    settings.corrections = astro::ActiveCorrections();
    settings.observerBody = solar::ActiveObserverBody();
    settings.azimuthFromNorth = astro::gDisplay.AzimuthFromNorth;
    settings.distanceUnit =
        shell::UsesMetricSystem() ? DistanceUnit::Kilometres : DistanceUnit::Miles;
    return settings;
}

// The offset is row × step units from the start, e.g. row 3, step 2, Days moves 6 days. Seconds to
// hours move the Julian day and then reset the date from the instant's own clock, to the second.
// Days and weeks keep the start's clock time.
bool RowInstant(const astro::CivilTime& start, unsigned row, unsigned step, StepUnit unit,
                astro::CivilTime& instant) {
    instant = start;
    const double count = static_cast<double>(row) * step;
    const auto moveBy = [&](double days) { return instant.SetJulianDay(start.julianDay() + days); };
    // The instant of a row is the one its clock shows, to the second: the
    // same as a clock set to that date and time.
    const auto moveClockBy = [&](double days) {
        return moveBy(days) &&
               SetClampedDate(instant, static_cast<int>(instant.day()),
                              static_cast<int>(instant.month()), instant.year(), instant);
    };
    switch (unit) {
        case StepUnit::Seconds:
            return moveClockBy(count / 86400.0);
        case StepUnit::Minutes:
            return moveClockBy(count / 1440.0);
        case StepUnit::Hours:
            return moveClockBy(count / 24.0);
        case StepUnit::Days:
        case StepUnit::Weeks: {
            // The date moves by whole days; the clock time stays as it was.
            const double days = unit == StepUnit::Weeks ? 7.0 * count : count;
            if (!moveBy(days)) return false;
            return SetClampedDate(instant, static_cast<int>(instant.day()),
                                  static_cast<int>(instant.month()), instant.year(), start);
        }
        case StepUnit::Months: {
            // Months count from January of the start year. E.g. 31 January 2023 plus 1 month gives
            // month index 1, so February 2023, and the day is clamped to 28. Row and step are
            // unsigned, so the count never goes negative.
            const long months = static_cast<long>(start.month()) - 1 + static_cast<long>(count);
            const long year = AstronomicalYear(start.year()) + months / 12;
            // Years beyond ±1,000,000 end the table with OutOfCalendar.
            if (std::labs(year) > 1'000'000) return false;
            return SetClampedDate(instant, static_cast<int>(start.day()),
                                  static_cast<int>(months % 12) + 1,
                                  HistoricalYear(static_cast<int>(year)), start);
        }
        case StepUnit::Years: {
            // E.g. 29 February 2024 plus one year is clamped to 28 February 2025. Going through
            // astronomical years keeps the count across 1 BC right.
            const long year = AstronomicalYear(start.year()) + static_cast<long>(count);
            if (std::labs(year) > 1'000'000) return false;
            return SetClampedDate(instant, static_cast<int>(start.day()),
                                  static_cast<int>(start.month()),
                                  HistoricalYear(static_cast<int>(year)), start);
        }
    }
    // Reached only for a unit value that the switch does not list.
    return false;
}

std::vector<std::string> RowCells(const TableLayout& layout, const RowValues& row) {
    std::vector<std::string> cells;
    cells.reserve(layout.columns.size());
    for (const Column c : layout.columns) cells.push_back(CellText(layout, c, row));
    return cells;
}

std::string RowLine(const TableLayout& layout, const RowValues& row) {
    std::string line;
    for (size_t k = 0; k < layout.columns.size(); ++k) {
        if (k > 0) line += " | ";
        line += CellText(layout, layout.columns[k], row);
    }
    return line;
}

// Machine values for the separated output. The date becomes a signed year-month-day text, e.g.
// year −44 gives "-0044-03-15". Angles are in degrees and the diameter is in arcseconds.
DataValue DataCell(Column column, const RowValues& row) {
    switch (column) {
        case Column::Date: {
            const astro::CivilTime& t = row.clock;
            return Printed("%s%04d-%02u-%02u", t.year() < 0 ? "-" : "", std::abs(t.year()),
                           t.month(), t.day());
        }
        case Column::JulianDay:
            return row.clock.julianDay();
        case Column::Time:
            return ClockText(row.clock.hours(), row.clock.minutes(), row.clock.seconds());
        case Column::UniversalTime:
            return ClockText(row.universalTime.hours, row.universalTime.minutes,
                             row.universalTime.seconds);
        case Column::SiderealTime:
            return Degrees(row.siderealTime);
        case Column::HeliocentricLongitude:
            return Degrees(row.heliocentricLongitude);
        case Column::HeliocentricLatitude:
            return Degrees(row.heliocentricLatitude);
        case Column::GeocentricLongitude:
            return Degrees(row.eclipticLongitude);
        case Column::GeocentricLatitude:
            return Degrees(row.eclipticLatitude);
        case Column::RightAscension:
            return Degrees(row.rightAscension);
        case Column::Declination:
            return Degrees(row.declination);
        case Column::Azimuth:
            return Degrees(row.azimuth);
        case Column::Altitude:
            return Degrees(row.altitude);
        case Column::HeliocentricDistance:
            return row.heliocentricDistance;
        case Column::Distance:
            return row.distance;
        case Column::Elongation:
            return Degrees(row.elongation);
        case Column::PhaseAngle:
            return Degrees(row.phaseAngle);
        case Column::Magnitude:
            return row.magnitude;
        case Column::Diameter:
            return row.diameter * astro::kRadiansToArcseconds;
        default: {
            const unsigned minute = EventMinute(column, row.events);
            // No event gives an empty variant, which SeparatedRow writes as an empty field.
            if (minute >= kNoEvent) return std::monostate{};
            return EventTimeText(minute);
        }
    }
}

// Gives the layout a table would use without writing anything. An empty request or an object that
// cannot be prepared gives none.
std::optional<TableLayout> LayoutTable(const EphemerisRequest& request,
                                       const TableSettings& settings) {
    if (IsEmptyRequest(request)) return std::nullopt;
    const auto object = PrepareObject(request.object);
    if (!object) return std::nullopt;
    return MakeLayout(request, settings, *object);
}

TableResult WriteEphemerisTable(const EphemerisRequest& request, const TableSettings& settings,
                                TableSink& sink, const TableProgress& progress) {
    if (IsEmptyRequest(request)) return {};
    const auto object = PrepareObject(request.object);
    if (!object) return {TableStatus::NoObject, 0};
    return WriteEphemerisTable(*object, request, settings, sink, progress);
}

// Begin is called only for a layout with at least one column. Once it has succeeded, End is called
// exactly once, whatever stops the loop.
TableResult WriteEphemerisTable(const SkyObject& prepared, const EphemerisRequest& request,
                                const TableSettings& settings, TableSink& sink,
                                const TableProgress& progress) {
    TableResult result;
    if (IsEmptyRequest(request)) return result;
    const SkyObject* object = &prepared;
    const std::optional<TableLayout> layout = MakeLayout(request, settings, *object);
    if (!layout || layout->columns.empty()) return result;
    if (!sink.Begin(*layout)) return {TableStatus::OpenFailed, 0};

    // The table computes with the settings it started with, whichever
    // thread it runs on and whatever the window's settings become meanwhile.
    const astro::CorrectionsForThisThread corrections(settings.corrections);
    // Both guards put back the thread's previous settings when the call returns.
    const solar::ObserverBodyForThisThread observerBody(settings.observerBody);
    const bool onEarth = solar::IsOnEarth(settings.observerBody);
    // Event searches run only for an Earth site and only when some event column is shown.
    const bool wantEvents = onEarth && AnyEventColumn(layout->columns);
    std::optional<DayEventCache> events;
    if (wantEvents) events.emplace(*object, settings);

    result.status = TableStatus::Complete;
    RowValues row;
    for (unsigned r = 0; r < request.rows; ++r) {
        if (!RowInstant(request.start, r, request.step, request.unit, row.clock)) {
            result.status = TableStatus::OutOfCalendar;
            break;
        }
        // The day's events are searched on their own records, before the
        // row's place is computed, so that neither disturbs the other.
        if (events) row.events = events->For(row.clock);
        if (!ComputeRow(*object, settings, onEarth, row)) {
            result.status = TableStatus::NoObject;
            break;
        }
        if (!sink.Row(row)) {
            result.status = TableStatus::WriteFailed;
            break;
        }
        ++result.rowsWritten;
        // A progress callback that returns true stops the table. A stop asked for after the last
        // row leaves the status Complete.
        if (progress && progress(result.rowsWritten) && r + 1 < request.rows) {
            result.status = TableStatus::Stopped;
            break;
        }
    }
    // A failing End turns any other status into WriteFailed.
    if (!sink.End() && result.status != TableStatus::WriteFailed) {
        result.status = TableStatus::WriteFailed;
    }
    return result;
}

bool TextTableSink::Begin(const TableLayout& layout) {
    // Row dereferences this pointer, so Begin must come first and the layout must live until the
    // last Row. Writing stops at the first header line that fails.
    layout_ = &layout;
    for (const std::string& line : layout.headerLines) {
        if (!write_(line)) return false;
    }
    return true;
}

bool TextTableSink::Row(const RowValues& row) {
    return write_(RowLine(*layout_, row));
}

std::string SeparatedHeader(const TableLayout& layout, char separator) {
    std::string line;
    for (size_t k = 0; k < layout.columns.size(); ++k) {
        if (k > 0) line += separator;
        // Each title carries its unit and is quoted only when it needs to be.
        line += SeparatedField(layout.titles[k] + std::string(ColumnUnit(layout.columns[k])),
                               separator);
    }
    return line;
}

std::string SeparatedRow(const TableLayout& layout, const RowValues& row, char separator) {
    std::string line;
    for (size_t k = 0; k < layout.columns.size(); ++k) {
        if (k > 0) line += separator;
        const DataValue value = DataCell(layout.columns[k], row);
        // Numbers go out unquoted in their shortest round-trip form. Texts are quoted as needed,
        // and an empty variant adds nothing between the separators.
        if (const auto* number = std::get_if<double>(&value)) {
            line += NumberText(*number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            line += SeparatedField(*text, separator);
        }
    }
    return line;
}

bool SeparatedTableSink::Begin(const TableLayout& layout) {
    layout_ = &layout;
    // The separated form has a single header line and no title block or flags.
    return write_(SeparatedHeader(layout, separator_));
}

bool SeparatedTableSink::Row(const RowValues& row) {
    return write_(SeparatedRow(*layout_, row, separator_));
}

}  // namespace vantor::tables
