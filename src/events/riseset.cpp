#include "events/riseset.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "astro/constants.h"
#include "catalog/catalogue.h"
#include "catalog/star_position.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "solar/physical_data.h"
#include "solar/positions.h"

namespace vantor::events {
namespace {

// Probes of the altitude. Its turning points are the culminations, about
// 12 h apart (11.6 h at the least for the Moon), so 30 minutes keeps every
// pair of crossings and costs little on a fitted track.
constexpr double kProbeStepDays = 30.0 / 1440.0;

// The track covers the day and an hour either side, so that the probes
// before and after the day stay on the fit.
constexpr double kTrackMarginDays = 1.0 / 24.0;

// Stars are placed this far away: their parallax is no concern here.
constexpr double kStarDistanceAu = 1e9;

// Half a minute, by which the day is shifted so that it holds exactly the
// crossings whose rounded minute falls on it.
constexpr double kHalfMinuteDays = 0.5 / 1440.0;

astro::Vector3 PlaceVector(const solar::BodyState& s, double distance) {
    return astro::RectangularFromSpherical({distance, s.declination, s.rightAscension});
}

double RadiusOf(solar::BodyId body) {
    const auto figure = solar::BodyRadius(body);
    return figure ? figure->equatorialRadiusKm : 0.0;
}

uint16_t MinuteOfDay(const Instant& at, astro::JulianDay dayStart) {
    return static_cast<uint16_t>(std::lround((at.julianDayUT - dayStart) * 1440.0));
}

}  // namespace

RiseSet::RiseSet(const SkyModel& sky, bool withTwilight, double radiusKm, int fitDegree,
                 double fitDays)
    : sky_(sky), radiusKm_(radiusKm), fitDegree_(fitDegree), fitDays_(fitDays) {
    events_.withTwilight = withTwilight;
}

SearchStatus RiseSet::FindEvents(const astro::CivilTime& day, std::stop_token stop) {
    const bool withTwilight = events_.withTwilight;
    events_ = RiseSetEvents{};
    events_.withTwilight = withTwilight;

    const astro::JulianDay dayStart =
        astro::JulianDayFromCalendar(int(day.day()), int(day.month()), day.year(), 0.0, day.zone());
    const Window window{dayStart - kHalfMinuteDays, dayStart + 1.0 - kHalfMinuteDays};
    const Window needed{window.beginUT - kTrackMarginDays, window.endUT + kTrackMarginDays};
    if (!track_ || !track_->Covers(needed)) {
        const Window fitted{needed.beginUT, needed.beginUT + fitDays_ + 2.0 * kTrackMarginDays};
        const PlaceFunction place = [this](const SearchContext& s) { return PlaceAt(s); };
        track_ = ApparentTrack::Fit(sky_, place, fitted, fitDegree_);
        if (!track_) return SearchStatus::ObserverNotPlaceable;
    }
    const ApparentTrack* track = &*track_;

    const bool refraction = sky_.corrections.ApplyRefraction;
    const double temperature = sky_.site.temperature(), pressure = sky_.site.pressure();
    // The true altitude of the horizon's point when its apparent altitude is 0.
    const double horizon = refraction ? -astro::Refraction(0.0, temperature, pressure) : 0.0;
    const double radius = radiusKm_ / astro::kAstronomicalUnitKm;
    const auto limbAltitude = [&](const TopocentricPlace& p) {
        return p.trueAltitude + (radius > 0.0 ? std::asin(radius / p.distance) : 0.0);
    };
    const QuantityOfTime aboveHorizon{
        [&](const Instant& t) { return limbAltitude(track->PlaceAt(t.julianDayUT)) - horizon; },
        kProbeStepDays};
    const auto crossings = FindCrossings(aboveHorizon, window, stop);
    if (crossings.status == SearchStatus::Cancelled) return SearchStatus::Cancelled;
    for (const Crossing& c : crossings.value) {
        const TopocentricPlace p = track->PlaceAt(c.at.julianDayUT);
        if (c.rising && !events_.riseAt) {
            events_.riseAt = c.at;
            events_.rise = MinuteOfDay(c.at, dayStart);
            events_.riseAzimuth = p.azimuth;
        } else if (!c.rising && !events_.setAt) {
            events_.setAt = c.at;
            events_.set = MinuteOfDay(c.at, dayStart);
            events_.setAzimuth = p.azimuth;
        }
    }

    // Upper transit: the hour angle passes 0, where its sine turns positive.
    // The sine turns at ±90°, 12 h apart, so 2-hour probes keep every zero.
    const QuantityOfTime hourAngle{
        [&](const Instant& t) { return std::sin(track->PlaceAt(t.julianDayUT).hourAngle); },
        2.0 / 24.0};
    const auto transits = FindCrossings(hourAngle, window, stop);
    if (transits.status == SearchStatus::Cancelled) return SearchStatus::Cancelled;
    for (const Crossing& c : transits.value) {
        if (!c.rising) continue;
        const double altitude = limbAltitude(track->PlaceAt(c.at.julianDayUT));
        events_.transitAt = c.at;
        events_.transit = MinuteOfDay(c.at, dayStart);
        events_.transitAltitude =
            refraction ? astro::ApparentAltitude(altitude, temperature, pressure) : altitude;
        break;
    }

    if (withTwilight) {
        const double depression = twilightDepression_;
        const QuantityOfTime twilight{[&](const Instant& t) {
                                          return track->PlaceAt(t.julianDayUT).trueAltitude +
                                                 depression;
                                      },
                                      kProbeStepDays};
        const auto twilights = FindCrossings(twilight, window, stop);
        if (twilights.status == SearchStatus::Cancelled) return SearchStatus::Cancelled;
        for (const Crossing& c : twilights.value) {
            if (c.rising && !events_.twilightBeginAt) {
                events_.twilightBeginAt = c.at;
                events_.twilightBegin = MinuteOfDay(c.at, dayStart);
            } else if (!c.rising && !events_.twilightEndAt) {
                events_.twilightEndAt = c.at;
                events_.twilightEnd = MinuteOfDay(c.at, dayStart);
            }
        }
    }

    if (events_.riseAt || events_.setAt) {
        events_.status = RiseSetStatus::Normal;
    } else {
        // No crossing all day: the side of the horizon at any moment is the
        // day's.
        events_.status = aboveHorizon.value(Instant::FromUT(window.beginUT)) > 0.0
                             ? RiseSetStatus::NeverSets
                             : RiseSetStatus::NeverRises;
    }
    return SearchStatus::Found;
}

std::string MinuteText(uint16_t minute) {
    if (minute >= kNoEventMinute) return "--:--";
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(minute / 60), unsigned(minute % 60));
    return text;
}

