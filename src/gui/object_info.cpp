/*
 * Builds the descriptions of sky objects shown by the information panel and windows.
 * DescribeObjectAt first builds the instant context. A star with a positive number is read
 * straight from the catalogue by DescribeStar; any other object is placed by ComputeObjectState
 * and then filled in by DescribeDeepSky or DescribeBody. DescribeObject then adds rise, transit
 * and set, parsed from the almanac's coded text. The resulting ObjectDescription, a title, a
 * subtitle and labelled sections, is rendered as escaped HTML or as plain text. Labels are
 * translated through QObject::tr.
 */
#include "gui/object_info.h"

#include <optional>

#include <QObject>
#include <cmath>
#include <cstdio>
#include <map>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/constellation_identification.h"
#include "catalog/deep_sky.h"
#include "catalog/star_details.h"
#include "catalog/star_position.h"
#include "chart/solar_system.h"
#include "events/riseset.h"
#include "minor/pipeline.h"
#include "minor/state.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/satellites.h"

namespace vantor::gui {
namespace {

using solar::ObjectKind;

// Formats one number into a 64-byte buffer; snprintf truncates any longer output.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Tr(const char* text) {
    return QObject::tr(text).toStdString();
}

// "α Ori", "58 Ori": a designation with the constellation's abbreviation.
std::string WithConstellation(std::string_view designation, std::string_view abbreviation) {
    // Trailing blanks of the catalogue text are removed, so a padded designation still joins the
    // abbreviation with a single space.
    std::string text = catalog::CatalogueTextToUtf8(designation);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + " " + std::string(abbreviation);
}

// The full name of a constellation by its abbreviation ("Ori" → "Orion").
std::string ConstellationName(std::string_view abbreviation) {
    // A linear search over the named constellations; an unknown abbreviation is returned
    // unchanged.
    for (const catalog::ConstellationEntry& c : catalog::Catalogue().named.constellations) {
        if (c.nameB == abbreviation) return std::string(c.nameA);
    }
    return std::string(abbreviation);
}

// Below 0.01 AU only whole kilometres are shown. Otherwise the AU value has six decimals and is
// followed by kilometres in four significant digits, so 1.5 AU gives "1.500000 AU (…)".
std::string Distance(double au) {
    if (au < 0.01) return Format("%.0f km", au * astro::kAstronomicalUnitKm);
    return Format("%.6f AU", au) + Format(" (%.4g km)", au * astro::kAstronomicalUnitKm);
}

// From 120″ upward the value is shown in arcminutes: 1800″ gives "30.00′", while 45.3″ gives
// "45.30″".
std::string ArcSeconds(double radians) {
    const double arcsec = radians * astro::kArcsecondsPerRadian;
    if (arcsec >= 120) return Format("%.2f′", arcsec / 60.0);
    return Format("%.2f″", arcsec);
}

// What a star's description takes from files that do not change: read once
// per star and kept for the following descriptions.
struct StarConstants {
    std::optional<double> parallaxMas;
};

const StarConstants& ConstantsOf(catalog::StarNumber n) {
    // The cache is emptied as a whole once it holds more than 256 stars, so it never exceeds 257
    // entries.
    static std::map<catalog::StarNumber, StarConstants> cache;
    if (const auto it = cache.find(n); it != cache.end()) return it->second;
    if (cache.size() > 256) cache.clear();
    return cache.emplace(n, StarConstants{catalog::StarParallax(n)}).first->second;
}

// Adds the equatorial place, plus azimuth and altitude when the context has an observer. With
// precession switched off, the constellation is looked up with zero centuries.
void AddPlace(ObjectDescription& d, const solar::BodyState& body,
              const astro::InstantContext& context) {
    InfoSection place{Tr("Apparent place"), {}};
    place.lines.push_back({Tr("Right ascension"), astro::FormatHours(body.rightAscension)});
    place.lines.push_back({Tr("Declination"), astro::FormatDegrees(body.declination)});
    if (context.observer) {
        place.lines.push_back(
            {Tr("Azimuth"), astro::FormatDegrees(astro::DisplayAzimuth(body.azimuth))});
        place.lines.push_back({Tr("Altitude"), astro::FormatDegrees(body.altitude)});
    }
    const double centuries = astro::gCorrections.ApplyPrecession ? context.centuriesUT : 0.0;
    const std::string_view abbreviation =
        catalog::ConstellationAt(body.declination, body.rightAscension, centuries);
    place.lines.push_back({Tr("Constellation"), ConstellationName(abbreviation)});
    d.sections.push_back(std::move(place));
}

void DescribeStar(ObjectDescription& d, catalog::StarNumber n,
                  const astro::InstantContext& context) {
    // The title defaults to "Star N"; if the record cannot be read, the description keeps only
    // that title.
    const std::optional<catalog::StarRecord> record = catalog::ReadStarRecord(n);
    d.title = Tr("Star") + " " + std::to_string(n);
    if (!record) return;
    // Names: the proper name as the title, Bayer and Flamsteed designations
    // with the constellation below it.
    std::vector<std::string> designations;
    const catalog::NamedStarTables& named = catalog::Catalogue().named;
    // A star can appear in several named entries. Only the first proper name replaces the default
    // title: the prefix test checks whether the title still begins with the translated "Star". A
    // constellation index out of range gives an empty abbreviation.
    for (const catalog::NamedStar& star : named.namedStars) {
        if (star.starNumber != n) continue;
        const std::string_view abbreviation = star.constellation < named.constellations.size()
                                                  ? named.constellations[star.constellation].nameB
                                                  : std::string_view();
        if (star.properName && d.title.rfind(Tr("Star"), 0) == 0)
            d.title = catalog::CatalogueTextToUtf8(*star.properName);
        if (star.bayer) designations.push_back(WithConstellation(*star.bayer, abbreviation));
        if (star.flamsteed)
            designations.push_back(WithConstellation(*star.flamsteed, abbreviation));
        if (star.aliasText) designations.push_back(catalog::CatalogueTextToUtf8(*star.aliasText));
    }
    // The designations are joined with " · " into the subtitle.
    for (const std::string& s : designations) {
        if (!d.subtitle.empty()) d.subtitle += " · ";
        d.subtitle += s;
    }

    solar::BodyState body;
    body.context = &context;
    // The record is turned into a body state and given horizontal coordinates, so AddPlace can
    // show azimuth and altitude.
    catalog::StarToBodyState(body, *record);
    solar::FillHorizontal(body, context);
    AddPlace(d, body, context);

    InfoSection star{Tr("Star"), {}};
    const double magnitude = record->Magnitude();
    star.lines.push_back({Tr("Magnitude"), Format("%.1f", magnitude)});
    if (const std::string type = catalog::SpectralTypeText(*record); !type.empty()) {
        star.lines.push_back({Tr("Spectral type"), type});
        star.lines.push_back(
            {Tr("Temperature"), std::to_string(catalog::SpectralTemperature(
                                    record->spectralClass, record->spectralSubclass)) +
                                    " K"});
    }
    // The parallax is stored in milliarcseconds; multiplying by 0.001 gives arcseconds, so 7.63
    // mas prints as "0.0076″". Distance, absolute magnitude and luminosity appear only when
    // DistanceFromParallax returns a value.
    if (const auto parallax = ConstantsOf(n).parallaxMas) {
        star.lines.push_back({Tr("Parallax"), Format("%.4f″", *parallax * 0.001)});
        if (const auto distance = catalog::DistanceFromParallax(magnitude, *parallax)) {
            star.lines.push_back({Tr("Distance"), Format("%.1f ly", distance->lightYears)});
            star.lines.push_back(
                {Tr("Absolute magnitude"), Format("%.1f", distance->absoluteMagnitude)});
            star.lines.push_back({Tr("Luminosity"), Format("%g Suns", distance->luminosity)});
        }
    }
    star.lines.push_back({Tr("Proper motion"),
                          Format("%+.4f s/yr", catalog::ProperMotionRaSecondsPerYear(*record)) +
                              "  " +
                              Format("%+.3f″/yr", catalog::ProperMotionDecArcsecPerYear(*record))});
    star.lines.push_back({Tr("Catalogue number"), std::to_string(n)});
    // With precession on and a civil time known, the equinox is the year plus the elapsed months
    // in twelfths: a July instant adds 6/12 and prints as year.5.
    const std::string equinox =
        astro::gCorrections.ApplyPrecession && context.civilTime
            ? Format("%.1f", context.civilTime->year() + (context.civilTime->month() - 1) / 12.0)
            : std::string("J2000.0");
    star.lines.push_back({Tr("Equinox"), equinox});
    d.sections.push_back(std::move(star));
}

// Where the orbit of a satellite without a theory of its own comes from.
std::string SatelliteOrbitNote(const solar::SatelliteRef& s) {
    // Notes exist only for planet 5 with satellite indices 11 to 13, and index minus 11 selects
    // the entry 0 to 2.
    if (s.planet != 5 || s.index < 11 || s.index > 13) return {};
    static constexpr const char* kNotes[] = {
        QT_TR_NOOP("Co-orbital with Dione. Placed at Dione's leading Lagrangian point, 60° "
                   "ahead of Dione on its orbit: an approximation that does not follow "
                   "its libration about the point."),
        QT_TR_NOOP("Co-orbital with Tethys. Placed at Tethys's leading Lagrangian point, 60° "
                   "ahead of Tethys on its orbit: an approximation that does not follow "
                   "its libration about the point."),
        QT_TR_NOOP("Co-orbital with Tethys. Placed at Tethys's trailing Lagrangian point, "
                   "60° behind Tethys on its orbit: an approximation that does not "
                   "follow its libration about the point."),
    };
    return Tr(kNotes[s.index - 11]);
}

void DescribeBody(ObjectDescription& d, const solar::ObjectRef& object,
                  const solar::BodyState& body, const astro::InstantContext& context) {
    d.title = std::string(chart::BodyName(object));
    // The subtitle depends on the kind. A satellite then replaces it with its planet's name, and a
    // minor body takes its record's name as the title, or a generic title when the index is out of
    // range.
    d.subtitle = object.kind == ObjectKind::Sun    ? Tr("Star of the solar system")
                 : object.kind == ObjectKind::Moon ? Tr("Satellite of the Earth")
                                                   : Tr("Planet");
    const auto satellite = solar::SatelliteOfObject(object);
    if (satellite) {
        d.subtitle = Tr("Satellite of") + " " +
                     std::string(chart::BodyName({ObjectKind::Planet, satellite->planet}));
    }
    if (object.kind == ObjectKind::MinorBody) {
        const auto& records = minor::gOrbitDatabase.records;
        d.title = static_cast<std::size_t>(object.index) < records.size()
                      ? std::string(records[static_cast<std::size_t>(object.index)].Name())
                      : Tr("Minor body");
        d.subtitle = Tr("Minor body");
    }
    AddPlace(d, body, context);
    InfoSection physical{Tr("Physical data"), {}};
    physical.lines.push_back({Tr("Magnitude"), Format("%.2f", body.magnitude)});
    // The Sun has no phase angle, illuminated fraction, elongation or distance from the Sun.
    if (object.kind != ObjectKind::Sun) {
        physical.lines.push_back(
            {Tr("Phase angle"), Format("%.2f°", body.phaseAngle * astro::kRadiansToDegrees)});
        physical.lines.push_back(
            {Tr("Illuminated fraction"), Format("%.3f", body.illuminatedFraction)});
        physical.lines.push_back(
            {Tr("Elongation"), Format("%.2f°", body.elongation * astro::kRadiansToDegrees)});
    }
    std::string diameter = ArcSeconds(body.equatorialDiameter);
    // The polar diameter is added only when it is positive and differs from the equatorial one by
    // more than one part in ten thousand; 40″ and 37″ give "40.00″ × 37.00″".
    if (body.polarDiameter > 0 &&
        std::fabs(body.polarDiameter - body.equatorialDiameter) > 1e-4 * body.equatorialDiameter) {
        diameter += " × " + ArcSeconds(body.polarDiameter);
    }
    physical.lines.push_back({Tr("Apparent diameter"), diameter});
    if (body.equatorialRadius > 0) {
        physical.lines.push_back({Tr("Radius"), Format("%.0f km", body.equatorialRadius)});
    }
    physical.lines.push_back({Tr("Distance from the observer"), Distance(body.distance)});
    // The distance in kilometres divided by the speed of light in km/s gives seconds, and then 60
    // gives minutes.
    physical.lines.push_back(
        {Tr("Light time"),
         Format("%.1f min", body.distance * astro::kAstronomicalUnitKm / 299792.458 / 60.0)});
    if (object.kind != ObjectKind::Sun) {
        physical.lines.push_back({Tr("Distance from the Sun"), Distance(body.heliocentric.r)});
    }
    d.sections.push_back(std::move(physical));
    if (satellite) {
        if (const std::string note = SatelliteOrbitNote(*satellite); !note.empty()) {
            // The note becomes a single line with an empty value.
            d.sections.push_back({Tr("Orbit"), {{note, ""}}});
        }
    }
}

// A deep-sky object: its catalogue block (names, designations, type,
// magnitude, size, description) as labelled lines, then its place.
void DescribeDeepSky(ObjectDescription& d, uint32_t record, const solar::BodyState& body,
                     const astro::InstantContext& context) {
    const catalog::DeepSkyTables& tables = catalog::DeepSky();
    d.title = catalog::DeepSkyDisplayName(tables, record);
    InfoSection section{Tr("Deep-sky object"), {}};
    // The catalogue block is split at newlines. A line with ": " before column 40 becomes a label
    // and a value, so "Magnitude: 8.4" gives ("Magnitude", "8.4"). Other lines become labels with
    // empty values, and empty lines are dropped.
    std::string text = catalog::DeepSkyInformation(tables, record);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const size_t colon = line.find(": ");
        if (colon != std::string::npos && colon < 40) {
            section.lines.push_back({line.substr(0, colon), line.substr(colon + 2)});
        } else {
            section.lines.push_back({line, ""});
        }
    }
    d.sections.push_back(std::move(section));
    AddPlace(d, body, context);
}

