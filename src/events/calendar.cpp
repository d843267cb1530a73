/*
 * Finds the seasons and the four principal lunar phases, with any eclipse that goes with a new or
 * full moon, and gathers them with the meteor maxima into a time-ordered calendar. Each season or
 * phase is first predicted from series: PredictSeason for the Sun's longitude and
 * PredictLunarPhase for lunations. RootNear then refines it on apparent longitudes, which
 * ApparentAt computes under CalendarSky. CalendarEvents builds a window from the month or year in
 * its zone and merges SeasonsIn, LunarPhasesIn and the meteor showers. SeasonOfDay and
 * LunarPhaseOfDay search one LocalDay window and set a clock to the event's rounded minute, and
 * CalendarDayText lays out the day page from these.
 */
#include "events/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "astro/angles.h"
#include "events/eclipses.h"
#include "events/meteors.h"
#include "events/riseset.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"
#include "solar/instant_context.h"
#include "solar/positions.h"

namespace vantor::events {
namespace {

// Windows begin 30 s before local midnight, so an event at 23:59:40 rounds to 00:00 and is counted
// on the following day.
constexpr double kHalfMinuteDays = 0.5 / 1440.0;
// Season n targets n·π/2 of solar longitude, and phase q targets q·π/2 of elongation.
constexpr double kQuarter = astro::kPi / 2.0;

// Meeus, Astronomical Algorithms (2nd ed.), 49.1: the mean new moon of
// lunation k (k = 0 on 2000-01-06), TT.
constexpr double kMeanNewMoonJ2000 = 2451550.09766;
// Mean synodic month in days, also used by LunationsAbout to convert a window into lunation
// numbers.
constexpr double kSynodicMonth = 29.530588861;

// A phase predicted by the mean phase and its largest periodic terms
// (Meeus, ch. 49) lies within a few minutes of the true one: the root is
// bracketed ±30 minutes about it, and ±1 day (the true phases lie within
// 15 h of the mean ones) should that bracket not hold it.
constexpr double kPredictedPhaseBracketDays = 30.0 / 1440.0;
// Half-width of the fallback bracket that RootNear searches when secant steps from the prediction
// find nothing.
constexpr double kPhaseBracketDays = 1.0;

// The Sun's mean longitude (Meeus 25.2) runs within 2° of its true one
// (the equation of the centre): a season lies within 2.1 days of the
// instant the mean longitude reaches its quarter, and within an hour of the
// instant the mean longitude plus the equation of the centre does.
constexpr double kPredictedSeasonBracketDays = 1.0 / 24.0;
// Fallback half-width for the seasons; a prediction more than 3 days outside the window is
// skipped, so its bracket cannot reach into the window.
constexpr double kSeasonBracketDays = 2.5;

// Degrees to radians, applied to every series argument below.
constexpr double kDeg = astro::kDegreesToRadians;

}  // namespace

PredictedPhase PredictLunarPhase(long lunation, int q) {
    const double k = double(lunation) + q / 4.0;
    const double T = k / 1236.85;
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    double jde = kMeanNewMoonJ2000 + kSynodicMonth * k + 0.00015437 * T2 - 0.000000150 * T3 +
                 0.00000000073 * T4;
    // E damps every term in M, and E squared damps the terms in 2M.
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;
    const double M = (2.5534 + 29.10535670 * k - 0.0000014 * T2 - 0.00000011 * T3) * kDeg;
    const double Mp =
        (201.5643 + 385.81693528 * k + 0.0107582 * T2 + 0.00001238 * T3 - 0.000000058 * T4) * kDeg;
    const double F =
        (160.7108 + 390.67050284 * k - 0.0016118 * T2 - 0.00000227 * T3 + 0.000000011 * T4) * kDeg;
    using std::cos, std::sin;
    // New and full moons share one set of terms whose coefficients differ slightly; the quarters
    // use their own set plus the correction W.
    if (q == 0 || q == 2) {
        const bool full = q == 2;
        jde += (full ? -0.40614 : -0.40720) * sin(Mp) + (full ? 0.17302 : 0.17241) * E * sin(M) +
               (full ? 0.01614 : 0.01608) * sin(2 * Mp) + (full ? 0.01043 : 0.01039) * sin(2 * F) +
               (full ? 0.00734 : 0.00739) * E * sin(Mp - M) -
               (full ? 0.00515 : 0.00514) * E * sin(Mp + M) +
               (full ? 0.00209 : 0.00208) * E * E * sin(2 * M) - 0.00111 * sin(Mp - 2 * F) -
               0.00057 * sin(Mp + 2 * F);
    } else {
        jde += -0.62801 * sin(Mp) + 0.17172 * E * sin(M) - 0.01183 * E * sin(Mp + M) +
               0.00862 * sin(2 * Mp) + 0.00804 * sin(2 * F) + 0.00454 * E * sin(Mp - M) +
               0.00204 * E * E * sin(2 * M) - 0.00180 * sin(Mp - 2 * F) - 0.00070 * sin(Mp + 2 * F);
        const double W = 0.00306 - 0.00038 * E * cos(M) + 0.00026 * cos(Mp);
        // W is added at the first quarter and subtracted at the last.
        jde += q == 1 ? W : -W;
    }
    // F is returned unreduced, which is harmless because callers only take its sine.
    return {jde, F};
}

// Floor and ceiling bound the window in mean lunations, widened by one on each side. Quarters
// reach three quarters of a lunation past its new moon, and true phases stray from mean ones. A
// window that begins 10 days after kMeanNewMoonJ2000 gives floor(0.339) − 1 = −1 as the first
// lunation.
std::pair<long, long> LunationsAbout(Window window) {
    return {long(std::floor((window.beginUT - kMeanNewMoonJ2000) / kSynodicMonth)) - 1,
            long(std::ceil((window.endUT - kMeanNewMoonJ2000) / kSynodicMonth)) + 1};
}

namespace {

// The instant (TT) the Sun's mean longitude plus its equation of the
// centre (Meeus 25.2-25.4) reaches a quarter, in the year about `nearTT`.
double PredictSeason(int quarter, double nearTT) {
    // Julian centuries of TT since J2000.
    const double T0 = (nearTT - astro::kJulianDayJ2000) / astro::kDaysPerJulianCentury;
    double target = 90.0 * quarter;
    // The mean longitude's own turn nearest the given instant.
    const double meanNow = 280.46646 + 36000.76983 * T0;
    // Moves the target by whole turns to the mean-longitude crossing nearest nearTT. At J2000 the
    // mean longitude is 280.47°: quarter 0 gives round(0.779) = 1 and a target of 360°, the March
    // equinox about 79 days later. Quarter 3 gives round(0.029) = 0 and a target of 270°, about 10
    // days earlier.
    target += 360.0 * std::round((meanNow - target) / 360.0);
    double T = T0;
    // Each pass moves T by the remaining longitude gap at the mean rate, re-evaluating the
    // equation of the centre at the new T.
    for (int i = 0; i < 3; ++i) {
        const double M = (357.52911 + 35999.05029 * T) * kDeg;
        const double centre = (1.914602 - 0.004817 * T) * std::sin(M) + 0.019993 * std::sin(2 * M);
        const double longitude = 280.46646 + 36000.76983 * T + 0.0003032 * T * T + centre;
        T += (target - longitude) / 36000.76983;
    }
    return astro::kJulianDayJ2000 + T * astro::kDaysPerJulianCentury;
}

// The root of a steadily growing f about a predicted instant: by secant
// steps from it, or else in the wide bracket.
Search<Instant> RootNear(const std::function<double(const Instant&)>& f, double predictedUT,
                         double rate, double near, double wide) {
    // Only NoEvent falls back to the bracket; Found, NotConverged and other statuses from the
    // secant search are returned as they stand.
    auto root = FindRootFrom(f, predictedUT, rate, near);
    if (root.status == SearchStatus::NoEvent) {
        root = FindRoot(f, predictedUT - wide, predictedUT + wide);
    }
    return root;
}

// The rates of the Sun's longitude and the Moon's elongation, radians per day.
constexpr double kSunRate = astro::kTwoPi / 365.2422;
// Starting slopes for the secant steps: one turn per tropical year for the Sun, and one turn per
// synodic month for the elongation.
constexpr double kElongationRate = astro::kTwoPi / kSynodicMonth;

// Angles in radians; the Moon's fields stay 0 unless they are requested.
struct ApparentSunMoon {
    double sunLongitude = 0.0;
    double moonLongitude = 0.0;
    double moonLatitude = 0.0;
};

// Apparent geocentric ecliptic coordinates of date of the Sun (and the
// Moon), from the pipelines under the calendar's settings on this thread.
ApparentSunMoon ApparentAt(const SkyModel& sky, const Instant& at, bool withMoon) {
    // Keeps the given sky model in force for the pipeline calls below while this object lives.
    const SkyModelInUse inUse(sky);
    SearchContext s;
    solar::BodyState sun;
    ApparentSunMoon r;
    // Zone 0, so the clock's Julian day is plain UT.
    s.clock.SetZone(0.0);
    s.clock.SetJulianDay(at.julianDayUT);
    // If the context cannot be built, every angle is returned as 0.
    if (!solar::BuildInstantContext(s.context, s.clock, sky.site, &sun)) return r;
    // Both bodies go through the same true obliquity of date, so their longitudes can be
    // subtracted for the elongation.
    const double obliquity = s.context.trueObliquity;
    r.sunLongitude =
        astro::EquatorialToEcliptic(sun.declination, sun.rightAscension, obliquity).longitude;
    if (withMoon) {
        solar::BodyState moon;
        solar::ComputeMoon(moon, s.context);
        const astro::EclipticAngles m =
            astro::EquatorialToEcliptic(moon.declination, moon.rightAscension, obliquity);
        r.moonLongitude = m.longitude;
        r.moonLatitude = m.latitude;
    }
    return r;
}

// The instant rounded to the minute of its zone's clock.
astro::JulianDay RoundedMinute(astro::JulianDay julianDayUT, double zone) {
    // Shifts to local clock days, rounds to whole minutes (1440 per day) and shifts back. In zone
    // +1, a UT instant showing 12:34:40 local rounds to 12:35:00 local, which is returned as 11:35
    // UT.
    return std::round((julianDayUT + zone / 24.0) * 1440.0) / 1440.0 - zone / 24.0;
}

void SetClockToMinute(astro::CivilTime& c, const Instant& at) {
    // Rounds in the clock's own zone, so the minute shown is the rounded local minute.
    c.SetJulianDay(RoundedMinute(at.julianDayUT, c.zone()));
}

std::string MessageText(shell::MessageNumber n) {
    return shell::CatalogueText(n);
}

}  // namespace

// Starts from default corrections and switches off everything that depends on the site, so every
// observer gets the same instants.
SkyModel CalendarSky() {
    SkyModel sky;
    sky.corrections = astro::CorrectionSettings{};
    sky.corrections.ApplyTopocentric = false;
    sky.corrections.ApplyDiurnalAberration = false;
    sky.corrections.ApplyRefraction = false;
    sky.corrections.ApplyExtinction = false;
    return sky;
}

double ApparentSunLongitude(const SkyModel& sky, const Instant& at) {
    return ApparentAt(sky, at, false).sunLongitude;
}

double MoonElongation(const SkyModel& sky, const Instant& at) {
    const ApparentSunMoon a = ApparentAt(sky, at, true);
    // Normalized so that new moon reads 0 and full moon π, whichever longitude is larger.
    return astro::NormalizeAngle(a.moonLongitude - a.sunLongitude);
}

double MoonLatitude(const SkyModel& sky, const Instant& at) {
    return ApparentAt(sky, at, true).moonLatitude;
}

Window LocalDay(const astro::CivilTime& day) {
    const astro::JulianDay start =
        astro::JulianDayFromCalendar(int(day.day()), int(day.month()), day.year(), 0.0, day.zone());
    // JulianDayFromCalendar with the day's zone gives the UT of local midnight; both ends are
    // shifted back 30 s to match minute rounding.
    return {start - kHalfMinuteDays, start + 1.0 - kHalfMinuteDays};
}

Search<std::vector<CalendarEvent>> SeasonsIn(Window window, std::stop_token stop) {
    // The negated comparison also rejects a window with a NaN end.
    if (!(window.endUT > window.beginUT)) return {SearchStatus::BadWindow, {}};
    const SkyModel sky = CalendarSky();
    Search<std::vector<CalendarEvent>> result;
    // Each quarter's crossing in each year the window touches, predicted
    // and then found on the apparent longitude itself.
    const double firstTT = Instant::FromUT(window.beginUT).julianDayTT - 366.0;
    const double lastTT = Instant::FromUT(window.endUT).julianDayTT + 366.0;
    constexpr double kTropicalYear = 365.24219;
    for (double year = firstTT; year <= lastTT; year += kTropicalYear) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            if (stop.stop_requested()) return {SearchStatus::Cancelled, {}};
            const double predictedUT = Instant::FromTT(PredictSeason(quarter, year)).julianDayUT;
            if (predictedUT < window.beginUT - 3.0 || predictedUT > window.endUT + 3.0) continue;
            const double target = quarter * kQuarter;
            const auto offset = [&](const Instant& t) {
                // std::remainder maps the gap into [−π, π], so the offset rises through 0 at the
                // target instead of jumping at the 2π wrap: 359.9° against a target of 0° gives
                // −0.1°, not 359.9°.
                return std::remainder(ApparentSunLongitude(sky, t) - target, astro::kTwoPi);
            };
            const auto root = RootNear(offset, predictedUT, kSunRate, kPredictedSeasonBracketDays,
                                       kSeasonBracketDays);
            // A root that does not converge ends the whole search and drops the events found so
            // far.
            if (root.status == SearchStatus::NotConverged) return {SearchStatus::NotConverged, {}};
            if (!root.found()) continue;
            const Instant at = root.value;
            // Half-open window: a root at its end belongs to the next window.
            if (at.julianDayUT < window.beginUT || at.julianDayUT >= window.endUT) continue;
            // Crossing 0° begins the March equinox (code 1), 90° the June
            // solstice, and so on.
            const bool seen =
                std::any_of(result.value.begin(), result.value.end(), [&](const CalendarEvent& e) {
                    return std::fabs(e.at.julianDayUT - at.julianDayUT) < 1.0;
                });
            if (!seen) {
                result.value.push_back(
                    {CalendarEvent::Kind::Season, quarter + 1, at, std::nullopt});
            }
        }
    }
    // The year loop finds the quarters in turn within each year, so the results are sorted by UT.
    std::sort(result.value.begin(), result.value.end(),
              [](const CalendarEvent& a, const CalendarEvent& b) {
                  return a.at.julianDayUT < b.at.julianDayUT;
              });
    result.status = result.value.empty() ? SearchStatus::NoEvent : SearchStatus::Found;
    return result;
}

