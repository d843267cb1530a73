// The public packages the data tree is built from, pinned by version and
// checksum, and the fetcher that brings them into a cache outside the clone.
// Debian packages are downloaded with apt-get and unpacked with dpkg-deb (never
// installed); npm packages are fetched with npm pack and unpacked with tar.
#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantor::datagen {

class DatagenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class PackageKind { Debian, Npm };

struct SourcePackage {
    PackageKind kind;
    std::string_view name;
    std::string_view version;
    std::string_view sha256;   // of the .deb or the npm tarball
    std::string_view licence;  // as the package declares it
};

// Every package the generator reads, in one table (also printed by --sources).
std::span<const SourcePackage> SourcePackages();
const SourcePackage& Source(std::string_view name);

// $VANTOR_SOURCE_CACHE, else $XDG_CACHE_HOME/vantor/sources, else
// ~/.cache/vantor/sources.
std::filesystem::path SourceCacheDirectory();

// The archive's sha256 when it is the pinned one; a DatagenError naming
// both digests otherwise (a download that is not what was pinned is never
// unpacked).
std::string VerifyArchive(const std::filesystem::path& archive, const SourcePackage& package);

// Downloads (once), verifies and unpacks the package; returns the root of the
// unpacked tree (for npm packages the "package" directory of the tarball).
// Safe against concurrent runs: a package appears in the cache only complete.
std::filesystem::path FetchSource(const SourcePackage& package);

}  // namespace vantor::datagen
