#include "tools/datagen/stages.h"

namespace vantor::datagen {

// Each stage is defined beside its generator.
extern const Stage kDe404Stage;

std::span<const Stage> Stages() {
    static const std::vector<Stage> stages{
        kDe404Stage,
    };
    return stages;
}

}  // namespace vantor::datagen
