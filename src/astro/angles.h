// Angle units, the two reductions every module uses (to one turn, and the
// display convention of azimuths) and the sexagesimal texts in which angles
// are shown: degrees for declinations, latitudes and altitudes, hours for
// right ascensions, hour angles and sidereal time.
#pragma once

#include <string>

namespace vantor::astro {

inline constexpr double kDegreesToRadians = 0.017453292519943295;
inline constexpr double kRadiansToDegrees = 57.29577951308232;
inline constexpr double kArcsecondsToRadians = 4.848136811095359e-06;
inline constexpr double kRadiansToArcseconds = 206264.8062470964;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kOneOverTwoPi = 0.15915494309189535;
inline constexpr double kRadiansToHours = 3.819718634205488;  // 12/π

// The angle reduced to [0, 2π); negative angles come out positive.
double NormalizeAngle(double angle);

// An azimuth counted from the south through the west, as the display option
// gDisplay.AzimuthFromNorth wants it shown. The explicit form takes the
// option as an argument.
double DisplayAzimuth(double azimuthFromSouth);
double DisplayAzimuth(double azimuthFromSouth, bool fromNorth);

// Degree text, e.g. -23°26'21.4" (UTF-8 degree sign), rounded to the
// nearest tenth of an arcsecond.
std::string FormatDegrees(double angle);

// Hour text, e.g. 18:41:50.5", rounded to the nearest tenth of a second of
// time; negative angles are shown as the positive equivalent, 24 h as 0 h.
std::string FormatHours(double angle);

}  // namespace vantor::astro
