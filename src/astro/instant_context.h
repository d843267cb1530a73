// Everything that one instant and one observer fix, computed once and read
// by every position pipeline, event search and table row: the time
// arguments, obliquity, nutation, sidereal time, the precession and nutation
// matrices, the site's position and diurnal-aberration vector, and the
// geocentric Sun.
//
// astro::BuildInstantContext fills everything but the Sun. The Sun belongs
// to the solar module, which astro cannot call: solar::BuildInstantContext
// runs this one and then the Sun pipeline, which writes sunJ2000, sunOfDate
// and earthVelocity. Position pipelines must be given a context built by
// solar::BuildInstantContext. The chart's reference magnitude, which
// depends on the field of view, is the chart's own business.
#pragma once

#include "astro/frames.h"
#include "astro/observer.h"
#include "astro/time.h"
#include "astro/vector.h"

namespace vantor::astro {

struct InstantContext {
    // Not owned: the owner keeps both alive while the context is in use.
    const CivilTime* civilTime = nullptr;
    const Observer* observer = nullptr;

    double centuriesUT = 0.0;  // CenturiesSinceJ2000 of the UT Julian day
    double julianDayTT = 0.0;
    double centuriesTT = 0.0;  // CenturiesSinceJ2000 of julianDayTT
    double clockAngle = 0.0;   // the civil clock time as an angle, degrees
    double meanObliquity = 0.0;
    double trueObliquity = 0.0;      // ε0 + Δε with nutation on, else ε0
    double siderealTime = 0.0;       // local apparent sidereal time, [0, 2π)
    double nutationObliquity = 0.0;  // Δε; 0 with nutation off
    double nutationLongitude = 0.0;  // Δψ; 0 with nutation off

    Vector3 sunJ2000;          // geocentric Sun, ecliptic J2000, AU (solar module)
    Vector3 sunOfDate;         // geocentric Sun precessed to the date, AU (solar module)
    Vector3 earthVelocity;     // Earth velocity over c, equatorial of date (solar module)
    Vector3 observerPosition;  // site in AU, equatorial of date; zero with topocentric off
    Vector3 diurnalVector;     // ObserverDiurnalVector

    RotationMatrix eclipticToJ2000;      // the inverse (transpose) of eclipticFromJ2000
    RotationMatrix equatorialToJ2000;    // the inverse (transpose) of equatorialFromJ2000
    RotationMatrix eclipticFromJ2000;    // EclipticPrecessionMatrix(0, T)
    RotationMatrix equatorialFromJ2000;  // EquatorialPrecessionMatrix(0, T)
    RotationMatrix nutation;             // mean to true of date; identity with nutation off

    // The turns from the mean ecliptic of date to the true equator of date,
    // for pipelines that work in ecliptic coordinates: Δψ about the ecliptic
    // pole (identity with nutation off), then the true obliquity about the
    // equinox.
    RotationMatrix eclipticNutation;   // RotationAboutZ(nutationLongitude)
    RotationMatrix eclipticToEquator;  // RotationAboutX(trueObliquity)
};

// Fills every field but the Sun's for the instant and the site, reading the
// correction settings (gCorrections) now. The context refers to civilTime
// and observer afterwards, so both must outlive it.
void BuildInstantContext(InstantContext& context, const CivilTime& civilTime,
                         const Observer& observer);
void BuildInstantContext(InstantContext&, const CivilTime&&, const Observer&) = delete;
void BuildInstantContext(InstantContext&, const CivilTime&, const Observer&&) = delete;

// The place of date of a fixed object (a catalogue star or deep-sky object)
// from its mean J2000 right ascension and declination, with the corrections
// that are switched on: precession, nutation, annual aberration (towards the
// apex of the Earth's motion) and diurnal aberration.
EquatorialAngles ApparentPlaceOfFixedObject(const InstantContext& context, double rightAscension,
                                            double declination);

// BodyToHorizontal for the context's sidereal time and observer.
HorizontalAngles BodyToHorizontal(const InstantContext& context, double rightAscension,
                                  double declination);
EquatorialAngles BodyFromHorizontal(const InstantContext& context, double altitude, double azimuth);

}  // namespace vantor::astro
