// vantor-cli table: the ephemeris table of an object, as the table's text,
// as CSV or as JSON, on stdout or into a file.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/settings.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/object_names.h"
#include "cli/observation_options.h"
#include "cli/place_options.h"
#include "shell/buffered_file.h"
#include "shell/data_error.h"
#include "shell/message_catalogue.h"
#include "tables/ephemeris_table.h"
#include "tables/table_file.h"

namespace vantor::cli {
namespace {

// Each entry gives the option's name, whether it takes a value, and its help text. --start,
// --rows, --step, --unit and --columns are required by the readers below; kPlaceOption and the
// shared help texts come from the option headers.
constexpr OptionSpec kOptions[] = {
    {"start", true, "YYYY-MM-DDTHH:MM:SS  the first row's instant on the clock of --zone"},
    {"rows", true, "N  number of rows, 1 to 65535"},
    {"step", true, "K  step between rows, 1 to 65535 units"},
    {"unit", true, "seconds|minutes|hours|days|weeks|months|years  unit of the step"},
    {"columns", true,
     "LIST  comma list of columns by name or kind number: date, jd, time, ut, lst, helio_lon, "
     "helio_lat, geo_lon, geo_lat, ra, dec, az, alt, r, delta, elong, phase, mag, diameter, "
     "twilight_begin, rise, transit, set, twilight_end; or all"},
    {"zone", true,
     "H  the clock's zone in hours east of Greenwich, -14 to 14 (default: the zone of --place at "
     "the first row, else 0)"},
    {"lat", true, kLatitudeHelp},
    {"lon", true, kLongitudeHelp},
    {"height", true, kHeightHelp},
    kPlaceOption,
    {"corrections", true, kCorrectionsHelp},
    {"observer", true, kObserverHelp},
    {"azimuth", true, "north|south  where azimuths are counted from (default north)"},
    {"distance-unit", true, "km|mi  below 10 million km (default: the locale's)"},
    {"format", true,
     "text|csv|json  the table's text, or values in plain units: angles in degrees, "
     "distances in AU, the diameter in arcseconds (default text)"},
    {"out", true, "FILE  write the table into FILE instead of stdout"},
};

// The upper bound for --rows and --step, matching the range in their help.
constexpr unsigned kLargestCount = 65535;

// Requires the option and a whole value from 1 to 65535. "2.5" fails because its floor is 2, and
// "0" fails the lower bound.
unsigned CountOption(const ParsedArguments& args, std::string_view name) {
    const auto text = args.Value(name);
    if (!text) throw UsageError("--" + std::string(name) + " is required");
    const double value = ParseNumber(*text, "--" + std::string(name));
    if (value != std::floor(value) || value < 1 || value > kLargestCount) {
        throw UsageError("--" + std::string(name) +
                         ": expected a whole number from 1 to 65535: \"" + *text + "\"");
    }
    return static_cast<unsigned>(value);
}

// Splits the list on commas. "all" appends every column in kind order and can be mixed with names,
// e.g. "all,ra"; repeated columns are kept. An empty list yields no items and is refused below.
std::vector<tables::Column> ColumnsFromOption(const ParsedArguments& args) {
    const auto list = args.Value("columns");
    if (!list) throw UsageError("--columns is required");
    std::vector<tables::Column> columns;
    std::stringstream items(*list);
    for (std::string item; std::getline(items, item, ',');) {
        if (item == "all") {
            for (int k = 0; k < tables::kColumnCount; ++k)
                columns.push_back(static_cast<tables::Column>(k));
            continue;
        }
        const auto column = tables::ColumnNamed(item);
        if (!column) throw UsageError("--columns: unknown column \"" + item + "\"");
        columns.push_back(*column);
    }
    if (columns.empty()) throw UsageError("--columns: empty list");
    return columns;
}

// The zone comes from --zone when given. Otherwise it is the --place zone in force at the first
// row, and 0 when there is no place.
astro::CivilTime StartFromOptions(const ParsedArguments& args) {
    const auto text = args.Value("start");
    if (!text) throw UsageError("--start is required");
    const DateTimeFields f = ParseDateTime(*text, "--start");
    astro::CivilTime start;
    double zone = args.Number("zone", 0.0);
    if (!args.Has("zone")) {
        if (const auto place = PlaceFromOptions(args)) {
            // The place's zone at the first row (daylight saving as it is then).
            const double approximate = astro::JulianDayFromCalendar(
                f.day, f.month, f.year, (f.hour + f.minute / 60.0) / 24, place->match.zone);
            zone = place->ZoneAt(approximate);
        }
    }
    // SetZone refuses zones outside -14 to 14.
    if (!start.SetZone(zone)) {
        throw UsageError("--zone: expected hours from -14 to 14: \"" + *args.Value("zone") + "\"");
    }
    // SetDateTime refuses dates the calendar lacks, e.g. a 30th of February.
    if (!start.SetDateTime(f.day, f.month, f.year, f.hour, f.minute, f.second)) {
        throw UsageError("--start: no such instant in the calendar: \"" + *text + "\"");
    }
    return start;
}

// Starts from the current table settings for the site. The azimuth origin is always set, north by
// default; the distance unit changes only when --distance-unit is given.
tables::TableSettings SettingsFromOptions(const ParsedArguments& args) {
    tables::TableSettings settings = tables::CurrentTableSettings(SiteFromOptions(args));
    const std::string azimuth = args.Value("azimuth").value_or("north");
    if (azimuth != "north" && azimuth != "south") {
        throw UsageError("--azimuth: expected north or south: \"" + azimuth + "\"");
    }
    settings.azimuthFromNorth = azimuth == "north";
    if (const auto unit = args.Value("distance-unit")) {
        if (*unit != "km" && *unit != "mi")
            throw UsageError("--distance-unit: expected km or mi: \"" + *unit + "\"");
        settings.distanceUnit =
            *unit == "km" ? tables::DistanceUnit::Kilometres : tables::DistanceUnit::Miles;
    }
    return settings;
}

// The rows as JSON: {object, columns, rows}, values in plain units.
class JsonTableSink final : public tables::TableSink {
  public:
    // Keeps a pointer to the layout for Row, so the layout must outlive the rows. Also writes the
    // object name and column names ahead of the rows.
    bool Begin(const tables::TableLayout& layout) override {
        layout_ = &layout;
        out_["object"] = layout.objectName;
        out_["columns"] = nlohmann::json::array();
        for (const tables::Column c : layout.columns) {
            out_["columns"].push_back(std::string(tables::ColumnName(c)));
        }
        out_["rows"] = nlohmann::json::array();
        return true;
    }
    // Each cell follows the layout's column order. A number stays a number, text stays text, and
    // any other kind of value becomes null.
    bool Row(const tables::RowValues& row) override {
        nlohmann::json cells = nlohmann::json::array();
        for (const tables::Column c : layout_->columns) {
            const tables::DataValue value = tables::DataCell(c, row);
            if (const auto* number = std::get_if<double>(&value)) {
                cells.push_back(*number);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                cells.push_back(*text);
            } else {
                cells.push_back(nullptr);
            }
        }
        out_["rows"].push_back(std::move(cells));
        return true;
    }
    bool End() override { return true; }
    // Can be called at any time; the document stays in out_ until the sink is destroyed.
    std::string Text() const { return JsonText(out_, 1); }

