#include "gui/application.h"

#include <exception>
#include <new>
#include <string>

#include "shell/data_error.h"
#include "shell/error_reporters.h"

namespace vantor::gui {
namespace {

bool gOutOfMemory = false;
bool gFailed = false;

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
    } catch (const std::exception& e) {
        // A fault the code did not foresee: said once, and the program ends
        // through the exit handler rather than aborting.
        if (!gFailed) {
            gFailed = true;
            shell::ReportError(std::string("Internal error: ") + e.what());
            exit(shell::kExitStartupFailure);
        }
        return false;
    }
}

bool DesktopApplication::OutOfMemory() {
    return gOutOfMemory || gFailed;
}

}  // namespace vantor::gui
