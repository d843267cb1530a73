// The close-approach window: the asteroids and comets of the orbit database
// that pass the Earth within a distance (10 million km unless changed)
// during a month or a year, each at the minute of its closest approach with
// its distance and speed. It opens on the month of the main instant; the
// search runs on a worker thread with a progress bar and Cancel, and a find
// box narrows the list to the bodies whose names hold its text. Selecting
// an approach sets the main instant to its minute.
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

#include "minor/close_approaches.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace vantor::gui {

class CloseApproachWindow final : public QWidget {
    Q_OBJECT
  public:
    // `instantChosen` is called after an entry set the main instant.
    explicit CloseApproachWindow(std::function<void()> instantChosen, QWidget* parent = nullptr);
    // Stops the search and waits for the worker.
    ~CloseApproachWindow() override;

    // Searches the month (0: the whole year) of the year for approaches
    // within the distance shown.
    void Search(int year, int month);
    void Search();
    void Cancel();
    bool Searching() const { return searching_; }
    QTreeWidget* List() const { return list_; }
    // The rows the find box leaves visible.
    int VisibleCount() const;
    void Find(const QString& text);
    QString Status() const;
    // The highest progress shown in the last search, in thousandths.
    int ProgressShown() const { return progressShown_; }

  signals:
    void Finished();

  private:
    void ShowProgress(double fraction);
    void ShowFound(minor::ApproachSearch found, std::size_t followed);
    void EntrySelected();

    std::function<void()> instantChosen_;
    QSpinBox* year_;
    QComboBox* month_;
    QDoubleSpinBox* maxKm_;
    QPushButton* search_;
    QPushButton* cancel_;
    QProgressBar* progress_;
    QLabel* status_;
    QLineEdit* find_;
    QTreeWidget* list_;
    std::vector<minor::CloseApproach> approaches_;
    bool searching_ = false;
    int progressShown_ = 0;
    std::atomic<int> posted_{-1};  // the last thousandth sent from the worker
    std::jthread worker_;
    // Counts the searches, so that the answer of an earlier one, already
    // posted to the event loop when a new search began, is dropped.
    unsigned searchNumber_ = 0;
};

}  // namespace vantor::gui
