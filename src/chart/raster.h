// The drawing target of the sky chart. The chart draws every layer through
// this small interface (pens, pixels, lines, ellipses, polygons, text,
// sprite cells) and never sees the window system; the Qt adapter paints a
// QImage that serves the window, image export and printing alike, and the
// tests use a recording implementation.
//
// Coordinates are device pixels of the target with (0, 0) at its top-left
// corner; every primitive clips to the clip rectangle. A pen is an index
// into the colour table the chart hands over with SetColours (see
// chart/colours.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantor::chart {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct PointF {
    double x = 0.0;
    double y = 0.0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// A font by family and size in device pixels (the height of the em box).
struct FontSpec {
    std::string family;
    int pixelSize = 11;
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

enum class DrawMode {
    Normal,      // pixels take the pen's colour
    Complement,  // pixels are inverted: drawing the same figure twice restores them
};

// The layout of a loaded star-shape sheet: one cell per star radius (column)
// and spectral colour (row), each copied so that its hot spot lands on the
// star's position.
struct SpriteSheetInfo {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
};

class Raster {
  public:
    virtual ~Raster() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // The colour of every pen, indexed by pen number.
    virtual void SetColours(std::span<const Rgb> colours) = 0;
    virtual void SetClip(const Rect& clip) = 0;
    // The pen for the following lines, points, shapes and text.
    virtual void SetPen(int pen) = 0;
    virtual void SetDrawMode(DrawMode mode) = 0;
    // Line width of lines and outlines in device pixels.
    virtual void SetLineWidth(double width) = 0;
    // How much of what follows covers what is below: 1 (the default) covers
    // it, less lets it show through (the ground's veil). Targets that cannot
    // blend draw opaquely.
    virtual void SetOpacity(double opacity) { (void)opacity; }

    virtual void Clear(int pen) = 0;
    virtual void WritePixel(int x, int y) = 0;
    // The colour at a pixel and writing one back, for layers that must not
    // paint over what is there (figure lines ending on a star's dot).
    virtual Rgb ReadPixel(int x, int y) const = 0;
    virtual void WritePixelColour(int x, int y, Rgb colour) = 0;
    virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;
    // Filled and outlined ellipses with the given centre and radii; a
    // filled circle of radius r covers the pixels within r of its centre
    // pixel, radius 0 is the centre pixel alone.
    virtual void FillEllipse(int cx, int cy, int rx, int ry) = 0;
    virtual void DrawEllipse(int cx, int cy, int rx, int ry) = 0;
    virtual void FillRect(const Rect& rect) = 0;
    // A closed polygon through pixel centres, filled with the even-odd rule.
    virtual void FillPolygon(std::span<const PointF> points) = 0;

    // Selects a font for the following text; false when it cannot be had,
    // and the previous font stays selected.
    virtual bool SetFont(const FontSpec& font) = 0;
    // Texts are UTF-8, except that the bytes 0x88 to 0x9F where a UTF-8
    // lead byte would stand are the Greek letters alpha to omega of the
    // named-star file (see chart/text.h).
    virtual int TextWidth(std::string_view text) = 0;
    // Height of a line of text in the selected font.
    virtual int FontHeight() = 0;
    // Draws text whose box has its top-left corner at (x, top).
    virtual void DrawText(int x, int top, std::string_view text) = 0;

    // The loaded star-shape sheet, if any (columns == 0 when none).
    virtual SpriteSheetInfo SpriteSheet() const = 0;
    // Copies one cell of the sheet with its hot spot at (x, y).
    virtual void CopySpriteCell(int column, int row, int x, int y) = 0;

    // Inverts the colour of every pixel of the rectangle.
    virtual void InvertColours(const Rect& rect) = 0;

    // Blends an image (width × height pixels, row by row, each 0xAARRGGBB
    // with straight alpha) with its top-left corner at (x, y): the textured
    // globes. This version goes pixel by pixel; targets override it.
    virtual void DrawImage(int x, int y, int width, int height, std::span<const uint32_t> argb) {
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const uint32_t p = argb[size_t(row) * size_t(width) + size_t(column)];
                const uint32_t a = p >> 24;
                if (a == 0) continue;
                const Rgb under = a == 255 ? Rgb{} : ReadPixel(x + column, y + row);
                const auto mix = [a](uint32_t over, uint8_t back) {
                    return uint8_t((over * a + back * (255 - a) + 127) / 255);
                };
                WritePixelColour(x + column, y + row,
                                 {mix((p >> 16) & 255, under.r), mix((p >> 8) & 255, under.g),
                                  mix(p & 255, under.b)});
            }
        }
    }
};

}  // namespace vantor::chart
