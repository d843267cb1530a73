/*
 * Keeps the position caches cheap to reset and searches them for the drawn object nearest to a
 * pixel. Star and deep-sky entries set through SetStar and SetDeepSky are listed in drawnStars and
 * drawnDeepSky. A reset that keeps the length therefore clears only those entries, not a whole
 * catalogue. FindNearestObject walks the caches in a fixed order with one NearestSearch, which
 * keeps the least squared distance and stops at an exact hit.
 */
#include "chart/positions.h"

#include <algorithm>
#include <limits>

#include "chart/settings.h"

namespace vantor::chart {

void PositionCaches::ResetBodies() {
    sun = kOffChart;
    planets.fill(kOffChart);
    moon = kOffChart;
    for (auto& group : satellites) std::fill(group.begin(), group.end(), kOffChart);
    std::fill(minorBodies.begin(), minorBodies.end(), kOffChart);
}

void PositionCaches::ResetStars(size_t starEntries) {
    // A catalogue longer than starLimit gets only starLimit entries, and SetStar ignores later
    // indexes.
    starEntries = std::min(starEntries, starLimit);
    // When the length is unchanged, only the drawn entries go back to off-chart; any other length
    // reallocates both arrays.
    if (stars.size() == starEntries && starRadii.size() == starEntries) {
        for (const uint32_t i : drawnStars) {
            if (i < starEntries) {
                stars[i] = kOffChart;
                starRadii[i] = 0;
            }
        }
    } else {
        stars.assign(starEntries, kOffChart);
        starRadii.assign(starEntries, 0);
    }
    drawnStars.clear();
}

void PositionCaches::SetStar(size_t index, ChartPosition at, int radius) {
    if (index >= stars.size()) return;
    // An entry is listed only when it changes from off-chart to drawn, so drawing it again adds no
    // duplicate.
    if (stars[index] == kOffChart) drawnStars.push_back(static_cast<uint32_t>(index));
    stars[index] = at;
    // Radii above 255 are stored as 255 so that they fit in a byte.
    starRadii[index] = static_cast<uint8_t>(std::clamp(radius, 0, 255));
}

void PositionCaches::ResetDeepSky(size_t entries) {
    if (deepSky.size() == entries) {
        for (const uint32_t i : drawnDeepSky) {
            if (i < entries) deepSky[i] = kOffChart;
        }
    } else {
        deepSky.assign(entries, kOffChart);
    }
    drawnDeepSky.clear();
}

void PositionCaches::SetDeepSky(size_t index, ChartPosition at) {
    if (index >= deepSky.size()) return;
    if (deepSky[index] == kOffChart) drawnDeepSky.push_back(static_cast<uint32_t>(index));
    deepSky[index] = at;
}

namespace {

class NearestSearch {
  public:
    NearestSearch(int px, int py) : px_(px), py_(py) {}

    // False once an exact hit ends the search.
    bool Visit(const ChartPosition& p, solar::ObjectKind kind, int index) {
        if (p == kOffChart) return true;
        const long long dx = p.x - px_, dy = p.y - py_;
        const unsigned long long d = static_cast<unsigned long long>(dx * dx + dy * dy);
        // The test is strictly less, so of equal distances the one visited first stays.
        if (d < best_) {
            best_ = d;
            result_ = {kind, index};
        }
        // A zero distance ends the whole search, since nothing can be nearer.
        return d != 0;
    }
    bool VisitAll(const std::vector<ChartPosition>& group, solar::ObjectKind kind) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (!Visit(group[i], kind, static_cast<int>(i))) return false;
        }
        return true;
    }
    solar::ObjectRef Result() const { return result_; }

  private:
    int px_, py_;
    unsigned long long best_ = std::numeric_limits<unsigned long long>::max();
    // With nothing drawn, the result stays the Sun kind with index -1.
    solar::ObjectRef result_{solar::ObjectKind::Sun, -1};
};

bool VisitBodies(NearestSearch& s, const PositionCaches& c, const HitTestLayers& layers) {
    if (!layers.solarSystem) return true;
    if (!s.Visit(c.sun, solar::ObjectKind::Sun, 0)) return false;
    for (size_t i = 0; i < c.planets.size(); ++i) {
        if (!s.Visit(c.planets[i], solar::ObjectKind::Planet, static_cast<int>(i))) return false;
    }
    // The Moon and satellites are visited only when the solar-system layer is also on.
    if (!layers.moonAndSatellites) return true;
    if (!s.Visit(c.moon, solar::ObjectKind::Moon, 0)) return false;
    for (size_t g = 0; g < c.satellites.size(); ++g) {
        // Each satellite group's kind follows MarsSatellite in the order of the groups.
        if (!s.VisitAll(c.satellites[g], static_cast<solar::ObjectKind>(
                                             static_cast<int>(solar::ObjectKind::MarsSatellite) +
                                             static_cast<int>(g))))
            return false;
    }
    return true;
}

}  // namespace

solar::ObjectRef FindNearestObject(const PositionCaches& caches, const HitTestLayers& layers,
                                   int px, int py) {
    NearestSearch s(px, py);
    if (!VisitBodies(s, caches, layers)) return s.Result();
    // Minor bodies are visited whatever the layer flags say.
    if (!s.VisitAll(caches.minorBodies, solar::ObjectKind::MinorBody)) return s.Result();
    if (layers.stars && !s.VisitAll(caches.stars, solar::ObjectKind::Star)) return s.Result();
    // Deep-sky objects come last, so their early stop needs no check.
    if (layers.deepSky) s.VisitAll(caches.deepSky, solar::ObjectKind::DeepSky);
    return s.Result();
}

solar::ObjectRef FindNearestObject(int px, int py) {
    HitTestLayers layers;
    layers.solarSystem = gSolarSystem.layerOn;
    layers.moonAndSatellites = gSolarSystem.moonAndSatellites;
    layers.stars = gStars.starsOn;
    layers.deepSky = gDeepSky.objectsOn;
    return FindNearestObject(gPositions, layers, px, py);
}

}  // namespace vantor::chart
