// The almanac windows on the offscreen platform, with the real series: the
// calendar lists a month's events at their published minutes and an entry
// sets the main instant; the eclipse map finds a year's eclipses, shows the
// central line's point of the instant it names and hands that instant to
// the chart; the close-approach window searches beside a turning event
// loop, finds, cancels and sets the instant of an approach.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

#include "astro/angles.h"
#include "desktop_fixture.h"
#include "events/meteors.h"
#include "gui/calendar_window.h"
#include "gui/close_approach_window.h"
#include "gui/desktop_state.h"
#include "gui/eclipse_map.h"
#include "gui/eclipse_map_window.h"
#include "minor/state.h"
#include "shell/progdir.h"
#include "solar/state.h"

namespace vantor::gui {
namespace {

namespace fs = std::filesystem;

constexpr int kSearchTimeoutMs = 120000;

class AlmanacWindows : public fixture::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const fs::path real(VANTOR_BUILD_PROGDIR);
        if (!fs::exists(real / "Data/DE404/earth.de404")) VANTOR_SKIP_WITHOUT_DATA("no generated Data/DE404");
        // The real series; everything else stays in the small directory.
        shell::SetProgramDirectory(real);
        solar::gSeries = {};
        ASSERT_EQ(solar::LoadSeriesFiles(), std::nullopt);
        shell::SetProgramDirectory(progdir_.Path());
        gClock.followClock = true;
    }
    void TearDown() override {
        events::gMeteors.clear();
        minor::ReplaceOrbitDatabase({});
        DesktopTest::TearDown();
    }

    static QTreeWidgetItem* Row(QTreeWidget* list, const QString& date, const QString& time) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) == date && item->text(1) == time) return item;
        }
        return nullptr;
    }
};

// March 2024 in UT against the U.S. Naval Observatory's published times
// (Phases of the Moon and Earth's Seasons, 2024): last quarter 3 March
// 15:23, new moon 10 March 09:00, first quarter 17 March 04:11, the equinox
// 20 March 03:06, full moon 25 March 07:00 with a penumbral lunar eclipse.
TEST_F(AlmanacWindows, TheCalendarListsTheMonthAndAnEntrySetsTheInstant) {
    events::Meteor shower;
    shower.name = "Test shower";
    shower.text2 = "March";
    shower.maximumDay = 22;
    shower.maximumMonth = 3;
    shower.hourlyRate = 12;
    events::gMeteors = {shower};
    gMainTime.SetZone(0);
    gMainTime.SetDateTime(15, 3, 2024, 12, 0, 0);
    int chosen = 0;
    auto* window = new CalendarWindow([&] { ++chosen; });
    QSignalSpy found(window, &CalendarWindow::Found);
    ASSERT_TRUE(found.wait(kSearchTimeoutMs));
    QTreeWidget* list = window->List();
    struct Expected {
        const char* date;
        const char* time;
    };
    for (const Expected e : {Expected{"03.03.2024", "15:23"}, Expected{"10.03.2024", "09:00"},
                             Expected{"17.03.2024", "04:11"}, Expected{"20.03.2024", "03:06"},
                             Expected{"25.03.2024", "07:00"}}) {
        EXPECT_NE(Row(list, e.date, e.time), nullptr) << e.date << " " << e.time;
    }
    EXPECT_EQ(window->EntryCount(), 6);  // five events and the shower
    QTreeWidgetItem* fullMoon = Row(list, "25.03.2024", "07:00");
    ASSERT_NE(fullMoon, nullptr);
    EXPECT_NE(fullMoon->text(2).indexOf("("), -1)
        << "the eclipse goes with it: " << fullMoon->text(2).toStdString();

    list->setCurrentItem(fullMoon);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(gClock.followClock) << "the clock's update would replace the chosen instant";
    EXPECT_EQ(gMainTime.year(), 2024);
    EXPECT_EQ(gMainTime.month(), 3u);
    EXPECT_EQ(gMainTime.day(), 25u);
    EXPECT_EQ(gMainTime.hours(), 7u);
    EXPECT_EQ(gMainTime.minutes(), 0u);
    EXPECT_EQ(gMainTime.seconds(), 0u);
    EXPECT_NE(window->DayPage().indexOf("25.March 2024"), -1) << window->DayPage().toStdString();

    // A shower's entry shows its text and leaves the instant alone.
    QTreeWidgetItem* meteor = Row(list, "22.03.2024", "");
    ASSERT_NE(meteor, nullptr);
    list->setCurrentItem(meteor);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(gMainTime.day(), 25u);
    EXPECT_NE(window->DayPage().indexOf("Test shower"), -1) << window->DayPage().toStdString();
    delete window;
}

