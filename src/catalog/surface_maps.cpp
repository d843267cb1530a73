/*
 * Loads surface maps by body number into a process-wide cache of slots and decodes the two file
 * formats. GetSurfaceMap turns a number into a name, then calls Load, which tries the true-colour
 * file before the indexed one. Both decoders check the header against the exact file size before
 * copying pixels, and the indexed decoder expands colour indices into RGB. SurfaceMapBody maps
 * planet/satellite pairs onto the same numbers. FreeSurfaceMaps empties the slots, and a pointer
 * returned earlier is not valid after that.
 */
#include "catalog/surface_maps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "astro/angles.h"
#include "shell/data_file.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

// Body number to map name; an empty name is a body without a map.
constexpr std::array<std::string_view, kSurfaceMapSlots> kMapNames{
    "Sun",        "Mercury", "Venus",      "Earth",    "Mars",       "Jupiter", "Saturn",
    "Uranus",     "Neptune", "Pluto",      "Moon",     "Phobos",     "Deimos",  "Io",
    "Europa",     "Ganymed", "Callisto",   "Amalthea", "",           "",        "",
    "",           "",        "",           "",         "",           "Thebe",   "Adrastea",
    "Metis",      "Mimas",   "Enceladus",  "Tethys",   "Dione",      "Rhea",    "Titan",
    "Hyperion",   "Iapetus", "Phoebe",     "Janus",    "Epimetheus", "Helene",  "",
    "",           "Atlas",   "Prometheus", "Pandora",  "Pan",        "Ariel",   "Umbriel",
    "Titania",    "Oberon",  "Miranda",    "Cordelia", "Ophelia",    "Bianca",  "Cressida",
    "Desdemona",  "Juliet",  "Portia",     "Rosalind", "Belinda",    "Puck",    "",
    "",           "",        "",           "",         "Triton",     "Nereid",  "Naia",
    "Thalassa",   "Despina", "Galatea",    "Larissa",  "Proteus",    "Charon",  "Venusmap",
    "Earth_Night"};

// First body number of each planet's satellites, Mars to Pluto.
constexpr std::array<int, 6> kFirstSatelliteBody{11, 13, 29, 47, 67, 75};
// Satellite counts parallel to kFirstSatelliteBody. Saturn's 18 start at 29 and occupy 29..46;
// Pluto's one gives 75. SurfaceMapBody never returns 76 or 77, so those slots are reached only by
// passing the number directly.
constexpr std::array<int, 6> kSatellites{2, 16, 18, 20, 8, 1};

// One slot per body number; loads counts calls of Load.
struct Cache {
    std::array<std::unique_ptr<SurfaceMap>, kSurfaceMapSlots> slots;
    size_t loads = 0;
};

// A function-local static, created on its first call and shared by every function here.
Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    // Far beyond the largest map the format allows; only a regular file
    // is read (shell/data_file.h).
    std::string reason;
    // A missing, oversized or unreadable file gives an empty vector, which Load treats as no file.
    // The reason text is discarded.
    return shell::ReadDataFile(path, 64u << 20, reason).value_or(std::vector<uint8_t>{});
}

uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
    // Header words are big-endian 16-bit values, so no dimension can exceed 65535.
    return uint32_t(b[at]) << 8 | b[at + 1];
}

// The limits also cap width × height × 3 at 25,165,824 bytes, well below the 64 MiB read limit.
bool DimensionsFit(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kLargestMapWidth && height <= kLargestMapHeight;
}

std::unique_ptr<SurfaceMap> TrueColour(const std::vector<uint8_t>& b) {
    if (b.size() < 6) return nullptr;
    auto map = std::make_unique<SurfaceMap>();
    map->width = Word(b, 0);
    map->height = Word(b, 2);
    map->depth = Word(b, 4);
    if (!DimensionsFit(map->width, map->height)) return nullptr;
    const size_t pixels = size_t(map->width) * map->height * 3;
    // The size must match exactly, so trailing bytes reject the file. A 1024 × 512 map is 6 +
    // 1,572,864 = 1,572,870 bytes.
    if (b.size() != 6 + pixels) return nullptr;
    map->pixels.assign(b.begin() + 6, b.end());
    return map;
}

