// Reader of the Tycho-2 star index of the astrometry.net data package: a FITS
// file of binary-table extensions, of which three matter here: the kd-tree's
// bounding box and scale ("kdtree_range_stars"), the stars' positions as
// scaled 32-bit integers ("kdtree_data_stars") and their VT magnitudes
// ("MAG_VT"), all in the same row order.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/datagen/sky_geometry.h"

namespace vantor::datagen {

struct TychoStar {
    Vec3 direction;  // J2000 unit vector
    float vt = 0;    // Tycho VT magnitude
};

std::vector<TychoStar> ReadTychoIndex(const std::filesystem::path& fitsFile);

}  // namespace vantor::datagen