std::string Escape(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

}  // namespace

// Returns nullopt for an index out of range or a failed computation. Horizontal coordinates are
// filled only when the context has an observer.
std::optional<solar::BodyState> ComputeObjectState(const solar::ObjectRef& object,
                                                   astro::InstantContext& context) {
    solar::BodyState body;
    body.context = &context;
    bool ok = true;
    switch (object.kind) {
        case ObjectKind::Sun:
            ok = solar::ComputeSun(body, context);
            break;
        case ObjectKind::Moon:
            ok = solar::ComputeMoon(body, context);
            break;
        case ObjectKind::Planet:
            if (object.index < 0 || object.index >= solar::kPlanetCount) return std::nullopt;
            ok = solar::ComputePlanet(body, static_cast<solar::PlanetIndex>(object.index), context);
            break;
        case ObjectKind::Star: {
            // Star numbers start at 1, so zero or a negative number has no record.
            if (object.index <= 0) return std::nullopt;
            const auto star =
                catalog::ReadStarRecord(static_cast<catalog::StarNumber>(object.index));
            if (!star) return std::nullopt;
            catalog::StarToBodyState(body, *star);
            break;
        }
        case ObjectKind::DeepSky: {
            const catalog::DeepSkyRecord* record = catalog::DeepSkyRecordAt(object.index);
            if (!record) return std::nullopt;
            catalog::DeepSkyToBodyState(body, *record);
            break;
        }
        case ObjectKind::MinorBody: {
            const auto& records = minor::gOrbitDatabase.records;
            if (object.index < 0 || static_cast<std::size_t>(object.index) >= records.size())
                return std::nullopt;
            const minor::OrbitDataDisk& record = records[static_cast<std::size_t>(object.index)];
            // An orbit record that cannot be prepared gives no place.
            const auto orbit = minor::PreparedOrbit::Prepare(record);
            if (!orbit) return std::nullopt;
            ok = minor::ComputeOrbitBody(body, record, *orbit, context);
            break;
        }
        default: {
            // A planet's satellite: its place follows from the planet's.
            const auto satellite = solar::SatelliteOfObject(object);
            if (!satellite || !solar::SatelliteFilesLoaded()) return std::nullopt;
            solar::BodyState planet;
            planet.context = &context;
            // The planet is computed first because the satellite's place is derived from it; the
            // && skips the satellite when the planet fails.
            ok =
                solar::ComputePlanet(planet, static_cast<solar::PlanetIndex>(satellite->planet),
                                     context) &&
                solar::ComputeSatellite(body, satellite->planet, satellite->index, planet, context);
            break;
        }
    }
    if (!ok) return std::nullopt;
    if (context.observer) solar::FillHorizontal(body, context);
    return body;
}