std::unique_ptr<SurfaceMap> Indexed(const std::vector<uint8_t>& b) {
    if (b.size() < 6) return nullptr;
    auto map = std::make_unique<SurfaceMap>();
    map->width = Word(b, 0);
    map->height = Word(b, 2);
    map->depth = Word(b, 4);
    if (!DimensionsFit(map->width, map->height) || map->depth < 1 || map->depth > 8) return nullptr;
    const size_t count = size_t(map->width) * map->height;
    const size_t colours = size_t(1) << map->depth;
    // For 1024 × 512 at depth 8: 6 header bytes + 524,288 indices + 256 × 3 palette bytes =
    // 525,062.
    if (b.size() != 6 + count + 3 * colours) return nullptr;
    const uint8_t* palette = b.data() + 6 + count;
    map->pixels.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // With depth 4 there are 16 colours, so an index of 200 is read as 15.
        const size_t index = std::min<size_t>(b[6 + i], colours - 1);
        for (size_t c = 0; c < 3; ++c) map->pixels[i * 3 + c] = palette[index * 3 + c];
    }
    return map;
}

std::unique_ptr<SurfaceMap> Load(std::string_view name) {
    Cache& cache = TheCache();
    const std::string base = "PROGDIR:Data/Maps/" + std::string(name);
    std::unique_ptr<SurfaceMap> map;
    const auto trueColour = ReadFile(shell::ProgPath(base + ".map24").string());
    // Counted once per call, whether or not either file exists.
    ++cache.loads;
    if (!trueColour.empty()) map = TrueColour(trueColour);
    // The indexed file is tried when the true-colour file is missing or fails to decode.
    if (!map) {
        const auto indexed = ReadFile(shell::ProgPath(base + ".map").string());
        if (!indexed.empty()) map = Indexed(indexed);
    }
    if (!map || map->pixels.empty()) return nullptr;
    // For a 1024 × 512 map: centreColumn 512, centreRow 256, and rowsPerRadian about 162.97. Odd
    // widths round down.
    map->centreColumn = map->width / 2;
    map->centreRow = map->height / 2;
    map->rowsPerRadian = map->height / astro::kPi;
    return map;
}

}  // namespace

std::unique_ptr<SurfaceMap> DecodeSurfaceMap(const std::vector<uint8_t>& bytes, bool trueColour) {
    return trueColour ? TrueColour(bytes) : Indexed(bytes);
}

std::string_view SurfaceMapName(int body) {
    if (body < 0 || body >= kSurfaceMapSlots) return {};
    return kMapNames[size_t(body)];
}

// A satellite's number is its planet's first number plus its index. Planet 5 with satellite 5
// gives 29 + 5 = 34, "Titan" in kMapNames.
int SurfaceMapBody(int planet, int satellite) {
    if (planet == -1 && satellite == -1) return 0;
    if (satellite == -1) return planet >= 0 && planet <= 8 ? planet + 1 : -1;
    // The Earth's single satellite is numbered apart from the table, as 10.
    if (planet == 2 && satellite == 0) return 10;
    if (planet < 3 || planet > 8) return -1;
    const size_t p = size_t(planet - 3);
    if (satellite < 0 || satellite >= kSatellites[p]) return -1;
    return kFirstSatelliteBody[p] + satellite;
}

const SurfaceMap* GetSurfaceMap(int body) {
    const std::string_view name = SurfaceMapName(body);
    if (name.empty()) return nullptr;
    auto& slot = TheCache().slots[size_t(body)];
    // A failed load leaves the slot empty, so every later request for that body reads the files
    // again.
    if (!slot) slot = Load(name);
    return slot.get();
}

size_t FreeSurfaceMaps() {
    size_t freed = 0;
    for (auto& slot : TheCache().slots) {
        // An estimate: the pixel buffer's capacity plus the struct, not counting allocator
        // overhead.
        if (slot) freed += slot->pixels.capacity() + sizeof(SurfaceMap);
        slot.reset();
    }
    return freed;
}

size_t SurfaceMapLoads() {
    return TheCache().loads;
}

}  // namespace vantor::catalog
