// A drawing target for chart tests: it records every primitive with the pen
// it was drawn in, keeps a pen-per-pixel picture of pixels and discs, and
// measures text as 6 pixels per byte in a 10-pixel-high font.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chart/colours.h"
#include "chart/raster.h"

namespace vantor::chart::test {

// Records what the chart code draws in two forms: lists of calls with the pen current at each
// call, and a pen-per-pixel grid, written only by pixels, lines and filled ellipses.
class RecordingRaster : public Raster {
  public:
    struct Line {
        int pen, x0, y0, x1, y1;
    };
    struct Disc {
        int pen, x, y, radius;
    };
    struct Text {
        int pen, x, top;
        std::string text;
        FontSpec font;
    };
    struct Polygon {
        int pen;
        std::vector<PointF> points;
    };

    // Every pixel starts at pen -1, which PenAt also returns off the raster; the size is computed
    // in size_t so that width times height cannot overflow int.
    RecordingRaster(int width, int height)
        : width_(width), height_(height), pens_(size_t(width) * size_t(height), -1) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetColours(std::span<const Rgb> colours) override {
        colours_.assign(colours.begin(), colours.end());
    }
    void SetClip(const Rect& clip) override { clip_ = clip; }
    void SetPen(int pen) override { pen_ = pen; }
    void SetDrawMode(DrawMode mode) override { mode_ = mode; }
    void SetLineWidth(double) override {}
    // Opacities are only logged, in call order; they never change the pen grid.
    void SetOpacity(double opacity) override { opacities.push_back(opacity); }
    void Clear(int pen) override {
        std::fill(pens_.begin(), pens_.end(), pen);
        ++clears;
    }
    void WritePixel(int x, int y) override {
        log.push_back({'P', pen_});
        pixels.push_back({pen_, x, y, 0});
        Put(x, y, pen_);
    }
    // The pen is looked up in the palette from SetColours; -1 or a pen beyond the palette reads as
    // a default-constructed Rgb.
    Rgb ReadPixel(int x, int y) const override {
        const int pen = PenAt(x, y);
        return pen >= 0 && size_t(pen) < colours_.size() ? colours_[size_t(pen)] : Rgb{};
    }
    // The point is logged even when no palette entry matches, and then the pixel stays as it was;
    // when colours repeat, the lowest pen wins.
    void WritePixelColour(int x, int y, Rgb colour) override {
        restored.push_back({x, y});
        for (size_t pen = 0; pen < colours_.size(); ++pen) {
            if (colours_[pen] == colour) {
                Put(x, y, int(pen));
                return;
            }
        }
    }
    // Steps n = max(|dx|, |dy|) and plots n+1 rounded points: (0,0) to (3,1) gives t = 0, 1/3,
    // 2/3, 1, so (0,0), (1,0), (2,1), (3,1). A zero-length line plots its one point; at 100000
    // steps or more the line is logged but not plotted.
    void DrawLine(int x0, int y0, int x1, int y1) override {
        log.push_back({'L', pen_});
        lines.push_back({pen_, x0, y0, x1, y1});
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= n && n < 100000; ++i) {
            const double t = n == 0 ? 0.0 : double(i) / n;
            Put(x0 + int(std::lround((x1 - x0) * t)), y0 + int(std::lround((y1 - y0) * t)), pen_);
        }
    }
    // Integer test for the inside of the ellipse, with no division; rx = ry = 1 fills the centre
    // and its four neighbours. Only rx is kept as the radius.
    void FillEllipse(int cx, int cy, int rx, int ry) override {
        log.push_back({'D', pen_});
        discs.push_back({pen_, cx, cy, rx});
        for (int dy = -ry; dy <= ry; ++dy) {
            for (int dx = -rx; dx <= rx; ++dx) {
                if (dx * dx * (ry * ry) + dy * dy * (rx * rx) <= rx * rx * ry * ry)
                    Put(cx + dx, cy + dy, pen_);
            }
        }
    }
    void DrawEllipse(int cx, int cy, int rx, int ry) override {
        outlines.push_back({pen_, cx, cy, rx + 0 * ry});
    }
    void FillRect(const Rect& r) override { rects.push_back(r); }
    // Polygons are logged with their points but never enter the pen grid.
    void FillPolygon(std::span<const PointF> points) override {
        log.push_back({'G', pen_});
        polygons.push_back({pen_, std::vector<PointF>(points.begin(), points.end())});
    }
    // A font with an empty family is refused, and the font set earlier stays in force for
    // DrawText.
    bool SetFont(const FontSpec& font) override {
        if (font.family.empty()) return false;
        font_ = font;
        return true;
    }
    // Counts bytes, not characters, so a two-byte UTF-8 character measures 12 pixels.
    int TextWidth(std::string_view text) override { return 6 * int(text.size()); }
    int FontHeight() override { return 10; }
    void DrawText(int x, int top, std::string_view text) override {
        log.push_back({'T', pen_});
        texts.push_back({pen_, x, top, std::string(text), font_});
    }
    SpriteSheetInfo SpriteSheet() const override { return sheet; }
    // The log's pen is derived from the row, and the sprite leaves the pen grid untouched.
    void CopySpriteCell(int column, int row, int x, int y) override {
        log.push_back({'S', kSpectralFirstPen + row});
        sprites.push_back({row, x, y, column});
    }
    void InvertColours(const Rect&) override { ++inversions; }

    int PenAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
        return pens_[size_t(y) * size_t(width_) + size_t(x)];
    }
    int CurrentPen() const { return pen_; }
    DrawMode Mode() const { return mode_; }

    // Every primitive in drawing order: its kind (Pixel, Line, Disc,
    // polyGon, Text, Sprite) and pen.
    struct Entry {
        char kind;
        int pen;
    };
    std::vector<Entry> log;
    // Pixels reuse Disc with radius 0.
    std::vector<Disc> pixels;
    std::vector<Line> lines;
    std::vector<Disc> discs;
    std::vector<Disc> outlines;
    std::vector<Rect> rects;
    std::vector<Polygon> polygons;
    std::vector<Text> texts;
    std::vector<Disc> sprites;  // pen field holds the row, radius the column
    std::vector<Point> restored;
    SpriteSheetInfo sheet{};
    std::vector<double> opacities;
    int clears = 0;
    int inversions = 0;

  private:
    // Writes outside the raster are dropped without notice.
    void Put(int x, int y, int pen) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        pens_[size_t(y) * size_t(width_) + size_t(x)] = pen;
    }

    int width_, height_;
    // Row-major: the pen of (x, y) sits at y * width + x.
    std::vector<int> pens_;
    std::vector<Rgb> colours_;
    Rect clip_{};
    int pen_ = 0;
    DrawMode mode_ = DrawMode::Normal;
    FontSpec font_;
};

}  // namespace vantor::chart::test
