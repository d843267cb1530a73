// The main window: the sky chart with the time, place and navigation
// panels, the menus, the tool bar and screen bar, the pointer coordinates
// and the redraw time in the status bar, and the handling of projects and
// of the window switches kept in the "VT3/..." variables.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "gui/desktop_state.h"
#include "shell/screen_mode.h"
#include "solar/body_state.h"

class QAction;
class QDockWidget;
class QToolBar;

namespace vantor::gui {

class ChartWidget;
class InfoPanel;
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
    InfoPanel* Information() const { return infoPanel_; }
    QDockWidget* InformationDock() const { return infoDock_; }
    // The window opened last from the information panel (double-click).
    InfoWindow* LastInfoWindow() const;
    QAction* Action(const QString& name) const;

    // Places in the menus for the windows that other parts of the program
    // add: each action goes to its menu, at its place.
    enum class MenuHook { Search, Places, Calendar, Eclipses, Table, SavePicture, Print };
    void AddHookAction(MenuHook hook, QAction* action);
    // What "Ephemeris table…" of an object's menu does; without one the
    // item is not offered.
    void SetEphemerisTableHandler(std::function<void(const solar::ObjectRef&)> handler);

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

    // Whether the settings differ from the project as it was loaded, saved
    // or begun (the instant, which moves by itself, does not count).
    bool HasUnsavedChanges() const;
    // Asking before unsaved changes are discarded (New, Quit): save them,
    // discard them, or cancel. The question can be replaced (tests); without
    // a person to answer it, changes are discarded.
    enum class UnsavedChoice { Save, Discard, Cancel };
    void SetUnsavedQuestion(std::function<UnsavedChoice()> ask);
    // Closes without asking (a termination signal, --quit-after).
    void CloseWithoutAsking();
    // The state the session begins with counts as saved.
    void MarkStartingState() { MarkSaved(); }
    // Night mode over the whole window: panels, menus and dialogs take a
    // red-on-black palette, as the chart does.
    void ApplyNightMode(bool on);
    // The information panel shows the object (objects are named as in the
    // information texts: a star by its StarNumber).
    void ShowObjectInformation(const solar::ObjectRef& object);
    // A window of its own for the object.
    void OpenInformationWindow(const solar::ObjectRef& object);
    // Centres the chart on an object at the main instant; false when the
    // object cannot be placed.
    bool CentreOnObject(const solar::ObjectRef& object, bool zoomToObject = true);
    // Keeps an object in the chart's centre as time goes on, until the user
    // pans the chart or stops it.
    void TrackObject(const solar::ObjectRef& object);
    void StopTracking();
    std::optional<solar::ObjectRef> Tracked() const { return tracked_; }

    // The page of Help → Keyboard shortcuts: every shortcut of the menus
    // and what the keys and the pointer do on the chart.
    QString KeyboardShortcutsHtml() const;
    void ShowKeyboardShortcuts();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenus();
    void BuildDocks();
    void BuildScreenBar();
    QAction* AddAction(QMenu* menu, const QString& name, const QString& text,
                       const QKeySequence& shortcut = {});
    void SetSwitch(std::string_view variable, bool on);
    void UpdateScreenBar();
    void UpdateTitle();
    void UpdateFieldText();
    void OpenProject();
    void SaveProjectAs();
    void NewProject();
    void ShowPreferences();
    void ShowSearchWindow();
    void ShowDeepSkyEditor();
    // After an edit of the deep-sky catalogue: record numbers between
    // `from` and `to` moved.
    void DeepSkyCatalogueEdited(uint32_t from, uint32_t to);
    void ChooseWindowSize();
    void SaveWindowState();
    void RestoreWindowPosition();
    void SaveDefaultProject();
    void MarkSaved();
    // True when the changes may go: saved, discarded, or there were none.
    bool ChangesMayGo();
    void InstantOrPlaceChanged();
    void ShowObjectMenu(const solar::ObjectRef& object, const QPoint& globalPosition);
    void EscapePressed();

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
    QLabel* fieldText_ = nullptr;
    QPointer<PreferencesDialog> preferences_;
    QPointer<InfoWindow> lastInfo_;
    QList<QPointer<InfoWindow>> infoWindows_;
    InfoPanel* infoPanel_ = nullptr;
    QDockWidget* infoDock_ = nullptr;
    QTimer infoRefresh_;
    std::optional<solar::ObjectRef> tracked_;
    std::function<void(const solar::ObjectRef&)> ephemerisTable_;
    // Where each hook's actions go: before this anchor of that menu.
    std::map<MenuHook, std::pair<QMenu*, QAction*>> hookAnchors_;
    QAction* AddHookAnchor(QMenu* menu, MenuHook hook);
    std::filesystem::path projectFile_;
    std::string savedState_;
    std::function<UnsavedChoice()> askUnsaved_;
    bool askBeforeClosing_ = true;
    bool nightApplied_ = false;
    QPalette dayPalette_;
    bool closeWhenRedrawn_ = false;
    bool closing_ = false;
};

}  // namespace vantor::gui
