/*
 * Exercises the shell's guarded file reading. ReadDataFile refuses anything but a regular file
 * within a byte limit, and ReadFirstLine stops at a line end or a length limit.
 * RemoveStaleTemporaries deletes only old leftovers whose names match the target's temporary
 * pattern. The manifest code computes CRC-32 sums and writes and parses a list of sizes and
 * checksums for a data tree. Each test builds its files in its own TempDir, so no test sees
 * another's files.
 */
#include "shell/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "shell/data_manifest.h"
#include "support/temp_dir.h"

namespace vantor::shell {
namespace {

namespace fs = std::filesystem;

// What can stand where a data file is expected, and what the reader says.
struct FileKind {
    // Creates whatever should stand at the path; it may create nothing, as the missing case does.
    const char* name;
    void (*make)(const fs::path& file);
    std::string reason;  // empty: the file is read
};

// Makes gtest print only the case name instead of the struct's raw bytes, which include a function
// pointer.
void PrintTo(const FileKind& k, std::ostream* out) {
    *out << k.name;
}

class DataFileKinds : public ::testing::TestWithParam<FileKind> {};

TEST_P(DataFileKinds, OnlyARegularFileOfAPlausibleSizeIsRead) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "x.data";
    GetParam().make(file);
    std::string reason;
    // The limit of 16 bytes lets the ten-byte "0123456789" pass and makes the 17-byte file fail
    // with "is 17 bytes, more than 16".
    const auto bytes = ReadDataFile(file, 16, reason);
    // A value must come back exactly when the case expects no reason, so every refusal has to fill
    // reason.
    EXPECT_EQ(bytes.has_value(), GetParam().reason.empty()) << reason;
    EXPECT_EQ(reason, GetParam().reason);
    if (bytes) {
        EXPECT_EQ(bytes->size(), 10u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileKinds,
    ::testing::Values(
        FileKind{"regular", [](const fs::path& f) { std::ofstream(f) << "0123456789"; }, ""},
        FileKind{"link_to_regular",
                 [](const fs::path& f) {
                     // The link's target holds the data, and the link to a regular file must be
                     // followed and read; the /dev/zero link below is refused because its target
                     // is a device.
                     std::ofstream(f.string() + ".real") << "0123456789";
                     fs::create_symlink(f.string() + ".real", f);
                 },
                 ""},
        FileKind{"missing", [](const fs::path&) {}, "No such file or directory"},
        FileKind{"directory", [](const fs::path& f) { fs::create_directory(f); }, "is a directory"},
        FileKind{"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
                 "is not a regular file"},
        FileKind{"endless_device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                 "is not a regular file"},
        FileKind{"too_large", [](const fs::path& f) { std::ofstream(f) << std::string(17, 'x'); },
                 "is 17 bytes, more than 16"}),
    [](const ::testing::TestParamInfo<FileKind>& info) { return std::string(info.param.name); });

TEST(DataFile, TheFirstLineIsReadNoFurtherThanItsLimit) {
    test::TempDir dir;
    std::string reason;
    // The CR before the LF is dropped too, so a CRLF file gives "800x600". A limit of 3 cuts a
    // line that has no end after three bytes, and an empty file yields an empty string.
    EXPECT_EQ(ReadFirstLine(dir.Write("a", "800x600\r\nrest"), 255, reason), "800x600");
    EXPECT_EQ(ReadFirstLine(dir.Write("b", "abcdefgh"), 3, reason), "abc");
    EXPECT_EQ(ReadFirstLine(dir.Write("c", ""), 3, reason), "");
}

TEST(DataFile, OnlyOldTemporariesOfTheTargetAreRemoved) {
    test::TempDir dir;
    const fs::path target = dir.Write("places.data", "kept");
    // One hour back from now marks these files as old. The Fresh1 file written below keeps its
    // current time and survives, although its name matches.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Only the first two names are the target name plus a dot and six letters or digits. The
    // others have five or seven characters, a hyphen, or another base name, so they must be kept
    // even though they are old.
    for (const char* name : {"places.data.Ab12Cd", "places.data.zzzzzz", "places.data.Ab12C",
                             "places.data.Ab12Cd7", "other.data.Ab12Cd", "places.data.Ab-2Cd"}) {
        fs::last_write_time(dir.Write(name, "x"), old);
    }
    dir.Write("places.data.Fresh1", "a save in progress");
    // The return value counts the removed files: two.
    EXPECT_EQ(RemoveStaleTemporaries(target), 2);
    for (const char* gone : {"places.data.Ab12Cd", "places.data.zzzzzz"})
        EXPECT_FALSE(fs::exists(dir.Path() / gone)) << gone;
    for (const char* kept : {"places.data", "places.data.Ab12C", "places.data.Ab12Cd7",
                             "other.data.Ab12Cd", "places.data.Ab-2Cd", "places.data.Fresh1"})
        EXPECT_TRUE(fs::exists(dir.Path() / kept)) << kept;
}

// The manifest's checksum is the common CRC-32 (ISO 3309): the check value
// of "123456789" is CBF43926.
TEST(DataManifest, ChecksSizesAndContent) {
    const std::string nine = "123456789";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(nine.data()), 9);
    EXPECT_EQ(Crc32(bytes), 0xCBF43926u);
    DataManifest manifest;
    // CheckContent returns an empty string on a match, and also for a path the manifest does not
    // list, so unlisted files pass unchecked.
    manifest.Add("Data/a.data", {9, 0xCBF43926u});
    EXPECT_EQ(manifest.CheckContent("Data/a.data", bytes), "");
    EXPECT_EQ(manifest.CheckContent("Data/unlisted.data", bytes), "");
    // A size mismatch is reported as text naming both sizes, here 4 bytes read against 9 recorded.
    EXPECT_EQ(manifest.CheckSize("Data/a.data", 4),
              "holds 4 bytes, the data tree was built with 9");
    // One changed digit alters the CRC, so the check must report a difference.
    const std::string other = "123456780";
    EXPECT_NE(manifest.CheckContent(
                  "Data/a.data",
                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(other.data()), 9)),
              "");
}

TEST(DataManifest, WrittenForATreeAndReadBack) {
    test::TempDir dir;
    dir.Write("Data/stars.data", "123456789");
    dir.Write("Data/DE404/moon.de404", "");
    // Only two entries are expected below, so neither this .stamps file nor the manifest written
    // into the same directory is listed.
    dir.Write("Data/.stamps/stars", "not listed");
    std::string error;
    // The manifest is written to Data/manifest, with paths that begin with "Data/".
    ASSERT_TRUE(WriteDataManifest(dir.Path() / "Data", error)) << error;
    std::ifstream in(dir.Path() / "Data/manifest");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto manifest = ParseManifest(text, error);
    ASSERT_TRUE(manifest) << error;
    ASSERT_EQ(manifest->Entries().size(), 2u) << text;
    EXPECT_EQ(manifest->Find("Data/stars.data")->crc, 0xCBF43926u);
    EXPECT_EQ(manifest->Find("Data/DE404/moon.de404")->size, 0u);
    // Each rejected line breaks one rule of the format: a path, a non-negative size and a
    // hexadecimal checksum, with nothing missing and nothing after.
    for (const char* bad :
         {"Data/x 12\n", "Data/x 12 abc\n", "Data/x -1 00000000\n", "Data/x 1 00000000 extra\n"}) {
        EXPECT_FALSE(ParseManifest(bad, error)) << bad;
    }
}

}  // namespace
}  // namespace vantor::shell