Search<std::vector<CalendarEvent>> LunarPhasesIn(Window window, bool withEclipses,
                                                 std::stop_token stop) {
    if (!(window.endUT > window.beginUT)) return {SearchStatus::BadWindow, {}};
    const SkyModel sky = CalendarSky();
    const auto [first, last] = LunationsAbout(window);
    // Quarter q of the lunation: new moon, first quarter, full moon, last quarter.
    constexpr PhaseCode kCodes[] = {PhaseCode::NewMoon, PhaseCode::FirstQuarter,
                                    PhaseCode::FullMoon, PhaseCode::LastQuarter};
    Search<std::vector<CalendarEvent>> result;
    for (long k = first; k <= last; ++k) {
        for (int q = 0; q < 4; ++q) {
            if (stop.stop_requested()) return {SearchStatus::Cancelled, {}};
            const bool syzygy = q == 0 || q == 2;
            const PredictedPhase predicted = PredictLunarPhase(k, q);
            // Eclipse searches run only for syzygies near a node, which skips them at most new and
            // full moons.
            const bool nearNode = std::fabs(std::sin(predicted.argumentOfLatitude)) <= 0.36;
            const double predictedUT = Instant::FromTT(predicted.julianDayTT).julianDayUT;
            // A ±2-day margin lets a phase predicted just outside the window still be refined and
            // then tested against the window itself.
            if (predictedUT < window.beginUT - 2.0 || predictedUT > window.endUT + 2.0) continue;
            const double target = q * kQuarter;
            const auto offset = [&](const Instant& t) {
                // Same wrap-safe gap as for the seasons: for a full moon (q = 2) the offset is 0
                // at elongation π.
                return std::remainder(MoonElongation(sky, t) - target, astro::kTwoPi);
            };
            const auto root = RootNear(offset, predictedUT, kElongationRate,
                                       kPredictedPhaseBracketDays, kPhaseBracketDays);
            if (root.status == SearchStatus::NotConverged) return {SearchStatus::NotConverged, {}};
            if (!root.found()) continue;
            const Instant at = root.value;
            if (at.julianDayUT < window.beginUT || at.julianDayUT >= window.endUT) continue;
            // kCodes maps quarter order to the program's codes: q = 2 gives FullMoon (4), and q =
            // 3 gives LastQuarter (3).
            CalendarEvent e{CalendarEvent::Kind::Phase, int(kCodes[q]), at, std::nullopt};
            if (withEclipses && syzygy && nearNode) {
                if (q == 0) {
                    if (const auto s = SolarEclipseNear(at)) {
                        e.eclipse = EclipseReport{true, s->type, s->begin, s->end};
                    }
                } else if (const auto l = LunarEclipseNear(at)) {
                    // A missing first or last lunar contact falls back to the instant of greatest
                    // eclipse.
                    e.eclipse = EclipseReport{false, l->type, l->p1.value_or(l->greatest),
                                              l->p4.value_or(l->greatest)};
                }
            }
            result.value.push_back(e);
        }
    }
    std::sort(result.value.begin(), result.value.end(),
              [](const CalendarEvent& a, const CalendarEvent& b) {
                  return a.at.julianDayUT < b.at.julianDayUT;
              });
    result.status = result.value.empty() ? SearchStatus::NoEvent : SearchStatus::Found;
    return result;
}

