#include "cli/minor_body_access.h"

#include "cli/arguments.h"
#include "minor/state.h"
#include "shell/data_error.h"

namespace vantor::cli {

void LoadOrbitDatabase() {
    static bool loaded = false;
    if (loaded) return;
    if (std::string error = minor::LoadOrbitDatabase(); !error.empty()) {
        throw CommandError("Can't open Data/Orbits: " + error, shell::kExitStartupFailure);
    }
    loaded = true;
}

std::optional<std::size_t> FindMinorBodyNamed(std::string_view text) {
    LoadOrbitDatabase();
    return minor::FindMinorBody(minor::gOrbitDatabase, text);
}

}  // namespace vantor::cli
