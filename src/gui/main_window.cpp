#include "gui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "astro/angles.h"
#include "chart/navigation.h"
#include "chart/settings.h"
#include "gui/calendar_window.h"
#include "gui/chart_output.h"
#include "gui/chart_widget.h"
#include "gui/eclipse_map_window.h"
#include "gui/info_window.h"
#include "gui/minor_install_dialog.h"
#include "gui/navigation_pad.h"
#include "gui/orbit_database_window.h"
#include "gui/place_panel.h"
#include "gui/places_window.h"
#include "gui/preferences_dialog.h"
#include "gui/project.h"
#include "gui/qt_requester.h"
#include "gui/screen_mode_dialog.h"
#include "gui/table_window.h"
#include "gui/time_panel.h"
#include "shell/environment.h"
#include "shell/error_reporters.h"
#include "shell/requester.h"

namespace vantor::gui {
namespace {

QString WindowSettingsPath() {
    const std::filesystem::path project = DefaultProjectPath();
    if (project.empty()) return {};
    return QString::fromStdString((project.parent_path() / "window.ini").string());
}

QString ProjectFilter() {
    return QObject::tr("Vantor projects (*%1);;All files (*)")
        .arg(QString::fromUtf8(kProjectExtension.data(), kProjectExtension.size()));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    chart_ = new ChartWidget(this);
    BuildScreenBar();
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(screenBar_);
    layout->addWidget(chart_, 1);
    setCentralWidget(centre);
    BuildDocks();
    BuildMenus();

    pointerText_ = new QLabel(this);
    pointerText_->setObjectName(QStringLiteral("pointerCoordinates"));
    redrawText_ = new QLabel(this);
    redrawText_->setObjectName(QStringLiteral("redrawTime"));
    statusBar()->addWidget(pointerText_, 1);
    statusBar()->addPermanentWidget(redrawText_);

    connect(chart_, &ChartWidget::PointerMoved, pointerText_, &QLabel::setText);
    connect(chart_, &ChartWidget::Redrawn, this, [this](double ms, bool complete) {
        redrawText_->setText(complete ? tr("Redrawn in %1 ms").arg(ms, 0, 'f', 1)
                                      : tr("Redraw stopped"));
    });
    connect(chart_, &ChartWidget::ObjectIdentified, this, [this](solar::ObjectRef object) {
        // Hit-testing names a star by its place in the position cache,
        // StarNumber - 1; its information window wants the StarNumber.
        if (object.kind == solar::ObjectKind::Star) ++object.index;
        ShowObjectInformation(object);
    });
    connect(chart_, &ChartWidget::RedrawFailed, this,
            [this](const QString& reason) { statusBar()->showMessage(reason, 10000); });
    connect(chart_, &ChartWidget::ViewChanged, this, [this] {
        if (preferences_) preferences_->Refresh();
    });
    connect(chart_, &ChartWidget::RedrawFinished, this, [this] {
        if (closeWhenRedrawn_) {
            closeWhenRedrawn_ = false;
            close();
        }
    });
    UpdateTitle();
    UpdateScreenBar();
}

MainWindow::~MainWindow() = default;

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
    screenBar_->setVisible(false);
}

void MainWindow::BuildDocks() {
    timePanel_ = new TimePanel(this);
    placePanel_ = new PlacePanel(this);
    pad_ = new NavigationPad(this);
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

    connect(timePanel_, &TimePanel::InstantChanged, this, [this] {
        UpdateScreenBar();
        chart_->RequestRedraw();
    });
    // A place may bring its zone: every panel shows the change.
    connect(placePanel_, &PlacePanel::PlaceChanged, this, &MainWindow::StateChanged);
    connect(pad_, &NavigationPad::Navigate, chart_, &ChartWidget::Navigate);
    connect(pad_, &NavigationPad::ResetView, chart_, &ChartWidget::ResetView);
}

QAction* MainWindow::AddAction(QMenu* menu, const QString& name, const QString& text,
                               const QKeySequence& shortcut) {
    auto* action = menu->addAction(text);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

QAction* MainWindow::Action(const QString& name) const {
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
                if (projectFile_.empty()) {
                    SaveProjectAs();
                } else {
                    SaveProject(projectFile_);
                }
            });
    connect(AddAction(project, "saveProjectAs", tr("Save &as…"), QKeySequence::SaveAs),
            &QAction::triggered, this, &MainWindow::SaveProjectAs);
    project->addSeparator();
    // Exporting draws the chart again at its own size: the window's chart
    // is redrawn afterwards for its positions.
    connect(
        AddAction(project, "savePicture", tr("Save &picture…"), QKeySequence(tr("Ctrl+Shift+E"))),
        &QAction::triggered, this, [this] {
            SavePictureInteractively(this, chart_->size());
            chart_->RequestRedraw();
        });
    connect(AddAction(project, "printChart", tr("Pr&int…"), QKeySequence::Print),
            &QAction::triggered, this, [this] {
                PrintChartInteractively(this, chart_->size());
                chart_->RequestRedraw();
            });
    project->addSeparator();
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
    stop->setShortcut(QKeySequence(Qt::Key_Escape));
    stop->setShortcutContext(Qt::WindowShortcut);
    connect(stop, &QAction::triggered, chart_, &ChartWidget::StopRedraw);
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
    auto* modeGroup = new QActionGroup(this);
    for (const auto& m : modes) {
        QAction* a = AddAction(chartMenu, m.name, tr(m.text), QKeySequence(tr(m.keys)));
        a->setCheckable(true);
        a->setChecked(chart::gChartMode == m.mode);
        modeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, mode = m.mode] {
            chart::gChartMode = mode;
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
    connect(night, &QAction::toggled, this, [this](bool on) {
        if (chart::gColours.nightMode == on) return;
        chart::gColours.nightMode = on;
        StateChanged();
    });

    QMenu* time = menuBar()->addMenu(tr("&Time"));
    connect(AddAction(time, "now", tr("&Now"), QKeySequence(tr("Ctrl+T"))), &QAction::triggered,
            timePanel_, &TimePanel::SetNow);
    connect(AddAction(time, "stepForward", tr("Step &forward"), QKeySequence(tr("Ctrl+]"))),
            &QAction::triggered, timePanel_, &TimePanel::StepForward);
    connect(AddAction(time, "stepBackward", tr("Step &back"), QKeySequence(tr("Ctrl+["))),
            &QAction::triggered, timePanel_, &TimePanel::StepBackward);
    time->addSeparator();
    connect(AddAction(time, "calendar", tr("&Calendar of events…"), QKeySequence(tr("Ctrl+K"))),
            &QAction::triggered, this,
            [this] { (new CalendarWindow([this] { StateChanged(); }, this))->show(); });
    connect(AddAction(time, "eclipseMap", tr("Solar &eclipse map…")), &QAction::triggered, this,
            [this] { (new EclipseMapWindow(this))->show(); });

    QMenu* window = menuBar()->addMenu(tr("&Window"));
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
    QAction* fullScreen =
        AddAction(window, "fullScreen", tr("&Full screen"), QKeySequence::FullScreen);
    fullScreen->setCheckable(true);
    connect(fullScreen, &QAction::toggled, this, [this](bool on) {
        if (on != isFullScreen()) setWindowState(windowState() ^ Qt::WindowFullScreen);
    });
    connect(AddAction(window, "places", tr("P&laces…"), QKeySequence(tr("Ctrl+L"))),
            &QAction::triggered, this, [this] {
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
    connect(
        AddAction(window, "ephemerisTable", tr("&Ephemeris table…"), QKeySequence(tr("Ctrl+Shift+T"))),
        &QAction::triggered, this, [this] { (new TableWindow(this))->show(); });
    window->addSeparator();
    for (QDockWidget* d : docks_) window->addAction(d->toggleViewAction());

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    connect(AddAction(help, "about", tr("&About Vantor")), &QAction::triggered, this, [this] {
        QMessageBox::about(this, tr("About Vantor"),
                           tr("<b>Vantor</b> 0.1.0<br>A planetarium and astronomical almanac."
                              "<br><br>Licensed under the GNU GPL, version 3 or later."));
    });

    toolBar_ = addToolBar(tr("Tool bar"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->toggleViewAction()->setVisible(false);
    for (const char* name :
         {"openProject", "saveProject", "redraw", "stopRedraw", "zoomIn", "zoomOut", "resetView",
          "now", "stepBackward", "stepForward", "nightMode", "preferences"}) {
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
    if (stored ? (*stored != 0) == on : !on) return;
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
            move(free.center() - QPoint(mode.width / 2, mode.height / 2));
        }
    }
    RestoreWindowPosition();
    Action(QStringLiteral("fullScreen"))->setChecked(mode.fullscreen);
}

void MainWindow::RestoreWindowPosition() {
    const QString path = WindowSettingsPath();
    if (path.isEmpty()) return;
    QSettings settings(path, QSettings::IniFormat);
    // The remembered geometry belongs to the window size it was saved with;
    // a new size chosen since then wins.
    const QString mode =
        QString::fromStdString(shell::GetEnvironmentVariable(shell::kEnvScreenmode).value_or(""));
    if (settings.value("window/screenmode").toString() != mode) return;
    const QByteArray geometry = settings.value("window/geometry").toByteArray();
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    const QByteArray state = settings.value("window/state").toByteArray();
    if (!state.isEmpty()) restoreState(state);
}

void MainWindow::SaveWindowState() {
    const QString path = WindowSettingsPath();
    if (path.isEmpty()) return;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(
        "window/screenmode",
        QString::fromStdString(shell::GetEnvironmentVariable(shell::kEnvScreenmode).value_or("")));
    settings.setValue("window/geometry", saveGeometry());
    settings.setValue("window/state", saveState());
}

void MainWindow::ChooseWindowSize() {
    const QScreen* s = screen();
    const QRect free = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    const shell::ScreenMode current{width(), height(), isFullScreen()};
    const auto chosen = AskScreenMode(current, free.width(), free.height(), this);
    if (!chosen) return;
    if (!shell::SetEnvironmentVariable(shell::kEnvScreenmode, shell::FormatScreenMode(*chosen)))
        shell::ReportDosError();
    if (chosen->fullscreen) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
        resize(chosen->width, chosen->height);
    }
    Action(QStringLiteral("fullScreen"))->setChecked(chosen->fullscreen);
}

void MainWindow::UpdateScreenBar() {
    const astro::CivilTime& t = gMainTime;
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

void MainWindow::UpdateTitle() {
    const QString name =
        projectFile_.empty()
            ? tr("Vantor")
            : tr("%1 – Vantor").arg(QString::fromStdString(projectFile_.filename().string()));
    setWindowTitle(name);
}

void MainWindow::StateChanged() {
    timePanel_->Refresh();
    placePanel_->Refresh();
    if (preferences_) preferences_->Refresh();
    for (const auto& [name, mode] : {std::pair{"equatorialChart", chart::ChartMode::Equatorial},
                                     std::pair{"horizontalChart", chart::ChartMode::Horizontal},
                                     std::pair{"solarSystemView", chart::ChartMode::SolarSystem}}) {
        Action(QString::fromLatin1(name))->setChecked(chart::gChartMode == mode);
    }
    Action(QStringLiteral("nightMode"))->setChecked(chart::gColours.nightMode);
    UpdateScreenBar();
    UpdateTitle();
    chart_->RequestRedraw();
}

bool MainWindow::LoadProject(const std::filesystem::path& file, bool missingIsSilent) {
    const ProjectReadResult result = LoadProjectFile(file);
    if (!result) {
        if (result.fileMissing && missingIsSilent) return false;
        shell::ReportError("Can't load project " + file.string() + ": " + result.error);
        ApplyProject(DefaultProject());
        projectFile_.clear();
        StateChanged();
        return false;
    }
    ApplyProject(*result.state);
    projectFile_ = file;
    StateChanged();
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
    return true;
}

void MainWindow::SaveDefaultProject() {
    const std::filesystem::path file = DefaultProjectPath();
    if (file.empty()) return;
    std::string error;
    if (!SaveProjectFile(file, CaptureProject(), error))
        shell::ReportError("Can't save the state to " + file.string() + ": " + error);
}

void MainWindow::NewProject() {
    ApplyProject(DefaultProject());
    projectFile_.clear();
    StateChanged();
}

void MainWindow::OpenProject() {
    const QString name =
        QFileDialog::getOpenFileName(this, tr("Open project"), {}, ProjectFilter());
    if (name.isEmpty()) return;
    LoadProject(name.toStdString(), false);
}

void MainWindow::SaveProjectAs() {
    QString name = QFileDialog::getSaveFileName(this, tr("Save project"), {}, ProjectFilter());
    if (name.isEmpty()) return;
    const QString extension = QString::fromUtf8(kProjectExtension.data(), kProjectExtension.size());
    if (!name.contains(QLatin1Char('.'))) name += extension;
    SaveProject(name.toStdString());
}

void MainWindow::ShowPreferences() {
    if (!preferences_) {
        preferences_ = new PreferencesDialog(this);
        preferences_->setAttribute(Qt::WA_DeleteOnClose);
        connect(preferences_, &PreferencesDialog::SettingsChanged, this, [this] {
            Action(QStringLiteral("nightMode"))->setChecked(chart::gColours.nightMode);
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

void MainWindow::ShowObjectInformation(const solar::ObjectRef& object) {
    if (lastInfo_ && lastInfo_->Object() == object) {
        lastInfo_->raise();
        return;
    }
    auto* info = new InfoWindow(object, this);
    lastInfo_ = info;
    info->show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (chart_->Redrawing()) {
        // The redraw on the stack must end first; the window closes after it.
        chart_->StopRedraw();
        closeWhenRedrawn_ = true;
        event->ignore();
        return;
    }
    if (!closing_) {
        closing_ = true;
        SaveDefaultProject();
        SaveWindowState();
    }
    event->accept();
}

}  // namespace vantor::gui
