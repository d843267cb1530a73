// Decoder of the star files of the Stellarium data package (stars_N_*.cat):
// little-endian "ZoneArray" files whose stars are stored zone by zone on a
// geodesic grid (an icosahedron subdivided `level` times), each position as
// an offset in the tangent plane of its zone's centre.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/datagen/sky_geometry.h"

namespace vantor::datagen {

struct StellariumStar {
    Vec3 direction;            // J2000 unit vector
    double pmRaCosDec = 0;     // mas/yr, true (east) component
    double pmDec = 0;          // mas/yr
    double magnitude = 0;      // V
    double colourIndex = 0;    // B-V
    int hip = 0;               // Hipparcos number, 0 for none
    double parallaxMas = 0;    // 0 for none
    std::string spectralType;  // empty for none
};

// The corners of the zones of one subdivision level, indexed by zone number.
struct ZoneTriangle {
    Vec3 c0, c1, c2;
};
std::vector<ZoneTriangle> GeodesicZones(int level);

// Decodes one file; `spectralTypes` is the list of spectral strings that the
// Hipparcos-level records index (stars_hip_sp_*.cat, line 0 empty).
std::vector<StellariumStar> ReadStellariumStarFile(const std::filesystem::path& file,
                                                   std::span<const std::string> spectralTypes);

std::vector<std::string> ReadLines(const std::filesystem::path& file);

// Solves the stored, zone-projected proper motion (dx0, dx1 in units of
// 0.1 mas/yr) back into the star's true proper motion. The star file keeps
// dx = (pm * d + mu * h) / (sqrt(d) * d) with mu the star's offsets from the
// zone centre along the zone axes, d = 1 - mu0^2 - mu1^2 and
// h = mu0 * pmA + mu1 * pmD; this is a 2x2 linear system in (pmA, pmD).
void InvertZoneProperMotion(double mu0, double mu1, double dx0, double dx1, double& pmRaCosDec,
                            double& pmDec);

}  // namespace vantor::datagen
