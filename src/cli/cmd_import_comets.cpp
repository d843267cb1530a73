// vantor-cli import-comets: reads the Minor Planet Center's comet elements
// (Soft00Cmt.txt) from a file or the network and saves them as the comet
// file of the orbit database, Data/Orbits/comets.data.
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

// --file reads a local copy and --url overrides the download address.
constexpr OptionSpec kOptions[] = {
    {"file", true, "PATH  the comet elements file (Soft00Cmt.txt)"},
    {"url", true, "URL  where to download it (default: the setting's address)"},
    {"json", false, "machine-readable output"},
};

int RunImportComets(const ParsedArguments& args) {
    // The source comes from the options, with the configured comet elements address as the default
    // URL.
    const minor::CatalogueSource source =
        SourceFromOptions(args, minor::gDownloads.cometElementsUrl);
    // Timing starts before the fetch, so the reported seconds cover the download or read, the
    // parsing and the save.
    const auto start = std::chrono::steady_clock::now();
    // Progress goes through ShowInstallProgress, and the download timeout comes from the download
    // settings.
    const minor::CometImport r =
        minor::FetchCometElements(source, shell::ProgramDirectory(), ShowInstallProgress, {},
                                  minor::gDownloads.timeoutSeconds);
    // The progress display is ended before the result is checked, so it is closed on failure too.
    EndInstallProgress();
    // On failure nothing is saved, and the existing comet file stays as it was.
    if (!r.Ok()) {
        throw CommandError("import-comets: " + r.error + " (the comet file is kept)", 1);
    }
    // The error_code overload keeps a directory failure from throwing here. SaveOrbitFile below
    // reports its own error string.
    std::error_code ec;
    std::filesystem::create_directories(minor::OrbitDirectory(), ec);
    // SaveOrbitFile returns an empty string on success and an error message otherwise.
    if (std::string error = minor::SaveOrbitFile(minor::CometFile(), r.records); !error.empty()) {
        throw CommandError("import-comets: " + error, 1);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (args.Has("json")) {
        const nlohmann::json out = {{"installed", r.records.size()},
                                    {"skipped", r.skipped},
                                    {"seconds", seconds},
                                    {"skipped_examples", r.skippedExamples}};
        PrintJson(out);
        return 0;
    }
    std::cout << "Imported " << r.records.size() << " comets, skipped " << r.skipped
              << " lines, in " << seconds << " s\n";
    // Sample lines that were skipped, one per line, after the totals.
    for (const std::string& line : r.skippedExamples) std::cout << "  skipped " << line << '\n';
    return 0;
}

}  // namespace

extern const Command kImportCometsCommand{
    "import-comets", "import the comet elements (Soft00Cmt.txt) from a file or URL", kOptions,
    RunImportComets};

}  // namespace vantor::cli
