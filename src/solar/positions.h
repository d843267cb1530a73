// Apparent places of the Sun, the Moon and the planets for an instant
// context, and the helpers other pipelines share (satellites, minor bodies,
// the almanac searches): heliocentric vectors, the geocentric Sun, the
// Earth's velocity, and the one rule by which a geometric place becomes an
// apparent one.
//
// The rule, with every setting on, for an observer on the Earth:
// - bodies whose places come from the Sun (planets, and later satellites and
//   minor bodies) are taken where they were when the light left them (T − τ),
//   seen from the Earth at T, and then moved towards the apex of the Earth's
//   motion by the annual aberration (E + Δ·V);
// - the Sun is the Earth's own position at T seen backwards, moved towards
//   the apex in the same way (its apparent longitude about 20.5″ smaller
//   than the geometric one); light time moves nothing in the Sun's frame;
// - the Moon (and the Earth's shadow) come from a geocentric theory that
//   already moves with the Earth: light time only, no annual aberration;
// - then, for all, diurnal aberration (Δ·D) and the topocentric shift.
// Fixed objects (astro::ApparentPlaceOfFixedObject) get u + V, the same sign.
//
// An observer on another body (gObserverBody, solar/state.h) sees plain
// heliocentric differences with light time, referred to the mean ecliptic
// and equator of J2000, without precession, nutation, aberration or
// topocentric correction.
#pragma once

#include <optional>

#include "astro/constants.h"
#include "astro/instant_context.h"
#include "astro/vector.h"
#include "solar/body_state.h"
#include "solar/series_format.h"

namespace vantor::solar {

// Light time for one AU in Julian centuries and in days.
inline constexpr double kLightTimeCenturiesPerAu =
    astro::kAstronomicalUnitKm / astro::kSpeedOfLightKmPerSecond / 3.15576e9;
inline constexpr double kLightTimeDaysPerAu = kLightTimeCenturiesPerAu * 36525.0;

// A planet's heliocentric place as a rectangular vector, mean ecliptic and
// equinox of J2000, AU. The Earth is the Earth itself, not the barycentre.
astro::Vector3 PlanetHeliocentricRect(PlanetIndex planet, double centuriesTT);

// The geometric geocentric Sun (r, latitude, longitude), mean ecliptic J2000:
// the Earth's heliocentric triple turned round.
astro::SphericalTriple SunGeocentric(double centuriesTT);

// A planet's heliocentric velocity over the speed of light, rectangular
// mean ecliptic of J2000, from its positions one second apart.
astro::Vector3 PlanetVelocityOverC(PlanetIndex planet, double centuriesTT);

// Where a body's place comes from, which decides how it moves with the
// observer (see the rule above).
enum class PlaceOrigin { Heliocentric, Geocentric };

double LightTimeCenturies(double distanceAu);

// Turns a geocentric equatorial vector of date (AU) into the apparent one
// for the context's observer on the Earth: annual aberration for places of
// heliocentric origin, then diurnal aberration and the topocentric shift,
// each as set. The distance is the observer's (topocentric when set),
// untouched by aberration, which only turns the direction.
struct ObservedPlace {
    astro::Vector3 apparent;
    double distance = 0.0;
};
ObservedPlace ApplyObserverMotion(const astro::InstantContext& context,
                                  const astro::Vector3& equatorial, PlaceOrigin origin);

// The pipelines. Each fills its record for the context (which must come
// from solar::BuildInstantContext, solar/instant_context.h) under the
// current correction settings and observer body, and returns false only
// when the observer's body cannot be placed (a kind without a locator).
// ComputeSun also writes the context's Sun vectors and the Earth's
// velocity; BuildInstantContext calls it when it is given a Sun record to
// fill, and ComputeContextSun otherwise.
bool ComputeSun(BodyState& sun, astro::InstantContext& context);
bool ComputeMoon(BodyState& moon, const astro::InstantContext& context);
bool ComputePlanet(BodyState& planet, PlanetIndex index, const astro::InstantContext& context);

// The same without the physical ephemeris (sizes, phase, brightness,
// orientation): the apparent place, the geocentric and heliocentric triples,
// the distance and the light time, which is all that searches and tables of
// places need. ComputeSunPlace reads the context's Sun vectors and leaves
// the context as it is.
bool ComputeSunPlace(BodyState& sun, const astro::InstantContext& context);
bool ComputeMoonPlace(BodyState& moon, const astro::InstantContext& context);
bool ComputePlanetPlace(BodyState& planet, PlanetIndex index, const astro::InstantContext& context);

// Only the context's Sun vectors and the Earth's velocity, as ComputeSun
// writes them, without a Sun record.
bool ComputeContextSun(astro::InstantContext& context);

// The centre of the Earth's shadow at the Moon's distance and the apparent
// diameters of umbra and penumbra there (umbraDiameter, penumbraDiameter),
// for a Moon record computed for the same context. Only for an observer on
// the Earth; false otherwise.
bool ComputeEarthShadow(BodyState& shadow, const BodyState& moon,
                        const astro::InstantContext& context);

// Altitude and azimuth of the record's apparent place for the context's
// site, refracted when the refraction setting is on.
void FillHorizontal(BodyState& body, const astro::InstantContext& context);

// The heliocentric position (ecliptic J2000, AU) of the body the observer
// stands on. The Sun, the planets and the Moon are built in; satellites and
// minor bodies are placed by locators their modules register.
using ObserverLocator = std::optional<astro::Vector3> (*)(int index, double centuriesTT);
// False for a kind that is built in or not a body.
bool SetObserverLocator(ObjectKind kind, ObserverLocator locator);
std::optional<astro::Vector3> ObserverHeliocentric(const ObserverBody& observer,
                                                   double centuriesTT);

}  // namespace vantor::solar
