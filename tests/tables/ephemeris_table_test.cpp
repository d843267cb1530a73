// The ephemeris table: the instants of the rows, the Universal Time column,
// the header, and the generator's handling of its sink, its file and the
// settings (tables of real positions need the generated data tree).
#include "tables/ephemeris_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/state.h"
#include "support/data_tree.h"
#include "support/temp_dir.h"
#include "tables/table_file.h"

namespace vantor::tables {
namespace {

using solar::ObjectKind;

// Sets the zone before the date and time, with the zone in hours, for example 5.75 for +5:45.
// EXPECT_TRUE is used rather than ASSERT_TRUE because GoogleTest's fatal assertions can only
// return from void functions. A failed setter is therefore reported, and the time is still
// returned.
astro::CivilTime Clock(int year, int month, int day, int h, int m, int s, double zone = 0.0) {
    astro::CivilTime t;
    EXPECT_TRUE(t.SetZone(zone));
    EXPECT_TRUE(t.SetDateTime(day, month, year, h, m, s));
    return t;
}

// The year is printed unpadded and signed, so AD 1 prints as "1-06-01" and a year BC would carry a
// minus sign. Month, day and clock fields are zero-padded to two digits.
std::string Fields(const astro::CivilTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02u-%02u %02u:%02u:%02u", t.year(), t.month(), t.day(),
                  t.hours(), t.minutes(), t.seconds());
    return text;
}

// One row-instant case: the instant of row `row` when each row advances `step` times `unit` from
// `start`, and the expected local clock text in the start's zone.
struct StepCase {
    std::string name;
    astro::CivilTime start;
    unsigned row;
    unsigned step;
    StepUnit unit;
    std::string expected;
};

// GoogleTest calls this to show a parameter in failure messages. Printing only the name keeps it
// from dumping the CivilTime as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class RowInstants : public ::testing::TestWithParam<StepCase> {};

// RowInstant computes the instant of a given row from the start, and it must keep the start's
// zone. In the minutes case, 10000 × 1 min = 166 h 40 min = 6 d 22 h 40 min, which gives
// 2024-01-07 22:40:00 exactly, with no accumulated rounding. In the seconds case, row 3 with a
// step of 20 s is 60 s, which gives 00:01:00.
TEST_P(RowInstants, AdvanceByWholeCalendarUnits) {
    const StepCase& c = GetParam();
    astro::CivilTime t;
    ASSERT_TRUE(RowInstant(c.start, c.row, c.step, c.unit, t));
    EXPECT_EQ(Fields(t), c.expected);
    EXPECT_EQ(t.zone(), c.start.zone());
}

// The name generator turns each case's name into the test name, so names must be unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, RowInstants,
    ::testing::Values(
        // A month after 31 January is the last day of February, not 2 or 3 March.
        StepCase{"January31PlusOneMonthLeapYear", Clock(2024, 1, 31, 20, 0, 0), 1, 1,
                 StepUnit::Months, "2024-02-29 20:00:00"},
        StepCase{"January31PlusOneMonth", Clock(2023, 1, 31, 20, 0, 0), 1, 1, StepUnit::Months,
                 "2023-02-28 20:00:00"},
        // The rows keep the start's day where the month has it.
        StepCase{"January31PlusTwoMonths", Clock(2023, 1, 31, 20, 0, 0), 2, 1, StepUnit::Months,
                 "2023-03-31 20:00:00"},
        StepCase{"November30PlusThreeMonthsCrossesTheYear", Clock(2023, 11, 30, 6, 5, 4), 1, 3,
                 StepUnit::Months, "2024-02-29 06:05:04"},
        StepCase{"Month25OfATwoYearSeries", Clock(2023, 5, 15, 0, 0, 0), 25, 1, StepUnit::Months,
                 "2025-06-15 00:00:00"},
        StepCase{"February29PlusOneYear", Clock(2024, 2, 29, 12, 0, 0), 1, 1, StepUnit::Years,
                 "2025-02-28 12:00:00"},
        StepCase{"February29PlusFourYears", Clock(2024, 2, 29, 12, 0, 0), 1, 4, StepUnit::Years,
                 "2028-02-29 12:00:00"},
        // There is no year 0: a year after 1 BC is AD 1.
        StepCase{"OneBCPlusOneYear", Clock(-1, 6, 1, 0, 0, 0), 1, 1, StepUnit::Years,
                 "1-06-01 00:00:00"},
        StepCase{"DaysKeepTheClockTime", Clock(2024, 2, 28, 23, 59, 59, 5.75), 2, 1, StepUnit::Days,
                 "2024-03-01 23:59:59"},
        StepCase{"WeeksAreSevenDays", Clock(2024, 12, 25, 18, 0, 0), 1, 2, StepUnit::Weeks,
                 "2025-01-08 18:00:00"},
        // The day after 4 October 1582 (Julian) is 15 October (Gregorian).
        StepCase{"DaysAcrossTheGregorianReform", Clock(1582, 10, 4, 12, 0, 0), 1, 1, StepUnit::Days,
                 "1582-10-15 12:00:00"},
        StepCase{"HoursCrossMidnight", Clock(2024, 12, 31, 23, 30, 0, 1.0), 1, 1, StepUnit::Hours,
                 "2025-01-01 00:30:00"},
        StepCase{"MinutesTenThousandRowsOnNeverDrift", Clock(2024, 1, 1, 0, 0, 0), 10000, 1,
                 StepUnit::Minutes, "2024-01-07 22:40:00"},
        StepCase{"Seconds", Clock(2024, 1, 1, 0, 0, 0), 3, 20, StepUnit::Seconds,
                 "2024-01-01 00:01:00"}),
    [](const auto& info) { return info.param.name; });

