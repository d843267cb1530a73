// The named-star file Data/info.data, and the texts built from it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/catalogue.h"
#include "catalog/named_stars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vantor::catalog;
    const InfoFileResult result = ParseInfoFile(std::span(data, size));
    // A rejected file ends the run here, so only accepted tables reach the text conversions and
    // the searches below.
    if (!result.tables) return 0;
    // Each star's display name goes through both text conversions, so every name the file holds is
    // exercised.
    for (const NamedStar& star : result.tables->namedStars) {
        (void)CatalogueTextToUtf8(star.displayName);
        (void)SpellGreekLetters(star.displayName);
    }
    (void)SearchNamedStars(*result.tables, "a");
    (void)FindStarByName(*result.tables, "Alpha And");
    return 0;
}
