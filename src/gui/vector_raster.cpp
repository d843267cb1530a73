/*
 * Draws the chart straight onto a QPainter, keeping pen colours in a table that SetColours fills
 * (inverted when asked). Lines, single pixels and small flat stars are queued and drawn as grouped
 * calls; every other figure, and every change to clip, opacity or the painter's pen and brush,
 * calls Flush first, so figures keep their drawing order. A new line empties the pixel and star
 * queues, a pixel empties the line and star queues, and a flat star empties the line and pixel
 * queues, so at most one queue holds anything at a time. The destructor flushes whatever is still
 * queued.
 */
#include "gui/vector_raster.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "gui/qt_raster.h"

namespace vantor::gui {
namespace {

// Star shapes up to this column (radius 3 pixels) are drawn flat.
constexpr int kLargestFlatStarColumn = 3;

// Keeps far-off coordinates within what the devices' arithmetic handles.
constexpr double kCoordinateLimit = 1e6;

// A colour with its opacity laid over an opaque background.
QColor Over(const QColor& colour, const QColor& background) {
    // Each channel is mixed linearly by alpha, and the result is opaque: red 1.0 at alpha 0.25
    // over a black background gives red 0.25.
    const double a = colour.alphaF();
    return QColor::fromRgbF(colour.redF() * a + background.redF() * (1 - a),
                            colour.greenF() * a + background.greenF() * (1 - a),
                            colour.blueF() * a + background.blueF() * (1 - a));
}

// Every figure coordinate goes through this clamp before it reaches the painter, so a point
// projected far off the chart lands at ±1e6.
double Coordinate(double v) {
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

}  // namespace

// Every pen stays black until SetColours fills the table, and the clip starts as the whole width ×
// height area.
VectorRaster::VectorRaster(QPainter& painter, int width, int height, bool invertColours)
    : painter_(painter),
      width_(width),
      height_(height),
      invert_(invertColours),
      clip_(0, 0, width, height) {
    colours_.fill(Qt::black);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setClipRect(clip_);
}

// The queues are drawn here, so the painter must still be active when the raster is destroyed.
VectorRaster::~VectorRaster() {
    Flush();
}

void VectorRaster::Flush() {
    FlushLines();
    FlushPixels();
    FlushStars();
}

// One fill per distinct colour: all discs of that colour were merged into one path, and no outline
// pen is set.
void VectorRaster::FlushStars() {
    if (stars_.empty()) return;
    painter_.setPen(Qt::NoPen);
    for (const auto& [colour, path] : stars_) {
        painter_.setBrush(QColor::fromRgba(colour));
        painter_.drawPath(path);
    }
    painter_.setBrush(Qt::NoBrush);
    stars_.clear();
}

// DrawLine flushes whenever colour or width changes, so every queued line shares linesColour_ and
// linesWidth_. Flat caps end each line at its endpoints.
void VectorRaster::FlushLines() {
    if (lines_.isEmpty()) return;
    QPen pen(linesColour_);
    pen.setWidthF(linesWidth_);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawLines(lines_);
    lines_.clear();
}

// The queued 1×1 rectangles all share pixelsColour_ and go out in one drawRects call.
void VectorRaster::FlushPixels() {
    if (pixels_.isEmpty()) return;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(pixelsColour_);
    painter_.drawRects(pixels_);
    painter_.setBrush(Qt::NoBrush);
    pixels_.clear();
}

// A pen number outside 0..kPenCount-1 gives white instead of reading past the table.
QColor VectorRaster::Colour(int pen) const {
    return pen >= 0 && pen < chart::kPenCount ? colours_[static_cast<size_t>(pen)]
                                              : QColor(Qt::white);
}

// Entries beyond the table are ignored, and pens a shorter list does not reach keep their colours.
// With inversion, (255, 200, 0) becomes (0, 55, 255).
void VectorRaster::SetColours(std::span<const chart::Rgb> colours) {
    const size_t n = std::min(colours.size(), colours_.size());
    for (size_t i = 0; i < n; ++i) {
        const chart::Rgb c = colours[i];
        colours_[i] = invert_ ? QColor(255 - c.r, 255 - c.g, 255 - c.b) : QColor(c.r, c.g, c.b);
    }
}

// The flush comes first so that queued figures are clipped by the old rectangle. The new clip is
// cut to the raster: left -10 with width 50 gives 0..40.
void VectorRaster::SetClip(const chart::Rect& clip) {
    Flush();
    clip_ = QRectF(clip.left, clip.top, clip.width, clip.height)
                .intersected(QRectF(0, 0, width_, height_));
    painter_.setClipRect(clip_);
}

void VectorRaster::SetPen(int pen) {
    colour_ = Colour(pen);
}

void VectorRaster::SetLineWidth(double width) {
    // A zero or negative width falls back to 1.
    lineWidth_ = width > 0 ? width : 1.0;
}

void VectorRaster::Clear(int pen) {
    Flush();
    painter_.fillRect(clip_, Colour(pen));
}

void VectorRaster::WritePixel(int x, int y) {
    // The pixel is kept when its centre lies in the clip, and a change of colour first draws the
    // run gathered so far.
    if (!clip_.contains(x + 0.5, y + 0.5)) return;
    if (!pixels_.isEmpty() && pixelsColour_ != colour_) FlushPixels();
    FlushLines();
    FlushStars();
    pixelsColour_ = colour_;
    pixels_.push_back(QRectF(x, y, 1, 1));
}

chart::Rgb VectorRaster::ReadPixel(int, int) const {
    // No pixels to read back: every pixel reads as the background.
    const QColor c = colours_[chart::kBackgroundPen];
    return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
            static_cast<uint8_t>(c.blue())};
}

// The colour is used as given, not through the pen table or its inversion.
void VectorRaster::WritePixelColour(int x, int y, chart::Rgb colour) {
    Flush();
    painter_.fillRect(QRectF(x, y, 1, 1), QColor(colour.r, colour.g, colour.b));
}

void VectorRaster::DrawLine(int x0, int y0, int x1, int y1) {
    // The 0.5 offsets put the line on pixel centres. A zero-length line with flat caps covers no
    // area, so its end is moved by 0.01 to leave a visible dot.
    if (!lines_.isEmpty() && (linesColour_ != colour_ || linesWidth_ != lineWidth_)) FlushLines();
    FlushPixels();
    FlushStars();
    linesColour_ = colour_;
    linesWidth_ = lineWidth_;
    QLineF line(Coordinate(x0 + 0.5), Coordinate(y0 + 0.5), Coordinate(x1 + 0.5),
                Coordinate(y1 + 0.5));
    if (line.p1() == line.p2()) line.setP2(line.p2() + QPointF(0.01, 0));
    lines_.push_back(line);
}

void VectorRaster::FillEllipse(int cx, int cy, int rx, int ry) {
    if (rx < 0 || ry < 0) return;
    // Zero radii make a single pixel, and a disc whose box misses the clip is skipped without a
    // flush. The radii grow by 0.5 so the disc covers its outer pixels: rx = 2 spans from cx − 2
    // to cx + 3 in pixel edges.
    if (rx == 0 && ry == 0) {
        WritePixel(cx, cy);
        return;
    }
    if (!clip_.intersects(QRectF(cx - rx, cy - ry, 2 * rx + 1, 2 * ry + 1))) return;
    Flush();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour_);
    painter_.drawEllipse(QPointF(cx + 0.5, cy + 0.5), rx + 0.5, ry + 0.5);
    painter_.setBrush(Qt::NoBrush);
}

