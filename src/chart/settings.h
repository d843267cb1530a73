// The chart's settings: the chart mode and the view (centre and field of
// each frame, the solar-system camera), orientation, colours and night
// mode, the star, grid, layer and label choices. They are plain global
// records that live for the whole run; the desktop saves and loads them
// with the project, and every redraw reads them afresh.
#pragma once

#include <array>
#include <string>

#include "astro/angles.h"
#include "astro/vector.h"
#include "chart/colours.h"
#include "chart/raster.h"

namespace vantor::chart {

enum class ChartMode : int {
    Equatorial = 0,   // centre and coordinates are apparent right ascension and declination
    Horizontal = 1,   // azimuth and altitude
    SolarSystem = 2,  // a perspective view of heliocentric positions in space
};

// Where the chart looks, per frame. Angles are radians; a field of view is
// the angle from the top edge of the chart to the bottom edge.
struct ChartView {
    double equatorialLongitude = 0.0;  // right ascension of the centre
    double equatorialLatitude = 0.0;   // declination of the centre
    double equatorialField = astro::kPi;
    double horizontalLongitude = 0.0;  // azimuth of the centre, from the south through the west
    double horizontalLatitude = astro::kPi / 2;  // altitude of the centre: the zenith
    double horizontalField = astro::kPi;
    double eclipticLongitude = 0.0;  // observer-centred, for observers off the Earth
    double eclipticLatitude = 0.0;
    double eclipticField = astro::kPi;
    double spaceField = astro::kPi / 2;
    // The solar-system camera: the azimuth of the line of sight in the
    // ecliptic plane, its elevation above the plane, and the roll about it.
    double spaceFirst = 0.0;
    double spaceElevation = astro::kPi / 6;
    double spaceRotation = 0.0;
    astro::Vector3 spaceTarget;  // heliocentric ecliptic point the camera looks at, AU

