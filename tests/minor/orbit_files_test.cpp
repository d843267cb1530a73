// The orbit files: the asteroid and comet line conversions, the records on
// disk, the database's search and name lookup, and the installation's
// all-or-nothing switch.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "minor/asteroid_catalogue.h"
#include "minor/comet_elements.h"
#include "minor/orbit_database.h"
#include "minor/orbital_motion.h"
#include "support/temp_dir.h"

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;
constexpr double kDeg = 0.0174532925199;

// Writes `text` into `line` starting at a 1-based column, as the format
// descriptions count them.
void Put(std::string& line, std::size_t column, std::string_view text) {
    // Pads with spaces only when the text would run past the end, so fields can be laid out in any
    // order on an empty string; for example, Put of "1986 02  9.4589" at column 15 into an empty
    // line resizes it to 14 + 15 = 29 characters before replacing.
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
}

// An asteroid line laid out from Lowell's description of astorb.dat
// (columns 1–6 number, 8–25 name, 43–47 H, 49–53 G, 60–64 diameter,
// 71–74 first code, 107–114 epoch, 116–125 M, 127–136 ω, 138–147 Ω,
// 149–157 i, 159–168 e, 170–181 a), padded to the file's 267 columns.
std::string AsteroidLine(std::string_view number = "     1", std::string_view name = "Ceres",
                         std::string_view H = " 3.34", std::string_view G = " 0.12",
                         std::string_view epoch = "20210306", std::string_view e = "0.07831825",
                         std::string_view a = "  2.76715700") {
    // Starts from 267 spaces so every column not written below stays blank, as in the real file.
    std::string line(267, ' ');
    Put(line, 1, number);
    Put(line, 8, name);
    Put(line, 27, "E. Bowell");
    Put(line, 43, H);
    Put(line, 49, G);
    Put(line, 60, "939.4");
    // Fixed filler for the other columns between the named fields, written so the line looks like
    // a complete catalogue entry; the default of each parameter reproduces one full Ceres line.
    Put(line, 71, "   1   0   0   0   0   0");
    Put(line, 96, "56959 4800");
    Put(line, 107, epoch);
    Put(line, 116, " 95.989241");
    Put(line, 127, " 73.738198");
    Put(line, 138, " 80.305551");
    Put(line, 149, "10.588647");
    Put(line, 159, e);
    Put(line, 170, a);
    return line;
}

// A comet line laid out from the Minor Planet Center's description of
// Soft00Cmt.txt (perihelion year 15–18, month 20–21, day 23–29, q 31–39,
// e 42–49, ω 52–59, Ω 62–69, i 72–79, H 92–95, slope 97–100, name 103–158).
std::string CometLine(std::string_view name = "1P/Halley", std::string_view q = " 0.574855",
                      std::string_view e = "0.967137") {
    // Starts empty and grows through Put, so the line ends right after the last field written.
    std::string line;
    Put(line, 1, "0001P");
    Put(line, 15, "1986 02  9.4589");
    Put(line, 31, q);
    Put(line, 42, e);
    Put(line, 52, "111.8472");
    Put(line, 62, " 58.8463");
    Put(line, 72, "162.2519");
    Put(line, 82, "20100801");
    Put(line, 92, " 4.0");
    Put(line, 97, " 6.0");
    Put(line, 103, name);
    Put(line, 160, "  NK 1110");
    return line;
}

TEST(AsteroidLine, ConvertsEveryColumn) {
    // Every field of the default line is checked, including the angles, which are expected in
    // radians as single precision.
    const LineConversion c = ConvertAsteroidLine(AsteroidLine());
    ASSERT_TRUE(c.record) << c.fault;
    const OrbitDataDisk& r = *c.record;
    EXPECT_EQ(r.Name(), "1 Ceres");
    // H and G are stored as integers in hundredths: " 3.34" becomes 334 and " 0.12" becomes 12.
    EXPECT_EQ(r.absMag100, 334);
    EXPECT_EQ(r.slope100, 12);
    EXPECT_FLOAT_EQ(r.diameter, 939.4f);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.timeOrigin, 2459279.5);  // 2021-03-06 0 h, whatever the user's zone
    EXPECT_FLOAT_EQ(r.meanAnomaly, float(95.989241 * kDeg));
    EXPECT_FLOAT_EQ(r.argPerihelion, float(73.738198 * kDeg));
    EXPECT_FLOAT_EQ(r.ascendingNode, float(80.305551 * kDeg));
    EXPECT_FLOAT_EQ(r.inclination, float(10.588647 * kDeg));
    EXPECT_FLOAT_EQ(r.eccentricity, 0.07831825f);
    EXPECT_FLOAT_EQ(r.distance, 2.767157f);
    // Form 0 marks the asteroid layout, with a semi-major axis in distance and a mean anomaly at
    // the epoch.
    EXPECT_EQ(r.form, 0);
}

