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
    const astro::CalendarDate d = astro::CalendarFromJulianDay(time.julianDay(), 0.0);
    long seconds = std::lround(d.dayFraction * 86400.0);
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

void DrawStatusLine(const ChartContext& ctx) {
    if (!ctx.instant || !ctx.instant->civilTime) return;
    std::optional<double> sidereal;
    if (ctx.frame == ChartFrame::Horizontal) sidereal = ctx.instant->siderealTime;
    const std::string text = StatusLineText(*ctx.instant->civilTime, sidereal);
    SelectLabelFont(ctx, 0);
    // Text on its own background, so that it stays readable over the sky.
    const int margin = Scaled(ctx, 2);
    SelectPen(ctx, kBackgroundPen);
    ctx.raster->FillRect({ctx.chart.left, ctx.chart.top, ctx.raster->TextWidth(text) + 2 * margin,
                          ctx.raster->FontHeight() + margin});
    SelectPen(ctx, kTextPen);
    ctx.raster->DrawText(ctx.chart.left + margin, ctx.chart.top + margin / 2, text);
}

}  // namespace vantor::chart