    bool operator==(const ChartView&) const = default;
};

struct OrientationSettings {
    bool mirrorLeftRight = false;
    bool mirrorTopBottom = false;
};

struct ColourSettings {
    Palette palette = kDefaultPalette;
    bool nightMode = false;  // every colour in its red-only form
    bool inverted = false;   // the finished chart inverted: dark on light
};

struct StarSettings {
    bool starsOn = true;
    int wideFieldLimit = 5;    // whole magnitudes, for fields wider than 20°
    int narrowFieldLimit = 9;  // from the zone files, for fields of 20° or less
    int extendedLimit = 16;    // the extended catalogues
    double extendedField = 30.0 * astro::kDegreesToRadians;
    int brightnessOffset = 0;    // k: shifts the reference magnitude
    int faintestShade = 31;      // largest step of the brightness ramp
    int style = 5;               // 0 to 5 (5: graded star shapes)
    bool occupancy = false;      // the brighter of two stars on one pixel wins
    std::string starShapeSheet;  // name below Data/Starshape/, empty for none
    // The extended catalogues, drawn for fields up to the extended field.
    bool guideStarCatalogue = false;
    bool ucacCatalogue = false;
    bool tychoCatalogue = false;
    bool onlineGuideStars = false;
    std::string guideStarService;  // "http://host[:port]" of the on-line query
    // Which star labels to draw, in this order of preference.
    bool properNames = true;
    bool bayerLetters = false;
    bool flamsteedNumbers = false;
    // Every proper name of the catalogue; otherwise only the names in
    // common use, those of the brighter stars of the field.
    bool allNames = false;
};

// The graded star style: style 4's shapes and sizes for stars fainter than
// the reference magnitude, brighter stars still growing.
inline constexpr int kGradedStarStyle = 5;
inline constexpr int kStarStyleCount = 6;

enum class GridType : int { None = 0, Equatorial = 1, Ecliptic = 2, Horizontal = 3, Galactic = 4 };

struct GridSettings {
    GridType grid = GridType::None;
    bool equatorLine = true;
    bool eclipticLine = true;
    bool horizonLine = true;
    bool milkyWay = true;
    int spacing = 90;  // whole degrees between grid lines
    int step = 3;      // whole degrees between the samples of a curve
    bool smoothLines = true;
};

enum class ConstellationLabels : int { None = 0, NameA = 1, LocalizedName = 2, NameB = 3 };

inline constexpr int kConstellations = 88;

struct ConstellationSettings {
    bool figures = true;
    std::array<bool, kConstellations> figureOn = [] {
        std::array<bool, kConstellations> on{};
        on.fill(true);
        return on;
    }();
    bool boundaries = false;
    ConstellationLabels labels = ConstellationLabels::NameA;
};

struct SolarSystemSettings {
    bool layerOn = true;
    bool moonAndSatellites = true;
    bool labels = true;
    bool textures = true;  // surface maps on globes larger than 5 pixels
    int magnitudeLimit = 30;  // whole magnitudes; the Sun is never dropped
    // Per body by PlanetIndex: drawn, labelled.
    std::array<bool, 9> showPlanet = {true, true, true, true, true, true, true, true, true};
    std::array<bool, 9> labelPlanet = {true, true, true, true, true, true, true, true, true};
    std::array<bool, 9> ringsPlanet = {false, false, false, false, true, true, true, true, false};
    bool showSun = true;
    bool labelSun = true;
    bool showMoon = true;
    bool labelMoon = true;
};

struct DeepSkySettings {
    bool objectsOn = true;
    bool labels = true;
    int magnitudeLimit = 10;  // whole magnitudes
    int countSetting = 10;    // at most 10 × this many objects and labels, 1 to 50
    int style = 1;            // 0 dot, 1 cross and outline, 2 outline, 3 outline or picture
    // Per object type (0 galaxy ... 9 other), and the objects without one.
    std::array<bool, 10> showType = [] {
        std::array<bool, 10> on{};
        on.fill(true);
        return on;
    }();
    bool showUntyped = true;
};

// Label fonts by slot: 0 status line and grid labels, 1 star names and
// Flamsteed numbers, 2 deep-sky labels, 3 constellation names, 4 Bayer
// letters, 5 solar-system bodies.
inline constexpr int kLabelFontSlots = 6;

struct LabelSettings {
    std::array<FontSpec, kLabelFontSlots> fonts{{
        {"DejaVu Sans", 11, false},
        {"DejaVu Sans", 11, false},
        {"DejaVu Sans Condensed", 10, false},
        {"DejaVu Sans", 12, true},
        {"DejaVu Serif", 12, false},
        {"DejaVu Sans", 11, true},
    }};
};

// The ground below the horizon of the horizontal chart: not drawn, a dim
// veil through which the stars still show faintly, or opaque.
enum class GroundStyle : int { Off = 0, Dim = 1, Opaque = 2 };

struct SkySettings {
    GroundStyle ground = GroundStyle::Dim;
    // The sky's colour follows the Sun's altitude (day, the twilights,
    // night), and a bright sky hides the fainter stars.
    bool daylight = true;

    bool operator==(const SkySettings&) const = default;
};

struct ChartOptions {
    bool statusLine = true;
    bool finderCircles = false;  // horizontal chart only
    bool zoomToObject = false;   // centring on a body also zooms to 3 × its diameter
};

// The settings of the running program.
inline ChartMode gChartMode = ChartMode::Horizontal;
inline ChartView gChartView{};
inline OrientationSettings gOrientation{};
inline ColourSettings gColours{};
inline StarSettings gStars{};
inline GridSettings gGrids{};
inline ConstellationSettings gConstellations{};
inline SolarSystemSettings gSolarSystem{};
inline LabelSettings gLabels{};
inline ChartOptions gChartOptions{};
inline DeepSkySettings gDeepSky{};
inline SkySettings gSky{};

}  // namespace vantor::chart