// One Universal Time case: a local clock in some zone and the UT clock text expected for the same
// instant.
struct UniversalCase {
    std::string name;
    astro::CivilTime clock;
    std::string expected;  // HH:MM:SS
};

// Prints only the name in failure messages, as for StepCase.
void PrintTo(const UniversalCase& c, std::ostream* os) {
    *os << c.name;
}

class UniversalTimeColumn : public ::testing::TestWithParam<UniversalCase> {};

// UniversalClock takes the instant as a Julian day and splits its UT clock into fields, so the
// zone is removed by subtracting it from the local clock. Nepal: 00:10 − 5:45 = 18:25 on the
// previous day. Newfoundland: 22:00 + 3:30 = 01:30 on the next day.
TEST_P(UniversalTimeColumn, IsTheRowsInstantOnZoneZero) {
    const ClockFields ut = UniversalClock(GetParam().clock.julianDay());
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", ut.hours, ut.minutes, ut.seconds);
    EXPECT_EQ(text, GetParam().expected);
}

// Test names come from the cases' names, as for the row instants.
INSTANTIATE_TEST_SUITE_P(
    Tables, UniversalTimeColumn,
    ::testing::Values(
        // 00:30 in zone +1 is 23:30 UT of the day before (not 15:30).
        UniversalCase{"HalfPastMidnightZonePlusOne", Clock(2024, 3, 1, 0, 30, 0, 1.0), "23:30:00"},
        // Nepal, +5:45: the minutes borrow from the hour.
        UniversalCase{"NepalBorrowsAnHour", Clock(2024, 3, 1, 0, 10, 0, 5.75), "18:25:00"},
        UniversalCase{"NewfoundlandCarriesIntoTheNextDay", Clock(2024, 3, 1, 22, 0, 0, -3.5),
                      "01:30:00"},
        UniversalCase{"ZoneZeroSecondsKept", Clock(2024, 3, 1, 13, 14, 15), "13:14:15"}),
    [](const auto& info) { return info.param.name; });