std::string RiseSet::EventText() const {
    using shell::CatalogueText;
    const RiseSetEvents& e = events_;
    std::string out;
    const auto label = [&](shell::MessageNumber n) { out += "\33b" + CatalogueText(n) + "\33n "; };
    const auto timeOrNone = [&](uint16_t minute) { out += MinuteText(minute) + "\n"; };
    const auto timeWithAngle = [&](uint16_t minute, shell::MessageNumber angleLabel,
                                   const std::string& angle) {
        char text[64];
        std::snprintf(text, sizeof text, "%13s", angle.c_str());
        out += MinuteText(minute) + "   \33b" + CatalogueText(angleLabel) + "\33n " + text + "\n";
    };
    const bool transitShown = e.transit < kNoEventMinute && e.transitAltitude > 0.0;
    if (e.rise >= kNoEventMinute && e.set >= kNoEventMinute) {
        const bool up = e.status == RiseSetStatus::NeverSets;
        out += "\33b" + CatalogueText(up ? shell::kMsgNeverSets : shell::kMsgNeverRises) + "\33n\n";
        if (e.withTwilight) {
            label(shell::kMsgTwilightBegins);
            timeOrNone(e.twilightBegin);
        }
        if (transitShown) {
            label(shell::kMsgTransit);
            out += MinuteText(e.transit) + "   \33b" + CatalogueText(shell::kMsgTransitAltitude) +
                   "\33n " + astro::FormatDegrees(e.transitAltitude) + "\n";
        }
        if (e.withTwilight) {
            label(shell::kMsgTwilightEnds);
            timeOrNone(e.twilightEnd);
        }
        out += "\n";
        return out;
    }
    const bool fromNorth = astro::gDisplay.AzimuthFromNorth;
    if (e.withTwilight) {
        label(shell::kMsgTwilightBegins);
        timeOrNone(e.twilightBegin);
    }
    label(shell::kMsgRise);
    if (e.rise >= kNoEventMinute) {
        timeOrNone(e.rise);
    } else {
        timeWithAngle(e.rise, shell::kMsgRiseSetAzimuth,
                      astro::FormatDegrees(astro::DisplayAzimuth(e.riseAzimuth, fromNorth)));
    }
    label(shell::kMsgTransit);
    if (transitShown) {
        timeWithAngle(e.transit, shell::kMsgTransitAltitude,
                      astro::FormatDegrees(e.transitAltitude));
    } else {
        timeOrNone(kNoEventMinute);
    }
    label(shell::kMsgSet);
    if (e.set >= kNoEventMinute) {
        timeOrNone(e.set);
    } else {
        timeWithAngle(e.set, shell::kMsgRiseSetAzimuth,
                      astro::FormatDegrees(astro::DisplayAzimuth(e.setAzimuth, fromNorth)));
    }
    if (e.withTwilight) {
        label(shell::kMsgTwilightEnds);
        timeOrNone(e.twilightEnd);
    }
    out += "\n";
    return out;
}

// --- The family --------------------------------------------------------------

RiseSetSonne::RiseSetSonne(const SkyModel& sky, double twilightDepression)
    // The Sun's place over eight days: degree 12 follows the nutation's
    // short terms (9 and 14 days, 0.2″) to under 0.01″.
    : RiseSet(sky, true, RadiusOf(solar::kSun), 12, 8.0) {
    twilightDepression_ = twilightDepression;
}