SeasonCode SeasonOfDay(astro::CivilTime& c) {
    const auto found = SeasonsIn(LocalDay(c));
    // The time is set to 00:00 before testing for a result, so a day without a season leaves the
    // clock at midnight.
    c.SetTime(0, 0, 0);
    if (found.value.empty()) return SeasonCode::None;
    // Only the earliest season of the day is reported.
    SetClockToMinute(c, found.value.front().at);
    return SeasonCode(found.value.front().code);
}

PhaseCode LunarPhaseOfDay(astro::CivilTime& c, std::optional<EclipseReport>* eclipse) {
    // Eclipses are searched only when the caller supplies a place for the report.
    const auto found = LunarPhasesIn(LocalDay(c), eclipse != nullptr);
    c.SetTime(0, 0, 0);
    if (found.value.empty()) return PhaseCode::None;
    const CalendarEvent& e = found.value.front();
    SetClockToMinute(c, e.at);
    if (eclipse) *eclipse = e.eclipse;
    return PhaseCode(e.code);
}

Search<std::vector<CalendarEvent>> CalendarEvents(int year, int month, double zone,
                                                  std::stop_token stop) {
    // Month 0 means the whole year, and year 0 is rejected.
    if (month < 0 || month > 12 || year == 0) return {SearchStatus::BadWindow, {}};
    const int firstMonth = month == 0 ? 1 : month;
    const int lastMonth = month == 0 ? 12 : month;
    const astro::JulianDay start = astro::JulianDayFromCalendar(1, firstMonth, year, 0.0, zone);
    // When start is 0.0, end is also 0.0, the window becomes empty and both searches report
    // BadWindow. Otherwise end is the midnight after the last day of the last month.
    const astro::JulianDay end =
        start == 0.0 ? 0.0
                     : astro::JulianDayFromCalendar(astro::DaysInMonth(lastMonth, year), lastMonth,
                                                    year, 0.0, zone) +
                           1.0;
    const Window window{start - kHalfMinuteDays, end - kHalfMinuteDays};
    auto seasons = SeasonsIn(window, stop);
    // Only cancellation ends the listing; a search that ends NotConverged or NoEvent adds nothing,
    // and the other events still go in.
    if (seasons.status == SearchStatus::Cancelled) return {SearchStatus::Cancelled, {}};
    auto phases = LunarPhasesIn(window, true, stop);
    if (phases.status == SearchStatus::Cancelled) return {SearchStatus::Cancelled, {}};
    Search<std::vector<CalendarEvent>> result;
    result.value = std::move(seasons.value);
    result.value.insert(result.value.end(), phases.value.begin(), phases.value.end());
    // Each shower that MeteorsOn lists for a day becomes one entry, placed at that day's local
    // noon in the zone.
    for (int m = firstMonth; m <= lastMonth; ++m) {
        for (int d = 1; d <= astro::DaysInMonth(m, year); ++d) {
            for (const size_t index : MeteorsOn(d, m)) {
                const Instant noon =
                    Instant::FromUT(astro::JulianDayFromCalendar(d, m, year, 0.5, zone));
                result.value.push_back(
                    {CalendarEvent::Kind::Meteor, int(index), noon, std::nullopt});
            }
        }
    }
    // The stable sort keeps equal instants in insertion order: seasons, then phases, then meteors
    // in MeteorsOn's order.
    std::stable_sort(result.value.begin(), result.value.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) {
                         return a.at.julianDayUT < b.at.julianDayUT;
                     });
    result.status = result.value.empty() ? SearchStatus::NoEvent : SearchStatus::Found;
    return result;
}

