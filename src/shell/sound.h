// Sound cues: short sample files "PROGDIR:Misc/Sounds/<cue>" played at
// moments the user may want to hear about (start-up, a finished download).
// The player belongs to the window system (the desktop installs one); the
// shell decides whether and what to play. With the no-sounds option every
// cue is silent; a cue whose file is missing is silently skipped.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace vantor::shell {

inline constexpr std::string_view kCueStartupBegins = "consbeep";
inline constexpr std::string_view kCueStartupFinished = "commack";
inline constexpr std::string_view kCueWarning = "warning";

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Starts playing the file and returns at once; a new cue replaces the
    // one playing.
    virtual void Play(const std::filesystem::path& file) = 0;
};

// Installs the player and hands back the previous one; null for silence.
std::unique_ptr<SoundPlayer> SetSoundPlayer(std::unique_ptr<SoundPlayer> player);
void SetSoundsMuted(bool muted);
bool SoundsMuted();

// The file of a cue; empty for a name that is not a plain file name.
std::filesystem::path SoundCuePath(std::string_view cue);

// Plays the cue unless sounds are muted, there is no player, or the cue's
// file does not exist.
void PlaySound(std::string_view cue);

}  // namespace vantor::shell
