/*
 * Keeps the installed SoundPlayer and the mute flag as process-wide state, and plays a cue by
 * mapping its name to a file below PROGDIR:Misc/Sounds. PlaySound checks the flag and the player
 * before touching the file system.
 */
#include "shell/sound.h"

#include <system_error>
#include <utility>

#include "shell/progdir.h"

namespace vantor::shell {
namespace {

std::unique_ptr<SoundPlayer>& Player() {
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

bool gMuted = false;

}  // namespace

std::unique_ptr<SoundPlayer> SetSoundPlayer(std::unique_ptr<SoundPlayer> player) {
    return std::exchange(Player(), std::move(player));
}

void SetSoundsMuted(bool muted) {
    gMuted = muted;
}

bool SoundsMuted() {
    return gMuted;
}

std::filesystem::path SoundCuePath(std::string_view cue) {
    if (cue.empty() || cue == "." || cue == ".." || cue.find('/') != std::string_view::npos)
        return {};
    return ProgPath("PROGDIR:Misc/Sounds/" + std::string(cue));
}

void PlaySound(std::string_view cue) {
    if (gMuted || !Player()) return;
    const std::filesystem::path file = SoundCuePath(cue);
    std::error_code error;
    // The error_code overload keeps a failing check from throwing; a failure counts as a missing
    // file.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
    Player()->Play(file);
}

}  // namespace vantor::shell