namespace {

// Rise, transit and set on the instant's local day at the site, from the
// almanac's text (its formatting codes, ESC and a letter, left out).
void AddRiseSet(ObjectDescription& d, const solar::ObjectRef& object, const astro::CivilTime& time,
                const astro::Observer& observer) {
    // The almanac text is read line by line. ESC 'b' at the start of a line opens bold; the first
    // ESC 'n' on that line ends the label, and any other code letter is dropped. For example,
    // "\33bRise\33n 23:17" gives ("Rise", "23:17").
    const std::string coded =
        events::RiseSetText(events::RiseSetSky(astro::gCorrections, observer), time, object);
    if (coded.empty()) return;
    InfoSection section{Tr("Rise, transit and set"), {}};
    // A line opens with its label in bold ("Rise", then the time "23:17"):
    // the label ends where the bold ends, not at a colon of the time.
    std::string line;
    std::optional<size_t> labelEnd;
    const auto flush = [&] {
        if (!line.empty()) {
            // A line without a bold label, or whose label runs to its end, becomes a label with an
            // empty value.
            if (labelEnd && *labelEnd < line.size()) {
                std::string value = line.substr(*labelEnd);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                section.lines.push_back({line.substr(0, *labelEnd), value});
            } else {
                section.lines.push_back({line, ""});
            }
        }
        line.clear();
        labelEnd.reset();
    };
    bool bold = false;
    for (size_t i = 0; i < coded.size(); ++i) {
        if (coded[i] == '\33') {
            // An ESC at the very end of the text, with no letter after it, is dropped.
            if (i + 1 < coded.size()) {
                const char code = coded[++i];
                // Bold counts only when it opens the line, so bold text in mid-line does not
                // create a label.
                if (code == 'b' && line.empty()) bold = true;
                if (code == 'n' && bold && !labelEnd) labelEnd = line.size();
                if (code == 'n') bold = false;
            }
        } else if (coded[i] == '\n') {
            flush();
        } else {
            line += coded[i];
        }
    }
    // Flushes a last line that has no trailing newline; the section is added only if it has lines.
    flush();
    if (!section.lines.empty()) d.sections.push_back(std::move(section));
}

}  // namespace

