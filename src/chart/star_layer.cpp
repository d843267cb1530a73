#include "chart/star_layer.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/frames.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/guide_star_query.h"
#include "catalog/star_position.h"
#include "catalog/zone_file.h"
#include "chart/draw.h"
#include "chart/positions.h"
#include "chart/redraw.h"
#include "chart/settings.h"
#include "chart/solar_system.h"
#include "chart/star_frame.h"
#include "chart/star_marks.h"
#include "solar/positions.h"

namespace vantor::chart {

namespace {

constexpr size_t kPollEvery = 5000;

astro::Vector3 StarDirection(const catalog::StarRecord& star) {
    return {star.x, star.y, star.z};
}

}  // namespace

astro::Vector3 MovedDirection(const ChartContext& ctx, const catalog::StarRecord& star) {
    if (!ctx.observerOnEarth || !astro::gCorrections.ApplyProperMotion ||
        (star.pmRA == 0.0f && star.pmDec == 0.0f)) {
        return StarDirection(star);
    }
    // The catalogue's straight motion across the sky (catalog::
    // ApplyProperMotion) in vector form: the east vector scaled by cos δ is
    // (−y, x, 0) and the north vector (−z·x/cos δ, −z·y/cos δ, cos δ), so no
    // angle has to be taken.
    const astro::Vector3 u = StarDirection(star) / astro::Length(StarDirection(star));
    const double cosDec = std::hypot(u.x, u.y);
    if (!(cosDec > 1e-12)) return u;
    const double t = ctx.instant->centuriesTT;
    const double east = star.pmRA * t, north = star.pmDec * t / cosDec;
    return {u.x - east * u.y - north * u.z * u.x, u.y + east * u.x - north * u.z * u.y,
            u.z + north * cosDec * cosDec};
}

namespace {

void RecordPosition(size_t index, const Projection& at, int radius) {
    gPositions.SetStar(index, ToChartPosition(at), radius);
}

// Steps 3 to 12 of one star: place, cache, draw.
void DrawCatalogueStar(const ChartContext& ctx, const catalog::StarRecord& star, size_t index,
                       bool precise) {
    const StarPlacement p = PlaceStar(ctx, star, precise);
    if (!OnChart(ctx, p.at)) return;
    const int spectral = SpectralIndex(star.spectralClass);
    DrawStarMark(ctx, p.at, p.magnitude, spectral);
    RecordPosition(index, p.at,
                   MarkRadius(ctx, StarAppearance(ctx, p.magnitude, spectral, gStars.style)));
}

bool ScanCatalogue(const ChartContext& ctx, bool precise) {
    const int limit10 = MagnitudeLimit10(StarMagnitudeLimit(ctx));
    const size_t count = catalog::StarCount();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && i % kPollEvery == 0 && StopRequested(ctx)) return false;
        const std::optional<catalog::StarRecord> star = catalog::StarBlockRecord(i);
        if (!star) {
            if (catalog::StarReadFailed()) return false;  // a read failure abandons the redraw
            continue;  // a damaged record: skipped (the catalogue counts it)
        }
        if (star->mag10 > limit10) break;
        DrawCatalogueStar(ctx, *star, i, precise);
    }
    return true;
}

// The centre of the view as a J2000-ish right ascension and declination for
// choosing zone-file tiles (the window is wide enough for precession).
astro::EquatorialAngles ViewCentreEquatorial(const ChartContext& ctx) {
    switch (ctx.frame) {
        case ChartFrame::Equatorial:
            return {ctx.centreLatitude, ctx.centreLongitude};
        case ChartFrame::Ecliptic:
        case ChartFrame::Space:
            return astro::EclipticToEquatorial(ctx.centreLatitude, ctx.centreLongitude,
                                               J2000Obliquity());
        case ChartFrame::Horizontal: {
            const astro::Observer& site = *ctx.instant->observer;
            const astro::LocalEquatorialAngles local = astro::HorizontalToEquatorial(
                ctx.centreLatitude, ctx.centreLongitude, site.sinLatitude(), site.cosLatitude());
            return {local.declination,
                    astro::NormalizeAngle(ctx.instant->siderealTime - local.hourAngle)};
        }
    }
    return {};
}

