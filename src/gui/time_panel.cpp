/*
 * Builds the time panel's widgets and connects them to the main instant gMainTime and the clock
 * settings gClock. Refresh copies that shared state into the fields, and the edit handlers write
 * user changes back and emit InstantChanged. A TimeFlow, driven by flowTimer_ ticks and the
 * seconds elapsed on wall_, moves the instant while it plays. Each path that sets the instant by
 * other means calls AnchorFlow, so the flow goes on from the new instant.
 */
#include "gui/time_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>
#include <string>

#include "astro/zone_clock.h"
#include "gui/desktop_state.h"
#include "gui/places_state.h"
#include "gui/time_steps.h"

namespace vantor::gui {
namespace {

// The widget is created with a parent, so Qt's parent owns it.
QSpinBox* MakeSpin(int low, int high, QWidget* parent, const QString& tip) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setToolTip(tip);
    spin->setKeyboardTracking(false);  // apply a typed number when it is complete
    return spin;
}

}  // namespace

TimePanel::TimePanel(QWidget* parent) : QWidget(parent) {
    // The panels keep their natural height; the chart gets the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Years use historical numbering: there is no year 0 (-1 is 1 BC).
    // Only the years the ephemeris covers can be set.
    year_ = MakeSpin(astro::kEarliestYear, astro::kLatestYear, this,
                     tr("Year (-1 is 1 BC; there is no year 0)"));
    month_ = MakeSpin(1, 12, this, tr("Month"));
    day_ = MakeSpin(1, 31, this, tr("Day"));
    hours_ = MakeSpin(0, 23, this, tr("Hours"));
    minutes_ = MakeSpin(0, 59, this, tr("Minutes"));
    seconds_ = MakeSpin(0, 59, this, tr("Seconds"));
    // With wrapping, December steps on to January without changing the year, because FieldsEdited
    // reads each field on its own.
    for (QSpinBox* s : {month_, day_, hours_, minutes_, seconds_}) {
        s->setWrapping(true);
    }
    zone_ = new QDoubleSpinBox(this);
    // Quarter-hour steps within ±14 hours.
    zone_->setRange(-14.0, 14.0);
    zone_->setSingleStep(0.25);
    zone_->setDecimals(2);
    zone_->setSuffix(tr(" h"));
    zone_->setKeyboardTracking(false);
    zone_->setToolTip(tr("Time zone in hours east of Greenwich"));
    deltaT_ = new QLabel(this);
    deltaT_->setToolTip(tr("ΔT = TT − UT"));
    julianDay_ = new QLabel(this);
    julianDay_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    now_ = new QPushButton(tr("&Now"), this);
    now_->setToolTip(tr("The present moment; the chart follows the clock"));
    back_ = new QPushButton(QStringLiteral("◀"), this);
    back_->setToolTip(tr("Step back"));
    forward_ = new QPushButton(QStringLiteral("▶"), this);
    forward_->setToolTip(tr("Step forward"));
    for (QPushButton* b : {back_, forward_}) b->setMaximumWidth(36);
    stepCount_ = MakeSpin(1, 999, this, tr("Step size"));
    stepUnit_ = new QComboBox(this);
    // The item index is the value kept in gClock.stepUnit; Step clamps it back into the range of
    // StepUnit.
    for (std::string_view name : kStepUnitNames) {
        stepUnit_->addItem(tr(std::string(name).c_str()));
    }
    autoUpdateOn_ = new QCheckBox(tr("Update every"), this);
    autoUpdateOn_->setToolTip(tr("While the chart follows the clock, bring it up to date"));
    autoUpdateMinutes_ = MakeSpin(kMinAutoUpdateMinutes, kMaxAutoUpdateMinutes, this,
                                  tr("Minutes between automatic updates"));
    autoUpdateMinutes_->setSuffix(tr(" min"));
    reverse_ = new QPushButton(QStringLiteral("⇄"), this);
    reverse_->setObjectName(QStringLiteral("flowReverse"));
    reverse_->setToolTip(tr("Reverse the flow of time (R)"));
    reverse_->setCheckable(true);
    slower_ = new QPushButton(QStringLiteral("«"), this);
    slower_->setObjectName(QStringLiteral("flowSlower"));
    slower_->setToolTip(tr("Slower (J)"));
    play_ = new QPushButton(QStringLiteral("▶"), this);
    play_->setObjectName(QStringLiteral("flowPlay"));
    play_->setToolTip(tr("Let time flow, or stop it (K or Space)"));
    faster_ = new QPushButton(QStringLiteral("»"), this);
    faster_->setObjectName(QStringLiteral("flowFaster"));
    faster_->setToolTip(tr("Faster (L)"));
    for (QPushButton* b : {reverse_, slower_, play_, faster_}) b->setMaximumWidth(36);
    rate_ = new QLabel(this);
    rate_->setObjectName(QStringLiteral("flowRate"));

    auto* date = new QHBoxLayout;
    date->addWidget(year_);
    date->addWidget(month_);
    date->addWidget(day_);
    auto* clock = new QHBoxLayout;
    clock->addWidget(hours_);
    clock->addWidget(minutes_);
    clock->addWidget(seconds_);
    auto* step = new QHBoxLayout;
    step->addWidget(back_);
    step->addWidget(stepCount_);
    step->addWidget(stepUnit_, 1);
    step->addWidget(forward_);
    auto* flow = new QHBoxLayout;
    flow->addWidget(reverse_);
    flow->addWidget(slower_);
    flow->addWidget(play_);
    flow->addWidget(faster_);
    flow->addWidget(rate_, 1);
    auto* update = new QHBoxLayout;
    update->addWidget(autoUpdateOn_);
    update->addWidget(autoUpdateMinutes_);
    update->addStretch();

    auto* form = new QFormLayout(this);
    form->addRow(tr("Date"), date);
    form->addRow(tr("Time"), clock);
    form->addRow(tr("Zone"), zone_);
    form->addRow(tr("ΔT"), deltaT_);
    form->addRow(tr("JD (UT)"), julianDay_);
    form->addRow(now_);
    form->addRow(tr("Step"), step);
    form->addRow(tr("Flow"), flow);
    form->addRow(update);

    // These fire on every setValue, including those Refresh makes; the handlers ignore them while
    // refreshing_ is set.
    for (QSpinBox* s : {year_, month_, day_, hours_, minutes_, seconds_}) {
        connect(s, &QSpinBox::valueChanged, this, [this] { FieldsEdited(); });
    }
    connect(zone_, &QDoubleSpinBox::valueChanged, this, [this] { ZoneEdited(); });
    connect(now_, &QPushButton::clicked, this, &TimePanel::SetNow);
    connect(back_, &QPushButton::clicked, this, &TimePanel::StepBackward);
    connect(forward_, &QPushButton::clicked, this, &TimePanel::StepForward);
    connect(stepCount_, &QSpinBox::valueChanged, this, [this] { ClockSettingsEdited(); });
    connect(stepUnit_, &QComboBox::currentIndexChanged, this, [this] { ClockSettingsEdited(); });
    connect(autoUpdateOn_, &QCheckBox::toggled, this, [this] { ClockSettingsEdited(); });
    connect(autoUpdateMinutes_, &QSpinBox::valueChanged, this, [this] { ClockSettingsEdited(); });
    connect(&autoUpdate_, &QTimer::timeout, this, &TimePanel::AutoUpdate);
    connect(reverse_, &QPushButton::clicked, this, &TimePanel::Reverse);
    connect(slower_, &QPushButton::clicked, this, &TimePanel::Slower);
    connect(play_, &QPushButton::clicked, this, &TimePanel::TogglePlay);
    connect(faster_, &QPushButton::clicked, this, &TimePanel::Faster);
    connect(&flowTimer_, &QTimer::timeout, this, &TimePanel::FlowTick);
    // Wall() counts seconds from here, so the flow's first anchor is the current main instant at a
    // reading of about 0.
    wall_.start();
    flow_.Anchor(gMainTime.julianDay(), Wall());

    Refresh();
}