void VectorRaster::DrawEllipse(int cx, int cy, int rx, int ry) {
    if (rx < 0 || ry < 0) return;
    Flush();
    QPen pen(colour_);
    pen.setWidthF(lineWidth_);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    // The outline is stroked at the current line width on the exact radii, unlike FillEllipse.
    painter_.drawEllipse(QPointF(cx + 0.5, cy + 0.5), rx, ry);
}

void VectorRaster::SetOpacity(double opacity) {
    // The opacity applies to everything drawn after it. The flush comes first so queued figures
    // keep the earlier opacity.
    Flush();
    painter_.setOpacity(std::clamp(opacity, 0.0, 1.0));
}

void VectorRaster::FillRect(const chart::Rect& rect) {
    Flush();
    painter_.fillRect(QRectF(rect.left, rect.top, rect.width, rect.height), colour_);
}

void VectorRaster::FillPolygon(std::span<const chart::PointF> points) {
    // Fewer than three points draw nothing. Odd-even filling leaves self-overlapping parts as
    // holes.
    if (points.size() < 3) return;
    Flush();
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const chart::PointF& p : points)
        polygon << QPointF(Coordinate(p.x + 0.5), Coordinate(p.y + 0.5));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour_);
    painter_.drawPolygon(polygon, Qt::OddEvenFill);
    painter_.setBrush(Qt::NoBrush);
}