// The zone walk shared by every family: the files of the declination zones
// that the window of half-width windowFactor × F reaches, and in each the
// sectors it overlaps, handed to drawSector with their record count. A
// missing or unreadable file is skipped; false when the redraw is to stop.
template <typename DrawSector>
bool WalkZones(const ChartContext& ctx, catalog::ZoneFamily family, double windowFactor,
               DrawSector drawSector) {
    const astro::EquatorialAngles centre = ViewCentreEquatorial(ctx);
    const double w = ZoneWindowHalfWidth(ctx, windowFactor);
    const auto& zones = catalog::ZoneBoundaries();
    const auto& sectors = catalog::SectorBoundaries();
    std::vector<uint8_t> buffer;
    for (int z = 0; z < catalog::kZoneCount; ++z) {
        if (!(centre.declination - w < zones[size_t(z) + 1] &&
              centre.declination + w > zones[size_t(z)])) {
            continue;
        }
        std::optional<catalog::ZoneFile> file = catalog::ZoneFile::Open(family, z);
        if (!file) continue;
        for (int s = 0; s < catalog::kSectorCount; ++s) {
            if (SectorOverlaps(centre.rightAscension, centre.declination, w, sectors[size_t(s)],
                               sectors[size_t(s) + 1])) {
                drawSector(buffer, file->ReadSector(s, buffer));
            }
            if (StopRequested(ctx)) return false;
        }
    }
    return true;
}

bool WalkZoneFiles(const ChartContext& ctx, bool precise) {
    const int limit10 = MagnitudeLimit10(StarMagnitudeLimit(ctx));
    return WalkZones(
        ctx, catalog::ZoneFamily::Main, 0.75, [&](std::span<const uint8_t> buffer, size_t n) {
            for (size_t k = 0; k < n; ++k) {
                const catalog::ZoneStarRecord record = catalog::DecodeZoneStarRecord(
                    buffer.subspan(k * catalog::kZoneStarRecordSize, catalog::kZoneStarRecordSize));
                if (record.star.mag10 > limit10) break;
                DrawCatalogueStar(ctx, record.star, record.index, precise);
            }
        });
}

// One star of an extended catalogue: a fixed place without proper motion.
void DrawFixedStar(const ChartContext& ctx, double rightAscension, double declination, int mag10,
                   int spectral, bool precise) {
    Projection at;
    double magnitude = mag10 * 0.1;
    if (precise && ctx.frame != ChartFrame::Space && ctx.frame != ChartFrame::Ecliptic) {
        solar::BodyState body;
        body.context = ctx.instant;
        catalog::GuideStarRecord record;
        record.rightAscension = static_cast<float>(rightAscension);
        record.declination = static_cast<float>(declination);
        record.mag10 = static_cast<int16_t>(mag10);
        catalog::ZoneRecordToBodyState(body, record);
        if (ctx.frame == ChartFrame::Horizontal) solar::FillHorizontal(body, *ctx.instant);
        at = ProjectToChart(ctx, body);
    } else {
        at = ProjectCatalogPlace(ctx, rightAscension, declination);
    }
    if (!OnChart(ctx, at)) return;
    if (astro::gCorrections.ApplyExtinction && ctx.frame == ChartFrame::Horizontal) {
        const double sinAltitude =
            FastSineAltitude(ctx, astro::UnitVector(declination, rightAscension));
        if (sinAltitude > 0) magnitude += 0.25 / sinAltitude - 0.25;
    }
    DrawStarMark(ctx, at, magnitude, spectral);
}

