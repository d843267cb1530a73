// The calendar of events: the beginnings of the seasons, the four principal
// phases of the Moon with the eclipse that may go with a new or full moon,
// and the meteor showers' maxima; for one day, a month or a year, and the
// day page of the calendar window.
//
// Quantities: the seasons begin when the Sun's apparent geocentric
// longitude (light time, aberration, nutation; equinox of date) passes a
// multiple of 90°; a phase when the Moon's apparent longitude less the
// Sun's does. Every series argument is TT; results are UT instants, shown
// in the zone of the civil time given, rounded to the minute. A day holds
// the events whose rounded minute falls on it (00:00 - 30 s to 24:00 -
// 30 s), as in the rise-and-set search.
//
// Accuracy: within a minute of DE431 (Swiss Ephemeris) for 2000-2050
// (tests/events/calendar_test.cpp).
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "astro/observer.h"
#include "astro/time.h"
#include "events/search.h"
#include "events/sky.h"

namespace vantor::events {

enum class SeasonCode {
    None = 0,
    MarchEquinox = 1,
    JuneSolstice = 2,
    SeptemberEquinox = 3,
    DecemberSolstice = 4
};
// This order is the program's: last quarter before full moon.
enum class PhaseCode { None = 0, NewMoon = 1, FirstQuarter = 2, LastQuarter = 3, FullMoon = 4 };

// An eclipse that goes with a new or full moon: its kind, its type code
// (the solar codes 1..5 of eclipses.h, or the lunar codes 1..4) and its
// first and last contacts (the penumbra with the Earth, or the Moon with the
// penumbra).
struct EclipseReport {
    bool solar = false;
    unsigned type = 0;
    Instant begin;
    Instant end;
};

struct CalendarEvent {
    enum class Kind { Season, Phase, Meteor };
    Kind kind = Kind::Season;
    int code = 0;  // SeasonCode, PhaseCode, or the meteor shower's index
    Instant at;    // meteors: local noon of the day of maximum
    std::optional<EclipseReport> eclipse;
};

// The geocentric apparent sky of the calendar: precession, nutation, light
// time and annual aberration; no site.
SkyModel CalendarSky();

// Apparent geocentric ecliptic longitudes of date, radians in [0, 2π).
double ApparentSunLongitude(const SkyModel& sky, const Instant& at);
// The Moon's apparent longitude less the Sun's, [0, 2π): 0 new, π full.
double MoonElongation(const SkyModel& sky, const Instant& at);
// The Moon's apparent geocentric ecliptic latitude.
double MoonLatitude(const SkyModel& sky, const Instant& at);

// The seasons and phases (with their eclipses) within a window, in time order.
Search<std::vector<CalendarEvent>> SeasonsIn(Window window, std::stop_token stop = {});
Search<std::vector<CalendarEvent>> LunarPhasesIn(Window window, bool withEclipses = true,
                                                 std::stop_token stop = {});

// A lunar phase predicted from the mean phase and its largest periodic
// terms (Meeus, Astronomical Algorithms, 2nd ed., ch. 49), within a few
// minutes of the true one, with the Moon's mean argument of latitude F
// then: no eclipse goes with a new or full moon when |sin F| > 0.36
// (Meeus, ch. 54).
struct PredictedPhase {
    double julianDayTT = 0.0;
    double argumentOfLatitude = 0.0;  // radians
};
// Quarter q (0 new moon, 1 first quarter, 2 full moon, 3 last quarter) of
// lunation k (k = 0: the new moon of 2000-01-06).
PredictedPhase PredictLunarPhase(long lunation, int quarter);
// The lunations whose phases can fall within a window (UT), with a margin.
std::pair<long, long> LunationsAbout(Window window);

// The local civil day of a civil time (its date and zone), as a window.
Window LocalDay(const astro::CivilTime& day);

// The season that begins on the day of `c`, with the clock set to its
// minute on a hit (the clock is changed either way to 00:00 of the day
// when nothing is found).
SeasonCode SeasonOfDay(astro::CivilTime& c);
// The phase of the day, with the eclipse report of a new or full moon.
PhaseCode LunarPhaseOfDay(astro::CivilTime& c, std::optional<EclipseReport>* eclipse = nullptr);

// The entries of the month (1..12) or, with month 0, the year, in the zone:
// seasons, phases with their eclipses, and the maxima of the loaded meteor
// showers; in time order.
Search<std::vector<CalendarEvent>> CalendarEvents(int year, int month, double zone,
                                                  std::stop_token stop = {});

// The catalogue's label of an event ("March equinox", "Full Moon", a
// shower's name), and with an eclipse "Full Moon (Lunar eclipse)".
std::string CalendarEventLabel(const CalendarEvent& e);

// The day page of the calendar window for the day of `c` at the site (ESC b /
// ESC n / ESC C codes).
std::string CalendarDayText(const astro::CivilTime& c, const astro::Observer& site,
                            const astro::CorrectionSettings& user);

}  // namespace vantor::events
