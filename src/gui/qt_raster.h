// The chart's drawing target on Qt: paints a QImage with QPainter, for the
// chart window, image export and printing alike. Lines, discs and polygons
// are antialiased; pixels, rectangles and the complement mode are exact.
// Star discs are blitted from a small cache of pre-rendered discs, so a
// chart of many thousands of stars stays within a frame.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QPolygonF>
#include <QStaticText>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "chart/colours.h"
#include "chart/raster.h"

namespace vantor::gui {

// The chart's text as a QString: UTF-8, with the named-star file's Greek
// letter bytes drawn as Greek letters (see chart/text.h).
QString ChartTextToQString(std::string_view text);

// The generated star shape of one sheet cell: a star of radius (1.2 + 0.6 ×
// column) × pixelRatio, a bright core in the spectral colour `base`
// lightened towards `white`, fading out to the radius; the smallest are
// dimmer, so that size and brightness agree. Shared by the image and the
// vector targets, so that both draw the same stars.
// The sheet goes on beyond style 4's twelve sizes for the graded style's
// brighter stars.
inline constexpr int kStarShapeColumns = 41;
inline constexpr int kStarShapeRows = 7;
double StarShapeRadius(int column, double pixelRatio);
QRadialGradient StarShapeGradient(QPointF centre, int column, double pixelRatio, const QColor& base,
                                  const QColor& white);
// The flat colour and radius that stand for the gradient of a small star
// shape where a gradient would cost more than it shows (vector pictures).
struct FlatStarShape {
    QColor colour;  // with the shape's opacity
    double radius = 0.0;
};
FlatStarShape FlatStarShapeOf(int column, double pixelRatio, const QColor& base,
                              const QColor& white);
// The side of a sheet cell, odd, for a pixel ratio.
int StarShapeCell(double pixelRatio);

class QtRaster final : public chart::Raster {
  public:
    // Paints into `image` (RGB32 or ARGB32), which must outlive the raster;
    // painting ends when the raster is destroyed.
    explicit QtRaster(QImage& image);
    ~QtRaster() override;
    QtRaster(const QtRaster&) = delete;
    QtRaster& operator=(const QtRaster&) = delete;

    int Width() const override;
    int Height() const override;
    void SetColours(std::span<const chart::Rgb> colours) override;
    void SetClip(const chart::Rect& clip) override;
    void SetPen(int pen) override;
    void SetDrawMode(chart::DrawMode mode) override;
    void SetLineWidth(double width) override;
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
    void InvertColours(const chart::Rect& rect) override;
    void DrawImage(int x, int y, int width, int height, std::span<const uint32_t> argb) override;

    // A star-shape sheet: a picture of 12 columns (radius 0 to 11) and 7
    // rows (spectral classes O to M), the hot spot in each cell's centre.
    bool LoadStarShapeSheet(const std::filesystem::path& file);
    // A sheet of soft round stars drawn on the spot in the spectral colours
    // of the colour table (drawn again whenever the colours change), scaled
    // for a pixel ratio.
    void UseGeneratedStarShapes(double pixelRatio);

  private:
    // Lines and pixels of one pen are gathered and painted together, which
    // saves the painter's set-up per primitive; every other operation
    // paints what is gathered first.
    void Flush() const;
    void FlushLines() const;
    void FlushPoints() const;
    const QImage& DiscImage(QRgb colour, int radius);
    const QStaticText& StaticText(std::string_view text);
    std::string FontKey() const;
    void DrawGeneratedStarShapes();
    bool ClipLine(double& x0, double& y0, double& x1, double& y1) const;
    // Fills the polygon's pixel rows top to bottom (exclusive), cut into
    // strips of whole rows.
    void FillInStrips(const QPolygonF& polygon, int top, int bottom) const;

    QImage& image_;
    mutable QPainter painter_;
    std::array<QColor, chart::kPenCount> colours_{};
    QColor colour_;
    chart::DrawMode mode_ = chart::DrawMode::Normal;
    double lineWidth_ = 1.0;
    QRect clip_;
    QFont font_;
    bool fontSet_ = false;
    std::optional<QFontMetrics> metrics_;
    std::string fontKey_;
    std::unordered_map<std::string, int> widths_;
    std::unordered_map<std::string, QStaticText> texts_;
    mutable QVector<QLineF> pendingLines_;
    mutable QColor pendingLineColour_;
    mutable double pendingLineWidth_ = 1.0;
    mutable bool pendingLineComplement_ = false;
    mutable QVector<QPoint> pendingPoints_;
    mutable QColor pendingPointColour_;
    std::unordered_map<uint64_t, QImage> discs_;
    QImage sheet_;
    chart::SpriteSheetInfo sheetInfo_{};
    double generatedSheetRatio_ = 0.0;  // 0: no generated sheet
};

// A picture from a file of the program directory or the user's: read only
// when it is a regular file of at most `largest` bytes (shell/data_file.h),
// so that a FIFO or a device in its place never blocks or fills the memory;
// a null image otherwise, as for a file that is not a picture.
QImage ReadImageFile(const std::filesystem::path& file, std::uint64_t largest = 64u << 20);
// The star shapes of the chart settings: the sheet named there, below
// Data/Starshape/ of the program directory, when it loads; otherwise the
// generated shapes for the pixel ratio.
void UseChartStarShapes(QtRaster& raster, double pixelRatio);

}  // namespace vantor::gui
