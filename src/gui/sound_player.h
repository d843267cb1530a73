// Plays the sound cues through Qt Multimedia when the build has it; a build
// without it plays nothing. The player of the last cue lives until the next
// cue replaces it or the program ends.
#pragma once

#include <memory>

#include "shell/sound.h"

namespace vantor::gui {

// The player for this build; null when the build has no sound support.
std::unique_ptr<shell::SoundPlayer> MakeSoundPlayer();

}  // namespace vantor::gui
