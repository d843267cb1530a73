/*
 * A window that lists one year's solar eclipses and animates one of them on the map. SearchYear
 * runs the search on a background jthread and posts the result back to the window's thread. There
 * ShowFound fills the list, and ChooseEclipse builds the eclipse's sky and path. ShowStep draws
 * the map and caption for a slider position between the begin and end of the central phase. The
 * timer advances the slider while Play is checked, and UseShownInstant writes the shown instant to
 * the main clock, then calls the callback given at construction.
 */
#include "gui/eclipse_map_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "astro/angles.h"
#include "gui/desktop_state.h"
#include "gui/eclipse_map.h"

namespace vantor::gui {
namespace {

constexpr int kSteps = 200;  // of the slider across the central phase

const char* TypeName(const events::SolarEclipse& e) {
    if (e.hybrid) return "hybrid";
    switch (e.type) {
        case events::kCentralTotal:
        case events::kNonCentralTotal:
            return "total";
        case events::kCentralAnnular:
        case events::kNonCentralAnnular:
            return "annular";
        default:
            return "partial";
    }
}

// Rounds to the nearest second of the UT day. The % 24 wraps a fraction that rounds up to 86400
// seconds to 00:00:00 without advancing the date.
QString UtText(double julianDayUT) {
    const astro::CalendarDate d = astro::CalendarFromJulianDay(julianDayUT, 0.0);
    const int second = int(std::lround(d.dayFraction * 86400.0));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d UT", d.year, d.month, d.day,
                             second / 3600 % 24, second / 60 % 60, second % 60);
}

}  // namespace

EclipseMapWindow::EclipseMapWindow(std::function<void()> instantChosen, QWidget* parent)
    : QWidget(parent, Qt::Window), instantChosen_(std::move(instantChosen)) {
    setObjectName(QStringLiteral("eclipseMapWindow"));
    setWindowTitle(tr("Solar eclipse map"));
    setAttribute(Qt::WA_DeleteOnClose);
    world_ = LoadEclipseWorldMap();

    year_ = new QSpinBox(this);
    year_->setRange(-1999, 3000);
    year_->setValue(gMainTime.year());
    // A year typed digit by digit is searched once, when it is complete.
    year_->setKeyboardTracking(false);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("eclipseList"));
    list_->setMinimumContentsLength(30);
    map_ = new QLabel(this);
    map_->setObjectName(QStringLiteral("eclipseMap"));
    map_->setFixedSize(kEclipseMapWidth, kEclipseMapHeight);
    caption_ = new QLabel(this);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(0, kSteps);
    play_ = new QPushButton(tr("&Play"), this);
    play_->setCheckable(true);
    timer_ = new QTimer(this);
    timer_->setInterval(60);
    use_ = new QPushButton(tr("Set the &chart's instant"), this);
    use_->setObjectName(QStringLiteral("useEclipseInstant"));
    use_->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Year"), this));
    top->addWidget(year_);
    top->addWidget(list_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(play_);
    bottom->addWidget(slider_, 1);
    bottom->addWidget(use_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(map_);
    layout->addLayout(bottom);
    layout->addWidget(caption_);

    // A year of 0 is searched as year 1.
    connect(year_, &QSpinBox::valueChanged, this, [this](int y) { SearchYear(y == 0 ? 1 : y); });
    connect(list_, &QComboBox::currentIndexChanged, this, &EclipseMapWindow::ChooseEclipse);
    connect(slider_, &QSlider::valueChanged, this, &EclipseMapWindow::ShowStep);
    connect(play_, &QPushButton::toggled, this, [this](bool on) {
        if (on) {
            timer_->start();
        } else {
            timer_->stop();
        }
    });
    connect(use_, &QPushButton::clicked, this, &EclipseMapWindow::UseShownInstant);
    connect(timer_, &QTimer::timeout, this,
            [this] { slider_->setValue((slider_->value() + 1) % (kSteps + 1)); });
    SearchYear(year_->value() == 0 ? 1 : year_->value());
}

EclipseMapWindow::~EclipseMapWindow() {
    // Only asks the worker to stop; the jthread member's destructor then joins it.
    worker_.request_stop();
}

void EclipseMapWindow::SearchYear(int year) {
    // A running search is stopped and joined before a new one starts, so at most one worker runs
    // at a time.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    list_->clear();
    eclipses_.clear();
    caption_->setText(tr("Searching the eclipses of %1…").arg(year));
    // The window runs from 1 January of the year to 1 January of the next, with year −1 followed
    // by year 1.
    const events::Window window{
        astro::JulianDayFromCalendar(1, 1, year, 0.0, 0.0),
        astro::JulianDayFromCalendar(1, 1, year == -1 ? 1 : year + 1, 0.0, 0.0)};
    // Each search takes a new number, and a result delivered after a newer search has started is
    // dropped in the queued call.
    const unsigned search = ++searchNumber_;
    worker_ = std::jthread([this, window, search](std::stop_token stop) {
        auto found = events::EclipsesIn(window, stop);
        if (found.status == events::SearchStatus::Cancelled) return;
        // With this as context, the lambda runs on the window's thread, so widgets are touched
        // only there.
        QMetaObject::invokeMethod(
            this, [this, search, solar = std::move(found.value.solar)]() mutable {
                if (search == searchNumber_) ShowFound(std::move(solar));
            });
    });
}

void EclipseMapWindow::ShowFound(std::vector<events::SolarEclipse> found) {
    eclipses_ = std::move(found);
    // Blocks list signals while filling, so currentIndexChanged does not call ChooseEclipse for
    // each added item; the first eclipse is chosen explicitly below.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const events::SolarEclipse& e : eclipses_) {
        // The date part (a year before our era has its sign and five digits).
        const QString when = UtText(e.greatest.julianDayUT);
        // The entry uses the text before the first space, the date, followed by the type.
        list_->addItem(when.left(when.indexOf(' ')) + "  " + tr(TypeName(e)));
    }
    current_ = -1;
    use_->setEnabled(!eclipses_.empty());
    if (eclipses_.empty()) {
        caption_->setText(tr("No solar eclipse in %1").arg(year_->value()));
        map_->setPixmap(QPixmap::fromImage(world_));
    } else {
        ChooseEclipse(0);
    }
    emit Found();
}

