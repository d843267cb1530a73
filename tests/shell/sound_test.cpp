/*
 * Tests sound cues through a recording player installed in place of the global one, so no audio is
 * played. The program directory is pointed at a temporary folder holding one cue file, so the path
 * PlaySound resolves can be checked exactly.
 */
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/progdir.h"
#include "support/temp_dir.h"

namespace vantor::shell {
namespace {

struct RecordingPlayer : SoundPlayer {
    explicit RecordingPlayer(std::vector<std::filesystem::path>* played) : played(played) {}
    void Play(const std::filesystem::path& file) override { played->push_back(file); }
    std::vector<std::filesystem::path>* played;
};

class Sounds : public ::testing::Test {
  protected:
    // Saves the current program directory first so TearDown can put it back.
    void SetUp() override {
        previousDir_ = ProgramDirectory();
        SetProgramDirectory(dir_.Path());
        // Only this cue file exists, so kCueStartupBegins has a file and kCueStartupFinished does
        // not.
        dir_.Write("Misc/Sounds/consbeep", "RIFF");
        SetSoundPlayer(std::make_unique<RecordingPlayer>(&played_));
        SetSoundsMuted(false);
    }
    // Resets the global player, mute state and program directory so later tests in the process
    // start from the defaults.
    void TearDown() override {
        SetSoundPlayer(nullptr);
        SetSoundsMuted(false);
        SetProgramDirectory(previousDir_);
    }
    test::TempDir dir_;
    std::filesystem::path previousDir_;
    std::vector<std::filesystem::path> played_;
};

TEST_F(Sounds, PlaysTheCueFromTheProgramDirectory) {
    PlaySound(kCueStartupBegins);
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0], dir_.Path() / "Misc/Sounds/consbeep");
}

TEST_F(Sounds, NoSoundsSilencesEveryCue) {
    SetSoundsMuted(true);
    PlaySound(kCueStartupBegins);
    PlaySound(kCueStartupFinished);
    EXPECT_TRUE(played_.empty());
}

TEST_F(Sounds, AMissingOrImproperCueIsSilentlySkipped) {
    PlaySound(kCueStartupFinished);  // no such file
    // A name that climbs out of the sounds folder, or an empty name, plays nothing. SoundCuePath
    // returns an empty path for such names.
    PlaySound("../consbeep");
    PlaySound("");
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(SoundCuePath("../x").empty());
}

}  // namespace
}  // namespace vantor::shell
