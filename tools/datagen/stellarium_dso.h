// The deep-sky catalogue of the Stellarium package (nebulae/default/
// catalog.dat, version 3.16): a gzip-compressed Qt data stream, big-endian,
// a version and an edition string, then one record per object with its
// place, magnitudes, size, type and its numbers in some thirty catalogues.
// The "float" fields are doubles and the position angle is a 32-bit integer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantor::datagen {

struct StellariumDso {
    uint32_t id = 0;
    double ra = 0, dec = 0;               // radians, J2000
    double bMag = 99, vMag = 99;          // 99: none
    uint32_t type = 0;                    // Stellarium's type code, 0 to 36
    double majorAxis = 0, minorAxis = 0;  // degrees
    uint32_t positionAngle = 0;           // degrees; 0xFFFFFFFF when unknown
    // Numbers by catalogue name ("NGC", "IC", "M", ...) and the catalogues
    // whose designations are texts ("Ced" 55d, "PK" 123+45.6, "ESO" 123-45A,
    // "PNG" 120.0+09.8, "SNRG", "ACO" 1656 or A373 for the southern list,
    // "HCG" 92c, "VdBH" 63a).
    std::map<std::string, uint32_t> numbers;
    std::map<std::string, std::string> texts;
};

struct StellariumDsoCatalogue {
    std::string version;
    std::string edition;
    std::vector<StellariumDso> objects;
};

// The gunzipped bytes of a file.
std::vector<uint8_t> Gunzip(const std::filesystem::path& file);

// Parses the uncompressed stream; throws DatagenError naming what is
// malformed.
StellariumDsoCatalogue ParseStellariumDsoCatalogue(const std::vector<uint8_t>& bytes);

// The names file (nebulae/default/names.dat): catalogue prefix (columns
// 1-5), identifier (6-20) and _("name").
struct StellariumDsoName {
    std::string prefix;  // "M", "NGC", "SH2", "PGC", ...
    std::string id;
    std::string name;
};
std::vector<StellariumDsoName> ReadStellariumDsoNames(const std::filesystem::path& file);

}  // namespace vantor::datagen