// The catalogue texts of the header come from the English catalogue.
class TableHeader : public ::testing::Test {
  protected:
    // The header needs only the message catalogue, which is found under the source directory, so
    // no series files are loaded here. The English catalogue is required because the golden lines
    // are English.
    void SetUp() override {
        shell::SetProgramDirectory(VANTOR_SOURCE_DIR);
        ASSERT_TRUE(shell::OpenMessageCatalogue(std::vector<std::string>{"english"}));
        // gObserverBody is process-wide and other tests move it off the Earth, so it is reset both
        // before and after each test.
        solar::gObserverBody = solar::kObserverOnEarth;
    }
    void TearDown() override {
        solar::gObserverBody = solar::kObserverOnEarth;
        shell::CloseMessageCatalogue();
    }
    // As a member, it is constructed before each test body and destroyed after it.
    astro::ScopedCorrections corrections_;
};

// Lays out the header only, with no rows computed: Mars seen from near Greenwich with the default
// corrections. The golden lines compare the whole header, so any added, missing or reordered line
// fails.
TEST_F(TableHeader, FollowsTheTitleSiteFlagsAndColumnTitlesLayout) {
    TableSettings settings;
    ASSERT_TRUE(SetObserverLatitude(settings.observer, 51.4769 * astro::kDegreesToRadians));
    ASSERT_TRUE(SetObserverLongitude(settings.observer, -0.0005 * astro::kDegreesToRadians));
    settings.corrections = astro::CorrectionSettings{};  // every one but extinction
    EphemerisRequest request;
    request.object = {ObjectKind::Planet, 3};
    request.start = Clock(2024, 3, 1, 0, 0, 0);
    request.rows = 3;
    request.step = 1;
    request.columns = {Column::Date, Column::Time, Column::RightAscension, Column::Declination,
                       Column::HeliocentricDistance};
    // LayoutTable yields an empty result when it cannot lay out the table, so it is checked before
    // the header lines are read.
    const auto layout = LayoutTable(request, settings);
    ASSERT_TRUE(layout);
    // Written by hand from the layout: message 208, ": ", the name, then
    // "  J%.1f" of 2024 + (3 − 1)/12; messages 180 and 181 with the degree
    // texts of −0.0005° (1.8") and 51.4769° (51°28'36.84"); an empty line,
    // "Flags" and the messages of the eight settings that are on; an empty
    // line and the column titles (messages 132 + kind) joined by " | ".
    const std::vector<std::string> golden = {
        "Ephemeris: Mars  J2024.2",
        "Longitude: -0°00'01.8\"",
        "Latitude: 51°28'36.8\"",
        "",
        "Flags",
        "Topocentric place",
        "Atmospheric refraction",
        "Precession",
        "Nutation",
        "Proper motion",
        "Light time",
        "Annual aberration",
        "Diurnal aberration",
        "",
        "Date | Time | Right ascension | Declination | Dist. from Sun",
    };
    EXPECT_EQ(layout->headerLines, golden);
}

// Seen from another planet, with all nine corrections off, the header has no longitude or latitude
// lines and no Flags block. The equinox falls back to J2000.0 instead of the date's J2024.2.
TEST_F(TableHeader, OffTheEarthHasNoSiteAndTheJ2000Equinox) {
    TableSettings settings;
    settings.observerBody = {ObjectKind::Planet, 3};
    settings.corrections =
        astro::CorrectionSettings{false, false, false, false, false, false, false, false, false};
    EphemerisRequest request;
    request.object = {ObjectKind::Planet, 4};
    request.start = Clock(2024, 3, 1, 0, 0, 0);
    request.rows = 1;
    request.step = 1;
    // Right ascension and rise do not apply off the Earth and drop out.
    request.columns = {Column::RightAscension, Column::Date, Column::Rise, Column::Distance};
    const auto layout = LayoutTable(request, settings);
    ASSERT_TRUE(layout);
    const std::vector<std::string> golden = {"Ephemeris: Jupiter  J2000.0", "", "Date | Distance"};
    EXPECT_EQ(layout->headerLines, golden);
}

