#include "gui/application.h"

#include <new>

#include "shell/data_error.h"
#include "shell/error_reporters.h"

namespace vantor::gui {
namespace {

bool gOutOfMemory = false;

}  // namespace

DesktopApplication::DesktopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The low-memory handler has already emptied every cache.
        if (!gOutOfMemory) {
            gOutOfMemory = true;
            shell::ReportMemoryError();
            exit(shell::kExitStartupFailure);
        }
        return false;
    }
}

bool DesktopApplication::OutOfMemory() {
    return gOutOfMemory;
}

}  // namespace vantor::gui
