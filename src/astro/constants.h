// Program-wide physical and astronomical constants shared by every module.
// Ephemerides, aberration, light time and the distance texts all read them
// from here so that one value is used throughout.
#pragma once

namespace vantor::astro {

// Astronomical unit in kilometres. The distance texts of the ephemeris table
// round this to kAstronomicalUnitKmDisplay.
inline constexpr double kAstronomicalUnitKm = 149597870.6835178;
inline constexpr double kAstronomicalUnitKmDisplay = 149597870.7;

inline constexpr double kSpeedOfLightKmPerSecond = 299792.458;
// Light time for one astronomical unit, in days.
inline constexpr double kLightTimeDaysPerAu =
    kAstronomicalUnitKm / kSpeedOfLightKmPerSecond / 86400.0;

inline constexpr double kGaussianGravitationalConstant = 0.01720209895;
inline constexpr double kArcsecondsPerRadian = 206264.8062470964;
inline constexpr double kEarthEquatorialRadiusKm = 6378.14;

// Epoch J2000.0 as a Julian day, and the length of a Julian century.
inline constexpr double kJulianDayJ2000 = 2451545.0;
inline constexpr double kDaysPerJulianCentury = 36525.0;

}  // namespace vantor::astro
