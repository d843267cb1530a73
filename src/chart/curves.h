// Drawing a curve of the sky from samples: consecutive visible samples are
// joined by line segments and a sample that is not visible breaks the
// curve. With smooth lines, a segment that spans many pixels is divided
// until it follows the curve, and a curve that leaves the projection's
// 120° limit is followed up to the limit instead of ending one sample
// early.
#pragma once

#include <cmath>
#include <cstdlib>

#include "chart/context.h"
#include "chart/draw.h"
#include "chart/projection.h"

namespace vantor::chart {

template <typename PointAt>
class CurveTracer {
  public:
    CurveTracer(const ChartContext& ctx, bool smooth, PointAt pointAt)
        : ctx_(ctx), smooth_(smooth), pointAt_(pointAt) {}

    // Draws the curve through the samples at t = first, first + step, ...,
    // up to and including last.
    void Trace(double first, double last, double step) {
        const int steps = static_cast<int>(std::ceil((last - first) / step - 1e-9));
        double t0 = first;
        Projection p0 = pointAt_(t0);
        for (int i = 1; i <= steps; ++i) {
            const double t1 = i == steps ? last : first + i * step;
            const Projection p1 = pointAt_(t1);
            Join(t0, p0, t1, p1);
            t0 = t1;
            p0 = p1;
        }
    }

  private:
    static constexpr int kMaxDepth = 10;

    void Join(double t0, const Projection& p0, double t1, const Projection& p1) {
        if (p0.visible && p1.visible) {
            Segment(t0, p0, t1, p1, 0);
        } else if (smooth_ && p0.visible != p1.visible) {
            // Follow the curve to the edge of the projection.
            double tIn = p0.visible ? t0 : t1, tOut = p0.visible ? t1 : t0;
            Projection in = p0.visible ? p0 : p1;
            for (int i = 0; i < kMaxDepth; ++i) {
                const double tm = 0.5 * (tIn + tOut);
                const Projection pm = pointAt_(tm);
                if (pm.visible) {
                    tIn = tm;
                    in = pm;
                } else {
                    tOut = tm;
                }
            }
            const Projection& start = p0.visible ? p0 : in;
            const Projection& end = p0.visible ? in : p1;
            Segment(p0.visible ? t0 : tIn, start, p0.visible ? tIn : t1, end, 0);
        }
    }

    bool OutsideTogether(const Projection& a, const Projection& b) const {
        const int w = ctx_.width, h = ctx_.height;
        return (a.x < 0 && b.x < 0) || (a.y < 0 && b.y < 0) || (a.x >= w && b.x >= w) ||
               (a.y >= h && b.y >= h);
    }

    void Segment(double t0, const Projection& p0, double t1, const Projection& p1, int depth) {
        const long long dx = static_cast<long long>(p1.x) - p0.x;
        const long long dy = static_cast<long long>(p1.y) - p0.y;
        const bool longSegment = std::llabs(dx) + std::llabs(dy) > 24 * ctx_.pixelRatio;
        if (smooth_ && longSegment && depth < kMaxDepth && !OutsideTogether(p0, p1)) {
            const double tm = 0.5 * (t0 + t1);
            const Projection pm = pointAt_(tm);
            if (pm.visible) {
                Segment(t0, p0, tm, pm, depth + 1);
                Segment(tm, pm, t1, p1, depth + 1);
                return;
            }
        }
        if (OutsideTogether(p0, p1)) return;
        DrawChartLine(ctx_, p0.x, p0.y, p1.x, p1.y);
    }

    const ChartContext& ctx_;
    bool smooth_;
    PointAt pointAt_;
};

template <typename PointAt>
void TraceCurve(const ChartContext& ctx, bool smooth, double first, double last, double step,
                PointAt pointAt) {
    CurveTracer<PointAt>(ctx, smooth, pointAt).Trace(first, last, step);
}

}  // namespace vantor::chart
