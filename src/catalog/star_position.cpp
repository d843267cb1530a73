/*
 * Turns catalogue records into sky positions of a BodyState. Main-catalogue stars go through
 * StarToBodyState, which starts from the record's J2000 place and, for an observer on the Earth,
 * moves it by proper motion and then applies the apparent-place corrections. Zone records without
 * motion go through FixedPlaceToBodyState, which corrects first and converts to the ecliptic last.
 * Both read the global correction settings and the active observer on every call, and both need
 * body.context to be set before they run.
 */
#include "catalog/star_position.h"

#include <cmath>

#include "astro/frames.h"
#include "astro/settings.h"
#include "astro/vector.h"
#include "solar/state.h"

namespace vantor::catalog {
namespace {

// Stars at this distance are beyond any parallax the program shows.
constexpr double kStarDistanceAu = 10'000'000.0;

// True when any of the four apparent-place settings is on, so the transformation is skipped when
// all of them are off. The proper-motion setting is not among them; only StarToBodyState checks
// it.
bool AnyApparentPlaceCorrection() {
    const auto& c = astro::ActiveCorrections();
    return c.ApplyPrecession || c.ApplyNutation || c.ApplyAnnualAberration ||
           c.ApplyDiurnalAberration;
}

// Converts with the context's true obliquity and stores a (distance, latitude, longitude) triple
// at 10^7 AU. The geocentric and heliocentric triples are made equal, so nothing separates the two
// views.
void SetEclipticPlace(solar::BodyState& body, double declination, double rightAscension) {
    const astro::EclipticAngles ecliptic =
        astro::EquatorialToEcliptic(declination, rightAscension, body.context->trueObliquity);
    body.geocentric = {kStarDistanceAu, ecliptic.latitude, ecliptic.longitude};
    body.heliocentric = body.geocentric;
}

// A fixed place (no proper motion) of a zone record.
void FixedPlaceToBodyState(solar::BodyState& body, double rightAscension, double declination,
                           int16_t mag10, ChartFrame frame) {
    body.rightAscension = rightAscension;
    body.declination = declination;
    body.magnitude = mag10 * 0.1;
    // For these fixed records the apparent place replaces the catalogue place before the ecliptic
    // conversion. In the ecliptic frame they therefore show a corrected place, unlike
    // main-catalogue stars.
    if (solar::IsOnEarth(solar::ActiveObserverBody()) && AnyApparentPlaceCorrection()) {
        const auto place =
            astro::ApparentPlaceOfFixedObject(*body.context, rightAscension, declination);
        body.rightAscension = place.rightAscension;
        body.declination = place.declination;
    }
    if (frame == ChartFrame::Ecliptic)
        SetEclipticPlace(body, body.declination, body.rightAscension);
}

}  // namespace

astro::EquatorialAngles ApplyProperMotion(const StarRecord& star, double centuries) {
    const double ra = star.RightAscension(), dec = star.Declination();
    const double sinRa = std::sin(ra), cosRa = std::cos(ra);
    const double sinDec = std::sin(dec), cosDec = std::cos(dec);
    // place is the star's unit vector; east and north are unit tangents at that point, pointing
    // toward increasing right ascension and declination.
    const astro::Vector3 place{cosDec * cosRa, cosDec * sinRa, sinDec};
    const astro::Vector3 east{-sinRa, cosRa, 0.0};
    const astro::Vector3 north{-sinDec * cosRa, -sinDec * sinRa, cosDec};
    // pmRA is a rate of the coordinate, so it is multiplied by cos(dec) to become an angle on the
    // sky. At dec 60°, a pmRA of 0.01 rad per century moves the star 0.005 rad along east.
    const astro::Vector3 motion = east * (star.pmRA * cosDec) + north * double(star.pmDec);
    // The displaced point lies slightly off the unit sphere; only its latitude and longitude are
    // used, as declination and right ascension.
    const astro::SphericalTriple moved =
        astro::SphericalFromRectangular(place + motion * centuries);
    return {moved.latitude, moved.longitude};
}

void StarToBodyState(solar::BodyState& body, const StarRecord& star, ChartFrame frame) {
    body.rightAscension = star.RightAscension();
    body.declination = star.Declination();
    body.magnitude = star.Magnitude();
    // The ecliptic frame uses the uncorrected J2000 place and returns before either proper motion
    // or the apparent place is applied.
    if (frame == ChartFrame::Ecliptic) {
        SetEclipticPlace(body, body.declination, body.rightAscension);
        return;
    }
    if (!solar::IsOnEarth(solar::ActiveObserverBody())) return;
    // Proper motion comes first, so the apparent-place step starts from the mean place already
    // moved to the chart's instant.
    if (astro::ActiveCorrections().ApplyProperMotion) {
        const auto moved = ApplyProperMotion(star, body.context->centuriesTT);
        body.rightAscension = moved.rightAscension;
        body.declination = moved.declination;
    }
    if (AnyApparentPlaceCorrection()) {
        const auto place =
            astro::ApparentPlaceOfFixedObject(*body.context, body.rightAscension, body.declination);
        body.rightAscension = place.rightAscension;
        body.declination = place.declination;
    }
}

// Main-catalogue records in the zone files carry a full StarRecord and take the star path, proper
// motion included.
void ZoneRecordToBodyState(solar::BodyState& body, const ZoneStarRecord& record, ChartFrame frame) {
    StarToBodyState(body, record.star, frame);
}

void ZoneRecordToBodyState(solar::BodyState& body, const GuideStarRecord& record,
                           ChartFrame frame) {
    FixedPlaceToBodyState(body, record.rightAscension, record.declination, record.mag10, frame);
}

void ZoneRecordToBodyState(solar::BodyState& body, const TychoRecord& record, ChartFrame frame) {
    FixedPlaceToBodyState(body, record.rightAscension, record.declination, record.mag10, frame);
}

}  // namespace vantor::catalog
