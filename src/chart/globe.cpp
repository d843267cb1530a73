#include "chart/globe.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "astro/angles.h"

namespace vantor::chart {
namespace {

using astro::Vector3;

struct Colour {
    double r = 0, g = 0, b = 0;
};

// atan2 within 1e-5 radians (Abramowitz and Stegun 4.4.49): a map pixel of
// a 1024-wide map spans 6e-3 radians, and the library's atan2 is the
// costliest step of a globe's pixel.
double MapAtan2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double high = std::max(ax, ay);
    if (!(high > 0)) return 0.0;
    const double t = std::min(ax, ay) / high;
    const double t2 = t * t;
    double r =
        t * (0.9998660 + t2 * (-0.3302995 + t2 * (0.1801410 + t2 * (-0.0851330 + t2 * 0.0208351))));
    if (ay > ax) r = astro::kPi / 2 - r;
    if (x < 0) r = astro::kPi - r;
    return y < 0 ? -r : r;
}

Colour Sample(const catalog::SurfaceMap& map, double latitude, double longitude) {
    // Rows from the north pole, columns from longitude −180° eastward.
    const double u = (longitude / (2 * astro::kPi) + 0.5) * map.width - 0.5;
    const double v = (0.5 - latitude / astro::kPi) * map.height - 0.5;
    const double fu = std::floor(u), fv = std::floor(v);
    const double du = u - fu, dv = v - fv;
    // Columns wrap around in longitude, rows stop at the poles.
    const long w = long(map.width), h = long(map.height);
    long x0 = long(fu) % w;
    if (x0 < 0) x0 += w;
    const long x1 = x0 + 1 == w ? 0 : x0 + 1;
    const long y0 = std::clamp(long(fv), 0L, h - 1), y1 = std::clamp(long(fv) + 1, 0L, h - 1);
    const auto at = [&](long x, long y) {
        const uint8_t* p = &map.pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
        return Colour{double(p[0]), double(p[1]), double(p[2])};
    };
    const Colour a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
    const auto mix = [&](double pa, double pb, double pc, double pd) {
        return (pa * (1 - du) + pb * du) * (1 - dv) + (pc * (1 - du) + pd * du) * dv;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
}

// Where the ray through sky point q (units of the equatorial radius, in the
// sky plane) towards the observer meets the ellipsoid nearest the observer:
// the distance along the ray, or none.
std::optional<double> HitEllipsoid(const Vector3& qBody, const Vector3& oBody, double squash) {
    // Scale the polar axis to make the ellipsoid a unit sphere.
    const Vector3 q{qBody.x, qBody.y, qBody.z / squash};
    const Vector3 o{oBody.x, oBody.y, oBody.z / squash};
    const double a = astro::Dot(o, o), b = 2 * astro::Dot(q, o), c = astro::Dot(q, q) - 1;
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return std::nullopt;
    return (-b + std::sqrt(disc)) / (2 * a);
}

// Brightness of Saturn's rings by radius (planet radii): C ring faint, B
// bright, Cassini's division dark, A medium, with the Encke gap.
double RingOpacity(double r) {
    if (r < kSaturnRingInner || r > kSaturnRingOuter) return 0.0;
    if (r < 1.525) return 0.15;              // C ring
    if (r < 1.95) return 0.95;               // B ring
    if (r < 2.025) return 0.08;              // Cassini's division
    if (r > 2.209 && r < 2.217) return 0.1;  // Encke gap
    return 0.7;                              // A ring
}

Colour RingColour(double r) {
    if (r < 1.525) return {150, 140, 125};
    if (r < 1.95) return {235, 220, 190};
    return {210, 195, 170};
}

// Below this many pixels a globe is drawn on the calling thread alone.
constexpr size_t kPixelsPerThread = 65536;

uint32_t Pack(const Colour& c, double alpha) {
    const auto byte = [](double v) { return uint32_t(std::clamp(v, 0.0, 255.0) + 0.5); };
    return byte(alpha * 255) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

}  // namespace

GlobeImage RenderGlobe(const GlobeScene& s, const Rect& clip) {
    GlobeImage out;
    const double R = s.radiusPixels;
    if (!(R > 0)) return out;
    const double reach = (s.rings ? kSaturnRingOuter : 1.0) * R + 2;
    out.left = std::max(int(std::floor(-reach)), clip.left);
    out.top = std::max(int(std::floor(-reach)), clip.top);
    const int right = std::min(int(std::ceil(reach)), clip.left + clip.width - 1);
    const int bottom = std::min(int(std::ceil(reach)), clip.top + clip.height - 1);
    if (right < out.left || bottom < out.top) return out;
    out.width = right - out.left + 1;
    out.height = bottom - out.top + 1;
    out.argb.assign(size_t(out.width) * size_t(out.height), 0);

    // Pixel offsets (dx, dy) to sky offsets a·north + b·east: invert the
    // chart's 2 × 2 map of the two directions.
    const double n1 = s.chartNorth.x, n2 = s.chartNorth.y, e1 = s.chartEast.x, e2 = s.chartEast.y;
    const double det = n1 * e2 - n2 * e1;
    if (std::fabs(det) < 1e-12) return out;
    const astro::RotationMatrix toBody = astro::Transpose(s.bodyAxes);
    const Vector3 oBody = toBody * s.towardsObserver;
    const Vector3 northBody = toBody * s.skyNorth, eastBody = toBody * s.skyEast;
    const std::optional<Vector3> sunBody =
        s.towardsSun ? std::optional<Vector3>(toBody * *s.towardsSun) : std::nullopt;
    const double squash = 1.0 - s.flattening;
    std::vector<GlobeShadowCaster> casters;
    for (const auto& c : s.shadowCasters) casters.push_back({toBody * c.offsetKm, c.radiusKm});

    const auto renderRows = [&](int firstRow, int endRow) {
        for (int py = firstRow; py < endRow; ++py) {
            for (int px = 0; px < out.width; ++px) {
                // The pixel's centre, relative to the body's centre pixel.
                const double dx = out.left + px, dy = out.top + py;
                const double a = (dx * e2 - dy * e1) / det / R;
                const double b = (n1 * dy - n2 * dx) / det / R;
                const Vector3 q = northBody * a + eastBody * b;  // in the sky plane
                Colour colour;
                double alpha = 0.0;
                double globeDepth = -1e9;
                // The globe, with a soft edge one pixel wide.
                const double edge = std::sqrt(a * a + b * b) * R;
                if (const auto t = HitEllipsoid(q, oBody, squash)) {
                    globeDepth = *t;
                    const Vector3 p = q + oBody * *t;  // on the surface, body frame
                    // The maps are laid out in planetocentric latitude.
                    const double centric = MapAtan2(p.z, std::sqrt(p.x * p.x + p.y * p.y));
                    const double longitude = MapAtan2(p.y, p.x);
                    Colour base = s.map ? Sample(*s.map, centric, longitude)
                                        : Colour{double(s.plainColour.r), double(s.plainColour.g),
                                                 double(s.plainColour.b)};
                    double light = 1.0;
                    if (sunBody) {
                        // The normal of the ellipsoid, Lambert's law softened so
                        // that the terminator keeps a trace of relief.
                        Vector3 normal{p.x, p.y, p.z / (squash * squash)};
                        normal = normal / astro::Length(normal);
                        const double c = astro::Dot(normal, *sunBody);
                        light = std::clamp(c * 1.15 + 0.02, 0.0, 1.0);
                        // Shadows of satellites and of the rings.
                        if (light > 0) {
                            for (const auto& caster : casters) {
                                const Vector3 d = caster.offsetKm - p * s.radiusKm;
                                const double along = astro::Dot(d, *sunBody);
                                if (along > 0 &&
                                    astro::Length(d - *sunBody * along) < caster.radiusKm) {
                                    light *= 0.08;
                                }
                            }
                            if (s.rings && std::fabs(sunBody->z) > 1e-9) {
                                const double t2 = -p.z / sunBody->z;
                                if (t2 > 0) {
                                    const Vector3 h = p + *sunBody * t2;
                                    light *= 1.0 - 0.85 * RingOpacity(std::hypot(h.x, h.y));
                                }
                            }
                        }
                        const double ambient = 0.035;
                        if (s.nightMap && light < 0.25) {
                            // The Earth's lights on its night side.
                            const Colour lights = Sample(*s.nightMap, centric, longitude);
                            const double dark = (0.25 - light) / 0.25;
                            base = {base.r * light + lights.r * dark * 0.9,
                                    base.g * light + lights.g * dark * 0.9,
                                    base.b * light + lights.b * dark * 0.9};
                            light = 1.0;
                        } else {
                            light = ambient + (1 - ambient) * light;
                        }
                    } else {
                        // The Sun: darker towards the limb.
                        const double mu = std::max(0.0, astro::Dot(p, oBody));
                        light = 0.4 + 0.6 * mu;
                    }
                    colour = {base.r * light, base.g * light, base.b * light};
                    alpha = std::clamp(R - edge + 0.5, 0.0, 1.0);
                    if (alpha < 1.0 && edge < R) alpha = 1.0;
                }
                if (s.rings && std::fabs(oBody.z) > 1e-9) {
                    const double t = -q.z / oBody.z;
                    const Vector3 h = q + oBody * t;
                    const double r = std::hypot(h.x, h.y);
                    const double opacity = RingOpacity(r);
                    if (opacity > 0 && (t > globeDepth || alpha == 0.0)) {
                        Colour ring = RingColour(r);
                        double light = 0.04;
                        if (sunBody) {
                            // Lit on the side the Sun shines on, dimmer through
                            // from the other; dark in the planet's shadow.
                            const bool sameSide = (sunBody->z > 0) == (oBody.z > 0);
                            light = sameSide ? 1.0 : 0.25 * (1 - opacity);
                            // The Sun behind the globe: the planet's shadow.
                            if (const auto toSun = HitEllipsoid(h, *sunBody, squash);
                                toSun && *toSun > 0)
                                light = 0.03;
                        }
                        ring = {ring.r * light, ring.g * light, ring.b * light};
                        const double ra = opacity;
                        colour = {ring.r * ra + colour.r * alpha * (1 - ra),
                                  ring.g * ra + colour.g * alpha * (1 - ra),
                                  ring.b * ra + colour.b * alpha * (1 - ra)};
                        const double combined = ra + alpha * (1 - ra);
                        if (combined > 0)
                            colour = {colour.r / combined, colour.g / combined,
                                      colour.b / combined};
                        alpha = combined;
                    }
                }
                if (alpha > 0)
                    out.argb[size_t(py) * size_t(out.width) + size_t(px)] = Pack(colour, alpha);
            }
        }
    };
    // A globe filling the chart is most of a redraw: its rows are shared
    // among the processors (each row is written by one of them only).
    const size_t pixels = size_t(out.width) * size_t(out.height);
    const unsigned processors = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const int parts = pixels < kPixelsPerThread
                          ? 1
                          : int(std::min<size_t>(processors, pixels / kPixelsPerThread));
    std::vector<std::thread> helpers;
    for (int k = 1; k < parts; ++k) {
        const int first = out.height * k / parts, end = out.height * (k + 1) / parts;
        try {
            helpers.emplace_back(renderRows, first, end);
        } catch (const std::system_error&) {
            renderRows(first, end);  // no thread to be had: the rows here
        }
    }
    renderRows(0, out.height / parts);
    for (std::thread& t : helpers) t.join();
    return out;
}

}  // namespace vantor::chart
