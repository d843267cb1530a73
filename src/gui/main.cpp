// vantor: the desktop planetarium. Opens the sky chart for the current
// instant; see gui/startup.h for what happens from here.
#include "gui/startup.h"

int main(int argc, char** argv) {
    return vantor::gui::RunDesktop(argc, argv);
}