TEST(AsteroidLine, RoundsMagnitudeAndSlopeToHundredths) {
    // An empty number leaves columns 1–6 blank, so the name is the designation alone with no
    // number in front.
    const LineConversion c = ConvertAsteroidLine(AsteroidLine("", "2000 AB", "15.34", " 0.15"));
    ASSERT_TRUE(c.record);
    EXPECT_EQ(c.record->absMag100, 1534);
    EXPECT_EQ(c.record->slope100, 15);
    EXPECT_EQ(c.record->Name(), "2000 AB");
    // A blank number and an empty name still give a record, with an empty name rather than a
    // rejection.
    const LineConversion blank = ConvertAsteroidLine(AsteroidLine("      ", ""));
    ASSERT_TRUE(blank.record);
    EXPECT_EQ(blank.record->Name(), "");
}

// One rejected line: name becomes the test's suffix, line is the input, and says must appear
// somewhere inside the fault text.
struct BadLine {
    std::string name;
    std::string line;
    std::string says;
};

// Prints only the case name, so a failing parameter is not shown as a 267-column line.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class RejectedAsteroidLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(RejectedAsteroidLines, AreSkippedWithAReason) {
    const LineConversion c = ConvertAsteroidLine(GetParam().line);
    // A rejected line yields no record at all, only the fault, which the importer can count as
    // skipped.
    EXPECT_FALSE(c.record.has_value());
    EXPECT_NE(c.fault.find(GetParam().says), std::string::npos) << c.fault;
}

