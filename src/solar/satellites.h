// The planetary satellites: their names and catalogue numbers, the theory
// of each planet that places them, and the pipeline that turns a
// satellite's place into its BodyState like a planet's.
//
// A satellite is (planet, index): planet 3 Mars to 8 Pluto (PlanetIndex),
// index its number within the planet (Mars 2, Jupiter 16, Saturn 18, Uranus
// 20, Neptune 8, Pluto 1). Its catalogue identifier is
// 100 × (planet + 1) + 1 + index: Phobos 401, Io 501, Mimas 601, Ariel 701,
// Triton 801, Charon 901.
//
// Where each comes from:
// - series fitted to the JPL ephemerides (the satellite files, see
//   solar/satellite_files.h): Phobos and Deimos, the Galilean satellites,
//   Mimas to Iapetus, Ariel to Miranda, Triton, Charon; outside the span of
//   their records they continue on the precessing mean elements fitted with
//   them, except Triton, which continues on its built-in circular orbit
//   (solar/circular_satellites.h);
// - Helene, Telesto and Calypso: the leading and trailing Lagrangian points
//   of Dione and Tethys (an approximation, no theory of them is at hand);
// - Himalia to Leda (Jupiter 5 to 12): the outer Jovian series file within
//   its span, the mean-element table outside it;
// - the other small satellites: the built-in mean-element table
//   (solar/satellite_elements.h).
// Every theory is measured from the planet's centre; the planetary series
// give the barycentre of the planet's system, from which the satellite files
// carry the centre's offset.
#pragma once

#include <optional>
#include <string_view>

#include "astro/instant_context.h"
#include "astro/vector.h"
#include "shell/data_error.h"
#include "solar/body_state.h"

namespace vantor::solar {

inline constexpr int kFirstSatellitePlanet = 3;  // Mars
inline constexpr int kLastSatellitePlanet = 8;   // Pluto

// Satellites of a planet with a theory (0 for Mercury, Venus and the Earth).
int PlanetSatelliteCount(int planet);
int SatelliteCatalogueId(int planet, int index);
std::string_view SatelliteName(int planet, int index);

struct SatelliteRef {
    int planet = 0;
    int index = 0;
};
// By English name ("Io", "titan", "Ganymede"/"Ganymed"), case-insensitive.
std::optional<SatelliteRef> FindSatelliteByName(std::string_view name);

// Chart object kinds 11..16 and back.
ObjectKind SatelliteKind(int planet);
std::optional<SatelliteRef> SatelliteOfObject(const ObjectRef& object);

// The satellite's offset from its planet's centre, J2000 equator, AU, at JD
// (TT). Empty when no position is known (a table row without a source, or
// the satellite files not loaded).
std::optional<astro::Vector3> SatelliteOffset(int planet, int index, double julianDayTT);
// The offset of the planet's centre from its system's barycentre, J2000
// equator, AU; zero outside the span of the files or without them.
astro::Vector3 PlanetCentreOffset(int planet, double julianDayTT);

// Heliocentric position of a satellite, ecliptic J2000, AU, at T (Julian
// centuries TT): the planet's series, the centre's offset and the
// satellite's.
std::optional<astro::Vector3> SatelliteHeliocentric(int planet, int index, double centuriesTT);
// The heliocentric position of a planet's centre (not its system's
// barycentre), ecliptic J2000, AU.
astro::Vector3 PlanetCentreHeliocentric(int planet, double centuriesTT);

// A satellite on the table's mean elements, identifier 505..808:
// heliocentric ecliptic J2000 vector for the parent's heliocentric ecliptic
// J2000 vector (its centre) at the same instant.
std::optional<astro::Vector3> SatelliteFromMeanElements(int id, const astro::Vector3& parent,
                                                        double julianDayTT);

// The satellite pipeline: the satellite's record for the context, like a
// planet's (solar/positions.h), seen at the instant its light left it; the
// light time is the parent's, whose record (computed for the same context,
// whether or not the parent is drawn) gives the distance. False when the
// satellite has no known position or the observer's body cannot be placed.
bool ComputeSatellite(BodyState& body, int planet, int index, const BodyState& parent,
                      const astro::InstantContext& context);

// What an observer sees of a satellite against its planet.
struct SatelliteAspect {
    // Gnomonic offsets from the planet's apparent centre, radians, east and
    // north on the sky.
    double offsetEast = 0.0;
    double offsetNorth = 0.0;
    bool behindPlanet = false;  // occulted by the planet's disc
    bool transiting = false;    // in front of the planet's disc
    bool inShadow = false;      // eclipsed by the planet's shadow
};
// For a satellite record and its parent's, computed for the same context.
SatelliteAspect AspectOfSatellite(const BodyState& satellite, const BodyState& parent, int planet,
                                  int index);

// Loads every satellite file ("Data/mars.data", "galilean.data",
// "jupiter.data", "saturn.data", "htc.data", "uranus.data", "neptune.data",
// "pluto.data"), prepares the mean-element table and lets observers stand
// on satellites. The first file that cannot be used is reported.
std::optional<shell::DataFileError> LoadSatelliteFiles();
bool SatelliteFilesLoaded();

}  // namespace vantor::solar
