#include "solar/circular_satellites.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/precession.h"
#include "astro/time.h"
#include "solar/physical_data.h"
#include "solar/satellite_rotation.h"

namespace vantor::solar {
namespace {

using astro::kDegreesToRadians;
using astro::Vector3;

constexpr double kTritonEpoch = 2433282.5;  // 1950 January 0.0

// Neptune's pole at the elements' epoch, on the mean equator of 1950: the
// reference plane of Triton's elements.
struct TritonFrame {
    astro::RotationMatrix toJ2000;  // columns: the plane's node, 90° on, its pole; J2000
};

const TritonFrame& Frame() {
    static const TritonFrame frame = [] {
        const double epoch = astro::CenturiesSinceJ2000(kTritonEpoch);
        const astro::RotationMatrix fromJ2000 = astro::EquatorialPrecessionMatrix(0.0, epoch);
        const RotationState neptune = *RotationElements({7, -1}, epoch);
        const Vector3 pole =
            fromJ2000 * astro::UnitVector(neptune.poleDeclination, neptune.poleRightAscension);
        // The ascending node of Neptune's equator on the 1950 equator.
        Vector3 node = astro::Cross({0, 0, 1}, pole);
        node = node / astro::Length(node);
        const Vector3 across = astro::Cross(pole, node);
        const astro::RotationMatrix plane = astro::MatrixFromRows(
            node.x, across.x, pole.x, node.y, across.y, pole.y, node.z, across.z, pole.z);
        return TritonFrame{astro::Transpose(fromJ2000) * plane};
    }();
    return frame;
}

}  // namespace

Vector3 TritonOffset(double jd) {
    const double d = jd - kTritonEpoch;
    // The argument of latitude counts from the orbit's ascending node on
    // Neptune's equator; the node moves along that equator.
    const double u =
        astro::NormalizeAngle((200.913 + std::fmod(61.2588532 * d, 360.0)) * kDegreesToRadians);
    const double node = (151.401 + 0.001582642026 * d) * kDegreesToRadians;
    const double inclination = 2.7750036975;
    const double cu = std::cos(u), su = std::sin(u), cn = std::cos(node), sn = std::sin(node);
    const double ci = std::cos(inclination), si = std::sin(inclination);
    const Vector3 onPlane{cn * cu - sn * su * ci, sn * cu + cn * su * ci, su * si};
    return Frame().toJ2000 * onPlane * (kTritonRadiusKm / astro::kAstronomicalUnitKm);
}

Vector3 CharonOffset(double jd) {
    const double T = astro::CenturiesSinceJ2000(jd);
    const SatelliteAngles angles = *SatelliteRotationAngles(8, 0, T);
    const double alpha = angles.alpha * kDegreesToRadians;
    const double delta = angles.delta * kDegreesToRadians;
    const double w = std::fmod(angles.meridian, 360.0) * kDegreesToRadians;
    // Charon keeps its prime meridian towards Pluto. A points from the
    // ascending node of Pluto's equator on the J2000 equator back through
    // the centre; B is the pole × the ascending node, so that A and B span
    // the equator at right angles and the orbit is a circle.
    const Vector3 pole = astro::UnitVector(delta, alpha);
    const Vector3 ascendingNode{-std::sin(alpha), std::cos(alpha), 0.0};
    const Vector3 a = -ascendingNode;
    const Vector3 b = astro::Cross(pole, ascendingNode);
    return (a * std::cos(w) - b * std::sin(w)) * (kCharonRadiusKm / astro::kAstronomicalUnitKm);
}

}  // namespace vantor::solar
