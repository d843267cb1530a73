// vantor-cli install-asteroids: installs the asteroid catalogue (Lowell
// Observatory's astorb.dat.gz) from a file or the network into
// Data/Orbits, switching to the new files only when all are complete.
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/minor_body_access.h"
#include "minor/install.h"
#include "minor/state.h"
#include "shell/progdir.h"

namespace vantor::cli {
namespace {

// Options read by SourceFromOptions and by the --json branch below; --file and --url take a value,
// --json is a plain switch.
constexpr OptionSpec kOptions[] = {
    {"file", true, "PATH  the catalogue file (astorb.dat, plain or .gz)"},
    {"url", true, "URL  where to download it (default: the setting's address)"},
    {"json", false, "machine-readable output"},
};

// Installs the catalogue into OrbitDirectory(), times the run with the steady clock so changes to
// the wall clock cannot skew the reported seconds, and returns 0 on success; an incomplete install
// ends in a CommandError with exit code 1.
int RunInstallAsteroids(const ParsedArguments& args) {
    const minor::CatalogueSource source =
        SourceFromOptions(args, minor::gDownloads.asteroidCatalogueUrl);
    // Taken before the install call, so the seconds cover both fetching or reading the source and
    // writing the files.
    const auto start = std::chrono::steady_clock::now();
    const minor::InstallReport r =
        minor::InstallAsteroidCatalogue(source, minor::OrbitDirectory(), shell::ProgramDirectory(),
                                        ShowInstallProgress, {}, minor::gDownloads.timeoutSeconds);
    // Called on both paths, before the error is thrown and before any report line is written.
    EndInstallProgress();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The message always says the previous catalogue is kept, because completed is false only when
    // the new files were not switched in.
    if (!r.completed) {
        throw CommandError("install-asteroids: " + r.error + " (the previous catalogue is kept)",
                           1);
    }
    // The JSON path returns at once, so it never prints the plain text or the skipped examples as
    // text lines.
    if (args.Has("json")) {
        const nlohmann::json out = {{"installed", r.installed},
                                    {"skipped", r.skipped},
                                    {"files", r.files},
                                    {"seconds", seconds},
                                    {"skipped_examples", r.skippedExamples}};
        PrintJson(out);
        return 0;
    }
    std::cout << "Installed " << r.installed << " asteroids in " << r.files << " files, skipped "
              << r.skipped << " lines, in " << seconds << " s\n";
    // Each skipped example goes on its own indented line below the summary.
    for (const std::string& line : r.skippedExamples) std::cout << "  skipped " << line << '\n';
    return 0;
}

}  // namespace

extern const Command kInstallAsteroidsCommand{
    "install-asteroids", "install the asteroid catalogue (astorb.dat.gz) from a file or URL",
    kOptions, RunInstallAsteroids};

}  // namespace vantor::cli
