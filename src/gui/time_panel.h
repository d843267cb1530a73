// The time panel: the main instant as date, clock time and zone, with its
// ΔT and Julian day; "Now"; the step buttons; the flow of time (play,
// pause, reverse and the rates of gui/time_flow.h); and the automatic
// update that keeps a chart that follows the clock up to date every N
// minutes.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

#include "gui/time_flow.h"

namespace vantor::gui {

class TimePanel final : public QWidget {
    Q_OBJECT
  public:
    explicit TimePanel(QWidget* parent = nullptr);

    // Shows the main instant and clock settings as they are now.
    void Refresh();
    // The timer of the automatic update, for the tests.
    const QTimer& AutoUpdateTimer() const { return autoUpdate_; }
    const TimeFlow& Flow() const { return flow_; }
    // The flow's timer, and its step for the tests: the instant at a
    // wall-clock reading (seconds since the panel was made).
    const QTimer& FlowTimer() const { return flowTimer_; }
    void FlowTo(double wallSeconds);
    // After the instant was set (by the user, a project): the flow goes on
    // from there.
    void AnchorFlow();

  public slots:
    void SetNow();
    void StepForward();
    void StepBackward();
    // The timer's tick: the present moment, when following the clock.
    void AutoUpdate();
    // The flow of time.
    void TogglePlay();
    void Faster();
    void Slower();
    void Reverse();
    void RealTime();

  signals:
    // The main instant changed.
    void InstantChanged();

  private:
    void FieldsEdited();
    void ZoneEdited();
    void ClockSettingsEdited();
    void Step(int direction);
    void RestartTimer();
    double Wall() const;
    void FlowChanged();
    void FlowTick();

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
    QPushButton* reverse_;
    QPushButton* slower_;
    QPushButton* play_;
    QPushButton* faster_;
    QLabel* rate_;
    TimeFlow flow_;
    QTimer flowTimer_;
    QElapsedTimer wall_;
    double lastFieldsRefresh_ = -1.0;
    bool refreshing_ = false;
};

}  // namespace vantor::gui
