/*
 * Builds the one-line date and clock text for the chart's instant and paints it over a
 * background-filled box in the chart's top-left corner. StatusLineText formats the local weekday
 * and date and the universal and local clocks, and appends the sidereal time when one is passed.
 * StatusText supplies the sidereal time only in the horizontal frame. StatusLineBox selects the
 * label font and measures the text, and DrawStatusLine relies on that selection for the text it
 * then draws.
 */
#include "chart/status_line.h"

#include <cmath>
#include <cstdio>

#include "astro/angles.h"
#include "chart/colours.h"
#include "chart/draw.h"
#include "shell/locale.h"
#include "shell/message_catalogue.h"
#include "shell/message_numbers.h"

namespace vantor::chart {

namespace {

struct ClockTime {
    unsigned hours = 0, minutes = 0, seconds = 0;
};

// The universal time of the instant to the nearest second.
ClockTime UniversalClock(const astro::CivilTime& time) {
    // Zone 0 makes the day fraction universal time, whatever zone the civil time carries.
    const astro::CalendarDate d = astro::CalendarFromJulianDay(time.julianDay(), 0.0);
    long seconds = std::lround(d.dayFraction * 86400.0);
    // Rounding can reach a whole day: a fraction of 0.999996 (86399.65 s) rounds to 86400, which
    // is shown as 00:00:00. A fraction of 0.5 gives 12:00:00.
    if (seconds >= 86400) seconds -= 86400;
    return {static_cast<unsigned>(seconds / 3600), static_cast<unsigned>(seconds / 60 % 60),
            static_cast<unsigned>(seconds % 60)};
}

}  // namespace

std::string StatusLineText(const astro::CivilTime& time, std::optional<double> siderealTime) {
    const int weekday =
        astro::DayOfWeek(static_cast<int>(time.day()), static_cast<int>(time.month()), time.year());
    const ClockTime ut = UniversalClock(time);
    char text[256];
    // The weekday and date are local. snprintf truncates a line longer than 255 characters instead
    // of writing past the buffer.
    std::snprintf(text, sizeof text, "%s %02u.%02u.%d  %s %02u:%02u:%02u  %s %02u:%02u:%02u",
                  shell::WeekdayName(weekday).c_str(), time.day(), time.month(), time.year(),
                  shell::CatalogueText(shell::kMsgUniversalTimeLabel).c_str(), ut.hours, ut.minutes,
                  ut.seconds, shell::CatalogueText(shell::kMsgLocalTimeLabel).c_str(), time.hours(),
                  time.minutes(), time.seconds());
    std::string line = text;
    if (siderealTime) {
        line += "  " + shell::CatalogueText(shell::kMsgSiderealTimeLabel) + ' ' +
                astro::FormatHours(*siderealTime);
    }
    return line;
}

namespace {

std::string StatusText(const ChartContext& ctx) {
    std::optional<double> sidereal;
    // Callers have already checked instant and civilTime, which are dereferenced here.
    if (ctx.frame == ChartFrame::Horizontal) sidereal = ctx.instant->siderealTime;
    return StatusLineText(*ctx.instant->civilTime, sidereal);
}

}  // namespace

Rect StatusLineBox(const ChartContext& ctx) {
    if (!ctx.instant || !ctx.instant->civilTime) return {};
    // The font is selected before measuring, so the width is that of the face DrawStatusLine then
    // writes in.
    SelectLabelFont(ctx, 0);
    const int margin = Scaled(ctx, 2);
    // The width is the text plus a margin on each side. The height is the font height plus one
    // margin, split half above and half below the text.
    return {0, 0, ctx.raster->TextWidth(StatusText(ctx)) + 2 * margin,
            ctx.raster->FontHeight() + margin};
}

void DrawStatusLine(const ChartContext& ctx) {
    if (!ctx.instant || !ctx.instant->civilTime) return;
    const std::string text = StatusText(ctx);
    // This call comes after the early return, and its font selection is still current when
    // DrawText runs.
    const Rect box = StatusLineBox(ctx);
    // Text on its own background, so that it stays readable over the sky;
    // the labels kept clear of this box.
    const int margin = Scaled(ctx, 2);
    SelectPen(ctx, kBackgroundPen);
    ctx.raster->FillRect(
        {ctx.chart.left + box.left, ctx.chart.top + box.top, box.width, box.height});
    SelectPen(ctx, kTextPen);
    ctx.raster->DrawText(ctx.chart.left + margin, ctx.chart.top + margin / 2, text);
}

}  // namespace vantor::chart
