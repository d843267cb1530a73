// Number lists in program source text: the generator reads published tables
// straight from JavaScript ("name: [1, 2, 3]") and C ("name[] = {1, 2, 3};")
// files. Parsing is strict: an item that is not a number, an array that is
// missing, duplicated or unclosed stops the generator with a message naming
// the package, the file and the array.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::datagen {

struct SourceText {
    std::string origin;  // "package:relative/path", for messages
    std::string text;
};

SourceText ReadSourceText(const std::filesystem::path& root, std::string_view package,
                          std::string_view relative);

// The items of the array `name`, each read exactly as a (correctly rounded)
// double. A trailing comma is allowed; comments are ignored.
std::vector<double> NumberArray(const SourceText& source, std::string_view name);

// The same, each item a whole number within [lowest, highest].
std::vector<int64_t> WholeNumberArray(const SourceText& source, std::string_view name,
                                      int64_t lowest, int64_t highest);

// A single "name: value" property of a JavaScript object.
double NumberField(const SourceText& source, std::string_view name);

}  // namespace vantor::datagen
