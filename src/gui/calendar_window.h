// The calendar window: the month or year list of seasons, lunar phases
// (with their eclipses) and meteor showers, each with its image, and the day
// page of the selected day. Selecting a season or phase sets the main
// instant to it; selecting a meteor shower shows its text. The list is
// searched off the GUI thread, with a progress bar and Cancel.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "events/calendar.h"

class QComboBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextBrowser;
class QTreeWidget;

namespace vantor::gui {

class CalendarWindow final : public QWidget {
    Q_OBJECT
  public:
    // `instantChosen` is called after an entry set the main instant.
    explicit CalendarWindow(std::function<void()> instantChosen, QWidget* parent = nullptr);
    ~CalendarWindow() override;

    // Starts the search of the chosen month (or year).
    void Search();
    bool Searching() const { return worker_.joinable() && !done_; }
    int EntryCount() const;
    QTreeWidget* List() const { return list_; }
    QString DayPage() const;

  signals:
    void Found();

  private:
    void ShowFound(events::Search<std::vector<events::CalendarEvent>> found);
    void EntrySelected();
    void ShowDay(int day, int month, int year);

    std::function<void()> instantChosen_;
    QSpinBox* year_;
    QComboBox* month_;
    QPushButton* cancel_;
    QProgressBar* progress_;
    QTreeWidget* list_;
    QTextBrowser* page_;
    std::vector<events::CalendarEvent> entries_;
    std::jthread worker_;
    // Counts the searches, so that the answer of an earlier one, already
    // posted to the event loop when a new search began, is dropped.
    unsigned searchNumber_ = 0;
    std::atomic<bool> done_{true};
    double zone_ = 0.0;
};

// An information text with its codes (ESC b, n, c, C) as HTML.
QString CodedTextToHtml(const std::string& coded);

}  // namespace vantor::gui
