/*
 * Checks that a project, the program's whole settings state, survives being written as JSON and
 * read back, and that bad input is refused. A ProjectState comes from DefaultProject,
 * CaptureProject or a read. WriteProjectJson and SaveProjectFile write it, while ReadProjectJson
 * and LoadProjectFile return a ProjectReadResult that tests false on failure and carries an error
 * text, the state and whether the file was missing. Sample moves every section away from its
 * defaults, and ExpectSameState compares them field by field. Each malformed case edits Sample's
 * JSON at one pointer, so it breaks only the key it names.
 */
#include "gui/project.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "shell/scoped_env.h"
#include "support/temp_dir.h"

namespace vantor::gui {
namespace {

// Converts the sample's degree values into the radians that the observer and view keep.
constexpr double kDeg = astro::kDegreesToRadians;

// A state in which every section differs from the defaults.
ProjectState Sample() {
    // Starting from the defaults keeps every field not set here at its default. The EXPECT_TRUE
    // calls record a refused zone or date but still return the state.
    ProjectState s = DefaultProject();
    s.clock.followClock = false;
    s.clock.autoUpdate = false;
    s.clock.autoUpdateMinutes = 15;
    s.clock.stepCount = 3;
    s.clock.stepUnit = 5;
    EXPECT_TRUE(s.time.SetZone(5.5));
    EXPECT_TRUE(s.time.SetDateTime(15, 3, -44, 11, 30, 5));
    astro::SetObserverLatitude(s.observer, -33.8568 * kDeg);
    astro::SetObserverLongitude(s.observer, 151.2153 * kDeg);
    astro::SetObserverHeight(s.observer, 1200);
    astro::SetObserverWeather(s.observer, -5.5, 850);
    s.placeName = "Sydney Opera House";
    s.corrections.ApplyRefraction = false;
    s.corrections.ApplyExtinction = true;
    s.corrections.ApplyDiurnalAberration = false;
    s.display.AzimuthFromNorth = true;
    s.mode = chart::ChartMode::Equatorial;
    s.view.equatorialLongitude = 83.8221 * kDeg;
    s.view.equatorialLatitude = -5.3911 * kDeg;
    s.view.equatorialField = 40 * kDeg;
    s.view.horizontalField = 1.5 * kDeg;
    s.view.spaceTarget = {1.5, -0.25, 0.125};
    s.orientation.mirrorTopBottom = true;
    // Single array entries are changed, such as palette slots 3 and 14 and figure 40, so comparing
    // the whole array catches an element written to the wrong slot.
    s.colours.palette[3] = {1, 2, 3};
    s.colours.palette[14] = {250, 128, 7};
    s.colours.nightMode = true;
    s.colours.inverted = true;
    s.stars.wideFieldLimit = 7;
    s.stars.brightnessOffset = -3;
    s.stars.style = 4;
    s.stars.allNames = true;
    s.sky.ground = chart::GroundStyle::Opaque;
    s.sky.daylight = false;
    s.stars.occupancy = true;
    s.stars.starShapeSheet = "round.png";
    s.stars.bayerLetters = true;
    s.stars.tychoCatalogue = true;
    s.stars.guideStarService = "http://localhost:8080";
    s.deepSky.magnitudeLimit = 14;
    s.deepSky.countSetting = 30;
    s.deepSky.style = 2;
    s.deepSky.showType[6] = false;
    s.deepSky.showUntyped = false;
    s.grids.grid = chart::GridType::Galactic;
    s.grids.spacing = 15;
    s.grids.horizonLine = false;
    s.constellations.figureOn[40] = false;
    s.constellations.boundaries = true;
    s.constellations.labels = chart::ConstellationLabels::NameB;
    s.solarSystem.magnitudeLimit = 3;
    s.solarSystem.showPlanet[8] = false;
    s.labels.fonts[2] = {"DejaVu Serif", 17, true};
    s.options.finderCircles = true;
    s.minorBodies.show = false;
    s.minorBodies.magnitudeLimit = 15.5;
    s.minorBodies.labelledBodies = 7;
    s.minorBodies.orbits = 3;
    s.downloads.asteroidCatalogueUrl = "http://127.0.0.1:8000/astorb.dat.gz";
    s.downloads.cometElementsUrl = "https://mirror.example.org/Soft00Cmt.txt";
    s.downloads.timeoutSeconds = 120;
    return s;
}

void ExpectSameState(const ProjectState& a, const ProjectState& b) {
    // The instant is compared by its calendar fields and zone, so a zone that moved together with
    // the hours would still show.
    EXPECT_EQ(a.time.year(), b.time.year());
    EXPECT_EQ(a.time.month(), b.time.month());
    EXPECT_EQ(a.time.day(), b.time.day());
    EXPECT_EQ(a.time.hours(), b.time.hours());
    EXPECT_EQ(a.time.minutes(), b.time.minutes());
    EXPECT_EQ(a.time.seconds(), b.time.seconds());
    EXPECT_EQ(a.time.zone(), b.time.zone());
    EXPECT_EQ(a.clock, b.clock);
    // Angles pass through degrees in the file, so they are compared within 1e-12 radians instead
    // of exactly.
    EXPECT_NEAR(a.observer.latitude(), b.observer.latitude(), 1e-12);
    EXPECT_NEAR(a.observer.longitude(), b.observer.longitude(), 1e-12);
    EXPECT_EQ(a.observer.height(), b.observer.height());
    EXPECT_EQ(a.observer.temperature(), b.observer.temperature());
    EXPECT_EQ(a.observer.pressure(), b.observer.pressure());
    EXPECT_EQ(a.placeName, b.placeName);
    EXPECT_EQ(a.corrections, b.corrections);
    EXPECT_EQ(a.display, b.display);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_NEAR(a.view.equatorialLongitude, b.view.equatorialLongitude, 1e-12);
    EXPECT_NEAR(a.view.equatorialLatitude, b.view.equatorialLatitude, 1e-12);
    EXPECT_NEAR(a.view.equatorialField, b.view.equatorialField, 1e-12);
    EXPECT_NEAR(a.view.horizontalField, b.view.horizontalField, 1e-12);
    EXPECT_NEAR(a.view.spaceElevation, b.view.spaceElevation, 1e-12);
    // Sections with their own operator== are compared whole. The rest are compared field by field,
    // including fields Sample leaves at their defaults, such as spaceElevation, mirrorLeftRight
    // and minorBodies.labels.
    EXPECT_EQ(a.view.spaceTarget, b.view.spaceTarget);
    EXPECT_EQ(a.orientation.mirrorLeftRight, b.orientation.mirrorLeftRight);
    EXPECT_EQ(a.orientation.mirrorTopBottom, b.orientation.mirrorTopBottom);
    EXPECT_EQ(a.colours.palette, b.colours.palette);
    EXPECT_EQ(a.colours.nightMode, b.colours.nightMode);
    EXPECT_EQ(a.colours.inverted, b.colours.inverted);
    EXPECT_EQ(a.stars.wideFieldLimit, b.stars.wideFieldLimit);
    EXPECT_EQ(a.stars.brightnessOffset, b.stars.brightnessOffset);
    EXPECT_EQ(a.stars.style, b.stars.style);
    EXPECT_EQ(a.stars.allNames, b.stars.allNames);
    EXPECT_EQ(a.sky, b.sky);
    EXPECT_EQ(a.stars.occupancy, b.stars.occupancy);
    EXPECT_EQ(a.stars.starShapeSheet, b.stars.starShapeSheet);
    EXPECT_EQ(a.stars.bayerLetters, b.stars.bayerLetters);
    EXPECT_EQ(a.stars.tychoCatalogue, b.stars.tychoCatalogue);
    EXPECT_EQ(a.stars.guideStarService, b.stars.guideStarService);
    EXPECT_EQ(a.deepSky.magnitudeLimit, b.deepSky.magnitudeLimit);
    EXPECT_EQ(a.deepSky.countSetting, b.deepSky.countSetting);
    EXPECT_EQ(a.deepSky.style, b.deepSky.style);
    EXPECT_EQ(a.deepSky.showType, b.deepSky.showType);
    EXPECT_EQ(a.deepSky.showUntyped, b.deepSky.showUntyped);
    EXPECT_EQ(a.grids.grid, b.grids.grid);
    EXPECT_EQ(a.grids.spacing, b.grids.spacing);
    EXPECT_EQ(a.grids.horizonLine, b.grids.horizonLine);
    EXPECT_EQ(a.constellations.figureOn, b.constellations.figureOn);
    EXPECT_EQ(a.constellations.boundaries, b.constellations.boundaries);
    EXPECT_EQ(a.constellations.labels, b.constellations.labels);
    EXPECT_EQ(a.solarSystem.magnitudeLimit, b.solarSystem.magnitudeLimit);
    EXPECT_EQ(a.solarSystem.showPlanet, b.solarSystem.showPlanet);
    EXPECT_EQ(a.labels.fonts, b.labels.fonts);
    EXPECT_EQ(a.options.finderCircles, b.options.finderCircles);
    EXPECT_EQ(a.minorBodies.show, b.minorBodies.show);
    EXPECT_EQ(a.minorBodies.labels, b.minorBodies.labels);
    EXPECT_EQ(a.minorBodies.magnitudeLimit, b.minorBodies.magnitudeLimit);
    EXPECT_EQ(a.minorBodies.labelledBodies, b.minorBodies.labelledBodies);
    EXPECT_EQ(a.minorBodies.orbits, b.minorBodies.orbits);
    EXPECT_EQ(a.downloads.asteroidCatalogueUrl, b.downloads.asteroidCatalogueUrl);
    EXPECT_EQ(a.downloads.cometElementsUrl, b.downloads.cometElementsUrl);
    EXPECT_EQ(a.downloads.timeoutSeconds, b.downloads.timeoutSeconds);
}

TEST(Project, RoundTripThroughAFile) {
    test::TempDir dir;
    const ProjectState saved = Sample();
    std::string error;
    const auto file = dir.Path() / "sky.vantor";
    ASSERT_TRUE(SaveProjectFile(file, saved, error)) << error;
    const ProjectReadResult loaded = LoadProjectFile(file);
    ASSERT_TRUE(loaded) << loaded.error;
    ExpectSameState(*loaded.state, saved);
}

TEST(Project, CaptureAndApplyCoverTheGlobalState) {
    // The current globals are captured first and applied again at the end, so later tests find
    // them as they were. In between, capturing after applying the sample must give the sample
    // back.
    const ProjectState before = CaptureProject();
    ApplyProject(Sample());
    ExpectSameState(CaptureProject(), Sample());
    ApplyProject(before);
}

TEST(Project, IsReadableJsonWithAFormatVersion) {
    const auto json = nlohmann::json::parse(WriteProjectJson(Sample()));
    EXPECT_EQ(json["format"], "vantor-project");
    EXPECT_EQ(json["version"], kProjectFormatVersion);
    // Angles in degrees, as a person would write them.
    EXPECT_NEAR(json["chart"]["view"]["equatorial"]["field"].get<double>(), 40.0, 1e-9);
    // Both angles come out in degrees, so the field is 40 and the latitude is −33.8568 instead of
    // their radian values.
    EXPECT_NEAR(json["place"]["latitude"].get<double>(), -33.8568, 1e-9);
}

TEST(Project, AProjectThatFollowsTheClockOpensOnThePresent) {
    ProjectState s = Sample();
    // With followClock set, reading replaces the saved instant by the present, hence a year after
    // 2000. The saved zone of 5.5 hours is still kept.
    s.clock.followClock = true;
    const ProjectReadResult loaded = ReadProjectJson(WriteProjectJson(s));
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_GT(loaded.state->time.year(), 2000);
    EXPECT_EQ(loaded.state->time.zone(), 5.5);
}

TEST(Project, MissingKeysKeepTheDefaults) {
    // Only the format, the version and one key are given, and every other key takes its value from
    // DefaultProject instead of causing an error.
    const ProjectReadResult loaded = ReadProjectJson(
        R"({"format": "vantor-project", "version": 1, "chart": {"stars": {"style": 3}}})");
    ASSERT_TRUE(loaded) << loaded.error;
    const ProjectState defaults = DefaultProject();
    EXPECT_EQ(loaded.state->stars.style, 3);
    EXPECT_EQ(loaded.state->stars.wideFieldLimit, defaults.stars.wideFieldLimit);
    EXPECT_EQ(loaded.state->placeName, defaults.placeName);
    EXPECT_EQ(loaded.state->corrections, defaults.corrections);
    EXPECT_EQ(loaded.state->mode, defaults.mode);
}

// what names the test case and so must be a valid test name. errorContains is text that the
// reader's error must hold.
struct MalformedCase {
    const char* what;
    std::string text;
    std::string errorContains;
};

std::string WithChanges(std::initializer_list<std::pair<const char*, nlohmann::json>> changes) {
    // The sample is written and parsed again so keys can be set by JSON pointer, which creates or
    // overwrites the value. dump() writes compact text without spaces, and Replaced relies on
    // that.
    auto json = nlohmann::json::parse(WriteProjectJson(Sample()));
    for (const auto& [pointer, value] : changes)
        json[nlohmann::json::json_pointer(pointer)] = value;
    return json.dump();
}

std::string WithChange(const char* pointer, const nlohmann::json& value) {
    return WithChanges({{pointer, value}});
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced. This splices a raw number literal into the compact
    // text, such as "\"year\":1" becoming a far larger year.
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A project followed by many keys of no meaning, as a hostile file would be.
std::string ManyKeys(int count) {
    std::string text = R"({"format": "vantor-project", "version": 1, "x": {)";
    // Keys are "0", "1" and so on, each with value 0, and every key but the first is preceded by a
    // comma. ManyKeys(2) gives {"format": "vantor-project", "version": 1, "x": {"0":0,"1":0}}.
    for (int k = 0; k < count; ++k) text += (k ? ",\"" : "\"") + std::to_string(k) + "\":0";
    return text + "}}";
}

class MalformedProject : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedProject, IsRefusedWithAnErrorNamingTheKey) {
    const ProjectReadResult r = ReadProjectJson(GetParam().text);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(GetParam().errorContains), std::string::npos) << r.error;
}

// Error texts give the key in dot form from the pointer, so "/chart/stars/style" becomes
// "chart.stars.style", with array indexes in brackets as in "chart.colours.palette[4]". Some keys
// differ from the fields they fill, such as "count" for countSetting. Besides ranges, the cases
// check types: a version written as the text "1", a mode given as text and a correction given as a
// number are refused. The largest text is 2 << 20 spaces, or 2097152 bytes, refused for its size
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedProject,
    ::testing::Values(
        MalformedCase{"not_json", "{\"format\": \"vantor-project\",", "line 1"},
        MalformedCase{"empty", "", "not a valid JSON text"},
        MalformedCase{"other_format", R"({"format": "something", "version": 1})",
                      "not a Vantor project"},
        MalformedCase{"newer_version", R"({"format": "vantor-project", "version": 2})",
                      "version 2"},
        MalformedCase{"version_text", R"({"format": "vantor-project", "version": "1"})", "version"},
        MalformedCase{"style_out_of_range", WithChange("/chart/stars/style", 7),
                      "chart.stars.style"},
        MalformedCase{"mode_wrong_type", WithChange("/chart/mode", "equatorial"), "chart.mode"},
        MalformedCase{"field_zero", WithChange("/chart/view/horizontal/field", 0.0),
                      "chart.view.horizontal.field"},
        MalformedCase{"latitude", WithChange("/place/latitude", 91.0), "place.latitude"},
        MalformedCase{"pressure", WithChange("/place/pressure", -1), "place.pressure"},
        MalformedCase{"palette_short", WithChange("/chart/colours/palette", {{1, 2, 3}}),
                      "chart.colours.palette"},
        MalformedCase{"colour_value", WithChange("/chart/colours/palette/4", {1, 2, 300}),
                      "chart.colours.palette[4]"},
        MalformedCase{"figures_count", WithChange("/chart/constellations/figureOn", {true}),
                      "chart.constellations.figureOn"},
        MalformedCase{"correction_type", WithChange("/corrections/refraction", 1),
                      "corrections.refraction"},
        MalformedCase{"sheet_path", WithChange("/chart/stars/starShapeSheet", "../../x"),
                      "chart.stars.starShapeSheet"},
        MalformedCase{"not_a_date", WithChanges({{"/instant/month", 2}, {"/instant/day", 30}}),
                      "is not a day of the calendar"},
        MalformedCase{
            "reform_gap",
            WithChanges({{"/instant/year", 1582}, {"/instant/month", 10}, {"/instant/day", 10}}),
            "is not a day of the calendar"},
        MalformedCase{"section_not_object", WithChange("/chart/grids", 3), "chart.grids"},
        // Hostile values: beyond a double, beyond 64 bits, beyond the years
        // the ephemeris covers, and far more of a file than a project is.
        MalformedCase{"number_beyond_a_double",
                      R"({"format": "vantor-project", "version": 1, "place": {"latitude": 1e400}})",
                      "number overflow"},
        MalformedCase{
            "year_wraps_round",
            Replaced(WithChange("/instant/year", 1), "\"year\":1", "\"year\":18446744073709551615"),
            "instant.year"},
        MalformedCase{"height_wraps_round",
                      Replaced(WithChange("/place/height", 1), "\"height\":1",
                               "\"height\":18446744073709550616"),
                      "place.height"},
        MalformedCase{"year_beyond_the_series", WithChange("/instant/year", 500000),
                      "instant.year"},
        MalformedCase{"many_keys", ManyKeys(90000), "too many values"},
        MalformedCase{"nested_deeply", std::string(100000, '[') + std::string(100000, ']'),
                      "nested too deeply"},
        MalformedCase{"larger_than_a_project", std::string(2 << 20, ' '), "too large"},
        MalformedCase{"deep_sky_count", WithChange("/chart/deepSky/count", 51),
                      "chart.deepSky.count"},
        MalformedCase{"minor_limit", WithChange("/chart/minorBodies/magnitudeLimit", "12"),
                      "chart.minorBodies.magnitudeLimit"},
        MalformedCase{"download_scheme",
                      WithChange("/downloads/asteroidCatalogue", "file:///etc/passwd"),
                      "downloads.asteroidCatalogue"},
        MalformedCase{"download_blank",
                      WithChange("/downloads/cometElements", "https://a b/Soft00Cmt.txt"),
                      "downloads.cometElements"},
        MalformedCase{"download_timeout", WithChange("/downloads/timeoutSeconds", 0),
                      "downloads.timeoutSeconds"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.what; });

TEST(Project, MissingAndUnreadableFiles) {
    test::TempDir dir;
    ProjectReadResult r = LoadProjectFile(dir.Path() / "absent.vantor");
    // A missing file is told apart from one that cannot be read: fileMissing is set for the absent
    // path but not for a directory, which fails with an error text.
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.fileMissing);
    r = LoadProjectFile(dir.Path());  // a directory
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.fileMissing);
    EXPECT_FALSE(r.error.empty());
}

