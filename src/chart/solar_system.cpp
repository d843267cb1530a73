#include "chart/solar_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "chart/draw.h"
#include "chart/globe_layer.h"
#include "chart/minor_bodies.h"
#include "chart/positions.h"
#include "chart/settings.h"
#include "chart/star_layer.h"
#include "chart/star_marks.h"
#include "shell/message_catalogue.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::chart {

namespace {

using solar::BodyState;
using solar::ObjectKind;
using solar::ObjectRef;

constexpr double kDeg = astro::kDegreesToRadians;
constexpr int kLargestStarLikeRadius = 5;
constexpr double kSunMagnitude = -26.74;
constexpr double kSunRadiusKm = 696000.0;

using DrawnBody = PlannedBody;

// Ring radii in equatorial radii of the planet (inner and outer edge of the
// bright rings), Jupiter to Neptune.
constexpr std::array<std::array<double, 2>, 4> kRingRadii{{
    {1.72, 1.81},
    {1.53, 2.27},
    {1.64, 2.00},
    {1.69, 2.54},
}};

bool IsObserver(const ObjectRef& body) {
    const solar::ObserverBody& o = solar::gObserverBody;
    if (o.kind != body.kind) return false;
    return body.kind == ObjectKind::Sun || body.kind == ObjectKind::Moon || o.index == body.index;
}

ChartPosition* PositionRecord(const ObjectRef& body) {
    switch (body.kind) {
        case ObjectKind::Sun:
            return &gPositions.sun;
        case ObjectKind::Moon:
            return &gPositions.moon;
        case ObjectKind::Planet:
            return &gPositions.planets[static_cast<size_t>(body.index)];
        default:
            if (const auto satellite = solar::SatelliteOfObject(body)) {
                auto& records = gPositions.satellites[static_cast<size_t>(satellite->planet - 3)];
                if (static_cast<size_t>(satellite->index) < records.size())
                    return &records[static_cast<size_t>(satellite->index)];
            }
            return nullptr;
    }
}

// The bodies of the current pass, for the globes' shadows.
std::vector<GlobeBody>& PassBodies() {
    static std::vector<GlobeBody> bodies;
    return bodies;
}

// The apparent place as seen in the chart's frame, the horizontal fields
// and extinction filled for the horizontal chart.
void PrepareForChart(const ChartContext& ctx, BodyState& body) {
    if (ctx.frame != ChartFrame::Horizontal) return;
    solar::FillHorizontal(body, *ctx.instant);
    if (astro::gCorrections.ApplyExtinction) {
        body.magnitude = astro::ApplyExtinction(body.magnitude, body.altitude);
    }
}

// Appends the body when it is visible and its position fits in 16 bits,
// storing the position.
void Consider(const ChartContext& ctx, const ObjectRef& ref, BodyState& body,
              std::vector<DrawnBody>& list) {
    PrepareForChart(ctx, body);
    const Projection p = ProjectToChart(ctx, body);
    if (!p.visible || !FitsIn16Bits(p)) return;
    if (ChartPosition* record = PositionRecord(ref)) *record = ToChartPosition(p);
    list.push_back({ref, body, p, std::nullopt});
}

// A unit direction on the chart from the body towards a point of the sky a
// little way along the great circle to `towards` (apparent places).
std::optional<PointF> ChartDirection(const ChartContext& ctx, const BodyState& body,
                                     double towardsRa, double towardsDec) {
    const astro::Vector3 a = astro::UnitVector(body.declination, body.rightAscension);
    const astro::Vector3 b = astro::UnitVector(towardsDec, towardsRa);
    const astro::Vector3 t = b - a * astro::Dot(a, b);
    const double length = astro::Length(t);
    if (!(length > 1e-12)) return std::nullopt;
    const double step = 1e-3 * std::fmin(ctx.field, 0.1);
    const astro::SphericalTriple s = astro::SphericalFromRectangular(a + t * (step / length));
    BodyState moved = body;
    moved.rightAscension = s.longitude;
    moved.declination = s.latitude;
    if (ctx.frame == ChartFrame::Ecliptic) {
        // Views from other bodies: the J2000 ecliptic of the same direction.
        static const double obliquity = astro::MeanObliquity(0.0);
        const astro::SphericalTriple e = astro::SphericalFromRectangular(
            astro::RotateAboutX(astro::UnitVector(s.latitude, s.longitude), -obliquity));
        moved.geocentric.latitude = e.latitude;
        moved.geocentric.longitude = e.longitude;
    }
    PrepareForChart(ctx, moved);
    const ProjectionF p0 = ProjectToChartF(ctx, body);
    const ProjectionF p1 = ProjectToChartF(ctx, moved);
    if (!p0.visible || !p1.visible) return std::nullopt;
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    const double n = std::hypot(dx, dy);
    if (!(n > 0)) return std::nullopt;
    return PointF{dx / n, dy / n};
}

double DiscRadius(const ChartContext& ctx, const DrawnBody& b);

bool IsSatellite(const ObjectRef& ref) {
    return solar::SatelliteOfObject(ref).has_value();
}

int StarMarkRadius(const ChartContext& ctx, const DrawnBody& b);

// The radius of a star-like body's mark in device pixels: that of a star of
// its magnitude in the current style. A satellite stays a point of its own
// size (two pixels at least) however narrow the field: a star's glow would
// grow the Galilean satellites beside a 45″ Jupiter into discs of 30″.
int StarLikeRadius(const ChartContext& ctx, const DrawnBody& b) {
    const int radius = StarMarkRadius(ctx, b);
    if (!IsSatellite(b.ref)) return radius;
    const double own = std::max(2.0 * ctx.pixelRatio, DiscRadius(ctx, b));
    return std::min(radius, static_cast<int>(std::lround(own)));
}

int StarMarkRadius(const ChartContext& ctx, const DrawnBody& b) {
    const double m = b.state.magnitude;
    const double d = m - ctx.referenceMagnitude;
    const int style = gStars.style;
    if (style == 1 || style == 3) {
        return DeviceRadius(ctx, std::min(8, std::max(0, 5 - static_cast<int>(std::trunc(d)))));
    }
    if (style >= 4) {
        // The size of a star of its magnitude, as a solid disc of the
        // body's colour a little smaller than the star shape's glow.
        const int column = style == kGradedStarStyle ? GradedStarSize(ctx, m) : StarSize(ctx, m);
        return static_cast<int>(std::lround((0.6 + 0.35 * column) * ctx.pixelRatio));
    }
    return 0;
}

void DrawStarLike(const ChartContext& ctx, const DrawnBody& b) {
    const bool moon = b.ref.kind == ObjectKind::Moon && ctx.observerOnEarth;
    // A body fainter than the layer's limit is not drawn (the Sun always is).
    if (b.ref.kind != ObjectKind::Sun &&
        StarPenLimited(ctx, b.state.magnitude, gSolarSystem.magnitudeLimit) == kBackgroundPen) {
        return;
    }
    // Satellites are grey like the stars, by their brightness.
    const int pen = moon                 ? PalettePen(kSlotMoon)
                    : IsSatellite(b.ref) ? StarPen(ctx, b.state.magnitude)
                                         : BodyPen(b.ref);
    SelectPen(ctx, pen);
    DrawDisc(ctx, b.at.x, b.at.y, StarLikeRadius(ctx, b));
}

void DrawRingHalf(const ChartContext& ctx, const DrawnBody& b, double radius, PointF pole,
                  bool nearHalf, int pen) {
    const int planet = b.ref.index;
    if (planet < 4 || planet > 7) return;
    const auto& radii = kRingRadii[static_cast<size_t>(planet - 4)];
    const double tilt = std::fabs(std::sin(b.state.subObserverLatitude));
    // Across the pole direction lies the rings' long axis; the half nearer to
    // the observer is the one on the side of the pole we look away from.
    const PointF across{-pole.y, pole.x};
    const double side = b.state.subObserverLatitude >= 0 ? -1.0 : 1.0;
    std::vector<PointF> band;
    for (int pass = 0; pass < 2; ++pass) {
        const double r = radius * radii[static_cast<size_t>(pass == 0 ? 1 : 0)];
        for (int k = 0; k <= 36; ++k) {
            const double t = (pass == 0 ? k : 36 - k) * (astro::kPi / 36);
            const double along = std::cos(t) * r;
            const double up = std::sin(t) * r * tilt * (nearHalf ? side : -side);
            band.push_back({b.at.x + ctx.chart.left + along * across.x + up * pole.x,
                            b.at.y + ctx.chart.top + along * across.y + up * pole.y});
        }
    }
    SelectPen(ctx, pen);
    ctx.raster->FillPolygon(band);
}

// The solar-system view: the direction from the camera to the body (J2000
// equator) and the chart's directions of the sky's north and east there.
struct SpaceSight {
    astro::Vector3 sight;
    PointF north, east;
};

std::optional<SpaceSight> SpaceSightOf(const ChartContext& ctx, const DrawnBody& b) {
    static const double obliquity = astro::MeanObliquity(0.0);
    const astro::Vector3 helio = astro::RectangularFromSpherical(b.state.heliocentric);
    const astro::Vector3 camera =
        ctx.camera.target +
        astro::TransposedTimes(ctx.camera.rotation, astro::Vector3{ctx.camera.distance, 0, 0});
    const astro::Vector3 line = helio - camera;
    const double range = astro::Length(line);
    if (!(range > 0)) return std::nullopt;
    const astro::Vector3 u = astro::RotateAboutX(line / range, obliquity);
    astro::Vector3 north = astro::Vector3{0, 0, 1} - u * u.z;
    astro::Vector3 east = astro::Cross({0, 0, 1}, u);
    if (!(astro::Length(north) > 1e-9 && astro::Length(east) > 1e-9)) return std::nullopt;
    north = north / astro::Length(north);
    east = east / astro::Length(east);
    // Steps along the sky's directions, back in the ecliptic, projected.
    const double step = 1e-4 * range;
    const ProjectionF p0 = ProjectSpacePointF(ctx, helio);
    const ProjectionF pn =
        ProjectSpacePointF(ctx, helio + astro::RotateAboutX(north, -obliquity) * step);
    const ProjectionF pe =
        ProjectSpacePointF(ctx, helio + astro::RotateAboutX(east, -obliquity) * step);
    if (!p0.visible || !pn.visible || !pe.visible) return std::nullopt;
    const auto direction = [&](const ProjectionF& p) -> std::optional<PointF> {
        const double dx = p.x - p0.x, dy = p.y - p0.y, n = std::hypot(dx, dy);
        if (!(n > 0)) return std::nullopt;
        return PointF{dx / n, dy / n};
    };
    const auto n = direction(pn), e = direction(pe);
    if (!n || !e) return std::nullopt;
    return SpaceSight{u, *n, *e};
}

void DrawDiscBody(const ChartContext& ctx, const DrawnBody& b, double radius) {
    const BodyState& s = b.state;
    const bool moonFromEarth = b.ref.kind == ObjectKind::Moon && ctx.observerOnEarth;
    // A satellite without a map shows its lit side in the stars' white.
    const int litPen = moonFromEarth        ? PalettePen(kSlotMoon)
                       : IsSatellite(b.ref) ? kRampFirstPen
                                            : BodyPen(b.ref);
    const int darkPen = PalettePen(kSlotPlanets);

    // Directions on the chart: towards the Sun for the phase, towards the
    // body's north pole for the rings.
    std::optional<PointF> sun;
    std::optional<PointF> pole;
    if (ctx.frame != ChartFrame::Space && b.ref.kind != ObjectKind::Sun) {
        if (ctx.sun) sun = ChartDirection(ctx, s, ctx.sun->rightAscension, ctx.sun->declination);
    }
    if (ctx.frame != ChartFrame::Space) {
        // The pole's position angle, counted from the north through the east.
        const std::optional<PointF> north =
            ChartDirection(ctx, s, s.rightAscension, astro::kPi / 2);
        const std::optional<PointF> east =
            ChartDirection(ctx, s, s.rightAscension + astro::kPi / 2, 0.0);
        if (north && east) {
            const double c = std::cos(s.poleAngle), e = std::sin(s.poleAngle);
            const PointF p{c * north->x + e * east->x, c * north->y + e * east->y};
            const double n = std::hypot(p.x, p.y);
            if (n > 0) pole = PointF{p.x / n, p.y / n};
        }
    }
    // Textured globes where a map is at hand (not on paper); in the
    // solar-system view once the body is larger than a star-like mark.
    if (gSolarSystem.textures && !ctx.outline && ctx.frame == ChartFrame::Space &&
        radius > kLargestStarLikeRadius * ctx.pixelRatio) {
        if (const auto view = SpaceSightOf(ctx, b);
            view && DrawTexturedGlobe(ctx, {b.ref, &b.state}, b.at, radius, view->north, view->east,
                                      PassBodies(), view->sight)) {
            return;
        }
    }
    if (gSolarSystem.textures && !ctx.outline && ctx.frame != ChartFrame::Space) {
        const std::optional<PointF> north =
            ChartDirection(ctx, s, s.rightAscension, astro::kPi / 2);
        const std::optional<PointF> east =
            ChartDirection(ctx, s, s.rightAscension + astro::kPi / 2, 0.0);
        if (north && east &&
            DrawTexturedGlobe(ctx, {b.ref, &b.state}, b.at, radius, *north, *east, PassBodies())) {
            // Saturn's rings come with its globe; the faint rings of the
            // other giants do not show at a telescope's contrast.
            return;
        }
    }
    const bool rings = b.ref.kind == ObjectKind::Planet && b.ref.index >= 4 && b.ref.index <= 7 &&
                       gSolarSystem.ringsPlanet[static_cast<size_t>(b.ref.index)] && pole;
    if (rings) DrawRingHalf(ctx, b, radius, *pole, false, litPen);

    const int r = static_cast<int>(std::lround(radius));
    SelectPen(ctx, darkPen);
    DrawDisc(ctx, b.at.x, b.at.y, r);
    // The Sun and, in the solar-system view, every body are shown full.
    double phase = s.phaseAngle;
    if (b.ref.kind == ObjectKind::Sun || ctx.frame == ChartFrame::Space) phase = 0.0;
    if (sun || phase < 1e-3) {
        const PointF towards = sun.value_or(PointF{0.0, -1.0});
        std::vector<PointF> lit = LitPartOfDisc(radius + 0.5, towards, phase);
        for (PointF& p : lit) {
            p.x += b.at.x + ctx.chart.left;
            p.y += b.at.y + ctx.chart.top;
        }
        SelectPen(ctx, litPen);
        ctx.raster->FillPolygon(lit);
    }
    if (rings) DrawRingHalf(ctx, b, radius, *pole, true, litPen);
}

// The disc radius in device pixels: the apparent diameter times S (ρ is
// twice the angular distance), or in the solar-system view the body's
// radius seen through the camera.
double DiscRadius(const ChartContext& ctx, const DrawnBody& b) {
    if (ctx.frame == ChartFrame::Space) {
        const astro::Vector3 helio = astro::RectangularFromSpherical(b.state.heliocentric);
        const astro::Vector3 p = ctx.camera.rotation * (helio - ctx.camera.target);
        const double depth = ctx.camera.distance - p.x;
        if (!(depth > 0)) return 0.0;
        return b.state.equatorialRadius / astro::kAstronomicalUnitKm * ctx.camera.distance / depth *
               ctx.camera.pixelsPerAu;
    }
    return b.state.equatorialDiameter * ctx.scale;
}

// The radius the body covers on the chart: its disc, or its star-like mark.
double BodyMarkRadius(const ChartContext& ctx, const DrawnBody& b) {
    const double disc = DiscRadius(ctx, b);
    if (disc > kLargestStarLikeRadius * ctx.pixelRatio) return disc;
    return std::max<double>(StarLikeRadius(ctx, b), disc);
}

void DrawBody(const ChartContext& ctx, const DrawnBody& b) {
    const double radius = DiscRadius(ctx, b);
    // A body whose disc lies wholly off the chart keeps its position but
    // is not drawn.
    const double reach = std::fmax(radius, 16 * ctx.pixelRatio);
    if (b.at.x + reach < 0 || b.at.y + reach < 0 || b.at.x - reach >= ctx.width ||
        b.at.y - reach >= ctx.height) {
        return;
    }
    if (ctx.frame == ChartFrame::Space) {
        // The solar-system view shows every body as a disc, however small.
        DrawDiscBody(ctx, b, std::max(radius, 2.5 * ctx.pixelRatio));
    } else if (radius <= kLargestStarLikeRadius * ctx.pixelRatio) {
        DrawStarLike(ctx, b);
    } else {
        DrawDiscBody(ctx, b, radius);
    }
}

// Label boxes of the bodies drawn so far in this pass.
struct LabelBox {
    int x, y, w, h;
    bool Overlaps(const LabelBox& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

bool Labelled(const ChartContext& ctx, const ObjectRef& ref) {
    if (!gSolarSystem.labels) return false;
    switch (ref.kind) {
        case ObjectKind::Sun:
            return gSolarSystem.labelSun;
        case ObjectKind::Moon:
            return gSolarSystem.labelMoon;
        case ObjectKind::Planet:
            return gSolarSystem.labelPlanet[static_cast<size_t>(ref.index)];
        default:
            // Satellites are named where their system opens up, below 3°.
            return solar::SatelliteOfObject(ref).has_value() && ctx.field < 3.0 * kDeg;
    }
}

// Claims the place of a body's name: the first corner beside the body that
// no earlier label occupies. When all four are taken it goes below right
// all the same, over whatever label is there (a planet must keep its name),
// but never over another body's name.
void PlaceBodyLabel(const ChartContext& ctx, DrawnBody& b, std::vector<LabelBox>& placed) {
    if (!Labelled(ctx, b.ref)) return;
    const int offset =
        static_cast<int>(std::max<double>(BodyMarkRadius(ctx, b), 3 * ctx.pixelRatio)) +
        Scaled(ctx, 3);
    SelectLabelFont(ctx, 5);
    const std::string_view name = BodyName(b.ref);
    const int pen = BodyLabelPen(b.ref);
    const int w = ctx.raster->TextWidth(name);
    const int h = ctx.raster->FontHeight();
    const std::array<LabelBox, 4> corners{
        LabelBox{b.at.x + offset, b.at.y + offset / 2, w, h},
        LabelBox{b.at.x + offset, b.at.y - offset / 2 - h, w, h},
        LabelBox{b.at.x - offset - w, b.at.y + offset / 2, w, h},
        LabelBox{b.at.x - offset - w, b.at.y - offset / 2 - h, w, h},
    };
    const auto clearOfBodies = [&](const LabelBox& box) {
        return std::none_of(placed.begin(), placed.end(),
                            [&](const LabelBox& other) { return box.Overlaps(other); });
    };
    const LabelBox* chosen = nullptr;
    for (const LabelBox& box : corners) {
        if (clearOfBodies(box) && ReserveLabelBox(ctx, box.x, box.y, box.w, box.h, pen)) {
            chosen = &box;
            break;
        }
    }
    if (!chosen) {
        if (!clearOfBodies(corners[0])) return;
        chosen = &corners[0];
        MarkLabelBox(ctx, chosen->x, chosen->y, chosen->w, chosen->h, pen);
    }
    placed.push_back(*chosen);
    b.label = Rect{chosen->x, chosen->y, chosen->w, chosen->h};
}

// Keeps labels off a body's disc (or star-like mark).
void ClaimBodyMark(const ChartContext& ctx, const DrawnBody& b) {
    const int r = static_cast<int>(std::max<double>(BodyMarkRadius(ctx, b), 4 * ctx.pixelRatio)) +
                  Scaled(ctx, 1);
    if (b.at.x + r < 0 || b.at.y + r < 0 || b.at.x - r >= ctx.width || b.at.y - r >= ctx.height)
        return;
    MarkLabelBox(ctx, std::max(0, b.at.x - r), std::max(0, b.at.y - r),
                 std::min(2 * r + 1, ctx.width), std::min(2 * r + 1, ctx.height),
                 PalettePen(kSlotPlanets));
}

void DrawBodyLabel(const ChartContext& ctx, const DrawnBody& b) {
    if (!b.label) return;
    SelectLabelFont(ctx, 5);
    DrawLabel(ctx, b.label->left, b.label->top, BodyName(b.ref), BodyLabelPen(b.ref));
}

// Distance from the observer, or in the solar-system view from the camera.
double ViewerDistance(const ChartContext& ctx, const DrawnBody& b) {
    if (ctx.frame != ChartFrame::Space) return b.state.geocentric.r;
    const astro::Vector3 helio = astro::RectangularFromSpherical(b.state.heliocentric);
    return ctx.camera.distance - (ctx.camera.rotation * (helio - ctx.camera.target)).x;
}

bool ComputeBody(const ObjectRef& ref, BodyState& state, const astro::InstantContext& instant) {
    switch (ref.kind) {
        case ObjectKind::Moon:
            return solar::ComputeMoon(state, instant);
        case ObjectKind::Planet:
            return solar::ComputePlanet(state, static_cast<solar::PlanetIndex>(ref.index), instant);
        default:
            return false;
    }
}

}  // namespace

Projection ProjectToChart(const ChartContext& ctx, const BodyState& body) {
    switch (ctx.frame) {
        case ChartFrame::Equatorial:
            return ProjectFrameAngles(ctx, body.declination, body.rightAscension);
        case ChartFrame::Horizontal:
            return ProjectFrameAngles(ctx, body.altitude, body.azimuth);
        case ChartFrame::Ecliptic:
            return ProjectFrameAngles(ctx, body.geocentric.latitude, body.geocentric.longitude);
        case ChartFrame::Space:
            return ProjectSpacePoint(ctx, astro::RectangularFromSpherical(body.heliocentric));
    }
    return {};
}

ProjectionF ProjectToChartF(const ChartContext& ctx, const BodyState& body) {
    switch (ctx.frame) {
        case ChartFrame::Equatorial:
            return ProjectFrameAnglesF(ctx, body.declination, body.rightAscension);
        case ChartFrame::Horizontal:
            return ProjectFrameAnglesF(ctx, body.altitude, body.azimuth);
        case ChartFrame::Ecliptic:
            return ProjectFrameAnglesF(ctx, body.geocentric.latitude, body.geocentric.longitude);
        case ChartFrame::Space:
            return ProjectSpacePointF(ctx, astro::RectangularFromSpherical(body.heliocentric));
    }
    return {};
}

std::string_view BodyName(const ObjectRef& body) {
    switch (body.kind) {
        case ObjectKind::Sun:
            return shell::CatalogueText(shell::kMsgSunName);
        case ObjectKind::Moon:
            return shell::CatalogueText(shell::kMsgMoonName);
        case ObjectKind::Planet:
            if (body.index >= 0 && body.index < 9) {
                return shell::CatalogueText(shell::PlanetNameMessage(unsigned(body.index)));
            }
            break;
        default:
            if (const auto satellite = solar::SatelliteOfObject(body))
                return solar::SatelliteName(satellite->planet, satellite->index);
            break;
    }
    return "";
}

std::vector<PointF> LitPartOfDisc(double radius, PointF sunDirection, double phaseAngle) {
    // Limb from −90° to +90° about the sunward direction, then back along the
    // terminator, whose half-width across the sunward axis is r·cos(i).
    const PointF d = sunDirection;
    const PointF n{-d.y, d.x};
    const double k = -std::cos(phaseAngle);
    constexpr int kSteps = 24;
    std::vector<PointF> points;
    points.reserve(2 * kSteps + 2);
    for (int i = 0; i <= kSteps; ++i) {
        const double t = -astro::kPi / 2 + astro::kPi * i / kSteps;
        const double a = radius * std::cos(t), b = radius * std::sin(t);
        points.push_back({a * d.x + b * n.x, a * d.y + b * n.y});
    }
    for (int i = kSteps; i >= 0; --i) {
        const double t = -astro::kPi / 2 + astro::kPi * i / kSteps;
        const double a = k * radius * std::cos(t), b = radius * std::sin(t);
        points.push_back({a * d.x + b * n.x, a * d.y + b * n.y});
    }
    return points;
}

int BodyPen(const ObjectRef& body) {
    switch (body.kind) {
        case ObjectKind::Sun:
            return kBodyFirstPen;
        case ObjectKind::Moon:
            return kBodyFirstPen + 1;
        case ObjectKind::Planet:
            if (body.index >= 0 && body.index < 9) return kBodyFirstPen + 2 + body.index;
            break;
        default:
            break;
    }
    return PalettePen(kSlotPlanets);
}

int BodyLabelPen(const ObjectRef& body) {
    // Satellites share one colour of names (the planets' discs' blue is too
    // dark to read on the sky).
    if (gColours.palette[kSlotPlanetLabels] != kDefaultPalette[kSlotPlanetLabels] ||
        IsSatellite(body))
        return PalettePen(kSlotPlanetLabels);
    return BodyPen(body);
}

SolarSystemPlan PlanSolarSystem(const ChartContext& ctx) {
    gPositions.ResetBodies();
    SolarSystemPlan plan;
    if (!gSolarSystem.layerOn) return plan;
    const astro::InstantContext& instant = *ctx.instant;
    std::vector<DrawnBody> list;
    const double limit = gSolarSystem.magnitudeLimit;
    const bool satellites = gSolarSystem.moonAndSatellites && solar::SatelliteFilesLoaded() &&
                            ctx.frame != ChartFrame::Space;
    for (int p = 0; p < solar::kPlanetCount; ++p) {
        const ObjectRef ref{ObjectKind::Planet, p};
        const bool shown = gSolarSystem.showPlanet[static_cast<size_t>(p)] && !IsObserver(ref);
        const bool hasSatellites = satellites && solar::PlanetSatelliteCount(p) > 0;
        // The planet's record serves its satellites too, whether or not the
        // planet itself is drawn (switched off, too faint, or the
        // observer's own body).
        BodyState state;
        const bool computed = (shown || hasSatellites) && ComputeBody(ref, state, instant);
        if (shown && computed && state.magnitude <= limit) {
            BodyState drawn = state;
            Consider(ctx, ref, drawn, list);
        }
        // Satellites are drawn as far as the stars around them; the
        // planets and the Moon keep the layer's own limit, to be found in
        // daylight too.
        if (hasSatellites && computed) {
            for (int i = 0; i < solar::PlanetSatelliteCount(p); ++i) {
                const ObjectRef moon{solar::SatelliteKind(p), i};
                if (IsObserver(moon)) continue;
                BodyState satellite;
                if (solar::ComputeSatellite(satellite, p, i, state, instant) &&
                    satellite.magnitude <= std::fmin(limit, FieldMagnitudeLimit(ctx))) {
                    Consider(ctx, moon, satellite, list);
                }
            }
        }
        // Each planet's satellites, computed with its theory; for the Earth
        // that is the Moon.
        if (p == solar::Index(solar::PlanetIndex::Earth) && gSolarSystem.moonAndSatellites &&
            gSolarSystem.showMoon) {
            const ObjectRef moon{ObjectKind::Moon, 0};
            BodyState state;
            if (!IsObserver(moon) && ComputeBody(moon, state, instant) &&
                state.magnitude <= limit) {
                Consider(ctx, moon, state, list);
            }
        }
    }
    if (gSolarSystem.showSun && ctx.sun) {
        if (ctx.frame == ChartFrame::Space) {
            // The view stands at the Sun to see the planets' heliocentric
            // places; the Sun itself sits at the origin.
            BodyState sun = *ctx.sun;
            sun.heliocentric = {};
            sun.geocentric = {};
            sun.magnitude = kSunMagnitude;
            sun.equatorialRadius = kSunRadiusKm;
            Consider(ctx, {ObjectKind::Sun, 0}, sun, list);
        } else if (!IsObserver({ObjectKind::Sun, 0})) {
            BodyState sun = *ctx.sun;
            Consider(ctx, {ObjectKind::Sun, 0}, sun, list);
        }
    }
    // Farthest first, so that nearer bodies cover farther ones.
    std::vector<double> distance;
    for (const DrawnBody& b : list) distance.push_back(ViewerDistance(ctx, b));
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return distance[a] > distance[b]; });
    for (const size_t i : order) plan.bodies.push_back(std::move(list[i]));
    // Discs first, then names nearest first, so that the nearer body keeps
    // its name where two would overlap.
    for (const DrawnBody& b : plan.bodies) ClaimBodyMark(ctx, b);
    std::vector<LabelBox> placed;
    for (auto b = plan.bodies.rbegin(); b != plan.bodies.rend(); ++b) {
        PlaceBodyLabel(ctx, *b, placed);
    }
    if (ctx.frame == ChartFrame::Space) {
        // Seen from afar the Moon sits on the Earth: its name goes beside
        // the Earth's.
        PlannedBody* earth = nullptr;
        PlannedBody* moon = nullptr;
        for (PlannedBody& b : plan.bodies) {
            if (b.ref == ObjectRef{ObjectKind::Planet, 2}) earth = &b;
            if (b.ref.kind == ObjectKind::Moon) moon = &b;
        }
        if (earth && moon && earth->label && Labelled(ctx, moon->ref)) {
            SelectLabelFont(ctx, 5);
            const Rect& e = *earth->label;
            moon->label = Rect{e.left + e.width + Scaled(ctx, 6), e.top,
                               ctx.raster->TextWidth(BodyName(moon->ref)), e.height};
        }
    }
    return plan;
}

