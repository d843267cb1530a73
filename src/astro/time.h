// Time scales and the calendar: the civil time record (CivilTime) and its
// Julian day on the UT scale, the conversions between calendar dates and
// Julian days, ΔT = TT − UT, the time argument in Julian centuries, local
// apparent sidereal time, the equation of time, and the calendar helpers of
// the calendar and almanac windows (days in a month, weekdays, Easter).
//
// Years use historical numbering: there is no year 0, year -1 is 1 BC.
// Dates from 1582-10-15 on are Gregorian, earlier ones Julian.
#pragma once

#include <ctime>

namespace vantor::astro {

// A Julian day in days. CivilTime holds it on the UT scale; the TT instant
// is julianDay + deltaT/86400.
using JulianDay = double;

struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 2000;
    double dayFraction = 0.0;  // of the civil day in the given zone, [0, 1)
};

struct DayAndMonth {
    int day = 0;  // 0 when there is no answer
    int month = 0;
};

// Julian day (UT) of a civil date and fraction of the day in a zone (hours
// east of Greenwich).
JulianDay JulianDayFromCalendar(int day, int month, int year, double dayFraction, double zone);

// Civil date and fraction of the day in a zone for a Julian day (UT).
CalendarDate CalendarFromJulianDay(JulianDay julianDay, double zone);

// The calendar date of an integer day number (the Julian day of that date's
// noon), Julian before 2299161 and Gregorian from then on.
CalendarDate CalendarFromDayNumber(long dayNumber);

// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(int day, int month, int year);
int WeekdayAt(JulianDay julianDay, double zone);

// 28..31, or 0 for a month outside 1..12. Julian leap years before 1582,
// Gregorian from 1582 on.
int DaysInMonth(int month, int year);

// Whether day.month.year names a day of the calendar: no year 0, a valid
// month and day, and none of the ten days 1582-10-05..14 that the Gregorian
// reform left out.
bool IsValidDate(int day, int month, int year);

// The years the program computes for: the planetary and lunar series are
// fitted to 3000 BC .. AD 3000 (historical years -3000 to 3000) and drift
// without bound beyond. ΔT is observed from 1620 to 2025 and extrapolated
// outside, capped at ±600 s: before about 1280 and after about 2300 the
// civil clock therefore carries the cap's error, growing to hours at the
// ends of the range, while TT instants stay right. Dates outside are refused
// (CivilTime's setters return false).
inline constexpr int kEarliestYear = -3000;
inline constexpr int kLatestYear = 3000;
bool IsSupportedYear(int year);
// The first instant of kEarliestYear and the first after kLatestYear, UT.
JulianDay EarliestJulianDay();
JulianDay LatestJulianDay();
bool IsSupportedJulianDay(JulianDay julianDay);

// Easter Sunday of the Gregorian calendar for 1600..2500; day 0 otherwise.
DayAndMonth EasterSunday(int year);

// The UT instant of a TT instant: UT = TT − ΔT with ΔT taken at the UT
// instant (ΔT changes by well under a millisecond a day, so a few rounds
// settle it).
JulianDay UniversalFromTerrestrial(JulianDay julianDayTT);

// Julian centuries since J2000.0 (JD 2451545.0).
double CenturiesSinceJ2000(JulianDay julianDay);

// TT − UT in seconds for a Julian day (UT): observed yearly values from 1620
// to 2025, a smooth extrapolation that joins the long-term parabola by 2150,
// and the historical formulas before 1620; never beyond ±600 s.
double DeltaT(JulianDay julianDay);

// The first and last year of the observed ΔT table.
inline constexpr int kDeltaTFirstYear = 1620;
inline constexpr int kDeltaTLastYear = 2025;

// Local apparent sidereal time in [0, 2π) for a Julian day (UT), an east
// longitude, the true obliquity and the nutation in longitude (radians).
// With longitude 0 and nutation 0 it is Greenwich mean sidereal time.
double LocalSiderealTime(JulianDay julianDayUT, double eastLongitude, double trueObliquity,
                         double nutationLongitude);

// Equation of time (apparent minus mean solar time) in minutes for the
// Sun's ecliptic longitude in radians.
double EquationOfTime(double sunLongitude);

// The clock of one window: a civil date and time in a zone, with its Julian
// day (UT) and ΔT kept in step by every setter. Copies are independent
// clocks. A setter given a value outside its range returns false and leaves
// the record as it was.
// The Julian day (UT) of a moment of the system clock (seconds since
// 1970-01-01 00:00 UT).
JulianDay JulianDayOfSystemTime(std::time_t t);

class CivilTime {
  public:
    // 2000-01-01 12:00:00 UT (J2000.0), zone 0.
    CivilTime();

    unsigned seconds() const { return seconds_; }
    unsigned minutes() const { return minutes_; }
    unsigned hours() const { return hours_; }
    unsigned day() const { return day_; }
    unsigned month() const { return month_; }
    int year() const { return year_; }
    double zone() const { return zone_; }               // hours east of Greenwich
    JulianDay julianDay() const { return julianDay_; }  // UT
    double deltaT() const { return deltaT_; }           // TT − UT, seconds
    JulianDay julianDayTT() const { return julianDay_ + deltaT_ / 86400.0; }

    // A date of the calendar (see IsValidDate) in the supported years.
    bool SetDate(int day, int month, int year);
    // 0..23, 0..59, 0..59.
    bool SetTime(int hours, int minutes, int seconds);
    bool SetDateTime(int day, int month, int year, int hours, int minutes, int seconds);
    // Hours east of Greenwich, -14..+14. The clock fields stay; the instant moves.
    bool SetZone(double zone);
    // The present moment of the system clock, to the second, shown on the
    // record's own clock: the fields are those of its zone whatever the
    // computer's zone is. The zone stays as it was.
    void SetNow();
    // An instant on the UT scale; the clock fields are the instant rounded to
    // the nearest second in this record's zone, julianDay is kept exact.
    // False for an instant whose civil year is not supported.
    bool SetJulianDay(JulianDay julianDay);

    // The zone of the system locale, in whole hours east of Greenwich.
    static double SystemZone();

  private:
    void Recompute();

    unsigned seconds_ = 0;
    unsigned minutes_ = 0;
    unsigned hours_ = 12;
    unsigned day_ = 1;
    unsigned month_ = 1;
    int year_ = 2000;
    double zone_ = 0.0;
    JulianDay julianDay_ = 2451545.0;
    double deltaT_ = 0.0;
};

}  // namespace vantor::astro
