// The deep-sky catalogue as the generator builds it from the Stellarium
// objects: designations through the alias table (primary first), the ten
// object types, magnitudes in tenths, sizes in arcseconds; sorted by
// magnitude with the objects without one last. Also the common names and
// the key of Dreyer's abbreviations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/deep_sky_record.h"
#include "tools/datagen/stellarium_dso.h"

namespace vantor::datagen {

struct DeepSkyStatistics {
    size_t objects = 0;
    std::map<std::string, size_t> designations;  // encoded, by catalogue prefix
    std::map<std::string, size_t> skipped;       // source designations that do not encode
    size_t withMagnitude = 0;
    size_t untyped = 0;
    size_t clampedAxes = 0;
    size_t truncatedLists = 0;  // objects with more than 13 designations
};

struct DeepSkyCatalogue {
    std::vector<catalog::DeepSkyRecord> records;  // sorted
    std::vector<uint32_t> sourceIds;              // Stellarium id of each record
    DeepSkyStatistics statistics;
};

// The object type (0 to 9, or -1) of a Stellarium type code.
int16_t DeepSkyTypeOfStellarium(uint32_t type);

// The magnitude in tenths: V, else B, else none (kUnknownMagnitude10).
// Dark nebulae and molecular clouds, and the other objects of Lynds' dark
// nebulae with a whole V of 1 to 6 and no B, carry an opacity class in
// those fields, not a magnitude: they have none.
int16_t DeepSkyMagnitude10(const StellariumDso& o);

// The designations of an object in the order of preference for its label.
std::vector<catalog::Designation> DeepSkyDesignations(const StellariumDso& o,
                                                      DeepSkyStatistics& statistics);

catalog::DeepSkyRecord ToDeepSkyRecord(const StellariumDso& o, DeepSkyStatistics& statistics);

// Every object, stably sorted by magnitude.
DeepSkyCatalogue BuildDeepSkyCatalogue(const std::vector<StellariumDso>& objects);

// The common names as pairs of lines for Data/DeepSky/names.data: each name
// with a designation of its object that finds that object and no other
// first. Names whose object is not in the catalogue are counted in
// `unresolved`.
std::string DeepSkyNamesText(const DeepSkyCatalogue& catalogue,
                             const std::vector<StellariumDsoName>& names, size_t& written,
                             size_t& unresolved);

// Data/DeepSky/dreyer.data: the key of the abbreviations of Dreyer's New
// General Catalogue, longer abbreviations before their prefixes.
std::string DreyerKeyText();

}  // namespace vantor::datagen
