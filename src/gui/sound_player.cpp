#include "gui/sound_player.h"

#ifdef VANTOR_HAVE_QT_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "shell/data_file.h"
#endif

namespace vantor::gui {
namespace {

#ifdef VANTOR_HAVE_QT_MULTIMEDIA
class QtSoundPlayer final : public shell::SoundPlayer {
  public:
    void Play(const std::filesystem::path& file) override {
        // The previous cue's player goes with its sound.
        player_.reset();
        output_.reset();
        // Only a regular file of a sound's size is handed to the player.
        std::string reason;
        if (!shell::OpenDataFile(file, 16u << 20, reason)) return;
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
        player_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
        // A sample the back end cannot decode stays silent; errors are not reported.
        player_->play();
    }

  private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};
#endif

}  // namespace

std::unique_ptr<shell::SoundPlayer> MakeSoundPlayer() {
#ifdef VANTOR_HAVE_QT_MULTIMEDIA
    return std::make_unique<QtSoundPlayer>();
#else
    return nullptr;
#endif
}

}  // namespace vantor::gui