// Draws the records of one sector of an extended family, brightest first,
// down to the extended limit.
void DrawExtendedSector(const ChartContext& ctx, catalog::ZoneFamily family,
                        std::span<const uint8_t> bytes, size_t count, bool precise) {
    const int limit10 = MagnitudeLimit10(std::fmin(gStars.extendedLimit, ctx.skyStarLimit));
    const size_t size = catalog::ZoneRecordSize(family);
    // Tycho-2 stars that are also in the main catalogue are drawn by the
    // star layer when they are bright enough for it.
    const int mainLimit10 = MagnitudeLimit10(StarMagnitudeLimit(ctx));
    for (size_t k = 0; k < count; ++k) {
        const auto record = bytes.subspan(k * size, size);
        if (family == catalog::ZoneFamily::Tycho) {
            const catalog::TychoRecord t = catalog::DecodeTychoRecord(record);
            if (t.mag10 > limit10) break;
            if (gStars.starsOn && t.mainStar != 0 && t.mag10 <= mainLimit10) continue;
            // A star without a measured colour gets no spectral colour.
            const int spectral =
                t.colourMeasured ? SpectralIndex(catalog::TychoSpectralClass(t.colourIndex10)) : -1;
            DrawFixedStar(ctx, t.rightAscension, t.declination, t.mag10, spectral, precise);
        } else {
            const catalog::GuideStarRecord g = catalog::DecodeGuideStarRecord(record);
            if (g.mag10 > limit10) break;
            DrawFixedStar(ctx, g.rightAscension, g.declination, g.mag10, -1, precise);
        }
    }
}

bool WalkExtendedFamily(const ChartContext& ctx, catalog::ZoneFamily family, bool precise) {
    return WalkZones(ctx, family, 1.0, [&](std::span<const uint8_t> buffer, size_t n) {
        DrawExtendedSector(ctx, family, buffer, n, precise);
    });
}

void DrawOnlineGuideStars(const ChartContext& ctx, bool precise) {
    if (gStars.guideStarService.empty()) return;
    const astro::EquatorialAngles centre = ViewCentreEquatorial(ctx);
    const catalog::GuideStarQueryResult reply =
        catalog::QueryGuideStars(gStars.guideStarService, centre.rightAscension, centre.declination,
                                 ctx.field, gStars.extendedLimit);
    if (!reply.stars) return;  // the transfer reports its own failures
    std::vector<uint8_t> bytes(reply.stars->size() * catalog::kGuideStarRecordSize);
    for (size_t i = 0; i < reply.stars->size(); ++i) {
        catalog::EncodeGuideStarRecord((*reply.stars)[i],
                                       std::span(bytes).subspan(i * catalog::kGuideStarRecordSize,
                                                                catalog::kGuideStarRecordSize));
    }
    DrawExtendedSector(ctx, catalog::ZoneFamily::Gsc, bytes, reply.stars->size(), precise);
}

double AngularDistance(double a, double b) {
    const double d = std::fabs(astro::NormalizeAngle(a - b));
    return std::fmin(d, astro::kTwoPi - d);
}

// True when `value` lies strictly between a and b.
bool Inside(double value, double a, double b) {
    return value > a && value < b;
}

}  // namespace

namespace {

// The graded limit reaches the wide-field limit at this field and the
// narrow-field one at the second, moving with the logarithm of the field
// in between.
constexpr double kGradedWideField = 60.0 * astro::kDegreesToRadians;
constexpr double kGradedNarrowField = 5.0 * astro::kDegreesToRadians;

}  // namespace

double StarMagnitudeLimit(const ChartContext& ctx) {
    double limit = 0.0;
    if (gStars.style == kGradedStarStyle) {
        const double f = std::clamp(std::log(kGradedWideField / ctx.field) /
                                        std::log(kGradedWideField / kGradedNarrowField),
                                    0.0, 1.0);
        limit = gStars.wideFieldLimit + f * (gStars.narrowFieldLimit - gStars.wideFieldLimit);
    } else {
        limit = ctx.field > kZoneFileField ? gStars.wideFieldLimit : gStars.narrowFieldLimit;
    }
    return std::fmin(limit, ctx.skyStarLimit);
}

