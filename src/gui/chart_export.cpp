/*
 * Writes the sky chart to a file, either as a pixel image (PNG, JPEG) or as vector figures (SVG,
 * PDF), and paints it onto a printer page. SaveChartPicture opens a QSaveFile and passes it to
 * SaveImage, SaveSvg or SavePdf according to the format. Each of these redraws the chart into its
 * own device through chart::RedrawChart and fills in a PictureResult. SaveChartPicture then either
 * commits the file or cancels it. The vector paths and PaintChartOnPage share DrawVector, which
 * wraps a QPainter in a VectorRaster. Every redraw here runs with chart::NeverStop, and it takes
 * its colours and field of view from the global chart settings.
 */
#include "gui/chart_export.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QObject>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "astro/angles.h"
#include "chart/context.h"
#include "chart/settings.h"
#include "gui/qt_raster.h"
#include "gui/vector_raster.h"

namespace vantor::gui {
namespace {

// Screen pixels per inch of an SVG picture, as browsers and editors take it.
constexpr int kSvgResolution = 96;

// Draws the whole chart through the painter at pixel ratio 1, with the chart, its logical size and
// its screen size all equal to width × height. NeverStop means no stop is ever requested, so the
// drawing cannot be abandoned partway the way it can on screen.
chart::RedrawResult DrawVector(QPainter& painter, int width, int height, bool printColours,
                               const astro::CivilTime& time, const astro::Observer& observer) {
    // An inverted chart gets inverted colours; a printed one is black on
    // white already.
    VectorRaster raster(painter, width, height, chart::gColours.inverted && !printColours);
    chart::NeverStop never;
    chart::ChartTarget target{&raster, {0, 0, width, height}, 1.0, width, height};
    target.printColours = printColours;
    return chart::RedrawChart(target, time, observer, never);
}

// Puts quotes around the path for error texts: chart.png becomes "chart.png", quotes included.
std::string FileName(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

// The result keeps ok false and a default redraw; only the error text is set. It has the form:
// cannot write the picture "x.png": reason.
PictureResult Failed(const std::filesystem::path& file, const QString& why) {
    PictureResult result;
    result.error = "cannot write the picture " + FileName(file) + ": " + why.toStdString();
    return result;
}

PictureResult SaveImage(QSaveFile& out, const std::filesystem::path& file, PictureFormat format,
                        const PictureOptions& options, const astro::CivilTime& time,
                        const astro::Observer& observer) {
    // A scale of zero or less is drawn as 1. The image is in device pixels: 1600 × 1000 at scale 2
    // gives a 3200 × 2000 image.
    const int scale = std::max(1, options.scale);
    QImage image(options.width * scale, options.height * scale, QImage::Format_RGB32);
    // QImage is null when it cannot allocate the pixels, which happens with large sizes and
    // scales. The file is then cancelled by SaveChartPicture.
    if (image.isNull()) return Failed(file, QStringLiteral("not enough memory for the picture"));
    PictureResult result;
    {
        // The raster exists only in this block, so its drawing on the image is over before the
        // image is encoded below.
        QtRaster raster(image);
        UseChartStarShapes(raster, scale);
        chart::NeverStop never;
        // The chart rectangle is in device pixels and the pixel ratio is the scale, while the
        // logical size stays the one chosen. The layout therefore matches a window of that logical
        // size, drawn `scale` times sharper.
        chart::ChartTarget target{&raster,
                                  {0, 0, image.width(), image.height()},
                                  double(scale),
                                  options.width,
                                  options.height};
        target.printColours = options.printColours;
        result.redraw = chart::RedrawChart(target, time, observer, never);
    }
    // A failed redraw writes nothing. The result keeps ok false and the redraw's message, and
    // SaveChartPicture cancels the file and reports that message.
    if (result.redraw.outcome == chart::RedrawOutcome::Failed) return result;
    // Only Png and Jpeg reach this function. The quality setting matters only to the JPEG encoder.
    QImageWriter writer(&out, format == PictureFormat::Png ? "png" : "jpeg");
    if (format == PictureFormat::Jpeg) writer.setQuality(options.jpegQuality);
    if (!writer.write(image)) return Failed(file, writer.errorString());
    result.ok = true;
    // The result's pixel size is the image's, so a scale of 2 reports twice the logical size.
    result.pixelWidth = image.width();
    result.pixelHeight = image.height();
    return result;
}

// The size and the view box are both the logical size, so one SVG unit is one logical pixel, and
// 96 per inch gives the picture its physical size. If the painter cannot begin, the result comes
// back with ok false and an empty error, and SaveChartPicture fills in the device's error text.
PictureResult SaveSvg(QSaveFile& out, const PictureOptions& options, const astro::CivilTime& time,
                      const astro::Observer& observer) {
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(QSize(options.width, options.height));
    svg.setViewBox(QRect(0, 0, options.width, options.height));
    svg.setResolution(kSvgResolution);
    svg.setTitle(QStringLiteral("Vantor sky chart"));
    PictureResult result;
    QPainter painter;
    if (!painter.begin(&svg)) return result;
    result.redraw =
        DrawVector(painter, options.width, options.height, options.printColours, time, observer);
    painter.end();
    result.ok = true;
    result.pixelWidth = options.width;
    result.pixelHeight = options.height;
    return result;
}

PictureResult SavePdf(QSaveFile& out, const PictureOptions& options, const astro::CivilTime& time,
                      const astro::Observer& observer) {
    // One page of the chart's size, one point per logical pixel.
    QPdfWriter pdf(&out);
    // At 72 dots per inch one painter unit is one point, the same unit as the page size, so a 1600
    // × 1000 chart fills a 1600 × 1000 pt page exactly, with no margins.
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(options.width, options.height), QPageSize::Point,
                              QStringLiteral("Chart"), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle(QStringLiteral("Vantor sky chart"));
    pdf.setCreator(QStringLiteral("Vantor"));
    PictureResult result;
    QPainter painter;
    // Same contract as SaveSvg: if the painter fails to begin, the error stays empty for
    // SaveChartPicture to fill.
    if (!painter.begin(&pdf)) return result;
    result.redraw =
        DrawVector(painter, options.width, options.height, options.printColours, time, observer);
    painter.end();
    result.ok = true;
    result.pixelWidth = options.width;
    result.pixelHeight = options.height;
    return result;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& file) {
    // The extension is lower-cased, so "Sky.JPEG" gives Jpeg. A name with no extension or any
    // other extension gives nullopt. So does a bare ".png", which std::filesystem takes as a name
    // with no extension.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") return PictureFormat::Png;
    if (extension == ".jpg" || extension == ".jpeg") return PictureFormat::Jpeg;
    if (extension == ".svg") return PictureFormat::Svg;
    if (extension == ".pdf") return PictureFormat::Pdf;
    return std::nullopt;
}

PictureResult SaveChartPicture(const std::filesystem::path& file, PictureFormat format,
                               const PictureOptions& options, const astro::CivilTime& time,
                               const astro::Observer& observer) {
    // QSaveFile writes to a temporary file beside the target, so until commit() any existing file
    // of that name stays as it was.
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly)) return Failed(file, out.errorString());
    PictureResult result;
    switch (format) {
        case PictureFormat::Png:
        case PictureFormat::Jpeg:
            result = SaveImage(out, file, format, options, time, observer);
            break;
        case PictureFormat::Svg:
            result = SaveSvg(out, options, time, observer);
            break;
        case PictureFormat::Pdf:
            result = SavePdf(out, options, time, observer);
            break;
    }
    // There are three failure cases. A failed redraw keeps its redraw message and an empty error.
    // A helper that named its own error keeps that error. A helper that returned not ok with no
    // error, because its painter could not begin, gets the file device's error text instead.
    if (!result.ok || result.redraw.outcome == chart::RedrawOutcome::Failed) {
        // Cancelling drops the temporary file, so nothing partial replaces the target.
        out.cancelWriting();
        if (result.error.empty() && result.redraw.outcome != chart::RedrawOutcome::Failed) {
            result = Failed(file, out.errorString());
        }
        // Needed because a failed redraw may come back with ok set from the vector paths, which
        // set ok without looking at the outcome.
        result.ok = false;
        return result;
    }
    // A write that failed on the way (a full disc) is noticed here.
    if (out.error() != QFileDevice::NoError || !out.commit()) {
        // The redraw result is carried over, so a warning from the drawing survives a write error.
        const chart::RedrawResult redraw = result.redraw;
        result = Failed(file, out.errorString());
        result.redraw = redraw;
    }
    return result;
}

QString ChartTitleLine(const QString& placeName, const astro::CivilTime& time) {
    // The zone is in hours and is rounded to whole minutes of its absolute value. A zone of -3.5
    // gives 210 minutes and the text "UT-3:30", 5.75 gives "UT+5:45", and a zone under half a
    // minute gives plain "UT".
    const double zone = time.zone();
    const int zoneMinutes = static_cast<int>(std::lround(std::fabs(zone) * 60));
    const QString zoneText = zoneMinutes == 0 ? QStringLiteral("UT")
                                              : QStringLiteral("UT%1%2:%3")
                                                    .arg(zone < 0 ? '-' : '+')
                                                    .arg(zoneMinutes / 60)
                                                    .arg(zoneMinutes % 60, 2, 10, QLatin1Char('0'));
    // A negative year gets a minus sign before its magnitude, which is padded to four digits: year
    // -44 prints as "-0044". Every other field is padded to two digits.
    const QString instant = QStringLiteral("%1%2-%3-%4 %5:%6:%7 %8")
                                .arg(time.year() < 0 ? QStringLiteral("-") : QString())
                                .arg(std::abs(time.year()), 4, 10, QLatin1Char('0'))
                                .arg(time.month(), 2, 10, QLatin1Char('0'))
                                .arg(time.day(), 2, 10, QLatin1Char('0'))
                                .arg(time.hours(), 2, 10, QLatin1Char('0'))
                                .arg(time.minutes(), 2, 10, QLatin1Char('0'))
                                .arg(time.seconds(), 2, 10, QLatin1Char('0'))
                                .arg(zoneText);
    // A field under 10° is shown with two decimals and a wider one in whole degrees: 4.567° prints
    // as "4.57", 60.2° as "60".
    const double field = chart::CurrentFieldOfView() * astro::kRadiansToDegrees;
    return QObject::tr("%1    %2    field %3°")
        .arg(placeName, instant)
        .arg(field, 0, 'f', field < 10 ? 2 : 0);
}

chart::RedrawResult PaintChartOnPage(QPainter& painter, const QRectF& area, int width, int height,
                                     bool printColours, const QString& title,
                                     const astro::CivilTime& time,
                                     const astro::Observer& observer) {
    QRectF chartArea = area;
    // save() and restore() bracket the font, pen and transform changes, so the caller's painter
    // comes back unchanged.
    painter.save();
    if (!title.isEmpty()) {
        QFont font = painter.font();
        font.setPointSizeF(11);
        painter.setFont(font);
        // The metrics are taken for the painter's device, so the line height is in page units. The
        // chart then starts 1.5 lines below the top of the area.
        const QFontMetricsF metrics(font, painter.device());
        // Print colours force a black title; otherwise the painter's current pen colour is kept.
        painter.setPen(printColours ? Qt::black : painter.pen().color());
        painter.drawText(QRectF(area.left(), area.top(), area.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
        chartArea.setTop(area.top() + 1.5 * metrics.height());
    }
    // The chart keeps its proportions inside what is left of the page.
    const double scale = std::min(chartArea.width() / width, chartArea.height() / height);
    // The chart is centred across the area but kept at its top, so any spare height is left below
    // it.
    painter.translate(chartArea.left() + (chartArea.width() - width * scale) / 2, chartArea.top());
    painter.scale(scale, scale);
    const chart::RedrawResult result =
        DrawVector(painter, width, height, printColours, time, observer);
    painter.restore();
    return result;
}

}  // namespace vantor::gui