// Each case breaks one rule: 150 characters stop before the angles, 172 stop inside the semi-major
// axis (170–181), a letter in H, e of 1.2, a negative a, and 30 February as the epoch.
INSTANTIATE_TEST_SUITE_P(
    Lines, RejectedAsteroidLines,
    ::testing::Values(
        BadLine{"short", AsteroidLine().substr(0, 150), "too short"},
        BadLine{"cut_inside_semi_major_axis", AsteroidLine().substr(0, 172), "too short"},
        BadLine{"letters_in_H", AsteroidLine("1", "x", " 3.x4"), "magnitude H"},
        BadLine{"hyperbolic", AsteroidLine("1", "x", " 3.34", " 0.12", "20210306", "1.20000000"),
                "eccentricity"},
        BadLine{"negative_a",
                AsteroidLine("1", "x", " 3.34", " 0.12", "20210306", "0.10000000", " -2.76715700"),
                "semi-major axis out of range"},
        BadLine{"impossible_epoch", AsteroidLine("1", "x", " 3.34", " 0.12", "20210230"), "epoch"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; });

TEST(CometLine, ConvertsEveryColumn) {
    // The comet layout has no mean anomaly; the perihelion time becomes timeOrigin instead.
    const LineConversion c = ConvertCometLine(CometLine());
    ASSERT_TRUE(c.record) << c.fault;
    const OrbitDataDisk& r = *c.record;
    EXPECT_EQ(r.Name(), "1P/Halley");
    EXPECT_DOUBLE_EQ(r.timeOrigin, 2446470.5 + 0.4589);  // 1986-02-09.4589 TT
    EXPECT_FLOAT_EQ(r.distance, 0.574855f);
    EXPECT_FLOAT_EQ(r.eccentricity, 0.967137f);
    EXPECT_FLOAT_EQ(r.argPerihelion, float(111.8472 * kDeg));
    EXPECT_FLOAT_EQ(r.ascendingNode, float(58.8463 * kDeg));
    EXPECT_FLOAT_EQ(r.inclination, float(162.2519 * kDeg));
    // Comet H " 4.0" and slope " 6.0" use the same hundredths scale, giving 400 and 600.
    EXPECT_EQ(r.absMag100, 400);
    EXPECT_EQ(r.slope100, 600);
    // Form 1 marks the comet layout, where distance holds the perihelion distance q.
    EXPECT_EQ(r.form, 1);
}

TEST(CometLine, CutsLongNamesAndRejectsDamagedLines) {
    const LineConversion longName =
        ConvertCometLine(CometLine("C/2023 A3 (Tsuchinshan-ATLAS) with a long remark"));
    ASSERT_TRUE(longName.record);
    // Only 30 characters of the name survive, trailing space included: "C/2023 A3
    // (Tsuchinshan-ATLAS) " is exactly 30.
    EXPECT_EQ(longName.record->Name(), "C/2023 A3 (Tsuchinshan-ATLAS) ");
    // A perihelion distance of zero is refused, as are unparsable numbers and a line cut at 60
    // characters, inside the ω columns.
    EXPECT_FALSE(ConvertCometLine(CometLine("x", " 0.0")).record);     // q = 0
    EXPECT_FALSE(ConvertCometLine(CometLine("x", "  abc")).record);    // not a number
    EXPECT_FALSE(ConvertCometLine(CometLine().substr(0, 60)).record);  // cut short
}

TEST(CometFile, AWebPageIsAnErrorNotAnEmptyList) {
    const test::TempDir dir;
    const fs::path page = dir.Write("page.txt",
                                    "<!DOCTYPE html>\n<html><head><title>503</title></head>\n"
                                    "<body>Service unavailable</body></html>\n");
    // A file with no convertible line at all is an error, not a successful read of zero comets.
    const CometImport fromPage = ReadCometElements(page);
    EXPECT_FALSE(fromPage.Ok());
    EXPECT_TRUE(fromPage.records.empty());
    // The empty line is passed over without counting, while "garbage" counts as the one skipped
    // line.
    const fs::path good = dir.Write(
        "Soft00Cmt.txt", CometLine() + "\n\n" + "garbage\n" + CometLine("2P/Encke") + "\n");
    const CometImport fromFile = ReadCometElements(good);
    ASSERT_TRUE(fromFile.Ok()) << fromFile.error;
    EXPECT_EQ(fromFile.records.size(), 2u);
    EXPECT_EQ(fromFile.skipped, 1u);
}

// A minimal valid record: name, form, an epoch and an elliptic orbit with a = 2.5 and e = 0.1;
// every other field keeps its default.
OrbitDataDisk Named(std::string_view name, std::uint16_t form = 0) {
    OrbitDataDisk r;
    r.SetName(name);
    r.form = form;
    r.timeOrigin = 2459800.5;
    r.distance = 2.5f;
    r.eccentricity = 0.1f;
    return r;
}

TEST(OrbitFile, RecordsSurviveTheDiskAndPartialTailsAreIgnored) {
    const test::TempDir dir;
    const fs::path path = dir.Path() / "mine.data";
    std::vector<OrbitDataDisk> records = {Named("1 Ceres"), Named("1P/Halley", 1)};
    // A negative magnitude and a code of 200 check that signed and larger values come back
    // unchanged.
    records[0].absMag100 = -123;
    records[0].diameter = 939.4f;
    records[0].code = 200;
    // An empty string from SaveOrbitFile means success; any other text is the error.
    ASSERT_EQ(SaveOrbitFile(path, records), "");
    // A torn last record, as an interrupted copy might leave.
    std::ofstream(path, std::ios::app | std::ios::binary) << "partial";
    // Seven stray bytes are less than one record, so the reader drops them and still reports no
    // error.
    const OrbitFileContents back = ReadOrbitFile(path);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.records, records);
    // Nothing but the file itself is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(OrbitFile, ANameWithoutTerminatorGetsOne) {
    // Fills bytes 40–70 with letters so the name field has no terminating zero; decoding must
    // still stop at 30 characters.
    OrbitRecordBytes bytes = EncodeOrbitRecord(Named("x"));
    for (std::size_t i = 40; i < 71; ++i) bytes[i] = std::byte{'A'};
    const OrbitDataDisk r = DecodeOrbitRecord(bytes);
    EXPECT_EQ(r.Name(), std::string(30, 'A'));
}

