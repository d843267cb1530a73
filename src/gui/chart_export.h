// Saving the chart as a picture and painting it on a page. PNG and JPEG are
// drawn into an image at the chosen size and scale; SVG and PDF are drawn
// as figures (gui/vector_raster.h), sharp at any zoom. Every file is
// written beside its name first and takes the name only when complete, so
// a failed save leaves no partial picture and an older one as it was.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "astro/observer.h"
#include "astro/time.h"
#include "chart/redraw.h"

namespace vantor::gui {

enum class PictureFormat { Png, Jpeg, Svg, Pdf };

// By the file name's extension (.png, .jpg or .jpeg, .svg, .pdf; any case).
std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file);

struct PictureOptions {
    int width = 1600;  // logical pixels of the chart
    int height = 1000;
    int scale = 1;              // device pixels per logical pixel of PNG and JPEG
    bool printColours = false;  // black on white, stars sized by brightness
    int jpegQuality = 90;
};

struct PictureResult {
    bool ok = false;
    std::string error;  // what went wrong, naming the file
    chart::RedrawResult redraw;
    int pixelWidth = 0;  // of the picture written
    int pixelHeight = 0;
};

// Draws the chart for the instant and site under the current settings and
// writes it. Needs a QGuiApplication (fonts).
PictureResult SaveChartPicture(const std::filesystem::path& file, PictureFormat format,
                               const PictureOptions& options, const astro::CivilTime& time,
                               const astro::Observer& observer);

// The line above a printed chart: the place, the instant and the field.
QString ChartTitleLine(const QString& placeName, const astro::CivilTime& time);

// Paints the chart of width × height logical pixels as figures into `area`
// of an active painter (a printer's page), keeping its proportions, with
// `title` in a line above it when not empty.
chart::RedrawResult PaintChartOnPage(QPainter& painter, const QRectF& area, int width, int height,
                                     bool printColours, const QString& title,
                                     const astro::CivilTime& time, const astro::Observer& observer);

}  // namespace vantor::gui
