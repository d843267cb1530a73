#include "events/riseset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "astro/angles.h"
#include "astro/constants.h"
#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "catalog/star_position.h"
#include "minor/pipeline.h"
#include "minor/state.h"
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
                 double fitDays, double fitTolerance)
    : sky_(sky),
      radiusKm_(radiusKm),
      fitDegree_(fitDegree),
      fitDays_(fitDays),
      fitTolerance_(fitTolerance) {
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
        track_ = fitTolerance_ > 0.0
                     ? ApparentTrack::FitWithin(sky_, place, fitted, fitDegree_, fitTolerance_)
                     : ApparentTrack::Fit(sky_, place, fitted, fitDegree_);
        if (!track_) return SearchStatus::ObserverNotPlaceable;
    }
    const ApparentTrack* track = &*track_;

    const bool refraction = sky_.corrections.ApplyRefraction;
    const double temperature = sky_.site.temperature(), pressure = sky_.site.pressure();
    // The true altitude of the horizon's point when its apparent altitude is 0.
    const double horizon = refraction ? -astro::Refraction(0.0, temperature, pressure) : 0.0;
    const double radius = radiusKm_ / astro::kAstronomicalUnitKm;
    const double depression = twilightDepression_;
    const auto limbAltitude = [radius](double trueAltitude, double distance) {
        return trueAltitude + (radius > 0.0 ? std::asin(radius / distance) : 0.0);
    };
    // The three quantities of the day: the horizon's point above the
    // horizon, the Sun's centre above the twilight depression, and the
    // offset west of the meridian.
    const auto aboveHorizon = [&](const HorizonPlace& h) {
        return limbAltitude(h.trueAltitude, h.distance) - horizon;
    };
    const auto aboveTwilight = [&](const HorizonPlace& h) { return h.trueAltitude + depression; };
    const auto at = [track](const Instant& t) { return track->HorizonAt(t.julianDayUT); };

    // One sampling of the place for all three, 30 minutes apart from two
    // probes before the day to two after it, with the altitude's turning
    // points between them (its culminations, about 12 h apart, 11.6 h at
    // the least for the Moon): between two neighbours the altitude, and the
    // quantities that follow it, are monotonic, so no pair of crossings is
    // missed, however brief.
    struct Probe {
        double t;
        HorizonPlace place;
    };
    std::vector<Probe> probes;
    {
        const double begin = window.beginUT - 2.0 * kProbeStepDays;
        const double end = window.endUT + 2.0 * kProbeStepDays;
        const auto count = static_cast<size_t>(std::ceil((end - begin) / kProbeStepDays));
        probes.reserve(count + 8);
        std::vector<Probe> grid(count + 1);
        for (size_t i = 0; i <= count; ++i) {
            if (stop.stop_requested()) return SearchStatus::Cancelled;
            const double t = begin + (end - begin) * double(i) / double(count);
            grid[i] = {t, track->HorizonAt(t)};
        }
        const auto altitude = [&](const Instant& t) { return at(t).trueAltitude; };
        probes.push_back(grid.front());
        for (size_t i = 1; i + 1 < grid.size(); ++i) {
            const double a = grid[i - 1].place.trueAltitude, b = grid[i].place.trueAltitude,
                         c = grid[i + 1].place.trueAltitude;
            const bool maximum = b > a && b >= c;
            const bool minimum = b < a && b <= c;
            if (maximum || minimum) {
                const double t = FindTurningPoint(altitude, grid[i - 1].t, grid[i + 1].t, maximum,
                                                  kSplitTolerance)
                                     .t;
                const Probe turn{t, track->HorizonAt(t)};
                if (t < grid[i].t) probes.push_back(turn);
                probes.push_back(grid[i]);
                if (t >= grid[i].t) probes.push_back(turn);
            } else {
                probes.push_back(grid[i]);
            }
        }
        probes.push_back(grid.back());
    }
    std::vector<Sample> points(probes.size());
    const auto crossingsOf = [&](auto quantity) {
        for (size_t i = 0; i < probes.size(); ++i) {
            points[i] = {probes[i].t, quantity(probes[i].place)};
        }
        return CrossingsBetween([&](const Instant& t) { return quantity(at(t)); }, points, window);
    };

    const auto crossings = crossingsOf(aboveHorizon);
    if (crossings.status == SearchStatus::NotConverged) return SearchStatus::NotConverged;
    for (const Crossing& c : crossings.value) {
        if (c.rising && !events_.riseAt) {
            events_.riseAt = c.at;
            events_.rise = MinuteOfDay(c.at, dayStart);
            events_.riseAzimuth = track->PlaceAt(c.at.julianDayUT).azimuth;
        } else if (!c.rising && !events_.setAt) {
            events_.setAt = c.at;
            events_.set = MinuteOfDay(c.at, dayStart);
            events_.setAzimuth = track->PlaceAt(c.at.julianDayUT).azimuth;
        }
    }

    // Upper transit: the offset west of the meridian turns positive. Beyond
    // 0.01 AU nothing crosses the sky faster than the sky turns (that would
    // take 75 km/s across the line of sight), so the hour angle only grows
    // and the probes bracket every transit alone; a body nearer than that
    // is searched with the offset's own turning points.
    double nearest = INFINITY;
    for (const Probe& p : probes) nearest = std::min(nearest, p.place.distance);
    const auto west = [&](const Instant& t) { return at(t).west; };
    const auto transits = nearest > 0.01 ? crossingsOf([](const HorizonPlace& h) { return h.west; })
                                         : FindCrossings({west, kProbeStepDays}, window, stop);
    if (transits.status == SearchStatus::Cancelled) return SearchStatus::Cancelled;
    if (transits.status == SearchStatus::NotConverged) return SearchStatus::NotConverged;
    for (const Crossing& c : transits.value) {
        if (!c.rising) continue;
        const TopocentricPlace p = track->PlaceAt(c.at.julianDayUT);
        const double altitude = limbAltitude(p.trueAltitude, p.distance);
        events_.transitAt = c.at;
        events_.transit = MinuteOfDay(c.at, dayStart);
        events_.transitAltitude =
            refraction ? astro::ApparentAltitude(altitude, temperature, pressure) : altitude;
        break;
    }

    if (withTwilight) {
        const auto twilights = crossingsOf(aboveTwilight);
        if (twilights.status == SearchStatus::NotConverged) return SearchStatus::NotConverged;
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
        events_.status = aboveHorizon(track->HorizonAt(window.beginUT)) > 0.0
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
    // The Sun's place over a month: degree 24 follows the Earth's monthly
    // swing about the barycentre with the Moon (6″) and the nutation's short
    // terms (9 and 14 days, 0.2″) to under 0.01″, with one full evaluation a
    // day and a third to spare (tests/events/riseset_test.cpp).
    : RiseSet(sky, true, RadiusOf(solar::kSun), 24, 32.0) {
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

RiseSetOrbit::RiseSetOrbit(const SkyModel& sky, const minor::OrbitDataDisk& record,
                           const minor::PreparedOrbit& orbit)
    // A day at a time, checked: a comet near a small perihelion or an
    // asteroid passing the Earth turns faster than any planet, and how fast
    // is known only from its elements. 0.1″ keeps the crossings within a
    // fraction of a second.
    : RiseSet(sky, false, 0.0, 8, 1.0, 0.1 / astro::kArcsecondsPerRadian),
      record_(record),
      orbit_(orbit) {}

std::optional<astro::Vector3> RiseSetOrbit::PlaceAt(const SearchContext& s) const {
    solar::BodyState body;
    if (!minor::ComputeOrbitBody(body, record_, orbit_, s.context)) return std::nullopt;
    return PlaceVector(body, body.distance);
}

RiseSetObjekt::RiseSetObjekt(const SkyModel& sky, const catalog::DeepSkyRecord& object)
    : RiseSet(sky, false, 0.0, 4, 8.0), object_(object) {}

std::optional<astro::Vector3> RiseSetObjekt::PlaceAt(const SearchContext& s) const {
    solar::BodyState body;
    body.context = &s.context;
    catalog::DeepSkyToBodyState(body, object_);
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
std::unique_ptr<RiseSet> MakeOrbit(const SkyModel& sky, int index) {
    const auto& records = minor::gOrbitDatabase.records;
    if (index < 0 || size_t(index) >= records.size()) return nullptr;
    const minor::OrbitDataDisk& record = records[size_t(index)];
    const auto orbit = minor::PreparedOrbit::Prepare(record);
    if (!orbit) return nullptr;
    return std::make_unique<RiseSetOrbit>(sky, record, *orbit);
}
std::unique_ptr<RiseSet> MakeStern(const SkyModel& sky, int index) {
    if (index <= 0) return nullptr;
    const auto record = catalog::ReadStarRecord(static_cast<catalog::StarNumber>(index));
    if (!record) return nullptr;
    return std::make_unique<RiseSetStern>(sky, *record);
}

std::unique_ptr<RiseSet> MakeObjekt(const SkyModel& sky, int index) {
    const catalog::DeepSkyRecord* record = catalog::DeepSkyRecordAt(index);
    if (!record) return nullptr;
    return std::make_unique<RiseSetObjekt>(sky, *record);
}

struct RiseSetKind {
    solar::ObjectKind kind;
    Maker make;  // null: the kind's records are not there yet
};

// Every kind that has a rise and a set, with the member of the family that
// searches it.
constexpr RiseSetKind kRiseSetKinds[] = {
    {solar::ObjectKind::Sun, MakeSonne},
    {solar::ObjectKind::Planet, MakePlanet},
    {solar::ObjectKind::MinorBody, MakeOrbit},
    {solar::ObjectKind::Moon, MakeMond},
    {solar::ObjectKind::Star, MakeStern},
    {solar::ObjectKind::DeepSky, MakeObjekt},  // by record number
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