TEST(OrbitFile, SavingIntoAMissingDirectoryFailsAndSaysWhere) {
    const test::TempDir dir;
    const std::vector<OrbitDataDisk> records = {Named("x")};
    // The error text has to carry the missing path so the user can see which directory failed.
    const std::string error = SaveOrbitFile(dir.Path() / "no/such/dir/x.data", records);
    EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
}

// A directory holding one asteroid file of six records and one comet file of three, plus two
// entries that must not be loaded.
class Database : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SaveOrbitFile(
                      dir_.Path() / "asteroids_01.data",
                      std::vector{Named("1 Ceres"), Named("433 Eros"), Named("87269 2000 OO67"),
                                  Named("2022 HK5"), Named("2688 Halley"), Named("9999 Star*(x)")}),
                  "");
        ASSERT_EQ(SaveOrbitFile(dir_.Path() / "comets.data",
                                std::vector{Named("1P/Halley", 1), Named("C/2020 F3 (NEOWISE)", 1),
                                            Named("P/1996 R2 (Lagerkvist)", 1)}),
                  "");
        // Not orbit files: hidden entries and a save's leftover temporary.
        dir_.Write(".asteroids-install/asteroids_01.data", "x");
        // 74 zero bytes are exactly one record in size, so if this leftover were read the count
        // would become 10, not 9.
        dir_.Write("comets.data.Ab12Cd", std::string(74, '\0'));
        DatabaseLoad load = LoadOrbitDatabase(dir_.Path());
        ASSERT_EQ(load.error, "");
        db_ = std::move(load.database);
    }
    // Turns a lookup result into a name, or "(none)" when nothing matched, so a failed expectation
    // prints readably.
    std::string NameOf(std::optional<std::size_t> i) const {
        return i ? std::string(db_.records[*i].Name()) : "(none)";
    }
    test::TempDir dir_;
    OrbitDatabase db_;
};

TEST_F(Database, ReadsEveryOrbitFileAndNothingElse) {
    // Six asteroids plus three comets; the staging copy and the temporary contribute nothing.
    EXPECT_EQ(db_.records.size(), 9u);
    ASSERT_EQ(db_.files.size(), 2u);
    // With the six asteroid records first, index 7 is the second comet and belongs to comets.data.
    EXPECT_EQ(db_.FileOf(7)->name, "comets.data");
}

TEST_F(Database, FindsBodiesByNumberNameAndDesignation) {
    // Matching is case-insensitive and accepts a number with or without parentheses, a
    // designation, or a name on its own, but never a partial word ("Cere") or a number that is
    // only the start of another ("2").
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1 Ceres"},
        {"(1)", "1 Ceres"},
        {"ceres", "1 Ceres"},
        {"433 Eros", "433 Eros"},
        {"2000 OO67", "87269 2000 OO67"},
        {"87269", "87269 2000 OO67"},
        {"2022 hk5", "2022 HK5"},
        {"1P/Halley", "1P/Halley"},
        {"1P", "1P/Halley"},
        {"Halley", "2688 Halley"},  // the first record wins
        {"C/2020 F3", "C/2020 F3 (NEOWISE)"},
        {"NEOWISE", "C/2020 F3 (NEOWISE)"},
        {"Lagerkvist", "P/1996 R2 (Lagerkvist)"},
        {"Cere", "(none)"},
        {"2", "(none)"},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(NameOf(FindMinorBody(db_, text)), want) << text;
}

TEST_F(Database, SearchTakesTheTextLiterally) {
    // Search is a case-insensitive substring match, so "halley" finds both the asteroid and the
    // comet.
    EXPECT_EQ(SearchOrbitDatabase(db_, "halley").size(), 2u);
    // Characters such as * and ( are matched as themselves, not as a pattern.
    const auto star = SearchOrbitDatabase(db_, "*(");
    ASSERT_EQ(star.size(), 1u);
    EXPECT_EQ(NameOf(star.front()), "9999 Star*(x)");
    EXPECT_TRUE(SearchOrbitDatabase(db_, "#?").empty());
}

