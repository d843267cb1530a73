/*
 * Draws the chart's primitives into a QImage through one QPainter that stays open for the raster's
 * lifetime. Single pixels and line segments are gathered into batches. The batches are painted
 * before any other drawing, before any change to clip, draw mode or opacity, and in the
 * destructor, so the result matches drawing each item at once. Complement mode draws white with an
 * XOR raster operation, so drawing the same thing twice undoes it. Star shapes come from a loaded
 * sprite sheet or from a generated one. Generated sheets are kept process-wide by pixel ratio and
 * pen colours. Text widths and prepared texts are cached under the font key followed by the text.
 */
#include "gui/qt_raster.h"

#include "shell/data_file.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "chart/settings.h"
#include "chart/text.h"
#include "shell/progdir.h"

namespace vantor::gui {

namespace {

QColor ToQColor(chart::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The loaded sheet of style 4: twelve sizes in seven spectral colours.
constexpr int kSheetColumns = 12;
// Each row uses one spectral pen from kSpectralFirstPen. DrawGeneratedStarShapes stores these pens
// in key slots from 0 and keeps slot 7 for the text pen.
constexpr int kSheetRows = kStarShapeRows;

// Generated sheets by pixel ratio and colours: a chart drawn many times a
// second (time flowing) draws its shapes once.
struct GeneratedSheet {
    // The device pixel ratio the sheet was drawn at; it must match exactly for reuse.
    double ratio;
    // The spectral pen colours by row, with the text pen in slot 7; the whole array is compared on
    // lookup.
    std::array<QRgb, 8> colours;
    // QImage is implicitly shared, so handing this image to a raster on a cache hit does not
    // redraw or copy pixels.
    QImage image;
};
// A function-local static shared by every QtRaster in the process; DrawGeneratedStarShapes keeps
// it at no more than eight entries.
std::vector<GeneratedSheet>& GeneratedSheets() {
    static std::vector<GeneratedSheet> sheets;
    return sheets;
}

// The painter's antialiased fill works through a polygon in bands of a few
// hundred cells and walks the whole outline again for every band, so one
// polygon across the whole chart (the ground, the Milky Way) costs its
// edges times its bands. Cut into strips of whole pixel rows, each strip
// walks only its own edges. A pixel row lies in one strip only, so coverage
// and opacity come out as from a single fill (along the seams a pixel may
// differ by one level, where a cut edge's end is rounded).
constexpr int kFillStripRows = 64;
// Below this many points, cutting costs more than it saves, so FillInStrips draws the polygon in
// one call.
constexpr qsizetype kStripMinimumPoints = 8;

// The part of a closed polygon on one side of the line at height y (above
// it when `above`): Sutherland–Hodgman against one half-plane, which keeps
// the crossings of every horizontal line on that side, and so the fill.
void KeepSide(const QPolygonF& in, double y, bool above, QPolygonF& out) {
    // Cleared first so that FillInStrips can reuse one buffer for both halves.
    out.clear();
    const qsizetype n = in.size();
    // Image y grows downward, so "above" means y not greater than the line. A point on the line
    // counts as inside for both sides.
    const auto inside = [&](const QPointF& p) { return above ? p.y() <= y : p.y() >= y; };
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = in[i];
        // The last point pairs with the first, closing the polygon.
        const QPointF& b = in[i + 1 < n ? i + 1 : 0];
        const bool inA = inside(a);
        if (inA) out << a;
        // The edge crosses the line. One end lies strictly off the line, so b.y() - a.y() is never
        // zero here. For example, a=(0,0), b=(10,20) and y=5 give t=0.25 and the crossing (2.5,
        // 5).
        if (inA != inside(b)) {
            const double t = (y - a.y()) / (b.y() - a.y());
            out << QPointF(a.x() + t * (b.x() - a.x()), y);
        }
    }
}

}  // namespace

// The radius grows by 0.6 per column from 1.2. Column 0 is 1.2 and column 11 is 7.8 at ratio 1;
// both are scaled by the pixel ratio.
double StarShapeRadius(int column, double pixelRatio) {
    return (1.2 + 0.6 * column) * pixelRatio;
}

// The diameter of the largest shape plus a one-pixel margin on each side, scaled, rounded up and
// made odd with |1 so that the cell has a middle pixel. A largest radius of 7.8 at ratio 2 gives
// 35.2, then 36, then 37.
int StarShapeCell(double pixelRatio) {
    return static_cast<int>(
               std::ceil((2 * StarShapeRadius(kStarShapeColumns - 1, 1.0) + 2) * pixelRatio)) |
           1;
}

// A single colour and radius that stand in for StarShapeGradient's inner part. The colour is 70%
// of the way to white and the radius is 0.7 of the full radius. Strength is 0.4 at column 0 and
// reaches 1.0 at column 5.
FlatStarShape FlatStarShapeOf(int column, double pixelRatio, const QColor& base,
                              const QColor& white) {
    // The gradient's inner stops, out to where it has faded to half.
    const double strength = std::min(1.0, 0.4 + 0.12 * column);
    // Matches the tint of the gradient's second stop for the first twelve columns.
    const double w = 0.7;
    return {QColor::fromRgbF(base.redF() * (1 - w) + white.redF() * w,
                             base.greenF() * (1 - w) + white.greenF() * w,
                             base.blueF() * (1 - w) + white.blueF() * w, strength),
            0.7 * StarShapeRadius(column, pixelRatio)};
}

// A radial gradient over the shape's full radius. Its four stops go from near white at the centre
// to fully transparent at the rim, and the painter interpolates between them.
QRadialGradient StarShapeGradient(QPointF centre, int column, double pixelRatio, const QColor& base,
                                  const QColor& white) {
    // Star colours are pale: the spectral colour only tints the halo.
    const auto tint = [&](double w, double alpha) {
        return QColor::fromRgbF(base.redF() * (1 - w) + white.redF() * w,
                                base.greenF() * (1 - w) + white.greenF() * w,
                                base.blueF() * (1 - w) + white.blueF() * w, alpha);
    };
    // The cells beyond style 4's twelve grow a brighter, wider core.
    const double strength = std::min(1.0, 0.4 + 0.12 * column);
    // Zero up to column 11, then rising to 1 at column 25; column 18 gives 7/14 = 0.5.
    const double extra = std::clamp((column - (kSheetColumns - 1)) / 14.0, 0.0, 1.0);
    QRadialGradient g(centre, StarShapeRadius(column, pixelRatio));
    g.setColorAt(0.0, tint(0.85 + 0.1 * extra, strength));
    g.setColorAt(0.3 + 0.15 * extra, tint(0.7 + 0.1 * extra, strength));
    // At 0.65 of the radius the halo keeps less than its full strength; with extra 0 that is 0.55
    // of it.
    g.setColorAt(0.65, tint(0.45, (0.55 + 0.3 * extra) * strength));
    g.setColorAt(1.0, tint(0.45, 0.0));
    return g;
}

// Chart text is decoded to code points first, then handed to Qt as UCS-4.
QString ChartTextToQString(std::string_view text) {
    const std::u32string decoded = chart::DecodeChartText(text);
    return QString::fromUcs4(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

// The clip starts as the whole image. Every pen is black until SetColours, and the current colour
// is white.
QtRaster::QtRaster(QImage& image) : image_(image), painter_(&image_) {
    clip_ = image_.rect();
    colours_.fill(Qt::black);
    colour_ = Qt::white;
}

// Gathered pixels and lines reach the image only when flushed, so they are painted before the
// painter ends.
QtRaster::~QtRaster() {
    Flush();
    painter_.end();
}

void QtRaster::Flush() const {
    // Pixels before lines: a pixel went down at once before it was
    // gathered too, under the lines still gathered.
    FlushPoints();
    FlushLines();
}

// One drawLines call for the whole batch, using the colour, width and mode recorded while
// gathering. In complement mode antialiasing is off, so each pixel is either XORed fully or left
// alone.
void QtRaster::FlushLines() const {
    if (pendingLines_.isEmpty()) return;
    painter_.setRenderHint(QPainter::Antialiasing, !pendingLineComplement_);
    QPen pen(pendingLineComplement_ ? QColor(Qt::white) : pendingLineColour_);
    pen.setWidthF(pendingLineWidth_);
    // Thin lines take the painter's fast cosmetic path.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLines(pendingLines_);
    pendingLines_.clear();
}

// Pixels are drawn unantialiased with a one-pixel cosmetic pen, so each point covers exactly its
// pixel.
void QtRaster::FlushPoints() const {
    if (pendingPoints_.isEmpty()) return;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(pendingPointColour_);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter_.setPen(pen);
    painter_.drawPoints(pendingPoints_.constData(), static_cast<int>(pendingPoints_.size()));
    pendingPoints_.clear();
}

int QtRaster::Width() const {
    return image_.width();
}
int QtRaster::Height() const {
    return image_.height();
}

// Only as many entries as both arrays hold are copied; the pens beyond keep their earlier colours.
// The generated sheet is redrawn only when it is in use (ratio above zero) and a pen it depends on
// has changed.
void QtRaster::SetColours(std::span<const chart::Rgb> colours) {
    const size_t n = std::min(colours.size(), colours_.size());
    bool spectralChanged = false;
    for (size_t i = 0; i < n; ++i) {
        const QColor c = ToQColor(colours[i]);
        const bool spectral = i >= chart::kSpectralFirstPen && i < chart::kSpectralFirstPen + 7;
        spectralChanged |= (spectral || i == chart::kTextPen) && c != colours_[i];
        colours_[i] = c;
    }
    if (spectralChanged && generatedSheetRatio_ > 0) DrawGeneratedStarShapes();
}

// Flushing first keeps gathered drawing under the old clip. Intersecting with the image keeps
// Clear inside it.
void QtRaster::SetClip(const chart::Rect& clip) {
    Flush();
    clip_ = QRect(clip.left, clip.top, clip.width, clip.height).intersected(image_.rect());
    painter_.setClipRect(clip_);
}

// Does not flush: each batch records its own colour, and a change of colour ends a batch when the
// next item is added. A pen out of range gives white.
void QtRaster::SetPen(int pen) {
    colour_ = pen >= 0 && pen < chart::kPenCount ? colours_[static_cast<size_t>(pen)] : Qt::white;
}

// The composition mode applies when drawing happens, so gathered items are painted under the old
// mode first.
void QtRaster::SetDrawMode(chart::DrawMode mode) {
    Flush();
    mode_ = mode;
    painter_.setCompositionMode(mode == chart::DrawMode::Complement
                                    ? QPainter::RasterOp_SourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
}

// A width of zero or less becomes 1. There is no flush, because DrawLine starts a new batch when
// the width differs.
void QtRaster::SetLineWidth(double width) {
    lineWidth_ = width > 0 ? width : 1.0;
}

// Opacity also applies when drawing happens, hence the flush.
void QtRaster::SetOpacity(double opacity) {
    Flush();
    painter_.setOpacity(std::clamp(opacity, 0.0, 1.0));
}

// Source composition replaces the pixels of the clip outright, whatever the draw mode. Unlike
// SetPen, a pen out of range gives black. save/restore puts the previous composition mode back.
void QtRaster::Clear(int pen) {
    Flush();
    const QColor c =
        pen >= 0 && pen < chart::kPenCount ? colours_[static_cast<size_t>(pen)] : Qt::black;
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(clip_, c);
    painter_.restore();
}

// A complement pixel is XORed at once, after the earlier points, so that the order of drawing is
// kept.
void QtRaster::WritePixel(int x, int y) {
    if (mode_ == chart::DrawMode::Complement) {
        FlushPoints();
        painter_.fillRect(QRect(x, y, 1, 1), QColor(Qt::white));
        return;
    }
    // The faint stars are single pixels by the thousand: gathered per
    // colour and painted in one call, exactly as one-pixel rectangles.
    if (!pendingPoints_.isEmpty() && pendingPointColour_ != colour_) FlushPoints();
    pendingPointColour_ = colour_;
    pendingPoints_.push_back(QPoint(x, y));
}

// Flushes so that the pixel read includes everything drawn so far. Outside the image the result is
// a value-initialised Rgb.
chart::Rgb QtRaster::ReadPixel(int x, int y) const {
    Flush();
    if (!image_.rect().contains(x, y)) return {};
    const QRgb p = image_.pixel(x, y);
    return {static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)),
            static_cast<uint8_t>(qBlue(p))};
}

// Puts the exact colour in place, ignoring draw mode. save/restore keeps the painter's composition
// mode.
void QtRaster::WritePixelColour(int x, int y, chart::Rgb colour) {
    Flush();
    painter_.save();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(QRect(x, y, 1, 1), ToQColor(colour));
    painter_.restore();
}

// t0 and t1 are the entering and leaving fractions along the segment. For example, with a clip 100
// pixels wide from 0 and line width 1, the margin is 3 and xmax is 103. A segment from x=-50 to
// x=50 has p[0]=-100 and q[0]=-47, so t0 becomes 0.47 and x0 becomes -3.
bool QtRaster::ClipLine(double& x0, double& y0, double& x1, double& y1) const {
    // Liang–Barsky against the clip rectangle widened by the line width, so
    // that the painter never sees coordinates far outside the image.
    const double margin = lineWidth_ + 2;
    const double xmin = clip_.left() - margin, xmax = clip_.right() + 1 + margin;
    const double ymin = clip_.top() - margin, ymax = clip_.bottom() + 1 + margin;
    const double dx = x1 - x0, dy = y1 - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it (q < 0) or places no limit
        // on t.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    // The original start is kept, because x0 and y0 are overwritten before x1 and y1 are computed
    // from it.
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx, y0 = sy + t0 * dy;
    x1 = sx + t1 * dx, y1 = sy + t1 * dy;
    return true;
}

void QtRaster::DrawLine(int x0, int y0, int x1, int y1) {
    // The +0.5 moves integer coordinates to pixel centres.
    double ax = x0 + 0.5, ay = y0 + 0.5, bx = x1 + 0.5, by = y1 + 0.5;
    if (!ClipLine(ax, ay, bx, by)) return;
    const bool complement = mode_ == chart::DrawMode::Complement;
    // Consecutive lines with the same colour, width and mode go into one batch.
    if (!pendingLines_.isEmpty() &&
        (pendingLineColour_ != colour_ || pendingLineWidth_ != lineWidth_ ||
         pendingLineComplement_ != complement)) {
        FlushLines();
    }
    // Any pending points are older than the lines now gathering, so painting them now keeps them
    // beneath those lines.
    FlushPoints();
    pendingLineColour_ = colour_;
    pendingLineWidth_ = lineWidth_;
    pendingLineComplement_ = complement;
    // A line of no length still marks its pixel.
    if (ax == bx && ay == by) bx += 0.01;
    pendingLines_.push_back(QLineF(ax, ay, bx, by));
}

// The colour takes the high bits and the radius the low 16. FillEllipse only asks for radii up to
// 64. The disc is 2r+1 pixels wide, and its ellipse of radius r+0.5 reaches the cell's edges.
const QImage& QtRaster::DiscImage(QRgb colour, int radius) {
    const uint64_t key = uint64_t(colour) << 16 | uint64_t(radius);
    auto it = discs_.find(key);
    if (it != discs_.end()) return it->second;
    const int size = 2 * radius + 1;
    QImage disc(size, size, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(colour));
    p.drawEllipse(QPointF(radius + 0.5, radius + 0.5), radius + 0.5, radius + 0.5);
    p.end();
    return discs_.emplace(key, std::move(disc)).first->second;
}

// Circles in normal mode with a radius up to 64 are drawn from a cached disc image; one outside
// the clip is skipped. Other ellipses are painted with radii grown by 0.5, so they match the
// disc's extent.
void QtRaster::FillEllipse(int cx, int cy, int rx, int ry) {
    if (rx < 0 || ry < 0) return;
    if (rx == 0 && ry == 0) {
        WritePixel(cx, cy);  // radius 0 is the centre pixel, in full
        return;
    }
    Flush();
    if (mode_ == chart::DrawMode::Normal && rx == ry && rx <= 64) {
        if (!clip_.intersects(QRect(cx - rx, cy - rx, 2 * rx + 1, 2 * rx + 1))) return;
        painter_.drawImage(QPoint(cx - rx, cy - rx), DiscImage(colour_.rgb(), rx));
        return;
    }
    const bool complement = mode_ == chart::DrawMode::Complement;
    painter_.setRenderHint(QPainter::Antialiasing, !complement);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(complement ? QColor(Qt::white) : colour_);
    painter_.drawEllipse(QPointF(cx + 0.5, cy + 0.5), rx + 0.5, ry + 0.5);
    painter_.setBrush(Qt::NoBrush);
}

// The outline uses the current line width and radii without the 0.5 that FillEllipse adds.
void QtRaster::DrawEllipse(int cx, int cy, int rx, int ry) {
    Flush();
    if (rx < 0 || ry < 0) return;
    const bool complement = mode_ == chart::DrawMode::Complement;
    painter_.setRenderHint(QPainter::Antialiasing, !complement);
    QPen pen(complement ? QColor(Qt::white) : colour_);
    pen.setWidthF(lineWidth_);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(QPointF(cx + 0.5, cy + 0.5), rx, ry);
}

// The rectangle is filled without antialiasing; in complement mode white is XORed.
void QtRaster::FillRect(const chart::Rect& rect) {
    Flush();
    painter_.fillRect(QRect(rect.left, rect.top, rect.width, rect.height),
                      mode_ == chart::DrawMode::Complement ? QColor(Qt::white) : colour_);
}

// Fewer than three points draw nothing. Coordinates are moved to pixel centres and clamped to
// ±1e6. In complement mode the polygon is filled in one call; in normal mode it is cut into
// strips.
void QtRaster::FillPolygon(std::span<const chart::PointF> points) {
    Flush();
    if (points.size() < 3) return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    constexpr double kLimit = 1e6;  // keeps the painter's fixed-point arithmetic sound
    for (const chart::PointF& p : points) {
        polygon << QPointF(std::clamp(p.x + 0.5, -kLimit, kLimit),
                           std::clamp(p.y + 0.5, -kLimit, kLimit));
    }
    const bool complement = mode_ == chart::DrawMode::Complement;
    painter_.setRenderHint(QPainter::Antialiasing, !complement);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(complement ? QColor(Qt::white) : colour_);
    if (complement) {
        painter_.drawPolygon(polygon, Qt::OddEvenFill);
    } else {
        // Over the rows the polygon and the clip share.
        const QRectF bounds = polygon.boundingRect();
        // For example, bounds from 10.3 to 300.7 and a clip of rows 0 to 199 give rows 10 to 200,
        // exclusive.
        const int top = std::max(clip_.top(), static_cast<int>(std::floor(bounds.top())));
        const int bottom =
            std::min(clip_.bottom() + 1, static_cast<int>(std::ceil(bounds.bottom())));
        if (top < bottom) FillInStrips(polygon, top, bottom);
    }
    painter_.setBrush(Qt::NoBrush);
}

// The strip count is rounded up. For rows 0 to 200 there are 4 strips, so the cut falls at 128.
// The upper part has 2 strips and is cut at 64; the lower part, 72 rows and 2 strips, is cut at
// 192. Recursion ends below two strips or eight points. A part with fewer than three points draws
// nothing.
void QtRaster::FillInStrips(const QPolygonF& polygon, int top, int bottom) const {
    const int strips = (bottom - top + kFillStripRows - 1) / kFillStripRows;
    if (strips < 2 || polygon.size() < kStripMinimumPoints) {
        if (polygon.size() >= 3) painter_.drawPolygon(polygon, Qt::OddEvenFill);
        return;
    }
    // Halving keeps the cutting to a few passes over the points.
    const int middle = top + strips / 2 * kFillStripRows;
    QPolygonF part;
    KeepSide(polygon, middle, true, part);
    FillInStrips(part, top, middle);
    KeepSide(polygon, middle, false, part);
    FillInStrips(part, middle, bottom);
}

// A font with an empty family or a size of zero or less is refused, and the previous font stays.
// The key takes the form "family|size|b|" or "family|size|n|". The trailing bar separates it from
// the text in cache keys.
bool QtRaster::SetFont(const chart::FontSpec& font) {
    if (font.family.empty() || font.pixelSize <= 0) return false;
    QFont f(QString::fromStdString(font.family));
    f.setPixelSize(font.pixelSize);
    f.setBold(font.bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    font_ = f;
    fontSet_ = true;
    metrics_.emplace(font_);
    fontKey_ = font.family + '|' + std::to_string(font.pixelSize) + (font.bold ? "|b|" : "|n|");
    return true;
}

std::string QtRaster::FontKey() const {
    return fontKey_;
}

// Metrics are built from font_ on first use, even if SetFont never succeeded. Once the cache grows
// past 50000 entries it is emptied whole.
int QtRaster::TextWidth(std::string_view text) {
    if (!metrics_) metrics_.emplace(font_);
    // Labels come back redraw after redraw: their widths are kept.
    std::string key = fontKey_;
    key.append(text);
    if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
    if (widths_.size() > 50000) widths_.clear();
    const int width = metrics_->horizontalAdvance(ChartTextToQString(text));
    widths_.emplace(std::move(key), width);
    return width;
}

int QtRaster::FontHeight() {
    if (!metrics_) metrics_.emplace(font_);
    return metrics_->height();
}

// Texts are prepared for font_ with no transform. Emptying the cache above 20000 entries
// invalidates references handed out earlier, so callers use the result at once, as DrawText does.
const QStaticText& QtRaster::StaticText(std::string_view text) {
    std::string key = fontKey_;
    key.append(text);
    if (const auto it = texts_.find(key); it != texts_.end()) return it->second;
    if (texts_.size() > 20000) texts_.clear();
    QStaticText prepared(ChartTextToQString(text));
    prepared.setTextFormat(Qt::PlainText);
    prepared.prepare(QTransform(), font_);
    return texts_.emplace(std::move(key), std::move(prepared)).first->second;
}

void QtRaster::DrawText(int x, int top, std::string_view text) {
    Flush();
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setPen(mode_ == chart::DrawMode::Complement ? QColor(Qt::white) : colour_);
    painter_.setFont(font_);
    // drawStaticText places the text's top-left corner at the point given.
    painter_.drawStaticText(QPointF(x, top), StaticText(text));
}

chart::SpriteSheetInfo QtRaster::SpriteSheet() const {
    return sheetInfo_;
}

// A missing sheet (zero columns) or a cell out of range draws nothing. The hot spot puts (x, y) at
// the cell's middle.
void QtRaster::CopySpriteCell(int column, int row, int x, int y) {
    Flush();
    const chart::SpriteSheetInfo& s = sheetInfo_;
    if (s.columns == 0 || column < 0 || row < 0 || column >= s.columns || row >= s.rows) return;
    painter_.drawImage(QPoint(x - s.hotSpotX, y - s.hotSpotY), sheet_,
                       QRect(column * s.cellWidth, row * s.cellHeight, s.cellWidth, s.cellHeight));
}

// Inverts the rectangle by XOR with white, whatever the draw mode.
void QtRaster::InvertColours(const chart::Rect& rect) {
    Flush();
    painter_.save();
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), Qt::white);
    painter_.restore();
}

// A buffer shorter than width × height is ignored. The QImage wraps the pixels as
// non-premultiplied ARGB with rows of width × 4 bytes, and draws them while the span is still
// alive.
void QtRaster::DrawImage(int x, int y, int width, int height, std::span<const uint32_t> argb) {
    if (width <= 0 || height <= 0 || argb.size() < size_t(width) * size_t(height)) return;
    Flush();
    const QImage image(reinterpret_cast<const uchar*>(argb.data()), width, height, width * 4,
                       QImage::Format_ARGB32);
    painter_.drawImage(QPoint(x, y), image);
}

// Any failure to read, including a file over `largest` bytes, gives a null image; the reason is
// dropped.
QImage ReadImageFile(const std::filesystem::path& file, std::uint64_t largest) {
    std::string reason;
    const auto bytes = shell::ReadDataFile(file, largest, reason);
    if (!bytes) return {};
    return QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
}

bool QtRaster::LoadStarShapeSheet(const std::filesystem::path& file) {
    // Set before loading, so SetColours no longer redraws a generated sheet over a loaded one.
    generatedSheetRatio_ = 0.0;
    const QImage sheet = ReadImageFile(file);
    if (sheet.isNull() || sheet.width() < kSheetColumns || sheet.height() < kSheetRows) {
        return false;
    }
    sheet_ = sheet.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Cells take the sheet's size divided evenly, with the hot spot at their middle. A sheet 240
    // pixels wide gives cells 20 pixels wide with hot spot x 10.
    const int w = sheet_.width() / kSheetColumns, h = sheet_.height() / kSheetRows;
    sheetInfo_ = {kSheetColumns, kSheetRows, w, h, w / 2, h / 2};
    return true;
}

void QtRaster::UseGeneratedStarShapes(double pixelRatio) {
    // A ratio of zero or less is taken as 1.
    generatedSheetRatio_ = pixelRatio > 0 ? pixelRatio : 1.0;
    DrawGeneratedStarShapes();
}

// Builds the colour key and sets the sheet layout first. It then reuses a cached sheet with the
// same ratio and key, or draws one and adds it to the cache.
void QtRaster::DrawGeneratedStarShapes() {
    const double pixelRatio = generatedSheetRatio_;
    const int cell = StarShapeCell(pixelRatio);
    std::array<QRgb, 8> key{};
    for (int row = 0; row < kSheetRows; ++row) {
        key[static_cast<size_t>(row)] =
            colours_[static_cast<size_t>(chart::kSpectralFirstPen + row)].rgb();
    }
    key[7] = colours_[chart::kTextPen].rgb();
    sheetInfo_ = {kStarShapeColumns, kSheetRows, cell, cell, cell / 2, cell / 2};
    for (const GeneratedSheet& g : GeneratedSheets()) {
        if (g.ratio == pixelRatio && g.colours == key) {
            sheet_ = g.image;
            return;
        }
    }
    // Column c is a star of radius c (see StarShapeGradient). The white the
    // stars fade to is the text pen's, so night mode stays red.
    sheet_ =
        QImage(cell * kStarShapeColumns, cell * kSheetRows, QImage::Format_ARGB32_Premultiplied);
    sheet_.fill(Qt::transparent);
    QPainter p(&sheet_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor white = colours_[chart::kTextPen];
    for (int row = 0; row < kSheetRows; ++row) {
        const QColor base = colours_[static_cast<size_t>(chart::kSpectralFirstPen + row)];
        for (int column = 0; column < kStarShapeColumns; ++column) {
            // The cell size is odd, so cell / 2 is its middle pixel, and +0.5 moves to that
            // pixel's centre.
            const QPointF centre(column * cell + cell / 2 + 0.5, row * cell + cell / 2 + 0.5);
            const double radius = StarShapeRadius(column, pixelRatio);
            p.setBrush(StarShapeGradient(centre, column, pixelRatio, base, white));
            p.drawEllipse(centre, radius, radius);
        }
    }
    p.end();
    auto& sheets = GeneratedSheets();
    // Once eight sheets are kept, the oldest is dropped first.
    if (sheets.size() >= 8) sheets.erase(sheets.begin());
    sheets.push_back({pixelRatio, key, sheet_});
}

// Uses the sheet named in the star settings, from the program's Data/Starshape directory. When no
// name is set or the file cannot be loaded, it falls back to generated shapes.
void UseChartStarShapes(QtRaster& raster, double pixelRatio) {
    const std::string& name = chart::gStars.starShapeSheet;
    if (!name.empty() &&
        raster.LoadStarShapeSheet(shell::ProgPath("PROGDIR:Data/Starshape/" + name)))
        return;
    raster.UseGeneratedStarShapes(pixelRatio);
}

}  // namespace vantor::gui