std::string CalendarEventLabel(const CalendarEvent& e) {
    switch (e.kind) {
        case CalendarEvent::Kind::Season:
            // The season code is the offset from the first season message.
            return MessageText(shell::kMsgSeasonFirst + shell::MessageNumber(e.code));
        case CalendarEvent::Kind::Meteor:
            // A shower index outside the loaded list gives an empty label.
            return size_t(e.code) < gMeteors.size() ? gMeteors[size_t(e.code)].name : std::string();
        case CalendarEvent::Kind::Phase:
            break;
    }
    // A solar eclipse's type is nested in a second pair of parentheses; a lunar eclipse carries no
    // type.
    std::string label = MessageText(shell::kMsgLunarPhaseBase + shell::MessageNumber(e.code));
    if (e.eclipse) {
        if (e.eclipse->solar) {
            label += " (" + MessageText(shell::kMsgSolarEclipse) + " (" +
                     MessageText(shell::kMsgSolarEclipseTypeFirst + e.eclipse->type) + "))";
        } else {
            label += " (" + MessageText(shell::kMsgLunarEclipse) + ")";
        }
    }
    return label;
}

std::string CalendarDayText(const astro::CivilTime& c, const astro::Observer& site,
                            const astro::CorrectionSettings& user) {
    std::string out;
    char line[256];
    // The page works from 00:00 of the given date, whatever the time in `c`.
    astro::CivilTime day = c;
    day.SetTime(0, 0, 0);
    static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    std::snprintf(line, sizeof line, "\33b%02u.%s %d 00:00 %s\33n\n\n", day.day(),
                  kMonths[(day.month() + 11) % 12], day.year(),
                  MessageText(shell::kMsgLocalTimeLabel).c_str());
    out += line;

    // The Sun and the Moon at 00:00 for the site, with the user's corrections.
    SkyModel sky;
    sky.corrections = user;
    sky.site = site;
    // The user's corrections and the site apply to the 00:00 positions; the season and phase
    // lookups below use CalendarSky instead.
    const SkyModelInUse inUse(sky);
    astro::InstantContext context;
    solar::BodyState sun, moon;
    // If the context cannot be built, the Moon is not computed and neither body's right ascension
    // or declination is printed; the rise and set text is still added.
    const bool placed = solar::BuildInstantContext(context, day, site, &sun);
    if (placed) solar::ComputeMoon(moon, context);
    const auto place = [&](const solar::BodyState& b) {
        std::snprintf(line, sizeof line, "\33b%s\33n  %s\n",
                      MessageText(shell::kMsgCalendarRightAscension).c_str(),
                      astro::FormatHours(b.rightAscension).c_str());
        out += line;
        std::snprintf(line, sizeof line, "\33b%s\33n %12s\n\n",
                      MessageText(shell::kMsgCalendarDeclination).c_str(),
                      astro::FormatDegrees(b.declination).c_str());
        out += line;
    };
    out += "\33b" + MessageText(shell::kMsgSunSection) + "\33n\n\n";
    if (placed) place(sun);
    const SkyModel riseSet = RiseSetSky(user, site);
    out += RiseSetText(riseSet, day, {solar::ObjectKind::Sun, 0});

    // A separate copy, because SeasonOfDay rewrites the clock it is given.
    astro::CivilTime clock = day;
    if (const SeasonCode s = SeasonOfDay(clock); s != SeasonCode::None) {
        std::snprintf(line, sizeof line, "\33b%s\33n %02u:%02u\n\n",
                      MessageText(shell::kMsgSeasonFirst + shell::MessageNumber(s)).c_str(),
                      clock.hours(), clock.minutes());
        out += line;
    }
    out += "\33C\n\n\33b" + MessageText(shell::kMsgMoonSection) + "\33n\n\n";
    if (placed) place(moon);
    out += RiseSetText(riseSet, day, {solar::ObjectKind::Moon, 0});

    // Reset to the day, since the season lookup moved the clock.
    clock = day;
    std::optional<EclipseReport> eclipse;
    if (const PhaseCode p = LunarPhaseOfDay(clock, &eclipse); p != PhaseCode::None) {
        std::snprintf(line, sizeof line, "\33b%s\33n %02u:%02u",
                      MessageText(shell::kMsgLunarPhaseBase + shell::MessageNumber(p)).c_str(),
                      clock.hours(), clock.minutes());
        out += line;
        if (eclipse) {
            out += "   ";
            if (eclipse->solar) {
                out += MessageText(shell::kMsgSolarEclipse) + " (" +
                       MessageText(shell::kMsgSolarEclipseTypeFirst + eclipse->type) + ")\n";
            } else {
                out += MessageText(shell::kMsgLunarEclipse) + "\n";
            }
            // Both contacts are shown as rounded local minutes in the day's zone, with the end
            // indented by three spaces.
            for (const auto& [label, at] : {std::pair{shell::kMsgEclipseBegins, eclipse->begin},
                                            std::pair{shell::kMsgEclipseEnds, eclipse->end}}) {
                // Starting from the day carries its zone into the clock before the contact instant
                // replaces its time.
                astro::CivilTime t = day;
                SetClockToMinute(t, at);
                std::snprintf(line, sizeof line, "%s%s %02u:%02u",
                              label == shell::kMsgEclipseEnds ? "   " : "",
                              MessageText(label).c_str(), t.hours(), t.minutes());
                out += line;
            }
        }
        out += "\n\n";
    }
    out += "\33C\n\n";
    // One line for each shower whose maximum falls on this day and month.
    for (const size_t index : MeteorsOn(int(day.day()), int(day.month()))) {
        out +=
            "\33b" + MessageText(shell::kMsgMeteorShower) + "\33n " + gMeteors[index].name + "\n";
    }
    return out;
}

}  // namespace vantor::events