bool VectorRaster::SetFont(const chart::FontSpec& font) {
    // An empty family or a size of zero or less returns false and keeps the previous font and
    // metrics.
    if (font.family.empty() || font.pixelSize <= 0) return false;
    QFont f(QString::fromStdString(font.family));
    f.setPixelSize(font.pixelSize);
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    font_ = f;
    metrics_.emplace(font_);
    return true;
}

int VectorRaster::TextWidth(std::string_view text) {
    // If SetFont never succeeded, the metrics are built lazily from the default font.
    if (!metrics_) metrics_.emplace(font_);
    return metrics_->horizontalAdvance(ChartTextToQString(text));
}

int VectorRaster::FontHeight() {
    if (!metrics_) metrics_.emplace(font_);
    return metrics_->height();
}

void VectorRaster::DrawText(int x, int top, std::string_view text) {
    Flush();
    if (!metrics_) metrics_.emplace(font_);
    painter_.setPen(colour_);
    painter_.setFont(font_);
    // The caller gives the text's top; adding the ascent turns it into the baseline that drawText
    // expects.
    painter_.drawText(QPointF(x, top + metrics_->ascent()), ChartTextToQString(text));
}

chart::SpriteSheetInfo VectorRaster::SpriteSheet() const {
    // Every cell is square, sized at scale 1, with its anchor at the centre.
    const int cell = StarShapeCell(1.0);
    return {kStarShapeColumns, kStarShapeRows, cell, cell, cell / 2, cell / 2};
}

void VectorRaster::CopySpriteCell(int column, int row, int x, int y) {
    // Cells outside the sheet are ignored. The row picks the spectral pen, and a star whose
    // bounding square misses the clip draws nothing.
    if (column < 0 || row < 0 || column >= kStarShapeColumns || row >= kStarShapeRows) return;
    const double radius = StarShapeRadius(column, 1.0);
    const QPointF centre(x + 0.5, y + 0.5);
    if (!clip_.intersects(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)))
        return;
    const QColor& base = colours_[static_cast<size_t>(chart::kSpectralFirstPen + row)];
    const QColor& white = colours_[chart::kTextPen];
    // The colours are made opaque over the background: a picture reader
    // draws plain colours and gradients at once, while every transparent
    // one costs it a soft mask.
    const QColor& background = colours_[chart::kBackgroundPen];
    // The many small stars are flat discs gathered by colour: a gradient of
    // its own for each would make a whole-sky picture tens of megabytes.
    if (column <= kLargestFlatStarColumn) {
        FlushLines();
        FlushPixels();
        const FlatStarShape flat = FlatStarShapeOf(column, 1.0, base, white);
        // Discs are gathered by their opaque colour, so all stars of one class and row share one
        // path.
        stars_[Over(flat.colour, background).rgba()].addEllipse(centre, flat.radius, flat.radius);
        return;
    }
    Flush();
    const QRadialGradient shape = StarShapeGradient(centre, column, 1.0, base, white);
    // The gradient is rebuilt with the same centre, radius and stop positions, each stop made
    // opaque over the background.
    QRadialGradient opaque(shape.center(), shape.radius());
    for (const QGradientStop& stop : shape.stops()) {
        opaque.setColorAt(stop.first, Over(stop.second, background));
    }
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(opaque);
    painter_.drawEllipse(centre, radius, radius);
    painter_.setBrush(Qt::NoBrush);
}

}  // namespace vantor::gui
