/*
 * Shows the interactive sky chart and turns keys, clicks, drags and wheel turns into navigation.
 * Redraw draws into an off-screen QImage on the GUI thread. While it draws, the chart calls
 * WidgetMonitor, which runs the event loop every 15 ms, so input handled meanwhile can set flags
 * that stop or restart the drawing. A completed or stopped chart's image and ChartContext are
 * kept. paintEvent shows that image, and the pointer handlers use that context to map pixels to
 * the sky until the next redraw. The flags redrawing_, pendingRedraw_, stopRequested_ and
 * restartRequested_ are shared between the handlers and the running redraw, which is how requests
 * that arrive while drawing get sorted out.
 */
#include "gui/chart_widget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

#include "astro/angles.h"
#include "chart/colours.h"
#include "chart/navigation.h"
#include "chart/positions.h"
#include "chart/projection.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "gui/desktop_state.h"
#include "gui/qt_raster.h"
#include "shell/error_reporters.h"

namespace vantor::gui {
namespace {

// Input is looked at no more often than this while a redraw runs: often
// enough for Esc and a held arrow key, rarely enough to cost nothing.
constexpr int kPollIntervalMilliseconds = 15;

// A drag shorter than this (logical pixels) is a click, not a zoom circle.
constexpr double kLargestClickRadius = 9.0;
// A press this close to a drawn object (logical pixels beyond its mark) is
// on the object; a pan starts only farther away.
constexpr double kPickDistance = 8.0;
// A pan starts once the pointer has moved this far.
constexpr double kPanThreshold = 3.0;

// The chart asks the window, while it draws, whether to stop.
class WidgetMonitor final : public chart::RedrawMonitor {
  public:
    explicit WidgetMonitor(ChartWidget& widget) : widget_(widget) {}
    // Each query may run the event loop (see PollForStop), so handlers can run while the chart is
    // still being drawn.
    bool StopRequested() override { return widget_.PollForStop(); }

  private:
    ChartWidget& widget_;
};

// Returns the cached chart position of an object, or nullopt when its index is outside the cache.
// Kinds not listed map onto satellite groups counted from MarsSatellite: MarsSatellite is group 0,
// the next kind group 1, and so on. Kinds before MarsSatellite, and any group past the cache, give
// nullopt.
std::optional<chart::ChartPosition> PositionOf(const solar::ObjectRef& object) {
    const chart::PositionCaches& caches = chart::gPositions;
    const auto at = [](const auto& list, long index) -> std::optional<chart::ChartPosition> {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return std::nullopt;
        return list[static_cast<size_t>(index)];
    };
    switch (object.kind) {
        case solar::ObjectKind::Sun:
            return caches.sun;
        case solar::ObjectKind::Planet:
            return at(caches.planets, object.index);
        case solar::ObjectKind::Moon:
            return caches.moon;
        case solar::ObjectKind::MinorBody:
            return at(caches.minorBodies, object.index);
        case solar::ObjectKind::Star:
            return at(caches.stars, object.index);
        case solar::ObjectKind::DeepSky:
            return at(caches.deepSky, object.index);
        default: {
            const int group =
                static_cast<int>(object.kind) - static_cast<int>(solar::ObjectKind::MarsSatellite);
            if (group < 0 || group >= static_cast<int>(caches.satellites.size()))
                return std::nullopt;
            return at(caches.satellites[static_cast<size_t>(group)], object.index);
        }
    }
}

}  // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("chart"));
    // The widget can be opaque because paintEvent covers every pixel, with either the image or
    // black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held, which the pointer coordinates need.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setMinimumSize(200, 150);
    // A zero-interval single-shot timer folds any number of requests made before the event loop
    // runs again into one redraw.
    redrawTimer_.setSingleShot(true);
    redrawTimer_.setInterval(0);
    connect(&redrawTimer_, &QTimer::timeout, this, &ChartWidget::Redraw);
}

void ChartWidget::RequestRedraw() {
    if (redrawing_) {
        // The chart being drawn is already stale. A quick one is finished
        // and followed by one more, so that a held key still shows every
        // other step; a slow one is given up and started again.
        pendingRedraw_ = true;
        // lastMilliseconds_ is the time of the last completed chart. Charts that took longer than
        // restartThreshold_ are abandoned and restarted; quicker ones finish first.
        if (lastMilliseconds_ > restartThreshold_) restartRequested_ = true;
        return;
    }
    redrawTimer_.start();
}

