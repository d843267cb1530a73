// Close approaches of asteroids and comets to the Earth: the bodies whose
// orbits can come near the Earth's are selected from the orbit database into
// "User/pha.data"; a search then follows only those through a window of
// time and finds each minimum of the Earth distance, refined to the second,
// with its time, distance and relative speed.
//
// Given:     the selected bodies, a window in TT, the largest distance wanted.
// Returned:  Found and the approaches in time order; NoEvent when none comes
//            that near; Cancelled when stopped.
// Accuracy:  the refined minimum is that of the two-body motion to 1 s and
//            1 m; how close that motion is to the real one depends on the
//            elements' epoch (see the close-approach test for Apophis).
// Reference: the sampling-and-refining scheme of an almanac search: the step
//            (6 h) is shorter than the time in which the distance to a body
//            passing within 10 million km can turn from falling to rising
//            twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "minor/orbit_database.h"
#include "minor/orbital_motion.h"

namespace vantor::minor {

inline constexpr double kDefaultApproachKm = 10'000'000.0;

// Whether a body's orbit comes within `maxKm` of the Earth's at all: its
// perihelion inside and its aphelion outside the Earth's range of distances
// from the Sun (0.9833 to 1.0167 AU) widened by that distance.
bool CanComeNearTheEarth(const OrbitDataDisk& record, double maxKm = kDefaultApproachKm);

// The bodies of the database that can come that near, in database order.
std::vector<OrbitDataDisk> SelectApproachCandidates(const OrbitDatabase& db,
                                                    double maxKm = kDefaultApproachKm);

// pha.data is current when it exists and no orbit file is newer.
bool CloseApproachFileIsCurrent(const std::filesystem::path& phaFile,
                                const std::filesystem::path& orbitsDirectory);

// A body followed by the search: its record and its prepared orbit.
struct NodePHA {
    OrbitDataDisk record;
    PreparedOrbit orbit;
};

// Prepares the records; those with impossible elements are left out.
std::vector<NodePHA> MakeApproachNodes(std::span<const OrbitDataDisk> records);

struct CloseApproach {
    std::string name;
    std::size_t node = 0;      // index into the nodes searched
    double julianDayTT = 0.0;  // of the minimum
    double julianDayUT = 0.0;
    double distanceKm = 0.0;        // centre to centre
    double speedKmPerSecond = 0.0;  // relative to the Earth
};

enum class SearchStatus { Found, NoEvent, Cancelled, BadWindow };

struct ApproachSearch {
    SearchStatus status = SearchStatus::NoEvent;
    std::vector<CloseApproach> approaches;  // by time
};

// Progress: the fraction of the window done.
using SearchProgress = std::function<void(double fraction)>;

ApproachSearch FindCloseApproaches(std::span<const NodePHA> nodes, double fromTT, double toTT,
                                   double maxKm = kDefaultApproachKm,
                                   const SearchProgress& progress = {}, std::stop_token stop = {});

// The Earth distance (km) of a body at a TT instant, as the search measures it.
double EarthDistanceKm(const PreparedOrbit& orbit, double julianDayTT);

// The UT Julian day of a TT one (ΔT solved by iteration).
double UniversalFromTerrestrial(double julianDayTT);

}  // namespace vantor::minor
