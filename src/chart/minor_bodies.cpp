#include "chart/minor_bodies.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "astro/settings.h"
#include "chart/draw.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "chart/solar_system.h"
#include "chart/star_layer.h"
#include "chart/star_marks.h"
#include "minor/magnitude.h"
#include "minor/pipeline.h"
#include "minor/state.h"
#include "solar/physical.h"
#include "solar/positions.h"
#include "solar/state.h"

namespace vantor::chart {
namespace {

using minor::OrbitDataDisk;
using solar::BodyState;

// The Earth's least and greatest distance from the Sun, AU.
constexpr double kEarthPerihelion = 0.98329;
constexpr double kEarthAphelion = 1.01671;
constexpr int kPollEvery = 5000;

struct Candidate {
    std::uint32_t index;
    float brightest;  // the brightest magnitude the body can reach from the Earth
};

// The candidates of the current database, brightest bound first.
struct CandidateCache {
    std::uint64_t generation = std::numeric_limits<std::uint64_t>::max();
    std::vector<Candidate> sorted;
};

CandidateCache& Candidates() {
    static CandidateCache cache;
    return cache;
}

// A bound below every magnitude the body can have seen from the Earth: it
// is never nearer the Sun than q, never nearer the Earth than the gap
// between its orbit's range of distances and the Earth's, and its phase
// function is at most 1.
}  // namespace

float BrightestPossibleMagnitude(const OrbitDataDisk& r) {
    const auto orbit = minor::PreparedOrbit::Prepare(r);
    if (!orbit) return std::numeric_limits<float>::infinity();
    const double q = orbit->PerihelionDistance();
    const double Q = orbit->AphelionDistance();
    const double nearest = std::max({q - kEarthAphelion, kEarthPerihelion - Q, 1e-4});
    const double absolute = r.absMag100 / 100.0;
    const bool cometLaw = r.IsCometForm() || r.slope100 == 0;
    double bound;
    if (cometLaw) {
        const double kappa = r.IsCometForm() && r.slope100 != 0 ? r.slope100 / 100.0 : 4.0;
        // A negative slope makes a body brighter far from the Sun: no bound.
        if (kappa < 0) return -std::numeric_limits<float>::infinity();
        bound = absolute + 5 * std::log10(nearest) + 2.5 * kappa * std::log10(q);
    } else {
        const double G = r.slope100 / 100.0;
        if (G < 0 || G > 1) return -std::numeric_limits<float>::infinity();
        bound = absolute + 5 * std::log10(q * nearest);
    }
    return static_cast<float>(bound);
}

namespace {

const std::vector<Candidate>& SortedCandidates() {
    CandidateCache& cache = Candidates();
    if (cache.generation != minor::gOrbitDatabaseGeneration) {
        const auto& records = minor::gOrbitDatabase.records;
        cache.sorted.clear();
        cache.sorted.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            cache.sorted.push_back(
                {static_cast<std::uint32_t>(i), BrightestPossibleMagnitude(records[i])});
        }
        std::sort(cache.sorted.begin(), cache.sorted.end(),
                  [](const Candidate& a, const Candidate& b) { return a.brightest < b.brightest; });
        cache.generation = minor::gOrbitDatabaseGeneration;
    }
    return cache.sorted;
}

struct DrawnMinorBody {
    std::size_t index;
    BodyState state;
    Projection at;
    bool comet;
};

// The bodies drawn in the last redraw, brightest first, for the orbits.
std::vector<std::size_t>& DrawnIndexes() {
    static std::vector<std::size_t> drawn;
    return drawn;
}

void PrepareForChart(const ChartContext& ctx, BodyState& body) {
    if (ctx.frame != ChartFrame::Horizontal) return;
    solar::FillHorizontal(body, *ctx.instant);
    if (astro::gCorrections.ApplyExtinction) {
        body.magnitude = astro::ApplyExtinction(body.magnitude, body.altitude);
    }
}

// The direction on the chart, in device pixels, away from the Sun.
std::optional<PointF> TailDirection(const ChartContext& ctx, const BodyState& body) {
    ProjectionF from, to;
    if (ctx.frame == ChartFrame::Space) {
        const astro::Vector3 p = astro::RectangularFromSpherical(body.heliocentric);
        from = ProjectSpacePointF(ctx, p);
        to = ProjectSpacePointF(ctx, p * 1.05);
    } else {
        // A point a little way out along the line from the Sun, in the frame
        // of the apparent place.
        const astro::Vector3 a =
            astro::UnitVector(body.declination, body.rightAscension) * body.distance;
        const double r = astro::Length(body.equatorialVector);
        if (!(r > 0)) return std::nullopt;
        const double step = 0.01 * body.distance * std::fmin(ctx.field, 0.5);
        const astro::SphericalTriple moved =
            astro::SphericalFromRectangular(a + body.equatorialVector * (step / r));
        BodyState away = body;
        away.rightAscension = moved.longitude;
        away.declination = moved.latitude;
        PrepareForChart(ctx, away);
        if (ctx.frame == ChartFrame::Ecliptic) return std::nullopt;
        from = ProjectToChartF(ctx, body);
        to = ProjectToChartF(ctx, away);
    }
    if (!from.visible || !to.visible) return std::nullopt;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double n = std::hypot(dx, dy);
    if (!(n > 0)) return std::nullopt;
    return PointF{dx / n, dy / n};
}

void DrawBody(const ChartContext& ctx, const DrawnMinorBody& b) {
    const double m = b.state.magnitude;
    // The pen and size of a star of the same magnitude (a ramp star's pen
    // differs from StarPen in the disc styles: bright discs are white).
    const StarMark mark = StarAppearance(ctx, m, -1, std::min(gStars.style, 3));
    SelectPen(ctx, m > gMinorBodies.magnitudeLimit ? kBackgroundPen : mark.pen);
    if (b.comet) {
        if (const auto d = TailDirection(ctx, b.state)) {
            // Brighter comets get longer tails: 8 pixels at magnitude 6 and
            // fainter, up to 60 at magnitude −4; a fan of three strokes.
            const double logical = std::clamp(8.0 + 5.2 * (6.0 - m), 8.0, 60.0);
            const double length = Scaled(ctx, static_cast<int>(logical));
            ctx.raster->SetLineWidth(std::max(1.0, ctx.pixelRatio));
            for (const double spread : {-0.06, 0.0, 0.06}) {
                const double c = std::cos(spread), s = std::sin(spread);
                const double x = d->x * c - d->y * s, y = d->x * s + d->y * c;
                const double reach = spread == 0.0 ? length : 0.8 * length;
                DrawChartLine(ctx, b.at.x, b.at.y,
                              b.at.x + static_cast<int>(std::lround(x * reach)),
                              b.at.y + static_cast<int>(std::lround(y * reach)));
            }
        }
    }
    DrawDisc(ctx, b.at.x, b.at.y, DeviceRadius(ctx, mark.radius));
}

void DrawBodyLabel(const ChartContext& ctx, const DrawnMinorBody& b) {
    const std::string_view name = minor::gOrbitDatabase.records[b.index].Name();
    if (name.empty()) return;
    SelectLabelFont(ctx, 5);
    const int pen = PalettePen(kSlotMinorBodyLabels);
    const int w = ctx.raster->TextWidth(name);
    const int h = ctx.raster->FontHeight();
    const int offset = Scaled(ctx, 5);
    const int corners[4][2] = {{b.at.x + offset, b.at.y + offset / 2},
                               {b.at.x + offset, b.at.y - offset / 2 - h},
                               {b.at.x - offset - w, b.at.y + offset / 2},
                               {b.at.x - offset - w, b.at.y - offset / 2 - h}};
    for (const auto& c : corners) {
        if (ReserveLabelBox(ctx, c[0], c[1], w, h, pen)) {
            DrawLabel(ctx, c[0], c[1], name, pen);
            return;
        }
    }
}

// A first look at the body's brightness from its geometric place: the
// apparent-place pipeline (two propagations, aberration, orientation) is
// run only for bodies that come out near the limit or brighter. Light time
// and aberration change the distances by far less than the margin.
bool WithinReach(const ChartContext& ctx, const OrbitDataDisk& record,
                 const minor::PreparedOrbit& orbit, double limit) {
    constexpr double kMargin = 0.2;  // magnitudes
    const astro::Vector3 P = orbit.PositionAt(ctx.instant->julianDayTT);
    const astro::Vector3 G = P + ctx.instant->sunJ2000;
    const double r = astro::Length(P), delta = astro::Length(G);
    const double R = astro::Length(ctx.instant->sunJ2000);
    const double phase = solar::PhaseGeometry(r, delta, R).phaseAngle;
    const auto m = minor::MinorBodyMagnitude(record, r, delta, phase);
    return !m || *m <= limit + kMargin;
}

bool IsObserver(std::size_t index) {
    const solar::ObserverBody& o = solar::gObserverBody;
    return o.kind == solar::ObjectKind::MinorBody && o.index == static_cast<int>(index);
}

}  // namespace

