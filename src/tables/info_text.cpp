/*
 * Builds the information text of one object at one instant for one observer. DescribeObject finds
 * the kind's builder in kKindTexts, prepares the object, builds the instant context and computes
 * the body state. FillValues then copies the state into the optional fields of ObjectInformation;
 * stars also get their catalogue details, and an observer on the Earth gets the day's events. The
 * builders assemble the text from shared blocks (heading, coordinates, distances, physical data,
 * rise and set), and each block prints only the values FillValues gave it. Bold, centred and
 * normal runs are marked with escape codes, which StripFormatting removes to give plain text.
 */
#include "tables/info_text.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/frames.h"
#include "astro/precession.h"
#include "astro/settings.h"
#include "catalog/catalogue.h"
#include "catalog/constellation_identification.h"
#include "catalog/deep_sky.h"
#include "catalog/named_stars.h"
#include "catalog/star_details.h"
#include "shell/locale.h"
#include "shell/message_catalogue.h"
#include "solar/instant_context.h"
#include "solar/positions.h"
#include "solar/satellites.h"
#include "solar/state.h"
#include "tables/objects.h"

namespace vantor::tables {
namespace {

using solar::ObjectKind;
using namespace shell;  // the message numbers

// The boundary for metric display: a distance of 7,000,000 km is shown in kilometres or miles
// where DistanceLines allows it, while one of 12,000,000 km stays in AU.
constexpr double kLargestKilometreDistance = 10'000'000.0;
constexpr double kKilometresPerMile = 1.609;
constexpr double kArcsecondsPerRadian = 206264.806;

// Formats into a 128-byte buffer; snprintf cuts longer output, so only short values and labels go
// through here.
std::string Printed(const char* format, auto... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

double Degrees(double radians) {
    return radians * astro::kRadiansToDegrees;
}

const std::string& Msg(MessageNumber number) {
    return CatalogueText(number);
}

// "ESC b label ESC n".
std::string Bold(std::string_view label) {
    return std::string(kBoldCode) + std::string(label) + std::string(kNormalCode);
}

// ESC c ESC b heading ESC n and a line end.
std::string CentredHeading(std::string_view heading) {
    return std::string(kCentreCode) + Bold(heading) + "\n";
}

// The text right-aligned in a field of `width` characters (not bytes: the
// degree sign is two bytes of UTF-8).
std::string PadLeft(std::string_view text, size_t width) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx). For example, "12°30'" is
    // 7 bytes but 6 characters, so a width of 12 adds 6 spaces. Text already wider than the field
    // is returned without padding.
    size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return std::string(width > characters ? width - characters : 0, ' ') + std::string(text);
}

// "label value" with the value in a field of 12, as the coordinate lines
// show declinations and ecliptic places.
std::string DegreeLine(MessageNumber label, double angle) {
    return Msg(label) + " " + PadLeft(astro::FormatDegrees(angle), 12) + "\n";
}

std::string AuLine(MessageNumber label, double au) {
    // Gives five decimals and no line end; callers add the line end where one is needed.
    return Bold(Msg(label)) + Printed(" %.5f ", au) + Msg(kMsgAstronomicalUnit);
}

std::string KilometreLine(MessageNumber label, double au, DistanceUnit unit) {
    // The cast truncates to whole units. In miles the kilometres are divided by 1.609, so
    // 1,000,000 km shows as 621504 mi.
    const double km = au * astro::kAstronomicalUnitKmDisplay;
    if (unit == DistanceUnit::Kilometres) {
        return Bold(Msg(label)) + Printed(" %lu km", static_cast<unsigned long>(km));
    }
    return Bold(Msg(label)) +
           Printed(" %lu mi", static_cast<unsigned long>(km / kKilometresPerMile));
}

bool IsObserverBody(const solar::ObjectRef& object, const solar::ObserverBody& observer) {
    // A Sun or Moon observer matches on kind alone, and the index is ignored. Every other kind
    // must also match the observer's index.
    if (object.kind != observer.kind) return false;
    return object.kind == ObjectKind::Sun || object.kind == ObjectKind::Moon ||
           object.index == observer.index;
}

bool IsStar(ObjectKind kind) {
    return kind == ObjectKind::NamedStar || kind == ObjectKind::Star;
}

// What the text builders read besides the values.
struct Subject {
    ObjectInformation& info;
    const SkyObject& object;
    const solar::BodyState& state;
    const InfoSettings& settings;
    solar::ObserverBody observerBody;
    bool observerAtSun = false;
    bool observerOnObject = false;
    // Filled only when the observer is on the Earth and not on the object itself; otherwise it
    // stays empty, and RiseSetLines adds nothing.
    std::string riseSetBlock;  // on the Earth: the day's rise, transit and set
};

// --- The shared blocks --------------------------------------------------------

// The name, the constellation and the equinox of the places.
void Heading(std::string& t, const Subject& s) {
    // Ends with a blank line. SatelliteText looks for this first "\n\n" to insert its own line
    // under the heading.
    t += std::string(kCentreCode) + std::string(kBoldCode) + s.info.name + "  " +
         s.info.constellation + "  " + s.info.equinox + std::string(kNormalCode) + "\n\n";
}

// The coordinates in every frame that applies to the observer.
void CoordinateBlock(std::string& t, const ObjectInformation& info, bool skipHeliocentric) {
    // The equatorial, ecliptic and horizontal blocks appear only on the Earth. The heliocentric
    // block appears when its value was set, unless the caller skips it for an Earth observer (the
    // Sun, stars and deep-sky objects do).
    if (info.onEarth) {
        t += CentredHeading(Msg(kMsgCoordinatesHeading));
        t += Bold(Msg(info.topocentric ? kMsgTopocentricEquatorial : kMsgGeocentricEquatorial)) +
             "\n";
        t += Msg(kMsgRightAscension) + "  " + astro::FormatHours(*info.rightAscension) + "\n";
        t += DegreeLine(kMsgDeclination, *info.declination);
        t += Msg(kMsgSiderealTime) + "  " + astro::FormatHours(*info.siderealTime) + "\n";
        t += Msg(kMsgHourAngle) + "  " + astro::FormatHours(*info.hourAngle) + "\n\n";
        t += Bold(Msg(info.topocentric ? kMsgTopocentricEcliptic : kMsgGeocentricEcliptic)) + "\n";
        t += DegreeLine(kMsgLongitude, *info.eclipticLongitude);
        t += DegreeLine(kMsgLatitude, *info.eclipticLatitude) + "\n";
    }
    if (!(skipHeliocentric && info.onEarth) && info.heliocentricLongitude) {
        t += Bold(Msg(kMsgHeliocentricEcliptic)) + "\n";
        t += DegreeLine(kMsgLongitude, *info.heliocentricLongitude);
        t += DegreeLine(kMsgLatitude, *info.heliocentricLatitude) + "\n";
    }
    if (info.onEarth) {
        t += Bold(Msg(kMsgHorizontal)) + "\n";
        t += DegreeLine(kMsgAzimuth, *info.azimuth);
        t += DegreeLine(kMsgAltitude, *info.altitude) + "\n";
    }
}

// The distance from the observer (in AU from the Earth, in kilometres or
// miles when near another observer or when `nearInKilometres`), then the
// distance from the Sun; the line ends are the caller's.
void DistanceLines(std::string& t, const Subject& s, bool nearInKilometres) {
    const ObjectInformation& info = s.info;
    // An observer on the Sun gets only the distance from the Sun, with no line end.
    if (s.observerAtSun) {
        t += AuLine(kMsgDistanceFromSun, *info.heliocentricDistance);
        return;
    }
    const double km = *info.distance * astro::kAstronomicalUnitKmDisplay;
    // Kilometres or miles are used when the observer is elsewhere than the Earth, or when the
    // caller asks for it (the Moon), and only below 10,000,000 km. From the Earth, a planet is
    // always given in AU.
    if ((!info.onEarth || nearInKilometres) && km < kLargestKilometreDistance) {
        t +=
            KilometreLine(kMsgDistanceFromObserver, *info.distance, s.settings.distanceUnit) + "\n";
    } else {
        t += AuLine(kMsgDistanceFromObserver, *info.distance) + "\n";
    }
    // The last line is left open; PhysicalBlock starts with "\n\n", which ends it and adds a blank
    // line.
    if (info.heliocentricDistance) t += AuLine(kMsgDistanceFromSun, *info.heliocentricDistance);
}

std::string DiameterText(const ObjectInformation& info, bool inArcminutes) {
    // Radians to arcseconds. For example, 0.0005 rad is 103.1", which prints as 1.7' in
    // arcminutes.
    const double eq = *info.equatorialDiameter * kArcsecondsPerRadian;
    const double pol = *info.polarDiameter * kArcsecondsPerRadian;
    return inArcminutes ? Printed("%.1f' x %.1f'", eq / 60, pol / 60)
                        : Printed("%.1f\" x %.1f\"", eq, pol);
}

// Phase, brightness, size and orientation of a body's disc.
void PhysicalBlock(std::string& t, const Subject& s, bool diameterInArcminutes) {
    const ObjectInformation& info = s.info;
    t += "\n\n" + CentredHeading(Msg(kMsgPhysicalDataHeading));
    // FillValues sets elongation, phase angle and illuminated fraction together, so one test
    // covers all three lines.
    if (info.elongation) {
        t += Bold(Msg(kMsgElongation) + ":") + Printed(" %.1f°\n", Degrees(*info.elongation));
        t += Bold(Msg(kMsgPhaseAngle) + ":") + Printed(" %.1f°\n", Degrees(*info.phaseAngle));
        t += Bold(Msg(kMsgIlluminatedFraction)) +
             Printed(" %.1f%%\n", 100.0 * *info.illuminatedFraction);
    }
    if (info.magnitude) t += Bold(Msg(kMsgMagnitude) + ":") + Printed(" %.1fm\n", *info.magnitude);
    if (info.equatorialDiameter) {
        t += Bold(Msg(kMsgApparentDiameter) + ":") + " " +
             DiameterText(info, diameterInArcminutes) + "\n";
    }
    if (info.axisAngle) {
        t += Bold(Msg(kMsgAxisPositionAngle)) +
             Printed(" %.1f°\n", Degrees(astro::NormalizeAngle(*info.axisAngle)));
    }
    if (info.brightLimbAngle) {
        t += Bold(Msg(kMsgBrightLimbPositionAngle)) +
             Printed(" %.1f°\n", Degrees(astro::NormalizeAngle(*info.brightLimbAngle)));
    }
    if (info.subObserverLatitude) {
        // The space flag in "% 2.1f" puts a blank in front of positive values, so that they line
        // up with negative ones.
        t += Bold(Msg(kMsgCentreOfDisc)) + " " + Msg(kMsgCentreLatitude) +
             Printed(" % 2.1f°   ", Degrees(*info.subObserverLatitude)) + Msg(kMsgCentralMeridian) +
             Printed(" % 3.1f°\n", Degrees(*info.centralMeridian));
    }
    if (info.onEarth) t += "\n";
}

void RiseSetLines(std::string& t, const Subject& s) {
    if (s.info.onEarth) t += s.riseSetBlock;
}

// The body the observer stands on: its place around the Sun, nothing else.
void ObserverBodyText(std::string& t, const Subject& s) {
    t += std::string(kCentreCode) + std::string(kBoldCode) + s.info.name + "   J2000.0" +
         std::string(kNormalCode) + "\n\n";
    if (!s.info.heliocentricLongitude) return;
    t += Bold(Msg(kMsgHeliocentricEcliptic)) + "\n";
    t += DegreeLine(kMsgLongitude, *s.info.heliocentricLongitude);
    t += DegreeLine(kMsgLatitude, *s.info.heliocentricLatitude);
    t += AuLine(kMsgDistanceFromSun, *s.info.heliocentricDistance) + "\n";
}

// --- The texts of the kinds ---------------------------------------------------

using TextBuilder = void (*)(std::string&, const Subject&);

void PlanetText(std::string& t, const Subject& s) {
    if (s.observerOnObject) return ObserverBodyText(t, s);
    Heading(t, s);
    CoordinateBlock(t, s.info, false);
    DistanceLines(t, s, false);
    // Arcminutes for a planet that fills much of the sky of a nearby observer.
    const bool near = !s.info.onEarth && !s.observerAtSun &&
                      *s.info.equatorialDiameter * kArcsecondsPerRadian >= 100;
    PhysicalBlock(t, s, near);
    RiseSetLines(t, s);
}

// Where the orbit of a satellite without a theory of its own comes from:
// Saturn's co-orbitals sit at a Lagrangian point of their companion.
std::string_view SatelliteOrbitNote(const solar::SatelliteRef& satellite) {
    // Only planet number 5 with satellite indices 11 to 13 has a note. Index − 11 picks the entry,
    // so 11 takes the first and 13 the third; every other satellite gets an empty view.
    if (satellite.planet != 5 || satellite.index < 11 || satellite.index > 13) return {};
    static constexpr std::string_view kNotes[] = {
        "Co-orbital with Dione. Placed at Dione's leading Lagrangian point, 60° ahead of Dione "
        "on its orbit: an approximation that does not follow its libration about the point.",
        "Co-orbital with Tethys. Placed at Tethys's leading Lagrangian point, 60° ahead of "
        "Tethys on its orbit: an approximation that does not follow its libration about the "
        "point.",
        "Co-orbital with Tethys. Placed at Tethys's trailing Lagrangian point, 60° behind "
        "Tethys on its orbit: an approximation that does not follow its libration about the "
        "point.",
    };
    return kNotes[satellite.index - 11];
}

// A satellite of Mars to Pluto: the planet's text, with the planet it
// circles under the heading and, for a co-orbital, where its place comes from.
void SatelliteText(std::string& t, const Subject& s) {
    if (s.observerOnObject) return ObserverBodyText(t, s);
    // A satellite that SatelliteOfObject does not resolve gets the plain planet text.
    const auto satellite = solar::SatelliteOfObject(s.info.object);
    std::string planetText;
    PlanetText(planetText, s);
    if (!satellite) {
        t += planetText;
        return;
    }
    // The heading ends with its blank line; the planet follows it.
    const size_t headingEnd = planetText.find("\n\n");
    const std::string planet = "Satellite of " + Msg(PlanetNameMessage(satellite->planet));
    if (headingEnd == std::string::npos) {
        t += planetText;
    } else {
        t += planetText.substr(0, headingEnd + 1) + std::string(kCentreCode) + planet + "\n" +
             planetText.substr(headingEnd + 1);
    }
    if (const std::string_view note = SatelliteOrbitNote(*satellite); !note.empty()) {
        // Makes sure a blank line comes before the Orbit heading, whatever the planet text ended
        // with.
        if (!t.ends_with("\n\n")) t += "\n";
        t += CentredHeading("Orbit") + std::string(note) + "\n";
    }
}

void MoonText(std::string& t, const Subject& s) {
    if (s.observerOnObject) return ObserverBodyText(t, s);
    Heading(t, s);
    CoordinateBlock(t, s.info, false);
    // The Moon's distance is shown in kilometres or miles even from the Earth, while it is below
    // 10,000,000 km.
    DistanceLines(t, s, true);
    PhysicalBlock(t, s, *s.info.equatorialDiameter * kArcsecondsPerRadian >= 100);
    RiseSetLines(t, s);
}

// An asteroid or comet: the planet's blocks without a disc to describe.
void MinorBodyText(std::string& t, const Subject& s) {
    if (s.observerOnObject) return ObserverBodyText(t, s);
    Heading(t, s);
    CoordinateBlock(t, s.info, false);
    DistanceLines(t, s, false);
    PhysicalBlock(t, s, false);
    RiseSetLines(t, s);
}

void SunText(std::string& t, const Subject& s) {
    Heading(t, s);
    // An observer on the Sun sees only the heading.
    if (s.observerOnObject) return;
    CoordinateBlock(t, s.info, true);
    DistanceLines(t, s, false);
    PhysicalBlock(t, s, *s.info.equatorialDiameter * kArcsecondsPerRadian >= 100);
    RiseSetLines(t, s);
}

void StarText(std::string& t, const Subject& s) {
    const ObjectInformation& info = s.info;
    // DescribeObject returns before building when a star has no details, so info.star is present
    // here.
    const StarInformation& star = *info.star;
    Heading(t, s);
    CoordinateBlock(t, info, true);
    t += CentredHeading(Msg(kMsgStarDataHeading));
    t += Bold(Msg(kMsgMagnitude) + ":") + Printed(" %.1fm\n", *info.magnitude);
    if (!star.spectralType.empty()) {
        t += Bold(Msg(kMsgSpectralType)) + " " + star.spectralType + "\n";
        // DescribeStar sets the temperature only together with a nonempty spectral type.
        t += Bold(Msg(kMsgStarTemperature)) + Printed(" %d K\n", *star.temperature);
    }
    if (star.parallax) {
        t += Bold(Msg(kMsgParallax)) + Printed(" %.4f\"\n", *star.parallax);
        t += Bold(Msg(kMsgStarDistance)) + Printed(" %.1f ", *star.lightYears) +
             Msg(kMsgLightYears) + "\n";
        t += Bold(Msg(kMsgAbsoluteMagnitude)) + Printed(" %+.1fm\n", *star.absoluteMagnitude);
        t += Bold(Msg(kMsgLuminosity)) + Printed(" %.3g ", *star.luminosity) +
             Msg(kMsgSolarLuminosities) + "\n";
    }
    // Right ascension motion is in seconds of time per year, and declination motion in arcseconds
    // per year.
    t += Bold(Msg(kMsgProperMotion)) +
         Printed(" %+.4fs/a  %+.3f\"/a\n", star.properMotionRa, star.properMotionDec);
    t += Bold(Msg(kMsgEquinox)) + " " + info.equinox + "\n\n";
    t += CentredHeading(Msg(kMsgDesignations));
    for (const std::string& name : star.names) t += name + "\n";
    t += Bold(Msg(kMsgStarNumber)) + Printed(" %u\n", star.number);
    // The numbers of the other catalogues, one a line, those it has.
    const catalog::StarIdentifiers& n = star.numbers;
    // A zero number means the star is not in that catalogue, and its line is left out.
    if (n.ppm) t += Printed("PPM %lu\n", static_cast<unsigned long>(n.ppm));
    if (n.sao) t += Printed("SAO %lu\n", static_cast<unsigned long>(n.sao));
    if (n.hd) t += Printed("HD %lu\n", static_cast<unsigned long>(n.hd));
    if (n.gc) t += Printed("GC %u\n", static_cast<unsigned>(n.gc));
    if (n.ybs) t += Printed("YBS %u\n", static_cast<unsigned>(n.ybs));
    if (n.hip) t += Printed("HIP %lu\n", static_cast<unsigned long>(n.hip));
    t += "\n";
    RiseSetLines(t, s);
}

// A deep-sky object: its place like a star's, then the catalogue's block
// (common name, designations, type, magnitude, size, description), each
// "label: value" line with its label in bold.
void DeepSkyText(std::string& t, const Subject& s) {
    Heading(t, s);
    CoordinateBlock(t, s.info, true);
    t += CentredHeading(Msg(kMsgDeepSkyDataHeading));
    const std::string block =
        catalog::DeepSkyInformation(catalog::DeepSky(), static_cast<uint32_t>(s.info.object.index));
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find('\n', start);
        // The last line may lack a line end; it then runs to the end of the block.
        if (end == std::string::npos) end = block.size();
        const std::string_view line(block.data() + start, end - start);
        start = end + 1;
        const size_t colon = line.find(": ");
        // Only a ": " within the first 40 characters is taken as a label. "Type: galaxy" becomes a
        // bold "Type:" followed by " galaxy"; a colon later in a description line leaves that line
        // plain.
        if (colon != std::string_view::npos && colon < 40) {
            t += Bold(line.substr(0, colon + 1)) + std::string(line.substr(colon + 1)) + "\n";
        } else {
            t += std::string(line) + "\n";
        }
    }
    t += "\n";
    RiseSetLines(t, s);
}

