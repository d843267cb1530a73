#include "catalog/constellation_identification.h"

#include <cmath>
#include <numbers>

#include "astro/precession.h"
#include "astro/time.h"
#include "astro/vector.h"
#include "catalog/constellation_names.h"

namespace vantor::catalog {
namespace {

// B1875.0, the equinox of the boundaries. (A date a month later, which
// some tables give for "1875.0", would shift positions near a boundary by
// about 4" of precession and misplace them.)
constexpr double kJulianDayB1875 = 2405889.258550475;

}  // namespace

double BoundaryEquinoxCenturies() {
    return astro::CenturiesSinceJ2000(kJulianDayB1875);
}

std::string_view ConstellationAt(double declination, double rightAscension, double centuries) {
    // A position already referred to the boundaries' equinox is taken as it
    // is, so that one exactly on a bound stays there.
    astro::SphericalTriple place{1.0, declination, std::fmod(rightAscension, 2 * std::numbers::pi)};
    if (place.longitude < 0) place.longitude += 2 * std::numbers::pi;
    if (centuries != BoundaryEquinoxCenturies()) {
        const astro::RotationMatrix precession =
            astro::EquatorialPrecessionMatrix(centuries, BoundaryEquinoxCenturies());
        place = astro::SphericalFromRectangular(precession *
                                                astro::UnitVector(declination, rightAscension));
    }
    for (const IdentificationRow& row : kIdentificationRows) {
        if (place.longitude >= row.rightAscensionLow && place.longitude < row.rightAscensionHigh &&
            place.latitude >= row.declinationLow) {
            return IdentificationAbbreviations()[row.constellation];
        }
    }
    // The last row, 0 to 24h from -90 degrees, takes everything; only a
    // position that is not a number gets here.
    return IdentificationAbbreviations()[kIdentificationRows.back().constellation];
}

}  // namespace vantor::catalog
