// Numbers of the texts in the message catalogue (Catalogs/<language>/Vantor3.catalog).
// Code fetches catalogue texts only through these names, so that a test can
// check that the English catalogue holds every number in use. A range of
// numbers is written as a pair kMsg<Name>First / kMsg<Name>Last; the test
// checks every number from first to last. A name ending in Base is an
// offset to which a code is added, not a message of its own.
#pragma once

#include <cstdint>

namespace vantor::shell {

using MessageNumber = std::uint32_t;

// Calendar: eclipse lines of the day page and the month and year lists.
inline constexpr MessageNumber kMsgSolarEclipse = 10;
inline constexpr MessageNumber kMsgLunarEclipse = 11;

// Chart status line: labels of its two clock times and of the sidereal time.
// The second clock label also closes the title of the calendar's day page.
inline constexpr MessageNumber kMsgUniversalTimeLabel = 86;
inline constexpr MessageNumber kMsgLocalTimeLabel = 87;
inline constexpr MessageNumber kMsgSiderealTimeLabel = 88;

// Ephemeris table column titles: column kind k has the title kMsgColumnTitleFirst + k.
inline constexpr MessageNumber kMsgColumnTitleFirst = 132;
inline constexpr MessageNumber kMsgColumnTitleLast = 155;

// Physical data labels of the information texts (the format adds the colon).
inline constexpr MessageNumber kMsgElongation = 171;
inline constexpr MessageNumber kMsgPhaseAngle = 172;
inline constexpr MessageNumber kMsgMagnitude = 173;
inline constexpr MessageNumber kMsgApparentDiameter = 174;

// Ephemeris table header.
inline constexpr MessageNumber kMsgSiteLongitude = 180;
inline constexpr MessageNumber kMsgSiteLatitude = 181;
inline constexpr MessageNumber kMsgEphemerisTitle = 208;
// The nine correction settings, in the order ApplyTopocentric, ApplyRefraction,
// ApplyExtinction, ApplyPrecession, ApplyNutation, ApplyProperMotion,
// ApplyLightTime, ApplyAnnualAberration, ApplyDiurnalAberration.
inline constexpr MessageNumber kMsgCorrectionFirst = 217;
inline constexpr MessageNumber kMsgCorrectionLast = 225;

// Deep-sky database editing: a designation in User/dsnames.data that does not parse.
inline constexpr MessageNumber kMsgDeepSkyNamesTitle = 378;
inline constexpr MessageNumber kMsgDeepSkyNameUnreadable = 380;

// Calendar: orbital passages found by the daily search, in pairs chosen by the
// direction of the passage.
inline constexpr MessageNumber kMsgAscendingNode = 415;
inline constexpr MessageNumber kMsgDescendingNode = 416;
inline constexpr MessageNumber kMsgPerihelion = 417;
inline constexpr MessageNumber kMsgAphelion = 418;
inline constexpr MessageNumber kMsgGreatestNorthernLatitude = 419;
inline constexpr MessageNumber kMsgGreatestSouthernLatitude = 420;

// Solar eclipse types: type t (0 none ... 5 central total) is kMsgSolarEclipseTypeFirst + t.
inline constexpr MessageNumber kMsgSolarEclipseTypeFirst = 423;
inline constexpr MessageNumber kMsgSolarEclipseTypeLast = 428;

// Star search window: title of the "number out of range" requester.
inline constexpr MessageNumber kMsgCatalogueNumberOutOfRange = 501;

// Start-up and chart warnings and errors.
inline constexpr MessageNumber kMsgStarCacheReduced = 513;
inline constexpr MessageNumber kMsgNoMemoryForLabelMap = 514;
inline constexpr MessageNumber kMsgCannotAddFontDirectory = 517;
inline constexpr MessageNumber kMsgCannotOpenLocale = 518;
inline constexpr MessageNumber kMsgCannotOpenCatalogue = 519;

// Calendar: season code c (0 none, 1 March equinox ... 4 December solstice) is
// kMsgSeasonFirst + c; lunar phase code c (1 new moon, 2 first quarter, 3 last
// quarter, 4 full moon) is kMsgLunarPhaseBase + c.
inline constexpr MessageNumber kMsgSeasonFirst = 525;
inline constexpr MessageNumber kMsgSeasonLast = 529;
inline constexpr MessageNumber kMsgLunarPhaseBase = 533;
inline constexpr MessageNumber kMsgLunarPhaseFirst = 534;
inline constexpr MessageNumber kMsgLunarPhaseLast = 537;
inline constexpr MessageNumber kMsgEclipseBegins = 538;
inline constexpr MessageNumber kMsgEclipseEnds = 539;
inline constexpr MessageNumber kMsgCalendarRightAscension = 540;
inline constexpr MessageNumber kMsgCalendarDeclination = 541;

// Object information texts: headings and labels of the coordinate block, the
// distances and the physical data.
inline constexpr MessageNumber kMsgInfoFirst = 542;
inline constexpr MessageNumber kMsgCoordinatesHeading = 542;
inline constexpr MessageNumber kMsgGeocentricEquatorial = 543;
inline constexpr MessageNumber kMsgTopocentricEquatorial = 544;
inline constexpr MessageNumber kMsgGeocentricEcliptic = 545;
inline constexpr MessageNumber kMsgTopocentricEcliptic = 546;
inline constexpr MessageNumber kMsgHorizontal = 547;
inline constexpr MessageNumber kMsgHeliocentricEcliptic = 548;
inline constexpr MessageNumber kMsgGalactic = 549;
inline constexpr MessageNumber kMsgRightAscension = 550;
inline constexpr MessageNumber kMsgDeclination = 551;
inline constexpr MessageNumber kMsgSiderealTime = 552;
inline constexpr MessageNumber kMsgHourAngle = 553;
inline constexpr MessageNumber kMsgLatitude = 554;
inline constexpr MessageNumber kMsgLongitude = 555;
inline constexpr MessageNumber kMsgAzimuth = 556;
inline constexpr MessageNumber kMsgAltitude = 557;
inline constexpr MessageNumber kMsgDistanceFromObserver = 558;
inline constexpr MessageNumber kMsgLightTime = 559;
inline constexpr MessageNumber kMsgPhysicalDataHeading = 560;
inline constexpr MessageNumber kMsgDistanceFromSun = 561;
inline constexpr MessageNumber kMsgIlluminatedFraction = 562;
inline constexpr MessageNumber kMsgAxisPositionAngle = 563;
inline constexpr MessageNumber kMsgDefectOfIllumination = 564;
inline constexpr MessageNumber kMsgCentreOfDisc = 565;
inline constexpr MessageNumber kMsgBrightLimbPositionAngle = 566;
inline constexpr MessageNumber kMsgCentreLatitude = 567;
inline constexpr MessageNumber kMsgCentralMeridian = 568;
inline constexpr MessageNumber kMsgInfoLast = 568;

// Deep-sky information headings.
inline constexpr MessageNumber kMsgDeepSkyTypeHeading = 579;
inline constexpr MessageNumber kMsgDeepSkyDescriptionHeading = 580;
inline constexpr MessageNumber kMsgDeepSkyNotesHeading = 581;

// Meteor shower text: heading, then the labels of the file's lines 3, 4 and 5
// (activity period, maximum, radiant) and of the hourly rate.
inline constexpr MessageNumber kMsgMeteorShower = 587;
inline constexpr MessageNumber kMsgMeteorActivity = 588;
inline constexpr MessageNumber kMsgMeteorMaximum = 589;
inline constexpr MessageNumber kMsgMeteorHourlyRate = 590;
inline constexpr MessageNumber kMsgMeteorRadiant = 591;

// Rise, transit and set texts.
inline constexpr MessageNumber kMsgRise = 592;
inline constexpr MessageNumber kMsgTransit = 593;
inline constexpr MessageNumber kMsgSet = 594;
inline constexpr MessageNumber kMsgRiseSetAzimuth = 595;
inline constexpr MessageNumber kMsgTransitAltitude = 596;
inline constexpr MessageNumber kMsgNeverSets = 597;
inline constexpr MessageNumber kMsgNeverRises = 598;
inline constexpr MessageNumber kMsgTwilightBegins = 599;
inline constexpr MessageNumber kMsgTwilightEnds = 600;

inline constexpr MessageNumber kMsgAstronomicalUnit = 601;

// Section titles of the calendar's day page.
inline constexpr MessageNumber kMsgSunSection = 603;
inline constexpr MessageNumber kMsgMoonSection = 613;

// Constellation k of the alphabetical constellation order (0 Andromeda ...
// 87 Vulpecula) is named by kMsgConstellationNameFirst + k.
inline constexpr MessageNumber kMsgConstellationNameFirst = 679;
inline constexpr MessageNumber kMsgConstellationNameLast = 766;

// Deep-sky object type k (0 to 9) is named by kMsgDeepSkyTypeFirst + k; the
// types are, in order: galaxy, galaxy cluster, open cluster, globular cluster,
// bright nebula, planetary nebula, dark nebula, supernova remnant, cluster
// with nebulosity, other object.
inline constexpr MessageNumber kMsgDeepSkyTypeFirst = 767;
inline constexpr MessageNumber kMsgDeepSkyTypeLast = 776;

// Country c (1 to 268) is named by kMsgCountryNameBase + c.
inline constexpr MessageNumber kMsgCountryNameBase = 874;
inline constexpr MessageNumber kMsgCountryNameFirst = 875;
inline constexpr MessageNumber kMsgCountryNameLast = 1142;

// The eight compass points of the horizontal grid, from the north through
// the east: kMsgCompassPointFirst + k is the point at k × 45° of azimuth.
inline constexpr MessageNumber kMsgCompassPointFirst = 1150;
inline constexpr MessageNumber kMsgCompassPointLast = 1157;

// Names of the Sun, the planets (kMsgPlanetNameFirst + PlanetIndex) and the
// Moon on the chart and in the information windows.
inline constexpr MessageNumber kMsgSunName = 1160;
inline constexpr MessageNumber kMsgPlanetNameFirst = 1161;
inline constexpr MessageNumber kMsgPlanetNameLast = 1169;
inline constexpr MessageNumber kMsgMoonName = 1170;

// Information texts of the stars: the heading of the star's data, its
// labels (each with its colon), the name of a star without a name ("Star
// 12345") and the units of its distance and luminosity.
inline constexpr MessageNumber kMsgStarDataHeading = 1400;
inline constexpr MessageNumber kMsgSpectralType = 1401;
inline constexpr MessageNumber kMsgStarTemperature = 1402;
inline constexpr MessageNumber kMsgParallax = 1403;
inline constexpr MessageNumber kMsgStarDistance = 1404;
inline constexpr MessageNumber kMsgAbsoluteMagnitude = 1405;
inline constexpr MessageNumber kMsgLuminosity = 1406;
inline constexpr MessageNumber kMsgProperMotion = 1407;
inline constexpr MessageNumber kMsgDesignations = 1408;
inline constexpr MessageNumber kMsgStarNumber = 1409;
inline constexpr MessageNumber kMsgStarName = 1410;
inline constexpr MessageNumber kMsgLightYears = 1411;
inline constexpr MessageNumber kMsgSolarLuminosities = 1412;
inline constexpr MessageNumber kMsgEquinox = 1413;
// The heading of a deep-sky object's catalogue data.
inline constexpr MessageNumber kMsgDeepSkyDataHeading = 1414;

constexpr MessageNumber ColumnTitleMessage(unsigned kind) {
    return kMsgColumnTitleFirst + kind;
}
constexpr MessageNumber CorrectionMessage(unsigned index) {
    return kMsgCorrectionFirst + index;
}
constexpr MessageNumber SolarEclipseTypeMessage(unsigned type) {
    return kMsgSolarEclipseTypeFirst + type;
}
constexpr MessageNumber SeasonMessage(unsigned code) {
    return kMsgSeasonFirst + code;
}
constexpr MessageNumber LunarPhaseMessage(unsigned code) {
    return kMsgLunarPhaseBase + code;
}
constexpr MessageNumber ConstellationNameMessage(unsigned k) {
    return kMsgConstellationNameFirst + k;
}
constexpr MessageNumber DeepSkyTypeMessage(unsigned type) {
    return kMsgDeepSkyTypeFirst + type;
}
constexpr MessageNumber CountryNameMessage(unsigned country) {
    return kMsgCountryNameBase + country;
}
constexpr MessageNumber CompassPointMessage(unsigned k) {
    return kMsgCompassPointFirst + k;
}
constexpr MessageNumber PlanetNameMessage(unsigned planet) {
    return kMsgPlanetNameFirst + planet;
}

}  // namespace vantor::shell
