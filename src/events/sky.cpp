#include "events/sky.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"
#include "solar/instant_context.h"

namespace vantor::events {

bool SearchContext::BuildAt(const SkyModel& sky, const Instant& at) {
    clock.SetZone(0.0);
    clock.SetJulianDay(at.julianDayUT);
    return solar::BuildInstantContext(context, clock, sky.site, &sun);
}

std::optional<ApparentTrack> ApparentTrack::Fit(const SkyModel& sky, const PlaceFunction& place,
                                                Window window, int degree) {
    SkyModel geocentric = sky;
    geocentric.corrections.ApplyTopocentric = false;
    geocentric.corrections.ApplyDiurnalAberration = false;
    const SkyModelInUse inUse(geocentric);

    ApparentTrack track;
    track.window_ = window;
    track.site_ = sky.site;
    track.topocentric_ = sky.corrections.ApplyTopocentric;
    const int n = degree + 1;
    std::vector<astro::Vector3> values(static_cast<size_t>(n));
    const double middle = 0.5 * (window.beginUT + window.endUT);
    const double half = 0.5 * (window.endUT - window.beginUT);
    SearchContext s;
    for (int k = 0; k < n; ++k) {
        const double x = std::cos(astro::kPi * (k + 0.5) / n);
        if (!s.BuildAt(geocentric, Instant::FromUT(middle + half * x))) return std::nullopt;
        const auto v = place(s);
        if (!v) return std::nullopt;
        values[static_cast<size_t>(k)] = *v;
        // The nutation terms of the sidereal time from the node nearest the
        // middle.
        if (k == n / 2) {
            track.trueObliquity_ = s.context.trueObliquity;
            track.nutationLongitude_ = s.context.nutationLongitude;
        }
    }
    track.coefficients_.assign(static_cast<size_t>(n), astro::Vector3{});
    for (int j = 0; j < n; ++j) {
        astro::Vector3 sum{};
        for (int k = 0; k < n; ++k) {
            sum += values[static_cast<size_t>(k)] * std::cos(astro::kPi * j * (k + 0.5) / n);
        }
        track.coefficients_[static_cast<size_t>(j)] = sum * (2.0 / n);
    }
    return track;
}

astro::Vector3 ApparentTrack::GeocentricAt(astro::JulianDay julianDayUT) const {
    // Clenshaw's recurrence.
    const double half = 0.5 * (window_.endUT - window_.beginUT);
    const double x = (julianDayUT - 0.5 * (window_.beginUT + window_.endUT)) / half;
    astro::Vector3 b1{}, b2{};
    for (size_t j = coefficients_.size() - 1; j >= 1; --j) {
        const astro::Vector3 b0 = coefficients_[j] + b1 * (2.0 * x) - b2;
        b2 = b1;
        b1 = b0;
    }
    return coefficients_[0] * 0.5 + b1 * x - b2;
}

TopocentricPlace ApparentTrack::PlaceAt(astro::JulianDay julianDayUT) const {
    const double theta = astro::LocalSiderealTime(julianDayUT, site_.longitude(), trueObliquity_,
                                                  nutationLongitude_);
    astro::Vector3 v = GeocentricAt(julianDayUT);
    if (topocentric_) v -= astro::ObserverGeocentricPosition(site_, theta);
    const astro::SphericalTriple s = astro::SphericalFromRectangular(v);
    const double hourAngle = std::remainder(theta - s.longitude, astro::kTwoPi);
    const astro::HorizontalAngles h = astro::EquatorialToHorizontal(
        s.latitude, hourAngle, site_.sinLatitude(), site_.cosLatitude());
    return {h.altitude, h.azimuth, hourAngle, s.r};
}

}  // namespace vantor::events
