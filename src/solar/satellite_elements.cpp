/*
 * Turns the degree table into prepared records and evaluates them as precessing Keplerian orbits.
 * PrepareSatelliteElements fills one function-local list from SatelliteElementTable.
 * FindSatelliteElements searches that list, so it returns nullptr until preparation has run. Each
 * prepared record holds eccentricity and inclination as the vectors (h, k) and (p, q).
 * MeanElementsOffset turns those vectors by the apsidal and nodal rates, finds the position on the
 * Laplace plane and rotates it to the J2000 equator in AU.
 */
#include "solar/satellite_elements.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/kepler.h"

namespace vantor::solar {
namespace {

using astro::kDegreesToRadians;
using astro::kPi;

// The only append is in PrepareSatelliteElements, which fills the list once, so pointers from
// FindSatelliteElements stay valid afterwards.
std::vector<PreparedElements>& Prepared() {
    static std::vector<PreparedElements> prepared;
    return prepared;
}

}  // namespace

PreparedElements PrepareElements(const SatelliteMeanElements& table) {
    PreparedElements p;
    SatelliteMeanElements& r = p.record;
    r = table;
    r.meanAnomaly *= kDegreesToRadians;
    r.meanMotion *= kDegreesToRadians;
    r.argumentOfPeriapsis *= kDegreesToRadians;
    r.node *= kDegreesToRadians;
    r.inclination *= kDegreesToRadians;
    r.poleRightAscension *= kDegreesToRadians;
    r.poleDeclination *= kDegreesToRadians;
    const double periapsisLongitude = r.node + r.argumentOfPeriapsis;
    // λ0 = M0 + ϖ, so the mean motion advances the mean longitude rather than the mean anomaly.
    p.meanLongitude = r.meanAnomaly + periapsisLongitude;
    r.work = {r.eccentricity * std::sin(periapsisLongitude),
              r.eccentricity * std::cos(periapsisLongitude),
              std::tan(r.inclination / 2) * std::sin(r.node),
              std::tan(r.inclination / 2) * std::cos(r.node)};
    // A period in Julian years becomes radians per day: a 10-year period gives 2π / 3652.5 ≈
    // 0.00172. A zero period leaves the rate at 0, which keeps that angle fixed.
    if (r.apsidalPeriodYears != 0.0) p.apsidalRate = 2 * kPi / (r.apsidalPeriodYears * 365.25);
    if (r.nodalPeriodYears != 0.0) p.nodalRate = -2 * kPi / (r.nodalPeriodYears * 365.25);
    // Columns: the Laplace plane's ascending node on the J2000 equator, the
    // direction 90° further along the plane, and the plane's pole.
    const double a = r.poleRightAscension, d = r.poleDeclination;
    // n points at right ascension a + 90°, where the plane with this pole crosses the equator
    // going north.
    const astro::Vector3 n{-std::sin(a), std::cos(a), 0.0};
    const astro::Vector3 pole{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
    // pole × n completes a right-handed frame, so y lies in the plane 90° past the node.
    const astro::Vector3 y = astro::Cross(pole, n);
    p.laplaceToJ2000 = astro::MatrixFromRows(n.x, y.x, pole.x, n.y, y.y, pole.y, n.z, y.z, pole.z);
    return p;
}

void PrepareSatelliteElements() {
    auto& prepared = Prepared();
    if (!prepared.empty()) return;
    for (const SatelliteMeanElements& r : SatelliteElementTable()) {
        // An id of 0 ends the table. Records with epoch 0 are still prepared, and Known() reports
        // them.
        if (r.id == 0) break;
        prepared.push_back(PrepareElements(r));
    }
}

const PreparedElements* FindSatelliteElements(int id) {
    const auto& prepared = Prepared();
    const auto it = std::find_if(prepared.begin(), prepared.end(),
                                 [id](const PreparedElements& p) { return p.record.id == id; });
    return it == prepared.end() ? nullptr : &*it;
}

astro::Vector3 MeanElementsOffset(const PreparedElements& elements, double julianDayTT) {
    const SatelliteMeanElements& r = elements.record;
    // t is days from the record's epoch and may be negative.
    const double t = julianDayTT - r.epoch;
    const double lambda = elements.meanLongitude + r.meanMotion * t;
    // The periapsis turns forward and the node backward at their rates.
    const double apsidal = elements.apsidalRate * t, nodal = elements.nodalRate * t;
    const double h0 = r.work[0], k0 = r.work[1], p0 = r.work[2], q0 = r.work[3];
    // Rotating (k, h) by the apsidal angle advances ϖ and keeps e. (q, p) turn the same way by the
    // nodal angle and keep tan(i/2).
    const double k = k0 * std::cos(apsidal) - h0 * std::sin(apsidal);
    const double h = k0 * std::sin(apsidal) + h0 * std::cos(apsidal);
    const double q = q0 * std::cos(nodal) - p0 * std::sin(nodal);
    const double p = q0 * std::sin(nodal) + p0 * std::cos(nodal);
    const double e = std::hypot(h, k);
    // A circular orbit has no periapsis, so 0 is taken and the mean longitude stands as the true
    // longitude.
    const double periapsis = e > 0 ? std::atan2(h, k) : 0.0;
    double trueLongitude = lambda;
    double radius = r.semiMajorAxisKm;
    if (e > 0) {
        // The mean anomaly λ − ϖ goes to the solver, whose result serves as the eccentric anomaly
        // E in ν and in r = a(1 − e cos E).
        const double E = astro::SolveKepler(lambda - periapsis, e);
        const double nu = std::atan2(std::sqrt(1 - e * e) * std::sin(E), std::cos(E) - e);
        trueLongitude = periapsis + nu;
        radius = r.semiMajorAxisKm * (1 - e * std::cos(E));
    }
    const double node = std::atan2(p, q);
    // 2·atan(tan(i/2)) recovers the inclination to the Laplace plane. u below is then the argument
    // of latitude from the node.
    const double inclination = 2 * std::atan(std::hypot(p, q));
    const double u = trueLongitude - node;
    const double cu = std::cos(u), su = std::sin(u), cn = std::cos(node), sn = std::sin(node);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    const astro::Vector3 laplace{radius * (cn * cu - sn * su * ci),
                                 radius * (sn * cu + cn * su * ci), radius * su * si};
    // Kilometres on the Laplace plane are rotated to the J2000 equator and divided by the
    // kilometres per AU.
    return elements.laplaceToJ2000 * laplace / astro::kAstronomicalUnitKm;
}

}  // namespace vantor::solar
