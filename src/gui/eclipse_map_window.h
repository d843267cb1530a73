// The solar-eclipse map window: the solar eclipses of a year in a list, the
// chosen one's map (gui/eclipse_map.h), and the point of its central line
// moving over the map in time steps, with the local duration of totality or
// annularity. The eclipses are searched off the GUI thread. A button sets
// the main instant to the one shown.
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "events/eclipses.h"

class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTimer;
class QPushButton;

namespace vantor::gui {

class EclipseMapWindow final : public QWidget {
    Q_OBJECT
  public:
    // `instantChosen` is called after the window set the main instant.
    explicit EclipseMapWindow(std::function<void()> instantChosen = {}, QWidget* parent = nullptr);
    ~EclipseMapWindow() override;

    void SearchYear(int year);
    int EclipseCount() const { return int(eclipses_.size()); }
    void ChooseEclipse(int index);
    // Moves the central-line point to a fraction (0..1) of the central phase.
    void ShowStep(int step);
    QString Caption() const;
    // The instant shown (UT), and the map as drawn for it.
    double ShownInstant() const { return shown_; }
    QImage Map() const;
    const events::SolarEclipse* Current() const;
    // Sets the main instant to the one shown (to the second).
    void UseShownInstant();

  signals:
    void Found();

  private:
    void ShowFound(std::vector<events::SolarEclipse> found);
    void Redraw();

    QSpinBox* year_;
    QComboBox* list_;
    QLabel* map_;
    QLabel* caption_;
    QSlider* slider_;
    QPushButton* play_;
    QTimer* timer_;
    QPushButton* use_;
    std::function<void()> instantChosen_;
    double shown_ = 0.0;
    QImage world_;
    std::vector<events::SolarEclipse> eclipses_;
    std::optional<events::EclipseSky> sky_;
    events::EclipsePath path_;
    int current_ = -1;
    std::jthread worker_;
    // Counts the searches, so that the answer of an earlier one, already
    // posted to the event loop when a new year was asked for, is dropped.
    unsigned searchNumber_ = 0;
};

}  // namespace vantor::gui
