// The catalogue tables of the running program, gathered in one place, and
// the start-up loader that fills them. Everything here is loaded once and
// lives until the program ends, except the star blocks, which the
// low-memory handler may free at any time (they are read again on demand).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/constellation_figures.h"
#include "catalog/deep_sky.h"
#include "catalog/milky_way.h"
#include "catalog/named_stars.h"
#include "catalog/star_file.h"
#include "shell/data_error.h"

namespace vantor::catalog {

struct CatalogueTables {
    NamedStarTables named;                    // Data/info.data
    std::optional<StarFile> stars;            // Data/stars.data, open for the whole run
    std::vector<BoundarySegment> boundaries;  // Data/bounds.data
    std::vector<MilkyWayPoint> milkyWay;      // Data/mw.data
    std::vector<FigurePolyline> figures;      // Data/constellation.data
    std::vector<FigureSegment> figureSegments;
    DeepSkyTables deepSky;  // Data/DeepSky
    // Web pages of the solar-system bodies (User/url_planet.data, optional),
    // one line per body in the order of the object information windows.
    std::vector<std::string> planetWebAddresses;
    // Records of Data/parallaxe.data that hold no plausible parallax; they
    // are never given out.
    size_t damagedParallaxRecords = 0;
    bool loaded = false;
};

// The one set of tables of the program.
CatalogueTables& Catalogue();

// Loads, in this order: Data/info.data, Data/stars.data, Data/bounds.data,
// Data/mw.data, Data/constellation.data, the deep-sky catalogue
// (Data/DeepSky/ds.data with its index, names and description
// abbreviations), then the optional User/url_planet.data (and the meteor
// showers). The first required file that is missing or
// not usable (wrong size, damaged content) stops the loading: the error
// names it, and the tables stay as they were before the call.
std::optional<shell::DataFileError> LoadCatalogueFiles();

// Closes the star file and empties the tables (the exit handler's share).
void ReleaseCatalogueFiles();

// Frees the cached star blocks; for the low-memory handler.
void ReleaseStarBlocks();

// The star records of the loaded catalogue: random access by star number
// and sequential access by 0-based index through the block cache; none
// outside the catalogue or when it is not loaded.
std::optional<StarRecord> ReadStarRecord(StarNumber n);
std::optional<StarRecord> StarBlockRecord(size_t index);
size_t StarCount();
// Damaged star records skipped so far, and whether a read of the star file
// failed (a pass over the catalogue then stops rather than skipping on).
size_t DamagedStarRecords();
bool StarReadFailed();

// Index of the first named star of star n, in file order, or none.
std::optional<size_t> FindNamedStar(const NamedStarTables& tables, StarNumber n);
std::optional<size_t> FindNamedStar(StarNumber n);

// The named stars that have a proper name and whose display name or alias
// text contains q (bytes compared as they are), in index order.
std::vector<size_t> SearchNamedStars(const NamedStarTables& tables, std::string_view q);
std::vector<size_t> SearchNamedStars(std::string_view q);

// A star the user names: a proper name ("Sirius"), a designation with the
// constellation's abbreviation ("α CMa", "Alpha CMa", "9 CMa"), or a whole
// display name; UTF-8, letters compared without regard to case. Gives the
// named-star index.
std::optional<size_t> FindStarByName(const NamedStarTables& tables, std::string_view utf8);

}  // namespace vantor::catalog
