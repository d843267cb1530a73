/*
 * Converts directions between the ecliptic, equatorial, horizontal and galactic frames by the
 * spherical rotation formulas. Each converter takes the sines and cosines of its inputs, forms the
 * sine of the latitude-like output and the two atan2 arguments of the longitude-like one, and
 * passes them through helpers that clamp the sine before asin and fold the angle into [0, 2π). The
 * galactic pole's sine and cosine are computed once and shared.
 */
#include "astro/frames.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"

namespace vantor::astro {
namespace {

// asin of a sine that rounding may carry a hair beyond ±1.
double SafeAsin(double sine) {
    // Clamping keeps asin from giving NaN when a product of sines and cosines rounds to, say,
    // 1.0000000000000002.
    return std::asin(std::clamp(sine, -1.0, 1.0));
}

double PositiveAtan2(double y, double x) {
    const double a = std::atan2(y, x);
    // atan2's negative results get 2π added, e.g. -π/2 becomes 3π/2, so the result lies in [0,
    // 2π).
    return a < 0.0 ? a + kTwoPi : a;
}

// The galactic frame: declination of the north galactic pole, galactic
// longitude of the ascending node on the equator, and the right ascension
// offset (all J2000, to 0.01°).
constexpr double kGalacticPoleDeclination = 0.47350782606606157;     // 27.13°
constexpr double kGalacticNodeLongitude = 0.5749114556069321;        // 32.94°
constexpr double kGalacticRightAscensionOffset = 3.366041995396264;  // 192.86°

struct GalacticPole {
    double sine = std::sin(kGalacticPoleDeclination);
    double cosine = std::cos(kGalacticPoleDeclination);
};
// Built once at static initialisation, so the galactic conversion does not recompute the pole's
// sine and cosine on each call.
const GalacticPole kGalacticPole{};

}  // namespace

EquatorialAngles EclipticToEquatorial(double latitude, double longitude, double obliquity) {
    const double sb = std::sin(latitude), cb = std::cos(latitude);
    const double sl = std::sin(longitude), cl = std::cos(longitude);
    const double se = std::sin(obliquity), ce = std::cos(obliquity);
    return {SafeAsin(sb * ce + cb * se * sl), PositiveAtan2(cb * ce * sl - sb * se, cb * cl)};
}

EclipticAngles EquatorialToEcliptic(double declination, double rightAscension, double obliquity) {
    const double sd = std::sin(declination), cd = std::cos(declination);
    const double sa = std::sin(rightAscension), ca = std::cos(rightAscension);
    const double se = std::sin(obliquity), ce = std::cos(obliquity);
    return {SafeAsin(sd * ce - cd * se * sa), PositiveAtan2(cd * ce * sa + sd * se, cd * ca)};
}

HorizontalAngles EquatorialToHorizontal(double declination, double hourAngle, double sinLatitude,
                                        double cosLatitude) {
    const double sd = std::sin(declination), cd = std::cos(declination);
    const double sh = std::sin(hourAngle), ch = std::cos(hourAngle);
    return {SafeAsin(sinLatitude * sd + cosLatitude * cd * ch),
            PositiveAtan2(cd * sh, sinLatitude * cd * ch - cosLatitude * sd)};
}

// Takes the latitude's sine and cosine here; the other form lets callers converting many objects
// at one place pass them already computed.
HorizontalAngles EquatorialToHorizontal(double declination, double hourAngle, double latitude) {
    return EquatorialToHorizontal(declination, hourAngle, std::sin(latitude), std::cos(latitude));
}

LocalEquatorialAngles HorizontalToEquatorial(double altitude, double azimuth, double sinLatitude,
                                             double cosLatitude) {
    const double sh = std::sin(altitude), ch = std::cos(altitude);
    const double sa = std::sin(azimuth), ca = std::cos(azimuth);
    return {SafeAsin(sinLatitude * sh - cosLatitude * ch * ca),
            PositiveAtan2(ch * sa, cosLatitude * sh + sinLatitude * ch * ca)};
}

EquatorialAngles GalacticToEquatorial(double latitude, double longitude) {
    const double sb = std::sin(latitude), cb = std::cos(latitude);
    const double sl = std::sin(longitude - kGalacticNodeLongitude);
    const double cl = std::cos(longitude - kGalacticNodeLongitude);
    const double declination = SafeAsin(cb * kGalacticPole.cosine * sl + sb * kGalacticPole.sine);
    // The atan2 angle counts from the node, so the right ascension offset is added and
    // NormalizeAngle folds the sum, which can exceed 2π, back into [0, 2π).
    const double rightAscension = NormalizeAngle(
        std::atan2(cb * cl, sb * kGalacticPole.cosine - cb * kGalacticPole.sine * sl) +
        kGalacticRightAscensionOffset);
    return {declination, rightAscension};
}

}  // namespace vantor::astro
