// The country flags of the places lists, "PROGDIR:Data/Flags/NNN.png" (made
// by vantor-datagen); with the no-flags start option every country shows the
// generic picture of the catch-all list. Loaded once per country.
#pragma once

#include <QIcon>

namespace vantor::gui {

// Shows the one generic picture for every country (the NOFLAGS option).
void SetGenericFlagsOnly(bool on);
// The country's flag, the generic one where it has none; an empty icon when
// the pictures are missing.
QIcon FlagIcon(int country);

}  // namespace vantor::gui