// The eclipses of 2024: total on 8 April, annular on 2 October (NASA's
// Five Millennium Canon). The map's moving point is where the central line
// is at the instant shown, and that instant goes to the chart.
TEST_F(AlmanacWindows, TheEclipseMapShowsTheInstantsPointAndHandsItOn) {
    gMainTime.SetZone(2);
    gMainTime.SetDateTime(1, 6, 2024, 12, 0, 0);
    int chosen = 0;
    auto* window = new EclipseMapWindow([&] { ++chosen; });
    QSignalSpy found(window, &EclipseMapWindow::Found);
    ASSERT_TRUE(found.wait(kSearchTimeoutMs));
    ASSERT_EQ(window->EclipseCount(), 2);
    for (const auto& [index, day, word] :
         {std::tuple{0, 8, "totality"}, std::tuple{1, 2, "annularity"}}) {
        window->ChooseEclipse(index);
        const events::SolarEclipse* e = window->Current();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(astro::CalendarFromJulianDay(e->greatest.julianDayUT, 0).day, day);
        EXPECT_NE(window->Caption().indexOf(word), -1) << window->Caption().toStdString();
        // Halfway through the central phase.
        ASSERT_TRUE(e->centralBegin && e->centralEnd);
        EXPECT_NEAR(window->ShownInstant(),
                    0.5 * (e->centralBegin->julianDayUT + e->centralEnd->julianDayUT), 1e-6);
        const auto sky = events::EclipseSky::Around(e->greatest);
        ASSERT_TRUE(sky);
        const events::CentralLinePoint p =
            sky->CentralPointAt(events::Instant::FromUT(window->ShownInstant()));
        const QPointF at = EclipseMapPixel(p.longitude, p.latitude);
        const QColor dot = window->Map().pixelColor(at.toPoint());
        EXPECT_LT(dot.red() + dot.green() + dot.blue(), 3 * 40)
            << "no marker at " << at.x() << "," << at.y();
    }
    window->ShowStep(0);  // where the central line begins
    const double shown = window->ShownInstant();
    window->findChild<QPushButton*>(QStringLiteral("useEclipseInstant"))->click();
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(gClock.followClock);
    EXPECT_EQ(gMainTime.zone(), 2.0);
    EXPECT_NEAR(gMainTime.julianDay(), shown, 0.51 / 86400.0);
    delete window;
}

// Far from the present the map still finds the year's eclipses.
TEST_F(AlmanacWindows, TheEclipseMapReachesDistantCenturies) {
    auto* window = new EclipseMapWindow();
    for (const int year : {-1000, 2500}) {
        QSignalSpy found(window, &EclipseMapWindow::Found);
        window->SearchYear(year);
        ASSERT_TRUE(found.wait(kSearchTimeoutMs)) << year;
        EXPECT_GE(window->EclipseCount(), 2) << year;  // at least two solar eclipses a year
        ASSERT_NE(window->Current(), nullptr);
        const astro::CalendarDate d =
            astro::CalendarFromJulianDay(window->Current()->greatest.julianDayUT, 0);
        EXPECT_EQ(d.year, year);
        // The list shows the whole date, a year before our era with its sign.
        const QString entry =
            window->findChild<QComboBox*>(QStringLiteral("eclipseList"))->itemText(0);
        EXPECT_TRUE(entry.startsWith(QString::asprintf("%04d-%02d-%02d  ", d.year, d.month, d.day)))
            << entry.toStdString();
    }
    delete window;
}

