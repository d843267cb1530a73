/*
 * Finds the minor bodies that pass within a chosen distance during a month or a year, and lists
 * them. Search picks the candidates on the GUI thread, then a jthread builds their nodes and runs
 * the long search. Progress and the result come back to the GUI thread as queued calls tagged with
 * the search's number, and ShowFound joins the worker, fills the list and reapplies the find
 * filter. Selecting a row moves the main instant to that approach's minute. The destructor and
 * each new Search stop and join any running worker first, because the worker uses this object.
 */
#include "gui/close_approach_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "astro/time.h"
#include "gui/desktop_state.h"
#include "minor/state.h"
#include "shell/locale.h"

namespace vantor::gui {
namespace {

constexpr int kEntryRole = Qt::UserRole;
// Miles are kilometres divided by 1.609, so 16090 km shows as "10000 mi".
constexpr double kKilometresPerMile = 1.609;

// DeltaT is divided by 86400, a count of seconds turned into days, to turn a UT Julian day into
// the terrestrial-time day the search takes.
double TerrestrialOf(double julianDayUT) {
    return julianDayUT + astro::DeltaT(julianDayUT) / 86400.0;
}

// The local date and minute of an instant in the main zone.
struct LocalMinute {
    astro::CalendarDate date;
    int minute = 0;
};

// Rounds to the nearest minute of local time: the instant is shifted by zone/24 days, scaled to
// minutes, rounded and shifted back; 10:29:40 becomes 10:30. The 1e-9 keeps a rounded minute from
// falling just short of its boundary through floating error, and % 1440 keeps the minute within
// 0–1439.
LocalMinute LocalMinuteOf(double julianDayUT, double zone) {
    const double rounded = std::round((julianDayUT + zone / 24.0) * 1440.0) / 1440.0;
    LocalMinute m;
    m.date = astro::CalendarFromJulianDay(rounded - zone / 24.0 + 1e-9, zone);
    m.minute = int(std::lround(m.date.dayFraction * 1440.0)) % 1440;
    return m;
}

// Whole kilometres, or miles where the locale measures in miles.
QString DistanceText(double km) {
    if (shell::UsesMetricSystem()) return QString::asprintf("%.0f km", km);
    return QString::asprintf("%.0f mi", km / kKilometresPerMile);
}

}  // namespace

CloseApproachWindow::CloseApproachWindow(std::function<void()> instantChosen, QWidget* parent)
    : QWidget(parent, Qt::Window), instantChosen_(std::move(instantChosen)) {
    setObjectName(QStringLiteral("closeApproachWindow"));
    setWindowTitle(tr("Close approaches"));
    // Closing destroys the window, and the destructor then stops and joins any running search.
    setAttribute(Qt::WA_DeleteOnClose);

    year_ = new QSpinBox(this);
    year_->setRange(-4000, 8000);
    year_->setValue(gMainTime.year());
    month_ = new QComboBox(this);
    // Item 0 is the whole year, so each month's index equals its number, which is what
    // Search(year, month) takes.
    month_->addItem(tr("Whole year"));
    for (const char* m : {"January", "February", "March", "April", "May", "June", "July", "August",
                          "September", "October", "November", "December"}) {
        month_->addItem(tr(m));
    }
    month_->setCurrentIndex(int(gMainTime.month()));
    maxKm_ = new QDoubleSpinBox(this);
    maxKm_->setObjectName(QStringLiteral("approachDistance"));
    maxKm_->setRange(1000.0, 1e9);
    maxKm_->setDecimals(0);
    // The distance is always in kilometres here, steps of a million, from 1000 up to 1e9.
    maxKm_->setSingleStep(1e6);
    maxKm_->setGroupSeparatorShown(true);
    maxKm_->setSuffix(tr(" km"));
    maxKm_->setValue(minor::kDefaultApproachKm);
    search_ = new QPushButton(tr("&Search"), this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setEnabled(false);
    progress_ = new QProgressBar(this);
    // Progress is kept in thousandths, the unit the worker posts.
    progress_->setRange(0, 1000);
    progress_->setValue(0);
    status_ = new QLabel(this);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("approachFind"));
    find_->setPlaceholderText(tr("Find a body in the list"));
    find_->setClearButtonEnabled(true);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("approachList"));
    list_->setHeaderLabels(
        {tr("Body"), tr("Closest approach (UT)"), tr("Distance"), tr("Speed (km/s)")});
    list_->setRootIsDecorated(false);
    list_->setSortingEnabled(false);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Year"), this));
    top->addWidget(year_);
    top->addWidget(month_);
    top->addWidget(new QLabel(tr("within"), this));
    top->addWidget(maxKm_);
    top->addWidget(search_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(progress_, 1);
    bar->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bar);
    layout->addWidget(status_);
    layout->addWidget(find_);
    layout->addWidget(list_, 1);
    resize(720, 480);