bool DrawSolarSystem(const ChartContext& ctx, const SolarSystemPlan& plan) {
    // Asteroids and comets first: the larger bodies cover them.
    if (!DrawMinorBodies(ctx)) return false;
    // The bodies of the pass cast their shadows on the globes.
    PassBodies().clear();
    for (const DrawnBody& b : plan.bodies) PassBodies().push_back({b.ref, &b.state});
    for (const DrawnBody& b : plan.bodies) DrawBody(ctx, b);
    PassBodies().clear();
    for (auto b = plan.bodies.rbegin(); b != plan.bodies.rend(); ++b) DrawBodyLabel(ctx, *b);
    return true;
}

bool DrawSolarSystem(const ChartContext& ctx) {
    return DrawSolarSystem(ctx, PlanSolarSystem(ctx));
}

void DrawOrbits(const ChartContext& ctx) {
    // One sidereal period of each planet centred on the instant, sampled
    // from the series.
    static constexpr std::array<double, 9> kPeriodYears{0.2408467, 0.61519726, 1.0000174,
                                                        1.8808476, 11.862615,  29.447498,
                                                        84.016846, 164.79132,  247.92065};
    constexpr int kSamples = 240;
    SelectPen(ctx, PalettePen(kSlotFigures));
    ctx.raster->SetLineWidth(ctx.pixelRatio);
    const double T = ctx.instant->centuriesTT;
    for (int p = 0; p < solar::kPlanetCount; ++p) {
        if (!gSolarSystem.showPlanet[static_cast<size_t>(p)]) continue;
        const double period = kPeriodYears[static_cast<size_t>(p)] / 100.0;
        Projection previous;
        for (int i = 0; i <= kSamples; ++i) {
            const double t = T + period * (double(i) / kSamples - 0.5);
            const Projection at = ProjectSpacePoint(
                ctx, solar::PlanetHeliocentricRect(static_cast<solar::PlanetIndex>(p), t));
            if (previous.visible && at.visible)
                DrawChartLine(ctx, previous.x, previous.y, at.x, at.y);
            previous = at;
        }
    }
}

}  // namespace vantor::chart
