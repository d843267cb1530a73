// Spherical conversions between the ecliptic, equatorial, horizontal and
// galactic frames. Angles are radians; longitude-like outputs are in
// [0, 2π). Azimuths are counted from the south through the west.
#pragma once

namespace vantor::astro {

struct EquatorialAngles {
    double declination = 0.0;
    double rightAscension = 0.0;
};

struct EclipticAngles {
    double latitude = 0.0;
    double longitude = 0.0;
};

struct HorizontalAngles {
    double altitude = 0.0;
    double azimuth = 0.0;  // from the south through the west
};

struct LocalEquatorialAngles {
    double declination = 0.0;
    double hourAngle = 0.0;
};

EquatorialAngles EclipticToEquatorial(double latitude, double longitude, double obliquity);
EclipticAngles EquatorialToEcliptic(double declination, double rightAscension, double obliquity);

HorizontalAngles EquatorialToHorizontal(double declination, double hourAngle, double sinLatitude,
                                        double cosLatitude);
// The same for a latitude given as an angle.
HorizontalAngles EquatorialToHorizontal(double declination, double hourAngle, double latitude);
LocalEquatorialAngles HorizontalToEquatorial(double altitude, double azimuth, double sinLatitude,
                                             double cosLatitude);

// Galactic latitude and longitude to mean J2000 declination and right
// ascension.
EquatorialAngles GalacticToEquatorial(double latitude, double longitude);

}  // namespace vantor::astro
