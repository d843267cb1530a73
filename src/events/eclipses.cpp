#include "events/eclipses.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"
#include "events/calendar.h"
#include "solar/positions.h"

namespace vantor::events {
namespace {

using astro::Vector3;

// Lengths of the solar geometry are Earth equatorial radii.
constexpr double kEarthRadiiPerAu = astro::kAstronomicalUnitKm / astro::kEarthEquatorialRadiusKm;
// The Earth's polar radius over the equatorial one, and its inverse, which
// stretches the polar axis so that the Earth becomes a unit sphere.
constexpr double kPolarOverEquatorial = 0.996633;
constexpr double kStretch = 1.0 / kPolarOverEquatorial;
// 1 − e² of the ellipsoid: geographic from geocentric latitude.
constexpr double kOneLessEccentricitySquared = 0.993305621;
// The Sun's radius in Earth radii; the Moon's for the penumbra (IAU) and
// for the umbra (the canon's smaller value, the limb's valleys).
constexpr double kSunRadius = 696000.0 / astro::kEarthEquatorialRadiusKm;
constexpr double kMoonRadiusPenumbra = 0.2725076;
constexpr double kMoonRadiusUmbra = 0.272281;
// The Earth's rotation, radians per second of UT.
constexpr double kEarthRotationPerSecond = 7.2921158553e-5 * 1.0;
constexpr double kDurationStepSeconds = 6.0;
// The lunar shadow: the Earth's radius at latitude 45°, enlarged by 1/85
// for the atmosphere (Danjon's rule).
constexpr double kEarthMeanRadiusFactor = 0.998340;
constexpr double kAtmosphereEnlargement = 1.0 + 1.0 / 85.0;
constexpr double kMoonRadiusKm = kMoonRadiusPenumbra * astro::kEarthEquatorialRadiusKm;
constexpr double kSunRadiusKm = 696000.0;

// The half-width of the window an eclipse is searched in about its syzygy:
// the longest solar eclipse lasts under 6.5 h from first to last contact,
// and greatest eclipse lies within 3 h of the syzygy in longitude.
constexpr double kEclipseHalfWindowDays = 0.35;
// Probes of the separations, whose only turning point is the greatest
// eclipse.
constexpr double kEclipseStepDays = 1.0 / 24.0;

Vector3 Stretched(const Vector3& v) {
    return {v.x * kEarthRadiiPerAu, v.y * kEarthRadiiPerAu, v.z * kEarthRadiiPerAu * kStretch};
}

// The umbra's radius at distance s behind the Moon: positive inside the
// cone of totality, negative beyond its vertex (annular).
double UmbraRadius(double s, double sunMoonDistance) {
    return kMoonRadiusUmbra - s * (kSunRadius - kMoonRadiusUmbra) / sunMoonDistance;
}

double PenumbraRadius(double s, double sunMoonDistance) {
    return kMoonRadiusPenumbra + s * (kSunRadius + kMoonRadiusPenumbra) / sunMoonDistance;
}

struct AxisGeometry {
    Vector3 moon;  // stretched, Earth radii
    Vector3 axis;
    double sunMoonDistance = 0.0;
    double s0 = 0.0;  // the Moon's distance from the fundamental plane
    double m = 0.0;   // the axis from the Earth's centre
};

AxisGeometry AxisOf(const Vector3& sunAu, const Vector3& moonAu) {
    AxisGeometry g;
    const Vector3 S = Stretched(sunAu);
    g.moon = Stretched(moonAu);
    const Vector3 e = g.moon - S;
    g.sunMoonDistance = astro::Length(e);
    g.axis = e / g.sunMoonDistance;
    g.s0 = -astro::Dot(g.moon, g.axis);
    g.m = std::sqrt(std::max(0.0, astro::Dot(g.moon, g.moon) - g.s0 * g.s0));
    return g;
}

// Geographic latitude and east longitude of a point of the unit-sphere
// frame (stretched), for the Greenwich sidereal time.
std::pair<double, double> GeographicOf(const Vector3& stretched, double greenwichSiderealTime) {
    const Vector3 p{stretched.x, stretched.y, stretched.z * kPolarOverEquatorial};
    const double geocentric = std::atan2(p.z, std::hypot(p.x, p.y));
    const double latitude = std::atan(std::tan(geocentric) / kOneLessEccentricitySquared);
    const double longitude =
        std::remainder(std::atan2(p.y, p.x) - greenwichSiderealTime, astro::kTwoPi);
    return {latitude, longitude};
}

Window WindowAbout(const Instant& t) {
    return {t.julianDayUT - kEclipseHalfWindowDays, t.julianDayUT + kEclipseHalfWindowDays};
}

// The instant at which a quantity of the window has its least value.
std::optional<Extremum> LeastOf(const QuantityOfTime& f, Window w) {
    const auto extrema = FindExtrema(f, w);
    std::optional<Extremum> least;
    for (const Extremum& e : extrema.value) {
        if (!e.maximum && (!least || e.value < least->value)) least = e;
    }
    return least;
}

// The first falling and the last rising crossing of a quantity in the window.
std::pair<std::optional<Instant>, std::optional<Instant>> EntryAndExit(const QuantityOfTime& f,
                                                                       Window w) {
    std::optional<Instant> entry, exit;
    for (const Crossing& c : FindCrossings(f, w).value) {
        if (!c.rising && !entry) entry = c.at;
        if (c.rising) exit = c.at;
    }
    return {entry, exit};
}

// The lunar shadow at one instant.
struct LunarGeometry {
    double separation = 0.0;  // the Moon's centre from the shadow's axis
    double moonRadius = 0.0;
    double umbraRadius = 0.0;
    double penumbraRadius = 0.0;
};

LunarGeometry LunarGeometryOf(const Vector3& sunAu, const Vector3& moonAu) {
    LunarGeometry g;
    const double moonKm = astro::Length(moonAu) * astro::kAstronomicalUnitKm;
    const double sunKm = astro::Length(sunAu) * astro::kAstronomicalUnitKm;
    const Vector3 antiSun = -sunAu;
    g.separation =
        std::atan2(astro::Length(astro::Cross(moonAu, antiSun)), astro::Dot(moonAu, antiSun));
    const double moonParallax =
        kEarthMeanRadiusFactor * std::asin(astro::kEarthEquatorialRadiusKm / moonKm);
    const double sunParallax = std::asin(astro::kEarthEquatorialRadiusKm / sunKm);
    const double sunRadius = std::asin(kSunRadiusKm / sunKm);
    g.moonRadius = std::asin(kMoonRadiusKm / moonKm);
    g.umbraRadius = kAtmosphereEnlargement * moonParallax + sunParallax - sunRadius;
    g.penumbraRadius = kAtmosphereEnlargement * moonParallax + sunParallax + sunRadius;
    return g;
}

}  // namespace

ShadowGeometry SolarEclipseGeometry(const Vector3& sun, const Vector3& moon) {
    const AxisGeometry a = AxisOf(sun, moon);
    ShadowGeometry g;
    g.axis = a.axis;
    g.axisDistance = a.m;
    g.penumbraDiameter = 2.0 * PenumbraRadius(a.s0, a.sunMoonDistance);
    const double umbraOnPlane = UmbraRadius(a.s0, a.sunMoonDistance);
    g.umbraSize = -2.0 * umbraOnPlane;
    if (a.m < 1.0) {
        // The nearer intersection of the axis with the unit sphere.
        const double s = a.s0 - std::sqrt(1.0 - a.m * a.m);
        const double umbra = UmbraRadius(s, a.sunMoonDistance);
        g.umbraSize = -2.0 * umbra;
        g.surfacePoint = a.moon + s * a.axis;
        g.type = umbra >= 0.0 ? kCentralTotal : kCentralAnnular;
    } else if (a.m < 1.0 + std::fabs(umbraOnPlane)) {
        g.type = umbraOnPlane >= 0.0 ? kNonCentralTotal : kNonCentralAnnular;
    } else if (a.m < 1.0 + 0.5 * g.penumbraDiameter) {
        g.type = kPartialSolar;
    }
    return g;
}

// --- The sky of one eclipse --------------------------------------------------

std::optional<EclipseSky> EclipseSky::Around(const Instant& syzygy) {
    const SkyModel sky = CalendarSky();
    EclipseSky e;
    e.window_ = WindowAbout(syzygy);
    // Half a day more than the window, so that contacts at its edges stay on
    // the fit. Degree 12 leaves the Moon under 0.01″ over 1.2 days, and the
    // Sun, fitted from the same evaluations, far under.
    const Window fitted{e.window_.beginUT - 0.25, e.window_.endUT + 0.25};
    const PlaceFunction places[] = {
        [](const SearchContext& c) -> std::optional<Vector3> {
            const solar::BodyState& s = c.sun;
            return astro::RectangularFromSpherical({s.distance, s.declination, s.rightAscension});
        },
        [](const SearchContext& c) -> std::optional<Vector3> {
            solar::BodyState s;
            if (!solar::ComputeMoon(s, c.context)) return std::nullopt;
            return astro::RectangularFromSpherical({s.distance, s.declination, s.rightAscension});
        }};
    auto tracks = ApparentTrack::FitEach(sky, places, fitted, 12);
    if (!tracks) return std::nullopt;
    e.sun_ = (*tracks)[0];
    e.moon_ = (*tracks)[1];
    // The nutation of the sidereal time from the fit's middle node, by the
    // syzygy: over the window it changes the clock by under a millisecond.
    e.trueObliquity_ = e.moon_.TrueObliquity();
    e.nutationLongitude_ = e.moon_.NutationLongitude();
    return e;
}

double EclipseSky::SiderealTimeAt(const Instant& t) const {
    return astro::LocalSiderealTime(t.julianDayUT, 0.0, trueObliquity_, nutationLongitude_);
}

ShadowGeometry EclipseSky::ShadowAt(const Instant& t) const {
    return SolarEclipseGeometry(SunAt(t), MoonAt(t));
}

CentralLinePoint EclipseSky::CentralPointAt(const Instant& t) const {
    CentralLinePoint p;
    const ShadowGeometry g = ShadowAt(t);
    p.type = g.type;
    if (g.type < kCentralAnnular) return p;
    const auto [latitude, longitude] = GeographicOf(g.surfacePoint, SiderealTimeAt(t));
    p.latitude = latitude;
    p.longitude = longitude;
    // The ground point under the axis now, carried by the Earth's rotation
    // for a few seconds, drifts off the axis at the shadow's speed across
    // it; the umbra's width over that speed is the duration. The later
    // point is turned back by the rotation (−ω·Δt); when the eclipse is no
    // longer central then, the earlier one forwards (+ω·Δt).
    double dt = kDurationStepSeconds;
    ShadowGeometry other = ShadowAt(Instant::FromUT(t.julianDayUT + dt / 86400.0));
    if (other.type < kCentralAnnular) {
        dt = -dt;
        other = ShadowAt(Instant::FromUT(t.julianDayUT + dt / 86400.0));
        if (other.type < kCentralAnnular) return p;
    }
    const Vector3 back = astro::RotateAboutZ(other.surfacePoint, -kEarthRotationPerSecond * dt);
    const Vector3 d = back - g.surfacePoint;
    const double along = astro::Dot(d, g.axis);
    const double across = std::sqrt(std::max(0.0, astro::Dot(d, d) - along * along));
    if (across > 0.0) p.durationSeconds = std::fabs(g.umbraSize) / (across / std::fabs(dt));
    return p;
}

EclipsePath EclipseSky::Path(const SolarEclipse& e, double stepMinutes) const {
    EclipsePath path;
    if (!e.centralBegin || !e.centralEnd || stepMinutes <= 0.0) return path;
    const double step = stepMinutes / 1440.0;
    for (double t = e.centralBegin->julianDayUT; t <= e.centralEnd->julianDayUT + 1e-9; t += step) {
        const Instant at = Instant::FromUT(std::min(t, e.centralEnd->julianDayUT - 1e-7));
        const Vector3 sun = SunAt(at), moon = MoonAt(at);
        const AxisGeometry a = AxisOf(sun, moon);
        if (a.m >= 1.0) continue;
        const double theta = SiderealTimeAt(at);
        const CentralLinePoint c = CentralPointAt(at);
        if (c.type >= kCentralAnnular) path.central.push_back({at, c.longitude, c.latitude});
        // The limits: lines parallel to the axis at the umbra's radius,
        // across the shadow's path on the fundamental plane. The direction
        // of the path is the axis's motion over a minute.
        const Instant later = Instant::FromUT(at.julianDayUT + 1.0 / 1440.0);
        const AxisGeometry b = AxisOf(SunAt(later), MoonAt(later));
        const Vector3 centre = a.moon + a.s0 * a.axis;
        const Vector3 motion = (b.moon + b.s0 * b.axis) - centre;
        Vector3 side = astro::Cross(a.axis, motion);
        const double sideLength = astro::Length(side);
        if (sideLength == 0.0) continue;
        side = side / sideLength;
        const double s = a.s0 - std::sqrt(1.0 - a.m * a.m);
        const double radius = std::fabs(UmbraRadius(s, a.sunMoonDistance));
        for (const double sign : {1.0, -1.0}) {
            // Where the line through centre + sign·radius·side along the axis
            // meets the sphere (the nearer point).
            const Vector3 q = centre + (sign * radius) * side;
            const double qq = astro::Dot(q, q);
            if (qq >= 1.0) continue;
            const Vector3 point = q - std::sqrt(1.0 - qq) * a.axis;
            const auto [latitude, longitude] = GeographicOf(point, theta);
            (latitude >= c.latitude ? path.north : path.south).push_back({at, longitude, latitude});
        }
    }
    return path;
}

// --- Finding eclipses --------------------------------------------------------

std::optional<SolarEclipse> SolarEclipseNear(const Instant& newMoon) {
    const auto sky = EclipseSky::Around(newMoon);
    if (!sky) return std::nullopt;
    const Window w = sky->window();
    const auto axisDistance = [&](const Instant& t) {
        return AxisOf(sky->SunAt(t), sky->MoonAt(t)).m;
    };
    const auto greatest = LeastOf({axisDistance, kEclipseStepDays}, w);
    if (!greatest) return std::nullopt;
    const ShadowGeometry g = sky->ShadowAt(greatest->at);
    if (g.type == kNoSolarEclipse) return std::nullopt;

    SolarEclipse e;
    e.type = g.type;
    e.greatest = greatest->at;
    const QuantityOfTime penumbralContact{
        [&](const Instant& t) {
            const AxisGeometry a = AxisOf(sky->SunAt(t), sky->MoonAt(t));
            return a.m - 1.0 - PenumbraRadius(a.s0, a.sunMoonDistance);
        },
        kEclipseStepDays};
    const auto [begin, end] = EntryAndExit(penumbralContact, w);
    e.begin = begin.value_or(Instant::FromUT(w.beginUT));
    e.end = end.value_or(Instant::FromUT(w.endUT));
    const AxisGeometry a = AxisOf(sky->SunAt(e.greatest), sky->MoonAt(e.greatest));
    const double theta = sky->SiderealTimeAt(e.greatest);
    if (g.type >= kCentralAnnular) {
        const auto [centralBegin, centralEnd] = EntryAndExit(
            {[&](const Instant& t) { return axisDistance(t) - 1.0; }, kEclipseStepDays}, w);
        e.centralBegin = centralBegin;
        e.centralEnd = centralEnd;
        const auto [umbraBegin, umbraEnd] =
            EntryAndExit({[&](const Instant& t) {
                              const AxisGeometry g = AxisOf(sky->SunAt(t), sky->MoonAt(t));
                              return g.m - 1.0 - std::fabs(UmbraRadius(g.s0, g.sunMoonDistance));
                          },
                          kEclipseStepDays},
                         w);
        e.umbraBegin = umbraBegin;
        e.umbraEnd = umbraEnd;
        const CentralLinePoint p = sky->CentralPointAt(e.greatest);
        e.latitude = p.latitude;
        e.longitude = p.longitude;
        e.centralDurationSeconds = p.durationSeconds;
        // Total in one part of the path and annular in another: hybrid,
        // counted as total. The umbra's vertex is nearest the Earth's
        // surface at greatest eclipse and farthest at the path's ends, where
        // an annular phase of a few seconds may begin or end it.
        if (centralBegin && centralEnd) {
            constexpr double kJustInside = 0.1 / 86400.0;
            for (const double t :
                 {centralBegin->julianDayUT + kJustInside, centralEnd->julianDayUT - kJustInside}) {
                const unsigned type = sky->ShadowAt(Instant::FromUT(t)).type;
                if (type >= kCentralAnnular && type != g.type) e.hybrid = true;
            }
        }
        if (e.hybrid) e.type = kCentralTotal;
        const double umbra = std::fabs(g.umbraSize) / 2.0;
        const double penumbra = PenumbraRadius(a.s0, a.sunMoonDistance);
        e.magnitude = g.type == kCentralTotal ? (penumbra + umbra) / (penumbra - umbra)
                                              : (penumbra - umbra) / (penumbra + umbra);
    } else {
        // Greatest eclipse on the Earth's limb, under the axis's nearest
        // approach.
        const Vector3 nearest = a.moon + a.s0 * a.axis;
        const auto [latitude, longitude] = GeographicOf(nearest / a.m, theta);
        e.latitude = latitude;
        e.longitude = longitude;
        const double penumbra = PenumbraRadius(a.s0, a.sunMoonDistance);
        const double umbra = UmbraRadius(a.s0, a.sunMoonDistance);
        e.magnitude = (penumbra - (a.m - 1.0)) / (penumbra + umbra);
    }
    return e;
}

std::optional<LunarEclipse> LunarEclipseNear(const Instant& fullMoon) {
    const auto sky = EclipseSky::Around(fullMoon);
    if (!sky) return std::nullopt;
    const Window w = sky->window();
    const auto at = [&](const Instant& t) {
        return LunarGeometryOf(sky->SunAt(t), sky->MoonAt(t));
    };
    const auto greatest =
        LeastOf({[&](const Instant& t) { return at(t).separation; }, kEclipseStepDays}, w);
    if (!greatest) return std::nullopt;
    const LunarGeometry g = at(greatest->at);
    LunarEclipse e;
    e.greatest = greatest->at;
    e.penumbralMagnitude = (g.penumbraRadius + g.moonRadius - g.separation) / (2.0 * g.moonRadius);
    e.umbralMagnitude = (g.umbraRadius + g.moonRadius - g.separation) / (2.0 * g.moonRadius);
    if (e.penumbralMagnitude <= 0.0) return std::nullopt;
    if (e.umbralMagnitude >= 1.0) {
        e.type = kTotalUmbral;
    } else if (e.umbralMagnitude > 0.0) {
        e.type = kPartialUmbral;
    } else if (e.penumbralMagnitude >= 1.0) {
        e.type = kTotalPenumbral;
    } else {
        e.type = kPartialPenumbral;
    }
    const auto contacts = [&](auto radius) {
        return EntryAndExit({[&, radius](const Instant& t) {
                                 const LunarGeometry l = at(t);
                                 return l.separation - radius(l);
                             },
                             kEclipseStepDays},
                            w);
    };
    std::tie(e.p1, e.p4) =
        contacts([](const LunarGeometry& l) { return l.penumbraRadius + l.moonRadius; });
    if (e.type >= kPartialUmbral) {
        std::tie(e.u1, e.u4) =
            contacts([](const LunarGeometry& l) { return l.umbraRadius + l.moonRadius; });
    }
    if (e.type == kTotalUmbral) {
        std::tie(e.u2, e.u3) =
            contacts([](const LunarGeometry& l) { return l.umbraRadius - l.moonRadius; });
    }
    return e;
}

Search<Eclipses> EclipsesIn(Window window, std::stop_token stop) {
    if (!(window.endUT > window.beginUT)) return {SearchStatus::BadWindow, {}};
    const SkyModel sky = CalendarSky();
    Search<Eclipses> result;
    // The new and full moons near a node, as predicted (within minutes of
    // the true ones, and greatest eclipse lies within hours of them: the
    // eclipse's own search needs no more).
    const auto [first, last] = LunationsAbout(window);
    for (long k = first; k <= last; ++k) {
        for (const int q : {0, 2}) {
            if (stop.stop_requested()) return {SearchStatus::Cancelled, {}};
            const PredictedPhase predicted = PredictLunarPhase(k, q);
            if (std::fabs(std::sin(predicted.argumentOfLatitude)) > 0.36) continue;
            const Instant syzygy = Instant::FromTT(predicted.julianDayTT);
            if (syzygy.julianDayUT < window.beginUT - 1.0 ||
                syzygy.julianDayUT > window.endUT + 1.0) {
                continue;
            }
            const bool newMoon = q == 0;
            // Far from a node the Moon passes too far north or south of the
            // Sun or the shadow: at the syzygy its latitude is about the
            // separation. The limits (1.6° solar, 1.7° lunar, a little over
            // the largest possible, and the Moon's latitude moves under
            // 0.01° in the prediction's minutes) leave the marginal eclipses
            // to the search at least separation.
            const double latitude = std::fabs(MoonLatitude(sky, syzygy));
            if (latitude > (newMoon ? 1.6 : 1.7) * astro::kDegreesToRadians) continue;
            if (newMoon) {
                if (auto e = SolarEclipseNear(syzygy); e &&
                                                       e->greatest.julianDayUT >= window.beginUT &&
                                                       e->greatest.julianDayUT < window.endUT) {
                    result.value.solar.push_back(*e);
                }
            } else if (auto e = LunarEclipseNear(syzygy);
                       e && e->greatest.julianDayUT >= window.beginUT &&
                       e->greatest.julianDayUT < window.endUT) {
                result.value.lunar.push_back(*e);
            }
        }
    }
    const auto byTime = [](const auto& a, const auto& b) {
        return a.greatest.julianDayUT < b.greatest.julianDayUT;
    };
    std::sort(result.value.solar.begin(), result.value.solar.end(), byTime);
    std::sort(result.value.lunar.begin(), result.value.lunar.end(), byTime);
    result.status = SearchStatus::Found;
    return result;
}

}  // namespace vantor::events
