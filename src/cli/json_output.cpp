/*
 * Every JSON output goes through nlohmann's dump with the replace error handler, so invalid UTF-8
 * bytes become U+FFFD instead of throwing. PrintJson is JsonText at two-space indent plus a
 * newline.
 */
#include "cli/json_output.h"

#include <iostream>

namespace vantor::cli {

std::string JsonText(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PrintJson(const nlohmann::json& value) {
    std::cout << JsonText(value) << '\n';
}

}  // namespace vantor::cli