struct KindText {
    ObjectKind kind;
    TextBuilder build;
};

// One row per kind of object with a text.
constexpr KindText kKindTexts[] = {
    {ObjectKind::Sun, SunText},
    {ObjectKind::Planet, PlanetText},
    {ObjectKind::Moon, MoonText},
    {ObjectKind::NamedStar, StarText},
    {ObjectKind::Star, StarText},
    {ObjectKind::MinorBody, MinorBodyText},
    // The satellites of Mars to Pluto have the planets' text and their planet.
    {ObjectKind::MarsSatellite, SatelliteText},
    {ObjectKind::JupiterSatellite, SatelliteText},
    {ObjectKind::SaturnSatellite, SatelliteText},
    {ObjectKind::UranusSatellite, SatelliteText},
    {ObjectKind::NeptuneSatellite, SatelliteText},
    {ObjectKind::PlutoSatellite, SatelliteText},
    {ObjectKind::DeepSky, DeepSkyText},
};

// --- The values ---------------------------------------------------------------

std::string EquinoxText(const astro::CivilTime& instant, bool onEarth) {
    // With precession, the equinox is the year plus the elapsed months over 12, to one decimal. An
    // instant in July 2024 gives 2024 + 6/12, shown as "J2024.5". Without precession it is
    // "J2000.0"; off the Earth, places are J2000 in any case.
    if (!onEarth) return "J2000.0";
    const double year = astro::ActiveCorrections().ApplyPrecession
                            ? instant.year() + (instant.month() - 1) / 12.0
                            : 2000.0;
    return Printed("J%.1f", year);
}