minor::OrbitDataDisk Apophis() {
    // Stellarium 0.22.2 (Debian stellarium-data, data/ssystem_minor.ini),
    // epoch JD 2457800.5 TT.
    constexpr double kDeg = astro::kDegreesToRadians;
    minor::OrbitDataDisk r;
    r.SetName("99942 Apophis");
    r.timeOrigin = 2457800.5;
    r.meanAnomaly = static_cast<float>(353.41416 * kDeg);
    r.argPerihelion = static_cast<float>(126.69206 * kDeg);
    r.ascendingNode = static_cast<float>(204.06094 * kDeg);
    r.inclination = static_cast<float>(3.33676 * kDeg);
    r.eccentricity = 0.1915135f;
    r.distance = 0.9226088f;
    r.absMag100 = 1970;
    r.slope100 = 15;
    return r;
}

// Apophis in April 2029, found with the same search as vantor-cli
// approaches; the find box, the instant of a selected approach, and a
// cancelled search of many bodies while the event loop turns.
TEST_F(AlmanacWindows, TheCloseApproachWindowSearchesFindsAndCancels) {
    minor::OrbitDatabase db;
    db.records = {Apophis()};
    minor::ReplaceOrbitDatabase(std::move(db));
    int chosen = 0;
    auto* window = new CloseApproachWindow([&] { ++chosen; });
    QSignalSpy finished(window, &CloseApproachWindow::Finished);
    window->Search(2029, 4);
    ASSERT_TRUE(finished.wait(kSearchTimeoutMs));
    ASSERT_EQ(window->List()->topLevelItemCount(), 1);
    QTreeWidgetItem* row = window->List()->topLevelItem(0);
    EXPECT_EQ(row->text(0), "99942 Apophis");
    EXPECT_TRUE(row->text(1).startsWith("13.04.2029") || row->text(1).startsWith("14.04.2029"))
        << row->text(1).toStdString();
    EXPECT_TRUE(row->text(2).endsWith(" km")) << row->text(2).toStdString();
    EXPECT_EQ(window->ProgressShown(), 1000);
    window->Find("apo");
    EXPECT_EQ(window->VisibleCount(), 1);
    window->Find("ceres");
    EXPECT_EQ(window->VisibleCount(), 0);
    window->Find("");

    window->List()->setCurrentItem(row);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(gClock.followClock);
    EXPECT_EQ(QString::asprintf("%02u.%02u.%d %02u:%02u", gMainTime.day(), gMainTime.month(),
                                gMainTime.year(), gMainTime.hours(), gMainTime.minutes()),
              row->text(1));

    // Many bodies for a whole year: the loop turns while it runs, and
    // Cancel ends it with nothing listed.
    minor::OrbitDatabase many;
    for (int i = 0; i < 40000; ++i) {
        minor::OrbitDataDisk r = Apophis();
        r.meanAnomaly += static_cast<float>(i * 1e-4);
        many.records.push_back(r);
    }
    minor::ReplaceOrbitDatabase(std::move(many));
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    window->Search(2029, 0);
    EXPECT_TRUE(window->Searching());
    QTimer::singleShot(100, window, [window] { window->Cancel(); });
    ASSERT_TRUE(finished.wait(kSearchTimeoutMs));
    EXPECT_FALSE(window->Searching());
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(window->List()->topLevelItemCount(), 0);
    EXPECT_EQ(window->Status(), "Cancelled.");
    delete window;
}

}  // namespace
}  // namespace vantor::gui
