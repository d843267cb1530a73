// The status line in the chart's top-left corner: the weekday and date of
// the chart's instant, its two clock times (universal and local time) and,
// in the horizontal chart, the local sidereal time.
#pragma once

#include <optional>
#include <string>

#include "astro/time.h"
#include "chart/context.h"

namespace vantor::chart {

// "Fri 15.03.2024  UT 21:30:00  Local time 22:30:00", followed by
// "  LST 09:52:13.1"" when a sidereal time is given. Weekday and labels come
// from the locale and the message catalogue.
std::string StatusLineText(const astro::CivilTime& time, std::optional<double> siderealTime);

// The box the status line covers in the chart's corner, relative to the
// chart rectangle (selects its font on the target); empty without an
// instant.
Rect StatusLineBox(const ChartContext& ctx);

void DrawStatusLine(const ChartContext& ctx);

}  // namespace vantor::chart