StarInformation DescribeStar(const catalog::StarRecord& record, catalog::StarNumber number) {
    StarInformation star;
    star.number = number;
    // Every named-star entry with this number adds its display name, and its alias when it has
    // one, so a star can have several names or none.
    for (const catalog::NamedStar& named : catalog::Catalogue().named.namedStars) {
        if (named.starNumber != number) continue;
        star.names.push_back(catalog::CatalogueTextToUtf8(named.displayName));
        if (named.aliasText) star.names.push_back(catalog::CatalogueTextToUtf8(*named.aliasText));
    }
    star.spectralType = catalog::SpectralTypeText(record);
    if (!star.spectralType.empty()) {
        star.temperature =
            catalog::SpectralTemperature(record.spectralClass, record.spectralSubclass);
    }
    // The parallax, distance, absolute magnitude and luminosity are set only when both the
    // parallax and the derivation from it exist.
    if (const auto mas = catalog::StarParallax(number)) {
        if (const auto d = catalog::DistanceFromParallax(record.Magnitude(), *mas)) {
            star.parallax = d->parallaxArcsec;
            star.lightYears = d->lightYears;
            star.absoluteMagnitude = d->absoluteMagnitude;
            star.luminosity = d->luminosity;
        }
    }
    star.numbers = catalog::CrossIndex::OfProgram().IdentifiersOfStar(number);
    star.properMotionRa = catalog::ProperMotionRaSecondsPerYear(record);
    star.properMotionDec = catalog::ProperMotionDecArcsecPerYear(record);
    return star;
}

