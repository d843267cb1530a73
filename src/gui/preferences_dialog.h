// The preferences window: the chart's mode, frame and field, orientation,
// night mode and inversion; stars (limits, brightness offset, style,
// occupancy, labels); grids, lines and constellations; the solar-system
// layer; the asteroids and comets on the chart and the addresses their
// catalogues are downloaded from; the 15 palette colours; the corrections;
// the azimuth convention.
// Every change takes effect at once and asks for a redraw.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QTabWidget;
class QFormLayout;

namespace vantor::gui {

class PreferencesDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit PreferencesDialog(QWidget* parent = nullptr);
    // Shows the settings as they are now (after a project was loaded, or
    // the view changed on the chart).
    void Refresh();

  signals:
    void SettingsChanged();

  private:
    QWidget* ChartPage();
    QWidget* StarsPage();
    QWidget* DeepSkyPage();
    QWidget* LinesPage();
    QWidget* SolarSystemPage();
    QWidget* MinorBodiesPage();
    QWidget* FiguresPage();
    QWidget* ColoursPage();
    QWidget* CorrectionsPage();
    void Changed();

    // Each control's refresh: reads its setting into the control.
    std::vector<std::function<void()>> refreshers_;
    bool refreshing_ = false;
    QTabWidget* tabs_;
};

}  // namespace vantor::gui