TEST(OrbitDate, ShowsTheFormAndTheDate) {
    OrbitDataDisk r = Named("x", 1);
    r.timeOrigin = 2446470.5 + 0.4589;
    // Form 1 shows "P" for the perihelion time and form 0 shows "E" for the epoch; the day keeps
    // three decimals, so 9.4589 becomes 9.459.
    EXPECT_EQ(FormatOrbitDate(r), "P 1986-Feb-9.459");
    r.form = 0;
    r.timeOrigin = 2459800.5;
    EXPECT_EQ(FormatOrbitDate(r), "E 2022-Aug-9.000");
}

// --- Installation -------------------------------------------------------

std::string Lines(int count, int firstNumber = 1) {
    // Builds count asteroid lines named Body, numbered from firstNumber; %6d right-aligns each
    // number in columns 1–6, and even 111999 fits the 8-byte buffer.
    std::string text;
    for (int i = 0; i < count; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%6d", firstNumber + i);
        text += AsteroidLine(number, "Body") + "\n";
    }
    return text;
}

std::string Gzip(const std::string& text) {
    // compressBound plus 64 bytes leaves room for the gzip header and trailer, so one deflate call
    // with Z_FINISH can finish the stream.
    std::string out(compressBound(text.size()) + 64, '\0');
    z_stream zs{};
    // Window bits of 15 + 16 ask zlib for a gzip wrapper instead of a raw zlib stream.
    deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    // Hidden entries such as .install.lock are listed too, and sorting makes comparison with a
    // fixed list independent of directory order.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Installation, SplitsIntoFilesOfFiveThousand) {
    const test::TempDir dir;
    const fs::path orbits = dir.Path() / "Orbits";
    // 5000 lines fill exactly one file, so no second file may appear; each record takes 74 bytes
    // on disk.
    const InstallReport exact = ConvertAsteroidCatalogue(dir.Write("a.txt", Lines(5000)), orbits);
    ASSERT_TRUE(exact.completed) << exact.error;
    EXPECT_EQ(exact.installed, 5000u);
    EXPECT_EQ(exact.files, 1u);
    EXPECT_EQ(fs::file_size(orbits / "asteroids_01.data"), 5000u * 74);
    EXPECT_FALSE(fs::exists(orbits / "asteroids_02.data"));

    // 5001 lines from a gzip archive spill one record into asteroids_02.data; "short line" is
    // skipped, and the final empty line is not counted.
    const InstallReport more = ConvertAsteroidCatalogue(
        dir.Write("b.gz", Gzip(Lines(5001) + "short line\n" + "\n")), orbits);
    ASSERT_TRUE(more.completed) << more.error;
    EXPECT_EQ(more.installed, 5001u);
    EXPECT_EQ(more.skipped, 1u);
    EXPECT_EQ(fs::file_size(orbits / "asteroids_02.data"), 74u);
}

TEST(Installation, AShorterCatalogueLeavesNoStaleFiles) {
    const test::TempDir dir;
    const fs::path orbits = dir.Path() / "Orbits";
    // 10001 lines create three asteroid files, and the comet file is added by hand afterwards.
    ASSERT_TRUE(ConvertAsteroidCatalogue(dir.Write("a.txt", Lines(10001)), orbits).completed);
    dir.Write("Orbits/comets.data", std::string(74, '\0'));
    // Installing three lines must remove asteroids_02 and asteroids_03 while leaving comets.data
    // and the lock file alone.
    ASSERT_TRUE(ConvertAsteroidCatalogue(dir.Write("b.txt", Lines(3)), orbits).completed);
    EXPECT_EQ(FilesIn(orbits),
              (std::vector<std::string>{".install.lock", "asteroids_01.data", "comets.data"}));
}