// Draws at once instead of through the timer and cancels any queued redraw, which this one covers.
// It returns false if a redraw was already running, in which case a new one is queued, or if the
// drawing was stopped with Esc.
bool ChartWidget::RedrawNow() {
    if (redrawing_) {
        pendingRedraw_ = true;
        return false;
    }
    redrawTimer_.stop();
    Redraw();
    return !stopRequested_;
}

void ChartWidget::StopRedraw() {
    // Outside a redraw a stop has no effect. Redraw clears stopRequested_ at the start of every
    // pass anyway.
    if (redrawing_) stopRequested_ = true;
}

void ChartWidget::Navigate(int code) {
    if (chart::NavigateChart(code)) {
        RequestRedraw();
        emit ViewChanged();
    }
}

void ChartWidget::ResetView() {
    chart::ResetView();
    RequestRedraw();
    emit ViewChanged();
}

void ChartWidget::MarkObject(const solar::ObjectRef& object) {
    marked_ = object;
    update();
}

QPoint ChartWidget::ToDevice(const QPointF& logical) const {
    const double ratio = devicePixelRatioF();
    // Rounds down after scaling: logical 10.7 at ratio 1.5 is 16.05, so device pixel 16.
    return {static_cast<int>(std::floor(logical.x() * ratio)),
            static_cast<int>(std::floor(logical.y() * ratio))};
}

