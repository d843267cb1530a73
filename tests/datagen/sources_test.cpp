// The data fetcher's check of what it downloaded against the pinned sum.
#include "tools/datagen/sources.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vantor::datagen {
namespace {

// SHA-256 of "abc", the test vector of FIPS 180-2 (appendix B.1).
constexpr std::string_view kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Sources, AnArchiveIsTakenOnlyWithThePinnedChecksum) {
    test::TempDir dir;
    const auto archive = dir.Write("pkg_1.0_all.deb", "abc");
    const SourcePackage pinned{PackageKind::Debian, "pkg", "1.0", kAbcDigest, "MIT"};
    EXPECT_EQ(VerifyArchive(archive, pinned), kAbcDigest);

    const auto changed = dir.Write("pkg_1.0_all.deb", "abd");
    try {
        VerifyArchive(changed, pinned);
        ADD_FAILURE() << "a changed archive was taken";
    } catch (const DatagenError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("checksum mismatch for pkg 1.0"), std::string::npos) << what;
        EXPECT_NE(what.find(kAbcDigest), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace vantor::datagen
