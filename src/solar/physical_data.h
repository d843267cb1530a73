// The fixed physical data of the Sun, the planets and their satellites:
// sizes and flattening, the orientation of the rotation axis and the prime
// meridian (the IAU cartographic rotation models), and the brightness laws.
// Every function addresses a body as (planet, satellite): planet −1 is the
// Sun, 0 to 8 the planets in series order (2 the Earth), satellite −1 the
// planet itself and 0, 1, ... its satellites in the order of the satellite
// theories (the Moon is (2, 0), Charon (8, 0)).
#pragma once

#include <optional>

#include "solar/body_state.h"

namespace vantor::solar {

struct BodyId {
    int planet = -1;     // −1 the Sun, 0 Mercury ... 8 Pluto
    int satellite = -1;  // −1 the planet itself

    bool operator==(const BodyId&) const = default;
};

inline constexpr int kSunPlanet = -1;
inline constexpr int kEarthPlanet = 2;
inline constexpr int kSaturnPlanet = 5;
inline constexpr BodyId kSun{kSunPlanet, -1};
inline constexpr BodyId kMoon{kEarthPlanet, 0};
inline constexpr BodyId kCharon{8, 0};

constexpr BodyId PlanetBody(int planet) {
    return {planet, -1};
}

// The physical tables' address of a chart object: the Sun, the Moon, a
// planet or a planetary satellite. Empty for other kinds (minor bodies,
// stars, deep-sky objects).
std::optional<BodyId> PhysicalBodyOf(ObjectRef object);

// Equatorial radius and flattening; the polar radius is (1 − f) times the
// equatorial one.
struct BodyFigure {
    double equatorialRadiusKm = 0.0;
    double flattening = 0.0;

    double PolarRadiusKm() const { return (1.0 - flattening) * equatorialRadiusKm; }
};

// Empty for an address that names no known body.
std::optional<BodyFigure> BodyRadius(BodyId body);

// Number of satellites a planet has in the physical tables (the Moon counts
// as the Earth's one satellite).
int SatelliteCount(int planet);

// Orientation of a body at an instant: the right ascension α0 and declination
// δ0 of its north pole on the J2000 equator, and the angle W of its prime
// meridian from the ascending node of its equator on the J2000 equator, all
// in radians (α0 and W in [0, 2π)).
struct RotationState {
    double poleDeclination = 0.0;
    double poleRightAscension = 0.0;
    double primeMeridian = 0.0;
    // W decreases with time (Venus, Uranus, Pluto).
    bool RetrogradeLongitudes = false;
};

// T: Julian centuries of TT from J2000 at the instant the light left the
// body. Empty for bodies without a rotation model (the small satellites,
// Hyperion).
std::optional<RotationState> RotationElements(BodyId body, double centuriesTT);

// The sense in which the body's longitudes are counted. Planetographic
// longitudes grow with time for a distant observer: counted westward on
// bodies that rotate forward and eastward on those that rotate backward. The
// Sun (Carrington longitudes), the Earth and the Moon keep their traditional
// eastward longitudes whatever their sense of rotation.
enum class LongitudeSense { West, East };
LongitudeSense PlanetographicLongitudeSense(BodyId body, const RotationState& rotation);

// V(1, 0) and the phase law of a body's magnitude. Phase-independent terms
// for Saturn's rings are applied by VisualMagnitude.
struct MagnitudeLaw {
    double absolute = 0.0;  // V(1, 0)
    double phase1 = 0.0, phase2 = 0.0, phase3 = 0.0,
           phase4 = 0.0;  // × x, x², x³, x⁴ with x = i/100°
};
std::optional<MagnitudeLaw> BodyMagnitudeLaw(BodyId body);

}  // namespace vantor::solar
