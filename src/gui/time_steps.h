// Moving the main instant: to the present moment, and by the steps of the
// time panel's step buttons. Steps of a fixed length move the Julian day;
// months and years move the calendar fields, keeping the day of the month
// where the month has it and the clock time as it was.
#pragma once

#include <array>
#include <ctime>
#include <string_view>

#include "astro/time.h"

namespace vantor::gui {

enum class StepUnit : int { Minutes, Hours, Days, SiderealDays, Weeks, Months, Years };
inline constexpr int kStepUnitCount = 7;

// Names for the panel's unit list, in StepUnit order.
inline constexpr std::array<std::string_view, kStepUnitCount> kStepUnitNames{
    "minutes", "hours", "days", "sidereal days", "weeks", "months", "years"};

// Moves the instant by count units (negative: backwards). False, and the
// instant unchanged, when the result leaves the calendar the record holds.
bool StepTime(astro::CivilTime& time, StepUnit unit, int count);

}  // namespace vantor::gui