  private:
    // Null until Begin.
    const tables::TableLayout* layout_ = nullptr;
    nlohmann::json out_;
};

// Turns a table result into the command's outcome. Complete and Stopped return; every other status
// throws. When no error number was recorded, the message uses EIO's text.
void CheckResult(const tables::TableResult& result, const std::string& where, int errorNumber) {
    switch (result.status) {
        case tables::TableStatus::Complete:
        case tables::TableStatus::Stopped:
            return;
        case tables::TableStatus::NothingToDo:
            throw UsageError("table: none of the chosen columns applies to this object");
        case tables::TableStatus::NoObject:
            throw CommandError("table: the object cannot be placed for this observer", 1);
        case tables::TableStatus::OutOfCalendar:
            throw CommandError("table: a row's instant lies outside the calendar", 1);
        case tables::TableStatus::OpenFailed:
        case tables::TableStatus::WriteFailed:
            throw CommandError("cannot write the table \"" + where +
                                   "\": " + std::strerror(errorNumber != 0 ? errorNumber : EIO),
                               1);
    }
}

// Order matters: corrections are scoped and the observer set before any position is computed, and
// the message catalogue and series are loaded before the name is resolved and the table is
// written.
int RunTable(const ParsedArguments& args) {
    const auto& names = args.Positionals();
    if (names.empty()) throw UsageError("table: name the object (sun, moon, mars, a star ...)");
    if (names.size() > 1) throw UsageError("table: one object at a time, got \"" + names[1] + "\"");
    const std::string format = args.Value("format").value_or("text");
    if (format != "text" && format != "csv" && format != "json") {
        throw UsageError("--format: expected text, csv or json: \"" + format + "\"");
    }

    tables::EphemerisRequest request;
    request.start = StartFromOptions(args);
    request.rows = CountOption(args, "rows");
    request.step = CountOption(args, "step");
    const auto unit = tables::StepUnitNamed(args.Value("unit").value_or(""));
    if (!unit)
        throw UsageError("--unit: expected seconds, minutes, hours, days, weeks, months or years");
    request.unit = *unit;
    request.columns = ColumnsFromOption(args);
    const solar::ObserverBody observerBody = ObserverBodyFromOptions(args);
    // These corrections stay in force until RunTable returns, covering every row computed below.
    const astro::ScopedCorrections corrections(CorrectionsFromOption(args.Value("corrections")));
    const ObserverOn observer(observerBody);
    const tables::TableSettings settings = SettingsFromOptions(args);

    // A catalogue that fails to open ends the command with the startup-failure exit code.
    if (const auto status = shell::OpenMessageCatalogue(); !status) {
        throw CommandError(status.message, shell::kExitStartupFailure);
    }
    LoadSeriesFiles();
    request.object = ObjectFromName(names[0], "table");

    const auto out = args.Value("out");
    // An empty --out is refused rather than treated as stdout.
    if (out && out->empty()) throw UsageError("--out: empty file name");
    // JSON is built whole in memory and checked first, so a table that fails writes nothing to
    // stdout or the file.
    if (format == "json") {
        JsonTableSink sink;
        const tables::TableResult result = tables::WriteEphemerisTable(request, settings, sink);
        CheckResult(result, out.value_or("stdout"), 0);
        const std::string text = sink.Text() + "\n";
        if (!out) {
            std::cout << text;
            return 0;
        }
        // The same temporary-file discipline as the other formats.
        auto file = shell::BufferedFile::Open(*out, shell::FileMode::kReplace, 8192);
        // Counts as written only if the file opened, the line was written and the close succeeded.
        const bool written = file && file->WriteLine(text) >= 0 && file->Close();
        if (!written) {
            // errno is read at once, before Abandon can change it.
            const int error = errno;
            if (file) file->Abandon();
            // A WriteFailed result is built here so the message and exit status match those of the
            // other formats.
            CheckResult({tables::TableStatus::WriteFailed, 0}, *out, error);
        }
        return 0;
    }
    const tables::TableFileFormat fileFormat =
        format == "csv" ? tables::TableFileFormat::Csv : tables::TableFileFormat::Text;
    // WriteTableFile reports its own error number, which the message uses.
    if (out) {
        const tables::TableFileResult result =
            tables::WriteTableFile(request, settings, *out, fileFormat);
        CheckResult(result.table, *out, result.errorNumber);
        return 0;
    }
    // Returns the stream's state after each line, so a failed write to stdout can reach the table
    // writer.
    const tables::LineWriter write = [](std::string_view line) {
        std::cout << line << '\n';
        return static_cast<bool>(std::cout);
    };
    // Both sinks are built and one is chosen by the format; both share the same line writer.
    tables::TextTableSink text(write);
    tables::SeparatedTableSink csv(write, ',');
    tables::TableSink& sink = fileFormat == tables::TableFileFormat::Csv
                                  ? static_cast<tables::TableSink&>(csv)
                                  : static_cast<tables::TableSink&>(text);
    // errno after the write is the error number used if the result is WriteFailed.
    CheckResult(tables::WriteEphemerisTable(request, settings, sink), "stdout", errno);
    return 0;
}

}  // namespace

// Registers the command under the name "table" with its options and its handler.
extern const Command kTableCommand{
    "table", "ephemeris table of an object: positions, distances, magnitudes and events by row",
    kOptions, RunTable};

}  // namespace vantor::cli
