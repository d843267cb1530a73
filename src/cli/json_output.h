// The one way vantor-cli writes JSON. Texts that leave the program may hold
// bytes that are not UTF-8 (a search text, a path, a damaged data file); in
// JSON each such byte becomes U+FFFD, so the output is always valid JSON
// and never an exception. Every command's --json output goes through here.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vantor::cli {

// The text of a JSON value, indented by `indent` spaces per level.
std::string JsonText(const nlohmann::json& value, int indent = 2);

// Writes the value and a line end to standard output.
void PrintJson(const nlohmann::json& value);

}  // namespace vantor::cli
