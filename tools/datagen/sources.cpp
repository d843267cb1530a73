/*
 * Holds the pinned package table and fetches packages into a per-user cache through shell
 * commands. FetchSource returns at once when the cache entry already has a ".complete" marker.
 * Otherwise it downloads into a work directory named after the process id, checks the archive's
 * sha256 against the table, unpacks it, writes the marker holding the digest, and renames the tree
 * into place. The rename is the last step, so a returned entry always has its marker. Helpers
 * quote paths for the shell, run commands, and throw DatagenError on a non-zero status.
 */
#include "tools/datagen/sources.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

namespace vantor::datagen {
namespace {

// Each entry holds the kind, name, version, the sha256 of the downloaded archive and the declared
// licence. Source returns the first entry whose name matches.
constexpr std::array kSources{
    SourcePackage{PackageKind::Npm, "ephemeris", "3.2.1",
                  "812321ad9470f0dd640652fedafaa0a4797c95d189263ce409747456929fe294", "GPL-3.0"},
    SourcePackage{PackageKind::Npm, "sweph", "2.10.3-b-1",
                  "eb89fdeadd2cdf073b30d99616736ead3cb0c44eacbcb7a92eb6b20149540304",
                  "AGPL-3.0-or-later OR LGPL-3.0-or-later"},
    SourcePackage{PackageKind::Npm, "d3-celestial", "0.7.35",
                  "490796718c201e15f38c324bda5458fc4de22519313093bf261b628185eaae81",
                  "BSD-3-Clause"},
    SourcePackage{PackageKind::Debian, "stellarium-data", "0.22.2-1",
                  "45aaebf39a814acbd6dcccea058c2f5651bcb5635599da03a215feeb51f4d5a5", "GPL-2+"},
    SourcePackage{PackageKind::Debian, "astrometry-data-tycho2-07-littleendian", "2-4",
                  "e266ec952b0d771683bb0e1b4a42096cfd6a769fe7aeda1743a0732e6650e296",
                  "BSD-2-Clause"},
    SourcePackage{PackageKind::Debian, "kstars-data", "5:3.6.2-2",
                  "f48e4a101ddab20f1cf35879c821f9fa2ca1b459c5ea78eef99555fe22cf35aa", "GPL-2+"},
    SourcePackage{PackageKind::Debian, "xplanet-images", "1.3.1-3",
                  "72ea3f8686c9cc5f8db4797194aff10da30283ad6bce850e6f38401884d21d59", "GPL-2+"},
    SourcePackage{PackageKind::Debian, "python3-astropy", "5.2.1-2+deb12u1",
                  "5eaf4902cc15b673a5c761c691760dfff012ed2bfd2c061fba95c5785fcce41d",
                  "BSD-3-Clause"},
    SourcePackage{PackageKind::Debian, "stellarium", "0.22.2-1",
                  "104b61a516c2f28ad36b6dc9b4c16985035a369cbe914080bbba20e63330c18b", "GPL-2+"},
    SourcePackage{PackageKind::Debian, "xplanet-images", "1.3.1-3",
                  "72ea3f8686c9cc5f8db4797194aff10da30283ad6bce850e6f38401884d21d59", "GPL-2+"},
    SourcePackage{PackageKind::Debian, "tzdata", "2026b-0+deb12u1",
                  "0edb49f4dffe0d5608069f7e4ba4d69544d3b9e86fc314dd8b75e9958d8e5e98",
                  "public-domain"},
    SourcePackage{PackageKind::Npm, "flag-icons", "7.5.0",
                  "c0b80bf0e08006a60f56621d6bc49f8c7131f4d1fef6737a165a673431f4b518", "MIT"},
    SourcePackage{PackageKind::Npm, "@rapideditor/country-coder", "5.6.1",
                  "6b13dfc427ed42a6d78da66eab6a0faf5969c0ccc23e59c1eb4d659592b4b6a6", "ISC"},
    SourcePackage{PackageKind::Npm, "world-countries", "5.1.0",
                  "329eb6ef4099ffb590219c9beb634bf489a5e4b10d8ab0ac52a58ebf7b9f8495", "ODbL-1.0"},
    SourcePackage{PackageKind::Npm, "country-json", "2.3.0",
                  "e39fc12fb4efac3b66b4a30b810ee02a4204d1faa8ab33f8e446fcf27f11eef9", "MIT"},
    SourcePackage{PackageKind::Debian, "xplanet", "1.3.1-3+b1",
                  "4081fb02d71588a886467dbdc62d9ed5732a46af74503e0f6b74de2e434b8755", "GPL-2+"},
};

// Single quotes stop every shell expansion; an embedded quote becomes '\'' (close, escaped quote,
// reopen), so a'b becomes 'a'\''b'.
std::string ShellQuote(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

void Run(const std::string& command, std::string_view what) {
    // Any non-zero status counts as failure: a command that could not start, or one that exited
    // with an error.
    if (std::system(command.c_str()) != 0) {
        throw DatagenError(std::string(what) + " failed: " + command);
    }
}

std::string Sha256Of(const std::filesystem::path& file) {
    const std::string command = "sha256sum " + ShellQuote(file);
    // The pclose deleter closes the pipe on every path, including the throws below.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw DatagenError("cannot run sha256sum");
    std::array<char, 65> digest{};
    // sha256sum prints the 64 hex digits before the file name, so only those first 64 bytes are
    // read.
    if (std::fread(digest.data(), 1, 64, pipe.get()) != 64) {
        throw DatagenError("sha256sum gave no digest for " + file.string());
    }
    return std::string(digest.data(), 64);
}

// Replacing ':' and '/' keeps the name a single directory; for example, a version "1:2.0" becomes
// "1_2.0", and "@scope/name" becomes "@scope_name".
std::string CacheName(const SourcePackage& p) {
    std::string name = std::string(p.kind == PackageKind::Debian ? "deb-" : "npm-") +
                       std::string(p.name) + "-" + std::string(p.version);
    for (char& c : name) {
        if (c == ':' || c == '/') c = '_';  // epochs, npm scopes
    }
    return name;
}

// Exactly one file with the extension (dot included) must be present; none, or more than one,
// throws.
std::filesystem::path SingleFileIn(const std::filesystem::path& dir, std::string_view extension) {
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == extension) {
            if (!found.empty()) throw DatagenError("more than one download in " + dir.string());
            found = entry.path();
        }
    }
    if (found.empty()) throw DatagenError("nothing was downloaded into " + dir.string());
    return found;
}

std::filesystem::path PackageRoot(const SourcePackage& p, const std::filesystem::path& dir) {
    // npm tarballs unpack under a top-level "package" directory, whereas Debian trees are used
    // from their root.
    return p.kind == PackageKind::Npm ? dir / "package" : dir;
}

}  // namespace

