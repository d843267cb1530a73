// The rotation models of the planetary satellites (and Charon): pole and
// prime meridian as functions of time, for the physical ephemeris.
#pragma once

#include <optional>

namespace vantor::solar {

// α0, δ0 of the north pole (J2000 equator) and W of the prime meridian,
// degrees, not reduced.
struct SatelliteAngles {
    double alpha = 0.0;
    double delta = 0.0;
    double meridian = 0.0;
};

// planet 3 (Mars) to 8 (Pluto), the satellite's index within it, T in Julian
// centuries TT from J2000. Empty for a satellite without a model.
std::optional<SatelliteAngles> SatelliteRotationAngles(int planet, int satellite, double T);

}  // namespace vantor::solar