bool DrawMinorBodies(const ChartContext& ctx) {
    DrawnIndexes().clear();
    const auto& records = minor::gOrbitDatabase.records;
    auto& cache = gPositions.minorBodies;
    cache.assign(records.size(), kOffChart);
    if (!gMinorBodies.show || records.empty() || !ctx.instant) return true;

    // On a sky chart the bodies are drawn as far as the stars around them
    // (and a bright sky hides them as it hides the stars); the
    // solar-system view has no stars and keeps the layer's limit.
    const double limit = ctx.frame == ChartFrame::Space
                             ? gMinorBodies.magnitudeLimit
                             : std::fmin(gMinorBodies.magnitudeLimit, FieldMagnitudeLimit(ctx));
    std::vector<DrawnMinorBody> drawn;
    const auto consider = [&](std::size_t index) {
        if (IsObserver(index)) return;
        const OrbitDataDisk& record = records[index];
        const auto orbit = minor::PreparedOrbit::Prepare(record);
        if (!orbit) return;
        if (ctx.observerOnEarth && !WithinReach(ctx, record, *orbit, limit)) return;
        BodyState state;
        if (!minor::ComputeOrbitBody(state, record, *orbit, *ctx.instant)) return;
        // A magnitude the law cannot give is never drawn.
        if (!(state.magnitude <= limit)) return;
        PrepareForChart(ctx, state);
        if (!(state.magnitude <= limit)) return;
        const Projection p = ProjectToChart(ctx, state);
        if (!p.visible || !FitsIn16Bits(p)) return;
        cache[index] = ToChartPosition(p);
        drawn.push_back({index, state, p, record.IsCometForm()});
    };
    int polled = 0;
    if (ctx.observerOnEarth) {
        for (const Candidate& c : SortedCandidates()) {
            if (c.brightest > limit) break;
            consider(c.index);
            if (++polled % kPollEvery == 0 && StopRequested(ctx)) return false;
        }
    } else {
        // Seen from elsewhere the bound does not hold: every body is computed.
        for (std::size_t i = 0; i < records.size(); ++i) {
            consider(i);
            if (++polled % kPollEvery == 0 && StopRequested(ctx)) return false;
        }
    }
    // Farthest first, so that a nearer body covers a farther one.
    std::sort(drawn.begin(), drawn.end(), [](const DrawnMinorBody& a, const DrawnMinorBody& b) {
        return a.state.distance > b.state.distance;
    });
    for (const DrawnMinorBody& b : drawn) DrawBody(ctx, b);
    // The brightest are labelled, and give their orbits to the solar-system
    // view.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const DrawnMinorBody& a, const DrawnMinorBody& b) {
                         return a.state.magnitude < b.state.magnitude;
                     });
    if (gMinorBodies.labels && gSolarSystem.labels) {
        const std::size_t labelled = std::min(
            drawn.size(), static_cast<std::size_t>(std::max(0, gMinorBodies.labelledBodies)));
        for (std::size_t i = 0; i < labelled; ++i) DrawBodyLabel(ctx, drawn[i]);
    }
    for (const DrawnMinorBody& b : drawn) DrawnIndexes().push_back(b.index);
    return true;
}

