// The generator's stages. Each builds one family of files of the data tree
// from its source packages and reports what it wrote. A stage whose stamp
// (its own version and the checksums of its sources) matches the last run,
// and whose outputs all exist, is skipped: a second run costs seconds.
#pragma once

#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::datagen {

struct GenerationContext {
    std::filesystem::path progdir;  // the tree goes to progdir/Data
    std::filesystem::path Data() const { return progdir / "Data"; }
    std::ostream& report = std::cout;  // one line per file: name and counts
};

struct Stage {
    std::string_view name;
    std::string_view version;               // bump when the stage's output changes
    std::vector<std::string_view> sources;  // names in SourcePackages()
    std::vector<std::string_view> outputs;  // relative to Data/, checked before skipping
    void (*run)(const GenerationContext& context);
};

std::span<const Stage> Stages();

}  // namespace vantor::datagen
