// The chart's drawing target on any Qt paint device that keeps figures as
// figures: an SVG generator, a PDF writer or a printer. Lines, discs,
// polygons and texts become vector elements that stay sharp at any zoom;
// nothing is drawn into an image first. Such a device has no pixels to read
// back and no pixel inversion (a chart with inverted colours gets the
// inverted colour table instead); its star shapes are the generated ones of
// the image target (gui/qt_raster.h), drawn as gradient-filled discs.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QVector>
#include <array>
#include <map>
#include <optional>

#include "chart/colours.h"
#include "chart/raster.h"

namespace vantor::gui {

class VectorRaster final : public chart::Raster {
  public:
    // Draws with `painter`, which must be active on its device and outlive
    // the raster, in a coordinate system of width × height device pixels
    // (the caller may have scaled and moved it onto a page).
    VectorRaster(QPainter& painter, int width, int height, bool invertColours = false);
    ~VectorRaster() override;
    VectorRaster(const VectorRaster&) = delete;
    VectorRaster& operator=(const VectorRaster&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetColours(std::span<const chart::Rgb> colours) override;
    void SetClip(const chart::Rect& clip) override;
    void SetPen(int pen) override;
    void SetDrawMode(chart::DrawMode) override {}
    void SetLineWidth(double width) override;
    // The dimmed ground: what lies below the horizon shows through it.
    void SetOpacity(double opacity) override;
    void Clear(int pen) override;
    void WritePixel(int x, int y) override;
    chart::Rgb ReadPixel(int x, int y) const override;
    void WritePixelColour(int x, int y, chart::Rgb colour) override;
    void DrawLine(int x0, int y0, int x1, int y1) override;
    void FillEllipse(int cx, int cy, int rx, int ry) override;
    void DrawEllipse(int cx, int cy, int rx, int ry) override;
    void FillRect(const chart::Rect& rect) override;
    void FillPolygon(std::span<const chart::PointF> points) override;
    bool SetFont(const chart::FontSpec& font) override;
    int TextWidth(std::string_view text) override;
    int FontHeight() override;
    void DrawText(int x, int top, std::string_view text) override;
    chart::SpriteSheetInfo SpriteSheet() const override;
    void CopySpriteCell(int column, int row, int x, int y) override;
    void InvertColours(const chart::Rect&) override {}

  private:
    // Lines and pixels of one colour are gathered and drawn together, which
    // keeps the file small (one path per run instead of one per figure).
    void Flush();
    void FlushLines();
    void FlushPixels();
    void FlushStars();
    QColor Colour(int pen) const;

    QPainter& painter_;
    int width_;
    int height_;
    bool invert_;
    std::array<QColor, chart::kPenCount> colours_{};
    QColor colour_ = Qt::white;
    double lineWidth_ = 1.0;
    QRectF clip_;
    QFont font_;
    // The image target's metrics, so that labels take the same places.
    std::optional<QFontMetrics> metrics_;
    QVector<QLineF> lines_;
    QColor linesColour_;
    double linesWidth_ = 1.0;
    QVector<QRectF> pixels_;
    QColor pixelsColour_;
    // Small star shapes as flat discs, one path per colour.
    std::map<QRgb, QPainterPath> stars_;
};

}  // namespace vantor::gui