void DrawMinorBodyOrbits(const ChartContext& ctx) {
    constexpr int kSamples = 240;
    const auto& records = minor::gOrbitDatabase.records;
    const double t0 = ctx.instant->julianDayTT;
    SelectPen(ctx, PalettePen(kSlotMinorBodyLabels));
    ctx.raster->SetLineWidth(ctx.pixelRatio);
    const std::size_t count =
        std::min(DrawnIndexes().size(), static_cast<std::size_t>(std::max(0, gMinorBodies.orbits)));
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t index = DrawnIndexes()[k];
        if (index >= records.size()) continue;
        const auto orbit = minor::PreparedOrbit::Prepare(records[index]);
        if (!orbit) continue;
        // One revolution centred on the instant; open orbits and very long
        // periods two years either side of the perihelion.
        const double period = orbit->Period();
        const bool closed = std::isfinite(period) && period < 200 * 365.25;
        const double from = closed ? t0 - period / 2 : orbit->PerihelionTime() - 730.5;
        const double span = closed ? period : 1461.0;
        Projection previous;
        for (int i = 0; i <= kSamples; ++i) {
            const double t = from + span * i / kSamples;
            const Projection at = ProjectSpacePoint(ctx, orbit->PositionAt(t));
            if (previous.visible && at.visible) {
                DrawChartLine(ctx, previous.x, previous.y, at.x, at.y);
            }
            previous = at;
        }
    }
}

}  // namespace vantor::chart
