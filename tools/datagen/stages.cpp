/*
 * Gathers the stage constants, each defined beside its own generator, into one list; Stages()
 * returns them in the vector's order, which need not follow the order of the declarations below.
 */
#include "tools/datagen/stages.h"

namespace vantor::datagen {

// Each stage is defined beside its generator.
extern const Stage kDe404Stage;
extern const Stage kStarsStage;
extern const Stage kBoundsStage;
extern const Stage kMilkyWayStage;
extern const Stage kDeepSkyStage;
extern const Stage kAlmanacStage;
extern const Stage kMinorBodiesStage;
extern const Stage kPlacesStage;
extern const Stage kFlagsStage;
extern const Stage kCountriesStage;
extern const Stage kSatellitesStage;
extern const Stage kMapsStage;

// The vector is built once, on the first call, from copies of the constants, so the returned span
// stays valid for the rest of the program.
std::span<const Stage> Stages() {
    static const std::vector<Stage> stages{
        kDe404Stage,
        kStarsStage,
        kBoundsStage,
        kMilkyWayStage,
        kAlmanacStage,
        kMinorBodiesStage,
        kPlacesStage,
        kFlagsStage,
        kCountriesStage,
        kDeepSkyStage,
        kSatellitesStage,
        kMapsStage,
    };
    return stages;
}

}  // namespace vantor::datagen
