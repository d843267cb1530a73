// The time panel: the main instant as date, clock time and zone, with its
// ΔT and Julian day; "Now"; the step buttons; and the automatic update that
// keeps a chart that follows the clock up to date every N minutes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

namespace vantor::gui {

class TimePanel final : public QWidget {
    Q_OBJECT
  public:
    explicit TimePanel(QWidget* parent = nullptr);

    // Shows the main instant and clock settings as they are now.
    void Refresh();
    // The timer of the automatic update, for the tests.
    const QTimer& AutoUpdateTimer() const { return autoUpdate_; }

  public slots:
    void SetNow();
    void StepForward();
    void StepBackward();
    // The timer's tick: the present moment, when following the clock.
    void AutoUpdate();

  signals:
    // The main instant changed.
    void InstantChanged();

  private:
    void FieldsEdited();
    void ZoneEdited();
    void ClockSettingsEdited();
    void Step(int direction);
    void RestartTimer();

    QSpinBox* year_;
    QSpinBox* month_;
    QSpinBox* day_;
    QSpinBox* hours_;
    QSpinBox* minutes_;
    QSpinBox* seconds_;
    QDoubleSpinBox* zone_;
    QLabel* deltaT_;
    QLabel* julianDay_;
    QPushButton* now_;
    QPushButton* back_;
    QPushButton* forward_;
    QSpinBox* stepCount_;
    QComboBox* stepUnit_;
    QCheckBox* autoUpdateOn_;
    QSpinBox* autoUpdateMinutes_;
    QTimer autoUpdate_;
    bool refreshing_ = false;
};

}  // namespace vantor::gui
