// The navigation pad: eight arrows for the pan steps, zoom in and out, and
// the reset of the view, each sending its navigation code (chart/navigation.h).
#pragma once

#include <QWidget>

namespace vantor::gui {

class NavigationPad final : public QWidget {
    Q_OBJECT
  public:
    explicit NavigationPad(QWidget* parent = nullptr);

  signals:
    void Navigate(int code);
    void ResetView();
};

}  // namespace vantor::gui
