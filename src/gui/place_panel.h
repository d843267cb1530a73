// The place panel: the body the observer stands on (the Earth, or the Moon,
// a planet or a large satellite), the observer's name of the place,
// geodetic latitude and east longitude, height above sea level, and the
// temperature and pressure that the refraction uses. A latitude or longitude out of range is
// refused visibly; coordinates typed into the name field ("48.21, 16.37") set the place, and
// coordinates changed by hand rename it after them.
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

namespace vantor::gui {

class PlaceCompleter;

// A number field that lets a number outside its range be typed, so that
// "95" for a latitude is not silently "9": when the typing ends it keeps its
// value and reports what it refused.
class RangeSpinBox final : public QDoubleSpinBox {
    Q_OBJECT
  public:
    using QDoubleSpinBox::QDoubleSpinBox;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

  signals:
    void Refused(const QString& typed);
};

class PlacePanel final : public QWidget {
    Q_OBJECT
  public:
    explicit PlacePanel(QWidget* parent = nullptr);
    // Shows the main observer as it is now.
    void Refresh();
    // Completion of place names in the name field.
    PlaceCompleter* Completer() const { return completer_; }
    // What the panel said about the last input it refused (empty: none).
    QString Message() const { return message_->text(); }

  signals:
    void PlaceChanged();

  private:
    void Edited();
    void BodyChosen(int row);
    void Refuse(QWidget* field, const QString& message);

    QComboBox* body_;
    QLineEdit* name_;
    PlaceCompleter* completer_;
    RangeSpinBox* latitude_;
    RangeSpinBox* longitude_;
    QSpinBox* height_;
    QDoubleSpinBox* temperature_;
    QDoubleSpinBox* pressure_;
    QLabel* message_;
    QTimer messageTimer_;
    bool refreshing_ = false;
};

}  // namespace vantor::gui
