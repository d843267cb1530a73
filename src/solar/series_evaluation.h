// Evaluation of the planetary and lunar series: heliocentric places of the
// planets referred to the mean ecliptic and equinox of J2000, the geocentric
// Moon referred to the mean ecliptic and equinox of date. T is Julian
// centuries of Terrestrial Time from J2000.0; the series are evaluated for
// any T without range checks (they are fitted to 3000 BC..AD 3000).
//
// The Evaluate* functions read the tables given to them; PlanetHeliocentric
// and MoonGeocentric read the module's loaded tables (solar/state.h). All are
// pure functions of their arguments: the tables are read through their
// prepared form (solar/series_program.h), whose tables of multiple angles
// live on the stack, so evaluations may overlap.
#pragma once

#include "astro/vector.h"
#include "solar/series_format.h"

namespace vantor::solar {

// The planet's own series: r in AU, latitude, longitude in [0, 2π). For the
// Earth's table this is the Earth-Moon barycentre.
astro::SphericalTriple EvaluatePlanetSeries(const PlanetSeries& series, PlanetIndex planet,
                                            double centuriesTT);

// The mean lunar and planetary arguments of the lunar series, radians,
// indexed by the tables' argument number (1..14; 0 and 7..9 are zero), and
// the Moon's mean longitude of date in arcseconds.
struct LunarArguments {
    std::array<double, kLunarArgumentCount + 1> radians{};
    double meanLongitudeArcseconds = 0.0;
};
LunarArguments ComputeLunarArguments(double centuriesTT);
// Only the Moon's own arguments D, F, l', l and L (10..14); the planets'
// are left zero.
LunarArguments ComputeMoonArguments(double centuriesTT);

// The geocentric Moon: r in AU, latitude, longitude in [0, 2π), mean
// ecliptic and equinox of date.
astro::SphericalTriple EvaluateLunarSeries(const LunarSeries& series, double centuriesTT);

// The same on the loaded tables. The Earth-Moon barycentre is not the
// Earth: PlanetHeliocentric(Earth) is the Earth itself, the barycentre less
// the Moon's share (see solar/positions.h). A body whose tables are not
// loaded gives the zero triple.
astro::SphericalTriple PlanetHeliocentric(PlanetIndex planet, double centuriesTT);
astro::SphericalTriple MoonGeocentric(double centuriesTT);

// The same cut down to their largest terms, enough for the distance that
// sets the light time (its error moves a planet by less than 0.001″), and
// for the Moon within 60 km. The Earth is given in full.
astro::SphericalTriple PlanetHeliocentricApproximate(PlanetIndex planet, double centuriesTT);
astro::SphericalTriple MoonGeocentricApproximate(double centuriesTT);
// The distance alone (AU), within 20 km.
double MoonDistanceApproximate(double centuriesTT);

// The raw Earth series (the Earth-Moon barycentre) on the loaded tables.
astro::SphericalTriple EarthMoonBarycentre(double centuriesTT);

// The Earth's mass over the Moon's.
inline constexpr double kEarthMoonMassRatio = 81.30056;

// The Earth itself, heliocentric, rectangular ecliptic J2000, AU: the
// barycentre less the Moon's geocentric vector (turned into the J2000
// ecliptic) over 1 + the mass ratio. The barycentre alone would put the Sun
// up to 6.4″ off; the Moon's share (4,670 km) comes from the lunar series cut
// down to 85 km on the Moon's own arguments, which moves the Sun by less
// than 0.0015″.
astro::Vector3 EarthHeliocentricRect(double centuriesTT);

// The Earth's heliocentric place (AU) and velocity (AU per day), rectangular
// ecliptic J2000, in one pass over the series: the velocity is the series'
// own derivative. eclipticToJ2000 turns the ecliptic of date back to that
// of J2000 (an instant context holds it); without it,
// EclipticPrecessionMatrix(T, 0) is used.
struct HeliocentricMotion {
    astro::Vector3 position;
    astro::Vector3 velocity;
};
HeliocentricMotion EarthHeliocentricMotion(double centuriesTT);
HeliocentricMotion EarthHeliocentricMotion(double centuriesTT,
                                           const astro::RotationMatrix& eclipticToJ2000);

}  // namespace vantor::solar
