// Obliquity of the ecliptic, the 1980 IAU nutation, and the rotation
// matrices that carry coordinates between the mean equator and equinox of
// J2000 (where the catalogues live) and the true equator and equinox of the
// date (where the sky is seen). T is always Julian centuries of Terrestrial
// Time from J2000.0 (CenturiesSinceJ2000 of the TT Julian day).
#pragma once

#include "astro/vector.h"

namespace vantor::astro {

// Mean obliquity ε0 in radians: the IAU polynomial within two centuries of
// J2000, Laskar's series beyond.
double MeanObliquity(double centuriesTT);

struct NutationAngles {
    double obliquity = 0.0;  // Δε, radians
    double longitude = 0.0;  // Δψ, radians
};

// The complete 106-term series of the 1980 IAU Theory of Nutation.
NutationAngles Nutation(double centuriesTT);

// Takes mean equatorial coordinates of epoch T0 to those of epoch T
// (Lieske's precession in Meeus's form). (0, T) goes from J2000 to the date,
// (T, 0) back.
RotationMatrix EquatorialPrecessionMatrix(double fromCenturies, double toCenturies);

// Takes ecliptic coordinates referred to the ecliptic and equinox of T0 to
// those of T.
RotationMatrix EclipticPrecessionMatrix(double fromCenturies, double toCenturies);

// Takes mean equatorial coordinates of date to true ones.
RotationMatrix NutationMatrix(double meanObliquity, double nutationObliquity,
                              double nutationLongitude);

// Equatorial precession from B1950.0 (JD 2433282.423) to J2000, built once,
// for positions given in the older frame such as the satellite theories.
const RotationMatrix& PrecessionB1950ToJ2000();

}  // namespace vantor::astro
