/*
 * Resolves the program directory once, keeps it in a function-local static, and expands "PROGDIR:"
 * names against it. ProgramDirectory resolves lazily when nothing has been set yet, so ProgPath
 * works even before ResolveProgramDirectory is called.
 */
#include "shell/progdir.h"

#include <cstdlib>
#include <system_error>

namespace vantor::shell {
namespace {

constexpr std::string_view kPrefix = "PROGDIR:";

std::filesystem::path& CurrentProgramDirectory() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    // If /proc/self/exe cannot be read, the current working directory stands in for the
    // executable's directory.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path();
    return exe.parent_path();
}

// The program directory beside the executable: the executable's own
// directory after a build, or for an installed program in PREFIX/bin the
// directory PREFIX/share/vantor that the installation fills.
std::filesystem::path DirectoryOfTheExecutable() {
    const std::filesystem::path exe = ExecutableDirectory();
    std::error_code error;
    // The error_code overloads make an unreadable path count as absent instead of throwing.
    if (std::filesystem::exists(exe / "Catalogs", error)) return exe;
    const std::filesystem::path installed = exe.parent_path() / "share" / "vantor";
    if (exe.filename() == "bin" && std::filesystem::exists(installed / "Catalogs", error))
        return installed;
    return exe;
}

}  // namespace

std::filesystem::path ResolveProgramDirectory(std::optional<std::string_view> option) {
    std::filesystem::path dir;
    if (option && !option->empty()) {
        dir = std::filesystem::path(*option);
    } else if (const char* env = std::getenv("VANTOR_PROGDIR"); env && *env) {
        dir = std::filesystem::path(env);
    } else {
        dir = DirectoryOfTheExecutable();
    }
    std::error_code error;
    auto absolute = std::filesystem::absolute(dir, error);
    // If absolute() fails, the path is kept exactly as given, without normalising.
    SetProgramDirectory(error ? dir : absolute.lexically_normal());
    return ProgramDirectory();
}

void SetProgramDirectory(const std::filesystem::path& dir) {
    CurrentProgramDirectory() = dir;
}

const std::filesystem::path& ProgramDirectory() {
    // An empty path means nothing has been set yet.
    if (CurrentProgramDirectory().empty()) ResolveProgramDirectory(std::nullopt);
    return CurrentProgramDirectory();
}

std::filesystem::path ProgPath(std::string_view name) {
    // The prefix match is case-sensitive, and substr copes with names shorter than the prefix. For
    // example, "PROGDIR:Data/stars.data" becomes <dir>/Data/stars.data.
    if (name.substr(0, kPrefix.size()) != kPrefix) return std::filesystem::path(name);
    return ProgramDirectory() / std::filesystem::path(name.substr(kPrefix.size()));
}

}  // namespace vantor::shell