double FieldMagnitudeLimit(const ChartContext& ctx) {
    double limit = StarMagnitudeLimit(ctx);
    if (ctx.field <= gStars.extendedField) {
        limit = std::fmax(limit, std::fmin(gStars.extendedLimit, ctx.skyStarLimit));
    }
    return limit;
}

int MagnitudeLimit10(double limit) {
    if (!(limit < 1000.0)) return 10000;
    return static_cast<int>(std::floor(limit * 10.0 + 1e-9));
}

bool UsesPrecisePath(const ChartContext& ctx) {
    // The fast path refracts through the refraction table, so refraction
    // does not call for the full reduction.
    return ctx.frame == ChartFrame::Space || ctx.field < kPrecisePathField;
}

StarPlacement PlaceStar(const ChartContext& ctx, const catalog::StarRecord& star, bool precise) {
    StarPlacement p;
    p.magnitude = star.mag10 * 0.1;
    const bool extinction =
        astro::gCorrections.ApplyExtinction && ctx.frame == ChartFrame::Horizontal;
    if (!precise || ctx.frame == ChartFrame::Ecliptic) {
        // Observers off the Earth see plain J2000 places, for which the star
        // frame is exact.
        const astro::Vector3 direction = MovedDirection(ctx, star);
        p.at = ProjectStarFast(ctx, direction);
        if (extinction && p.at.visible) {
            const double sinAltitude = FastSineAltitude(ctx, direction);
            if (sinAltitude > 0) p.magnitude += 0.25 / sinAltitude - 0.25;
        }
        return p;
    }
    if (ctx.frame == ChartFrame::Space) {
        const astro::Vector3 ecliptic =
            astro::RotationAboutX(-J2000Obliquity()) * StarDirection(star);
        p.at = ProjectSpacePoint(ctx, ecliptic * kCelestialSphereAu);
        return p;
    }
    solar::BodyState body;
    body.context = ctx.instant;
    catalog::StarToBodyState(body, star);
    if (ctx.frame == ChartFrame::Horizontal) {
        solar::FillHorizontal(body, *ctx.instant);
        if (extinction) p.magnitude = astro::ApplyExtinction(p.magnitude, body.altitude);
    }
    p.at = ProjectToChart(ctx, body);
    return p;
}

double ZoneWindowHalfWidth(const ChartContext& ctx, double factor) {
    // ρ = 2c: a pixel distance r from the centre is the angle r / (2S).
    const double corner = std::hypot(ctx.width / 2.0, ctx.height / 2.0) / (2.0 * ctx.scale);
    return std::fmax(factor * ctx.field, 1.05 * corner);
}

bool SectorOverlaps(double rightAscension, double declination, double halfWidth, double a,
                    double b) {
    if (std::fabs(declination) + halfWidth >= astro::kPi / 2) return true;
    const double lo = astro::NormalizeAngle(rightAscension - halfWidth);
    const double hi = astro::NormalizeAngle(rightAscension + halfWidth);
    if (Inside(lo, a, b) || Inside(hi, a, b) || (lo < a && hi > b)) return true;
    const double c = std::cos(declination);
    return AngularDistance(rightAscension, a) * c < halfWidth ||
           AngularDistance(rightAscension, b) * c < halfWidth;
}

bool DrawExtendedCatalogues(const ChartContext& ctx) {
    if (ctx.field > gStars.extendedField || !ctx.instant) return true;
    const bool precise = UsesPrecisePath(ctx);
    if (gStars.onlineGuideStars) {
        DrawOnlineGuideStars(ctx, precise);
        if (StopRequested(ctx)) return false;
    }
    const std::pair<bool, catalog::ZoneFamily> families[] = {
        {gStars.guideStarCatalogue, catalog::ZoneFamily::Gsc},
        {gStars.ucacCatalogue, catalog::ZoneFamily::Ucac},
        {gStars.tychoCatalogue, catalog::ZoneFamily::Tycho},
    };
    for (const auto& [on, family] : families) {
        if (on && !WalkExtendedFamily(ctx, family, precise)) return false;
    }
    return true;
}

