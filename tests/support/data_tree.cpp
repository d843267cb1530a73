/*
 * Checks for a generated file under the build's program directory and reads whether data is
 * required.
 */
#include "support/data_tree.h"

#include <cstdlib>

namespace vantor::test {

bool HaveDataFile(std::string_view relative) {
    return std::filesystem::exists(std::filesystem::path(VANTOR_BUILD_PROGDIR) / relative);
}

bool DataRequired() {
    const char* value = std::getenv("VANTOR_REQUIRE_DATA");
    // Set means non-empty and not "0".
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace vantor::test