void TimePanel::Refresh() {
    // Set while the fields are written, so their valueChanged signals do not send a half-updated
    // date back to gMainTime.
    refreshing_ = true;
    const astro::CivilTime& t = gMainTime;
    year_->setValue(t.year());
    month_->setValue(static_cast<int>(t.month()));
    // The day's range is set before its value so that day 31 is not clamped by the previous
    // month's range (for example, February's 28).
    day_->setRange(1, astro::DaysInMonth(static_cast<int>(t.month()), t.year()));
    day_->setValue(static_cast<int>(t.day()));
    hours_->setValue(static_cast<int>(t.hours()));
    minutes_->setValue(static_cast<int>(t.minutes()));
    seconds_->setValue(static_cast<int>(t.seconds()));
    zone_->setValue(t.zone());
    deltaT_->setText(tr("%1 s").arg(t.deltaT(), 0, 'f', 1));
    julianDay_->setText(QString::number(t.julianDay(), 'f', 5));
    stepCount_->setValue(gClock.stepCount);
    stepUnit_->setCurrentIndex(gClock.stepUnit);
    autoUpdateOn_->setChecked(gClock.autoUpdate);
    autoUpdateMinutes_->setValue(gClock.autoUpdateMinutes);
    now_->setDown(false);
    now_->setText(gClock.followClock ? tr("&Now (following)") : tr("&Now"));
    play_->setText(flow_.Running() ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    reverse_->setChecked(flow_.Backwards());
    rate_->setText(
        (flow_.Backwards() ? QStringLiteral("− ") : QString()) +
        tr(std::string(kTimeRates[static_cast<size_t>(flow_.RateIndex())].name).c_str()));
    refreshing_ = false;
    // Runs after every refresh, so a change to followClock starts or stops the automatic update.
    RestartTimer();
}

double TimePanel::Wall() const {
    return static_cast<double>(wall_.nsecsElapsed()) / 1e9;
}

void TimePanel::AnchorFlow() {
    flow_.Anchor(gMainTime.julianDay(), Wall());
}

void TimePanel::FlowChanged() {
    if (flow_.Running()) {
        // The chart is redrawn as often as the machine allows when time runs
        // fast; slow rates need only the clock's seconds.
        flowTimer_.start(std::fabs(flow_.Speed()) >= 60.0 ? 15 : 100);
        gClock.followClock = false;
    } else {
        flowTimer_.stop();
    }
    Refresh();
}

void TimePanel::TogglePlay() {
    // Play starts from the instant now shown, so any change made to gMainTime elsewhere is taken
    // up; Faster, Slower and Reverse instead reanchor from the flow's own instant.
    AnchorFlow();
    flow_.TogglePlay(Wall());
    FlowChanged();
}

void TimePanel::Faster() {
    flow_.Faster(Wall());
    FlowChanged();
}

void TimePanel::Slower() {
    flow_.Slower(Wall());
    FlowChanged();
}

void TimePanel::Reverse() {
    flow_.Reverse(Wall());
    FlowChanged();
}

void TimePanel::RealTime() {
    AnchorFlow();
    flow_.RealTime(Wall());
    FlowChanged();
}

void TimePanel::FlowTick() {
    FlowTo(Wall());
}

void TimePanel::FlowTo(double wallSeconds) {
    if (!flow_.Running()) return;
    astro::CivilTime moved = gMainTime;
    // Works on a copy: if the calendar rejects the instant, gMainTime keeps its last value and the
    // flow pauses.
    if (!moved.SetJulianDay(flow_.JulianDayAt(wallSeconds))) {
        // The end of the calendar: the flow stops there.
        flow_.Pause(wallSeconds);
        FlowChanged();
        return;
    }
    gMainTime = moved;
    // The fields follow at most ten times a second; the chart every frame.
    if (lastFieldsRefresh_ < 0 || wallSeconds - lastFieldsRefresh_ >= 0.1 ||
        wallSeconds < lastFieldsRefresh_) {
        lastFieldsRefresh_ = wallSeconds;
        Refresh();
    }
    emit InstantChanged();
}

void TimePanel::FieldsEdited() {
    if (refreshing_) return;
    // The day list follows the month; a day beyond the new month's end moves
    // to its last day.
    const int lastDay =
        astro::DaysInMonth(month_->value(), year_->value() == 0 ? 1 : year_->value());
    int day = std::min(day_->value(), lastDay);
    int year = year_->value();
    // Year 0 is reached only by stepping through it: from 1 down (the main year is positive),
    // giving -1, or from -1 up, giving 1.
    if (year == 0) year = gMainTime.year() > 0 ? -1 : 1;  // stepping over the missing year 0
    astro::CivilTime edited = gMainTime;
    // Any other day that the calendar rejects is also replaced by 15.
    if (!astro::IsValidDate(day, month_->value(), year)) day = 15;  // October 1582
    // With a named zone the fields are the civil time there, on either side
    // of a change to or from daylight saving time.
    const bool set = gPlaceTimeZone.empty()
                         ? edited.SetDateTime(day, month_->value(), year, hours_->value(),
                                              minutes_->value(), seconds_->value())
                         : astro::SetZoneDateTime(edited, day, month_->value(), year,
                                                  hours_->value(), minutes_->value(),
                                                  seconds_->value(), ZoneLookup(gPlaceTimeZone));
    // When the date cannot be set, Refresh puts the fields back to gMainTime, discarding the edit.
    if (set) {
        gMainTime = edited;
        // An edit stops following the clock; through Refresh, RestartTimer then stops the
        // automatic update.
        gClock.followClock = false;
        AnchorFlow();
        Refresh();
        emit InstantChanged();
    } else {
        Refresh();
    }
}

void TimePanel::ZoneEdited() {
    if (refreshing_) return;
    // A new zone keeps the instant and shows it on the zone's clock.
    astro::CivilTime moved = gMainTime;
    // The Julian day is read before the zone changes and set again afterwards, so the instant
    // stays the same. If either step fails, gMainTime is left as it was, but the place's zone is
    // still cleared.
    const double julianDay = moved.julianDay();
    if (moved.SetZone(zone_->value()) && moved.SetJulianDay(julianDay)) gMainTime = moved;
    AnchorFlow();
    // A zone set by hand is fixed: it no longer follows the place's zone.
    gPlaceTimeZone.clear();
    Refresh();
    emit InstantChanged();
}

void TimePanel::ClockSettingsEdited() {
    if (refreshing_) return;
    // Only settings change here, so InstantChanged is not emitted.
    gClock.stepCount = stepCount_->value();
    gClock.stepUnit = stepUnit_->currentIndex();
    gClock.autoUpdate = autoUpdateOn_->isChecked();
    gClock.autoUpdateMinutes = autoUpdateMinutes_->value();
    RestartTimer();
}

void TimePanel::RestartTimer() {
    if (gClock.autoUpdate && gClock.followClock) {
        // Minutes to milliseconds: 5 becomes 300000. The timer restarts only when it is stopped or
        // its interval differs, so frequent refreshes do not reset its countdown.
        const int interval = gClock.autoUpdateMinutes * 60 * 1000;
        if (!autoUpdate_.isActive() || autoUpdate_.interval() != interval)
            autoUpdate_.start(interval);
    } else {
        autoUpdate_.stop();
    }
}

void TimePanel::SetNow() {
    gMainTime.SetNow();
    FollowPlaceZone();
    // Following the clock makes Refresh, through RestartTimer, start the automatic update when it
    // is enabled.
    gClock.followClock = true;
    AnchorFlow();
    Refresh();
    emit InstantChanged();
}

void TimePanel::AutoUpdate() {
    // While the clock is not followed, a tick leaves the instant alone.
    if (!gClock.followClock) return;
    gMainTime.SetNow();
    FollowPlaceZone();
    AnchorFlow();
    Refresh();
    emit InstantChanged();
}

void TimePanel::StepForward() {
    Step(+1);
}

void TimePanel::StepBackward() {
    Step(-1);
}

void TimePanel::Step(int direction) {
    // A stored unit outside the list is clamped to the nearest valid unit. Stepping back with a
    // count of 3 passes -3.
    const auto unit = static_cast<StepUnit>(std::clamp(gClock.stepUnit, 0, kStepUnitCount - 1));
    // When StepTime fails, nothing changes and no signal is sent.
    if (StepTime(gMainTime, unit, direction * gClock.stepCount)) {
        FollowPlaceZone();
        gClock.followClock = false;
        AnchorFlow();
        Refresh();
        emit InstantChanged();
    }
}

}  // namespace vantor::gui