void EclipseMapWindow::ChooseEclipse(int index) {
    if (index < 0 || index >= int(eclipses_.size())) return;
    current_ = index;
    sky_ = events::EclipseSky::Around(eclipses_[size_t(index)].greatest);
    // Without a sky the path is left empty, and ShowStep then draws nothing.
    path_ = sky_ ? sky_->Path(eclipses_[size_t(index)], 2.0) : events::EclipsePath{};
    // The explicit ShowStep call also covers a slider already at kSteps / 2, where setValue emits
    // no change.
    slider_->setValue(kSteps / 2);
    ShowStep(slider_->value());
}

void EclipseMapWindow::ShowStep(int step) {
    if (current_ < 0 || !sky_) return;
    const events::SolarEclipse& e = eclipses_[size_t(current_)];
    // Through the central phase, or the whole eclipse when it has none.
    const double begin = e.centralBegin ? e.centralBegin->julianDayUT : e.begin.julianDayUT;
    const double end = e.centralEnd ? e.centralEnd->julianDayUT : e.end.julianDayUT;
    // Linear interpolation, so step 100 of 200 gives the midpoint of begin and end.
    const double t = begin + (end - begin) * step / double(kSteps);
    shown_ = t;
    const events::CentralLinePoint p = sky_->CentralPointAt(events::Instant::FromUT(t));
    map_->setPixmap(QPixmap::fromImage(DrawEclipseMap(e, path_, world_, p)));
    QString text = QString("%1   ").arg(UtText(t));
    if (p.type >= events::kCentralAnnular) {
        text += tr("central line at %1°, %2°; %3 %4 s")
                    .arg(p.latitude * astro::kRadiansToDegrees, 0, 'f', 2)
                    .arg(p.longitude * astro::kRadiansToDegrees, 0, 'f', 2)
                    .arg(p.type == events::kCentralTotal ? tr("totality") : tr("annularity"))
                    .arg(p.durationSeconds, 0, 'f', 1);
    } else {
        text += tr("greatest eclipse at %1°, %2° (not central)")
                    .arg(e.latitude * astro::kRadiansToDegrees, 0, 'f', 1)
                    .arg(e.longitude * astro::kRadiansToDegrees, 0, 'f', 1);
    }
    caption_->setText(text);
}

QString EclipseMapWindow::Caption() const {
    return caption_->text();
}

QImage EclipseMapWindow::Map() const {
    return map_->pixmap().toImage();
}

const events::SolarEclipse* EclipseMapWindow::Current() const {
    return current_ >= 0 && current_ < int(eclipses_.size()) ? &eclipses_[size_t(current_)]
                                                             : nullptr;
}

void EclipseMapWindow::UseShownInstant() {
    if (!Current()) return;
    // The shown instant on the main clock, to the second.
    const double zone = gMainTime.zone();
    // Rounds the instant to a whole second of the main clock's local time: the zone, in hours, is
    // added as a fraction of a day before rounding and removed afterwards.
    const double second = std::round((shown_ + zone / 24.0) * 86400.0) / 86400.0 - zone / 24.0;
    // The 1e-9 day nudge keeps floating-point error from putting the instant just below the
    // rounded second, and % 86400 keeps a second that rounds up to 86400 inside the day.
    const astro::CalendarDate d = astro::CalendarFromJulianDay(second + 1e-9, zone);
    const int s = int(std::lround(d.dayFraction * 86400.0)) % 86400;
    gMainTime.SetDateTime(d.day, d.month, d.year, s / 3600, s / 60 % 60, s % 60);
    // Setting an instant leaves clock-following, so the automatic update does not overwrite it.
    gClock.followClock = false;
    if (instantChosen_) instantChosen_();
}

}  // namespace vantor::gui
