// The place panel: the observer's name of the place, geodetic latitude and
// east longitude, height above sea level, and the temperature and pressure
// that the refraction uses.
#pragma once

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

namespace vantor::gui {

class PlaceCompleter;

class PlacePanel final : public QWidget {
    Q_OBJECT
  public:
    explicit PlacePanel(QWidget* parent = nullptr);
    // Shows the main observer as it is now.
    void Refresh();
    // Completion of place names in the name field.
    PlaceCompleter* Completer() const { return completer_; }

  signals:
    void PlaceChanged();

  private:
    void Edited();

    QLineEdit* name_;
    PlaceCompleter* completer_;
    QDoubleSpinBox* latitude_;
    QDoubleSpinBox* longitude_;
    QSpinBox* height_;
    QDoubleSpinBox* temperature_;
    QDoubleSpinBox* pressure_;
    bool refreshing_ = false;
};

}  // namespace vantor::gui
