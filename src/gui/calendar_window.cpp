/*
 * A window that lists the almanac's events for a year or one month and shows a text page for a
 * day. Search stops any running worker, then starts events::CalendarEvents on a std::jthread. The
 * result is posted back to the window's thread, and ShowFound fills the list only if no newer
 * search has begun. Each row keeps the index of its entry, so EntrySelected can map a selection
 * back to its event. Selecting an event moves the main instant to the event's local minute, stops
 * the clock's automatic update and calls the owner's callback; selecting a meteor entry only shows
 * the shower's page.
 */
#include "gui/calendar_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "astro/settings.h"
#include "events/meteors.h"
#include "gui/desktop_state.h"

namespace vantor::gui {
namespace {

// Item data role holding the entry's index in entries_.
constexpr int kEntryRole = Qt::UserRole;

// The event images: the Sun for a season, the Moon's phase, a meteor.
QIcon EventIcon(const events::CalendarEvent& e) {
    // The pixmap is 20 × 20 and transparent, matching the list's icon size; the disc is 14 px
    // across and centred at (10, 10).
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(3, 3, 14, 14);
    switch (e.kind) {
        case events::CalendarEvent::Kind::Season:
            p.setPen(QPen(QColor(230, 160, 20), 1.5));
            // Eight rays at 45° steps, from radius 6 to 9.5 around (10, 10), drawn behind a 10 px
            // disc.
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                p.drawLine(QPointF(10 + 6 * std::cos(a), 10 + 6 * std::sin(a)),
                           QPointF(10 + 9.5 * std::cos(a), 10 + 9.5 * std::sin(a)));
            }
            p.setBrush(QColor(255, 200, 40));
            p.drawEllipse(QRectF(5, 5, 10, 10));
            break;
        case events::CalendarEvent::Kind::Phase: {
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(QColor(40, 40, 50));
            // Every phase starts from the dark disc, and any phase code other than the three below
            // leaves it dark.
            p.drawEllipse(disc);
            p.setBrush(QColor(240, 240, 210));
            const auto code = events::PhaseCode(e.code);
            if (code == events::PhaseCode::FullMoon) {
                p.drawEllipse(disc);
            } else if (code == events::PhaseCode::FirstQuarter) {
                // Qt angles are in sixteenths of a degree, counted counter-clockwise from three
                // o'clock. A start of −90° with a span of 180° lights the right half, and the last
                // quarter's start of 90° lights the left half.
                p.drawPie(disc, -90 * 16, 180 * 16);
            } else if (code == events::PhaseCode::LastQuarter) {
                p.drawPie(disc, 90 * 16, 180 * 16);
            }
            if (e.eclipse) {
                // A translucent red dot at the lower right marks a phase with an eclipse.
                p.setBrush(QColor(200, 40, 30, 200));
                p.setPen(Qt::NoPen);
                p.drawEllipse(QRectF(12, 12, 7, 7));
            }
            break;
        }
        case events::CalendarEvent::Kind::Meteor:
            // A diagonal streak with a pale head at its lower end.
            p.setPen(QPen(QColor(120, 180, 255), 2));
            p.drawLine(QPointF(3, 3), QPointF(15, 15));
            p.setBrush(QColor(220, 240, 255));
            p.drawEllipse(QRectF(13, 13, 5, 5));
            break;
    }
    return QIcon(pixmap);
}

// The date and minute of an instant on the clock of a zone.
astro::CalendarDate LocalMinute(double julianDayUT, double zone) {
    // Rounding happens on the local clock: the day count plus zone/24, times 1440, is the local
    // minute count, which is rounded and shifted back to UT. For example, 12:00:29 local becomes
    // 12:00, and 12:00:31 becomes 12:01.
    const double minute = std::round((julianDayUT + zone / 24.0) * 1440.0) / 1440.0;
    // The extra 1e-9 day, under 0.1 ms, keeps the instant on or just after the rounded minute
    // rather than a rounding error before it.
    return astro::CalendarFromJulianDay(minute - zone / 24.0 + 1e-9, zone);
}

}  // namespace

