// The information texts of the objects of the sky: for one object, instant
// and site, its name and constellation, its coordinates in every frame that
// applies to the observer, its distances, its physical or catalogue data and,
// on the Earth, its rise, transit and set. DescribeObject gives both the
// values (for JSON and for callers that lay them out themselves) and the
// text, which carries the formatting codes of the information windows:
// ESC c centres a line, ESC b starts bold and ESC n returns to normal.
//
// The text is built from shared blocks (heading, coordinates, distances,
// physical data, rise and set); each kind of object picks its blocks
// through a table of kinds, so a new kind plugs in with one function.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/observer.h"
#include "astro/time.h"
#include "catalog/cross_index.h"
#include "solar/body_state.h"
#include "tables/columns.h"
#include "tables/day_events.h"

namespace vantor::tables {

inline constexpr std::string_view kCentreCode =
    "\x1b"
    "c";
inline constexpr std::string_view kBoldCode =
    "\x1b"
    "b";
inline constexpr std::string_view kNormalCode =
    "\x1b"
    "n";

// The text without its formatting codes.
std::string StripFormatting(std::string_view text);

// The display choices the texts follow.
struct InfoSettings {
    bool azimuthFromNorth = false;
    DistanceUnit distanceUnit = DistanceUnit::Kilometres;
};
// The running program's display option and the locale's measuring system.
InfoSettings CurrentInfoSettings();

// What the texts show of a star besides its place.
struct StarInformation {
    unsigned number = 0;               // StarNumber
    std::vector<std::string> names;    // every named-star entry and alias, UTF-8
    catalog::StarIdentifiers numbers;  // in the other catalogues; 0 for none
    std::string spectralType;          // "K5", or empty
    std::optional<int> temperature;    // kelvin, from the spectral type
    std::optional<double> parallax;    // arcseconds
    std::optional<double> lightYears;
    std::optional<double> absoluteMagnitude;
    std::optional<double> luminosity;  // Suns
    double properMotionRa = 0.0;       // seconds of time per year
    double properMotionDec = 0.0;      // arcseconds per year
};

// Angles in radians (azimuth as shown, from the north or the south), distances
// in AU. A value the object or the observer does not have stays empty.
struct ObjectInformation {
    solar::ObjectRef object;
    std::string name;           // UTF-8, Greek letters as letters
    std::string constellation;  // abbreviation, "Ori"
    std::string equinox;        // "J2024.9"
    bool onEarth = true;
    bool topocentric = false;  // the places are seen from the site

    std::optional<double> rightAscension, declination, siderealTime, hourAngle;
    std::optional<double> eclipticLongitude, eclipticLatitude;
    std::optional<double> heliocentricLongitude, heliocentricLatitude;
    std::optional<double> azimuth, altitude;
    std::optional<double> distance, heliocentricDistance;
    std::optional<double> elongation, phaseAngle, illuminatedFraction;
    std::optional<double> magnitude;
    std::optional<double> equatorialDiameter, polarDiameter;
    std::optional<double> axisAngle, brightLimbAngle;  // position angles
    std::optional<double> subObserverLatitude, centralMeridian;
    std::optional<StarInformation> star;
    std::optional<DayEvents> events;  // on the Earth, when the almanac has them

    std::string text;  // with the formatting codes
};

// The information of an object for the instant and site, under the
// program's correction settings and observer body. None when the object is
// not known or cannot be placed.
std::optional<ObjectInformation> DescribeObject(const solar::ObjectRef& object,
                                                const astro::CivilTime& instant,
                                                const astro::Observer& observer,
                                                const InfoSettings& settings);

}  // namespace vantor::tables