std::optional<astro::Vector3> RiseSetSonne::PlaceAt(const SearchContext& s) const {
    return PlaceVector(s.sun, s.sun.distance);
}

RiseSetMond::RiseSetMond(const SkyModel& sky)
    // The Moon moves 13° a day with a 27-day period and the short terms of
    // the lunar series; degree 8 over 26 h leaves under 0.01″.
    : RiseSet(sky, false, RadiusOf(solar::kMoon), 8, 1.0) {}

std::optional<astro::Vector3> RiseSetMond::PlaceAt(const SearchContext& s) const {
    solar::BodyState moon;
    if (!solar::ComputeMoon(moon, s.context)) return std::nullopt;
    return PlaceVector(moon, moon.distance);
}

RiseSetPlanet::RiseSetPlanet(const SkyModel& sky, solar::PlanetIndex planet)
    // Eight days: the planets turn slowly, Mercury fastest (2°/day).
    : RiseSet(sky, false, 0.0, 12, 8.0), planet_(planet) {}

std::optional<astro::Vector3> RiseSetPlanet::PlaceAt(const SearchContext& s) const {
    solar::BodyState body;
    if (!solar::ComputePlanet(body, planet_, s.context)) return std::nullopt;
    return PlaceVector(body, body.distance);
}

RiseSetStern::RiseSetStern(const SkyModel& sky, const catalog::StarRecord& star)
    : RiseSet(sky, false, 0.0, 4, 8.0), star_(star) {}

std::optional<astro::Vector3> RiseSetStern::PlaceAt(const SearchContext& s) const {
    solar::BodyState body;
    body.context = &s.context;
    catalog::StarToBodyState(body, star_);
    return PlaceVector(body, kStarDistanceAu);
}

// --- The kinds ---------------------------------------------------------------

namespace {

using Maker = std::unique_ptr<RiseSet> (*)(const SkyModel&, int index);

std::unique_ptr<RiseSet> MakeSonne(const SkyModel& sky, int) {
    return std::make_unique<RiseSetSonne>(sky);
}
std::unique_ptr<RiseSet> MakeMond(const SkyModel& sky, int) {
    return std::make_unique<RiseSetMond>(sky);
}
std::unique_ptr<RiseSet> MakePlanet(const SkyModel& sky, int index) {
    if (index < 0 || index >= solar::kPlanetCount || index == 2) return nullptr;
    return std::make_unique<RiseSetPlanet>(sky, static_cast<solar::PlanetIndex>(index));
}
std::unique_ptr<RiseSet> MakeStern(const SkyModel& sky, int index) {
    if (index <= 0) return nullptr;
    const auto record = catalog::ReadStarRecord(static_cast<catalog::StarNumber>(index));
    if (!record) return nullptr;
    return std::make_unique<RiseSetStern>(sky, *record);
}

struct RiseSetKind {
    solar::ObjectKind kind;
    Maker make;  // null: the kind's records are not there yet
};

// Every kind that has a rise and a set, with the member of the family that
// searches it.
constexpr RiseSetKind kRiseSetKinds[] = {
    {solar::ObjectKind::Sun, MakeSonne},     {solar::ObjectKind::Planet, MakePlanet},
    {solar::ObjectKind::MinorBody, nullptr},  // RiseSetOrbit: with the orbit database
    {solar::ObjectKind::Moon, MakeMond},     {solar::ObjectKind::Star, MakeStern},
    {solar::ObjectKind::DeepSky, nullptr},  // RiseSetObjekt: with the deep-sky catalogue
};

}  // namespace

SkyModel RiseSetSky(const astro::CorrectionSettings& user, const astro::Observer& site) {
    SkyModel sky;
    sky.corrections = user;
    sky.corrections.ApplyTopocentric = true;
    sky.corrections.ApplyPrecession = true;
    sky.corrections.ApplyRefraction = true;
    sky.corrections.ApplyLightTime = true;
    sky.corrections.ApplyProperMotion = true;
    sky.site = site;
    sky.body = solar::kObserverOnEarth;
    return sky;
}

std::unique_ptr<RiseSet> MakeRiseSet(const SkyModel& sky, const solar::ObjectRef& object) {
    for (const RiseSetKind& k : kRiseSetKinds) {
        if (k.kind == object.kind) return k.make ? k.make(sky, object.index) : nullptr;
    }
    return nullptr;
}

Search<RiseSetEvents> RiseSetTimes(const SkyModel& sky, const astro::CivilTime& day,
                                   const solar::ObjectRef& object, std::stop_token stop) {
    const auto search = MakeRiseSet(sky, object);
    if (!search) return {SearchStatus::ObjectUnavailable, {}};
    const SearchStatus status = search->FindEvents(day, stop);
    return {status, status == SearchStatus::Found ? search->events() : RiseSetEvents{}};
}

std::string RiseSetText(const SkyModel& sky, const astro::CivilTime& day,
                        const solar::ObjectRef& object) {
    const auto search = MakeRiseSet(sky, object);
    if (!search || search->FindEvents(day) != SearchStatus::Found) return {};
    return search->EventText();
}

}  // namespace vantor::events
