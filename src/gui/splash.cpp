/*
 * Builds the start-up picture and shows it only when needed. Tick shows nothing until
 * kDelayMilliseconds have passed since construction; it then creates the QSplashScreen from
 * Picture and from then on writes each step onto it. Picture tries the two files in turn, then
 * falls back to a painted sky. Close, which the destructor also runs, hides and frees the screen.
 */
#include "gui/splash.h"

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

#include "gui/qt_raster.h"
#include "shell/progdir.h"

namespace vantor::gui {
namespace {

constexpr const char* kVersion = "0.1.0";

QPixmap LoadPicture(const char* name) {
    const QImage image = ReadImageFile(shell::ProgPath(name));
    // A missing, oversized or undecodable file gives a null pixmap, so Picture moves on to its
    // next choice.
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

// A night sky with the program's name, for a tree without a splash picture.
QPixmap DrawnPicture() {
    // The pixmap has the device pixel ratio but is painted in logical units, so at ratio 2 a 960 ×
    // 520 pixel picture is drawn with the same 480 × 260 coordinates.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(480, 260) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0.0, QColor(4, 8, 28));
    sky.setColorAt(1.0, QColor(20, 32, 72));
    painter.fillRect(QRect(0, 0, 480, 260), sky);
    QRandomGenerator random(1987);  // the same stars every time
    for (int i = 0; i < 160; ++i) {
        // The sixth power keeps most stars small: a draw of 0.5 gives 0.4 + 1.6 × 0.015625 =
        // 0.425, and only draws near 1 come close to a size of 2.0.
        const double size = 0.4 + 1.6 * std::pow(random.generateDouble(), 6.0);
        const int grey = 140 + random.bounded(115);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(grey, grey, std::min(255, grey + 20)));
        // Star centres stay in the top 200 of the 260 rows, so the version line drawn from row 202
        // down lies on plain sky.
        painter.drawEllipse(QPointF(random.bounded(480.0), random.bounded(200.0)), size, size);
    }
    painter.setPen(QColor(235, 235, 245));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(44);
    painter.setFont(title);
    painter.drawText(QRect(0, 150, 480, 56), Qt::AlignCenter, QStringLiteral("Vantor"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(13);
    painter.setFont(small);
    painter.setPen(QColor(170, 180, 210));
    painter.drawText(QRect(0, 202, 480, 20), Qt::AlignCenter,
                     QStringLiteral("planetarium and astronomical almanac · %1").arg(kVersion));
    return pixmap;
}

}  // namespace

Splash::Splash() {
    elapsed_.start();
}

Splash::~Splash() {
    Close();
}

QPixmap Splash::Picture() {
    QPixmap picture = LoadPicture("PROGDIR:Misc/Intro.jpg");
    if (picture.isNull()) picture = LoadPicture("PROGDIR:Misc/Intro.pic");
    if (picture.isNull()) picture = DrawnPicture();
    return picture;
}

void Splash::Tick(const QString& step) {
    // The screen is created once, on the first tick after the delay; the ticks before it draw
    // nothing.
    if (!screen_ && elapsed_.elapsed() >= kDelayMilliseconds) {
        screen_ = std::make_unique<QSplashScreen>(Picture());
        screen_->show();
    }
    if (screen_) {
        screen_->showMessage(step, Qt::AlignBottom | Qt::AlignHCenter, QColor(200, 205, 225));
        // Letting events run lets the splash paint between the blocking start-up steps; user input
        // is excluded, so no clicks or keys are handled in the middle of start-up.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void Splash::Close() {
    if (screen_) {
        screen_->close();
        screen_.reset();
    }
}

}  // namespace vantor::gui