bool ChartWidget::PollForStop() {
    // processEvents is throttled to once per interval. The handlers it runs may call RequestRedraw
    // or StopRedraw, and the flags they set are read on return. Redraw is not re-entered because
    // it checks redrawing_.
    if (!pollClock_.isValid() || pollClock_.elapsed() >= kPollIntervalMilliseconds) {
        pollClock_.restart();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return stopRequested_ || restartRequested_;
}

void ChartWidget::Redraw() {
    // A hidden or empty widget is not drawn; the resize or screen change that makes it drawable
    // requests a redraw.
    if (redrawing_ || !isVisible() || width() <= 0 || height() <= 0) return;
    redrawing_ = true;
    bool complete = false;
    double milliseconds = 0.0;
    // Another pass runs only when a pass was abandoned because a restart was requested. A
    // completed pass, a stopped pass or a failed redraw ends the loop. For example, a slow chart
    // interrupted by an arrow key is thrown away and drawn again with the new view.
    do {
        stopRequested_ = false;
        restartRequested_ = false;
        pendingRedraw_ = false;   // this pass draws the latest state
        pollClock_.invalidate();  // the first poll of a redraw always looks at the input
        const double ratio = devicePixelRatioF();
        // The chart draws in device pixels: the image gets its pixel ratio
        // only when it is shown, or the painter would scale the drawing again.
        QImage target(QSize(static_cast<int>(std::lround(width() * ratio)),
                            static_cast<int>(std::lround(height() * ratio))),
                      QImage::Format_RGB32);
        chart::ChartContext context;
        QElapsedTimer clock;
        clock.start();
        complete = DrawChart(target, ratio, context);
        target.setDevicePixelRatio(ratio);
        milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // The kept context should not point at the raster, instant or occupancy used while
        // drawing, so these are cleared before it is stored.
        context.raster = nullptr;
        context.instant = nullptr;
        context.occupancy.reset();
        // An abandoned pass leaves the previous image and context in place, so the pointer keeps
        // working on the chart that is shown.
        if (complete || stopRequested_) {
            // A stopped chart stays as far as it got.
            image_ = std::move(target);
            context_ = std::move(context);
        }
        if (complete) {
            ++completed_;
            lastMilliseconds_ = milliseconds;
        } else {
            ++abandoned_;
        }
    } while (!complete && restartRequested_ && !stopRequested_);
    redrawing_ = false;
    // A change that came while drawing gets its own redraw, from the event
    // loop so that input is handled in between; a stop cancels it.
    if (pendingRedraw_ && !stopRequested_) redrawTimer_.start();
    // The flag is cleared whether or not a redraw was queued, so a stop also drops any change that
    // came during drawing.
    pendingRedraw_ = false;
    update();
    // The time and completion reported are those of the last pass only.
    emit Redrawn(milliseconds, complete);
    emit RedrawFinished();
}

// Returns true when there is nothing more to draw for this state: the chart completed, or it
// failed and RedrawFailed was emitted. It returns false when the drawing was stopped or given up
// for a restart.
bool ChartWidget::DrawChart(QImage& target, double pixelRatio, chart::ChartContext& context) {
    QtRaster raster(target);
    UseChartStarShapes(raster, pixelRatio);
    const QScreen* screen = this->screen();
    // Without a screen, a 1024 × 768 screen is assumed.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    chart::ChartTarget chartTarget;
    chartTarget.raster = &raster;
    chartTarget.chart = chart::Rect{0, 0, target.width(), target.height()};
    chartTarget.pixelRatio = pixelRatio;
    chartTarget.screenWidth = screenSize.width();
    chartTarget.screenHeight = screenSize.height();
    // The geometry of this chart, for the pointer until the next redraw.
    context = chart::BuildChartContext(nullptr, chartTarget.chart, chartTarget.pixelRatio,
                                       chartTarget.screenWidth, chartTarget.screenHeight);
    WidgetMonitor monitor(*this);
    const chart::RedrawResult result =
        chart::RedrawChart(chartTarget, gMainTime, gMainObserver, monitor);
    // A warning is reported only when it differs from the last one, so the same warning does not
    // come up on every redraw. An empty warning resets this, so the warning shows again if it
    // comes back later.
    if (!result.warning.empty() && result.warning != lastWarning_) {
        shell::ReportError(result.warning);
    }
    lastWarning_ = result.warning;
    if (result.outcome == chart::RedrawOutcome::Failed) {
        emit RedrawFailed(QString::fromStdString(result.message));
        return true;  // nothing more to draw for this state
    }
    return result.outcome == chart::RedrawOutcome::Completed;
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.drawImage(QPointF(0, 0), image_);
        // Until the new chart arrives after a resize, the old image is shown at its old size, and
        // the strips to its right and below are painted black.
        if (image_.size() != (size() * devicePixelRatioF())) {
            // The widget grew before the chart caught up: no stale edges.
            const QSizeF shown = QSizeF(image_.size()) / image_.devicePixelRatio();
            painter.fillRect(QRectF(shown.width(), 0, width() - shown.width(), height()),
                             Qt::black);
            painter.fillRect(QRectF(0, shown.height(), width(), height() - shown.height()),
                             Qt::black);
        }
    }
    const double ratio = devicePixelRatioF();
    // A negative index means nothing is marked.
    if (marked_.index >= 0) {
        if (const auto p = PositionOf(marked_); p && p->Drawn()) {
            const chart::Rgb c = chart::gColours.palette[chart::kSlotSearchMarker];
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(c.r, c.g, c.b), 1.5));
            painter.setBrush(Qt::NoBrush);
            // Positions are in device pixels; +0.5 takes the pixel's centre before dividing by the
            // ratio. At ratio 2, pixel (101, 51) becomes (50.75, 25.75). The circle has a radius
            // of 9 logical pixels.
            painter.drawEllipse(QPointF((p->x + 0.5) / ratio, (p->y + 0.5) / ratio), 9, 9);
        }
    }
    if (dragStart_) {
        // The rubber circle in complement colours, visible on any chart.
        const QPointF d = dragCurrent_ - *dragStart_;
        const double radius = std::hypot(d.x(), d.y());
        painter.setRenderHint(QPainter::Antialiasing, false);
        // XOR with white inverts what lies under the circle, and turning antialiasing off keeps
        // the inversion exact.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(*dragStart_, radius, radius);
    }
}

void ChartWidget::resizeEvent(QResizeEvent*) {
    RequestRedraw();
}

void ChartWidget::changeEvent(QEvent* event) {
    // A move to another screen can change the pixel ratio, which the image size and the drawing
    // depend on.
    if (event->type() == QEvent::ScreenChangeInternal) RequestRedraw();
    QWidget::changeEvent(event);
}

