// The named-star file (info.data): the proper names of the western sky
// culture and the Bayer and Flamsteed designations of the Stellarium
// package, attached to our star numbers through the Hipparcos numbers,
// grouped by constellation, followed by the 88 constellations' names.
// Texts are ISO 8859-1 with the Greek letters as the single bytes 0x88
// (alpha) to 0x9F (omega).
#pragma once

#include <filesystem>

#include "tools/datagen/stages.h"
#include "tools/datagen/star_catalogue.h"

namespace vantor::datagen {

void WriteNamedStarFile(const GenerationContext& context, const StarCatalogue& catalogue,
                        const std::filesystem::path& stellariumRoot);

}  // namespace vantor::datagen