TEST(Installation, ADamagedArchiveLeavesThePreviousCatalogue) {
    const test::TempDir dir;
    const fs::path orbits = dir.Path() / "Orbits";
    // 6000 lines give two files, the second holding 1000 records, which serve as the reference to
    // compare against.
    ASSERT_TRUE(ConvertAsteroidCatalogue(dir.Write("old.txt", Lines(6000)), orbits).completed);
    const auto before = ReadOrbitFile(orbits / "asteroids_02.data").records;

    // Numbers from 100000 make every new record differ from the old ones, so any partial switch
    // would show in the comparison.
    const std::string archive = Gzip(Lines(12000, 100000));
    std::string flipped = archive;
    flipped[flipped.size() - 6] ^= 0x55;  // the CRC-32 of the trailer
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Half an archive and one missing its last four bytes both count as truncated, a changed CRC
    // counts as damaged, and a sound archive with no orbit line is refused as well.
    const Case cases[] = {
        {"truncated", archive.substr(0, archive.size() / 2), "truncated"},
        {"no_trailer", archive.substr(0, archive.size() - 4), "truncated"},
        {"bad_crc", flipped, "damaged"},
        {"nothing_valid", Gzip("not\nan\norbit\nfile\n"), "no line"},
    };
    for (const Case& c : cases) {
        const InstallReport r = ConvertAsteroidCatalogue(dir.Write(c.name, c.bytes), orbits);
        EXPECT_FALSE(r.completed) << c.name;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
        // After each failure the directory must look exactly as before, with no staging directory
        // or journal left behind.
        EXPECT_EQ(FilesIn(orbits), (std::vector<std::string>{".install.lock", "asteroids_01.data",
                                                             "asteroids_02.data"}))
            << c.name;
        EXPECT_EQ(ReadOrbitFile(orbits / "asteroids_02.data").records, before) << c.name;
    }
}

TEST(Installation, AStopBeforeTheSwitchKeepsTheOldFilesAndOneAfterItIsCompleted) {
    const test::TempDir dir;
    const fs::path orbits = dir.Path() / "Orbits";
    ASSERT_TRUE(ConvertAsteroidCatalogue(dir.Write("old.txt", Lines(7000)), orbits).completed);
    // Killed while writing: the staging directory without a journal.
    dir.Write("Orbits/.asteroids-install/asteroids_01.data", "torn");
    DatabaseLoad load = LoadOrbitDatabase(orbits);
    ASSERT_EQ(load.error, "");
    EXPECT_EQ(load.database.records.size(), 7000u);
    EXPECT_FALSE(fs::exists(orbits / ".asteroids-install"));

    // Killed half-way through the switch: the journal names one new file,
    // which is still staged, and asteroids_02 is surplus.
    const std::vector<OrbitDataDisk> fresh = {Named("1 Ceres"), Named("2 Pallas")};
    fs::create_directories(orbits / ".asteroids-install");
    ASSERT_EQ(SaveOrbitFile(orbits / ".asteroids-install/asteroids_01.data", fresh), "");
    // The journal says the new catalogue has one file; loading finishes the switch by moving the
    // staged file in, deleting the surplus asteroids_02, and clearing the journal and staging
    // directory.
    dir.Write("Orbits/.asteroids-install.journal", "files 1\n");
    load = LoadOrbitDatabase(orbits);
    ASSERT_EQ(load.error, "");
    EXPECT_EQ(load.database.records, fresh);
    EXPECT_EQ(FilesIn(orbits), (std::vector<std::string>{".install.lock", "asteroids_01.data"}));
}

TEST(Installation, ACancelledInstallationChangesNothing) {
    const test::TempDir dir;
    const fs::path orbits = dir.Path() / "Orbits";
    ASSERT_TRUE(ConvertAsteroidCatalogue(dir.Write("old.txt", Lines(10)), orbits).completed);
    // The stop is requested before the call, so the installation must notice it and back out
    // without touching the old files.
    std::stop_source stop;
    stop.request_stop();
    const InstallReport r =
        ConvertAsteroidCatalogue(dir.Write("new.txt", Lines(9000)), orbits, {}, stop.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.completed);
    // Still ten 74-byte records, so the old catalogue was left untouched.
    EXPECT_EQ(fs::file_size(orbits / "asteroids_01.data"), 10u * 74);
    EXPECT_FALSE(fs::exists(orbits / ".asteroids-install"));
}

}  // namespace
}  // namespace vantor::minor