// Each lambda breaks one requirement of an otherwise valid request: a negative object index, zero
// rows, a zero step or no columns. Every one must give NothingToDo. The start is left at its
// default because these checks must not need it.
TEST_F(TableHeader, NothingToDoWithoutObjectRowsStepOrColumns) {
    EphemerisRequest request;
    request.object = {ObjectKind::Planet, 3};
    request.rows = 1;
    request.step = 1;
    request.columns = {Column::Date};
    // Captureless lambdas convert to plain function pointers, which lets them share one vector
    // type.
    for (auto change : std::vector<void (*)(EphemerisRequest&)>{
             [](EphemerisRequest& r) { r.object.index = -1; },
             [](EphemerisRequest& r) { r.rows = 0; }, [](EphemerisRequest& r) { r.step = 0; },
             [](EphemerisRequest& r) { r.columns.clear(); }}) {
        // Each change is applied to a fresh copy, so only one requirement is broken at a time.
        EphemerisRequest empty = request;
        change(empty);
        // The sink accepts every text it is given, so only the request can make the writer refuse.
        TextTableSink sink([](std::string_view) { return true; });
        EXPECT_EQ(WriteEphemerisTable(empty, TableSettings{}, sink).status,
                  TableStatus::NothingToDo);
    }
}

// Tables of real positions: the generated series of the build's data tree.
class TableRows : public ::testing::Test {
  protected:
    // The rows need real positions, so the series files are loaded from the build's program
    // directory, and an empty result from LoadSeriesFiles means success. gCorrections is reset to
    // its defaults because other tests change it. The table is the Moon seen from Vienna, with 12
    // rows two hours apart from 1 May 2024 00:00 at +2, so the last row is at 22:00.
    void SetUp() override {
        VANTOR_NEEDS_DATA_FILE("Data/DE404/earth.de404");
        shell::SetProgramDirectory(VANTOR_BUILD_PROGDIR);
        ASSERT_FALSE(solar::LoadSeriesFiles().has_value());
        ASSERT_TRUE(shell::OpenMessageCatalogue(std::vector<std::string>{"english"}));
        solar::gObserverBody = solar::kObserverOnEarth;
        astro::gCorrections = astro::CorrectionSettings{};
        ASSERT_TRUE(SetObserverLatitude(settings_.observer, 48.2 * astro::kDegreesToRadians));
        ASSERT_TRUE(SetObserverLongitude(settings_.observer, 16.4 * astro::kDegreesToRadians));
        request_.object = {ObjectKind::Moon, 0};
        request_.start = Clock(2024, 5, 1, 0, 0, 0, 2.0);
        request_.rows = 12;
        request_.step = 2;
        request_.unit = StepUnit::Hours;
    }
    void TearDown() override { solar::gObserverBody = solar::kObserverOnEarth; }

    // The rows' texts of one column set.
    std::vector<std::vector<std::string>> Cells(std::vector<Column> columns) {
        // Runs one full table with the given columns and returns each row's cell texts. Each call
        // replaces request_.columns, so later calls in a test see the last set.
        request_.columns = std::move(columns);
        struct Collect final : TableSink {
            std::vector<std::vector<std::string>> rows;
            TableLayout layout;
            // The layout is copied in Begin because RowCells needs it to format every later row.
            bool Begin(const TableLayout& l) override {
                layout = l;
                return true;
            }
            bool Row(const RowValues& row) override {
                rows.push_back(RowCells(layout, row));
                return true;
            }
            bool End() override { return true; }
        } sink;
        EXPECT_EQ(WriteEphemerisTable(request_, settings_, sink).status, TableStatus::Complete);
        return sink.rows;
    }

    astro::ScopedCorrections corrections_;
    TableSettings settings_;
    EphemerisRequest request_;
};

// Three tables are built. "clear" is without extinction. "dimmed" and "alone" are with extinction,
// "alone" without the Altitude column. The magnitudes of "alone" must match "dimmed" row by row,
// so extinction must not depend on whether altitude is requested. At least one row must differ
// from "clear".
TEST_F(TableRows, ExtinctionDimsTheMagnitudeWithOrWithoutTheAltitudeColumn) {
    const auto clear = Cells({Column::Magnitude, Column::Altitude});
    settings_.corrections.ApplyExtinction = true;
    const auto dimmed = Cells({Column::Magnitude, Column::Altitude});
    const auto alone = Cells({Column::Magnitude});
    // The sizes are checked first so that indexing all three tables by the same row number stays
    // in range.
    ASSERT_EQ(alone.size(), dimmed.size());
    int changed = 0;
    for (size_t r = 0; r < alone.size(); ++r) {
        EXPECT_EQ(alone[r][0], dimmed[r][0]) << "row " << r;
        changed += clear[r][0] != dimmed[r][0];
    }
    // The Moon is up for some of the rows: their magnitudes dim.
    EXPECT_GT(changed, 0);
}

