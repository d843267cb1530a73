// The chart positions of everything drawn in the last redraw, per object,
// and the search for the drawn object nearest to a pixel. Hit-testing never
// recomputes positions: what was not drawn cannot be picked.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "chart/projection.h"
#include "solar/body_state.h"

namespace vantor::chart {

// Satellites kept per planet: Mars 2, Jupiter 16, Saturn 18, Uranus 20,
// Neptune 8, Pluto 1.
inline constexpr std::array<int, 6> kSatelliteCounts{2, 16, 18, 20, 8, 1};

struct PositionCaches {
    ChartPosition sun = kOffChart;
    std::array<ChartPosition, 9> planets = Filled<9>();
    ChartPosition moon = kOffChart;
    std::array<std::vector<ChartPosition>, 6> satellites = [] {
        std::array<std::vector<ChartPosition>, 6> s;
        for (size_t i = 0; i < s.size(); ++i) s[i].assign(kSatelliteCounts[i], kOffChart);
        return s;
    }();
    std::vector<ChartPosition> minorBodies;
    std::vector<ChartPosition> stars;  // entry n − 1 for StarNumber n
    std::vector<uint8_t> starRadii;    // device radius of each drawn star's mark
    std::vector<uint32_t> drawnStars;  // the entries set since the last reset
    // At most this many star entries: start-up lowers it when memory for a
    // position per catalogue star was not there, and every redraw keeps to it.
    size_t starLimit = std::numeric_limits<size_t>::max();

    // Records a drawn star (index below the cache's length).
    void SetStar(size_t index, ChartPosition at, int radius);
    std::vector<ChartPosition> deepSky;  // by deep-sky record number
    std::vector<uint32_t> drawnDeepSky;  // the entries set since the last reset
    // Records a drawn deep-sky object; all entries back to OffChart for a
    // catalogue of `entries` objects.
    void SetDeepSky(size_t index, ChartPosition at);
    void ResetDeepSky(size_t entries);

    // Everything back to OffChart; the star cache gets `starEntries`
    // entries (a catalogue of that many stars), at most starLimit. Only the
    // entries drawn since the last reset are touched when the length stays.
    void ResetBodies();
    void ResetStars(size_t starEntries);

    template <size_t N>
    static std::array<ChartPosition, N> Filled() {
        std::array<ChartPosition, N> a;
        a.fill(kOffChart);
        return a;
    }
};

// The caches of the chart on screen.
inline PositionCaches gPositions;

// Which groups the search visits: those of the layers that were on.
struct HitTestLayers {
    bool solarSystem = true;
    bool moonAndSatellites = true;
    bool stars = true;
    bool deepSky = true;
};

// The drawn object nearest to (px, py), in the order Sun, planets, Moon,
// satellites, minor bodies, stars, deep-sky objects; the first of equal
// distances wins and there is no distance limit. A star comes back with
// kind 21 and index StarNumber − 1; with nothing drawn the index is -1.
solar::ObjectRef FindNearestObject(const PositionCaches& caches, const HitTestLayers& layers,
                                   int px, int py);
// The same over the chart on screen with the layers of the current settings.
solar::ObjectRef FindNearestObject(int px, int py);

}  // namespace vantor::chart
