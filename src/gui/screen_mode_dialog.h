// The window size dialog: the program's screen-mode requester. It offers
// common sizes that fit the screen, a size of the user's own, and full
// screen; the choice is kept in "VT3/Screenmode".
#pragma once

#include <QDialog>
#include <optional>

#include "shell/screen_mode.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace vantor::gui {

class ScreenModeDialog final : public QDialog {
    Q_OBJECT
  public:
    ScreenModeDialog(const shell::ScreenMode& current, int availableWidth, int availableHeight,
                     QWidget* parent = nullptr);
    shell::ScreenMode Chosen() const;

  private:
    QComboBox* presets_;
    QSpinBox* width_;
    QSpinBox* height_;
    QCheckBox* fullscreen_;
};

// Asks the user for a window size; none when cancelled or when nobody can answer.
std::optional<shell::ScreenMode> AskScreenMode(const shell::ScreenMode& current, int availableWidth,
                                               int availableHeight, QWidget* parent);

}  // namespace vantor::gui
