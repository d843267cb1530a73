/*
 * Builds and probes ApparentTrack. FitEach evaluates each place function through the full pipeline
 * at the Chebyshev nodes of the window, under a geocentric copy of the model, and turns the
 * samples into Chebyshev coefficients per coordinate. Fit wraps it for one place, and FitWithin
 * doubles the degree until a check between the nodes passes. GeocentricAt sums the series.
 * HorizonAt and PlaceAt rotate that vector to the site's horizon, and subtract the site when the
 * original model was topocentric. SearchContext::BuildAt supplies each pipeline evaluation.
 */
#include "events/sky.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"
#include "solar/instant_context.h"

namespace vantor::events {

bool SearchContext::BuildAt(const SkyModel& sky, const Instant& at) {
    // Zone 0 makes the clock's civil time equal the UT of the instant, so the context is built for
    // exactly at.julianDayUT.
    clock.SetZone(0.0);
    clock.SetJulianDay(at.julianDayUT);
    return solar::BuildInstantContext(context, clock, sky.site, &sun);
}

std::optional<ApparentTrack> ApparentTrack::Fit(const SkyModel& sky, const PlaceFunction& place,
                                                Window window, int degree) {
    // A span of one place goes through the shared fit; on success the vector holds exactly one
    // track.
    auto tracks = FitEach(sky, std::span(&place, 1), window, degree);
    if (!tracks) return std::nullopt;
    return std::move(tracks->front());
}

std::optional<std::vector<ApparentTrack>> ApparentTrack::FitEach(
    const SkyModel& sky, std::span<const PlaceFunction> places, Window window, int degree) {
    SkyModel geocentric = sky;
    geocentric.corrections.ApplyTopocentric = false;
    geocentric.corrections.ApplyDiurnalAberration = false;
    // The geocentric copy is in force on this thread until the function returns, so every pipeline
    // call below sees it. The track still keeps the original model's topocentric flag, so the
    // probes add the site themselves.
    const SkyModelInUse inUse(geocentric);

    ApparentTrack track;
    track.window_ = window;
    track.site_ = sky.site;
    track.topocentric_ = sky.corrections.ApplyTopocentric;
    // There are n = degree + 1 nodes, and values holds n samples per place, with place p's samples
    // at indices p·n to p·n + n − 1.
    const int n = degree + 1;
    const size_t m = places.size();
    std::vector<astro::Vector3> values(static_cast<size_t>(n) * m);
    const double middle = 0.5 * (window.beginUT + window.endUT);
    const double half = 0.5 * (window.endUT - window.beginUT);
    SearchContext s;
    for (int k = 0; k < n; ++k) {
        // Node k of n is x = cos(π(k+½)/n), mapped to middle + half·x; k runs from the end of the
        // window toward its beginning.
        const double x = std::cos(astro::kPi * (k + 0.5) / n);
        if (!s.BuildAt(geocentric, Instant::FromUT(middle + half * x))) return std::nullopt;
        for (size_t p = 0; p < m; ++p) {
            const auto v = places[p](s);
            if (!v) return std::nullopt;
            values[p * size_t(n) + size_t(k)] = *v;
        }
        // The nutation terms of the sidereal time from the node nearest the
        // middle.
        if (k == n / 2) {
            // For odd n, node n/2 sits exactly at the middle: n = 5 gives cos(π·2.5/5) = 0.
            track.trueObliquity_ = s.context.trueObliquity;
            track.nutationLongitude_ = s.context.nutationLongitude;
        }
    }
    // The sidereal time's rate from its values half a day either side of
    // the middle (its change of rate over a window is under 1e-12).
    const auto sidereal = [&](double t) {
        // This runs only after the loop, because it reads the nutation terms just stored in track.
        return astro::LocalSiderealTime(t, sky.site.longitude(), track.trueObliquity_,
                                        track.nutationLongitude_);
    };
    track.siderealAtMiddle_ = sidereal(middle);
    // Over one day the sidereal time advances by about 2π·1.0027 ≈ 6.300 rad. The difference wraps
    // to about 0.017 rad, remainder keeps it in [−π, π], and adding 2π restores the full daily
    // rate.
    track.siderealRate_ =
        astro::kTwoPi +
        std::remainder(sidereal(middle + 0.5) - sidereal(middle - 0.5), astro::kTwoPi);
    // Only its x and z are used: HorizonAt rotates it about the pole by the sidereal time.
    track.siteAtZero_ = astro::ObserverGeocentricPosition(sky.site, 0.0);
    // Each track starts as a copy of the shared settings and differs only in its coefficients.
    std::vector<ApparentTrack> tracks(m, track);
    for (size_t p = 0; p < m; ++p) {
        std::vector<astro::Vector3>& c = tracks[p].coefficients_;
        c.assign(static_cast<size_t>(n), astro::Vector3{});
        for (int j = 0; j < n; ++j) {
            astro::Vector3 sum{};
            for (int k = 0; k < n; ++k) {
                // This is the discrete cosine sum at the same nodes, c_j = (2/n)·Σ
                // f(x_k)·cos(πj(k+½)/n); GeocentricAt halves c_0 when it sums.
                sum += values[p * size_t(n) + size_t(k)] * std::cos(astro::kPi * j * (k + 0.5) / n);
            }
            c[static_cast<size_t>(j)] = sum * (2.0 / n);
        }
    }
    return tracks;
}

std::optional<ApparentTrack> ApparentTrack::FitWithin(const SkyModel& sky,
                                                      const PlaceFunction& place, Window window,
                                                      int degree, double tolerance) {
    SkyModel geocentric = sky;
    geocentric.corrections.ApplyTopocentric = false;
    geocentric.corrections.ApplyDiurnalAberration = false;
    const double middle = 0.5 * (window.beginUT + window.endUT);
    const double half = 0.5 * (window.endUT - window.beginUT);
    // The degree doubles each round: starting from 4 it tries 4, 8, 16, 32 and 64, and the
    // degree-64 fit is returned unchecked. A degree below 1 starts at 1.
    for (int n = std::max(degree, 1);; n *= 2) {
        auto track = Fit(sky, place, window, n);
        if (!track || n >= kMaxCheckedDegree) return track;
        // The error of a Chebyshev fit peaks between its nodes.
        const SkyModelInUse inUse(geocentric);
        SearchContext s;
        double worst = 0.0;
        for (int k = 0; k < n; ++k) {
            // These points lie halfway in angle between consecutive nodes of the degree-n fit,
            // which has n + 1 nodes: angles π(k+1)/(n+1) for k = 0 to n − 1.
            const double x = std::cos(astro::kPi * (k + 1.0) / (n + 1));
            const Instant at = Instant::FromUT(middle + half * x);
            if (!s.BuildAt(geocentric, at)) return std::nullopt;
            const auto v = place(s);
            if (!v) return std::nullopt;
            const astro::Vector3 fitted = track->GeocentricAt(at.julianDayUT);
            // This is the sine of the angle between the fitted and computed directions, so it does
            // not depend on their lengths.
            worst = std::max(worst, astro::Length(astro::Cross(fitted, *v)) /
                                        (astro::Length(fitted) * astro::Length(*v)));
        }
        // Otherwise the loop refits at twice the degree.
        if (worst <= tolerance) return track;
    }
}

astro::Vector3 ApparentTrack::GeocentricAt(astro::JulianDay julianDayUT) const {
    // Clenshaw's recurrence.
    const double half = 0.5 * (window_.endUT - window_.beginUT);
    // x maps the window onto [−1, 1]: its begin goes to −1, its middle to 0 and its end to 1.
    const double x = (julianDayUT - 0.5 * (window_.beginUT + window_.endUT)) / half;
    astro::Vector3 b1{}, b2{};
    // The loop computes b_j = c_j + 2x·b_{j+1} − b_{j+2} down to j = 1, and the sum is then c_0/2
    // + x·b_1 − b_2.
    for (size_t j = coefficients_.size() - 1; j >= 1; --j) {
        const astro::Vector3 b0 = coefficients_[j] + b1 * (2.0 * x) - b2;
        b2 = b1;
        b1 = b0;
    }
    return coefficients_[0] * 0.5 + b1 * x - b2;
}

HorizonPlace ApparentTrack::HorizonAt(astro::JulianDay julianDayUT) const {
    const double middle = 0.5 * (window_.beginUT + window_.endUT);
    // The sidereal time is taken as a straight line through the window's middle, so no full
    // sidereal time is computed per probe.
    const double theta = siderealAtMiddle_ + siderealRate_ * (julianDayUT - middle);
    const double c = std::cos(theta), s = std::sin(theta);
    astro::Vector3 v = GeocentricAt(julianDayUT);
    // The site is rotated about the pole by θ and subtracted, which moves the origin from the
    // Earth's centre to the site.
    if (topocentric_) v -= astro::Vector3{siteAtZero_.x * c, siteAtZero_.x * s, siteAtZero_.z};
    const double distance = astro::Length(v);
    // The zenith and the west point in the equatorial frame of date.
    const double up = site_.cosLatitude() * (v.x * c + v.y * s) + site_.sinLatitude() * v.z;
    const double west = v.x * s - v.y * c;
    // The clamp keeps a rounding just beyond ±1 from reaching asin.
    return {std::asin(std::clamp(up / distance, -1.0, 1.0)), west / distance, distance};
}

TopocentricPlace ApparentTrack::PlaceAt(astro::JulianDay julianDayUT) const {
    // Unlike HorizonAt, this uses the full sidereal time at the instant, with the nutation terms
    // fixed at the window's middle.
    const double theta = astro::LocalSiderealTime(julianDayUT, site_.longitude(), trueObliquity_,
                                                  nutationLongitude_);
    astro::Vector3 v = GeocentricAt(julianDayUT);
    if (topocentric_) v -= astro::ObserverGeocentricPosition(site_, theta);
    const astro::SphericalTriple s = astro::SphericalFromRectangular(v);
    // remainder puts the hour angle within [−π, π].
    const double hourAngle = std::remainder(theta - s.longitude, astro::kTwoPi);
    const astro::HorizontalAngles h = astro::EquatorialToHorizontal(
        s.latitude, hourAngle, site_.sinLatitude(), site_.cosLatitude());
    return {h.altitude, h.azimuth, hourAngle, s.r};
}

}  // namespace vantor::events