TEST(Project, AFailedSaveSaysWhyAndLeavesTheFileAlone) {
    test::TempDir dir;
    // Write returns the path of the file it made, holding "previous". The save then aims below
    // that file, so the folder it needs cannot be made.
    const auto file = dir.Write("sky.vantor", "previous");
    std::string error;
    // A file cannot stand where a directory is needed: the save fails.
    EXPECT_FALSE(SaveProjectFile(file / "sub" / "inside-a-file.vantor", Sample(), error));
    // The real reason: the folder, not the file it would have held.
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
    // "Not a directory" is the system's text for a path that runs through a regular file, so the
    // message carries the system's reason.
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    // Reading back the first line shows the old file was neither replaced nor emptied.
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "previous");
}

TEST(Project, TheDefaultProjectLivesInTheConfigDirectory) {
    test::ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(DefaultProjectPath(), "/tmp/cfg/vantor/default.vantor");
    // Clear returns the ScopedEnv, so Set can be chained. Without XDG_CONFIG_HOME, the path falls
    // back to .config under HOME.
    env.Clear("XDG_CONFIG_HOME").Set("HOME", "/home/sky");
    EXPECT_EQ(DefaultProjectPath(), "/home/sky/.config/vantor/default.vantor");
}

}  // namespace
}  // namespace vantor::gui