// Character 27 and the character after it form a code: b opens bold unless it is already open, n
// closes it, c or C marks centring, and every code character is consumed. Newlines become <br>,
// and all other characters are HTML-escaped.
QString CodedTextToHtml(const std::string& coded) {
    QString html;
    bool bold = false, centred = false;
    const QString text = QString::fromStdString(coded);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An escape that is the last character has no code after it, so it is escaped as ordinary
        // text.
        if (c == QChar(27) && i + 1 < text.size()) {
            const QChar code = text[++i];
            if (code == 'b' && !bold) {
                html += "<b>";
                bold = true;
            } else if (code == 'n' && bold) {
                html += "</b>";
                bold = false;
            } else if (code == 'c' || code == 'C') {
                centred = true;
            }
            continue;
        }
        if (c == '\n') {
            html += "<br>";
            continue;
        }
        html += QString(c).toHtmlEscaped();
    }
    // A bold run left open at the end is closed.
    if (bold) html += "</b>";
    return centred ? html : html;
}

CalendarWindow::CalendarWindow(std::function<void()> instantChosen, QWidget* parent)
    : QWidget(parent, Qt::Window), instantChosen_(std::move(instantChosen)) {
    setObjectName(QStringLiteral("calendarWindow"));
    setWindowTitle(tr("Calendar of events"));
    setAttribute(Qt::WA_DeleteOnClose);

    year_ = new QSpinBox(this);
    // Year 0 can be entered here, but Search treats it as year 1.
    year_->setRange(-4000, 8000);
    year_->setValue(gMainTime.year());
    month_ = new QComboBox(this);
    // Index 0 is the whole year, so months 1 to 12 sit at their own index and gMainTime.month()
    // can serve as the current index.
    month_->addItem(tr("Whole year"));
    for (const char* m : {"January", "February", "March", "April", "May", "June", "July", "August",
                          "September", "October", "November", "December"}) {
        month_->addItem(tr(m));
    }
    month_->setCurrentIndex(int(gMainTime.month()));
    auto* show = new QPushButton(tr("&Show"), this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(this);
    // A range of (0, 1) shows an idle bar; Search sets (0, 0) to show a busy indicator.
    progress_->setRange(0, 1);
    progress_->setTextVisible(false);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("calendarList"));
    list_->setHeaderLabels({tr("Date"), tr("Time"), tr("Event")});
    list_->setRootIsDecorated(false);
    list_->setIconSize(QSize(20, 20));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("calendarDayPage"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Year"), this));
    top->addWidget(year_);
    top->addWidget(month_);
    top->addWidget(show);
    top->addWidget(progress_, 1);
    top->addWidget(cancel_);
    auto* split = new QSplitter(this);
    split->addWidget(list_);
    split->addWidget(page_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    resize(860, 560);

    connect(show, &QPushButton::clicked, this, &CalendarWindow::Search);
    // This stops the worker through its stop token; a Cancelled result makes ShowFound return with
    // the list left empty.
    connect(cancel_, &QPushButton::clicked, this, [this] { worker_.request_stop(); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CalendarWindow::EntrySelected);
    // The first search starts at once for the main instant's year and month, and the page shows
    // the main instant's day.
    Search();
    ShowDay(int(gMainTime.day()), int(gMainTime.month()), gMainTime.year());
}

CalendarWindow::~CalendarWindow() {
    // After this body runs, the jthread member's destructor joins, so the window waits for a
    // running search to end.
    worker_.request_stop();
}

void CalendarWindow::Search() {
    // At most one worker runs: a running one is stopped and joined before the next one starts.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    const int year = year_->value() == 0 ? 1 : year_->value();
    const int month = month_->currentIndex();
    // The zone is fixed for this search. The worker gets a copy, and ShowFound and EntrySelected
    // read zone_.
    zone_ = gMainTime.zone();
    list_->clear();
    entries_.clear();
    progress_->setRange(0, 0);
    cancel_->setEnabled(true);
    done_ = false;
    const double zone = zone_;
    // A worker may have posted its result before it was joined, and that result can still arrive
    // later; the number check in the posted call then drops it.
    const unsigned search = ++searchNumber_;
    worker_ = std::jthread([this, year, month, zone, search](std::stop_token stop) {
        auto found = events::CalendarEvents(year, month, zone, stop);
        done_ = true;
        // The result is handed to the window's own thread, where the widgets are touched.
        QMetaObject::invokeMethod(this, [this, search, found = std::move(found)]() mutable {
            if (search == searchNumber_) ShowFound(std::move(found));
        });
    });
}

void CalendarWindow::ShowFound(events::Search<std::vector<events::CalendarEvent>> found) {
    progress_->setRange(0, 1);
    progress_->setValue(1);
    cancel_->setEnabled(false);
    if (found.status == events::SearchStatus::Cancelled) return;
    entries_ = std::move(found.value);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const events::CalendarEvent& e = entries_[i];
        const astro::CalendarDate d = LocalMinute(e.at.julianDayUT, zone_);
        // The % 1440 turns a fraction that rounds up to a full day into 00:00.
        const int minute = int(std::lround(d.dayFraction * 1440.0)) % 1440;
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::asprintf("%02d.%02d.%d", d.day, d.month, d.year));
        // Meteor entries show no time.
        item->setText(1, e.kind == events::CalendarEvent::Kind::Meteor
                             ? QString()
                             : QString::asprintf("%02d:%02d", minute / 60, minute % 60));
        item->setText(2, QString::fromStdString(events::CalendarEventLabel(e)));
        item->setIcon(0, EventIcon(e));
        item->setData(0, kEntryRole, qulonglong(i));
    }
    emit Found();
}

int CalendarWindow::EntryCount() const {
    return list_->topLevelItemCount();
}

QString CalendarWindow::DayPage() const {
    return page_->toPlainText();
}

void CalendarWindow::ShowDay(int day, int month, int year) {
    // A copy of the main time set to midnight of the chosen day, so gMainTime itself is unchanged.
    astro::CivilTime c = gMainTime;
    c.SetDateTime(day, month, year, 0, 0, 0);
    page_->setHtml(CodedTextToHtml(events::CalendarDayText(c, gMainObserver, astro::gCorrections)));
}

void CalendarWindow::EntrySelected() {
    const auto items = list_->selectedItems();
    if (items.isEmpty()) return;
    const size_t i = items.front()->data(0, kEntryRole).toULongLong();
    // An index that entries_ no longer holds is ignored.
    if (i >= entries_.size()) return;
    const events::CalendarEvent& e = entries_[i];
    if (e.kind == events::CalendarEvent::Kind::Meteor) {
        // A meteor entry's code is its index in gMeteors. The page shows the shower's text, and
        // the main instant is left as it is.
        if (size_t(e.code) < events::gMeteors.size()) {
            page_->setHtml(CodedTextToHtml(events::MeteorText(events::gMeteors[size_t(e.code)])));
        }
        return;
    }
    // The main instant becomes the event's minute, seconds 0.
    const astro::CalendarDate d = LocalMinute(e.at.julianDayUT, zone_);
    // The same rounding to the local minute as in ShowFound, with the same wrap of a full day to
    // 00:00.
    const int minute = int(std::lround(d.dayFraction * 1440.0)) % 1440;
    gMainTime.SetDateTime(d.day, d.month, d.year, minute / 60, minute % 60, 0);
    // A chosen instant stays: the clock's automatic update would replace it.
    gClock.followClock = false;
    ShowDay(d.day, d.month, d.year);
    // The owner is told only after the page shows the new day.
    if (instantChosen_) instantChosen_();
}

}  // namespace vantor::gui
