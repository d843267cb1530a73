// The minor-body windows: the installation runs beside a turning event loop
// and swaps the database only when complete; the orbit-database window
// lists, searches, edits and saves.
#include <zlib.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include "desktop_fixture.h"
#include "gui/minor_install_dialog.h"
#include "gui/orbit_database_window.h"
#include "minor/asteroid_catalogue.h"
#include "minor/orbit_database.h"
#include "minor/state.h"
#include "support/http_server.h"

namespace vantor::gui {
namespace {

namespace fs = std::filesystem;

void Put(std::string& line, std::size_t column, std::string_view text) {
    // Columns are 1-based, so text lands at index column-1; the line is padded with spaces first
    // when the text would run past its end. For example, column 170 with 12 characters needs 181
    // characters, which the 267-character lines already have.
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
}

// Lines of the asteroid orbit file in Lowell's column layout.
std::string AsteroidLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line(267, ' ');
        char number[8];
        // "%6d" right-aligns the body number in six characters. The eight-byte buffer holds six
        // digits plus the terminator, and every number up to kArchiveLines fits.
        std::snprintf(number, sizeof number, "%6d", i + 1);
        Put(line, 1, number);
        Put(line, 8, "Body");
        Put(line, 43, " 9.50");
        Put(line, 49, " 0.15");
        Put(line, 107, "20220809");
        Put(line, 116, " 12.000000");
        Put(line, 127, " 34.000000");
        Put(line, 138, " 56.000000");
        Put(line, 149, " 7.000000");
        Put(line, 159, "0.10000000");
        Put(line, 170, "  2.50000000");
        text += line + '\n';
    }
    return text;
}

std::string Gzip(const std::string& text) {
    std::string out(compressBound(text.size()) + 64, '\0');
    z_stream zs{};
    // Adding 16 to the window bits makes deflate write a gzip header and trailer, which the served
    // .gz file needs. Level 1 keeps compressing 100,000 lines quick.
    deflateInit2(&zs, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    // A single Z_FINISH call is enough because the output buffer is sized past the worst case. The
    // extra 64 bytes cover the gzip wrapper, which is larger than the one compressBound allows
    // for.
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// 100,000 lines, compressed once for the whole program.
constexpr std::size_t kArchiveLines = 100000;
const std::string& Archive() {
    // The function-local static is compressed on first use only, and both install tests then serve
    // the same bytes.
    static const std::string archive = Gzip(AsteroidLines(kArchiveLines));
    return archive;
}

class MinorWindows : public fixture::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // The orbit database is global, so it is emptied before each test and again after it, so
        // no test sees another's records.
        minor::ReplaceOrbitDatabase({});
    }
    void TearDown() override {
        minor::ReplaceOrbitDatabase({});
        DesktopTest::TearDown();
    }
    fs::path Orbits() const { return progdir_.Path() / "Data/Orbits"; }
};

TEST_F(MinorWindows, TheEventLoopTurnsWhileTheCatalogueInstalls) {
    test::LocalHttpServer server([&](const std::string&) {
        test::LocalHttpServer::Response r;
        r.body = Archive();
        return r;
    });
    MinorInstallDialog dialog(MinorInstallDialog::Job::InstallAsteroids,
                              {std::nullopt, server.Url("/astorb.dat.gz")});
    bool databaseSeenComplete = true;
    int ticks = 0;
    QTimer timer;
    // Every 2 ms this counts a tick and samples the record count. The count may only ever be zero
    // or the full archive, because the install swaps the database in one step.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // Whatever the chart would read meanwhile is never half a catalogue.
        const std::size_t n = minor::gOrbitDatabase.records.size();
        if (n != 0 && n != kArchiveLines) databaseSeenComplete = false;
    });
    timer.start(2);
    dialog.show();
    dialog.Start();
    // Waiting through qWaitFor keeps processing events, so the timer fires while the installation
    // runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Finished(); }, 120000));
    timer.stop();
    EXPECT_TRUE(dialog.Succeeded()) << dialog.Summary().toStdString();
    // More than ten ticks of a 2 ms timer shows the installation did not block the event loop.
    EXPECT_GT(ticks, 10) << "the event loop stood still";
    EXPECT_GT(dialog.ProgressShown(), 0);
    EXPECT_TRUE(databaseSeenComplete);
    EXPECT_EQ(minor::gOrbitDatabase.records.size(), kArchiveLines);
    EXPECT_TRUE(dialog.Summary().contains(QStringLiteral("100000 asteroids")));
}

