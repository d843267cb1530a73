// The application object of the window system. It turns a memory shortage
// inside an event handler into the program's memory requester and exit
// status 20 instead of an unhandled exception.
#pragma once

#include <QApplication>

namespace vantor::gui {

class DesktopApplication final : public QApplication {
    Q_OBJECT
  public:
    DesktopApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // True once an allocation failed or an unforeseen fault was reported; the
    // event loop is ending with status 20.
    static bool OutOfMemory();
};

}  // namespace vantor::gui
