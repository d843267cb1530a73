// The main star catalogue as the generator assembles it: every star of the
// Stellarium package (complete to about V 10.5, with proper motions, HIP
// numbers, parallaxes and spectral types), then the brightest Tycho-2 stars
// of the astrometry index that are not already among them, until the target
// size is reached; stably sorted by magnitude in tenths.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/star_record.h"
#include "tools/datagen/stellarium_stars.h"
#include "tools/datagen/tycho_index.h"

namespace vantor::datagen {

struct CatalogueStar {
    Vec3 direction;
    double pmRaCosDec = 0;  // mas/yr
    double pmDec = 0;       // mas/yr
    int16_t mag10 = 0;
    double colourIndex = 0;
    bool hasColour = false;
    int hip = 0;
    double parallaxMas = 0;
    char spectralClass = 0;
    char spectralSubclass = 0;
    long tycho = -1;  // index of the same star in the Tycho-2 index, or -1
};

struct CrossMatchStatistics {
    size_t stellarium = 0;
    size_t tycho = 0;
    size_t matched = 0;     // Tycho stars within the match radius of a Stellarium star
    size_t duplicates = 0;  // further Tycho stars judged to be Stellarium stars seen elsewhere
    size_t candidates = 0;  // Tycho stars left to add
    size_t added = 0;
    double vtOffset = 0;  // median VT - V of the matched pairs
    double faintestAddedVt = 0;
};

struct StarCatalogue {
    std::vector<CatalogueStar> stars;  // index = StarNumber - 1
    std::unordered_map<int, catalog::StarNumber> byHip;
    std::vector<catalog::StarNumber>
        tychoToStar;  // per Tycho star: same star in the catalogue, or 0
    CrossMatchStatistics statistics;
};

// Spectral class and subclass from a spectral type text: the first of
// O, B, A, F, G, K, M and the digit after it (0 when there is none).
void ParseSpectralType(const std::string& type, char& spectralClass, char& spectralSubclass);

StarCatalogue BuildStarCatalogue(std::vector<StellariumStar> stellarium,
                                 std::span<const TychoStar> tycho, size_t targetSize);

catalog::StarRecord ToStarRecord(const CatalogueStar& star);

}  // namespace vantor::datagen