void ChartWidget::keyPressEvent(QKeyEvent* event) {
    int code = -1;
    // Home, PageUp, End and PageDown move diagonally; both keys of each pair (+ and =, - and _)
    // zoom, so shifted and unshifted presses act alike.
    switch (event->key()) {
        case Qt::Key_Up:
            code = chart::kNavigateUp;
            break;
        case Qt::Key_Down:
            code = chart::kNavigateDown;
            break;
        case Qt::Key_Left:
            code = chart::kNavigateLeft;
            break;
        case Qt::Key_Right:
            code = chart::kNavigateRight;
            break;
        case Qt::Key_Home:
            code = chart::kNavigateUpLeft;
            break;
        case Qt::Key_PageUp:
            code = chart::kNavigateUpRight;
            break;
        case Qt::Key_End:
            code = chart::kNavigateDownLeft;
            break;
        case Qt::Key_PageDown:
            code = chart::kNavigateDownRight;
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            code = chart::kNavigateZoomIn;
            break;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            code = chart::kNavigateZoomOut;
            break;
        case Qt::Key_Escape:
            // Esc stops a running redraw and drops a rubber circle in progress, and nothing else.
            StopRedraw();
            if (dragStart_) {
                dragStart_.reset();
                update();
            }
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    Navigate(code);
    // Panned is emitted for every direction key, even when NavigateChart reports no change.
    if (code != chart::kNavigateZoomIn && code != chart::kNavigateZoomOut) emit Panned();
}

void ChartWidget::ZoomAbout(QPointF logical, int code) {
    // The chart is first centred on the sky point under the pointer, so the zoom closes in on it.
    // Off the sky, the zoom keeps the current centre.
    const QPoint device = ToDevice(logical);
    if (const auto sky = chart::ChartToSky(context_, device.x(), device.y())) {
        chart::CentreChartOn(sky->latitude, sky->longitude, 0.0);
    }
    Navigate(code);
}

solar::ObjectRef ChartWidget::NearestObject(const QPointF& logical, bool* onIt) const {
    if (onIt) *onIt = false;
    // Before the first chart there is nothing to pick, so an index of -1 is returned.
    if (image_.isNull()) return {solar::ObjectKind::Sun, -1};
    const QPoint device = ToDevice(logical);
    const solar::ObjectRef found = chart::FindNearestObject(device.x(), device.y());
    if (onIt && found.index >= 0) {
        if (const auto p = PositionOf(found); p && p->Drawn()) {
            // The reach is 8 logical pixels converted to device pixels, plus the star's drawn
            // radius for stars. At ratio 2 a star of radius 3 can be hit from 19 device pixels.
            double reach = kPickDistance * devicePixelRatioF();
            if (found.kind == solar::ObjectKind::Star &&
                static_cast<size_t>(found.index) < chart::gPositions.starRadii.size()) {
                reach += chart::gPositions.starRadii[static_cast<size_t>(found.index)];
            }
            *onIt = std::hypot(p->x - device.x(), p->y - device.y()) <= reach;
        }
    }
    return found;
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    // The zoom modifiers are checked before the frame, so Alt or Shift+Ctrl zooms out and Shift
    // zooms in even in the Space frame, where every other press is ignored.
    if ((modifiers & Qt::AltModifier) || (shift && control)) {
        ZoomAbout(event->position(), chart::kNavigateZoomOut);
        return;
    }
    if (shift) {
        ZoomAbout(event->position(), chart::kNavigateZoomIn);
        return;
    }
    if (context_.frame == chart::ChartFrame::Space || image_.isNull()) return;
    bool onObject = false;
    const solar::ObjectRef found = NearestObject(event->position(), &onObject);
    // A press on an object, or with Ctrl anywhere, starts a rubber circle. The nearest object, if
    // any, is marked and identified at once.
    if (onObject || control) {
        // On an object, or with Ctrl: the object is identified and a drag
        // zooms into the dragged circle.
        dragStart_ = event->position();
        dragCurrent_ = event->position();
        if (found.index >= 0) {
            MarkObject(found);
            emit ObjectIdentified(found);
        }
        return;
    }
    // The pan keeps the view and the context as they were at the press. Each move pans from that
    // starting state by the whole displacement since the press, not by the step since the last
    // move.
    pan_ = PanDrag{event->position(), chart::gChartView, context_, found, false};
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    if (dragStart_) {
        dragCurrent_ = event->position();
        update();
    }
    if (pan_) {
        const QPointF d = event->position() - pan_->start;
        // Movement only counts as a pan beyond 3 logical pixels. Once it does, every later move
        // pans, even back inside that distance.
        if (pan_->moved || std::hypot(d.x(), d.y()) > kPanThreshold) {
            pan_->moved = true;
            const QPoint from = ToDevice(pan_->start);
            const QPoint to = ToDevice(event->position());
            if (chart::PanChart(pan_->context, pan_->view, from.x(), from.y(), to.x(), to.y())) {
                RequestRedraw();
                emit Panned();
                emit ViewChanged();
            }
        }
    }
    if (pointerCoordinates_) {
        const QString text = CoordinatesText(event->position());
        // Off the sky the text is empty and nothing is emitted, so the last coordinates stay
        // shown.
        if (!text.isEmpty()) emit PointerMoved(text);
    }
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (pan_) {
        const PanDrag pan = *pan_;
        pan_.reset();
        // A press that never became a pan acts as a click: it identifies the nearest object even
        // when the pointer was not on it.
        if (!pan.moved && pan.nearest.index >= 0) {
            MarkObject(pan.nearest);
            emit ObjectIdentified(pan.nearest);
        }
        return;
    }
    if (!dragStart_) return;
    const QPointF start = *dragStart_;
    dragStart_.reset();
    update();
    const QPointF d = event->position() - start;
    // A drag of 9 logical pixels or less does nothing more, since the press already identified the
    // object.
    if (std::hypot(d.x(), d.y()) <= kLargestClickRadius) return;
    const QPoint from = ToDevice(start);
    const QPoint to = ToDevice(event->position());
    if (chart::ZoomToDraggedCircle(context_, from.x(), from.y(), to.x(), to.y())) {
        RequestRedraw();
        emit ViewChanged();
    }
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || context_.frame == chart::ChartFrame::Space) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The first press of a double click may have started a pan or a circle; both are dropped so
    // the release does nothing.
    dragStart_.reset();
    pan_.reset();
    const solar::ObjectRef found = NearestObject(event->position());
    if (found.index >= 0) {
        MarkObject(found);
        emit CentreRequested(found);
    }
}

