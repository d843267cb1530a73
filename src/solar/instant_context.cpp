#include "solar/instant_context.h"

#include "solar/positions.h"

namespace vantor::solar {

bool BuildInstantContext(astro::InstantContext& context, const astro::CivilTime& civilTime,
                         const astro::Observer& observer, BodyState* sun) {
    astro::BuildInstantContext(context, civilTime, observer);
    BodyState local;
    return ComputeSun(sun ? *sun : local, context);
}

}  // namespace vantor::solar
