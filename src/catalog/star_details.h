// What the information texts derive from a star's record and parallax:
// distance, absolute magnitude, luminosity, temperature from the spectral
// type, and the proper motion in the units the texts show.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/star_record.h"

namespace vantor::catalog {

// The parallax of star n in milliarcseconds from Data/parallaxe.data (8-byte
// records: star number, parallax as a float), or none when the file is
// missing or unusable or has no entry for the star.
std::optional<double> StarParallax(StarNumber n);
std::optional<double> StarParallaxIn(const std::filesystem::path& file, StarNumber n);

// A parallax a star of the catalogue can have, in milliarcseconds: positive
// and at most 1000 (the nearest star has 768). A record holding anything
// else is damaged and never given out.
bool IsPlausibleParallax(double parallaxMas);

// Checks every record of an opened parallax file against a catalogue of
// starCount stars. A file with more than one bad record in a thousand is
// damaged (error set); fewer bad records are skipped and counted.
struct ParallaxFileCheck {
    std::string error;
    size_t damagedRecords = 0;
};
ParallaxFileCheck CheckParallaxRecords(std::FILE* file, uint64_t size, size_t starCount);

// Temperature in kelvin from the spectral class and subclass: a base
// temperature per class of "MKGFABO" (an unknown letter counts as O) less a
// step per subclass digit.
int SpectralTemperature(char spectralClass, char spectralSubclass);

struct StarDistance {
    double parallaxArcsec = 0;
    double lightYears = 0;
    double absoluteMagnitude = 0;
    double luminosity = 0;  // in solar units
};
// From the apparent magnitude and a parallax in milliarcseconds; none for
// a parallax that is not positive, which gives no distance.
std::optional<StarDistance> DistanceFromParallax(double magnitude, double parallaxMas);

// The proper motion as the texts show it: seconds of time per year in right
// ascension, arcseconds per year in declination.
double ProperMotionRaSecondsPerYear(const StarRecord& record);
double ProperMotionDecArcsecPerYear(const StarRecord& record);

// "K5", or "" for a star without a spectral type.
std::string SpectralTypeText(const StarRecord& record);

}  // namespace vantor::catalog
