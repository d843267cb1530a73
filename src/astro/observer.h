// The observing site on the Earth and the corrections that depend on it:
// the site's geocentric position and rotational velocity, atmospheric
// refraction and extinction, and the conversion of a body's apparent right
// ascension and declination to altitude and azimuth and back.
#pragma once

#include "astro/frames.h"
#include "astro/vector.h"

namespace vantor::astro {

// A site on the reference ellipsoid (equatorial radius 6378140 m,
// squared eccentricity 0.00669454). The setters keep the derived values
// (sine and cosine of the latitude, the geocentric distance and the
// components ρ sin φ′, ρ cos φ′) in step; a value out of range is refused
// with false and changes nothing.
class Observer {
  public:
    // Greenwich-meridian equator at sea level, 10 °C and 1010 mbar.
    Observer();

    double latitude() const { return latitude_; }        // geodetic φ, radians, north positive
    double longitude() const { return longitude_; }      // radians, east positive
    int height() const { return height_; }               // metres above sea level
    double temperature() const { return temperature_; }  // °C
    double pressure() const { return pressure_; }        // mbar
    double sinLatitude() const { return sinLatitude_; }
    double cosLatitude() const { return cosLatitude_; }
    // Distance from the Earth's centre in equatorial radii.
    double rho() const { return rho_; }
    // ρ sin φ′ and ρ cos φ′ with φ′ the geocentric latitude: the site's
    // position in the Earth's equatorial frame, in equatorial radii.
    double rhoSinGeocentricLatitude() const { return rhoSinGeocentric_; }
    double rhoCosGeocentricLatitude() const { return rhoCosGeocentric_; }

    // |φ| ≤ π/2.
    friend bool SetObserverLatitude(Observer& observer, double latitude);
    // Any finite longitude; kept as given.
    friend bool SetObserverLongitude(Observer& observer, double longitude);
    // −1000 m to 100 km.
    friend bool SetObserverHeight(Observer& observer, int metres);
    // Temperature −100..+100 °C, pressure 0..1200 mbar (0 switches refraction off).
    friend bool SetObserverWeather(Observer& observer, double temperature, double pressure);

  private:
    void UpdateSiteFigure();

    double latitude_ = 0.0;
    double longitude_ = 0.0;
    int height_ = 0;
    double temperature_ = 10.0;
    double pressure_ = 1010.0;
    double sinLatitude_ = 0.0;
    double cosLatitude_ = 1.0;
    double rho_ = 1.0;
    double rhoSinGeocentric_ = 0.0;
    double rhoCosGeocentric_ = 1.0;
};

bool SetObserverLatitude(Observer& observer, double latitude);
bool SetObserverLongitude(Observer& observer, double longitude);
bool SetObserverHeight(Observer& observer, int metres);
bool SetObserverWeather(Observer& observer, double temperature, double pressure);

// The site's position relative to the Earth's centre in AU, equatorial of
// date, for the local sidereal time θ.
Vector3 ObserverGeocentricPosition(const Observer& observer, double siderealTime);

// Minus the site's rotational velocity over the speed of light, equatorial
// of date. Subtracting it from a direction adds the diurnal aberration.
Vector3 ObserverDiurnalVector(const Observer& observer, double siderealTime);

// Refraction in radians for an apparent altitude h (radians) at a
// temperature (°C) and pressure (mbar): 0 at and below −5°.
double Refraction(double apparentAltitude, double temperature, double pressure);

// The apparent altitude of a body at a true (airless) altitude: the
// solution of h_app = h_true + Refraction(h_app), so that TrueAltitude
// undoes it exactly.
double ApparentAltitude(double trueAltitude, double temperature, double pressure);
// h_app − Refraction(h_app).
double TrueAltitude(double apparentAltitude, double temperature, double pressure);

// Dimming in magnitudes at an altitude: 0.25 magnitude per air mass beyond
// the zenith's; 0 at and below the horizon.
double Extinction(double altitude);

// Altitude and azimuth of a body at apparent right ascension and
// declination, for the local sidereal time and the site; the altitude is
// refracted when gCorrections.ApplyRefraction is set.
HorizontalAngles BodyToHorizontal(double siderealTime, const Observer& observer,
                                  double rightAscension, double declination);
// The inverse of BodyToHorizontal.
EquatorialAngles BodyFromHorizontal(double siderealTime, const Observer& observer, double altitude,
                                    double azimuth);

// The magnitude dimmed by the extinction at the altitude. Callers consult
// gCorrections.ApplyExtinction.
double ApplyExtinction(double magnitude, double altitude);

}  // namespace vantor::astro