bool DrawStarLayer(const ChartContext& ctx) {
    if (!gStars.starsOn || !catalog::Catalogue().loaded) return true;
    const bool precise = UsesPrecisePath(ctx);
    if (ctx.field > kZoneFileField) return ScanCatalogue(ctx, precise);
    return WalkZoneFiles(ctx, precise);
}

namespace {

struct StarLabel {
    size_t star;  // position cache index
    std::string_view text;
    int font;
    double magnitude;
};

// Proper names in common use: those of the stars down to magnitude 3.5
// (some 230 names), and fainter ones as the field narrows.
constexpr double kCommonNameMagnitude = 3.5;

// Names numbered with a Roman numeral ("Al Taj III") split an asterism's
// name among its stars; they are not names in common use.
bool NumberedName(std::string_view name) {
    const size_t space = name.rfind(' ');
    if (space == std::string_view::npos || space + 1 == name.size()) return false;
    return name.substr(space + 1).find_first_not_of("IVX") == std::string_view::npos;
}

// The label of a named star that was drawn: the first available of proper
// name, Bayer letter and Flamsteed number among those switched on.
std::optional<StarLabel> LabelOf(const ChartContext& ctx, const catalog::NamedStar& star) {
    const size_t index = star.starNumber - 1;
    if (star.starNumber == 0 || index >= gPositions.stars.size()) return std::nullopt;
    if (!gPositions.stars[index].Drawn()) return std::nullopt;
    const auto record = catalog::StarBlockRecord(index);
    const double magnitude = record ? record->mag10 * 0.1 : 99.0;
    if (gStars.properNames && star.properName &&
        (gStars.allNames ||
         (magnitude <= CommonNameLimit(ctx) && !NumberedName(*star.properName)))) {
        return StarLabel{index, *star.properName, 1, magnitude};
    }
    if (gStars.bayerLetters && star.bayer) return StarLabel{index, *star.bayer, 4, magnitude};
    if (gStars.flamsteedNumbers && star.flamsteed) {
        return StarLabel{index, *star.flamsteed, 1, magnitude};
    }
    return std::nullopt;
}

}  // namespace

double CommonNameLimit(const ChartContext& ctx) {
    return kCommonNameMagnitude + 0.5 * std::fmax(0.0, ctx.referenceMagnitude - 3.0);
}

void DrawStarLabels(const ChartContext& ctx) {
    if (!gStars.starsOn) return;
    if (!gStars.properNames && !gStars.bayerLetters && !gStars.flamsteedNumbers) return;
    std::vector<StarLabel> labels;
    for (const catalog::NamedStar& star : catalog::Catalogue().named.namedStars) {
        if (const auto label = LabelOf(ctx, star)) labels.push_back(*label);
    }
    if (ctx.occupancy || ctx.labelBoxes) {
        // Labels that must not overlap: the brightest stars choose first.
        std::stable_sort(labels.begin(), labels.end(), [](const StarLabel& a, const StarLabel& b) {
            return a.magnitude < b.magnitude;
        });
    }
    const int pen = PalettePen(kSlotStarNames);
    for (const StarLabel& label : labels) {
        SelectLabelFont(ctx, label.font);
        const ChartPosition at = gPositions.stars[label.star];
        const int x = at.x + gPositions.starRadii[label.star] + Scaled(ctx, 2);
        const int height = ctx.raster->FontHeight();
        const int top = at.y - height / 2;
        if (!ReserveLabelBox(ctx, x, top, ctx.raster->TextWidth(label.text), height, pen)) continue;
        DrawLabel(ctx, x, top, label.text, pen);
    }
}

}  // namespace vantor::chart
