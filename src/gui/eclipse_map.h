// The map of a solar eclipse: the world map (Data/SolarEclipses/earth.jpg)
// in the plate carrée of 1024 pixels for 2π of longitude, with the central
// line of the eclipse, the northern and southern limits of its umbra's path,
// the point of greatest eclipse and, when given, the central line's point at
// one instant. Drawn at run time for any eclipse; nothing is shipped.
#pragma once

#include <QImage>
#include <optional>

#include "events/eclipses.h"

namespace vantor::gui {

inline constexpr int kEclipseMapWidth = 1024;  // pixels for 2π of longitude
inline constexpr int kEclipseMapHeight = 512;

// The world map scaled to the map's size; a plain ocean blue when the file
// is missing.
QImage LoadEclipseWorldMap();

// Pixel of a geographic place (east longitude and latitude, radians).
QPointF EclipseMapPixel(double longitude, double latitude);

QImage DrawEclipseMap(const events::SolarEclipse& eclipse, const events::EclipsePath& path,
                      const QImage& world, std::optional<events::CentralLinePoint> now = {});

}  // namespace vantor::gui
