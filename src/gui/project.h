// Projects: the whole state of a session (the chart's view, mode and
// layers, corrections, magnitude limits, colours and labels, the minor
// bodies on the chart, the download addresses, the place, the instant and
// the clock settings) as one readable JSON file with a
// format version. The state saved when the program ends is the default
// project, loaded at the next start unless NOSTARTUP is given.
//
// A file is read whole into a new state before anything is applied: a
// missing key keeps the built-in default, and any value of the wrong type
// or out of range makes the file malformed, with an error naming the key.
// Angles are written in degrees.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "astro/observer.h"
#include "astro/settings.h"
#include "astro/time.h"
#include "chart/minor_bodies.h"
#include "chart/settings.h"
#include "gui/desktop_state.h"
#include "minor/state.h"

namespace vantor::gui {

inline constexpr int kProjectFormatVersion = 1;
inline constexpr std::string_view kProjectFormatName = "vantor-project";
inline constexpr std::string_view kProjectExtension = ".vantor";

struct ProjectState {
    astro::CivilTime time;
    ClockSettings clock;
    astro::Observer observer;
    std::string placeName;
    std::string placeTimeZone;  // IANA zone the clock follows; empty for a fixed zone
    astro::CorrectionSettings corrections;
    astro::DisplaySettings display;
    chart::ChartMode mode = chart::ChartMode::Horizontal;
    chart::ChartView view;
    chart::OrientationSettings orientation;
    chart::ColourSettings colours;
    chart::StarSettings stars;
    chart::DeepSkySettings deepSky;
    chart::GridSettings grids;
    chart::ConstellationSettings constellations;
    chart::SolarSystemSettings solarSystem;
    chart::LabelSettings labels;
    chart::ChartOptions options;
    chart::MinorBodySettings minorBodies;
    minor::DownloadSettings downloads;
    chart::SkySettings sky;
};

// The built-in defaults: the default place, the present moment in the
// computer's zone, every setting at its initial value.
ProjectState DefaultProject();

// The state of the running program, and putting a state into force.
ProjectState CaptureProject();
void ApplyProject(const ProjectState& state);

std::string WriteProjectJson(const ProjectState& state);

struct ProjectReadResult {
    std::optional<ProjectState> state;
    std::string error;  // what is wrong, e.g. "chart.stars.style: a whole number from 0 to 4"
    bool fileMissing = false;
    explicit operator bool() const { return state.has_value(); }
};

// Reads a project text; a project that follows the clock gets the present
// moment in its own zone.
ProjectReadResult ReadProjectJson(std::string_view text);

// Reads a project file; fileMissing is set when there is no such file.
ProjectReadResult LoadProjectFile(const std::filesystem::path& file);

// Renames a project that cannot be read to its name + ".unreadable", so that
// the next start does not meet it again; the new name, or none when the
// rename failed.
std::optional<std::filesystem::path> KeepUnreadableAside(const std::filesystem::path& file);

// Writes the file in one step (a failed save leaves the previous file);
// false with the reason in `error`.
bool SaveProjectFile(const std::filesystem::path& file, const ProjectState& state,
                     std::string& error);

// The default project: $XDG_CONFIG_HOME/vantor/default.vantor (or
// ~/.config/vantor/default.vantor); empty when neither is set.
std::filesystem::path DefaultProjectPath();

}  // namespace vantor::gui
