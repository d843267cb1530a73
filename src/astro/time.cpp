#include "astro/time.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/cosine_sine.h"

namespace vantor::astro {
namespace {

constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Julian days of the last Julian and the first Gregorian day number.
constexpr long kLastJulianDayNumber = 2299160;

// Dates are packed as |year|·10000 + month·100 + day (BC years negative and
// therefore always Julian) to compare them with the reform date.
bool IsGregorianDate(int day, int month, int year) {
    const long packed =
        year < 0 ? long(year) * 10000 - month * 100 - day : long(year) * 10000 + month * 100 + day;
    return packed > 15821014;
}

long FloorDiv(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The day number (Julian day of noon) of a calendar date, in the arithmetic
// of Meeus's method; months January and February count as months 13 and 14
// of the previous year.
long DayNumberOfDate(int day, int month, int year, int& monthIndex) {
    long y = long(year) + 4712;
    long m = month + 1;
    if (month + 1 < 4) {
        y = long(year) + 4711;
        m = month + 13;
    }
    if (year < 0) y += 1;  // there is no year 0
    long k = -63;
    if (IsGregorianDate(day, month, year)) {
        const long c = FloorDiv(y + 88, 100);
        k = FloorDiv(c, 4) - c - 25;
    }
    monthIndex = static_cast<int>(m);
    return 365 * y + FloorDiv(y, 4) + k + day;
}

}  // namespace

JulianDay JulianDayFromCalendar(int day, int month, int year, double dayFraction, double zone) {
    int m = 0;
    const long n = DayNumberOfDate(day, month, year, m);
    return double(n) + std::floor(30.6001 * m) - zone / 24.0 + dayFraction - 0.5;
}

CalendarDate CalendarFromDayNumber(long z) {
    long a = z;
    if (z > kLastJulianDayNumber) {
        const long alpha = static_cast<long>(std::floor((double(z) - 1867216.25) / 36524.25));
        a = z + alpha + 1 - FloorDiv(alpha, 4);
    }
    const long b = a + 1524;
    const long c = static_cast<long>(std::floor((double(b) - 122.1) / 365.25));
    const long d = 365 * c + static_cast<long>(std::floor(double(c) / 4.0));
    const long e = static_cast<long>(std::floor(double(b - d) / 30.6001));
    CalendarDate date;
    date.day = static_cast<int>(b - d - static_cast<long>(std::floor(30.6001 * double(e))));
    long month = e - 1;
    long year = c - 4716;
    if (e > 13) {
        month -= 12;
        year += 1;
    }
    if (year < 1) year -= 1;  // there is no year 0
    date.month = static_cast<int>(month);
    date.year = static_cast<int>(year);
    return date;
}

CalendarDate CalendarFromJulianDay(JulianDay julianDay, double zone) {
    const double x = julianDay + zone / 24.0 + 0.5;
    const double z = std::floor(x);
    CalendarDate date = CalendarFromDayNumber(static_cast<long>(z));
    date.dayFraction = x - z;
    return date;
}

int DayOfWeek(int day, int month, int year) {
    int m = 0;
    const long noon = DayNumberOfDate(day, month, year, m) + long(std::floor(30.6001 * m));
    long w = (noon + 1) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

int WeekdayAt(JulianDay julianDay, double zone) {
    // The half second beyond 0.5 day matches the clock fields, which are
    // rounded to the nearest second: an instant shown as 00:00:00 already
    // belongs to the new day.
    const double n = std::floor(julianDay + 0.500005787 + zone / 24.0) + 1.0;
    const double w = std::fmod(n, 7.0);
    return static_cast<int>(w < 0 ? w + 7.0 : w);
}

int DaysInMonth(int month, int year) {
    if (month < 1 || month > 12) return 0;
    int days = kDaysInMonth[month - 1];
    if (month != 2) return days;
    bool leap = false;
    if (year < 1582) {
        leap = year >= 0 ? year % 4 == 0 : (year + 1) % 4 == 0;
    } else {
        leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
    }
    return leap ? days + 1 : days;
}

JulianDay UniversalFromTerrestrial(JulianDay julianDayTT) {
    JulianDay ut = julianDayTT;
    for (int round = 0; round < 3; ++round) ut = julianDayTT - DeltaT(ut) / 86400.0;
    return ut;
}

bool IsSupportedYear(int year) {
    return year >= kEarliestYear && year <= kLatestYear;
}

JulianDay EarliestJulianDay() {
    return JulianDayFromCalendar(1, 1, kEarliestYear, 0.0, 0.0);
}

JulianDay LatestJulianDay() {
    return JulianDayFromCalendar(1, 1, kLatestYear + 1, 0.0, 0.0);
}

bool IsSupportedJulianDay(JulianDay julianDay) {
    return julianDay >= EarliestJulianDay() && julianDay < LatestJulianDay();
}

bool IsValidDate(int day, int month, int year) {
    if (year == 0 || day < 1 || day > DaysInMonth(month, year)) return false;
    return !(year == 1582 && month == 10 && day > 4 && day < 15);
}

DayAndMonth EasterSunday(int year) {
    if (year < 1600 || year > 2500) return {};
    const int a = year % 19;
    const int b = year / 100;
    const int h = (19 * a + b - b / 4 - (b - (b + 8) / 25 + 1) / 3 + 15) % 30;
    const int i = (year % 100) / 4;
    const int k = (year % 100) % 4;
    const int l = (32 + 2 * (b % 4) + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return {n % 31 + 1, n / 31};
}

double CenturiesSinceJ2000(JulianDay julianDay) {
    return (julianDay - kJulianDayJ2000) / kDaysPerJulianCentury;
}

// ---- ΔT ------------------------------------------------------------------

namespace {

// TT − UT at the beginning of each year 1620..2025, in units of 0.01 s.
// 1620..1995 are the long-established yearly values. 1996..2025 are the
// observed values on 1 January (IERS/USNO: ΔT = 32.184 s + (TAI − UTC) −
// (UT1 − UTC)); the older table carried predictions here that had grown
// 5 s too large by 2004.
// clang-format off
constexpr std::array<int16_t, kDeltaTLastYear - kDeltaTFirstYear + 1> kDeltaTTable = {
    // 1620
    12400, 11900, 11500, 11000, 10600, 10200, 9800, 9500, 9100, 8800,
    8500, 8200, 7900, 7700, 7400, 7200, 7000, 6700, 6500, 6300,
    // 1640
    6200, 6000, 5800, 5700, 5500, 5400, 5300, 5100, 5000, 4900,
    4800, 4700, 4600, 4500, 4400, 4300, 4200, 4100, 4000, 3800,
    // 1660
    3700, 3600, 3500, 3400, 3300, 3200, 3100, 3000, 2800, 2700,
    2600, 2500, 2400, 2300, 2200, 2100, 2000, 1900, 1800, 1700,
    // 1680
    1600, 1500, 1400, 1400, 1300, 1200, 1200, 1100, 1100, 1000,
    1000, 1000, 900, 900, 900, 900, 900, 900, 900, 900,
    // 1700
    900, 900, 900, 900, 900, 900, 900, 900, 1000, 1000,
    1000, 1000, 1000, 1000, 1000, 1000, 1000, 1100, 1100, 1100,
    // 1720
    1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100, 1100,
    1100, 1100, 1100, 1100, 1200, 1200, 1200, 1200, 1200, 1200,
    // 1740
    1200, 1200, 1200, 1200, 1300, 1300, 1300, 1300, 1300, 1300,
    1300, 1400, 1400, 1400, 1400, 1400, 1400, 1400, 1500, 1500,
    // 1760
    1500, 1500, 1500, 1500, 1500, 1600, 1600, 1600, 1600, 1600,
    1600, 1600, 1600, 1600, 1600, 1700, 1700, 1700, 1700, 1700,
    // 1780
    1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700, 1700,
    1700, 1700, 1600, 1600, 1600, 1600, 1500, 1500, 1400, 1400,
    // 1800
    1370, 1340, 1310, 1290, 1270, 1260, 1250, 1250, 1250, 1250,
    1250, 1250, 1250, 1250, 1250, 1250, 1250, 1240, 1230, 1220,
    // 1820
    1200, 1170, 1140, 1110, 1060, 1020, 960, 910, 860, 800,
    750, 700, 660, 630, 600, 580, 570, 560, 560, 560,
    // 1840
    570, 580, 590, 610, 620, 630, 650, 660, 680, 690,
    710, 720, 730, 740, 750, 760, 770, 770, 780, 780,
    // 1860
    788, 782, 754, 697, 640, 602, 541, 410, 292, 182,
    161, 10, -102, -128, -269, -324, -364, -454, -471, -511,
    // 1880
    -540, -542, -520, -546, -546, -579, -563, -564, -580, -566,
    -587, -601, -619, -664, -644, -647, -609, -576, -466, -374,
    // 1900
    -272, -154, -2, 124, 264, 386, 537, 614, 775, 913,
    1046, 1153, 1336, 1465, 1601, 1720, 1824, 1906, 2025, 2095,
    // 1920
    2116, 2225, 2241, 2303, 2349, 2362, 2386, 2449, 2434, 2408,
    2402, 2400, 2387, 2395, 2386, 2393, 2373, 2392, 2396, 2402,
    // 1940
    2433, 2483, 2530, 2570, 2624, 2677, 2728, 2778, 2825, 2871,
    2915, 2957, 2997, 3036, 3072, 3107, 3135, 3168, 3218, 3268,
    // 1960
    3315, 3359, 3400, 3447, 3503, 3573, 3654, 3743, 3829, 3920,
    4018, 4117, 4223, 4337, 4449, 4548, 4646, 4752, 4853, 4959,
    // 1980
    5054, 5138, 5217, 5296, 5379, 5434, 5487, 5532, 5582, 5630,
    5686, 5757, 5831, 5912, 5998, 6078, 6163, 6230, 6297, 6347,
    // 2000
    6383, 6409, 6430, 6447, 6457, 6469, 6485, 6515, 6546, 6578,
    6607, 6632, 6660, 6691, 6728, 6764, 6810, 6859, 6897, 6922,
    // 2020
    6936, 6936, 6929, 6920, 6918, 6915,
};
// clang-format on

double DeltaTTableValue(int index) {
    if (index < 0 || index >= int(kDeltaTTable.size())) return 0.0;
    return kDeltaTTable[index];
}

// First difference δ(i) = table[i + 1] − table[i]; a difference that would
// need an entry outside the table counts as 0.
double TableDifference(int index) {
    if (index < 0 || index + 1 >= int(kDeltaTTable.size())) return 0.0;
    return double(kDeltaTTable[index + 1]) - double(kDeltaTTable[index]);
}

// Bessel's interpolation in the yearly table, in units of 0.01 s.
double InterpolateDeltaTTable(double year) {
    const int lastIndex = int(kDeltaTTable.size()) - 1;
    const int n = static_cast<int>(std::floor(year));
    if (n - kDeltaTFirstYear >= lastIndex) return kDeltaTTable[lastIndex];
    const int i = n - kDeltaTFirstYear;
    const double p = year - n;
    double value = DeltaTTableValue(i) + p * TableDifference(i);
    if (n >= kDeltaTFirstYear + 1 && n <= kDeltaTLastYear - 2) {
        double d[5];
        for (int k = 0; k < 5; ++k) d[k] = TableDifference(i - 2 + k);
        double s[4];
        for (int k = 0; k < 4; ++k) s[k] = d[k + 1] - d[k];
        double t[3];
        for (int k = 0; k < 3; ++k) t[k] = s[k + 1] - s[k];
        value += p * (p - 1.0) / 4.0 * (s[1] + s[2]);
        value += (p - 0.5) * p * (p - 1.0) / 6.0 * t[1];
        if (n >= kDeltaTFirstYear + 2) {
            value += (p + 1.0) * p * (p - 1.0) * (p - 2.0) / 48.0 * (t[2] - t[0]);
        }
    }
    return value;
}

// The long-term parabola of the Earth's tidal slowing, in seconds.
double LongTermDeltaT(double year) {
    const double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

constexpr double kParabolaJoinYear = 2150.0;

// After the table: a cubic that leaves the last observed value with the
// table's last yearly rate and meets the long-term parabola at 2150 with the
// parabola's own value and rate, so neither end has a jump or a kink.
double ExtrapolateDeltaT(double year) {
    if (year >= kParabolaJoinYear) return LongTermDeltaT(year);
    const int lastIndex = int(kDeltaTTable.size()) - 1;
    const double y0 = kDeltaTLastYear;
    const double span = kParabolaJoinYear - y0;
    const double v0 = kDeltaTTable[lastIndex] * 0.01;
    const double rate0 = TableDifference(lastIndex - 1) * 0.01;
    const double v1 = LongTermDeltaT(kParabolaJoinYear);
    const double rate1 = 2.0 * 32.0 * (kParabolaJoinYear - 1820.0) / 1e4;
    const double t = (year - y0) / span;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * v0 + (t3 - 2 * t2 + t) * span * rate0 + (-2 * t3 + 3 * t2) * v1 +
           (t3 - t2) * span * rate1;
}

constexpr double kDeltaTLimit = 600.0;

}  // namespace

double DeltaT(JulianDay julianDay) {
    const double year = (julianDay - kJulianDayJ2000) / 365.25 + 2000.0;
    if (std::isnan(year)) return 0.0;
    double deltaT = 0.0;
    if (year > kDeltaTLastYear) {
        deltaT = ExtrapolateDeltaT(year);
    } else if (year >= kDeltaTFirstYear) {
        deltaT = InterpolateDeltaTTable(year) * 0.01;
        if (year < 1955.0) deltaT -= 1.82e-5 * (year - 1955.0) * (year - 1955.0);
    } else if (year >= 948.0) {
        const double t = (year - 2000.0) / 100.0;
        deltaT = 101.6 + 100.3 * t + 23.58 * t * t;
    } else {
        const double u = 3.75 + (year - 2000.0) / 100.0;
        deltaT = 40.0 + 35.0 * u * u;
    }
    if (deltaT > kDeltaTLimit) return kDeltaTLimit;
    if (deltaT < -kDeltaTLimit) return -kDeltaTLimit;
    return deltaT;
}

// ---- sidereal time and the equation of time --------------------------------

double LocalSiderealTime(JulianDay julianDayUT, double eastLongitude, double trueObliquity,
                         double nutationLongitude) {
    const double midnight = std::floor(julianDayUT - 0.5) + 0.5;
    const double dayAngle = (julianDayUT - midnight) * kTwoPi;
    const double t = CenturiesSinceJ2000(midnight);
    const double t2 = t * t;
    const double meanAtMidnight =
        24110.54841 + 8640184.7942063 * t + 0.0927701 * t2 - 3e-7 * t2 * t - 2e-6 * t2 * t2;
    const double rate =
        (8640184.7942063 + 0.1855402 * t - 9e-7 * t2 - 8e-6 * t2 * t) * 3.168808781402895e-10;
    constexpr double kSecondsOfTimeToRadians = 7.27220521664304e-5;
    const double theta = eastLongitude + nutationLongitude * CosineAndSine(trueObliquity).cosine +
                         meanAtMidnight * kSecondsOfTimeToRadians + dayAngle * (1.0 + rate);
    const double reduced = theta - std::floor(theta * kOneOverTwoPi) * kTwoPi;
    return reduced >= 0.0 && reduced < kTwoPi ? reduced : NormalizeAngle(reduced);
}

double EquationOfTime(double sunLongitude) {
    const double l = sunLongitude;
    return (-105.1 * std::sin(l) - 429.2 * std::cos(l) + 596.2 * std::sin(2 * l) -
            2.1 * std::cos(2 * l) + 4.3 * std::sin(3 * l) + 19.3 * std::cos(3 * l) -
            12.7 * std::sin(4 * l)) /
           60.0;
}

// ---- CivilTime ---------------------------------------------------------------

CivilTime::CivilTime() {
    Recompute();
}

void CivilTime::Recompute() {
    const double dayFraction = (hours_ * 3600.0 + minutes_ * 60.0 + seconds_) / 86400.0;
    julianDay_ = JulianDayFromCalendar(int(day_), int(month_), year_, dayFraction, zone_);
    deltaT_ = DeltaT(julianDay_);
}

bool CivilTime::SetDate(int day, int month, int year) {
    if (!IsValidDate(day, month, year) || !IsSupportedYear(year)) return false;
    day_ = unsigned(day);
    month_ = unsigned(month);
    year_ = year;
    Recompute();
    return true;
}

bool CivilTime::SetTime(int hours, int minutes, int seconds) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
        return false;
    }
    hours_ = unsigned(hours);
    minutes_ = unsigned(minutes);
    seconds_ = unsigned(seconds);
    Recompute();
    return true;
}

bool CivilTime::SetDateTime(int day, int month, int year, int hours, int minutes, int seconds) {
    const CivilTime saved = *this;
    if (SetDate(day, month, year) && SetTime(hours, minutes, seconds)) return true;
    *this = saved;
    return false;
}

bool CivilTime::SetZone(double zone) {
    if (!(zone >= -14.0 && zone <= 14.0)) return false;
    zone_ = zone;
    Recompute();
    return true;
}

JulianDay JulianDayOfSystemTime(std::time_t t) {
    constexpr double kJulianDayOfUnixEpoch = 2440587.5;
    return kJulianDayOfUnixEpoch + static_cast<double>(t) / 86400.0;
}

// Taken as an instant rather than as the computer's local clock fields, so
// that a record whose zone differs from the computer's still shows "now".
void CivilTime::SetNow() {
    SetJulianDay(JulianDayOfSystemTime(std::time(nullptr)));
}

// Julian days beyond this lie millions of years away, where the year no
// longer fits the record.
constexpr double kLargestJulianDay = 7e8;

bool CivilTime::SetJulianDay(JulianDay julianDay) {
    if (!(std::fabs(julianDay) <= kLargestJulianDay)) return false;
    // Round once, to the nearest second of the zone's clock, carrying into
    // the date when the rounding reaches midnight.
    const double x = julianDay + zone_ / 24.0 + 0.5;
    double dayNumber = std::floor(x);
    long secondOfDay = std::lround((x - dayNumber) * 86400.0);
    if (secondOfDay >= 86400) {
        secondOfDay -= 86400;
        dayNumber += 1.0;
    }
    const CalendarDate date = CalendarFromDayNumber(static_cast<long>(dayNumber));
    if (!IsSupportedYear(date.year)) return false;
    day_ = unsigned(date.day);
    month_ = unsigned(date.month);
    year_ = date.year;
    hours_ = unsigned(secondOfDay / 3600);
    minutes_ = unsigned(secondOfDay / 60 % 60);
    seconds_ = unsigned(secondOfDay % 60);
    julianDay_ = julianDay;
    deltaT_ = DeltaT(julianDay);
    return true;
}

double CivilTime::SystemZone() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Zones such as +5:30 and +5:45 keep their fraction of an hour.
    return double(local.tm_gmtoff) / 3600.0;
}

}  // namespace vantor::astro