ObjectDescription DescribeObject(const solar::ObjectRef& object, const astro::CivilTime& time,
                                 const astro::Observer& observer) {
    // Rise, transit and set are appended whatever DescribeObjectAt produced, even for a
    // placeholder title.
    ObjectDescription d = DescribeObjectAt(object, time, observer);
    AddRiseSet(d, object, time, observer);
    return d;
}

ObjectDescription DescribeObjectAt(const solar::ObjectRef& object, const astro::CivilTime& time,
                                   const astro::Observer& observer) {
    ObjectDescription d;
    astro::InstantContext context;
    solar::BodyState sun;
    // Without a context, the description is only a title saying there is no place.
    if (!solar::BuildInstantContext(context, time, observer, &sun)) {
        d.title = Tr("No place for this instant");
        return d;
    }
    // Stars bypass ComputeObjectState because DescribeStar reads the record itself; a star index
    // of zero or below falls through and gets the generic title.
    if (object.kind == ObjectKind::Star && object.index > 0) {
        DescribeStar(d, static_cast<catalog::StarNumber>(object.index), context);
        return d;
    }
    const std::optional<solar::BodyState> body = ComputeObjectState(object, context);
    if (!body) {
        // The generic title gives the kind number and the index, for example "Object 3/42".
        d.title = Tr("Object") + " " + std::to_string(static_cast<int>(object.kind)) + "/" +
                  std::to_string(object.index);
        return d;
    }
    if (object.kind == ObjectKind::DeepSky) {
        DescribeDeepSky(d, static_cast<uint32_t>(object.index), *body, context);
        return d;
    }
    DescribeBody(d, object, *body, context);
    return d;
}

