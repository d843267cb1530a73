/*
 * Works out where an observing site sits relative to the Earth's centre and how fast it moves with
 * the Earth's spin, and corrects altitudes for atmospheric refraction and extinction. Each setter
 * checks its input before writing anything. Only latitude and height feed the site figure, so only
 * those two setters call UpdateSiteFigure to keep the cached sines and ρ components in step. The
 * position and diurnal-vector functions, and the horizon conversions, read those cached components
 * together with a local sidereal time. The horizon conversions read the refraction switch from
 * ActiveCorrections() on every call.
 */
#include "astro/observer.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/cosine_sine.h"
#include "astro/settings.h"

namespace vantor::astro {
namespace {

// Heights are divided by this radius, so 1000 m becomes about 1.568e-4 in ρ units.
constexpr double kEquatorialRadiusMetres = 6378140.0;
constexpr double kEccentricitySquared = 0.00669454;
// Turns the ρ components, which are in equatorial radii, into AU.
constexpr double kEarthRadiusAu = 4.2635232512722686e-5;
// 2π Earth radii per day over the speed of light, both in AU and days.
constexpr double kRotationSpeedOverLight = 1.547175112073021e-6;

// Refraction is 0 at and below this altitude, and ApparentAltitude returns such altitudes
// unchanged.
constexpr double kRefractionFloor = -5.0 * kDegreesToRadians;
// From this apparent altitude upward Refraction uses the 1/tan h form; from the floor up to here
// it uses the rational fit in degrees.
constexpr double kRefractionSeam = 15.0 * kDegreesToRadians;

}  // namespace

Observer::Observer() {
    // Recomputes the derived members from the default latitude and height so they agree with the
    // stored fields from the start.
    UpdateSiteFigure();
}

// The site on the reference ellipsoid (Meeus, Astronomical Algorithms,
// chapter 11): u is the reduced latitude, and the height is added along the
// ellipsoid normal.
void Observer::UpdateSiteFigure() {
    // The sine and cosine are cached because BodyToHorizontal and BodyFromHorizontal need them on
    // every conversion.
    sinLatitude_ = std::sin(latitude_);
    cosLatitude_ = std::cos(latitude_);
    const double axisRatio = std::sqrt(1.0 - kEccentricitySquared);  // b/a
    // atan2 gives tan u = (b/a) tan φ and stays defined at the poles, where cos φ is almost zero.
    // At the equator at 0 m, u = 0, so ρ sin φ′ = 0, ρ cos φ′ = 1 and ρ = 1.
    const double u = std::atan2(axisRatio * sinLatitude_, cosLatitude_);
    const double heightRatio = height_ / kEquatorialRadiusMetres;
    rhoSinGeocentric_ = axisRatio * std::sin(u) + heightRatio * sinLatitude_;
    rhoCosGeocentric_ = std::cos(u) + heightRatio * cosLatitude_;
    rho_ = std::hypot(rhoSinGeocentric_, rhoCosGeocentric_);
}

bool SetObserverLatitude(Observer& observer, double latitude) {
    // The negated test also rejects NaN, and a refused value leaves the observer untouched.
    if (!(std::fabs(latitude) <= kPi / 2)) return false;
    observer.latitude_ = latitude;
    observer.UpdateSiteFigure();
    return true;
}

bool SetObserverLongitude(Observer& observer, double longitude) {
    // Rejects NaN and infinities but does no wrapping: 7 radians is stored as 7.
    if (!std::isfinite(longitude)) return false;
    observer.longitude_ = longitude;
    return true;
}

bool SetObserverHeight(Observer& observer, int metres) {
    if (metres < -1000 || metres > 100000) return false;
    observer.height_ = metres;
    // Height feeds ρ sin φ′ and ρ cos φ′, so they are recomputed.
    observer.UpdateSiteFigure();
    return true;
}

bool SetObserverWeather(Observer& observer, double temperature, double pressure) {
    // Both ranges are checked before either field is written, so a bad pressure leaves the
    // temperature unchanged too. NaN fails the negated tests.
    if (!(temperature >= -100.0 && temperature <= 100.0)) return false;
    if (!(pressure >= 0.0 && pressure <= 1200.0)) return false;
    observer.temperature_ = temperature;
    observer.pressure_ = pressure;
    return true;
}

Vector3 ObserverGeocentricPosition(const Observer& observer, double siderealTime) {
    // The distance from the polar axis, in AU, is turned to the local sidereal angle. At θ = 0 the
    // site lies in the x–z plane.
    const double equatorial = observer.rhoCosGeocentricLatitude() * kEarthRadiusAu;
    const auto [c, s] = CosineAndSine(siderealTime);
    return {equatorial * c, equatorial * s, observer.rhoSinGeocentricLatitude() * kEarthRadiusAu};
}

Vector3 ObserverDiurnalVector(const Observer& observer, double siderealTime) {
    // Spin about the polar axis moves the site along (−sin θ, cos θ, 0). The negated direction
    // (sin θ, −cos θ, 0) is scaled by ρ cos φ′ times the speed ratio and has no z part.
    const double k = observer.rhoCosGeocentricLatitude() * kRotationSpeedOverLight;
    const auto [c, s] = CosineAndSine(siderealTime);
    return {k * s, -k * c, 0.0};
}

double Refraction(double h, double temperature, double pressure) {
    if (h >= kRefractionSeam) {
        return pressure * 7.888888e-5 / ((temperature + 273.0) * std::tan(h));
    }
    if (h > kRefractionFloor) {
        // The low-altitude fit is written in degrees of altitude and yields degrees, which are
        // converted to radians at the end.
        const double a = h * kRadiansToDegrees;
        return pressure * (0.1594 + 0.0196 * a + 2e-5 * a * a) /
               ((temperature + 273.0) * (1.0 + 0.505 * a + 0.0845 * a * a)) * kDegreesToRadians;
    }
    return 0.0;
}

double ApparentAltitude(double trueAltitude, double temperature, double pressure) {
    // Below −5° the formula gives no refraction, so the body stays where it is.
    if (trueAltitude <= kRefractionFloor) return trueAltitude;
    // The refraction changes by less than 0.7 of any change of altitude, so
    // the fixed-point steps converge; near the zenith two steps suffice,
    // near the horizon about ten.
    double apparent = trueAltitude + Refraction(trueAltitude, temperature, pressure);
    // The loop is capped at 100 steps. If the tolerance is never met, the latest iterate is
    // returned.
    for (int step = 0; step < 100; ++step) {
        const double next = trueAltitude + Refraction(apparent, temperature, pressure);
        // The test compares against the previous iterate before it is overwritten, so the value
        // returned is the newest one.
        const bool converged = std::fabs(next - apparent) < 1e-13;
        apparent = next;
        if (converged) break;
    }
    return apparent;
}

double TrueAltitude(double apparentAltitude, double temperature, double pressure) {
    // No iteration is needed here, because Refraction already takes an apparent altitude.
    return apparentAltitude - Refraction(apparentAltitude, temperature, pressure);
}

double Extinction(double altitude) {
    if (altitude <= 0.0) return 0.0;
    // 1/sin h is used as the air mass. At 30°: 0.25 × 2 − 0.25 = 0.25 magnitude; at the zenith the
    // result is 0.
    return 0.25 / std::sin(altitude) - 0.25;
}

HorizontalAngles BodyToHorizontal(double siderealTime, const Observer& observer,
                                  double rightAscension, double declination) {
    // The hour angle is θ − α.
    HorizontalAngles h = EquatorialToHorizontal(declination, siderealTime - rightAscension,
                                                observer.sinLatitude(), observer.cosLatitude());
    if (ActiveCorrections().ApplyRefraction) {
        h.altitude = ApparentAltitude(h.altitude, observer.temperature(), observer.pressure());
    }
    return h;
}

EquatorialAngles BodyFromHorizontal(double siderealTime, const Observer& observer, double altitude,
                                    double azimuth) {
    // Refraction is removed before the inverse conversion, which undoes BodyToHorizontal's steps
    // in reverse order.
    const double trueAltitude =
        ActiveCorrections().ApplyRefraction
            ? TrueAltitude(altitude, observer.temperature(), observer.pressure())
            : altitude;
    const LocalEquatorialAngles e = HorizontalToEquatorial(
        trueAltitude, azimuth, observer.sinLatitude(), observer.cosLatitude());
    // α = θ − H, wrapped by NormalizeAngle.
    return {e.declination, NormalizeAngle(siderealTime - e.hourAngle)};
}

double ApplyExtinction(double magnitude, double altitude) {
    // Always adds the extinction; checking the ApplyExtinction setting is left to the caller.
    return magnitude + Extinction(altitude);
}

}  // namespace vantor::astro
