// Rising, upper transit and setting of an object on one local civil day,
// with the azimuths of rising and setting, the altitude at transit and, for
// the Sun, the beginning and end of twilight; and the short text block the
// information windows and the calendar show.
//
// The horizon: the Sun and the Moon rise when the upper limb's apparent
// altitude is 0, that is when the limb's true altitude (centre plus the
// topocentric semidiameter) is minus the refraction at the horizon (about
// −34′ at 10 °C and 1010 mbar, so the Sun's centre at about −50′);
// planets and stars when their centre's apparent altitude is 0. Twilight
// is the Sun's centre, unrefracted, at the chosen depression (−12° unless
// said otherwise). Every crossing of the day is found (FindCrossings:
// probes 30 minutes apart plus the altitude's turning points), refined to
// 0.05 s and reported as the minute it rounds to; the day runs from
// 23:59:30 of the day before to 23:59:30, so that each rounded minute lies
// on exactly one day. The first rise and the first set of the day are kept.
//
// Accuracy: within 1 minute of DE431 (Swiss Ephemeris swe_rise_trans) for
// the Sun, planets and stars from the equator to ±70°, within 2 minutes
// for the Moon (tests/events/riseset_test.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "astro/time.h"
#include "catalog/deep_sky_record.h"
#include "catalog/star_record.h"
#include "events/search.h"
#include "events/sky.h"
#include "minor/orbit_record.h"
#include "minor/orbital_motion.h"
#include "solar/body_state.h"
#include "solar/series_format.h"

namespace vantor::events {

// A minute of the local day at or above this value: no such event that day.
inline constexpr uint16_t kNoEventMinute = 1440;

// The usual twilight depressions, in radians below the horizon.
inline constexpr double kCivilTwilight = 6.0 * 0.017453292519943295;
inline constexpr double kNauticalTwilight = 12.0 * 0.017453292519943295;
inline constexpr double kAstronomicalTwilight = 18.0 * 0.017453292519943295;

enum class RiseSetStatus {
    Normal,      // rises or sets (or both) on the day
    NeverSets,   // above the horizon the whole day
    NeverRises,  // below the horizon the whole day
};

// What the search of one day found. Minutes are of the local civil day in
// the zone of the civil time the search was given.
struct RiseSetEvents {
    bool withTwilight = false;
    uint16_t rise = kNoEventMinute;
    uint16_t transit = kNoEventMinute;
    uint16_t set = kNoEventMinute;
    uint16_t twilightBegin = kNoEventMinute;
    uint16_t twilightEnd = kNoEventMinute;
    double riseAzimuth = 0.0;  // radians from the south through the west
    double setAzimuth = 0.0;
    double transitAltitude = 0.0;  // apparent altitude of the horizon's point (upper limb for
                                   // the Sun and the Moon) at the transit, radians
    // The exact crossings.
    std::optional<Instant> riseAt, transitAt, setAt, twilightBeginAt, twilightEndAt;
    RiseSetStatus status = RiseSetStatus::NeverRises;
};

// The base of the family: owns the search and the text; each kind of object
// supplies its geocentric apparent place and its radius (0 for a point).
class RiseSet {
  public:
    virtual ~RiseSet() = default;

    // Searches the local civil day of `day` (its date and zone; the clock is
    // not read). Found, or why not.
    SearchStatus FindEvents(const astro::CivilTime& day, std::stop_token stop = {});

    const RiseSetEvents& events() const { return events_; }

    // The text block of the information windows (ESC b / ESC n codes).
    std::string EventText() const;

    // The object's geocentric apparent place for a search context.
    virtual std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const = 0;

  protected:
    // The object's place is fitted over `fitDays` days at a time (the day
    // searched and the following ones, which a table of consecutive days
    // then reuses) with a Chebyshev series of `fitDegree`. With a
    // `fitTolerance` (radians) the fit is checked between its nodes and its
    // degree raised until it holds: for objects whose motion is not known
    // beforehand.
    RiseSet(const SkyModel& sky, bool withTwilight, double radiusKm, int fitDegree, double fitDays,
            double fitTolerance = 0.0);

    SkyModel sky_;
    double twilightDepression_ = kNauticalTwilight;

  private:
    double radiusKm_ = 0.0;
    int fitDegree_ = 4;
    double fitDays_ = 1.0;
    double fitTolerance_ = 0.0;
    std::optional<ApparentTrack> track_;
    RiseSetEvents events_;
};

class RiseSetSonne : public RiseSet {
  public:
    explicit RiseSetSonne(const SkyModel& sky, double twilightDepression = kNauticalTwilight);
    std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const override;
};

class RiseSetMond : public RiseSet {
  public:
    explicit RiseSetMond(const SkyModel& sky);
    std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const override;
};

class RiseSetPlanet : public RiseSet {
  public:
    RiseSetPlanet(const SkyModel& sky, solar::PlanetIndex planet);
    std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const override;

  private:
    solar::PlanetIndex planet_;
};

class RiseSetStern : public RiseSet {
  public:
    RiseSetStern(const SkyModel& sky, const catalog::StarRecord& star);
    std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const override;

  private:
    catalog::StarRecord star_;
};

// An asteroid or comet of the orbit database, by its centre.
class RiseSetOrbit : public RiseSet {
  public:
    RiseSetOrbit(const SkyModel& sky, const minor::OrbitDataDisk& record,
                 const minor::PreparedOrbit& orbit);
    std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const override;

  private:
    minor::OrbitDataDisk record_;
    minor::PreparedOrbit orbit_;
};

// A galaxy, cluster or nebula of the deep-sky catalogue, by its centre: a
// fixed object, so only precession, nutation and aberration move it.
class RiseSetObjekt : public RiseSet {
  public:
    RiseSetObjekt(const SkyModel& sky, const catalog::DeepSkyRecord& object);
    std::optional<astro::Vector3> PlaceAt(const SearchContext& s) const override;

  private:
    catalog::DeepSkyRecord object_;
};

// The settings every rise-and-set search uses: the user's nutation and
// aberration, with the site at the surface, precession, refraction and
// light time always on.
SkyModel RiseSetSky(const astro::CorrectionSettings& user, const astro::Observer& site);

// The member of the family for an object: kinds 0 (Sun), 1 (planet), 2
// (minor body: its index in minor::gOrbitDatabase), 10 (Moon), 21 (star: its
// StarNumber, read from the catalogue), 30 (deep-sky object: its record
// number in the loaded catalogue); none for a kind whose records are
// not there (yet), a bad index, an unreadable star or elements that cannot
// be propagated.
std::unique_ptr<RiseSet> MakeRiseSet(const SkyModel& sky, const solar::ObjectRef& object);

// One day's events of an object, for the ephemeris table and the calendar:
// Found with the events, or why not (ObjectUnavailable for a kind without a
// member, ObserverNotPlaceable, Cancelled).
Search<RiseSetEvents> RiseSetTimes(const SkyModel& sky, const astro::CivilTime& day,
                                   const solar::ObjectRef& object, std::stop_token stop = {});

// The text block of an object for a day; empty for a kind without a member.
std::string RiseSetText(const SkyModel& sky, const astro::CivilTime& day,
                        const solar::ObjectRef& object);

// "HH:MM" of a minute of the day, or "--:--" for none.
std::string MinuteText(uint16_t minute);

}  // namespace vantor::events
