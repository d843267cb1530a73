// What the system takes from the user's locale: the time-zone offset for the
// observer's clock at start-up, whether distances are shown in kilometres or
// miles, and the names of weekdays and months.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace vantor::shell {

// The system's offset from Greenwich in minutes, positive west (Central
// European Time gives -60, US Eastern Standard Time 300), at the given instant
// or now; daylight saving time is included when it is in force.
int GreenwichOffsetMinutesWest();
int GreenwichOffsetMinutesWest(std::time_t at);

// The observer's time zone in hours east of Greenwich, as the main clock
// holds it. Zones of half and three quarters of an hour (India +5.5, Nepal
// +5.75, Newfoundland -3.5) keep their fraction.
double LocalTimeZoneHours();
double LocalTimeZoneHours(std::time_t at);

// The locale that governs measurement: LC_ALL, then LC_MEASUREMENT, then LANG.
std::string MeasurementLocale();
// True unless the locale's territory uses miles: the United States, Liberia
// and Myanmar (territory codes US, LR, MM). A locale without a territory,
// such as C, counts as metric.
bool UsesMetricSystem();
bool IsMetricLocale(std::string_view localeName);
// The territory of "en_US.UTF-8@x" is "US"; empty when there is none.
std::string_view LocaleTerritory(std::string_view localeName);

// Names in the user's time locale (LC_ALL, LC_TIME, LANG); English names
// when that locale is not installed. weekday 0 is Sunday; month 1 is January.
std::string WeekdayName(int weekday);
std::string MonthName(int month);

}  // namespace vantor::shell
