/*
 * Tests BufferedFile through its free functions (open, read a line or bytes, seek, write, close)
 * and a few members, each test on files in its own temporary directory. Small buffer sizes of 4
 * and 16 bytes make reads cross buffer refills. Three open modes are covered: kRead, kWrite, which
 * empties an existing file, and kReplace, which leaves the old content in place until a successful
 * close and leaves no other file behind. Failure cases check negative results, HasFailed and
 * errno, and a full device checks that a lost write is reported.
 */
#include "shell/buffered_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace vantor::shell {
namespace {

// Binary mode returns zero bytes and line ends unchanged.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Sorting makes the comparison independent of directory iteration order.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads every line with the given buffer size; each entry is the result and
// the text up to the zero terminator.
std::vector<std::pair<std::int64_t, std::string>> ReadAllLines(BufferedFile& file,
                                                               std::size_t bufferSize) {
    std::vector<std::pair<std::int64_t, std::string>> lines;
    // The buffer starts as 'X' so the terminator check below proves that ReadLineBuffered wrote
    // the zero byte.
    std::vector<char> buffer(bufferSize, 'X');
    while (true) {
        const std::int64_t result = ReadLineBuffered(file, buffer.data(), buffer.size());
        lines.emplace_back(result, std::string(buffer.data()));
        if (result > 0) {
            // The zero byte follows the bytes read.
            EXPECT_EQ(buffer[static_cast<std::size_t>(result)], '\0');
        }
        // Zero ends the file and a negative value is an error. The cap of 100 lines ends the loop
        // if neither ever comes.
        if (result <= 0 || lines.size() > 100) break;
    }
    return lines;
}

struct LineCase {
    std::string content;
    std::size_t bufferSize;
    std::vector<std::pair<std::int64_t, std::string>> expected;
};

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, ReturnsEachLineThenZero) {
    const test::TempDir dir;
    const auto path = dir.Write("lines.txt", GetParam().content);
    // A 16-byte file buffer makes longer contents span several refills.
    auto file = OpenBuffered(path, FileMode::kRead, 16);
    ASSERT_TRUE(file);
    EXPECT_EQ(ReadAllLines(*file, GetParam().bufferSize), GetParam().expected);
}

// With bufferSize 5, each read takes at most 4 bytes plus the zero byte, so "abcdefghij\n" comes
// as "abcd", "efgh", "ij\n". The empty file gives 0 at once.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadLineTest,
    ::testing::Values(
        // Whole lines keep their line feed.
        LineCase{"alpha\nbeta\n", 100, {{6, "alpha\n"}, {5, "beta\n"}, {0, ""}}},
        // A last line without a line feed still counts.
        LineCase{"alpha\ntail", 100, {{6, "alpha\n"}, {4, "tail"}, {0, ""}}},
        // An empty line is one byte, not the end of the file.
        LineCase{"\n\nx\n", 100, {{1, "\n"}, {1, "\n"}, {2, "x\n"}, {0, ""}}},
        // A line longer than the buffer is cut at buffer size - 1 bytes; the
        // rest comes with the next reads.
        LineCase{
            "abcdefghij\nk\n", 5, {{4, "abcd"}, {4, "efgh"}, {3, "ij\n"}, {2, "k\n"}, {0, ""}}},
        // A line that exactly fills the buffer leaves its line feed for the next read.
        LineCase{"abc\n", 4, {{3, "abc"}, {1, "\n"}, {0, ""}}}, LineCase{"", 10, {{0, ""}}}));

