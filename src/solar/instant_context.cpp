#include "solar/instant_context.h"

#include "solar/positions.h"

namespace vantor::solar {

bool BuildInstantContext(astro::InstantContext& context, const astro::CivilTime& civilTime,
                         const astro::Observer& observer, BodyState* sun) {
    astro::BuildInstantContext(context, civilTime, observer);
    // Without a record to fill, only what the other pipelines read.
    return sun ? ComputeSun(*sun, context) : ComputeContextSun(context);
}

}  // namespace vantor::solar