    connect(search_, &QPushButton::clicked, this, qOverload<>(&CloseApproachWindow::Search));
    connect(cancel_, &QPushButton::clicked, this, &CloseApproachWindow::Cancel);
    connect(find_, &QLineEdit::textChanged, this, &CloseApproachWindow::Find);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CloseApproachWindow::EntrySelected);
}

CloseApproachWindow::~CloseApproachWindow() {
    // The worker's lambda captures this, so it must end before the members it touches are
    // destroyed.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void CloseApproachWindow::Search() {
    // The spin box allows year 0, which Search(year, month) rejects, so 0 is searched as year 1.
    Search(year_->value() == 0 ? 1 : year_->value(), month_->currentIndex());
}

void CloseApproachWindow::Search(int year, int month) {
    // A running search is stopped and waited for; any answer it already posted is dropped through
    // searchNumber_.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    if (year == 0 || month < 0 || month > 12) return;
    {
        // The controls take the searched year and month without emitting their change signals.
        const QSignalBlocker blockYear(year_), blockMonth(month_);
        year_->setValue(year);
        month_->setCurrentIndex(month);
    }
    list_->clear();
    approaches_.clear();
    const double fromUT = astro::JulianDayFromCalendar(1, month ? month : 1, year, 0.0, 0.0);
    // Month 0 (whole year) and month 12 both end on 1 January of the next year; Search(2024, 2)
    // covers 1 Feb to 1 Mar 2024, and Search(-1, 0) ends on 1 January of year 1, because year 0 is
    // skipped.
    const double toUT =
        month == 0 || month == 12
            ? astro::JulianDayFromCalendar(1, 1, year == -1 ? 1 : year + 1, 0.0, 0.0)
            : astro::JulianDayFromCalendar(1, month + 1, year, 0.0, 0.0);
    const double maxKm = maxKm_->value();
    // The selection reads the orbit database, which only this thread
    // replaces; the long part, the search, runs on the worker.
    auto records =
        std::make_shared<std::vector<minor::OrbitDataDisk>>(minor::CloseApproachCandidates(maxKm));
    searching_ = true;
    progressShown_ = 0;
    // -1 matches no thousandth, so the first progress report is always posted.
    posted_ = -1;
    progress_->setValue(0);
    search_->setEnabled(false);
    cancel_->setEnabled(true);
    status_->setText(tr("Following %1 bodies that can come within %2…")
                         .arg(records->size())
                         .arg(DistanceText(maxKm)));
    // post queues a function to run on this object's thread, and only while no later search has
    // begun.
    const unsigned search = ++searchNumber_;
    const auto post = [this, search](auto&& function) {
        QMetaObject::invokeMethod(
            this,
            [this, search, function = std::forward<decltype(function)>(function)]() mutable {
                if (search == searchNumber_) function();
            },
            Qt::QueuedConnection);
    };
    worker_ = std::jthread([this, post, records, fromUT, toUT, maxKm](std::stop_token stop) {
        const std::vector<minor::NodePHA> nodes = minor::MakeApproachNodes(*records);
        const auto progress = [this, post](double fraction) {
            const int thousandths = int(fraction * 1000.0);
            // exchange returns the last thousandth sent, so reports are posted only when it
            // changes: fractions 0.1234 and 0.1239 both give 123, and the second is not posted.
            if (posted_.exchange(thousandths) == thousandths) return;
            post([this, fraction] { ShowProgress(fraction); });
        };
        // The result is held by a shared_ptr, so the queued lambda can be copied while the result
        // is moved out once on the GUI thread.
        auto found = std::make_shared<minor::ApproachSearch>(minor::FindCloseApproaches(
            nodes, TerrestrialOf(fromUT), TerrestrialOf(toUT), maxKm, progress, stop));
        const std::size_t followed = nodes.size();
        post([this, found, followed] { ShowFound(std::move(*found), followed); });
    });
}

