// The options of the commands that observe the sky from a site: the site on
// the Earth (--lat, --lon, --height), the correction settings
// (--corrections), the body the observer stands on (--observer), and the
// loading of the planetary and lunar series they all compute with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "astro/observer.h"
#include "astro/settings.h"
#include "cli/arguments.h"
#include "solar/body_state.h"
#include "solar/state.h"

namespace vantor::cli {

// The Royal Observatory, Greenwich, on an average day.
inline constexpr double kDefaultLatitude = 51.4769;
inline constexpr double kDefaultLongitude = -0.0005;
inline constexpr int kDefaultHeight = 46;

// The help texts of the options below, for the commands' option tables.
inline constexpr std::string_view kLatitudeHelp =
    "DEG  geodetic latitude, north positive (default 51.4769, Greenwich)";
inline constexpr std::string_view kLongitudeHelp =
    "DEG  east longitude (default -0.0005, Greenwich)";
inline constexpr std::string_view kHeightHelp = "M  height above sea level (default 46)";
inline constexpr std::string_view kCorrectionsHelp =
    "LIST  comma list of topocentric, refraction, extinction, precession, nutation, "
    "propermotion, lighttime, annual, diurnal; all (every one but extinction, the default) "
    "or none";
inline constexpr std::string_view kObserverHelp =
    "BODY  the body the observer stands on: a planet, the Moon, the Sun or a minor body (default "
    "earth)";

// --place (cli/place_options.h), or --lat, --lon and --height, with 10 °C
// and 1010 mbar; a value out of range is a UsageError naming the option.
astro::Observer SiteFromOptions(const ParsedArguments& args);

// The settings --corrections names (every one but extinction without it).
astro::CorrectionSettings CorrectionsFromOption(const std::optional<std::string>& option);

// The Sun, the Moon, a planet or a satellite by its English name, any
// case, or a satellite as "sat:PLANET:INDEX".
struct SolarBody {
    std::string_view name;  // as shown
    solar::ObjectRef ref;
};
std::optional<SolarBody> SolarBodyNamed(std::string_view name);
// The English name of planet INDEX (0 Mercury .. 8 Pluto).
std::string_view PlanetEnglishName(int index);
std::string Lowercase(std::string_view text);

// --observer (the Earth without it); --lat, --lon, --height and --place
// only with a site on the Earth.
solar::ObserverBody ObserverBodyFromOptions(const ParsedArguments& args);

// Loads the planetary and lunar series; a failure ends the command with the
// loader's message and status 20.
void LoadSeriesFiles();

// Stands the observer on a body for the lifetime of the guard.
class ObserverOn {
  public:
    explicit ObserverOn(solar::ObserverBody body)
        : saved_(std::exchange(solar::gObserverBody, body)) {}
    ~ObserverOn() { solar::gObserverBody = saved_; }
    ObserverOn(const ObserverOn&) = delete;
    ObserverOn& operator=(const ObserverOn&) = delete;

  private:
    solar::ObserverBody saved_;
};

}  // namespace vantor::cli