void FillValues(ObjectInformation& info, solar::BodyState& state,
                const astro::InstantContext& context, const Subject& s) {
    const ObjectKind kind = info.object.kind;
    // Stars and deep-sky objects: fixed on the sky, with no distance.
    const bool star = IsStar(kind) || kind == ObjectKind::DeepSky;
    info.rightAscension = state.rightAscension;
    info.declination = state.declination;
    // The Sun has no place around itself, so its heliocentric fields stay empty.
    if (kind != ObjectKind::Sun) {
        if (star) {
            // A fixed object's place around the Sun is its catalogue place on
            // the ecliptic of J2000.
            const astro::EclipticAngles e = astro::EquatorialToEcliptic(
                state.declination, state.rightAscension, astro::MeanObliquity(0.0));
            // On the Earth this ecliptic place is computed but not stored, so a fixed object seen
            // from the Earth has no heliocentric block.
            if (!info.onEarth) {
                info.heliocentricLongitude = e.longitude;
                info.heliocentricLatitude = e.latitude;
            }
        } else {
            info.heliocentricLongitude = state.heliocentric.longitude;
            info.heliocentricLatitude = state.heliocentric.latitude;
            info.heliocentricDistance = state.heliocentric.r;
        }
    }
    // An observer on the object is shown only its heliocentric place, which is already set at this
    // point.
    if (s.observerOnObject) return;
    double magnitude = state.magnitude;
    if (info.onEarth) {
        info.topocentric = astro::ActiveCorrections().ApplyTopocentric;
        info.siderealTime = context.siderealTime;
        info.hourAngle = astro::NormalizeAngle(context.siderealTime - state.rightAscension);
        const astro::EclipticAngles e = astro::EquatorialToEcliptic(
            state.declination, state.rightAscension, context.trueObliquity);
        info.eclipticLongitude = e.longitude;
        info.eclipticLatitude = e.latitude;
        // Fills the state's altitude and azimuth. It must come before they are read, and before
        // the extinction, which depends on the altitude.
        solar::FillHorizontal(state, context);
        info.altitude = state.altitude;
        info.azimuth = ShownAzimuth(state.azimuth, s.settings.azimuthFromNorth);
        if (astro::ActiveCorrections().ApplyExtinction) {
            magnitude = astro::ApplyExtinction(magnitude, state.altitude);
        }
    }
    // A minor body's law may give no magnitude.
    if (std::isfinite(magnitude)) info.magnitude = magnitude;
    // The constellation lookup uses the equinox of date only with precession on the Earth;
    // otherwise it uses J2000, with 0 centuries.
    const double equinox =
        astro::ActiveCorrections().ApplyPrecession && info.onEarth ? context.centuriesUT : 0.0;
    info.constellation =
        std::string(catalog::ConstellationAt(state.declination, state.rightAscension, equinox));
    // Stars and deep-sky objects stop here, without a distance or disc values.
    if (star) return;

    info.distance = state.distance;
    // An asteroid or comet has no disc to describe, only its phase.
    const bool disc = kind != ObjectKind::MinorBody;
    if (disc) {
        info.equatorialDiameter = state.equatorialDiameter;
        info.polarDiameter = state.polarDiameter;
        info.subObserverLatitude = state.subObserverLatitude;
        info.centralMeridian = state.centralMeridian;
        // The pole's position angle is skipped for an observer on the Sun.
        if (!s.observerAtSun) info.axisAngle = state.poleAngle;
    }
    if (kind != ObjectKind::Sun) {
        if (disc) info.brightLimbAngle = state.brightLimbAngle;
        if (!s.observerAtSun) {
            info.elongation = state.elongation;
            info.phaseAngle = state.phaseAngle;
            // The illuminated part of the disc's diameter through the phase.
            info.illuminatedFraction = 0.5 * (1.0 + std::cos(state.phaseAngle));
        }
    }
}

}  // namespace

