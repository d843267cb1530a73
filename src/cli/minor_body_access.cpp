/*
 * Gives the minor-body commands shared access to the orbit database, which is loaded at most once
 * per process and then searched by name. FindMinorBodyNamed loads the database itself before
 * reading minor::gOrbitDatabase. It also reads the --file/--url source for the catalogue
 * installers and draws their progress line on stderr when it is a terminal.
 */
#include "cli/minor_body_access.h"

#include <unistd.h>

#include <cstdio>

#include "cli/arguments.h"
#include "minor/install.h"
#include "minor/state.h"
#include "shell/data_error.h"
#include "shell/download.h"

namespace vantor::cli {

void LoadOrbitDatabase() {
    // The flag is set only after a successful load, so later calls return at once. A failed load
    // throws instead of marking the database loaded.
    static bool loaded = false;
    if (loaded) return;
    // An empty error text means success. Any other text ends the command with the startup-failure
    // status.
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

namespace vantor::cli {

minor::CatalogueSource SourceFromOptions(const ParsedArguments& args,
                                         const std::string& defaultUrl) {
    // These commands take no positional arguments, so the first one is reported by name.
    if (!args.Positionals().empty()) {
        throw UsageError("unexpected argument \"" + args.Positionals().front() + "\"");
    }
    const auto file = args.Value("file");
    const auto url = args.Value("url");
    if (file && url) throw UsageError("give --file or --url, not both");
    minor::CatalogueSource source;
    if (file) {
        if (file->empty()) throw UsageError("--file: empty path");
        source.file = *file;
    } else {
        // The default address is used only when neither option is given. An empty default
        // therefore fails as an empty address even without --url.
        source.url = url ? *url : defaultUrl;
        if (source.url.empty()) throw UsageError("--url: empty address");
    }
    return source;
}

void ShowInstallProgress(const minor::InstallProgress& p) {
    // When stderr is redirected, nothing is drawn, so logs are not filled with carriage returns
    // and escape codes.
    if (!isatty(STDERR_FILENO)) return;
    const char* phase = p.phase == minor::InstallPhase::Download ? "Downloading" : "Converting";
    // "\r" returns to the start of the line and ESC[K clears the rest, so each update overwrites
    // the previous one in place.
    std::fprintf(stderr, "\r%s  %s\033[K", phase,
                 shell::FormatTransferProgress(p.transfer).c_str());
    std::fflush(stderr);
}

void EndInstallProgress() {
    // Clears the progress line so the command's next output starts on a clean line.
    if (isatty(STDERR_FILENO)) std::fputs("\r\033[K", stderr);
}

}  // namespace vantor::cli
