// Surface maps: the loading rule, the cache, and the checks that keep a
// damaged map file from being trusted.
#include "catalog/surface_maps.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/progdir.h"
#include "support/temp_dir.h"

namespace vantor::catalog {
namespace {

// Six bytes: width, height and depth as big-endian 16-bit values.
std::vector<uint8_t> Header(unsigned w, unsigned h, unsigned d) {
    return {uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h), uint8_t(d >> 8), uint8_t(d)};
}

// A 24-bit map: the header, then three bytes per pixel, every byte the same value.
std::vector<uint8_t> TrueColour(unsigned w, unsigned h, uint8_t value) {
    auto b = Header(w, h, 24);
    b.insert(b.end(), size_t(w) * h * 3, value);
    return b;
}

// An indexed map: every pixel index `index`, a palette of 2^depth colours
// whose entry k is (k, k, k).
std::vector<uint8_t> Indexed(unsigned w, unsigned h, unsigned depth, uint8_t index) {
    // Pixels come first, one index byte each, then the palette.
    auto b = Header(w, h, depth);
    b.insert(b.end(), size_t(w) * h, index);
    // Three bytes per palette entry, 2^depth entries.
    for (unsigned k = 0; k < (1u << depth); ++k) b.insert(b.end(), 3, uint8_t(k));
    return b;
}

// Each test points the program directory at its own temporary tree, where maps are written under
// Data/Maps, and frees the cache on both sides so no cached map leaks from one tree into another.
class SurfaceMaps : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = shell::ProgramDirectory();
        shell::SetProgramDirectory(dir_.Path());
        FreeSurfaceMaps();
    }
    void TearDown() override {
        FreeSurfaceMaps();
        shell::SetProgramDirectory(previous_);
    }
    void Put(std::string_view name, const std::vector<uint8_t>& bytes) {
        dir_.Write("Data/Maps/" + std::string(name), bytes);
    }
    test::TempDir dir_;
    std::filesystem::path previous_;
};

// With both files present the 24-bit one is taken (pixel 200, not palette entry 1); centreColumn
// is 2 for a width of 4; repeated calls return the same pointer with one load, and freeing forces
// a second load.
TEST_F(SurfaceMaps, TrueColourWinsAndIsCachedUntilFreed) {
    Put("Io.map24", TrueColour(4, 2, 200));
    Put("Io.map", Indexed(4, 2, 1, 1));
    const size_t loads = SurfaceMapLoads();
    const SurfaceMap* map = GetSurfaceMap(13);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->pixels[0], 200);
    EXPECT_EQ(map->centreColumn, 2u);
    EXPECT_EQ(GetSurfaceMap(13), map);
    EXPECT_EQ(SurfaceMapLoads(), loads + 1);
    EXPECT_GT(FreeSurfaceMaps(), 0u);
    ASSERT_NE(GetSurfaceMap(13), nullptr);  // loaded again
    EXPECT_EQ(SurfaceMapLoads(), loads + 2);
}

// None of these three indexes loads anything, so the load counter stays where it was.
TEST_F(SurfaceMaps, ABodyWithoutAMapNameNeverTouchesTheDisk) {
    const size_t loads = SurfaceMapLoads();
    EXPECT_EQ(GetSurfaceMap(18), nullptr);
    EXPECT_EQ(GetSurfaceMap(-1), nullptr);
    EXPECT_EQ(GetSurfaceMap(78), nullptr);
    EXPECT_EQ(SurfaceMapLoads(), loads);
}

TEST_F(SurfaceMaps, IndexesPastThePaletteTakeItsLastColour) {
    // Depth 2 gives palette entries 0..3; every pixel is index 9, past the end.
    Put("Moon.map", Indexed(2, 2, 2, 9));  // 4 colours, index 9
    const SurfaceMap* map = GetSurfaceMap(10);
    ASSERT_NE(map, nullptr);
    // Clamped to the last entry, 3, whose colour is (3, 3, 3).
    EXPECT_EQ(map->pixels[0], 3);
}

// A damaged map case: its test name, the file bytes, and which of the map file names it is written
// under.
struct BadMap {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* file;
};
void PrintTo(const BadMap& b, std::ostream* os) {
    *os << b.name;
}

// Takes the temporary-tree fixture and one BadMap per instance.
class DamagedMap : public SurfaceMaps, public ::testing::WithParamInterface<BadMap> {};

// A damaged map leaves the body untextured, without a crash or a huge
// allocation.
TEST_P(DamagedMap, LeavesTheBodyWithoutAMap) {
    // Written under a Mars name; GetSurfaceMap(4) is the lookup expected to read it and return
    // null.
    Put(GetParam().file, GetParam().bytes);
    EXPECT_EQ(GetSurfaceMap(4), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DamagedMap,
    ::testing::Values(BadMap{"ShortTrueColour",
                             [] {
                                 // One byte fewer than 8 × 4 × 3 pixel bytes.
                                 auto b = TrueColour(8, 4, 1);
                                 b.pop_back();
                                 return b;
                             }(),
                             "Mars.map24"},
                      BadMap{"HugeDimensions", Header(65535, 65535, 24), "Mars.map24"},
                      BadMap{"DimensionsPastTheCap", TrueColour(4097, 1, 1), "Mars.map24"},
                      BadMap{"ZeroWidth", Header(0, 4, 24), "Mars.map24"},
                      BadMap{"DepthSixteen",
                             [] {
                                 // Sized as a 16-bit map would be: only the depth is wrong.
                                 auto b = Header(2, 2, 16);
                                 // Four one-byte pixels and a 65536-entry palette, so the size
                                 // alone would pass.
                                 b.insert(b.end(), 4 + 3 * 65536, 0);
                                 return b;
                             }(),
                             "Mars.map"},
                      BadMap{"DepthZero", Header(2, 2, 0), "Mars.map"},
                      BadMap{"ShortPalette",
                             [] {
                                 // Eight palette entries cut to seven.
                                 auto b = Indexed(2, 2, 3, 1);
                                 b.resize(b.size() - 3);
                                 return b;
                             }(),
                             "Mars.map"},
                      BadMap{"HeaderOnly", {0, 2}, "Mars.map24"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::catalog
