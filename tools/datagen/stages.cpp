#include "tools/datagen/stages.h"

namespace vantor::datagen {

// Each stage is defined beside its generator.

std::span<const Stage> Stages() {
    static const std::vector<Stage> stages{
    };
    return stages;
}

}  // namespace vantor::datagen
