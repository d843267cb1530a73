/*
 * Draws solar eclipse maps on an equirectangular world image. EclipseMapPixel puts longitude and
 * latitude in radians onto pixels, with 0°, 0° at the image's centre. DrawEclipseMap paints a 30°
 * graticule, the dashed limit tracks, the central track, the cross at greatest eclipse and, for a
 * central instant, a dark dot onto a copy of the world image.
 */
#include "gui/eclipse_map.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "astro/angles.h"
#include "gui/qt_raster.h"
#include "shell/progdir.h"

namespace vantor::gui {
namespace {

// 512/π pixels per radian.
constexpr double kPixelsPerRadian = kEclipseMapWidth / astro::kTwoPi;

// A polyline of path points, broken where it crosses the map's edge at
// longitude ±180°.
void DrawTrack(QPainter& p, const std::vector<events::EclipsePathPoint>& points) {
    QPainterPath path;
    bool open = false;
    double lastX = 0.0;
    for (const events::EclipsePathPoint& q : points) {
        const QPointF at = EclipseMapPixel(q.longitude, q.latitude);
        // A jump of more than half the map's width between neighbouring points means the track
        // crossed ±180°, so a new subpath starts instead of a line drawn across the whole map. For
        // example, x values 1020 then 4 differ by 1016, which is more than 512.
        if (!open || std::fabs(at.x() - lastX) > kEclipseMapWidth / 2.0) {
            path.moveTo(at);
            open = true;
        } else {
            path.lineTo(at);
        }
        lastX = at.x();
    }
    p.drawPath(path);
}

}  // namespace

QImage LoadEclipseWorldMap() {
    QImage world = ReadImageFile(shell::ProgPath("PROGDIR:Data/SolarEclipses/earth.jpg"));
    if (world.isNull()) {
        // Fallback is a flat blue image of the map's size, returned without scaling.
        world = QImage(kEclipseMapWidth, kEclipseMapHeight, QImage::Format_RGB32);
        world.fill(QColor(40, 70, 120));
        return world;
    }
    return world
        .scaled(kEclipseMapWidth, kEclipseMapHeight, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QPointF EclipseMapPixel(double longitude, double latitude) {
    // East longitude grows to the right and north latitude upward, hence the subtraction: latitude
    // π/2 gives y = 256 − 256 = 0, the top edge.
    return {kEclipseMapWidth / 2.0 + longitude * kPixelsPerRadian,
            kEclipseMapHeight / 2.0 - latitude * kPixelsPerRadian};
}

QImage DrawEclipseMap(const events::SolarEclipse& eclipse, const events::EclipsePath& path,
                      const QImage& world, std::optional<events::CentralLinePoint> now) {
    // Paints on a converted copy, so the world image passed in stays clean for the next frame.
    QImage map = world.convertToFormat(QImage::Format_RGB32);
    QPainter p(&map);
    p.setRenderHint(QPainter::Antialiasing);
    // Graticule every 30°.
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    for (int lon = -180; lon <= 180; lon += 30) {
        const double x = EclipseMapPixel(lon * astro::kDegreesToRadians, 0).x();
        p.drawLine(QPointF(x, 0), QPointF(x, kEclipseMapHeight));
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        const double y = EclipseMapPixel(0, lat * astro::kDegreesToRadians).y();
        p.drawLine(QPointF(0, y), QPointF(kEclipseMapWidth, y));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 200, 60), 1.5, Qt::DashLine));
    DrawTrack(p, path.north);
    DrawTrack(p, path.south);
    p.setPen(QPen(QColor(255, 60, 40), 2.5));
    DrawTrack(p, path.central);
    // Greatest eclipse: a white cross outlined in black, seen on the ice
    // caps as on the oceans.
    const QPointF greatest = EclipseMapPixel(eclipse.longitude, eclipse.latitude);
    // The wide black pass runs first and the narrow white pass over it, giving a white cross with
    // a black outline.
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::black), 4.5}, std::pair{QColor(Qt::white), 2.0}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(greatest - QPointF(6, 6), greatest + QPointF(6, 6));
        p.drawLine(greatest - QPointF(6, -6), greatest + QPointF(6, -6));
    }
    // The dot is drawn only for point types ordered at or after kCentralAnnular, the same test the
    // window's caption uses.
    if (now && now->type >= events::kCentralAnnular) {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(EclipseMapPixel(now->longitude, now->latitude), 7, 7);
    }
    return map;
}

}  // namespace vantor::gui
