// vantor-datagen: builds the Data/ tree of a program directory from pinned
// public catalogue packages. Usage:
//   vantor-datagen --progdir DIR [--only STAGE[,STAGE...]] [--force]
//   vantor-datagen --sources      (the pinned packages and their licences)
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/data_manifest.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {

// tools/datagen/satellite_table.cpp
void PrintSatelliteElementTable(std::ostream& out);

namespace {

// The stamp is the stage's version on one line, then one line per source with its name and pinned
// SHA-256, so changing the version or any pinned package makes the stage stale.
std::string StampOf(const Stage& stage) {
    std::ostringstream stamp;
    stamp << stage.version << '\n';
    for (auto name : stage.sources) stamp << name << ' ' << Source(name).sha256 << '\n';
    return stamp.str();
}

// Each stage keeps its stamp under Data/.stamps, named after the stage; Main creates that
// directory before any stage runs.
std::filesystem::path StampPath(const GenerationContext& context, const Stage& stage) {
    return context.Data() / ".stamps" / std::string(stage.name);
}

// A stage counts as current only when its stamp exists, matches StampOf exactly, and every
// declared output is still present under Data. A missing stamp or a deleted output makes it run
// again.
bool UpToDate(const GenerationContext& context, const Stage& stage) {
    std::ifstream in(StampPath(context, stage));
    if (!in) return false;
    std::stringstream stored;
    stored << in.rdbuf();
    if (stored.str() != StampOf(stage)) return false;
    return std::all_of(stage.outputs.begin(), stage.outputs.end(), [&](std::string_view out) {
        return std::filesystem::exists(context.Data() / out);
    });
}

// Empty pieces are dropped, so "a,,b," gives just "a" and "b".
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// Arguments are read in order. --sources, --satellite-table and --help print and return 0 at once,
// whatever follows them. Exit code 2 means a usage error, and 1 means a failed manifest or an
// exception caught in main.
int Main(const std::vector<std::string>& args) {
    std::string progdir;
    std::vector<std::string> only;
    bool force = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        // A flag that needs a value but comes last falls through to the unknown-argument error.
        if (a == "--progdir" && i + 1 < args.size()) {
            progdir = args[++i];
        } else if (a == "--only" && i + 1 < args.size()) {
            only = SplitCommas(args[++i]);
        } else if (a == "--force") {
            force = true;
        } else if (a == "--sources") {
            for (const auto& p : SourcePackages()) {
                std::cout << (p.kind == PackageKind::Debian ? "debian " : "npm    ") << p.name
                          << ' ' << p.version << "  (" << p.licence << ")  sha256 " << p.sha256
                          << '\n';
            }
            return 0;
        } else if (a == "--satellite-table") {
            PrintSatelliteElementTable(std::cout);
            return 0;
        } else if (a == "--help") {
            std::cout << "Usage: vantor-datagen --progdir DIR [--only STAGE,...] [--force]\n"
                         "       vantor-datagen --sources\nStages:";
            for (const auto& s : Stages()) std::cout << ' ' << s.name;
            std::cout << '\n';
            return 0;
        } else {
            std::cerr << "vantor-datagen: unknown or incomplete argument " << a << '\n';
            return 2;
        }
    }
    if (progdir.empty()) {
        std::cerr << "vantor-datagen: --progdir DIR is required\n";
        return 2;
    }
    // Every --only name is checked before anything is written, so a misspelt stage stops the run
    // without touching the tree.
    for (const auto& name : only) {
        if (std::none_of(Stages().begin(), Stages().end(),
                         [&](const Stage& s) { return s.name == name; })) {
            std::cerr << "vantor-datagen: unknown stage " << name << '\n';
            return 2;
        }
    }

    GenerationContext context{std::filesystem::absolute(progdir)};
    std::filesystem::create_directories(context.Data() / ".stamps");
    for (const Stage& stage : Stages()) {
        if (!only.empty() && std::find(only.begin(), only.end(), stage.name) == only.end())
            continue;
        if (!force && UpToDate(context, stage)) {
            std::cout << stage.name << ": up to date\n";
            continue;
        }
        // The old stamp goes before the stage runs, so a stage that throws midway leaves no stamp
        // and is rerun next time rather than taken as up to date.
        std::filesystem::remove(StampPath(context, stage));
        stage.run(context);
        // The stamp is written only after run returns normally.
        std::ofstream(StampPath(context, stage)) << StampOf(stage);
    }
    // The manifest describes the tree as it now is, whichever stages ran.
    std::string error;
    if (!shell::WriteDataManifest(context.Data(), error)) {
        std::cerr << "vantor-datagen: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace vantor::datagen

int main(int argc, char** argv) {
    try {
        // argv[0] is left out. Exceptions thrown by stages surface here as exit code 1.
        return vantor::datagen::Main(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "vantor-datagen: " << e.what() << '\n';
        return 1;
    }
}