TEST_F(MinorWindows, CancelKeepsThePreviousCatalogue) {
    ASSERT_TRUE(
        minor::ConvertAsteroidCatalogue(progdir_.Write("old.txt", AsteroidLines(20)), Orbits())
            .completed);
    // An empty string from LoadOrbitDatabase means success, so the 20-body catalogue is now the
    // current database.
    ASSERT_EQ(minor::LoadOrbitDatabase(), "");
    test::LocalHttpServer server([&](const std::string&) {
        test::LocalHttpServer::Response r;
        r.body = Archive();
        return r;
    });
    MinorInstallDialog dialog(MinorInstallDialog::Job::InstallAsteroids,
                              {std::nullopt, server.Url("/astorb.dat.gz")});
    dialog.Start();
    // Cancel follows Start at once, before any download can finish.
    dialog.Cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Finished(); }, 60000));
    EXPECT_FALSE(dialog.Succeeded());
    // Both the in-memory database and the files on disk must still hold the old 20 bodies.
    EXPECT_EQ(minor::gOrbitDatabase.records.size(), 20u);
    EXPECT_EQ(minor::LoadOrbitDatabase(Orbits()).database.records.size(), 20u);
}

minor::OrbitDataDisk Body(std::string_view name, std::uint16_t form = 0) {
    minor::OrbitDataDisk r;
    r.SetName(name);
    r.form = form;
    r.timeOrigin = 2459800.5;
    r.distance = 2.5f;
    r.eccentricity = 0.1f;
    r.slope100 = 15;
    return r;
}

TEST_F(MinorWindows, TheOrbitDatabaseWindowListsSearchesEditsAndSaves) {
    fs::create_directories(Orbits());
    ASSERT_EQ(minor::SaveOrbitFile(Orbits() / "comets.data",
                                   std::vector{Body("1P/Halley", 1), Body("2P/Encke", 1)}),
              "");
    ASSERT_EQ(minor::SaveOrbitFile(Orbits() / "mine.data",
                                   std::vector{Body("2688 Halley"), Body("433 Eros")}),
              "");
    ASSERT_EQ(minor::LoadOrbitDatabase(), "");
    int changes = 0;
    OrbitDatabaseWindow window([&] { ++changes; });
    EXPECT_EQ(window.Files(), (QStringList{"comets.data", "mine.data"}));
    // The window starts on the first file, comets.data, so it shows its two records. The time
    // origin 2459800.5 appears as P 2022-Aug-9.000.
    ASSERT_EQ(window.RowCount(), 2);
    EXPECT_EQ(window.CellText(0, 0), "1P/Halley");
    EXPECT_EQ(window.CellText(0, 1), "P 2022-Aug-9.000");

    // A search covers every file and is case-insensitive: it finds 1P/Halley and 2688 Halley.
    window.Search("halley");
    EXPECT_TRUE(window.ShowingSearch());
    EXPECT_EQ(window.RowCount(), 2);
    window.Search("");

    ASSERT_TRUE(window.OpenFile("mine.data"));
    // An edit through the record window: Eros's eccentricity.
    OrbitRecordDialog edit(minor::gOrbitDatabase.records[3]);
    edit.SetField("eccentricity", "0.2227");
    const auto edited = edit.Record();
    ASSERT_TRUE(edited.has_value());
    // Row 1 of mine.data is Eros. Deleting row 0 then drops 2688 Halley, and the new body is
    // appended, leaving Eros and Apophis.
    window.ReplaceRecord(1, *edited);
    window.DeleteRows({0});
    window.AddRecord(Body("99942 Apophis"));
    EXPECT_TRUE(window.Modified());
    ASSERT_TRUE(window.Save()) << window.StatusText().toStdString();
    // The change callback fires once per successful save, not once per edit.
    EXPECT_EQ(changes, 1);
    const auto saved = minor::ReadOrbitFile(Orbits() / "mine.data").records;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Name(), "433 Eros");
    EXPECT_FLOAT_EQ(saved[0].eccentricity, 0.2227f);
    EXPECT_EQ(saved[1].Name(), "99942 Apophis");
    // The global database still holds four records: two comets and two in mine.data.
    EXPECT_EQ(minor::gOrbitDatabase.records.size(), 4u);
}

TEST_F(MinorWindows, TheRecordWindowRefusesImpossibleElements) {
    OrbitRecordDialog dialog(Body("x"));
    const QLineEdit* e = dialog.findChild<QLineEdit*>("eccentricity");
    ASSERT_NE(e, nullptr);
    QString text = "0.5x";
    int at = 0;
    // The field's validator refuses non-numeric text as it is typed.
    EXPECT_EQ(e->validator()->validate(text, at), QValidator::Invalid);
    dialog.SetField("eccentricity", "1");  // a parabola with a semi-major axis
    QString why;
    // Record returns nothing and fills the reason when the elements are inconsistent.
    EXPECT_FALSE(dialog.Record(&why).has_value());
    EXPECT_TRUE(why.contains("e = 1")) << why.toStdString();
    dialog.SetField("eccentricity", "0.5");
    // 30 February is not a date, so this record is refused too.
    dialog.SetField("date", "2023 02 30.5");
    EXPECT_FALSE(dialog.Record(&why).has_value());
}

}  // namespace
}  // namespace vantor::gui