void CloseApproachWindow::Cancel() {
    if (!searching_) return;
    // Cancel only asks the worker to stop; the search still ends through ShowFound, which reports
    // the cancellation.
    worker_.request_stop();
    cancel_->setEnabled(false);
    status_->setText(tr("Cancelling…"));
}

void CloseApproachWindow::ShowProgress(double fraction) {
    if (!searching_) return;
    // Values are clamped to 0–1000, and progressShown_ keeps the highest value shown in this
    // search.
    const int value = std::clamp(int(fraction * 1000.0), 0, 1000);
    progress_->setValue(value);
    progressShown_ = std::max(progressShown_, value);
}

void CloseApproachWindow::ShowFound(minor::ApproachSearch found, std::size_t followed) {
    // The worker's last step is this post, so the join waits only for its thread to return.
    if (worker_.joinable()) worker_.join();
    searching_ = false;
    search_->setEnabled(true);
    cancel_->setEnabled(false);
    // A cancelled search leaves the list empty, since Search cleared it.
    if (found.status == minor::SearchStatus::Cancelled) {
        status_->setText(tr("Cancelled."));
        emit Finished();
        return;
    }
    progress_->setValue(1000);
    approaches_ = std::move(found.approaches);
    for (std::size_t i = 0; i < approaches_.size(); ++i) {
        const minor::CloseApproach& a = approaches_[i];
        // Zone 0 gives the minute in UT, as the column heading says.
        const LocalMinute m = LocalMinuteOf(a.julianDayUT, 0.0);
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(a.name));
        item->setText(1, QString::asprintf("%02d.%02d.%d %02d:%02d", m.date.day, m.date.month,
                                           m.date.year, m.minute / 60, m.minute % 60));
        item->setText(2, DistanceText(a.distanceKm));
        item->setTextAlignment(2, Qt::AlignRight);
        item->setText(3, QString::asprintf("%.2f", a.speedKmPerSecond));
        item->setTextAlignment(3, Qt::AlignRight);
        // Each row keeps its index into approaches_, so a selection maps back to its approach
        // whichever rows the filter hides.
        item->setData(0, kEntryRole, qulonglong(i));
    }
    status_->setText(
        approaches_.empty()
            ? tr("None of the %1 bodies followed comes that near.").arg(followed)
            : tr("%1 approaches of the %2 bodies followed.").arg(approaches_.size()).arg(followed));
    // The new rows are filtered by the text already in the find box.
    Find(find_->text());
    emit Finished();
}

void CloseApproachWindow::Find(const QString& text) {
    // Setting the box's text emits textChanged and calls Find again with the same text, which then
    // skips this line.
    if (find_->text() != text) find_->setText(text);
    const QString wanted = text.trimmed();
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        // Empty or blank text shows every row; otherwise a row stays only when its name holds the
        // text, ignoring case.
        item->setHidden(!wanted.isEmpty() && !item->text(0).contains(wanted, Qt::CaseInsensitive));
    }
}

int CloseApproachWindow::VisibleCount() const {
    int visible = 0;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (!list_->topLevelItem(i)->isHidden()) ++visible;
    }
    return visible;
}

QString CloseApproachWindow::Status() const {
    return status_->text();
}

void CloseApproachWindow::EntrySelected() {
    const auto items = list_->selectedItems();
    if (items.isEmpty()) return;
    const std::size_t i = items.front()->data(0, kEntryRole).toULongLong();
    // An index outside approaches_ is ignored.
    if (i >= approaches_.size()) return;
    // The main instant becomes the approach's minute on the main clock.
    const LocalMinute m = LocalMinuteOf(approaches_[i].julianDayUT, gMainTime.zone());
    gMainTime.SetDateTime(m.date.day, m.date.month, m.date.year, m.minute / 60, m.minute % 60, 0);
    // followClock is turned off along with setting the main instant.
    gClock.followClock = false;
    if (instantChosen_) instantChosen_();
}

}  // namespace vantor::gui
