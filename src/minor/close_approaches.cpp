#include "minor/close_approaches.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"
#include "astro/time.h"
#include "solar/positions.h"

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;

constexpr double kAu = astro::kAstronomicalUnitKm;
// The Earth's least and greatest distance from the Sun, AU.
constexpr double kEarthPerihelion = 0.98329;
constexpr double kEarthAphelion = 1.01671;
// Samples 6 hours apart: two minima of one body's Earth distance within 10
// million km are weeks apart, and a minimum between two samples shows as
// the smaller of three.
constexpr double kStepDays = 0.25;
// A sampled minimum this much above the distance wanted can still hide one
// below it between the samples: 70 km/s (the fastest comets) for 3 hours.
constexpr double kSamplingSlackKm = 70.0 * 3 * 3600;
// Refined to a tenth of a second.
constexpr double kToleranceDays = 1e-6;

double Centuries(double julianDayTT) {
    return (julianDayTT - astro::kJulianDayJ2000) / astro::kDaysPerJulianCentury;
}

astro::Vector3 EarthAt(double julianDayTT) {
    return solar::PlanetHeliocentricRect(solar::PlanetIndex::Earth, Centuries(julianDayTT));
}

// The minimum of f on [a, b] by golden-section search.
template <typename F>
double GoldenMinimum(F&& f, double a, double b) {
    constexpr double kRatio = 0.6180339887498949;
    double c = b - kRatio * (b - a), d = a + kRatio * (b - a);
    double fc = f(c), fd = f(d);
    while (b - a > kToleranceDays) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kRatio * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kRatio * (b - a);
            fd = f(d);
        }
    }
    return 0.5 * (a + b);
}

double RelativeSpeedKmPerSecond(const PreparedOrbit& orbit, double t) {
    constexpr double h = 30.0 / 86400.0;
    const astro::Vector3 earthVelocity = (EarthAt(t + h) - EarthAt(t - h)) / (2 * h);
    const astro::Vector3 v = orbit.StateAt(t).velocity - earthVelocity;
    return astro::Length(v) * kAu / 86400.0;
}

}  // namespace

bool CanComeNearTheEarth(const OrbitDataDisk& record, double maxKm) {
    const auto orbit = PreparedOrbit::Prepare(record);
    if (!orbit) return false;
    const double reach = maxKm / kAu;
    return orbit->PerihelionDistance() < kEarthAphelion + reach &&
           orbit->AphelionDistance() > kEarthPerihelion - reach;
}

std::vector<OrbitDataDisk> SelectApproachCandidates(const OrbitDatabase& db, double maxKm) {
    std::vector<OrbitDataDisk> out;
    for (const OrbitDataDisk& r : db.records) {
        if (CanComeNearTheEarth(r, maxKm)) out.push_back(r);
    }
    return out;
}

bool CloseApproachFileIsCurrent(const fs::path& phaFile, const fs::path& orbits) {
    std::error_code ec;
    const auto built = fs::last_write_time(phaFile, ec);
    if (ec) return false;
    for (const fs::path& file : OrbitFilesIn(orbits)) {
        if (fs::last_write_time(file, ec) >= built) return false;
    }
    // A file removed since leaves no trace in the times: the directory's own.
    return fs::last_write_time(orbits, ec) < built;
}

std::vector<NodePHA> MakeApproachNodes(std::span<const OrbitDataDisk> records) {
    std::vector<NodePHA> nodes;
    nodes.reserve(records.size());
    for (const OrbitDataDisk& r : records) {
        if (auto orbit = PreparedOrbit::Prepare(r)) nodes.push_back({r, *orbit});
    }
    return nodes;
}

double EarthDistanceKm(const PreparedOrbit& orbit, double t) {
    return astro::Length(orbit.PositionAt(t) - EarthAt(t)) * kAu;
}

ApproachSearch FindCloseApproaches(std::span<const NodePHA> nodes, double fromTT, double toTT,
                                   double maxKm, const SearchProgress& progress,
                                   std::stop_token stop) {
    ApproachSearch search;
    if (!(toTT > fromTT) || !(maxKm > 0)) {
        search.status = SearchStatus::BadWindow;
        return search;
    }
    // One sample before and one after the window, so that a minimum near
    // either end is bracketed.
    const int samples = static_cast<int>(std::ceil((toTT - fromTT) / kStepDays)) + 3;
    std::vector<double> times(static_cast<std::size_t>(samples));
    std::vector<astro::Vector3> earth(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = fromTT + (static_cast<double>(i) - 1) * kStepDays;
        earth[i] = EarthAt(times[i]);
    }
    std::vector<double> distance(times.size());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (stop.stop_requested()) {
            search.status = SearchStatus::Cancelled;
            return search;
        }
        if (progress && n % 256 == 0) progress(double(n) / double(nodes.size()));
        const PreparedOrbit& orbit = nodes[n].orbit;
        for (std::size_t i = 0; i < times.size(); ++i) {
            distance[i] = astro::Length(orbit.PositionAt(times[i]) - earth[i]) * kAu;
        }
        for (std::size_t i = 1; i + 1 < times.size(); ++i) {
            if (!(distance[i] < distance[i - 1] && distance[i] <= distance[i + 1])) continue;
            if (distance[i] > maxKm + kSamplingSlackKm) continue;
            const auto f = [&](double t) { return EarthDistanceKm(orbit, t); };
            const double t = GoldenMinimum(f, times[i - 1], times[i + 1]);
            const double d = f(t);
            if (t < fromTT || t >= toTT || d > maxKm) continue;
            CloseApproach a;
            a.name = std::string(nodes[n].record.Name());
            a.node = n;
            a.julianDayTT = t;
            a.julianDayUT = astro::UniversalFromTerrestrial(t);
            a.distanceKm = d;
            a.speedKmPerSecond = RelativeSpeedKmPerSecond(orbit, t);
            search.approaches.push_back(std::move(a));
        }
    }
    if (progress) progress(1.0);
    std::sort(search.approaches.begin(), search.approaches.end(),
              [](const CloseApproach& a, const CloseApproach& b) {
                  return a.julianDayTT < b.julianDayTT;
              });
    search.status = search.approaches.empty() ? SearchStatus::NoEvent : SearchStatus::Found;
    return search;
}

}  // namespace vantor::minor
