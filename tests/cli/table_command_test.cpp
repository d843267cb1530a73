// vantor-cli table: a year of Mars against vantor-cli position and riseset, the text,
// CSV and JSON forms, argument faults, and a write that fails on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_tree.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::test {
namespace {

// True when the generated ephemeris file exists under the build data tree.
bool HaveSeries() {
    return std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) /
                                   "Data/DE404/moon.de404");
}

class TableCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skips every TableCommand test when the file is absent, so runs without generated data do
        // not fail.
        if (!HaveSeries()) VANTOR_SKIP_WITHOUT_DATA("no generated Data/DE404");
    }
};

// Splits text at newlines. getline drops each newline and adds no empty element after a trailing
// one, so "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads the whole file into a string, to compare it with what was there before the run.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(TableCommand, AYearOfMarsAgreesWithPositionAtTheSameInstants) {
    // 2024 is a leap year, so 366 daily rows run from January 1 (row 0) to December 31 (row 365).
    const CommandResult r = RunCli({"table",    "mars", "--start",   "2024-01-01T21:00:00",
                                    "--rows",   "366",  "--step",    "1",
                                    "--unit",   "days", "--columns", "all",
                                    "--format", "json", "--lat",     "48.2",
                                    "--lon",    "16.4", "--height",  "200"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto table = nlohmann::json::parse(r.out);
    EXPECT_EQ(table["object"], "Mars");
    // Twilight is the Sun's: 22 of the 24 columns apply to Mars.
    ASSERT_EQ(table["columns"].size(), 22u);
    ASSERT_EQ(table["rows"].size(), 366u);
    EXPECT_EQ(table["rows"][365][0], "2024-12-31");
    // Maps each column name to its index, so cells are found by name whatever order "all"
    // produces.
    std::map<std::string, size_t> at;
    for (size_t k = 0; k < table["columns"].size(); ++k) at[table["columns"][k]] = k;

    // The table's column and the key of position --json for the same value.
    const std::pair<const char*, const char*> kSame[] = {
        {"jd", "jd_ut"},
        {"ra", "ra_deg"},
        {"dec", "dec_deg"},
        {"geo_lon", "ecl_lon_deg"},
        {"geo_lat", "ecl_lat_deg"},
        {"helio_lon", "helio_lon_deg"},
        {"helio_lat", "helio_lat_deg"},
        {"alt", "alt_deg"},
        {"az", "az_deg"},
        {"delta", "distance_au"},
        {"r", "helio_distance_au"},
        {"elong", "elongation_deg"},
        {"phase", "phase_angle_deg"},
        {"mag", "magnitude"},
        {"diameter", "diameter_eq_arcsec"},
    };
    // Samples rows from start to end; each is checked against separate position and riseset runs.
    for (const size_t row : {0, 45, 128, 200, 301, 365}) {
        const auto& cells = table["rows"][row];
        const std::string date = cells[at["date"]];
        const std::string time = cells[at["time"]];
        // Builds the instant from the row's own date and time cells, so the check also covers how
        // the table prints them.
        const CommandResult p = RunCli({"position", "mars", "--utc", date + "T" + time, "--lat",
                                        "48.2", "--lon", "16.4", "--height", "200", "--json"});
        ASSERT_EQ(p.exitStatus, 0) << p.err;
        const auto position = nlohmann::json::parse(p.out);
        for (const auto& [column, key] : kSame) {
            // Exact equality: the table must produce the same value as position, not merely a
            // close one.
            EXPECT_EQ(cells[at[column]].get<double>(), position[key].get<double>())
                << "row " << row << " " << column;
        }
        // The events of the row's day, as vantor-cli riseset gives them.
        const CommandResult e = RunCli({"riseset", "mars", "--date", date, "--lat", "48.2", "--lon",
                                        "16.4", "--height", "200", "--json"});
        ASSERT_EQ(e.exitStatus, 0) << e.err;
        const auto events = nlohmann::json::parse(e.out);
        for (const char* event : {"rise", "transit", "set"}) {
            // Event cells are compared as JSON values, so their type must match riseset's as well
            // as their text.
            EXPECT_EQ(cells[at[event]], events[event]) << "row " << row << " " << event;
        }
    }
}

TEST_F(TableCommand, TheTextRowsFollowTheColumnFormats) {
    const CommandResult r =
        RunCli({"table", "moon", "--start", "2024-03-01T00:30:00", "--zone", "1", "--rows", "3",
                "--step", "1", "--unit", "months", "--columns", "all", "--distance-unit", "km"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Ephemeris: Moon  J2024.2");
    // The rows are the last three lines; 00:30 at +1 is 23:30 UT.
    const std::string d = R"(-?\d+°\d\d'\d\d\.\d")";  // degree text
    const std::string h = R"(\d\d:\d\d:\d\d\.\d")";   // hour text
    const std::string e = R"((\d\d:\d\d|--:--))";     // event time
    // One complete row: date, JD, local and universal time, hour and degree fields, distances in
    // AU and km, two angles, a signed value in m, one in arcminutes, then three event times, each
    // either hh:mm or --:--.
    const std::regex row(
        "01\\.0[345]\\.2024 \\|  246\\d{4}\\.\\d{5} \\| 00:30:00 \\| 23:30:00 \\| " + h + " \\| " +
        d + " \\| " + d + " \\| " + d + " \\| " + d + " \\| " + h + " \\| " + d + " \\| " + d +
        " \\| " + d +
        R"( \|  +\d+\.\d{5} AU \|  +\d+ km \| +\d+\.\d° \| +\d+\.\d° \| [+-] ?\d+\.\dm \|  ?\d+\.\d' \| )" +
        e + " \\| " + e + " \\| " + e);
    // Checks only the last three lines, whatever lies between the title and them.
    for (size_t k = lines.size() - 3; k < lines.size(); ++k) {
        EXPECT_TRUE(std::regex_match(lines[k], row)) << lines[k];
    }
}

TEST_F(TableCommand, CsvHasOneTitleRowAndOneRowPerInstant) {
    // Four rows six hours apart from noon: 12:00 and 18:00, then 00:00 and 06:00 on June 22.
    const CommandResult r =
        RunCli({"table", "sun", "--start", "2024-06-21T12:00:00", "--rows", "4", "--step", "6",
                "--unit", "hours", "--columns", "date,time,ra,dec,rise", "--format", "csv"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u);
    // The title row uses readable names with units, in the order given by --columns.
    EXPECT_EQ(lines[0], "Date,Time,Right ascension (°),Declination (°),Rise");
    EXPECT_TRUE(lines[1].starts_with("2024-06-21,12:00:00,")) << lines[1];
    EXPECT_TRUE(lines[4].starts_with("2024-06-22,06:00:00,")) << lines[4];
}

TEST_F(TableCommand, AFailedWriteLeavesThePreviousFileAndSaysWhy) {
    const TempDir dir;
    // The file already holds text that must survive the failed run.
    const auto file = dir.Write("moon.txt", "the previous table\n");
    // A file size limit of 4 KB makes the writes fail part way through;
    // the shell ignores the signal so that the write reports the error.
    const std::string command = std::string("trap '' XFSZ; ulimit -f 4; exec ") + VANTOR_CLI_PATH +
                                " table moon --start 2024-01-01T00:00:00 --rows 2000 --step 1 "
                                "--unit hours --columns all --out " +
                                file.string();
    // exec hands the shell's process to the CLI, so the status seen is the CLI's own.
    const CommandResult r = RunCommand({"/bin/sh", "-c", command});
    // A failed write ends with status 1, not the usage status 2.
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("cannot write the table \"" + file.string() + "\""), std::string::npos)
        << r.err;
    // The old content is intact, so the table was not written into the file directly.
    EXPECT_EQ(FileText(file), "the previous table\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(TableArguments, FaultsNameTheArgument) {
    // A valid command; each case appends one option that makes it invalid.
    const std::vector<std::string> base = {"table",  "mars", "--start",   "2024-01-01T00:00:00",
                                           "--rows", "3",    "--step",    "1",
                                           "--unit", "days", "--columns", "date,ra"};
    // Row counts out of range, a fractional step, an unknown unit, an unknown column, a 29
    // February in 2023, a zone of 15, an unknown format and an azimuth of "east". For the column
    // case the message names the column, not the option.
    const std::pair<std::vector<std::string>, std::string> kFaults[] = {
        {{"--rows", "0"}, "--rows"},
        {{"--rows", "70000"}, "--rows"},
        {{"--step", "1.5"}, "--step"},
        {{"--unit", "fortnights"}, "--unit"},
        {{"--columns", "date,colour"}, "unknown column \"colour\""},
        {{"--start", "2023-02-29T00:00:00"}, "--start"},
        {{"--zone", "15"}, "--zone"},
        {{"--format", "xml"}, "--format"},
        {{"--azimuth", "east"}, "--azimuth"},
    };
    for (const auto& [change, message] : kFaults) {
        std::vector<std::string> args = base;
        // Later options override earlier ones.
        args.insert(args.end(), change.begin(), change.end());
        const CommandResult r = RunCli(args);
        EXPECT_EQ(r.exitStatus, 2) << change[0];
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vantor::test
