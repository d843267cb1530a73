// The requester of the desktop program: a modal message box with the
// reporter's title and its one button, parented to the main window only
// while that window is open (shown and not minimised). Where no person can
// answer (Qt's offscreen or minimal platform, as in tests and scripts) the
// requester writes "Title: message" to stderr and returns at once, so that a
// failing start still ends with its exit status instead of waiting.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string_view>

#include "shell/requester.h"

namespace vantor::gui {

// True when the window system has a screen a person looks at.
bool PersonCanAnswer();

class QtRequester final : public shell::Requester {
  public:
    QtRequester() = default;
    // The window the requester belongs to while it is open; null for none.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    void Show(std::string_view title, std::string_view button, std::string_view message) override;

    // The parent a requester gets now.
    QWidget* ReferenceWindow() const;

  private:
    QPointer<QWidget> mainWindow_;
    shell::ConsoleRequester console_;
};

}  // namespace vantor::gui
