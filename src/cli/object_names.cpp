/*
 * Resolves a command-line name to an ObjectRef by trying sources in a fixed order. It tries solar
 * bodies and satellites first, minor bodies for all-digit text, then stars, deep-sky objects and
 * minor bodies again. Each catalogue is loaded only when the search reaches it, so a name found
 * early leaves later catalogues unopened. The first match wins, so a name shared by a star and an
 * asteroid gives the star unless the text is all digits.
 */
#include "cli/object_names.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "catalog/deep_sky.h"
#include "cli/arguments.h"
#include "cli/minor_body_access.h"
#include "cli/observation_options.h"
#include "cli/star_catalogue_access.h"
#include "shell/data_error.h"
#include "solar/satellites.h"

namespace vantor::cli {

solar::ObjectRef ObjectFromName(std::string_view text, std::string_view what) {
    if (const auto body = SolarBodyNamed(text)) {
        // Satellite files are loaded only when a satellite is named, and only once. A load failure
        // ends the command with the startup-failure status.
        if (solar::SatelliteOfObject(body->ref) && !solar::SatelliteFilesLoaded()) {
            if (auto error = solar::LoadSatelliteFiles()) {
                throw CommandError(error->Message(), shell::kExitStartupFailure);
            }
        }
        return body->ref;
    }
    // Wrapped in a lambda because the minor-body search is tried at two points, and the orbit
    // database is opened only when one of them is reached.
    const auto minorBody = [&]() -> std::optional<solar::ObjectRef> {
        if (const auto index = FindMinorBodyNamed(text)) {
            return solar::ObjectRef{solar::ObjectKind::MinorBody, static_cast<int>(*index)};
        }
        return std::nullopt;
    };
    // A bare number is an asteroid's ("1" is Ceres), not a star's name.
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    // "1" is tried as a minor body first. If no body answers, the search goes on to stars and
    // deep-sky objects.
    if (number) {
        if (const auto ref = minorBody()) return *ref;
    }
    LoadStarCatalogue();
    if (const auto star = FindStar(text, what)) {
        return {solar::ObjectKind::Star, static_cast<int>(star->number)};
    }
    if (const auto record = catalog::FindDeepSkyByName(catalog::DeepSky(), text)) {
        return {solar::ObjectKind::DeepSky, static_cast<int>(*record)};
    }
    // The last resort for names that no star or deep-sky object matched, such as an asteroid's
    // name.
    if (const auto ref = minorBody()) return *ref;
    throw UsageError(std::string(what) + ": unknown object \"" + std::string(text) +
                     "\" (not the Sun, the Moon, a planet or its satellite, a star or a deep-sky "
                     "object of the catalogue or a minor body of the orbit database)");
}

}  // namespace vantor::cli
