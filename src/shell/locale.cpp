/*
 * Answers locale questions from the environment variables directly, without changing the program's
 * global locale. The time-zone functions read the offset that localtime_r reports for an instant.
 * The measurement check looks only at the territory part of a locale name. Weekday and month names
 * come from a locale object that is opened and freed on each call.
 */
#include "shell/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace vantor::shell {
namespace {

// A variable that is set but empty is skipped like an unset one.
std::string FirstSetVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return {};
}

// The names come from the C library's tables for the user's time locale,
// opened on its own so that the program's global locale stays "C" for the
// number formats of data files and texts.
std::string LocaleItem(nl_item item) {
    const std::string name = FirstSetVariable({"LC_ALL", "LC_TIME", "LANG"});
    // A name the system does not know makes newlocale fail, and "C" is used instead. If even that
    // fails, the result is an empty string.
    locale_t time = name.empty() ? nullptr : ::newlocale(LC_TIME_MASK, name.c_str(), nullptr);
    if (time == nullptr) time = ::newlocale(LC_TIME_MASK, "C", nullptr);
    if (time == nullptr) return {};
    // The text is copied before freelocale, because the pointer nl_langinfo_l returns belongs to
    // that locale object.
    std::string text = ::nl_langinfo_l(item, time);
    ::freelocale(time);
    return text;
}

}  // namespace

int GreenwichOffsetMinutesWest() {
    return GreenwichOffsetMinutesWest(std::time(nullptr));
}

int GreenwichOffsetMinutesWest(std::time_t at) {
    std::tm local{};
    // tm_gmtoff holds seconds east, so +3600 becomes -60 and India's +19800 becomes -330. A failed
    // conversion gives 0.
    if (::localtime_r(&at, &local) == nullptr) return 0;
    return static_cast<int>(-local.tm_gmtoff / 60);
}

double LocalTimeZoneHours() {
    return LocalTimeZoneHours(std::time(nullptr));
}

double LocalTimeZoneHours(std::time_t at) {
    // For example, -(-330) / 60.0 gives 5.5, with the fraction kept by the floating-point
    // division.
    return -GreenwichOffsetMinutesWest(at) / 60.0;
}

std::string MeasurementLocale() {
    return FirstSetVariable({"LC_ALL", "LC_MEASUREMENT", "LANG"});
}

std::string_view LocaleTerritory(std::string_view localeName) {
    // "en_US.UTF-8@x" leaves "US.UTF-8@x" after the underscore and is cut at the first '.' or '@'
    // to "US". "de" has no underscore and gives an empty territory.
    const std::size_t underscore = localeName.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view territory = localeName.substr(underscore + 1);
    return territory.substr(0, territory.find_first_of(".@"));
}

bool IsMetricLocale(std::string_view localeName) {
    const std::string_view territory = LocaleTerritory(localeName);
    // An empty territory matches none of the three codes, so it counts as metric.
    return territory != "US" && territory != "LR" && territory != "MM";
}

bool UsesMetricSystem() {
    return IsMetricLocale(MeasurementLocale());
}

std::string WeekdayName(int weekday) {
    // Weekday 0 reads DAY_1 (Sunday) and 6 reads DAY_7. Out-of-range values return empty without
    // opening a locale.
    if (weekday < 0 || weekday > 6) return {};
    return LocaleItem(static_cast<nl_item>(DAY_1 + weekday));
}

std::string MonthName(int month) {
    if (month < 1 || month > 12) return {};
    // Month 1 reads MON_1 and 12 reads MON_12.
    return LocaleItem(static_cast<nl_item>(MON_1 + month - 1));
}

}  // namespace vantor::shell