// A one-byte buffer has room only for the terminator. The call fails yet still writes the zero
// byte, while a zero-size buffer is refused outright.
TEST(BufferedFile, ReadLineWithoutRoomForAByteIsAnError) {
    const test::TempDir dir;
    auto file = OpenBuffered(dir.Write("a.txt", "abc\n"), FileMode::kRead, 64);
    ASSERT_TRUE(file);
    char buffer[1] = {'X'};
    EXPECT_LT(ReadLineBuffered(*file, buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_LT(ReadLineBuffered(*file, buffer, 0), 0);
}

// Both line and byte reads fail on a write handle, and the handle records the failure in
// HasFailed.
TEST(BufferedFile, ReadingAFileOpenedForWritingIsAnError) {
    const test::TempDir dir;
    auto file = OpenBuffered(dir.Path() / "out.txt", FileMode::kWrite, 64);
    ASSERT_TRUE(file);
    char line[16];
    EXPECT_LT(ReadLineBuffered(*file, line, sizeof line), 0);
    std::array<std::byte, 4> bytes{};
    EXPECT_LT(file->Read(bytes), 0);
    EXPECT_TRUE(file->HasFailed());
}

// A missing file sets errno to ENOENT. Neither write mode creates missing directories, and a
// directory cannot be opened for reading.
TEST(BufferedFile, OpeningAMissingFileGivesNoHandle) {
    const test::TempDir dir;
    errno = 0;
    EXPECT_FALSE(OpenBuffered(dir.Path() / "missing.data", FileMode::kRead, 8192));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(OpenBuffered(dir.Path() / "no/such/dir/out.txt", FileMode::kWrite, 8192));
    EXPECT_FALSE(OpenBuffered(dir.Path() / "no/such/dir/out.txt", FileMode::kReplace, 8192));
    EXPECT_FALSE(OpenBuffered(dir.Path(), FileMode::kRead, 8192));  // a directory
}

TEST(BufferedFile, SeekThenReadFixedRecords) {
    const test::TempDir dir;
    const auto path = dir.Write("records.data", "0123456789ABCDEF");
    // The 4-byte file buffer equals the record size, so each seek must drop or refill the buffer.
    auto file = OpenBuffered(path, FileMode::kRead, 4);
    ASSERT_TRUE(file);
    char record[4];
    ASSERT_TRUE(SeekBuffered(*file, 8));
    EXPECT_EQ(ReadBuffered(*file, record, 4), 4);
    EXPECT_EQ(std::string(record, 4), "89AB");
    // Back to an earlier record: the buffer must not serve stale bytes.
    ASSERT_TRUE(SeekBuffered(*file, 2));
    EXPECT_EQ(ReadBuffered(*file, record, 4), 4);
    EXPECT_EQ(std::string(record, 4), "2345");
    // A record that runs past the end is short, and ReadExactly says so.
    ASSERT_TRUE(SeekBuffered(*file, 14));
    // From offset 14 only "EF" remains, so 2 bytes come back.
    EXPECT_EQ(ReadBuffered(*file, record, 4), 2);
    ASSERT_TRUE(SeekBuffered(*file, 14));
    EXPECT_FALSE(file->ReadExactly(std::as_writable_bytes(std::span(record))));
    // Past the end there is nothing, which is not an error; seeking back works.
    ASSERT_TRUE(SeekBuffered(*file, 100));
    // A seek past the end succeeds and the read gives 0 bytes rather than an error.
    EXPECT_EQ(ReadBuffered(*file, record, 4), 0);
    ASSERT_TRUE(SeekBuffered(*file, 0));
    EXPECT_TRUE(file->ReadExactly(std::as_writable_bytes(std::span(record))));
    EXPECT_EQ(std::string(record, 4), "0123");
    // Neither the short ReadExactly nor the read past the end marked the handle as failed.
    EXPECT_FALSE(file->HasFailed());
}

TEST(BufferedFile, SeekThenReadLine) {
    const test::TempDir dir;
    auto file = OpenBuffered(dir.Write("t.txt", "first\nsecond\n"), FileMode::kRead, 8192);
    ASSERT_TRUE(file);
    char line[32];
    // Offset 6 is just past "first\n", so the next line is "second\n", 7 bytes.
    ASSERT_TRUE(SeekBuffered(*file, 6));
    EXPECT_EQ(ReadLineBuffered(*file, line, sizeof line), 7);
    EXPECT_STREQ(line, "second\n");
    EXPECT_EQ(ReadLineBuffered(*file, line, sizeof line), 0);
    ASSERT_TRUE(SeekBuffered(*file, 0));
    EXPECT_EQ(ReadLineBuffered(*file, line, sizeof line), 6);
    EXPECT_STREQ(line, "first\n");
}

TEST(BufferedFile, WritesReachTheFileWhenClosed) {
    const test::TempDir dir;
    const auto path = dir.Path() / "table.txt";
    auto file = OpenBuffered(path, FileMode::kWrite, 8192);
    ASSERT_TRUE(file);
    const std::uint8_t block[] = {0x00, 0x0e, 0xff};
    EXPECT_EQ(WriteBuffered(*file, block, sizeof block), 3);
    // The result is the byte count of the text, 11, with no line end added.
    EXPECT_EQ(WriteLineBuffered(*file, "Mars | 12.5"), 11);  // no line end added
    EXPECT_EQ(WriteCharBuffered(*file, '\n'), 1);
    // Still in the 8 KB buffer.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_TRUE(CloseBuffered(*file));
    EXPECT_FALSE(file->IsOpen());
    EXPECT_EQ(ReadWholeFile(path), std::string("\x00\x0e\xff", 3) + "Mars | 12.5\n");
}

TEST(BufferedFile, DestroyingTheHandleClosesAndFlushes) {
    const test::TempDir dir;
    const auto path = dir.Path() / "out.txt";
    {
        auto file = OpenBuffered(path, FileMode::kWrite, 8192);
        ASSERT_TRUE(file);
        WriteLineBuffered(*file, "kept");
        // The moved-from handle is left closed, so only moved flushes and closes at the end of the
        // scope.
        BufferedFile moved = std::move(*file);  // the handle travels; one close
        EXPECT_FALSE(file->IsOpen());
        EXPECT_TRUE(moved.IsOpen());
    }
    EXPECT_EQ(ReadWholeFile(path), "kept");
}

TEST(BufferedFile, WritingAnExistingFileEmptiesItFirst) {
    const test::TempDir dir;
    const auto path = dir.Write("old.txt", "a much longer old content");
    auto file = OpenBuffered(path, FileMode::kWrite, 64);
    ASSERT_TRUE(file);
    WriteLineBuffered(*file, "new");
    ASSERT_TRUE(CloseBuffered(*file));
    EXPECT_EQ(ReadWholeFile(path), "new");
}

// /dev/full opens for writing but refuses every write. 64 bytes into a 16-byte buffer must fail
// either on the write or on the flush at close, and close must report false in both cases.
TEST(BufferedFile, AFullDiskIsReportedNotIgnored) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto file = OpenBuffered("/dev/full", FileMode::kWrite, 16);
    ASSERT_TRUE(file);
    const std::string text(64, 'x');
    const std::int64_t written = WriteLineBuffered(*file, text);
    // Either the write that overflows the buffer or the final flush fails.
    const bool closed = CloseBuffered(*file);
    EXPECT_TRUE(written < 0 || !closed);
    EXPECT_FALSE(closed);
}

// During replacement the path still holds the old content. After close it holds only the new
// content, and no other file is left in the directory.
TEST(BufferedFile, ReplacingKeepsTheOldFileUntilClosed) {
    const test::TempDir dir;
    const auto path = dir.Write("placeV54.data", "old places");
    auto file = OpenBuffered(path, FileMode::kReplace, 8192);
    ASSERT_TRUE(file);
    WriteLineBuffered(*file, "new places");
    WriteCharBuffered(*file, '\n');
    EXPECT_EQ(ReadWholeFile(path), "old places");
    EXPECT_TRUE(CloseBuffered(*file));
    EXPECT_EQ(ReadWholeFile(path), "new places\n");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"placeV54.data"});
}

// After Abandon, close reports false and discards the written text, leaving the old file and no
// leftovers.
TEST(BufferedFile, AnAbandonedReplacementLeavesTheOldFile) {
    const test::TempDir dir;
    const auto path = dir.Write("placeV54.data", "old places");
    {
        auto file = OpenBuffered(path, FileMode::kReplace, 8192);
        ASSERT_TRUE(file);
        WriteLineBuffered(*file, "half a save");
        file->Abandon();
        EXPECT_FALSE(CloseBuffered(*file));
    }
    EXPECT_EQ(ReadWholeFile(path), "old places");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"placeV54.data"});
}

// A replacement also works when no file exists yet at the path.
TEST(BufferedFile, ReplacingCreatesANewFile) {
    const test::TempDir dir;
    const auto path = dir.Path() / "fresh.data";
    {
        auto file = OpenBuffered(path, FileMode::kReplace, 8192);
        ASSERT_TRUE(file);
        WriteLineBuffered(*file, "fresh");
    }  // closed, and so committed, by the destructor
    EXPECT_EQ(ReadWholeFile(path), "fresh");
}

}  // namespace
}  // namespace vantor::shell
