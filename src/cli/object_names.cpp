#include "cli/object_names.h"

#include <string>

#include "cli/arguments.h"
#include "cli/observation_options.h"
#include "cli/star_catalogue_access.h"

namespace vantor::cli {

solar::ObjectRef ObjectFromName(std::string_view text, std::string_view what) {
    if (const auto body = SolarBodyNamed(text)) return body->ref;
    LoadStarCatalogue();
    if (const auto star = FindStar(text, what)) {
        return {solar::ObjectKind::Star, static_cast<int>(star->number)};
    }
    throw UsageError(std::string(what) + ": unknown object \"" + std::string(text) +
                     "\" (not the Sun, the Moon, a planet or a star of the catalogue)");
}

}  // namespace vantor::cli