// Each sink records the azimuth value of every row. The two settings must differ by exactly π for
// every row, and the north-based azimuth must lie in [0, 2π).
TEST_F(TableRows, AzimuthsFollowTheDisplayOption) {
    settings_.azimuthFromNorth = false;
    request_.columns = {Column::Azimuth};
    struct Values final : TableSink {
        std::vector<double> azimuths;
        bool Begin(const TableLayout&) override { return true; }
        bool Row(const RowValues& row) override {
            azimuths.push_back(row.azimuth);
            return true;
        }
        bool End() override { return true; }
    } south, north;
    ASSERT_EQ(WriteEphemerisTable(request_, settings_, south).status, TableStatus::Complete);
    settings_.azimuthFromNorth = true;
    ASSERT_EQ(WriteEphemerisTable(request_, settings_, north).status, TableStatus::Complete);
    ASSERT_EQ(south.azimuths.size(), north.azimuths.size());
    for (size_t r = 0; r < north.azimuths.size(); ++r) {
        EXPECT_NEAR(astro::NormalizeAngle(north.azimuths[r] - south.azimuths[r]), astro::kPi,
                    1e-12);
        EXPECT_GE(north.azimuths[r], 0.0);
        EXPECT_LT(north.azimuths[r], astro::kTwoPi);
    }
}

// Adding the five event columns must leave the Sun's six place cells unchanged, row by row. Each
// event cell must hold a time rather than "--:--".
TEST_F(TableRows, EventColumnsLeaveTheSunsPlaceAsItIs) {
    request_.object = {ObjectKind::Sun, 0};
    const std::vector<Column> place = {Column::RightAscension, Column::Declination,
                                       Column::Azimuth,        Column::Altitude,
                                       Column::Distance,       Column::Magnitude};
    std::vector<Column> withEvents = place;
    for (const Column c :
         {Column::TwilightBegin, Column::Rise, Column::Transit, Column::Set, Column::TwilightEnd}) {
        withEvents.push_back(c);
    }
    const auto plain = Cells(place);
    const auto events = Cells(withEvents);
    ASSERT_EQ(plain.size(), events.size());
    for (size_t r = 0; r < plain.size(); ++r) {
        // Copies only the first six cells, the place columns, of the wider row to compare them
        // with the plain table.
        EXPECT_EQ(std::vector<std::string>(events[r].begin(), events[r].begin() + 6), plain[r])
            << "row " << r;
        // Vienna on 1 May: twilight, rise, transit and set all happen.
        for (size_t c = 6; c < 11; ++c) EXPECT_NE(events[r][c], "--:--") << "row " << r;
    }
}

