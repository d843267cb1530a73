#include "gui/time_steps.h"

#include <cmath>

namespace vantor::gui {
namespace {

// One rotation of the Earth relative to the equinox, in mean solar days.
constexpr double kSiderealDay = 0.99726956633;

double DaysPerUnit(StepUnit unit) {
    switch (unit) {
        case StepUnit::Minutes:
            return 1.0 / 1440.0;
        case StepUnit::Hours:
            return 1.0 / 24.0;
        case StepUnit::Days:
            return 1.0;
        case StepUnit::SiderealDays:
            return kSiderealDay;
        case StepUnit::Weeks:
            return 7.0;
        default:
            return 0.0;
    }
}

// Moves year and month by whole months, skipping the year 0 of historical
// numbering.
bool MoveCalendarMonths(astro::CivilTime& time, long months) {
    // Count months on an astronomical year scale (1 BC = 0) and convert back.
    const long astronomicalYear = time.year() > 0 ? time.year() : time.year() + 1;
    const long index = astronomicalYear * 12 + static_cast<long>(time.month()) - 1 + months;
    const long newAstronomical = static_cast<long>(std::floor(static_cast<double>(index) / 12.0));
    const int month = static_cast<int>(index - newAstronomical * 12) + 1;
    const long year = newAstronomical > 0 ? newAstronomical : newAstronomical - 1;
    if (year < astro::kEarliestYear || year > astro::kLatestYear) return false;
    int day = static_cast<int>(time.day());
    const int last = astro::DaysInMonth(month, static_cast<int>(year));
    if (day > last) day = last;
    // The days the Gregorian reform left out of October 1582 move to the 15th.
    if (!astro::IsValidDate(day, month, static_cast<int>(year))) day = 15;
    return time.SetDateTime(day, month, static_cast<int>(year), static_cast<int>(time.hours()),
                            static_cast<int>(time.minutes()), static_cast<int>(time.seconds()));
}

}  // namespace

bool StepTime(astro::CivilTime& time, StepUnit unit, int count) {
    switch (unit) {
        case StepUnit::Months:
            return MoveCalendarMonths(time, count);
        case StepUnit::Years:
            return MoveCalendarMonths(time, 12L * count);
        default: {
            const astro::CivilTime saved = time;
            if (time.SetJulianDay(time.julianDay() + count * DaysPerUnit(unit))) return true;
            time = saved;
            return false;
        }
    }
}

}  // namespace vantor::gui
