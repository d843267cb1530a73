// The constellation figures (constellation.data) from the western figures of
// the KStars package (clines.dat): stick figures between HD stars, mapped to
// our star numbers through the Hipparcos cross-identifications, each
// constellation's segments joined into as few polylines as its graph allows.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include "tools/datagen/stages.h"
#include "tools/datagen/star_catalogue.h"

namespace vantor::datagen {

// Splits a set of undirected edges into the fewest trails that use every
// edge once: one per connected part without odd vertices, half the number
// of odd vertices otherwise. Vertices are returned in trail order.
std::vector<std::vector<uint32_t>> SplitIntoTrails(
    const std::vector<std::pair<uint32_t, uint32_t>>& edges);

void WriteFigureFile(const GenerationContext& context, const StarCatalogue& catalogue,
                     const std::filesystem::path& kstarsRoot,
                     const std::filesystem::path& crossIds);

}  // namespace vantor::datagen
