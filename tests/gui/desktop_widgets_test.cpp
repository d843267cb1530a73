/*
 * Drives the desktop through its widgets. The tests cover the chart widget's keys, navigation pad,
 * drags, clicks, wheel and redraw control, its drawing at pixel ratio two and its pointer
 * coordinates. Others cover the Qt requester's fallback, satellite descriptions, and the main
 * window: centring and tracking, the time flow, night mode, focus, projects, preferences, panels
 * and environment switches. ChartArea shows an 800 × 500 chart and finishes one redraw, so
 * LastContext is ready for ChartToSky; MainWindowTest shows a 1000 × 700 window. Tests set the
 * globals (gChartView, gPositions, gMainTime) directly and check the widgets' effect on them.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <cmath>

#include "chart/minor_bodies.h"
#include "catalog/catalogue.h"
#include "chart/navigation.h"
#include "chart/positions.h"
#include "chart/settings.h"
#include "desktop_fixture.h"
#include "gui/chart_widget.h"
#include "gui/desktop_state.h"
#include "gui/info_window.h"
#include "gui/main_window.h"
#include "gui/navigation_pad.h"
#include "gui/object_info.h"
#include "gui/place_panel.h"
#include "gui/preferences_dialog.h"
#include "gui/project.h"
#include "gui/qt_requester.h"
#include "gui/time_panel.h"
#include "gui/time_steps.h"
#include "shell/environment.h"
#include "solar/instant_context.h"
#include "solar/satellites.h"

namespace vantor::gui {
namespace {

// Converts degrees to radians for the view's fields and for the expected values.
constexpr double kDeg = astro::kDegreesToRadians;

using fixture::DesktopTest;

// A shown chart of 800 × 500 logical pixels with one finished redraw.
class ChartArea : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // In equatorial mode the equatorial fields of gChartView are the ones the chart draws,
        // which every ChartArea test reads.
        chart::gChartMode = chart::ChartMode::Equatorial;
        chart::gChartView.equatorialLongitude = 0.0;
        chart::gChartView.equatorialLatitude = 0.0;
        // The 90° field and the 500-pixel height are the base of the zoom arithmetic in the drag,
        // click and wheel tests.
        chart::gChartView.equatorialField = 90 * kDeg;
        widget_ = std::make_unique<ChartWidget>();
        widget_->resize(800, 500);
        widget_->show();
        // Without an exposed window there is no surface to draw on, and the redraw below could not
        // finish.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
        ASSERT_TRUE(widget_->RedrawNow());
        // Confirms the logical height the drag-zoom formula divides by.
        ASSERT_EQ(widget_->LastContext().height, 500);
    }
    void TearDown() override {
        widget_.reset();
        // Tests fill gPositions by hand; cleared so the next test's hit-testing does not find
        // stale objects.
        chart::gPositions = {};
        DesktopTest::TearDown();
    }
    std::unique_ptr<ChartWidget> widget_;
};

TEST(QtRequesterTest, WithNobodyToAnswerItWritesToStderrAndReturns) {
    // The offscreen platform has nobody to answer a dialog, so the requester falls back to stderr.
    EXPECT_FALSE(PersonCanAnswer());  // the offscreen platform
    QtRequester requester;
    ::testing::internal::CaptureStderr();
    requester.Show("Error", "OK", "Can't open Data/mw.data");
    // Printed as "title: message" and a newline; the button text "OK" is left out.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Can't open Data/mw.data\n");
}

TEST(QtRequesterTest, BelongsToTheMainWindowOnlyWhileItIsOpen) {
    QtRequester requester;
    // The requester names a reference window only when one is set, shown and not minimised; each
    // step below breaks one of these.
    EXPECT_EQ(requester.ReferenceWindow(), nullptr);  // before the window exists
    QWidget window;
    requester.SetMainWindow(&window);
    EXPECT_EQ(requester.ReferenceWindow(), nullptr);  // not shown yet
    window.show();
    EXPECT_EQ(requester.ReferenceWindow(), &window);
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(requester.ReferenceWindow(), nullptr);
    window.setWindowState(Qt::WindowNoState);
    window.hide();
    EXPECT_EQ(requester.ReferenceWindow(), nullptr);
}

class ObjectInformation : public fixture::DesktopTest {};

// A satellite's information: its planet, and for the co-orbital satellites
// of Saturn where their places come from.
TEST_F(ObjectInformation, SatellitesNameTheirPlanetAndTheCoorbitalsTheirPoint) {
    // Loaded from the small program directory's satellite files; only names and sections are
    // checked, not places.
    ASSERT_EQ(solar::LoadSatelliteFiles(), std::nullopt);
    astro::CivilTime time;
    time.SetDateTime(1, 10, 2025, 0, 0, 0);
    const auto describe = [&](int index) {
        return DescribeObjectAt({solar::SatelliteKind(5), index}, time, gMainObserver);
    };
    const ObjectDescription titan = describe(5);
    EXPECT_EQ(titan.title, "Titan");
    EXPECT_EQ(titan.subtitle, "Satellite of Saturn");
    // The satellite described first gets no Orbit section; the next one does.
    for (const InfoSection& section : titan.sections) EXPECT_NE(section.heading, "Orbit");
    const ObjectDescription calypso = describe(13);
    EXPECT_EQ(calypso.title, "Calypso");
    ASSERT_FALSE(calypso.sections.empty());
    // The Orbit section is expected to be the last one, with a single line naming the point and
    // the body it belongs to.
    const InfoSection& orbit = calypso.sections.back();
    EXPECT_EQ(orbit.heading, "Orbit");
    ASSERT_EQ(orbit.lines.size(), 1u);
    EXPECT_NE(orbit.lines[0].label.find("trailing Lagrangian point"), std::string::npos);
    EXPECT_NE(orbit.lines[0].label.find("Tethys"), std::string::npos);
}

struct KeyCase {
    Qt::Key key;
    int code;
};

TEST_F(ChartArea, TheKeysSendTheTenNavigationCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Home, chart::kNavigateUpLeft},    {Qt::Key_Up, chart::kNavigateUp},
        {Qt::Key_PageUp, chart::kNavigateUpRight}, {Qt::Key_End, chart::kNavigateDownLeft},
        {Qt::Key_Down, chart::kNavigateDown},      {Qt::Key_PageDown, chart::kNavigateDownRight},
        {Qt::Key_Left, chart::kNavigateLeft},      {Qt::Key_Right, chart::kNavigateRight},
        {Qt::Key_Plus, chart::kNavigateZoomIn},    {Qt::Key_Minus, chart::kNavigateZoomOut},
    };
    // For each key the expected view is found by calling NavigateChart with its code from the same
    // start, after which the start is restored and the key is pressed; equal views show that the
    // key sends that code.
    for (const KeyCase& c : cases) {
        chart::gChartView.equatorialLongitude = 1.0;
        chart::gChartView.equatorialLatitude = 0.2;
        chart::gChartView.equatorialField = 40 * kDeg;
        const chart::ChartView start = chart::gChartView;
        ASSERT_TRUE(chart::NavigateChart(c.code));
        const chart::ChartView expected = chart::gChartView;
        chart::gChartView = start;
        QTest::keyClick(widget_.get(), c.key);
        EXPECT_EQ(chart::gChartView, expected) << "navigation code " << c.code;
        // From this start every code must move the view, so the equality check above cannot pass
        // by both sides doing nothing.
        EXPECT_FALSE(chart::gChartView == start) << "navigation code " << c.code;
    }
    // The key presses leave a redraw queued rather than drawing at once.
    EXPECT_TRUE(widget_->RedrawPending());
}

TEST_F(ChartArea, TheNavigationPadSendsItsCodes) {
    NavigationPad pad;
    QSignalSpy spy(&pad, &NavigationPad::Navigate);
    // Buttons are named navigate0 to navigate9; each click must add exactly one Navigate signal
    // carrying its own number.
    for (int code = 0; code <= 9; ++code) {
        auto* button = pad.findChild<QAbstractButton*>(QStringLiteral("navigate%1").arg(code));
        ASSERT_NE(button, nullptr) << code;
        button->click();
        ASSERT_EQ(spy.count(), code + 1);
        EXPECT_EQ(spy.back().at(0).toInt(), code);
    }
}

TEST_F(ChartArea, DraggingACircleWithCtrlZoomsIntoIt) {
    // A drag of 10 pixels on a chart 500 pixels high at F = 90° gives
    // F = 90° × 2 × 10 / 500 = 3.6°, centred on the sky under the start point.
    chart::gChartView.equatorialLongitude = 0.5;
    // Redrawn after moving the centre, so the context ChartToSky reads matches the view.
    ASSERT_TRUE(widget_->RedrawNow());
    // The sky under the press point is taken before the drag, because the zoom centres on it.
    const auto sky = chart::ChartToSky(widget_->LastContext(), 300, 100);
    ASSERT_TRUE(sky);
    QTest::mousePress(widget_.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(300, 100));
    // The move is 6 across and 8 down, a drag of √(36 + 64) = 10 pixels, which gives the 3.6°
    // field.
    QTest::mouseMove(widget_.get(), QPoint(306, 108));
    QTest::mouseRelease(widget_.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(306, 108));
    EXPECT_NEAR(chart::gChartView.equatorialField, 3.6 * kDeg, 1e-12);
    EXPECT_NEAR(chart::gChartView.equatorialLongitude, sky->longitude, 1e-12);
    EXPECT_NEAR(chart::gChartView.equatorialLatitude, sky->latitude, 1e-12);
}

TEST_F(ChartArea, ADragOfNinePixelsOrLessIsAClick) {
    const chart::ChartView before = chart::gChartView;
    QTest::mousePress(widget_.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(300, 100));
    // 309 − 300 = 9 pixels, the largest drag still taken as a click: even with Ctrl held the view
    // must not change.
    QTest::mouseMove(widget_.get(), QPoint(309, 100));
    QTest::mouseRelease(widget_.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(309, 100));
    EXPECT_EQ(chart::gChartView, before);
}

TEST_F(ChartArea, DraggingEmptySkyPansAndStartsNoZoom) {
    // The sky grabbed at (300, 100) follows the pointer to (420, 180).
    chart::gPositions = {};  // nothing drawn: all sky is empty
    const auto grabbed = chart::ChartToSky(widget_->LastContext(), 300, 100);
    ASSERT_TRUE(grabbed);
    const double field = chart::gChartView.equatorialField;
    // Panned must be emitted at least once during the drag.
    QSignalSpy panned(widget_.get(), &ChartWidget::Panned);
    QTest::mousePress(widget_.get(), Qt::LeftButton, {}, QPoint(300, 100));
    // An intermediate move, so the pan is followed step by step and not only at the release.
    QTest::mouseMove(widget_.get(), QPoint(360, 140));
    QTest::mouseMove(widget_.get(), QPoint(420, 180));
    QTest::mouseRelease(widget_.get(), Qt::LeftButton, {}, QPoint(420, 180));
    EXPECT_GE(panned.count(), 1);
    // A plain drag over empty sky pans and must leave the field as it was.
    EXPECT_EQ(chart::gChartView.equatorialField, field);
    // Redrawn so LastContext describes the panned view before asking what lies under the release
    // point.
    ASSERT_TRUE(widget_->RedrawNow());
    const auto under = chart::ChartToSky(widget_->LastContext(), 420, 180);
    ASSERT_TRUE(under);
    // Within a pixel or two of the grabbed point (S = 250 px / (π/2) per ρ).
    const double pixel = 1.0 / (2.0 * widget_->LastContext().scale);
    EXPECT_NEAR(under->latitude, grabbed->latitude, 2 * pixel);
    // remainder folds the longitude difference into −π … π, so a pan across 0h still compares; the
    // tolerance grows by 1/cos(latitude) because a pixel spans more longitude away from the
    // equator.
    EXPECT_NEAR(std::remainder(under->longitude - grabbed->longitude, 2 * astro::kPi), 0,
                2 * pixel / std::cos(grabbed->latitude));
}

TEST_F(ChartArea, ShiftAndAltClicksZoomAboutTheClickedPoint) {
    const auto sky = chart::ChartToSky(widget_->LastContext(), 200, 150);
    ASSERT_TRUE(sky);
    // Shift-click halves the field, 90° to 45°, and centres on the sky under the click.
    QTest::mouseClick(widget_.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 150));
    EXPECT_NEAR(chart::gChartView.equatorialField, 45 * kDeg, 1e-12);
    EXPECT_NEAR(chart::gChartView.equatorialLongitude, sky->longitude, 1e-12);
    EXPECT_NEAR(chart::gChartView.equatorialLatitude, sky->latitude, 1e-12);
    // Redrawn so the Alt-click is mapped with the 45° view's context.
    ASSERT_TRUE(widget_->RedrawNow());
    // Alt-click doubles the field back, 45° to 90°.
    QTest::mouseClick(widget_.get(), Qt::LeftButton, Qt::AltModifier, QPoint(400, 250));
    EXPECT_NEAR(chart::gChartView.equatorialField, 90 * kDeg, 1e-12);
}

TEST_F(ChartArea, TheWheelZooms) {
    const auto wheel = [this](int delta) {
        // A wheel event at the chart's centre with only a vertical angle delta.
        QWheelEvent event(QPointF(400, 250), widget_->mapToGlobal(QPointF(400, 250)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget_.get(), &event);
    };
    // 240 is two steps of 120; each halves the field, 90° → 45° → 22.5°.
    wheel(240);
    EXPECT_NEAR(chart::gChartView.equatorialField, 22.5 * kDeg, 1e-12);
    // One step out doubles it back, 22.5° → 45°.
    wheel(-120);
    EXPECT_NEAR(chart::gChartView.equatorialField, 45 * kDeg, 1e-12);
}

TEST_F(ChartArea, AClickIdentifiesTheNearestDrawnObject) {
    QSignalSpy spy(widget_.get(), &ChartWidget::ObjectIdentified);
    // ResetStars sizes the star slots; star 5 is placed at (300, 200) and planet 3 one pixel to
    // its right.
    chart::gPositions.ResetStars(100);
    chart::gPositions.sun = {100, 100};
    chart::gPositions.planets[3] = {301, 200};
    chart::gPositions.SetStar(5, {300, 200}, 1);

    // Exactly on a star: the star, although a planet lies one pixel away.
    QTest::mouseClick(widget_.get(), Qt::LeftButton, {}, QPoint(300, 200));
    ASSERT_EQ(spy.count(), 1);
    // takeFirst empties the spy, so each click below is again counted from zero.
    auto object = spy.takeFirst().at(0).value<solar::ObjectRef>();
    EXPECT_EQ(object.kind, solar::ObjectKind::Star);
    EXPECT_EQ(object.index, 5);

    // Far from everything: still the nearest.
    QTest::mouseClick(widget_.get(), Qt::LeftButton, {}, QPoint(20, 30));
    ASSERT_EQ(spy.count(), 1);
    object = spy.takeFirst().at(0).value<solar::ObjectRef>();
    EXPECT_EQ(object.kind, solar::ObjectKind::Sun);

    // Nothing drawn: nothing identified.
    chart::gPositions = {};
    QTest::mouseClick(widget_.get(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ChartArea, EscStopsARedrawAndAChangeIsDrawnNext) {
    // The key waits in the queue; the redraw's first poll finds it.
    QCoreApplication::postEvent(widget_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    const int abandoned = widget_->AbandonedRedraws();
    const int completed = widget_->CompletedRedraws();
    EXPECT_FALSE(widget_->RedrawNow());
    EXPECT_EQ(widget_->AbandonedRedraws(), abandoned + 1);
    EXPECT_EQ(widget_->CompletedRedraws(), completed);

    // A change during a quick redraw lets it finish and draws the new view
    // next, from the event loop. "Quick" is set here, not left to the
    // machine's speed: any redraw counts as quick.
    widget_->SetRestartThreshold(1e9);
    const double field = chart::gChartView.equatorialField;
    QCoreApplication::postEvent(widget_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier));
    // The quick redraw finishes with the old field; the zoom is only queued.
    EXPECT_TRUE(widget_->RedrawNow());
    EXPECT_EQ(widget_->CompletedRedraws(), completed + 1);
    EXPECT_NEAR(widget_->LastContext().field, field, 1e-12);
    EXPECT_TRUE(widget_->RedrawPending());
    // The queued redraw runs from the event loop and draws the halved field.
    QCoreApplication::processEvents();
    EXPECT_EQ(widget_->CompletedRedraws(), completed + 2);
    EXPECT_NEAR(widget_->LastContext().field, field / 2, 1e-12);

    // A slow one is given up for the change and started again at once.
    widget_->SetRestartThreshold(-1.0);
    QCoreApplication::postEvent(widget_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier));
    EXPECT_TRUE(widget_->RedrawNow());
    EXPECT_EQ(widget_->AbandonedRedraws(), abandoned + 2);
    EXPECT_EQ(widget_->CompletedRedraws(), completed + 3);
    EXPECT_NEAR(widget_->LastContext().field, field / 4, 1e-12);
    EXPECT_FALSE(widget_->RedrawPending());
}

TEST_F(ChartArea, AtPixelRatioTwoTheChartIsDrawnInDevicePixels) {
    // The whole sky to magnitude 5 from the small catalogue: at ratio 2 the
    // chart has twice the pixels, and each star lies where its cached
    // position says (not scaled once more by the painter).
    chart::gChartView.equatorialField = astro::kPi;
    // 1600 × 1000 device pixels is the 800 × 500 chart at ratio two.
    QImage image(QSize(1600, 1000), QImage::Format_RGB32);
    chart::ChartContext context;
    ASSERT_TRUE(widget_->DrawChart(image, 2.0, context));
    EXPECT_EQ(context.height, 1000);
    EXPECT_EQ(context.pixelRatio, 2.0);
    int checked = 0;
    for (const chart::ChartPosition& p : chart::gPositions.stars) {
        if (!p.Drawn()) continue;
        // The alpha byte is masked off; a drawn star's cached position must land on a non-black
        // pixel.
        EXPECT_NE(image.pixel(p.x, p.y) & 0xffffff, 0u) << p.x << "," << p.y;
        ++checked;
    }
    // At least eleven stars are checked, so the loop cannot pass with nothing checked.
    EXPECT_GT(checked, 10);
}

TEST_F(ChartArea, PointerCoordinatesWhenSwitchedOn) {
    QSignalSpy spy(widget_.get(), &ChartWidget::PointerMoved);
    QTest::mouseMove(widget_.get(), QPoint(400, 250));
    // Pointer coordinates are off by default: the move emits nothing.
    EXPECT_EQ(spy.count(), 0);
    widget_->SetPointerCoordinates(true);
    // Moving away and back makes sure a move at the centre happens after the switch is on.
    QTest::mouseMove(widget_.get(), QPoint(401, 250));
    QTest::mouseMove(widget_.get(), QPoint(400, 250));
    ASSERT_GE(spy.count(), 1);
    // The centre of the chart is RA 0h, Dec 0°.
    const QString text = spy.back().at(0).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("RA 00:00:00.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dec "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("0°00'00.0"))) << text.toStdString();
}

class MainWindowTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        window_ = std::make_unique<MainWindow>();
        window_->resize(1000, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        DesktopTest::TearDown();
    }
    std::unique_ptr<MainWindow> window_;
};

// The chart's centre in the equatorial frame against the object's place.
void ExpectCentredOn(const solar::ObjectRef& object) {
    // Builds the instant context from the main time and observer, and compares the object's
    // computed place with the view's centre to 1e-9 radians; an ASSERT failing here returns from
    // this helper only.
    astro::InstantContext context;
    solar::BodyState sun;
    ASSERT_TRUE(solar::BuildInstantContext(context, gMainTime, gMainObserver, &sun));
    const auto state = ComputeObjectState(object, context);
    ASSERT_TRUE(state);
    EXPECT_NEAR(chart::gChartView.equatorialLongitude, state->rightAscension, 1e-9);
    EXPECT_NEAR(chart::gChartView.equatorialLatitude, state->declination, 1e-9);
}

TEST_F(MainWindowTest, ADoubleClickCentresAndTrackingFollowsTheTime) {
    chart::gChartMode = chart::ChartMode::Equatorial;
    // Tells the window of the changed mode so the redraw uses the equatorial frame.
    window_->StateChanged();
    ASSERT_TRUE(window_->Chart()->RedrawNow());
    // Jupiter drawn at (300, 200): a double-click there centres on it.
    chart::gPositions = {};
    chart::gPositions.planets[4] = {300, 200};
    QTest::mouseDClick(window_->Chart(), Qt::LeftButton, {}, QPoint(300, 200));
    const solar::ObjectRef jupiter{solar::ObjectKind::Planet, 4};
    ExpectCentredOn(jupiter);
    EXPECT_EQ(window_->Information()->Object(), jupiter);

    // Tracked, it stays in the centre as the time steps on ...
    window_->TrackObject(jupiter);
    // Each step moves the instant; the tracked object's new place must again be the centre.
    for (int i = 0; i < 3; ++i) {
        window_->Time()->StepForward();
        ExpectCentredOn(jupiter);
    }
    EXPECT_EQ(window_->Tracked(), jupiter);
    // ... until the user pans the chart.
    QTest::keyClick(window_->Chart(), Qt::Key_Left);
    EXPECT_FALSE(window_->Tracked());
    const chart::ChartView panned = chart::gChartView;
    window_->Time()->StepForward();
    EXPECT_EQ(chart::gChartView, panned);
}

TEST_F(MainWindowTest, TimeFlowsAtTheChosenRateFromTheKeys) {
    TimePanel* panel = window_->Time();
    const double start = gMainTime.julianDay();
    QSignalSpy changed(panel, &TimePanel::InstantChanged);
    // L five times from real time: 1 hour per second; K plays.
    for (int i = 0; i < 5; ++i) window_->Action(QStringLiteral("flowFaster"))->trigger();
    window_->Action(QStringLiteral("flowPlay"))->trigger();
    ASSERT_TRUE(panel->Flow().Running());
    EXPECT_EQ(panel->Flow().Speed(), 3600.0);
    EXPECT_TRUE(panel->FlowTimer().isActive());
    EXPECT_LE(panel->FlowTimer().interval(), 20);  // as often as the chart can be drawn
    EXPECT_FALSE(gClock.followClock);
    // Ten seconds of the wall clock later the instant is ten hours on (the
    // flow's own wall clock started with the panel; its anchor is now).
    const double anchorWall = (start - panel->Flow().JulianDayAt(0.0)) * 86400.0 / 3600.0;
    panel->FlowTo(anchorWall + 10.0);
    EXPECT_NEAR((gMainTime.julianDay() - start) * 24.0, 10.0, 1e-6);
    EXPECT_GE(changed.count(), 1);
    // J slows down, R reverses, K stops the flow and the timer.
    window_->Action(QStringLiteral("flowSlower"))->trigger();
    // One Slower step from 3600 gives 1000.
    EXPECT_EQ(panel->Flow().Speed(), 1000.0);
    // Reverse keeps the size of the speed and flips its sign.
    window_->Action(QStringLiteral("flowReverse"))->trigger();
    EXPECT_EQ(panel->Flow().Speed(), -1000.0);
    window_->Action(QStringLiteral("flowPlay"))->trigger();
    EXPECT_FALSE(panel->Flow().Running());
    EXPECT_FALSE(panel->FlowTimer().isActive());
}

TEST_F(MainWindowTest, NightModeTurnsTheWholeWindowRed) {
    // Red only means the green and blue components are zero.
    const auto redOnly = [](const QColor& c) { return c.green() == 0 && c.blue() == 0; };
    const QColor dayText = QApplication::palette().color(QPalette::WindowText);
    window_->Action(QStringLiteral("nightMode"))->trigger();
    EXPECT_TRUE(chart::gColours.nightMode);
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
          QPalette::ButtonText, QPalette::Highlight}) {
        EXPECT_TRUE(redOnly(window_->Time()->palette().color(role))) << role;
        // The application palette is checked as well, because dialogs and menus take their colours
        // from it.
        EXPECT_TRUE(redOnly(QApplication::palette().color(role))) << role;  // dialogs, menus
    }
    // Night mode sets an application style sheet; turning it off clears it and restores the day
    // palette.
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    window_->Action(QStringLiteral("nightMode"))->trigger();
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), dayText);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(MainWindowTest, TheKeysGoBackToTheChartAfterADialog) {
    window_->activateWindow();
    // Focus is put on the place name field first, so the check below shows it moves back to the
    // chart rather than staying where it was.
    window_->Place()->findChild<QLineEdit*>(QStringLiteral("placeName"))->setFocus();
    window_->Action(QStringLiteral("preferences"))->trigger();
    auto* preferences = window_->findChild<PreferencesDialog*>(QStringLiteral("preferences"));
    ASSERT_NE(preferences, nullptr);
    preferences->close();
    // Gives the closed dialog's deferred events time to run before the focus is read.
    QTest::qWait(20);
    // The window's focus widget takes the keys once the window is active
    // (the offscreen platform activates nothing).
    ASSERT_NE(window_->focusWidget(), nullptr);
    EXPECT_EQ(window_->focusWidget(), window_->Chart())
        << window_->focusWidget()->objectName().toStdString();
}

TEST_F(MainWindowTest, SmallThingsOfTheWindow) {
    // F11 toggles full screen.
    EXPECT_TRUE(window_->Action(QStringLiteral("fullScreen"))
                    ->shortcuts()
                    .contains(QKeySequence(Qt::Key_F11)));
    // The field of view in the status bar.
    chart::gChartMode = chart::ChartMode::Equatorial;
    chart::gChartView.equatorialField = 40 * kDeg;
    ASSERT_TRUE(window_->Chart()->RedrawNow());
    auto* field = window_->findChild<QLabel*>(QStringLiteral("fieldOfView"));
    ASSERT_NE(field, nullptr);
    // A field of 40° is shown in whole degrees.
    EXPECT_EQ(field->text(), QStringLiteral("Field 40°"));
    chart::gChartView.equatorialField = 0.5 * kDeg;
    ASSERT_TRUE(window_->Chart()->RedrawNow());
    // Half a degree is shown as 0.5 × 60 = 30.0 arcminutes.
    EXPECT_EQ(field->text(), QStringLiteral("Field 30.0′"));
    // The shortcuts page lists the menus' shortcuts and the chart's keys.
    const QString page = window_->KeyboardShortcutsHtml();
    for (const char* text : {"Play / pause", "Faster", "Full screen", "Night mode", "Double-click",
                             "Drag empty sky"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    }
    // Azimuths from the north by default.
    EXPECT_TRUE(DefaultProject().display.AzimuthFromNorth);
}

TEST_F(MainWindowTest, NewAndQuitAskBeforeDiscardingChanges) {
    // Written from the current state and loaded back, so the window starts with nothing unsaved
    // and a current file.
    const auto file = config_.Write("mine.vantor", WriteProjectJson(CaptureProject()));
    ASSERT_TRUE(window_->LoadProject(file, false));
    EXPECT_FALSE(window_->HasUnsavedChanges());
    int asked = 0;
    MainWindow::UnsavedChoice answer = MainWindow::UnsavedChoice::Cancel;
    // Stands in for the dialog: counts each question and returns whatever answer holds at the
    // time.
    window_->SetUnsavedQuestion([&] {
        ++asked;
        return answer;
    });
    // No change, no question; the instant moving on is no change.
    window_->Time()->StepForward();
    window_->Action(QStringLiteral("newProject"))->trigger();
    EXPECT_EQ(asked, 0);
    // New left the defaults in force; loading again makes the file current again for the steps
    // below.
    ASSERT_TRUE(window_->LoadProject(file, false));

    // A star setting differing from the loaded project counts as unsaved.
    chart::gStars.wideFieldLimit = 3;
    EXPECT_TRUE(window_->HasUnsavedChanges());
    window_->Action(QStringLiteral("newProject"))->trigger();  // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(chart::gStars.wideFieldLimit, 3);
    // Cancel on quit makes close() return false and keeps the window visible.
    EXPECT_FALSE(window_->close());  // Quit, cancelled: the window stays
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(window_->isVisible());

    // Save writes into the loaded file, then New resets the globals: the file holds 3 and the
    // globals the default.
    answer = MainWindow::UnsavedChoice::Save;  // saved into the project, then New
    window_->Action(QStringLiteral("newProject"))->trigger();
    EXPECT_EQ(asked, 3);
    const ProjectReadResult saved = LoadProjectFile(file);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.state->stars.wideFieldLimit, 3);
    EXPECT_EQ(chart::gStars.wideFieldLimit, DefaultProject().stars.wideFieldLimit);
}

TEST_F(MainWindowTest, EachConstellationFigureHasItsCheckMark) {
    window_->Action(QStringLiteral("preferences"))->trigger();
    auto* preferences = window_->findChild<PreferencesDialog*>(QStringLiteral("preferences"));
    ASSERT_NE(preferences, nullptr);
    // There must be one check box per constellation, named figure0 onwards.
    for (int k = 0; k < chart::kConstellations; ++k) {
        ASSERT_NE(preferences->findChild<QCheckBox*>(QStringLiteral("figure%1").arg(k)), nullptr)
            << k;
    }
    auto* orion = preferences->findChild<QCheckBox*>(QStringLiteral("figure59"));
    const auto& entry = catalog::Catalogue().named.constellations[59];
    // Box 59's text starts with the catalogue's name for constellation 59, converted to UTF-8.
    EXPECT_TRUE(orion->text().startsWith(
        QString::fromStdString(catalog::CatalogueTextToUtf8(entry.nameA))));
    EXPECT_TRUE(orion->isChecked());
    // The click turns off only figure 59; its neighbour 58 stays on.
    orion->click();
    EXPECT_FALSE(chart::gConstellations.figureOn[59]);
    EXPECT_TRUE(chart::gConstellations.figureOn[58]);
}

TEST_F(MainWindowTest, TheEquatorialCentreIsEnteredInHours) {
    chart::gChartMode = chart::ChartMode::Equatorial;
    window_->StateChanged();
    window_->Action(QStringLiteral("preferences"))->trigger();
    auto* preferences = window_->findChild<PreferencesDialog*>(QStringLiteral("preferences"));
    ASSERT_NE(preferences, nullptr);
    preferences->Refresh();
    auto* centre = preferences->findChild<QDoubleSpinBox*>(QStringLiteral("centreLongitude"));
    ASSERT_NE(centre, nullptr);
    // In equatorial mode the centre's longitude is entered in hours, up to 24.
    EXPECT_EQ(centre->suffix(), QStringLiteral(" h"));
    EXPECT_EQ(centre->maximum(), 24.0);
    // 5.5 hours × 15° per hour = 82.5°.
    centre->setValue(5.5);  // 5h30m
    EXPECT_NEAR(chart::gChartView.equatorialLongitude, 82.5 * kDeg, 1e-12);
    chart::gChartMode = chart::ChartMode::Horizontal;
    // After a mode change, Refresh switches the same box to degrees.
    preferences->Refresh();
    EXPECT_EQ(centre->suffix(), QStringLiteral("°"));
}

TEST_F(MainWindowTest, ChartOnlyIsTickedExactlyWhenNoPanelIsShown) {
    QAction* chartOnly = window_->Action(QStringLiteral("backdrop"));
    // The backdrop action, the chart only, hides the panels.
    chartOnly->trigger();
    EXPECT_TRUE(chartOnly->isChecked());
    EXPECT_FALSE(window_->Time()->isVisible());
    // Showing one panel again from the Window menu: no longer the chart only.
    window_->findChild<QDockWidget*>(QStringLiteral("timeDock"))->toggleViewAction()->trigger();
    EXPECT_TRUE(window_->Time()->isVisible());
    EXPECT_FALSE(chartOnly->isChecked());
}

TEST_F(MainWindowTest, MenuHooksPlaceTheirActions) {
    auto* search = new QAction(QStringLiteral("Find…"));
    window_->AddHookAction(MainWindow::MenuHook::Search, search);
    auto* print = new QAction(QStringLiteral("Print…"));
    window_->AddHookAction(MainWindow::MenuHook::Print, print);
    // Returns the title of the first menu the action is attached to, or an empty string when it is
    // in none.
    const auto menuOf = [&](QAction* a) {
        for (QObject* o : a->associatedObjects()) {
            if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
        }
        return QString();
    };
    EXPECT_EQ(menuOf(search), QStringLiteral("&Objects"));
    EXPECT_EQ(menuOf(print), QStringLiteral("&Project"));
}

TEST_F(MainWindowTest, AMalformedProjectGivesARequesterAndTheDefaults) {
    // Set away from the default before loading, so the check below can tell that the refused file
    // puts back the defaults.
    chart::gStars.style = 4;
    const auto file = config_.Write("broken.vantor", R"({"format": "vantor-project", "version": 1,
        "chart": {"stars": {"style": 9}}})");
    // A style of 9 is refused; the single Error request names both the file and the offending
    // key's path.
    EXPECT_FALSE(window_->LoadProject(file, false));
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].title, "Error");
    EXPECT_NE(requests_[0].message.find("broken.vantor"), std::string::npos);
    EXPECT_NE(requests_[0].message.find("chart.stars.style"), std::string::npos);
    EXPECT_EQ(chart::gStars.style, DefaultProject().stars.style);
}

TEST_F(MainWindowTest, AMissingProjectIsSilentOnlyWhenAsked) {
    // With true a missing file is silent; with false it gives exactly one request.
    EXPECT_FALSE(window_->LoadProject(config_.Path() / "absent.vantor", true));
    EXPECT_TRUE(requests_.empty());
    EXPECT_FALSE(window_->LoadProject(config_.Path() / "absent.vantor", false));
    EXPECT_EQ(requests_.size(), 1u);
}

TEST_F(MainWindowTest, AProjectLoadedShowsInThePanelsAndTheChart) {
    ProjectState s = DefaultProject();
    // Saved without clock following, so the loaded instant in 1054 is not replaced by the present.
    s.clock.followClock = false;
    ASSERT_TRUE(s.time.SetDateTime(4, 7, 1054, 6, 0, 0));
    s.mode = chart::ChartMode::Equatorial;
    std::string error;
    const auto file = config_.Path() / "crab.vantor";
    ASSERT_TRUE(SaveProjectFile(file, s, error)) << error;
    ASSERT_TRUE(window_->LoadProject(file, false));
    EXPECT_EQ(gMainTime.year(), 1054);
    // The title shows the loaded file's name.
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("crab.vantor – Vantor"));
    EXPECT_TRUE(window_->Action(QStringLiteral("equatorialChart"))->isChecked());
    EXPECT_TRUE(window_->Chart()->RedrawNow());
    EXPECT_EQ(window_->Chart()->LastContext().frame, chart::ChartFrame::Equatorial);
}

TEST_F(MainWindowTest, WindowSwitchesAreKeptInTheEnvironmentVariables) {
    window_->Action(QStringLiteral("mouseCoords"))->setChecked(true);
    window_->Action(QStringLiteral("toolbar"))->setChecked(true);
    // A checked switch writes 1 into its environment variable and an unchecked one 0; the
    // toolbar's visibility follows.
    EXPECT_EQ(shell::GetEnvironmentNumber(shell::kEnvMouseCoords), 1);
    EXPECT_EQ(shell::GetEnvironmentNumber(shell::kEnvToolbar), 1);
    EXPECT_TRUE(window_->ToolBar()->isVisible());
    window_->Action(QStringLiteral("toolbar"))->setChecked(false);
    EXPECT_EQ(shell::GetEnvironmentNumber(shell::kEnvToolbar), 0);
    EXPECT_FALSE(window_->ToolBar()->isVisible());

    WindowSwitches switches;
    switches.screenbar = true;
    switches.backdrop = true;
    // Switches not set in the struct keep their default of false, so mouse coordinates are
    // unticked; backdrop hides the time panel.
    window_->ApplyWindowSwitches(switches);
    EXPECT_TRUE(window_->ScreenBar()->isVisible());
    EXPECT_FALSE(window_->Time()->isVisible());  // the chart fills the window
    EXPECT_FALSE(window_->Action(QStringLiteral("mouseCoords"))->isChecked());
}

TEST_F(MainWindowTest, ClosingSavesTheDefaultProject) {
    chart::gStars.wideFieldLimit = 7;
    // Closing writes the current state to the default project path, which is read back here.
    window_->close();
    const ProjectReadResult saved = LoadProjectFile(DefaultProjectPath());
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.state->stars.wideFieldLimit, 7);
}

TEST_F(MainWindowTest, IdentifyingAnObjectShowsItInTheInformationPanel) {
    // The information dock stays hidden until an object is shown.
    EXPECT_FALSE(window_->InformationDock()->isVisible());
    window_->ShowObjectInformation({solar::ObjectKind::Planet, 4});
    EXPECT_TRUE(window_->InformationDock()->isVisible());
    const QString text = window_->Information()->Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Jupiter"))) << text.toStdString();
    for (const char* line : {"Right ascension", "Altitude", "Magnitude", "Illuminated fraction",
                             "Apparent diameter", "Elongation", "Distance from the Sun"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    }
    // One panel: the next object replaces the first, no window is opened.
    window_->ShowObjectInformation({solar::ObjectKind::Sun, 0});
    EXPECT_TRUE(window_->Information()->Text().startsWith(QStringLiteral("Sun")));
    EXPECT_EQ(window_->LastInfoWindow(), nullptr);
    // A double-click on the text opens it in a window of its own, which
    // closes itself and is disposed of by the event loop.
    window_->OpenInformationWindow(*window_->Information()->Object());
    InfoWindow* info = window_->LastInfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Sun"));
    info->close();
    // The closed window deletes itself later; running the deferred deletions lets the main window
    // see it gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window_->LastInfoWindow(), nullptr);
    // Esc closes the panel and the keys go back to the chart.
    window_->Action(QStringLiteral("stopRedraw"))->trigger();
    EXPECT_FALSE(window_->InformationDock()->isVisible());
}

TEST_F(MainWindowTest, AClickedStarShowsItsStarNumberWithTheCatalogueData) {
    // Hit-testing gives the star's cache index, StarNumber - 1; star 1 of
    // the small catalogue is the named star Sirius.
    ASSERT_TRUE(window_->Chart()->RedrawNow());
    chart::gPositions = {};
    chart::gPositions.ResetStars(10);
    chart::gPositions.SetStar(0, {120, 80}, 1);
    // One pixel from star slot 0 still hits it; the reported index is one more than the slot.
    QTest::mouseClick(window_->Chart(), Qt::LeftButton, {}, QPoint(121, 80));
    ASSERT_TRUE(window_->Information()->Object());
    EXPECT_EQ(window_->Information()->Object()->kind, solar::ObjectKind::Star);
    EXPECT_EQ(window_->Information()->Object()->index, 1);
    const QString text = window_->Information()->Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sirius"))) << text.toStdString();
    for (const char* line : {"Declination", "Magnitude", "Constellation", "Proper motion",
                             "Catalogue number", "Equinox", "Dog Star"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    }
}

TEST_F(MainWindowTest, PreferencesChangeTheSettingsAtOnce) {
    window_->Action(QStringLiteral("preferences"))->trigger();
    auto* preferences = window_->findChild<PreferencesDialog*>(QStringLiteral("preferences"));
    ASSERT_NE(preferences, nullptr);
    QSignalSpy changed(preferences, &PreferencesDialog::SettingsChanged);
    // Finds a check box by its visible text, or nullptr when none has it.
    const auto check = [&](const QString& text) {
        for (QCheckBox* box : preferences->findChildren<QCheckBox*>()) {
            if (box->text() == text) return box;
        }
        return static_cast<QCheckBox*>(nullptr);
    };
    ASSERT_NE(check("Night mode (red only)"), nullptr);
    check("Night mode (red only)")->click();
    EXPECT_TRUE(chart::gColours.nightMode);
    EXPECT_TRUE(window_->Action(QStringLiteral("nightMode"))->isChecked());
    check("Refraction")->click();
    EXPECT_FALSE(astro::gCorrections.ApplyRefraction);
    // Two clicks, two SettingsChanged signals.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(window_->Chart()->RedrawPending());
    // A change made elsewhere shows when the window looks again.
    chart::gOrientation.mirrorLeftRight = true;
    // A change made to the globals directly shows after Refresh, which updates the box without
    // emitting SettingsChanged, so the count stays 2.
    preferences->Refresh();
    EXPECT_TRUE(check("Mirror left and right")->isChecked());
    EXPECT_EQ(changed.count(), 2);
}

// The minor bodies' page: the chart's limit at once, a download address
// only when it is one (a refused text shows the address in force again).
TEST_F(MainWindowTest, PreferencesShowTheMinorBodiesAndTheirDownloadAddresses) {
    window_->Action(QStringLiteral("preferences"))->trigger();
    auto* preferences = window_->findChild<PreferencesDialog*>(QStringLiteral("preferences"));
    ASSERT_NE(preferences, nullptr);
    auto* limit = preferences->findChild<QDoubleSpinBox*>(QStringLiteral("minorMagnitudeLimit"));
    ASSERT_NE(limit, nullptr);
    // The limit reaches the chart's settings at once and queues a redraw.
    limit->setValue(14.5);
    EXPECT_EQ(chart::gMinorBodies.magnitudeLimit, 14.5);
    EXPECT_TRUE(window_->Chart()->RedrawPending());

    auto* comets = preferences->findChild<QLineEdit*>(QStringLiteral("cometElementsUrl"));
    ASSERT_NE(comets, nullptr);
    EXPECT_EQ(comets->text().toStdString(), minor::gDownloads.cometElementsUrl);
    const std::string before = minor::gDownloads.cometElementsUrl;
    // A file address is not accepted: both the setting and the field go back to the address in
    // force.
    comets->setText(QStringLiteral("file:///etc/passwd"));
    emit comets->editingFinished();
    EXPECT_EQ(minor::gDownloads.cometElementsUrl, before);
    EXPECT_EQ(comets->text().toStdString(), before);
    // Surrounding spaces are trimmed and an http address is accepted.
    comets->setText(QStringLiteral("  http://127.0.0.1:8080/Soft00Cmt.txt "));
    emit comets->editingFinished();
    EXPECT_EQ(minor::gDownloads.cometElementsUrl, "http://127.0.0.1:8080/Soft00Cmt.txt");
    // Both go with the project.
    const ProjectState saved = CaptureProject();
    EXPECT_EQ(saved.minorBodies.magnitudeLimit, 14.5);
    EXPECT_EQ(saved.downloads.cometElementsUrl, "http://127.0.0.1:8080/Soft00Cmt.txt");
}

TEST_F(MainWindowTest, TheTimePanelStepsAndFollowsTheClock) {
    TimePanel* panel = window_->Time();
    // SetNow turns clock following on and starts the auto-update timer, whose interval is
    // autoUpdateMinutes × 60000 ms.
    panel->SetNow();
    EXPECT_TRUE(gClock.followClock);
    EXPECT_TRUE(panel->AutoUpdateTimer().isActive());
    EXPECT_EQ(panel->AutoUpdateTimer().interval(), gClock.autoUpdateMinutes * 60000);
    const double before = gMainTime.julianDay();
    gClock.stepCount = 2;
    gClock.stepUnit = static_cast<int>(StepUnit::Hours);
    // Two steps of an hour move the instant 2/24 of a day, and stepping turns clock following off
    // and stops the timer.
    panel->StepForward();
    EXPECT_NEAR(gMainTime.julianDay() - before, 2.0 / 24, 1e-9);
    EXPECT_FALSE(gClock.followClock);
    EXPECT_FALSE(panel->AutoUpdateTimer().isActive());
}

}  // namespace
}  // namespace vantor::gui
