// The main window: the sky chart with the time, place and navigation
// panels, the menus, the tool bar and screen bar, the pointer coordinates
// and the redraw time in the status bar, and the handling of projects and
// of the window switches kept in the "VT3/..." variables.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <filesystem>

#include "gui/desktop_state.h"
#include "shell/screen_mode.h"
#include "solar/body_state.h"

class QAction;
class QDockWidget;
class QToolBar;

namespace vantor::gui {

class ChartWidget;
class InfoWindow;
class NavigationPad;
class PlacePanel;
class PreferencesDialog;
class TimePanel;

class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    ChartWidget* Chart() const { return chart_; }
    TimePanel* Time() const { return timePanel_; }
    PlacePanel* Place() const { return placePanel_; }
    NavigationPad* Pad() const { return pad_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QWidget* ScreenBar() const { return screenBar_; }
    InfoWindow* LastInfoWindow() const;
    QAction* Action(const QString& name) const;

    // Reads the "VT3/..." switches and shows the window accordingly.
    void ApplyWindowSwitches(const WindowSwitches& switches);
    // Sizes the window (or makes it full screen) and puts it where it was
    // last time.
    void ApplyScreenMode(const shell::ScreenMode& mode);

    // Loads a project and puts it into force; a file that cannot be read or
    // is malformed gives a requester and the built-in defaults. With
    // missingIsSilent a file that does not exist changes nothing and says
    // nothing. True when the project was loaded.
    // A file that cannot be read gives the requester and the defaults; the
    // saved state of the last exit is then renamed aside (keepUnreadableAside)
    // so that it does not spoil the next start too.
    bool LoadProject(const std::filesystem::path& file, bool missingIsSilent,
                     bool keepUnreadableAside = false);
    // Saves the state; a failure gives a requester. True when saved.
    bool SaveProject(const std::filesystem::path& file);
    const std::filesystem::path& ProjectFile() const { return projectFile_; }

    // Everything after a change of the global state: panels, chart, title.
    void StateChanged();
    // The information window of an object (the one open for it, or a new one).
    void ShowObjectInformation(const solar::ObjectRef& object);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildDocks();
    void BuildScreenBar();
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text,
                       const QKeySequence& shortcut = {});
    void SetSwitch(std::string_view variable, bool on);
    void UpdateScreenBar();
    void UpdateTitle();
    void OpenProject();
    void SaveProjectAs();
    void NewProject();
    void ShowPreferences();
    void ChooseWindowSize();
    void SaveWindowState();
    void RestoreWindowPosition();
    void SaveDefaultProject();

    ChartWidget* chart_ = nullptr;
    TimePanel* timePanel_ = nullptr;
    PlacePanel* placePanel_ = nullptr;
    NavigationPad* pad_ = nullptr;
    QList<QDockWidget*> docks_;
    QToolBar* toolBar_ = nullptr;
    QWidget* screenBar_ = nullptr;
    QLabel* screenBarText_ = nullptr;
    QLabel* pointerText_ = nullptr;
    QLabel* redrawText_ = nullptr;
    QPointer<PreferencesDialog> preferences_;
    QPointer<InfoWindow> lastInfo_;
    std::filesystem::path projectFile_;
    bool closeWhenRedrawn_ = false;
    bool closing_ = false;
};

}  // namespace vantor::gui
