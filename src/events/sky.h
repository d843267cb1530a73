// What a search computes with, and how it follows an object across the sky
// cheaply.
// - SkyModel: a search's own copy of the correction settings, the site and
//   the body the observer stands on. The user's settings (astro::gCorrections,
//   solar::gObserverBody) are never switched: SkyModelInUse puts the copy in
//   place for the calling thread only, so a search may run beside a redraw.
// - ApparentTrack: an object's geocentric apparent place (equatorial of
//   date) fitted over a window by a Chebyshev series per coordinate from a
//   handful of full pipeline evaluations. Between them a probe costs a few
//   multiplications; the site's parallax, the sidereal time and the horizon
//   are applied exactly at each probe.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "astro/instant_context.h"
#include "astro/observer.h"
#include "astro/settings.h"
#include "events/search.h"
#include "solar/body_state.h"
#include "solar/state.h"

namespace vantor::events {

struct SkyModel {
    astro::CorrectionSettings corrections;  // copied, never astro::gCorrections itself
    astro::Observer site;
    solar::ObserverBody body = solar::kObserverOnEarth;
};

// The model's settings and body for the pipelines on this thread while it
// lives.
class SkyModelInUse {
  public:
    explicit SkyModelInUse(const SkyModel& sky) : corrections_(sky.corrections), body_(sky.body) {}

  private:
    astro::CorrectionsForThisThread corrections_;
    solar::ObserverBodyForThisThread body_;
};

// The instant context of a search at an instant, with its own clock (zone
// 0), site and the Sun's record of the same computation; BuildAt returns
// false when the observer cannot be placed.
struct SearchContext {
    astro::CivilTime clock;
    astro::InstantContext context;
    solar::BodyState sun;
    bool BuildAt(const SkyModel& sky, const Instant& at);
};

// An object's geocentric apparent place for a search context: equatorial
// of date, AU (stars far away, at their direction). None when the object
// cannot be placed.
using PlaceFunction = std::function<std::optional<astro::Vector3>(const SearchContext&)>;

// Where an object stands for the site at an instant: true (unrefracted)
// altitude of its centre, azimuth from the south through the west, hour
// angle and distance from the site (AU).
struct TopocentricPlace {
    double trueAltitude = 0.0;
    double azimuth = 0.0;
    double hourAngle = 0.0;  // (−π, π]
    double distance = 0.0;
};

// The cheap probe of the searches, from vectors alone: the true altitude of
// the centre, the object's offset west of the meridian (the sine of its hour
// angle times the cosine of its declination, which turns positive at the
// upper transit) and its distance from the site (AU).
struct HorizonPlace {
    double trueAltitude = 0.0;
    double west = 0.0;
    double distance = 0.0;
};

class ApparentTrack {
  public:
    // Fits the place over the window with `degree` + 1 pipeline evaluations
    // under the model's settings (topocentric and diurnal aberration off: the
    // probes add the site). None when the object cannot be placed.
    static std::optional<ApparentTrack> Fit(const SkyModel& sky, const PlaceFunction& place,
                                            Window window, int degree);
    // Several objects fitted from the same pipeline evaluations (the Sun
    // and the Moon of an eclipse), one track each, in order.
    static std::optional<std::vector<ApparentTrack>> FitEach(const SkyModel& sky,
                                                             std::span<const PlaceFunction> places,
                                                             Window window, int degree);
    // The same, checked halfway between the nodes against the pipeline and
    // refitted at twice the degree (up to kMaxCheckedDegree) until the
    // direction agrees within `tolerance` radians there.
    static std::optional<ApparentTrack> FitWithin(const SkyModel& sky, const PlaceFunction& place,
                                                  Window window, int degree, double tolerance);
    static constexpr int kMaxCheckedDegree = 64;

    astro::Vector3 GeocentricAt(astro::JulianDay julianDayUT) const;
    // Whether the fit covers a window.
    bool Covers(const Window& w) const {
        return w.beginUT >= window_.beginUT && w.endUT <= window_.endUT;
    }
    TopocentricPlace PlaceAt(astro::JulianDay julianDayUT) const;
    HorizonPlace HorizonAt(astro::JulianDay julianDayUT) const;
    // The nutation terms of the sidereal time, from the window's middle.
    double TrueObliquity() const { return trueObliquity_; }
    double NutationLongitude() const { return nutationLongitude_; }

  private:
    Window window_;
    std::vector<astro::Vector3> coefficients_;
    astro::Observer site_;
    bool topocentric_ = true;
    // The nutation terms of the sidereal time, from the window's middle:
    // over a day they change the clock by under a millisecond.
    double trueObliquity_ = 0.0;
    double nutationLongitude_ = 0.0;
    // The local apparent sidereal time is linear in UT over the window:
    // its value at the window's middle and its rate (radians per day).
    double siderealAtMiddle_ = 0.0;
    double siderealRate_ = 0.0;
    astro::Vector3 siteAtZero_;  // the site's geocentric vector at sidereal time 0, AU
};

}  // namespace vantor::events