void ChartWidget::contextMenuEvent(QContextMenuEvent* event) {
    dragStart_.reset();
    pan_.reset();
    const solar::ObjectRef found = NearestObject(QPointF(event->pos()));
    if (found.index >= 0) MarkObject(found);
    // The signal is sent even when no object was found (index -1), along with the screen position,
    // so the receiver can still show a menu.
    emit ContextMenuRequested(found, event->globalPos());
    event->accept();
}

void ChartWidget::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units and any remainder is dropped: 240 zooms two steps, while a
    // high-resolution delta under 120 does nothing. All the steps are taken before a single
    // redraw.
    const int notches = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches); ++i) {
        chart::NavigateChart(notches > 0 ? chart::kNavigateZoomIn : chart::kNavigateZoomOut);
    }
    if (notches != 0) {
        RequestRedraw();
        emit ViewChanged();
    }
    event->accept();
}

QString ChartWidget::CoordinatesText(const QPointF& logical) const {
    const QPoint device = ToDevice(logical);
    const auto sky = chart::ChartToSky(context_, device.x(), device.y());
    if (!sky) return {};
    const auto hours = [](double a) { return QString::fromStdString(astro::FormatHours(a)); };
    const auto degrees = [](double a) { return QString::fromStdString(astro::FormatDegrees(a)); };
    // The frame decides the labels. Horizontal azimuth goes through DisplayAzimuth, and any other
    // frame, such as Space, gives no text.
    switch (context_.frame) {
        case chart::ChartFrame::Equatorial:
            return tr("RA %1  Dec %2").arg(hours(sky->longitude), degrees(sky->latitude));
        case chart::ChartFrame::Horizontal:
            return tr("Az %1  Alt %2")
                .arg(degrees(astro::DisplayAzimuth(sky->longitude)), degrees(sky->latitude));
        case chart::ChartFrame::Ecliptic:
            return tr("λ %1  β %2").arg(degrees(sky->longitude), degrees(sky->latitude));
        default:
            return {};
    }
}

}  // namespace vantor::gui