std::span<const SourcePackage> SourcePackages() {
    return kSources;
}

const SourcePackage& Source(std::string_view name) {
    for (const auto& p : kSources) {
        if (p.name == name) return p;
    }
    throw DatagenError("no pinned source package named " + std::string(name));
}

std::filesystem::path SourceCacheDirectory() {
    // Empty variables count as unset, and so do missing ones; without HOME the base is /tmp.
    if (const char* dir = std::getenv("VANTOR_SOURCE_CACHE"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "vantor" / "sources";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".cache" / "vantor" / "sources";
}

std::string VerifyArchive(const std::filesystem::path& archive, const SourcePackage& p) {
    const std::string digest = Sha256Of(archive);
    // The digest and the pinned value are compared as exact strings, lowercase hex as sha256sum
    // prints it.
    if (digest != p.sha256) {
        throw DatagenError("checksum mismatch for " + std::string(p.name) + " " +
                           std::string(p.version) + ": got " + digest + ", pinned " +
                           std::string(p.sha256));
    }
    return digest;
}

std::filesystem::path FetchSource(const SourcePackage& p) {
    const auto cache = SourceCacheDirectory();
    const auto final = cache / CacheName(p);
    // An entry that has its marker is reused without any download.
    if (std::filesystem::exists(final / ".complete")) return PackageRoot(p, final);

    std::filesystem::create_directories(cache);
    // The process id keeps concurrent runs in separate work directories; remove_all clears
    // leftovers from an earlier run that had the same id.
    const auto work = cache / (CacheName(p) + ".partial-" + std::to_string(getpid()));
    std::filesystem::remove_all(work);
    const auto download = work / "download";
    const auto tree = work / "tree";
    std::filesystem::create_directories(download);
    std::filesystem::create_directories(tree);

    // apt-get takes name=version, and npm takes name@version.
    const std::string requested =
        std::string(p.name) + (p.kind == PackageKind::Debian ? "=" : "@") + std::string(p.version);
    std::cerr << "fetching " << requested << '\n';
    std::filesystem::path archive;
    if (p.kind == PackageKind::Debian) {
        const std::string command = "cd " + ShellQuote(download) + " && apt-get download -q " +
                                    requested + " >/dev/null 2>&1";
        // A machine whose package lists are missing or stale does not know the
        // pinned version yet: refresh the lists once and try again.
        if (std::system(command.c_str()) != 0) {
            // The download is retried once after the lists are refreshed; a second failure throws
            // through Run. sudo is used unless the process runs as root.
            std::cerr << "refreshing the package lists\n";
            Run(std::string(geteuid() == 0 ? "" : "sudo ") + "apt-get update -qq >/dev/null 2>&1",
                "apt-get update");
            Run(command, "apt-get download " + requested);
        }
        archive = SingleFileIn(download, ".deb");
    } else {
        Run("cd " + ShellQuote(download) + " && npm pack --silent " + requested +
                " >/dev/null 2>&1",
            "npm pack " + requested);
        archive = SingleFileIn(download, ".tgz");
    }
    std::string digest;
    // On a mismatch the work directory is deleted before rethrowing, so an unverified archive is
    // never unpacked or left behind.
    try {
        digest = VerifyArchive(archive, p);
    } catch (const DatagenError&) {
        std::filesystem::remove_all(work);
        throw;
    }
    // dpkg-deb -x extracts the files without installing the package.
    if (p.kind == PackageKind::Debian) {
        Run("dpkg-deb -x " + ShellQuote(archive) + " " + ShellQuote(tree),
            "dpkg-deb -x " + requested);
    } else {
        Run("tar -xzf " + ShellQuote(archive) + " -C " + ShellQuote(tree),
            "unpacking " + requested);
    }
    // The archive is removed first, so only the unpacked tree moves into the cache.
    std::filesystem::remove_all(download);
    // The marker is written inside the tree before the rename, so the final directory appears with
    // its marker already present.
    std::ofstream(tree / ".complete") << digest << '\n';

    std::error_code error;
    // With an error_code the rename reports failure instead of throwing; when another process has
    // already placed its tree there, the rename onto that non-empty directory fails.
    std::filesystem::rename(tree, final, error);
    std::filesystem::remove_all(work);
    // A failed rename is accepted when a complete entry exists anyway, since that process's copy
    // was verified against the same digest.
    if (error && !std::filesystem::exists(final / ".complete")) {
        throw DatagenError("cannot move " + requested + " into the cache: " + error.message());
    }
    return PackageRoot(p, final);
}

}  // namespace vantor::datagen
