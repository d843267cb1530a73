// The chart area of the main window. It draws the sky chart into an image
// of the widget's size in device pixels (so that text and stars stay crisp
// at any pixel ratio) and shows the last finished image. A change of the
// instant, place, view or settings asks for a redraw; redraws run from the
// event loop, poll the window between layers and every few thousand
// records, and are abandoned when the user presses Esc; a change during a
// redraw is drawn next (a slow redraw is abandoned for it at once), so a
// long redraw never freezes the window and a held key keeps moving.
//
// Pointer handling: a left click identifies the nearest drawn object (a
// click on empty sky too: the nearest object wins however far), dragging
// empty sky pans the chart, a drag that starts on an object or with Ctrl
// held zooms into the dragged circle, Shift-click zooms in about the
// clicked point and Alt-click or Ctrl+Shift-click (for window managers
// that take Alt) zooms out, a double-click asks for the chart to be
// centred on the nearest object, a right click asks for the object's menu,
// the wheel zooms, and the coordinates under the pointer are reported when
// asked for. Keys: the arrows pan, Home, Page Up, End and Page Down pan
// diagonally, + and − zoom, Esc stops a redraw.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "chart/context.h"
#include "solar/body_state.h"

namespace vantor::gui {

class ChartWidget final : public QWidget {
    Q_OBJECT
  public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // Asks for a redraw from the event loop; several requests make one
    // redraw, and a request during a redraw abandons it and starts again.
    void RequestRedraw();
    // Redraws now; true when the redraw ran to its end.
    bool RedrawNow();
    // Redraws that took longer than this are given up for a newer change;
    // quicker ones are finished first.
    void SetRestartThreshold(double milliseconds) { restartThreshold_ = milliseconds; }
    // Stops a running redraw, as Esc does.
    void StopRedraw();
    bool Redrawing() const { return redrawing_; }
    bool RedrawPending() const { return redrawTimer_.isActive(); }

    // One navigation code (chart/navigation.h), then a redraw.
    void Navigate(int code);
    void ResetView();

    // The coordinates under the pointer are reported (PointerMoved) when on.
    void SetPointerCoordinates(bool on) { pointerCoordinates_ = on; }
    // Marks an object found or identified (-1 index: no mark).
    void MarkObject(const solar::ObjectRef& object);

    // The last finished chart, its context (geometry only: no target) and
    // how long it took.
    const QImage& Image() const { return image_; }
    const chart::ChartContext& LastContext() const { return context_; }
    double LastRedrawMilliseconds() const { return lastMilliseconds_; }
    int CompletedRedraws() const { return completed_; }
    int AbandonedRedraws() const { return abandoned_; }

    // Draws the chart into an image of device pixels (one with no pixel
    // ratio of its own) for marks and fonts scaled by pixelRatio; the
    // context keeps the chart's geometry. False when the drawing stopped.
    bool DrawChart(QImage& target, double pixelRatio, chart::ChartContext& context);

    // Called by the chart while it draws: lets the window handle input and
    // tells whether the redraw should stop.
    bool PollForStop();

    // Device pixels of a point of the widget.
    QPoint ToDevice(const QPointF& logical) const;

  signals:
    // A redraw ended; complete is false when it was stopped.
    void Redrawn(double milliseconds, bool complete);
    // The view changed through the pointer, the wheel or the keys.
    void ViewChanged();
    // The nearest drawn object to a click.
    void ObjectIdentified(solar::ObjectRef object);
    // The sky under the pointer in the frame's units, e.g. "RA 5h35m Dec −5°23′".
    void PointerMoved(const QString& coordinates);
    // A redraw, stopped or not, has ended (a close waits for it).
    void RedrawFinished();
    // The chart cannot be drawn for this state (e.g. an observer's body
    // that cannot be placed at the instant).
    void RedrawFailed(const QString& reason);
    // A double-click: centre the chart on this object (hit-testing's
    // reference: a star by its cache index).
    void CentreRequested(solar::ObjectRef object);
    // A right click on the chart: the menu of the nearest object (index -1:
    // none) at a point of the screen.
    void ContextMenuRequested(solar::ObjectRef object, QPoint globalPosition);
    // The user moved the chart's centre by hand (a pan drag or a pan key).
    void Panned();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Redraw();
    void ZoomAbout(QPointF logical, int code);
    // The nearest drawn object to a point, and whether the point is on it.
    solar::ObjectRef NearestObject(const QPointF& logical, bool* onIt = nullptr) const;
    QString CoordinatesText(const QPointF& logical) const;

    QImage image_;
    chart::ChartContext context_;
    QTimer redrawTimer_;
    QElapsedTimer pollClock_;
    bool redrawing_ = false;
    bool stopRequested_ = false;
    bool restartRequested_ = false;
    bool pendingRedraw_ = false;
    double restartThreshold_ = 150.0;
    double lastMilliseconds_ = 0.0;
    int completed_ = 0;
    int abandoned_ = 0;

    std::string lastWarning_;
    bool pointerCoordinates_ = false;
    std::optional<QPointF> dragStart_;
    QPointF dragCurrent_;
    // A press on empty sky: a drag pans from the view and chart of the
    // press; a release without moving identifies the nearest object.
    struct PanDrag {
        QPointF start;
        chart::ChartView view;
        chart::ChartContext context;
        solar::ObjectRef nearest;
        bool moved = false;
    };
    std::optional<PanDrag> pan_;
    solar::ObjectRef marked_{solar::ObjectKind::Sun, -1};
};

}  // namespace vantor::gui