// Row returns true for calls 1 and 2 (1 < 3, 2 < 3) and false on call 3. So the table stops at the
// third row and counts two rows written, and End is still called after the failure.
TEST_F(TableRows, AFailedRowEndsTheTableThere) {
    request_.columns = {Column::Date, Column::RightAscension};
    struct FailsOnThird final : TableSink {
        int rows = 0;
        bool ended = false;
        bool Begin(const TableLayout&) override { return true; }
        bool Row(const RowValues&) override { return ++rows < 3; }
        bool End() override {
            ended = true;
            return true;
        }
    } sink;
    const TableResult result = WriteEphemerisTable(request_, settings_, sink);
    EXPECT_EQ(result.status, TableStatus::WriteFailed);
    EXPECT_EQ(result.rowsWritten, 2u);
    EXPECT_EQ(sink.rows, 3);
    EXPECT_TRUE(sink.ended);
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The progress callback gets the number of rows done and stops the table when it returns true,
// here at 5. Five rows two hours apart cover 00:00 to 08:00, so 08:00 is in the file and 10:00 is
// not. The equinox is 2024 + (5 − 1)/12 = 2024.33, printed as J2024.3.
TEST_F(TableRows, AStoppedTableKeepsItsRowsAndAFailedOneLeavesNoFile) {
    const test::TempDir dir;
    request_.columns = {Column::Date, Column::Time, Column::RightAscension};
    const auto file = dir.Path() / "moon.txt";
    const TableFileResult stopped = WriteTableFile(request_, settings_, file, TableFileFormat::Text,
                                                   [](unsigned done) { return done == 5; });
    EXPECT_EQ(stopped.table.status, TableStatus::Stopped);
    EXPECT_EQ(stopped.table.rowsWritten, 5u);
    const std::string text = FileText(file);
    EXPECT_TRUE(text.starts_with("Ephemeris: Moon  J2024.3\n")) << text;
    EXPECT_TRUE(text.ends_with("\n"));
    // Header lines, then five rows: "01.05.2024 | 00:00:00 | 03:..."
    EXPECT_NE(text.find("\n01.05.2024 | 08:00:00 | "), std::string::npos) << text;
    EXPECT_EQ(text.find("10:00:00"), std::string::npos) << text;

    // A folder that does not exist cannot take the file.
    const TableFileResult missing =
        WriteTableFile(request_, settings_, dir.Path() / "no/moon.txt", TableFileFormat::Text);
    // Opening the file in a missing folder fails with errno ENOENT, and the status says the open
    // failed rather than a write.
    EXPECT_EQ(missing.table.status, TableStatus::OpenFailed);
    EXPECT_EQ(missing.errorNumber, ENOENT);
    // Nothing is left beside the chosen name either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// The .csv extension selects the CSV format. The file must hold exactly a title line and the two
// requested rows, with no extra line after them.
TEST_F(TableRows, CsvHasATitleRowAndPlainNumbers) {
    const test::TempDir dir;
    request_.columns = {Column::Date, Column::JulianDay, Column::RightAscension, Column::Rise};
    request_.rows = 2;
    const auto file = dir.Path() / "moon.csv";
    ASSERT_EQ(TableFileFormatOf(file), TableFileFormat::Csv);
    ASSERT_EQ(WriteTableFile(request_, settings_, file, TableFileFormat::Csv).table.status,
              TableStatus::Complete);
    std::istringstream lines(FileText(file));
    std::string header, first, second, extra;
    ASSERT_TRUE(std::getline(lines, header));
    ASSERT_TRUE(std::getline(lines, first));
    ASSERT_TRUE(std::getline(lines, second));
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_EQ(header, "Date,Julian Day,Right ascension (°),Rise");
    // 1 May 2024 00:00 at +2 is JD 2460431.416667 (30 April 22:00 UT), two
    // hours later 2460431.5.
    const auto fields = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, ',');) out.push_back(field);
        // getline drops an empty last field, so a row ending in a comma gets it added back. A row
        // whose Rise cell is empty still splits into four fields.
        if (line.ends_with(',')) out.emplace_back();
        return out;
    };
    const auto a = fields(first), b = fields(second);
    ASSERT_EQ(a.size(), 4u) << first;
    ASSERT_EQ(b.size(), 4u) << second;
    EXPECT_EQ(a[0], "2024-05-01");
    // 2460431 + 10/24 is 2460431.416667. Row two, two hours later, adds 1/12 of a day and reaches
    // 2460431.5.
    EXPECT_NEAR(std::stod(a[1]), 2460431.0 + 10.0 / 24, 1e-9);
    EXPECT_NEAR(std::stod(b[1]), 2460431.5, 1e-9);
    // The right ascension is written as plain degrees, so it must lie in (0, 360).
    EXPECT_GT(std::stod(a[2]), 0.0);
    EXPECT_LT(std::stod(a[2]), 360.0);
}

}  // namespace
}  // namespace vantor::tables