// Drops each ESC followed by 'b', 'n' or 'c' (two bytes). Any other escape, or an ESC as the last
// byte, is kept.
std::string StripFormatting(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\x1b' && k + 1 < text.size() &&
            (text[k + 1] == 'b' || text[k + 1] == 'n' || text[k + 1] == 'c')) {
            ++k;
            continue;
        }
        out += text[k];
    }
    return out;
}

InfoSettings CurrentInfoSettings() {
    InfoSettings settings;
    settings.azimuthFromNorth = astro::gDisplay.AzimuthFromNorth;
    settings.distanceUnit =
        shell::UsesMetricSystem() ? DistanceUnit::Kilometres : DistanceUnit::Miles;
    return settings;
}

std::optional<ObjectInformation> DescribeObject(const solar::ObjectRef& object,
                                                const astro::CivilTime& instant,
                                                const astro::Observer& observer,
                                                const InfoSettings& settings) {
    const KindText* kindText = nullptr;
    // The loop keeps the last matching row. Each kind appears in the table once, and a kind
    // without a row yields no information.
    for (const KindText& k : kKindTexts) {
        if (k.kind == object.kind) kindText = &k;
    }
    if (kindText == nullptr) return std::nullopt;
    const auto prepared = PrepareObject(object);
    if (!prepared) return std::nullopt;

    astro::InstantContext context;
    if (!solar::BuildInstantContext(context, instant, observer)) return std::nullopt;
    solar::BodyState state;
    if (!prepared->Compute(state, context)) return std::nullopt;

    ObjectInformation info;
    info.object = object;
    info.name = prepared->Name();
    const solar::ObserverBody observerBody = solar::ActiveObserverBody();
    info.onEarth = solar::IsOnEarth(observerBody);
    info.equinox = EquinoxText(instant, info.onEarth);
    // Subject holds references, so the fields of info that FillValues and the later steps fill are
    // the ones the builder reads.
    Subject subject{info, *prepared, state, settings, observerBody};
    subject.observerAtSun = observerBody.kind == ObjectKind::Sun;
    subject.observerOnObject = IsObserverBody(object, observerBody);
    FillValues(info, state, context, subject);
    if (IsStar(object.kind)) {
        // A star's record and details come through the prepared object's event index. Without a
        // record there is no text.
        const auto number = static_cast<catalog::StarNumber>(prepared->EventObject()->index);
        if (const auto record = catalog::ReadStarRecord(number)) {
            info.star = DescribeStar(*record, number);
        }
        if (!info.star) return std::nullopt;
    }
    // The day's events and the rise, transit and set block are computed only for an observer on
    // the Earth who does not stand on the object.
    if (info.onEarth && !subject.observerOnObject) {
        DayEventSearch search(*prepared, astro::ActiveCorrections(), observer);
        info.events = search.EventsOf(instant);
        subject.riseSetBlock = search.Block();
    }
    // The builder runs last, once every value, the star details and the rise and set block are in
    // place.
    kindText->build(info.text, subject);
    return info;
}

}  // namespace vantor::tables
