#include "gui/object_info.h"

#include "solar/positions.h"
#include "tables/objects.h"

namespace vantor::gui {

std::optional<solar::BodyState> ComputeObjectState(const solar::ObjectRef& object,
                                                   astro::InstantContext& context) {
    const auto prepared = tables::PrepareObject(object);
    if (!prepared) return std::nullopt;
    solar::BodyState body;
    body.context = &context;
    if (!prepared->Compute(body, context)) return std::nullopt;
    if (context.observer) solar::FillHorizontal(body, context);
    return body;
}

}  // namespace vantor::gui
