// The chart's projection: sky coordinates of the chart's frame to pixels of
// the chart rectangle and back. Modes 0 and 1 use an azimuthal equidistant
// projection scaled so that a body F/2 from the centre lies half the chart
// height from it, and stop 120° from the centre; the solar-system view is a
// perspective view through the space camera.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>

#include "astro/vector.h"
#include "chart/context.h"

namespace vantor::chart {

// A position relative to the chart rectangle's top-left corner.
struct Projection {
    bool visible = false;
    int x = 0;
    int y = 0;
};

// The same before truncation to whole pixels.
struct ProjectionF {
    bool visible = false;
    double x = 0.0;
    double y = 0.0;
};

// Positions kept per object between redraws: signed 16-bit pairs, OffChart
// for an object that was not drawn.
struct ChartPosition {
    int16_t x = INT16_MIN;
    int16_t y = INT16_MIN;
    bool operator==(const ChartPosition&) const = default;
    bool Drawn() const { return x >= 0; }
};
inline constexpr ChartPosition kOffChart{INT16_MIN, INT16_MIN};

// Latitude-like and longitude-like angles of the chart's frame.
struct FrameAngles {
    double latitude = 0.0;
    double longitude = 0.0;
};

// Projects a point given in the chart's frame (declination and right
// ascension, altitude and azimuth, or ecliptic latitude and longitude).
Projection ProjectFrameAngles(const ChartContext& ctx, double latitude, double longitude);
ProjectionF ProjectFrameAnglesF(const ChartContext& ctx, double latitude, double longitude);

// Projects a direction already turned into the projection frame (row 0 of
// the star frame: down, row 1: right before the left-right conventions,
// row 2: the centre). The vector need not have unit length.
Projection ProjectFrameVector(const ChartContext& ctx, const astro::Vector3& v);

// Projects a heliocentric ecliptic point (AU) through the space camera.
Projection ProjectSpacePoint(const ChartContext& ctx, const astro::Vector3& heliocentric);
ProjectionF ProjectSpacePointF(const ChartContext& ctx, const astro::Vector3& heliocentric);

// The frame coordinates under a chart pixel, longitude in [0, 2π); none
// beyond 120° from the centre and in the solar-system view.
std::optional<FrameAngles> ChartToSky(const ChartContext& ctx, int x, int y);

inline bool OnChart(const ChartContext& ctx, const Projection& p) {
    return p.visible && p.x >= 0 && p.y >= 0 && p.x < ctx.width && p.y < ctx.height;
}
inline bool FitsIn16Bits(const Projection& p) {
    return p.x >= INT16_MIN && p.x <= INT16_MAX && p.y >= INT16_MIN && p.y <= INT16_MAX;
}
inline ChartPosition ToChartPosition(const Projection& p) {
    return {static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)};
}

// The frame angles of an apparent place of date (right ascension and
// declination): unchanged for the equatorial chart, altitude and azimuth
// for the horizontal one (refracted when refraction is on), ecliptic
// latitude and longitude with the true obliquity otherwise.
FrameAngles FrameAnglesOfApparentPlace(const ChartContext& ctx, double rightAscension,
                                       double declination);

// Projects a point of the sky given as an apparent place of date, or as a
// mean J2000 catalogue place (which the corrections that are on turn into
// the apparent place first), in whatever frame the chart draws; in the
// solar-system view such points lie on a sphere of 10^7 AU around the Sun.
Projection ProjectApparentPlace(const ChartContext& ctx, double rightAscension, double declination);
Projection ProjectCatalogPlace(const ChartContext& ctx, double rightAscension, double declination);
// A point of the observer-centred ecliptic frame (J2000 ecliptic for
// observers off the Earth, the ecliptic of date on the Earth).
Projection ProjectEclipticPlace(const ChartContext& ctx, double latitude, double longitude);

// The radius of the celestial sphere of the solar-system view, AU.
inline constexpr double kCelestialSphereAu = 1e7;

// A pixel offset truncated towards zero and kept within the range of an int.
int TruncatePixels(double pixels);

}  // namespace vantor::chart
