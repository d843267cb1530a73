#include "chart/positions.h"

#include <algorithm>
#include <limits>

namespace vantor::chart {

void PositionCaches::ResetBodies() {
    sun = kOffChart;
    planets.fill(kOffChart);
    moon = kOffChart;
    for (auto& group : satellites) std::fill(group.begin(), group.end(), kOffChart);
    std::fill(minorBodies.begin(), minorBodies.end(), kOffChart);
}

void PositionCaches::ResetStars(size_t starEntries) {
    stars.assign(starEntries, kOffChart);
}

namespace {

class NearestSearch {
  public:
    NearestSearch(int px, int py) : px_(px), py_(py) {}

    // False once an exact hit ends the search.
    bool Visit(const ChartPosition& p, int kind, long index) {
        if (p == kOffChart) return true;
        const long long dx = p.x - px_, dy = p.y - py_;
        const unsigned long long d = static_cast<unsigned long long>(dx * dx + dy * dy);
        if (d < best_) {
            best_ = d;
            result_ = {kind, index};
        }
        return d != 0;
    }
    bool VisitAll(const std::vector<ChartPosition>& group, int kind) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (!Visit(group[i], kind, static_cast<long>(i))) return false;
        }
        return true;
    }
    ChartObject Result() const { return result_; }

  private:
    int px_, py_;
    unsigned long long best_ = std::numeric_limits<unsigned long long>::max();
    ChartObject result_{0, -1};
};

bool VisitBodies(NearestSearch& s, const PositionCaches& c, const HitTestLayers& layers) {
    if (!layers.solarSystem) return true;
    if (!s.Visit(c.sun, kKindSun, 0)) return false;
    for (size_t i = 0; i < c.planets.size(); ++i) {
        if (!s.Visit(c.planets[i], kKindPlanet, static_cast<long>(i))) return false;
    }
    if (!layers.moonAndSatellites) return true;
    if (!s.Visit(c.moon, kKindMoon, 0)) return false;
    for (size_t g = 0; g < c.satellites.size(); ++g) {
        if (!s.VisitAll(c.satellites[g], kKindSatelliteFirst + static_cast<int>(g))) return false;
    }
    return true;
}

}  // namespace

ChartObject FindNearestObject(const PositionCaches& caches, const HitTestLayers& layers, int px,
                              int py) {
    NearestSearch s(px, py);
    if (!VisitBodies(s, caches, layers)) return s.Result();
    if (!s.VisitAll(caches.minorBodies, kKindMinorBody)) return s.Result();
    if (layers.stars && !s.VisitAll(caches.stars, kKindStar)) return s.Result();
    if (layers.deepSky) s.VisitAll(caches.deepSky, kKindDeepSky);
    return s.Result();
}

}  // namespace vantor::chart
