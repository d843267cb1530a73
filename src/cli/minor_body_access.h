// What the minor-body commands share: loading the orbit database of the
// program directory (an unreadable file ends the command with status 20)
// and naming a body from the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantor::cli {

void LoadOrbitDatabase();

// The index of the body named by number, name or designation, after
// loading the database; none when no body answers to the text.
std::optional<std::size_t> FindMinorBodyNamed(std::string_view text);

}  // namespace vantor::cli

namespace vantor::minor {
struct CatalogueSource;
struct InstallProgress;
}  // namespace vantor::minor

namespace vantor::cli {

struct ParsedArguments;

// --file PATH or --url URL (one of them; neither: `defaultUrl`).
minor::CatalogueSource SourceFromOptions(const ParsedArguments& args,
                                         const std::string& defaultUrl);

// Prints the progress line on stderr when it is a terminal.
void ShowInstallProgress(const minor::InstallProgress& progress);
void EndInstallProgress();

}  // namespace vantor::cli
