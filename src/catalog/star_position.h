// Catalogue objects as positions of the sky: a star record, or a record of
// a zone file, turned into the right ascension, declination and magnitude
// of a BodyState for the record's instant context, with proper motion,
// precession, nutation and aberration as the correction settings say.
#pragma once

#include "catalog/star_record.h"
#include "catalog/zone_format.h"
#include "solar/body_state.h"

namespace vantor::catalog {

// The chart's coordinate system as far as catalogue positions care: in the
// ecliptic system a star is shown at its J2000 place turned into ecliptic
// coordinates, without any correction.
enum class ChartFrame { Equatorial, Ecliptic };

// A star's mean J2000 place moved by its proper motion over `centuries`
// (Julian centuries of TT from J2000.0). The motion is taken as a straight
// line across the sky (the tangent-plane motion of the catalogue), so that
// large motions and stars near the poles keep their true paths; adding the
// rates to right ascension and declination would bend them.
astro::EquatorialAngles ApplyProperMotion(const StarRecord& star, double centuries);

// Fills rightAscension, declination and magnitude of `body`, whose context
// must be set (see solar::BuildInstantContext). In the ecliptic chart frame
// the geocentric and heliocentric triples get the ecliptic place at 10^7 AU
// instead and nothing else is applied. Corrections apply only to an
// observer on the Earth; elsewhere the J2000 place is used as it is.
void StarToBodyState(solar::BodyState& body, const StarRecord& star,
                     ChartFrame frame = ChartFrame::Equatorial);

// The same for the records of the zone files. Main-catalogue records are
// stars; guide-star and Tycho-2 records have no proper motion, get the
// apparent place, and in the ecliptic frame then the ecliptic place.
void ZoneRecordToBodyState(solar::BodyState& body, const ZoneStarRecord& record,
                           ChartFrame frame = ChartFrame::Equatorial);
void ZoneRecordToBodyState(solar::BodyState& body, const GuideStarRecord& record,
                           ChartFrame frame = ChartFrame::Equatorial);
void ZoneRecordToBodyState(solar::BodyState& body, const TychoRecord& record,
                           ChartFrame frame = ChartFrame::Equatorial);

}  // namespace vantor::catalog
