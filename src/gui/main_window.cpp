/*
 * Builds the main window: the chart with a hidden screen bar above it, the time, place and
 * navigation docks on the right, the information dock on the left, and the menus, tool bar and
 * status bar. StateChanged realigns panels, menu checks and night mode with the global state and
 * asks for a redraw. InstantOrPlaceChanged also re-centres a tracked object and throttles the text
 * refreshes. Unsaved changes are found by comparing JSON snapshots of the settings without the
 * instant. Closing waits for a running redraw, may ask about a changed project, then saves the
 * default project and window geometry once.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include <nlohmann/json.hpp>
#include "astro/angles.h"
#include "catalog/deep_sky_edit.h"
#include "chart/navigation.h"
#include "chart/positions.h"
#include "chart/settings.h"
#include "gui/calendar_window.h"
#include "gui/chart_widget.h"
#include "gui/close_approach_window.h"
#include "gui/deep_sky_editor.h"
#include "gui/eclipse_map_window.h"
#include "gui/info_window.h"
#include "gui/minor_install_dialog.h"
#include "gui/navigation_pad.h"
#include "gui/object_info.h"
#include "gui/orbit_database_window.h"
#include "gui/place_panel.h"
#include "gui/places_window.h"
#include "gui/preferences_dialog.h"
#include "gui/project.h"
#include "gui/qt_requester.h"
#include "gui/screen_mode_dialog.h"
#include "gui/search_window.h"
#include "gui/time_panel.h"
#include "shell/data_file.h"
#include "shell/environment.h"
#include "shell/error_reporters.h"
#include "shell/requester.h"
#include "solar/instant_context.h"

namespace vantor::gui {
namespace {

// window.ini sits next to the default project. Without a default project path the result is empty,
// and both RestoreWindowPosition and SaveWindowState do nothing.
QString WindowSettingsPath() {
    const std::filesystem::path project = DefaultProjectPath();
    if (project.empty()) return {};
    return QString::fromStdString((project.parent_path() / "window.ini").string());
}

QString ProjectFilter() {
    // The pattern is built from kProjectExtension, so the dialog filter always matches the
    // extension SaveProjectAs appends.
    return QObject::tr("Vantor projects (*%1);;All files (*)")
        .arg(QString::fromUtf8(kProjectExtension.data(), kProjectExtension.size()));
}

// Red on black for every window of the program, kept dim so that the eyes
// stay adapted to the dark.
QPalette NightPalette() {
    QPalette p;
    const QColor text(215, 0, 0), dim(120, 0, 0), window(22, 0, 0), base(12, 0, 0),
        button(40, 0, 0), highlight(110, 0, 0);
    // Only the Active and Inactive groups get the full set of roles. The Disabled group gets the
    // dim text roles and the three background roles below.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, QColor(255, 0, 0));
        p.setColor(group, QPalette::Highlight, highlight);
        p.setColor(group, QPalette::HighlightedText, QColor(255, 0, 0));
        p.setColor(group, QPalette::ToolTipBase, window);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, dim);
        p.setColor(group, QPalette::Link, QColor(240, 0, 0));
        p.setColor(group, QPalette::LinkVisited, QColor(170, 0, 0));
        p.setColor(group, QPalette::Light, QColor(70, 0, 0));
        p.setColor(group, QPalette::Midlight, QColor(55, 0, 0));
        p.setColor(group, QPalette::Mid, QColor(35, 0, 0));
        p.setColor(group, QPalette::Dark, QColor(18, 0, 0));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    p.setColor(QPalette::Disabled, QPalette::Text, dim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, dim);
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Button, button);
    return p;
}

// What the palette does not reach: menu and tool-tip frames, the headers of
// the docks.
constexpr const char* kNightStyleSheet =
    "QToolTip { color: rgb(215,0,0); background: rgb(22,0,0); border: 1px solid rgb(90,0,0); }"
    "QMenu { border: 1px solid rgb(90,0,0); }"
    "QDockWidget::title { background: rgb(35,0,0); }";

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    chart_ = new ChartWidget(this);
    // The screen bar must exist before the layout adds it above the chart.
    BuildScreenBar();
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(screenBar_);
    layout->addWidget(chart_, 1);
    setCentralWidget(centre);
    // BuildDocks must run before BuildMenus: the menus use infoDock_'s toggle action, the docks_
    // list, and timePanel_'s slots.
    BuildDocks();
    BuildMenus();

    pointerText_ = new QLabel(this);
    pointerText_->setObjectName(QStringLiteral("pointerCoordinates"));
    redrawText_ = new QLabel(this);
    redrawText_->setObjectName(QStringLiteral("redrawTime"));
    fieldText_ = new QLabel(this);
    fieldText_->setObjectName(QStringLiteral("fieldOfView"));
    // The pointer coordinates stretch over the free width; the field and redraw texts are
    // permanent and sit at the right.
    statusBar()->addWidget(pointerText_, 1);
    statusBar()->addPermanentWidget(fieldText_);
    statusBar()->addPermanentWidget(redrawText_);
    // Keys go back to the chart when a dialog or menu of the program closes.
    qApp->installEventFilter(this);

    connect(chart_, &ChartWidget::PointerMoved, pointerText_, &QLabel::setText);
    connect(chart_, &ChartWidget::Redrawn, this, [this](double ms, bool complete) {
        UpdateFieldText();
        // The redraw time is shown with one decimal, for example "Redrawn in 37.4 ms"; an
        // interrupted redraw only says it stopped.
        redrawText_->setText(complete ? tr("Redrawn in %1 ms").arg(ms, 0, 'f', 1)
                                      : tr("Redraw stopped"));
    });
    // Hit-testing names a star by its place in the position cache,
    // StarNumber - 1; everything else wants the StarNumber.
    const auto named = [](solar::ObjectRef object) {
        // A negative index, such as a miss, passes through unchanged. The lambda works on its own
        // copy of the object.
        if (object.kind == solar::ObjectKind::Star && object.index >= 0) ++object.index;
        return object;
    };
    connect(chart_, &ChartWidget::ObjectIdentified, this,
            [this, named](solar::ObjectRef object) { ShowObjectInformation(named(object)); });
    connect(chart_, &ChartWidget::CentreRequested, this, [this, named](solar::ObjectRef object) {
        CentreOnObject(named(object));
        // A double-click both centres on the object and shows it in the information panel.
        ShowObjectInformation(named(object));
    });
    connect(
        chart_, &ChartWidget::ContextMenuRequested, this,
        [this, named](solar::ObjectRef object, QPoint at) { ShowObjectMenu(named(object), at); });
    // Panning ends tracking; otherwise the next instant change would pull the view back to the
    // tracked object.
    connect(chart_, &ChartWidget::Panned, this, &MainWindow::StopTracking);
    // The texts follow the instant, a few times a second at most.
    infoRefresh_.setSingleShot(true);
    infoRefresh_.setInterval(200);
    // The timer is single-shot and only started when idle (see InstantOrPlaceChanged). A burst of
    // changes therefore gives one refresh, 200 ms after its first change.
    connect(&infoRefresh_, &QTimer::timeout, this, [this] {
        infoPanel_->Refresh();
        for (const QPointer<InfoWindow>& w : infoWindows_) {
            // Closed windows delete themselves, so entries may be null and are skipped.
            if (w) w->Refresh();
        }
    });
    connect(chart_, &ChartWidget::RedrawFailed, this,
            [this](const QString& reason) { statusBar()->showMessage(reason, 10000); });
    connect(chart_, &ChartWidget::ViewChanged, this, [this] {
        if (preferences_) preferences_->Refresh();
    });
    connect(chart_, &ChartWidget::RedrawFinished, this, [this] {
        // closeEvent sets the flag when it had to stop a redraw first. The flag is cleared before
        // close(), so the repeated close event goes through normally.
        if (closeWhenRedrawn_) {
            closeWhenRedrawn_ = false;
            close();
        }
    });
    UpdateTitle();
    UpdateScreenBar();
    MarkSaved();
}

MainWindow::~MainWindow() {
    // Restores the day palette and clears the style sheet, so the application-wide night look does
    // not outlive the window.
    ApplyNightMode(false);
}

InfoWindow* MainWindow::LastInfoWindow() const {
    return lastInfo_.data();
}

void MainWindow::BuildScreenBar() {
    screenBar_ = new QWidget(this);
    screenBar_->setObjectName(QStringLiteral("screenBar"));
    auto* row = new QHBoxLayout(screenBar_);
    row->setContentsMargins(8, 2, 8, 2);
    screenBarText_ = new QLabel(screenBar_);
    row->addWidget(screenBarText_, 1);
    // Hidden until the screen bar switch turns it on.
    screenBar_->setVisible(false);
}

void MainWindow::BuildDocks() {
    timePanel_ = new TimePanel(this);
    placePanel_ = new PlacePanel(this);
    pad_ = new NavigationPad(this);
    // Every dock made through this lambda goes into docks_, which the "Chart only" switch and the
    // Window menu walk. The information dock is built separately and is not in that list, so
    // "Chart only" neither hides it nor counts it.
    const auto dock = [this](QWidget* panel, const QString& title, const QString& name) {
        auto* d = new QDockWidget(title, this);
        d->setObjectName(name);
        d->setWidget(panel);
        d->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                       QDockWidget::DockWidgetClosable);
        addDockWidget(Qt::RightDockWidgetArea, d);
        docks_.push_back(d);
        return d;
    };
    dock(timePanel_, tr("Time"), QStringLiteral("timeDock"));
    dock(placePanel_, tr("Place"), QStringLiteral("placeDock"));
    dock(pad_, tr("Navigation"), QStringLiteral("navigationDock"));

    // The information panel, left of the chart; shown by the first object
    // picked, closed by Esc.
    infoPanel_ = new InfoPanel(this);
    infoDock_ = new QDockWidget(tr("Information"), this);
    infoDock_->setObjectName(QStringLiteral("infoDock"));
    infoDock_->setWidget(infoPanel_);
    infoDock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                           QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::LeftDockWidgetArea, infoDock_);
    // Stays hidden until ShowObjectInformation shows it for the first picked object.
    infoDock_->hide();
    connect(infoPanel_, &InfoPanel::WindowRequested, this, &MainWindow::OpenInformationWindow);
    connect(infoPanel_, &InfoPanel::CloseRequested, this, [this] {
        infoDock_->hide();
        // Focus goes back to the chart so that its keys work again at once.
        chart_->setFocus();
    });

    connect(timePanel_, &TimePanel::InstantChanged, this, &MainWindow::InstantOrPlaceChanged);
    // A place may bring its zone: every panel shows the change.
    connect(placePanel_, &PlacePanel::PlaceChanged, this, [this] {
        StateChanged();
        InstantOrPlaceChanged();
    });
    connect(pad_, &NavigationPad::Navigate, chart_, &ChartWidget::Navigate);
    connect(pad_, &NavigationPad::ResetView, chart_, &ChartWidget::ResetView);
}

QAction* MainWindow::AddAction(QMenu* menu, const QString& name, const QString& text,
                               const QKeySequence& shortcut) {
    // The object name is what Action() later finds with findChild. An empty sequence leaves the
    // action without a shortcut.
    auto* action = menu->addAction(text);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* MainWindow::Action(const QString& name) const {
    // Searches this window's children by object name and returns null for an unknown name. Callers
    // use the result without a check, so every name passed here must have been given to AddAction.
    return findChild<QAction*>(name);
}

void MainWindow::BuildMenus() {
    QMenu* project = menuBar()->addMenu(tr("&Project"));
    connect(AddAction(project, "newProject", tr("&New"), QKeySequence::New), &QAction::triggered,
            this, &MainWindow::NewProject);
    connect(AddAction(project, "openProject", tr("&Open…"), QKeySequence::Open),
            &QAction::triggered, this, &MainWindow::OpenProject);
    connect(AddAction(project, "saveProject", tr("&Save"), QKeySequence::Save), &QAction::triggered,
            this, [this] {
                // Until the project has a file, Save behaves as "Save as".
                if (projectFile_.empty()) {
                    SaveProjectAs();
                } else {
                    SaveProject(projectFile_);
                }
            });
    connect(AddAction(project, "saveProjectAs", tr("Save &as…"), QKeySequence::SaveAs),
            &QAction::triggered, this, &MainWindow::SaveProjectAs);
    project->addSeparator();
    // Invisible anchors mark where AddHookAction inserts actions added later from outside this
    // file.
    AddHookAnchor(project, MenuHook::SavePicture);
    AddHookAnchor(project, MenuHook::Print);
    connect(AddAction(project, "preferences", tr("&Preferences…"), QKeySequence(tr("Ctrl+,"))),
            &QAction::triggered, this, &MainWindow::ShowPreferences);
    project->addSeparator();
    QAction* quit = AddAction(project, "quit", tr("&Quit"), QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &MainWindow::close);

    QMenu* chartMenu = menuBar()->addMenu(tr("&Chart"));
    connect(AddAction(chartMenu, "redraw", tr("&Redraw"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, chart_, &ChartWidget::RequestRedraw);
    QAction* stop = AddAction(chartMenu, "stopRedraw", tr("&Stop redraw"));
    // Esc is a window-wide shortcut handled by EscapePressed. It stops a running redraw, or
    // otherwise hides the docked information panel.
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    stop->setShortcutContext(Qt::WindowShortcut);
    connect(stop, &QAction::triggered, this, &MainWindow::EscapePressed);
    chartMenu->addSeparator();
    const struct {
        const char* name;
        const char* text;
        chart::ChartMode mode;
        const char* keys;
    } modes[] = {
        {"equatorialChart", "&Equatorial", chart::ChartMode::Equatorial, "Ctrl+1"},
        {"horizontalChart", "&Horizontal", chart::ChartMode::Horizontal, "Ctrl+2"},
        {"solarSystemView", "S&olar system", chart::ChartMode::SolarSystem, "Ctrl+3"},
    };
    // A QActionGroup is exclusive by default, so exactly one chart mode shows as checked.
    auto* modeGroup = new QActionGroup(this);
    for (const auto& m : modes) {
        QAction* a = AddAction(chartMenu, m.name, tr(m.text), QKeySequence(tr(m.keys)));
        a->setCheckable(true);
        // The initial check follows the global mode as it is when the menus are built.
        a->setChecked(chart::gChartMode == m.mode);
        modeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, mode = m.mode] {
            chart::gChartMode = mode;
            // The mode is set on triggered, not toggled. The setChecked calls in StateChanged
            // therefore cannot run this handler again.
            StateChanged();
        });
    }
    chartMenu->addSeparator();
    connect(AddAction(chartMenu, "zoomIn", tr("Zoom &in"), QKeySequence::ZoomIn),
            &QAction::triggered, this, [this] { chart_->Navigate(chart::kNavigateZoomIn); });
    connect(AddAction(chartMenu, "zoomOut", tr("Zoom &out"), QKeySequence::ZoomOut),
            &QAction::triggered, this, [this] { chart_->Navigate(chart::kNavigateZoomOut); });
    connect(AddAction(chartMenu, "resetView", tr("Re&set view"), QKeySequence(tr("Ctrl+0"))),
            &QAction::triggered, chart_, &ChartWidget::ResetView);
    chartMenu->addSeparator();
    connect(AddAction(chartMenu, "orbitDatabase", tr("&Orbit database…")), &QAction::triggered,
            this, [this] { ShowOrbitDatabaseWindow(this, [this] { chart_->RequestRedraw(); }); });
    connect(AddAction(chartMenu, "installAsteroids", tr("Install &asteroid catalogue…")),
            &QAction::triggered, this,
            [this] { StartAsteroidInstallation(this, [this] { chart_->RequestRedraw(); }); });
    QAction* night =
        AddAction(chartMenu, "nightMode", tr("&Night mode"), QKeySequence(tr("Ctrl+Shift+N")));
    night->setCheckable(true);
    // The palette is applied first. The early return matters when StateChanged or the preferences
    // set the check: the global already matches, so this does not call StateChanged again.
    connect(night, &QAction::toggled, this, [this](bool on) {
        ApplyNightMode(on);
        if (chart::gColours.nightMode == on) return;
        chart::gColours.nightMode = on;
        StateChanged();
    });

    QMenu* objects = menuBar()->addMenu(tr("&Objects"));
    AddHookAnchor(objects, MenuHook::Search);
    connect(AddAction(objects, "findObject", tr("&Find object…"), QKeySequence::Find),
            &QAction::triggered, this, &MainWindow::ShowSearchWindow);
    connect(AddAction(objects, "deepSkyEditor", tr("&Deep-sky catalogue…")), &QAction::triggered,
            this, &MainWindow::ShowDeepSkyEditor);
    connect(AddAction(objects, "centreOnPicked", tr("&Centre on the picked object"),
                      QKeySequence(tr("Ctrl+E"))),
            &QAction::triggered, this, [this] {
                // Does nothing until an object has been picked into the panel.
                if (const auto o = infoPanel_->Object()) CentreOnObject(*o);
            });
    connect(AddAction(objects, "trackPicked", tr("&Track the picked object"),
                      QKeySequence(tr("Ctrl+Shift+T"))),
            &QAction::triggered, this, [this] {
                if (const auto o = infoPanel_->Object()) TrackObject(*o);
            });
    connect(AddAction(objects, "stopTracking", tr("&Stop tracking")), &QAction::triggered, this,
            &MainWindow::StopTracking);
    objects->addSeparator();
    // The dock's own toggle action keeps its check in step with the dock's visibility.
    QAction* information = infoDock_->toggleViewAction();
    information->setObjectName(QStringLiteral("informationPanel"));
    information->setText(tr("&Information panel"));
    information->setShortcut(QKeySequence(tr("Ctrl+I")));
    objects->addAction(information);
    AddHookAnchor(objects, MenuHook::Table);

    QMenu* time = menuBar()->addMenu(tr("&Time"));
    connect(AddAction(time, "now", tr("&Now"), QKeySequence(tr("Ctrl+T"))), &QAction::triggered,
            timePanel_, &TimePanel::SetNow);
    connect(AddAction(time, "stepForward", tr("Step &forward"), QKeySequence(tr("Ctrl+]"))),
            &QAction::triggered, timePanel_, &TimePanel::StepForward);
    connect(AddAction(time, "stepBackward", tr("Step &back"), QKeySequence(tr("Ctrl+["))),
            &QAction::triggered, timePanel_, &TimePanel::StepBackward);
    time->addSeparator();
    QAction* play = AddAction(time, "flowPlay", tr("&Play / pause"));
    // Two shortcuts, K and Space, for the same action.
    play->setShortcuts({QKeySequence(Qt::Key_K), QKeySequence(Qt::Key_Space)});
    connect(play, &QAction::triggered, timePanel_, &TimePanel::TogglePlay);
    connect(AddAction(time, "flowFaster", tr("&Faster"), QKeySequence(Qt::Key_L)),
            &QAction::triggered, timePanel_, &TimePanel::Faster);
    connect(AddAction(time, "flowSlower", tr("S&lower"), QKeySequence(Qt::Key_J)),
            &QAction::triggered, timePanel_, &TimePanel::Slower);
    connect(AddAction(time, "flowReverse", tr("&Reverse"), QKeySequence(Qt::Key_R)),
            &QAction::triggered, timePanel_, &TimePanel::Reverse);
    connect(AddAction(time, "flowRealTime", tr("Real &time"), QKeySequence(tr("Shift+K"))),
            &QAction::triggered, timePanel_, &TimePanel::RealTime);
    time->addSeparator();
    connect(AddAction(time, "calendar", tr("&Calendar of events…"), QKeySequence(tr("Ctrl+K"))),
            &QAction::triggered, this,
            [this] { (new CalendarWindow([this] { StateChanged(); }, this))->show(); });
    connect(AddAction(time, "eclipseMap", tr("Solar &eclipse map…")), &QAction::triggered, this,
            [this] { (new EclipseMapWindow([this] { StateChanged(); }, this))->show(); });
    connect(AddAction(time, "closeApproaches", tr("Close &approaches…")), &QAction::triggered, this,
            [this] { (new CloseApproachWindow([this] { StateChanged(); }, this))->show(); });
    AddHookAnchor(time, MenuHook::Calendar);
    AddHookAnchor(time, MenuHook::Eclipses);

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    // Each row gives the action name, the menu text, the environment variable that stores the
    // switch for the next start, and a shortcut. An empty shortcut string gives none.
    const struct {
        const char* name;
        const char* text;
        std::string_view variable;
        const char* keys;
    } switches[] = {
        {"toolbar", "&Tool bar", shell::kEnvToolbar, ""},
        {"screenbar", "Sc&reen bar", shell::kEnvScreenbar, ""},
        {"backdrop", "&Chart only", shell::kEnvBackdrop, "Ctrl+B"},
        {"mouseCoords", "&Pointer coordinates", shell::kEnvMouseCoords, "Ctrl+M"},
    };
    for (const auto& s : switches) {
        QAction* a = AddAction(window, s.name, tr(s.text),
                               *s.keys ? QKeySequence(tr(s.keys)) : QKeySequence());
        a->setCheckable(true);
        connect(a, &QAction::toggled, this,
                [this, variable = s.variable](bool on) { SetSwitch(variable, on); });
    }
    window->addSeparator();
    connect(AddAction(window, "windowSize", tr("Window &size…")), &QAction::triggered, this,
            &MainWindow::ChooseWindowSize);
    QAction* fullScreen = AddAction(window, "fullScreen", tr("&Full screen"));
    fullScreen->setShortcuts({QKeySequence(Qt::Key_F11), QKeySequence(QKeySequence::FullScreen)});
    fullScreen->setCheckable(true);
    connect(fullScreen, &QAction::toggled, this, [this](bool on) {
        // Only acts when the state differs. The XOR flips the full-screen bit and keeps the other
        // state bits.
        if (on != isFullScreen()) setWindowState(windowState() ^ Qt::WindowFullScreen);
    });
    connect(AddAction(window, "places", tr("P&laces…"), QKeySequence(tr("Ctrl+L"))),
            &QAction::triggered, this, [this] {
                // A single places window is reused. The connection is made only when it is
                // created, so PlaceUsed never runs StateChanged twice.
                auto* places = findChild<PlacesWindow*>();
                if (!places) {
                    places = new PlacesWindow(this);
                    connect(places, &PlacesWindow::PlaceUsed, this, &MainWindow::StateChanged);
                }
                places->show();
                places->raise();
                places->activateWindow();
            });
    window->addSeparator();
    for (QDockWidget* d : docks_) {
        window->addAction(d->toggleViewAction());
        // "Chart only" is ticked exactly when no panel is shown.
        connect(d, &QDockWidget::visibilityChanged, this, [this] {
            if (!isVisible() || isMinimized()) return;
            const bool none = std::none_of(docks_.begin(), docks_.end(), [](QDockWidget* dock) {
                return dock->isVisibleTo(dock->parentWidget());
            });
            if (gWindowSwitches.backdrop == none) return;
            gWindowSwitches.backdrop = none;
            const QSignalBlocker block(Action(QStringLiteral("backdrop")));
            Action(QStringLiteral("backdrop"))->setChecked(none);
        });
    }
    AddHookAnchor(window, MenuHook::Places);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    connect(AddAction(help, "keyboardShortcuts", tr("&Keyboard shortcuts"),
                      QKeySequence(QKeySequence::HelpContents)),
            &QAction::triggered, this, &MainWindow::ShowKeyboardShortcuts);
    connect(AddAction(help, "about", tr("&About Vantor")), &QAction::triggered, this, [this] {
        QMessageBox::about(this, tr("About Vantor"),
                           tr("<b>Vantor</b> 0.1.0<br>A planetarium and astronomical almanac."
                              "<br><br>Licensed under the GNU GPL, version 3 or later."));
    });

    toolBar_ = addToolBar(tr("Tool bar"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    // The tool bar's own toggle action is hidden, so only the "Tool bar" switch shows or hides it.
    toolBar_->toggleViewAction()->setVisible(false);
    for (const char* name :
         {"openProject", "saveProject", "redraw", "stopRedraw", "zoomIn", "zoomOut", "resetView",
          "now", "stepBackward", "stepForward", "nightMode", "preferences"}) {
        // Each name must match an action made above, because Action() returns null for unknown
        // names.
        toolBar_->addAction(Action(QString::fromLatin1(name)));
    }
    toolBar_->setVisible(false);
}

void MainWindow::SetSwitch(std::string_view variable, bool on) {
    if (variable == shell::kEnvToolbar) {
        gWindowSwitches.toolbar = on;
        toolBar_->setVisible(on);
    } else if (variable == shell::kEnvScreenbar) {
        gWindowSwitches.screenbar = on;
        screenBar_->setVisible(on);
    } else if (variable == shell::kEnvBackdrop) {
        gWindowSwitches.backdrop = on;
        for (QDockWidget* d : docks_) d->setVisible(!on);
    } else if (variable == shell::kEnvMouseCoords) {
        gWindowSwitches.mouseCoords = on;
        chart_->SetPointerCoordinates(on);
        if (!on) pointerText_->clear();
    }
    // The switch is kept for the next start; an absent variable means off.
    const std::optional<int> stored = shell::GetEnvironmentNumber(variable);
    // Nothing is written when the stored value already matches: "1" and on, "0" and off, or an
    // absent variable and off. An absent variable with on writes "1".
    if (stored ? (*stored != 0) == on : !on) return;
    // A failed write is reported, but the switch stays in force for this session.
    if (!shell::SetEnvironmentVariable(variable, on ? "1" : "0")) shell::ReportDosError();
}

void MainWindow::ApplyWindowSwitches(const WindowSwitches& switches) {
    const struct {
        const char* action;
        bool on;
    } items[] = {{"toolbar", switches.toolbar},
                 {"screenbar", switches.screenbar},
                 {"backdrop", switches.backdrop},
                 {"mouseCoords", switches.mouseCoords}};
    for (const auto& item : items) {
        // Each listed name must match an action made in BuildMenus.
        QAction* a = Action(QString::fromLatin1(item.action));
        a->setChecked(item.on);
        // Unchanged actions emit nothing: put the switch into force anyway.
        a->toggled(item.on);
    }
}

void MainWindow::ApplyScreenMode(const shell::ScreenMode& mode) {
    if (mode.fullscreen) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        resize(mode.width, mode.height);
        if (const QScreen* s = screen()) {
            const QRect free = s->availableGeometry();
            // Centres the window on the free area. For example, an 800×600 window on a 1920×1080
            // area at the origin moves to (559, 239).
            move(free.center() - QPoint(mode.width / 2, mode.height / 2));
        }
    }
    // A saved geometry for the same screen mode then overrides the size and place just set.
    RestoreWindowPosition();
    // The full-screen action's handler does nothing when the state already matches, so this only
    // syncs the check.
    Action(QStringLiteral("fullScreen"))->setChecked(mode.fullscreen);
}

void MainWindow::RestoreWindowPosition() {
    const QString path = WindowSettingsPath();
    if (path.isEmpty()) return;
    // Only a regular file of a few kilobytes is read (a FIFO would block).
    std::string reason;
    if (!shell::OpenDataFile(path.toStdString(), 1 << 20, reason)) return;
    QSettings settings(path, QSettings::IniFormat);
    // The remembered geometry belongs to the window size it was saved with;
    // a new size chosen since then wins.
    const QString mode =
        QString::fromStdString(shell::GetEnvironmentVariable(shell::kEnvScreenmode).value_or(""));
    // No geometry or dock state is restored from a file saved under another screen mode.
    if (settings.value("window/screenmode").toString() != mode) return;
    const QByteArray geometry = settings.value("window/geometry").toByteArray();
    // Empty entries, for example in a new file, leave the current geometry and dock layout as they
    // are.
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    const QByteArray state = settings.value("window/state").toByteArray();
    if (!state.isEmpty()) restoreState(state);
}

void MainWindow::SaveWindowState() {
    const QString path = WindowSettingsPath();
    if (path.isEmpty()) return;
    QSettings settings(path, QSettings::IniFormat);
    // The screen mode is stored next to the geometry so that RestoreWindowPosition can tell
    // whether the geometry still applies.
    settings.setValue(
        "window/screenmode",
        QString::fromStdString(shell::GetEnvironmentVariable(shell::kEnvScreenmode).value_or("")));
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("window/state", saveState());
}

void MainWindow::ChooseWindowSize() {
    const QScreen* s = screen();
    // Without a screen the dialog offers a 1024×768 area.
    const QRect free = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    const shell::ScreenMode current{width(), height(), isFullScreen()};
    const auto chosen = AskScreenMode(current, free.width(), free.height(), this);
    if (!chosen) return;
    if (!shell::SetEnvironmentVariable(shell::kEnvScreenmode, shell::FormatScreenMode(*chosen)))
        shell::ReportDosError();
    if (chosen->fullscreen) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        // Maximised is cleared as well, or the resize would have no effect on a maximised window.
        setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
        resize(chosen->width, chosen->height);
    }
    Action(QStringLiteral("fullScreen"))->setChecked(chosen->fullscreen);
}

void MainWindow::UpdateScreenBar() {
    const astro::CivilTime& t = gMainTime;
    // The sign is chosen separately and the absolute value is printed with up to four significant
    // digits. For example, zone −5.5 gives "UTC−5.5" and zone 0 gives "UTC+0".
    const QString zone = QStringLiteral("UTC%1%2")
                             .arg(t.zone() < 0 ? QStringLiteral("−") : QStringLiteral("+"))
                             .arg(std::fabs(t.zone()), 0, 'g', 4);
    screenBarText_->setText(
        tr("%1-%2-%3  %4:%5:%6 %7   %8  %9  %10")
            .arg(t.year())
            .arg(t.month(), 2, 10, QLatin1Char('0'))
            .arg(t.day(), 2, 10, QLatin1Char('0'))
            .arg(t.hours(), 2, 10, QLatin1Char('0'))
            .arg(t.minutes(), 2, 10, QLatin1Char('0'))
            .arg(t.seconds(), 2, 10, QLatin1Char('0'))
            .arg(zone, QString::fromStdString(gPlaceName),
                 QString::fromStdString(astro::FormatDegrees(gMainObserver.latitude())),
                 QString::fromStdString(astro::FormatDegrees(gMainObserver.longitude()))));
}

QString MainWindow::KeyboardShortcutsHtml() const {
    QString rows;
    const auto row = [&rows](const QString& keys, const QString& what) {
        rows += QStringLiteral("<tr><td style='padding-right:16px'><b>%1</b></td><td>%2</td></tr>")
                    .arg(keys.toHtmlEscaped(), what.toHtmlEscaped());
    };
    // The menus' own shortcuts, in menu order.
    for (QAction* menu : menuBar()->actions()) {
        if (!menu->menu()) continue;
        for (QAction* a : menu->menu()->actions()) {
            // Separators and actions without shortcuts are left out. Several shortcuts share one
            // row, and the '&' mnemonic markers are removed from the text.
            if (a->shortcuts().isEmpty() || a->isSeparator()) continue;
            QStringList keys;
            for (const QKeySequence& k : a->shortcuts())
                keys << k.toString(QKeySequence::NativeText);
            row(keys.join(QStringLiteral(", ")), a->text().remove(QLatin1Char('&')));
        }
    }
    // The rows below are written out by hand, not read from the chart, so they only list what is
    // typed here.
    rows += QStringLiteral("<tr><td colspan=2><br><b>%1</b></td></tr>").arg(tr("On the chart"));
    row(tr("Arrows; Home, Page Up, End, Page Down"), tr("pan; pan diagonally"));
    row(tr("+ and −, the wheel"), tr("zoom in and out"));
    row(tr("Click"), tr("the nearest object in the information panel"));
    row(tr("Double-click"), tr("centre on the nearest object"));
    row(tr("Right click"), tr("the object's menu: centre, track, information, ephemeris table"));
    row(tr("Drag empty sky"), tr("pan"));
    row(tr("Drag from an object, or Ctrl+drag"), tr("zoom into the dragged circle"));
    row(tr("Shift+click"), tr("zoom in about the point"));
    row(tr("Alt+click or Ctrl+Shift+click"), tr("zoom out about the point"));
    row(tr("Esc"), tr("stop a redraw; close the information panel"));
    return QStringLiteral("<table>%1</table>").arg(rows);
}

void MainWindow::ShowKeyboardShortcuts() {
    auto* page = new QDialog(this);
    // Each call makes a new page, which deletes itself when closed.
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setObjectName(QStringLiteral("keyboardShortcuts"));
    page->setWindowTitle(tr("Keyboard shortcuts"));
    auto* text = new QTextBrowser(page);
    text->setHtml(KeyboardShortcutsHtml());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, page);
    connect(buttons, &QDialogButtonBox::rejected, page, &QDialog::close);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addWidget(buttons);
    page->resize(560, 640);
    page->show();
}

void MainWindow::ApplyNightMode(bool on) {
    // A repeated call with the same state does nothing. The day palette is captured only when
    // night mode goes on, so switching off brings back the palette from before.
    if (on == nightApplied_) return;
    if (on) {
        dayPalette_ = QApplication::palette();
        QApplication::setPalette(NightPalette());
        qApp->setStyleSheet(QString::fromLatin1(kNightStyleSheet));
    } else {
        QApplication::setPalette(dayPalette_);
        qApp->setStyleSheet({});
    }
    nightApplied_ = on;
}

void MainWindow::UpdateFieldText() {
    const double field = chart::CurrentFieldOfView() * astro::kRadiansToDegrees;
    QString text;
    if (field >= 1.0) {
        // Degrees from 1° up, with no decimal from 10°. Below 1° the field is shown in arcminutes,
        // and below 1′ in arcseconds. For example, 3.46° gives "3.5°" and 0.25° gives "15.0′".
        text = tr("Field %1°").arg(field, 0, 'f', field >= 10 ? 0 : 1);
    } else if (field * 60 >= 1.0) {
        text = tr("Field %1′").arg(field * 60, 0, 'f', 1);
    } else {
        text = tr("Field %1″").arg(field * 3600, 0, 'f', 1);
    }
    fieldText_->setText(text);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only the hiding of a top-level dialog or menu, other than this window, starts the check.
        if (widget->isWindow() &&
            (qobject_cast<QDialog*>(widget) || qobject_cast<QMenu*>(widget))) {
            // The check is queued until the hide has finished and activation has settled. Focus is
            // only taken when no modal dialog or popup is open and another window of the program
            // is not holding focus.
            QTimer::singleShot(0, this, [this] {
                if (isVisible() && !QApplication::activeModalWidget() &&
                    !QApplication::activePopupWidget() &&
                    (!QApplication::focusWidget() || QApplication::activeWindow() == this ||
                     !QApplication::activeWindow())) {
                    chart_->setFocus(Qt::OtherFocusReason);
                }
            });
        }
    }
    // The event is never swallowed; it always goes on to the normal handling.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::UpdateTitle() {
    const QString name =
        projectFile_.empty()
            ? tr("Vantor")
            : tr("%1 – Vantor").arg(QString::fromStdString(projectFile_.filename().string()));
    setWindowTitle(name);
}

void MainWindow::StateChanged() {
    // StateChanged is the catch-all after global state has changed elsewhere. Panels, preferences,
    // menu checks and night mode are aligned with the globals, then a redraw is asked for.
    timePanel_->AnchorFlow();
    timePanel_->Refresh();
    placePanel_->Refresh();
    if (preferences_) preferences_->Refresh();
    for (const auto& [name, mode] : {std::pair{"equatorialChart", chart::ChartMode::Equatorial},
                                     std::pair{"horizontalChart", chart::ChartMode::Horizontal},
                                     std::pair{"solarSystemView", chart::ChartMode::SolarSystem}}) {
        // setChecked emits only toggled, and the mode actions listen to triggered, so this cannot
        // loop back.
        Action(QString::fromLatin1(name))->setChecked(chart::gChartMode == mode);
    }
    // The night action's toggled handler returns early here, because the global already holds the
    // checked value.
    Action(QStringLiteral("nightMode"))->setChecked(chart::gColours.nightMode);
    ApplyNightMode(chart::gColours.nightMode);
    UpdateScreenBar();
    UpdateTitle();
    chart_->RequestRedraw();
}

bool MainWindow::LoadProject(const std::filesystem::path& file, bool missingIsSilent,
                             bool keepUnreadableAside) {
    const ProjectReadResult result = LoadProjectFile(file);
    if (!result) {
        // A missing file with missingIsSilent returns without touching the current state or
        // reporting anything.
        if (result.fileMissing && missingIsSilent) return false;
        std::string message = "Can't load project " + file.string() + ": " + result.error;
        // Only a file that exists but cannot be read may be moved aside, and its new name is added
        // to the message.
        if (keepUnreadableAside && !result.fileMissing) {
            if (const auto aside = KeepUnreadableAside(file))
                message += " (kept as " + aside->filename().string() + ")";
        }
        shell::ReportError(message);
        // Any other failure falls back to the default project with no file name, so nothing is
        // later saved over the file that failed.
        ApplyProject(DefaultProject());
        projectFile_.clear();
        StateChanged();
        return false;
    }
    ApplyProject(*result.state);
    projectFile_ = file;
    StateChanged();
    // The snapshot is taken after the state has been applied, so a freshly loaded project counts
    // as unchanged.
    MarkSaved();
    return true;
}

bool MainWindow::SaveProject(const std::filesystem::path& file) {
    std::string error;
    if (!SaveProjectFile(file, CaptureProject(), error)) {
        shell::ReportError("Can't save project " + file.string() + ": " + error);
        return false;
    }
    projectFile_ = file;
    UpdateTitle();
    // A successful save becomes the new reference for HasUnsavedChanges.
    MarkSaved();
    return true;
}

void MainWindow::SaveDefaultProject() {
    // Saving the state at exit changes neither projectFile_ nor the saved snapshot.
    const std::filesystem::path file = DefaultProjectPath();
    if (file.empty()) return;
    std::string error;
    if (!SaveProjectFile(file, CaptureProject(), error))
        shell::ReportError("Can't save the state to " + file.string() + ": " + error);
}

void MainWindow::NewProject() {
    // The user may cancel here, and then the current project stays.
    if (!ChangesMayGo()) return;
    ApplyProject(DefaultProject());
    projectFile_.clear();
    StateChanged();
    MarkSaved();
}

namespace {

// The project's settings without the instant, which moves by itself.
std::string SettingsOf(const ProjectState& state) {
    // Round-trips through JSON to remove the "instant" key. nlohmann::json keeps object keys
    // sorted, so equal settings always dump to the same string.
    nlohmann::json json = nlohmann::json::parse(WriteProjectJson(state));
    json.erase("instant");
    return json.dump();
}

}  // namespace

void MainWindow::MarkSaved() {
    savedState_ = SettingsOf(CaptureProject());
}

bool MainWindow::HasUnsavedChanges() const {
    // An empty snapshot counts as no changes.
    return !savedState_.empty() && SettingsOf(CaptureProject()) != savedState_;
}

void MainWindow::SetUnsavedQuestion(std::function<UnsavedChoice()> ask) {
    // When set, this function answers instead of the message box.
    askUnsaved_ = std::move(ask);
}

bool MainWindow::ChangesMayGo() {
    if (!HasUnsavedChanges()) return true;
    UnsavedChoice choice = UnsavedChoice::Discard;
    if (askUnsaved_) {
        choice = askUnsaved_();
    } else if (PersonCanAnswer()) {
        const QString name = projectFile_.empty()
                                 ? tr("The settings")
                                 : QString::fromStdString(projectFile_.filename().string());
        const auto answer = QMessageBox::question(
            this, tr("Unsaved changes"), tr("%1 have changed. Save the changes first?").arg(name),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Any answer other than Save or Discard, such as closing the box, counts as Cancel.
        choice = answer == QMessageBox::Save      ? UnsavedChoice::Save
                 : answer == QMessageBox::Discard ? UnsavedChoice::Discard
                                                  : UnsavedChoice::Cancel;
    }
    switch (choice) {
        case UnsavedChoice::Cancel:
            return false;
        case UnsavedChoice::Discard:
            return true;
        case UnsavedChoice::Save:
            if (projectFile_.empty()) {
                SaveProjectAs();
            } else {
                SaveProject(projectFile_);
            }
            // A cancelled "Save as" dialog or a failed save leaves the changes in place, and then
            // false keeps the current state.
            return !HasUnsavedChanges();
    }
    return false;
}

void MainWindow::CloseWithoutAsking() {
    // Skips only the unsaved-project question; closeEvent still saves the default project and
    // window state.
    askBeforeClosing_ = false;
    close();
}

void MainWindow::OpenProject() {
    const QString name =
        QFileDialog::getOpenFileName(this, tr("Open project"), {}, ProjectFilter());
    if (name.isEmpty()) return;
    // missingIsSilent is false here, so a missing file the user chose is reported.
    LoadProject(name.toStdString(), false);
}

void MainWindow::SaveProjectAs() {
    QString name = QFileDialog::getSaveFileName(this, tr("Save project"), {}, ProjectFilter());
    if (name.isEmpty()) return;
    const QString extension = QString::fromUtf8(kProjectExtension.data(), kProjectExtension.size());
    // The extension is added only when the name has no dot at all. For example, "sky" gets it, but
    // "sky.txt" is kept as given.
    if (!name.contains(QLatin1Char('.'))) name += extension;
    SaveProject(name.toStdString());
}

void MainWindow::ShowPreferences() {
    // Created on first use and reused while it exists. It deletes itself when closed.
    if (!preferences_) {
        preferences_ = new PreferencesDialog(this);
        preferences_->setAttribute(Qt::WA_DeleteOnClose);
        // Keeps the night and mode checks in line with what the dialog changed. Unlike
        // StateChanged, it leaves the time and place panels alone.
        connect(preferences_, &PreferencesDialog::SettingsChanged, this, [this] {
            Action(QStringLiteral("nightMode"))->setChecked(chart::gColours.nightMode);
            ApplyNightMode(chart::gColours.nightMode);
            for (const auto& [name, mode] :
                 {std::pair{"equatorialChart", chart::ChartMode::Equatorial},
                  std::pair{"horizontalChart", chart::ChartMode::Horizontal},
                  std::pair{"solarSystemView", chart::ChartMode::SolarSystem}}) {
                Action(QString::fromLatin1(name))->setChecked(chart::gChartMode == mode);
            }
            chart_->RequestRedraw();
        });
    }
    preferences_->show();
    preferences_->raise();
    preferences_->activateWindow();
}

void MainWindow::ShowSearchWindow() {
    // The window is looked up by its object name, so the same one is reused.
    auto* window = findChild<SearchWindow*>(QStringLiteral("searchWindow"));
    if (!window) window = new SearchWindow(this);
    window->show();
    window->raise();
    window->activateWindow();
    window->Box()->setFocus();
    // All of the box's text is selected, so typing replaces the previous search.
    window->Box()->selectAll();
}

void MainWindow::ShowDeepSkyEditor() {
    auto* editor = findChild<DeepSkyEditor*>(QStringLiteral("deepSkyEditor"));
    if (!editor) {
        editor = new DeepSkyEditor(this);
        connect(editor, &DeepSkyEditor::CatalogueEdited, this, &MainWindow::DeepSkyCatalogueEdited);
        connect(editor, &DeepSkyEditor::CentreRequested, this, [this](uint32_t record) {
            const solar::ObjectRef object{solar::ObjectKind::DeepSky, static_cast<int>(record)};
            // The object is marked, and the state refreshed, only when it can be placed at the
            // current instant.
            if (CentreChartOnObject(object).placed) {
                chart_->MarkObject(object);
                StateChanged();
            }
        });
    }
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void MainWindow::DeepSkyCatalogueEdited(uint32_t from, uint32_t to) {
    // Every record number held here moves with the edit: the open
    // information windows, the panel and the tracked object follow their
    // objects; the chart's cache holds old numbers until the next redraw.
    const auto renumbered = [from, to](solar::ObjectRef object) {
        if (object.kind == solar::ObjectKind::DeepSky && object.index >= 0) {
            object.index = static_cast<int>(
                catalog::RenumberedRecord(static_cast<uint32_t>(object.index), from, to));
        }
        return object;
    };
    chart::gPositions.ResetDeepSky(chart::gPositions.deepSky.size());
    QList<solar::ObjectRef> reopen;
    QList<QPointer<InfoWindow>> kept;
    // Deep-sky windows are closed and reopened under their new record numbers. All other windows
    // are kept as they are.
    for (const QPointer<InfoWindow>& w : infoWindows_) {
        if (!w) continue;
        if (w->Object().kind != solar::ObjectKind::DeepSky) {
            kept.push_back(w);
            continue;
        }
        reopen.push_back(renumbered(w->Object()));
        w->close();  // disposed of later: out of the list now
    }
    // Rebuilding the list also drops the entries of windows already gone.
    infoWindows_ = kept;
    for (const solar::ObjectRef& object : reopen) OpenInformationWindow(object);
    if (const auto shown = infoPanel_->Object(); shown && shown->kind == solar::ObjectKind::DeepSky)
        infoPanel_->ShowObject(renumbered(*shown));
    if (tracked_) tracked_ = renumbered(*tracked_);
    if (auto* search = findChild<SearchWindow*>(QStringLiteral("searchWindow"))) search->Refresh();
    chart_->MarkObject({solar::ObjectKind::Sun, -1});
    chart_->RequestRedraw();
}

void MainWindow::ShowObjectInformation(const solar::ObjectRef& object) {
    infoPanel_->ShowObject(object);
    // The dock is shown only when hidden, so a floating or moved dock stays where it is.
    if (!infoDock_->isVisible()) infoDock_->show();
}

void MainWindow::OpenInformationWindow(const solar::ObjectRef& object) {
    // At most one window per object: an open one is raised and made the last window instead of
    // adding a duplicate.
    for (const QPointer<InfoWindow>& w : infoWindows_) {
        if (w && w->Object() == object) {
            w->raise();
            w->activateWindow();
            lastInfo_ = w;
            return;
        }
    }
    // The empty source makes the window fall back to the default description at each refresh.
    auto* info = new InfoWindow(object, InfoTextSource{}, this);
    // Entries of windows that closed since are pruned before the new one is added.
    infoWindows_.removeAll(nullptr);
    infoWindows_.push_back(info);
    lastInfo_ = info;
    info->show();
}

bool MainWindow::CentreOnObject(const solar::ObjectRef& object, bool zoomToObject) {
    astro::InstantContext context;
    solar::BodyState sun;
    // Without an instant context for the main time and place, centring fails silently.
    if (!solar::BuildInstantContext(context, gMainTime, gMainObserver, &sun)) return false;
    std::optional<solar::BodyState> state = ComputeObjectState(object, context);
    if (!state) {
        statusBar()->showMessage(tr("%1 cannot be placed at this instant")
                                     .arg(QString::fromStdString(ObjectName(object))),
                                 5000);
        return false;
    }
    if (!zoomToObject) state->equatorialDiameter = 0.0;
    chart::CentreChartOn(*state);
    chart_->RequestRedraw();
    if (preferences_) preferences_->Refresh();
    return true;
}

void MainWindow::TrackObject(const solar::ObjectRef& object) {
    tracked_ = object;
    // tracked_ is set before centring and cleared again on failure, so an object that cannot be
    // placed is never tracked.
    if (!CentreOnObject(object)) {
        tracked_.reset();
        return;
    }
    statusBar()->showMessage(tr("Tracking %1").arg(QString::fromStdString(ObjectName(object))),
                             3000);
}

void MainWindow::StopTracking() {
    if (!tracked_) return;
    tracked_.reset();
    statusBar()->showMessage(tr("Tracking stopped"), 3000);
}

void MainWindow::InstantOrPlaceChanged() {
    UpdateScreenBar();
    // A tracked object is centred again on each instant or place change, with zoomToObject false.
    if (tracked_) CentreOnObject(*tracked_, false);
    chart_->RequestRedraw();
    // Starting only an idle timer is what limits text refreshes to one per 200 ms burst.
    if (!infoRefresh_.isActive()) infoRefresh_.start();
}

void MainWindow::ShowObjectMenu(const solar::ObjectRef& object, const QPoint& globalPosition) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("objectMenu"));
    // An object with a negative index gets no entries of its own, so only the stop-tracking entry
    // may appear.
    if (object.index >= 0) {
        menu.addSection(QString::fromStdString(ObjectName(object)));
        connect(menu.addAction(tr("&Centre")), &QAction::triggered, this,
                [this, object] { CentreOnObject(object); });
        QAction* track = menu.addAction(tr("&Track"));
        track->setCheckable(true);
        track->setChecked(tracked_ == object);
        // The Track entry is checkable and reflects whether this object is the tracked one.
        // Unticking it stops tracking.
        connect(track, &QAction::toggled, this, [this, object](bool on) {
            if (on) {
                TrackObject(object);
            } else {
                StopTracking();
            }
        });
        connect(menu.addAction(tr("&Information")), &QAction::triggered, this,
                [this, object] { ShowObjectInformation(object); });
        QAction* table = menu.addAction(tr("&Ephemeris table…"));
        // Stays disabled until SetEphemerisTableHandler has set a handler.
        table->setEnabled(static_cast<bool>(ephemerisTable_));
        connect(table, &QAction::triggered, this, [this, object] {
            if (ephemerisTable_) ephemerisTable_(object);
        });
    }
    // Stop-tracking is offered only when something other than this object is being tracked.
    if (tracked_ && tracked_ != object) {
        connect(menu.addAction(
                    tr("&Stop tracking %1").arg(QString::fromStdString(ObjectName(*tracked_)))),
                &QAction::triggered, this, &MainWindow::StopTracking);
    }
    // An empty menu is not opened; exec blocks until it closes, then focus goes back to the chart.
    if (menu.isEmpty()) return;
    menu.exec(globalPosition);
    chart_->setFocus();
}

void MainWindow::EscapePressed() {
    if (chart_->Redrawing()) {
        chart_->StopRedraw();
    } else if (infoDock_->isVisible() && !infoDock_->isFloating()) {
        infoDock_->hide();
        chart_->setFocus();
    }
}

QAction* MainWindow::AddHookAnchor(QMenu* menu, MenuHook hook) {
    // An invisible separator marks the place; the actions go before it.
    QAction* anchor = menu->addSeparator();
    anchor->setVisible(false);
    // One anchor per hook: a second anchor for the same hook replaces the entry.
    hookAnchors_[hook] = {menu, anchor};
    return anchor;
}

void MainWindow::AddHookAction(MenuHook hook, QAction* action) {
    const auto it = hookAnchors_.find(hook);
    // An unknown hook or a null action is ignored.
    if (it == hookAnchors_.end() || !action) return;
    action->setParent(this);
    // Insertion goes before the anchor, so actions appear in the order they were added. The window
    // becomes their parent.
    it->second.first->insertAction(it->second.second, action);
}

void MainWindow::SetEphemerisTableHandler(std::function<void(const solar::ObjectRef&)> handler) {
    ephemerisTable_ = std::move(handler);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (chart_->Redrawing()) {
        // The redraw on the stack must end first; the window closes after it.
        chart_->StopRedraw();
        closeWhenRedrawn_ = true;
        event->ignore();
        return;
    }
    // A project of the user's own with changes: ask before they are lost (the
    // state at exit is kept in any case, but not in the project).
    if (!closing_ && askBeforeClosing_ && !projectFile_.empty() && !ChangesMayGo()) {
        event->ignore();
        return;
    }
    // closing_ makes the save run once, and it also skips the question on any later close event.
    if (!closing_) {
        closing_ = true;
        SaveDefaultProject();
        SaveWindowState();
    }
    event->accept();
}

}  // namespace vantor::gui
