// Surface maps of the Sun, the planets and the satellites for the textured
// globes of the chart: one small image per body below "Data/Maps/", loaded
// on first use into a cache of 78 slots that the low-memory handler may
// empty at any time (the next request loads the map again).
//
// Files: "<name>.map24", three big-endian 16-bit words (width, height, a
// third word kept as depth) and width × height RGB pixels, row by row from
// the north pole, each row from longitude −180° eastward; or "<name>.map",
// an indexed map with the same header (depth 1 to 8 bits), width × height
// colour indices and 2^depth RGB triples. The true-colour file wins. A file
// whose header does not fit its size, whose dimensions exceed 4096 × 2048,
// or whose depth is outside 1..8 is not a map; colour indices past the
// palette take its last colour.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vantor::catalog {

inline constexpr int kSurfaceMapSlots = 78;
inline constexpr int kLargestMapWidth = 4096;
inline constexpr int kLargestMapHeight = 2048;

struct SurfaceMap {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;           // the third header word
    std::vector<uint8_t> pixels;  // RGB triples, the palette resolved for indexed maps
    uint32_t centreColumn = 0;    // width / 2
    uint32_t centreRow = 0;       // height / 2
    double rowsPerRadian = 0.0;   // height / π
};

// The map in a file's bytes, true-colour (".map24") or indexed (".map");
// nullptr when they are not a map of that kind.
std::unique_ptr<SurfaceMap> DecodeSurfaceMap(const std::vector<uint8_t>& bytes, bool trueColour);

// The map name of a body number ("Sun", "Io", "Ganymed"); empty for a body
// without a map or a number out of range.
std::string_view SurfaceMapName(int body);

// Body numbers of the chart's objects: the Sun 0, planets 1..9 by
// PlanetIndex + 1, the Moon 10, the satellites from 11 on (see the table in
// surface_maps.cpp); -1 for an object without a number.
int SurfaceMapBody(int planet, int satellite);

// The cached map of a body, loading it on first use; nullptr when the body
// has no map or its file is missing or damaged (nothing is reported).
const SurfaceMap* GetSurfaceMap(int body);

// Empties every slot; the bytes freed. Registered with the low-memory
// handler by the start-up, and called at exit.
size_t FreeSurfaceMaps();

// How many files were opened since start (to see that slots are cached).
size_t SurfaceMapLoads();

}  // namespace vantor::catalog
