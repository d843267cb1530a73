// The search window: one box for every object of the sky (stars by name,
// designation or catalogue number, deep-sky objects by any designation or
// common name, the Sun, Moon and planets, and whatever further providers
// the program registers). The list of matches follows the text as it is
// typed, best matches first; choosing one centres the chart on it and
// opens its information window, and says so when it is below the horizon.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <optional>

#include "search/search.h"

namespace vantor::gui {

class MainWindow;

// Centres the chart of the main instant and place on an object: false with
// a reason when the object cannot be placed. `belowHorizon` is set for an
// observer on the Earth when the object's altitude is negative.
struct CentreResult {
    bool placed = false;
    bool belowHorizon = false;
    double altitude = 0.0;  // radians, when placed on the Earth
};
CentreResult CentreChartOnObject(const solar::ObjectRef& object);

class SearchWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit SearchWindow(MainWindow* main);

    QLineEdit* Box() const { return box_; }
    QListWidget* Results() const { return results_; }
    QLabel* Status() const { return status_; }
    // Runs the search for the box's text again (after an edit of a
    // catalogue, whose record numbers may have moved).
    void Refresh();
    // Centres on the chosen result and opens its information window.
    void Choose(int row);

  private:
    MainWindow* main_;
    QLineEdit* box_;
    QListWidget* results_;
    QLabel* status_;
    std::vector<search::SearchHit> hits_;
};

}  // namespace vantor::gui
