// The start-up picture. It appears only when loading takes more than a
// moment: start-up calls Tick() between its steps, and the first tick after
// the delay shows the picture ("PROGDIR:Misc/Intro.jpg", else
// "PROGDIR:Misc/Intro.pic", else one drawn on the spot).
#pragma once

#include <QElapsedTimer>
#include <QSplashScreen>
#include <memory>

namespace vantor::gui {

class Splash {
  public:
    static constexpr int kDelayMilliseconds = 300;

    Splash();
    ~Splash();
    Splash(const Splash&) = delete;
    Splash& operator=(const Splash&) = delete;

    // Shows the picture once the delay has passed, with a line on what is
    // being done, and lets it paint.
    void Tick(const QString& step);
    bool Shown() const { return screen_ != nullptr; }
    // Hides the picture; the main window takes over.
    void Close();

    // The picture the splash shows.
    static QPixmap Picture();

  private:
    QElapsedTimer elapsed_;
    std::unique_ptr<QSplashScreen> screen_;
};

}  // namespace vantor::gui