// Every title, heading, label and value is HTML-escaped; each section becomes a heading followed
// by a two-column table.
QString DescriptionHtml(const ObjectDescription& d) {
    std::string html = "<h2 style='margin-bottom:0'>" + Escape(d.title) + "</h2>";
    if (!d.subtitle.empty())
        html += "<p style='margin-top:2px'><i>" + Escape(d.subtitle) + "</i></p>";
    for (const InfoSection& section : d.sections) {
        html += "<h4 style='margin-bottom:2px'>" + Escape(section.heading) + "</h4><table>";
        for (const InfoLine& line : section.lines) {
            html += "<tr><td style='padding-right:10px'>" + Escape(line.label) + "</td><td>" +
                    Escape(line.value) + "</td></tr>";
        }
        html += "</table>";
    }
    return QString::fromStdString(html);
}

// A blank line precedes each section heading; an empty value still prints its label followed by ":
// ".
std::string DescriptionText(const ObjectDescription& d) {
    std::string text = d.title + "\n";
    if (!d.subtitle.empty()) text += d.subtitle + "\n";
    for (const InfoSection& section : d.sections) {
        text += "\n" + section.heading + "\n";
        for (const InfoLine& line : section.lines) text += line.label + ": " + line.value + "\n";
    }
    return text;
}

}  // namespace vantor::gui
