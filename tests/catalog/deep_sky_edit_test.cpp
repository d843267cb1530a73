// Editing the deep-sky catalogue: where an edited object goes, how the
// record numbers between move, and that an edit interrupted at any step
// (a failing write, or the process killed) leaves the old catalogue or the
// new one, complete.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "catalog/catalogue_fixtures.h"
#include "catalog/deep_sky.h"
#include "catalog/deep_sky_edit.h"

namespace vantor::catalog {
namespace {

using test::DeepSkyFixture;

// Builds records in the order given: index i becomes NGC i + 1 at (i + 1, i + 1) degrees with the
// i-th magnitude. Callers pass the magnitudes in ascending order.
std::vector<DeepSkyRecord> Catalogue(const std::vector<int16_t>& mags) {
    std::vector<DeepSkyRecord> records;
    int n = 1;
    for (int16_t m : mags) {
        records.push_back(DeepSkyFixture(n, n, {"NGC " + std::to_string(n)}, m));
        ++n;
    }
    return records;
}

// One EditedRecordNumber case: the starting magnitudes, the record number c being edited, its new
// mag10 and the record number it should end at.
struct Move {
    const char* name;
    std::vector<int16_t> mags;
    uint32_t c;
    int16_t mag10;
    uint32_t to;
};

// Prints only the case name, so a failing parameter is reported readably.
void PrintTo(const Move& m, std::ostream* os) {
    *os << m.name;
}

class EditedRecordNumberTest : public ::testing::TestWithParam<Move> {};

TEST_P(EditedRecordNumberTest, FollowsTheMagnitudeOrder) {
    const Move& m = GetParam();
    // E.g. "past one record": record 0 changes from 100 to 115, passing 110 but not 120, so it
    // lands at 1. In "ties go before their equals", 110 goes before the two existing 110s, at 1.
    EXPECT_EQ(EditedRecordNumber(Catalogue(m.mags), m.c, m.mag10), m.to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditedRecordNumberTest,
    ::testing::Values(Move{"unchanged", {100, 110, 120, 125}, 2, 120, 2},
                      Move{"a little fainter, next still fainter", {100, 110, 120, 125}, 2, 121, 2},
                      Move{"brighter than all", {100, 110, 120, 125}, 2, 50, 0},
                      Move{"fainter than all", {100, 110, 120, 125}, 1, 200, 3},
                      Move{"past one record", {100, 110, 120, 125}, 0, 115, 1},
                      Move{"ties go before their equals", {100, 110, 110, 125}, 3, 110, 1}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so every other character of the
        // case name becomes an underscore.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(RenumberedRecord, ShiftsTheRecordsBetween) {
    // Record 1 moves to 3: 2 and 3 move up one.
    EXPECT_EQ(RenumberedRecord(1, 1, 3), 3u);
    // The arguments are record, from and to. Records after from, up to and including to, shift
    // down by one; records outside that range keep their numbers.
    EXPECT_EQ(RenumberedRecord(2, 1, 3), 1u);
    EXPECT_EQ(RenumberedRecord(3, 1, 3), 2u);
    EXPECT_EQ(RenumberedRecord(4, 1, 3), 4u);
    EXPECT_EQ(RenumberedRecord(0, 1, 3), 0u);
    // Record 3 moves to 0: 0 to 2 move down one.
    EXPECT_EQ(RenumberedRecord(3, 3, 0), 0u);
    // When a record moves from 3 to 0, records 0 to 2 each go up by one.
    EXPECT_EQ(RenumberedRecord(0, 3, 0), 1u);
    EXPECT_EQ(RenumberedRecord(2, 3, 0), 3u);
    EXPECT_EQ(RenumberedRecord(4, 3, 0), 4u);
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
    // Reads the whole file as bytes; a missing file gives an empty vector.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DeepSkyEditFiles : public ::testing::Test {
  protected:
    // Five records with magnitudes 100 to 130, record 2 also named M 40, are written with their
    // index. The raw file bytes are kept so a failed edit can be checked to leave them unchanged.
    void SetUp() override {
        records = Catalogue({100, 110, 120, 125, 130});
        records[2].designations[1] = *ParseDesignation("M 40");
        test::WriteDeepSkyFiles(dir, records);
        index = BuildDeepSkyIndex(records);
        oldRecords = FileBytes(Path("ds.data"));
        oldIndex = FileBytes(Path("dsident.data"));
    }
    std::filesystem::path Path(const char* name) const {
        return dir.Path() / "Data/DeepSky" / name;
    }
    // Reads back what is on disk rather than the in-memory records, so the tests see the files the
    // edit left.
    DeepSkyTables Read() const {
        DeepSkyTables t;
        t.records = ReadDeepSkyFile(Path("ds.data")).records;
        t.index = ReadDeepSkyIndex(Path("dsident.data"), t.records.size()).index;
        return t;
    }
    DeepSkyEditResult Edit(uint32_t c, const DeepSkyRecord& r, const EditStepHook& hook = {}) {
        // Passes the records and index as they were before the edit; the hook decides whether each
        // step goes ahead.
        return WriteDeepSkyEdit(dir.Path() / "Data/DeepSky", records, index, c, r, hook);
    }
    // Every designation of every record leads back to it through the index.
    static void ExpectConsistent(const DeepSkyTables& t) {
        // The index read from disk must equal one rebuilt from the records read, and magnitudes
        // must not decrease.
        ASSERT_EQ(t.index, BuildDeepSkyIndex(t.records));
        for (uint32_t i = 0; i < t.records.size(); ++i) {
            if (i > 0) {
                EXPECT_LE(t.records[i - 1].mag10, t.records[i].mag10);
            }
            for (const Designation& d : t.records[i].Designations())
                EXPECT_EQ(FindDeepSkyObject(t, d), i);
        }
    }
    test::TempDir dir;
    std::vector<DeepSkyRecord> records;
    std::vector<DeepSkyIdentRecord> index;
    std::vector<uint8_t> oldRecords, oldIndex;
};

TEST_F(DeepSkyEditFiles, ASizeChangeKeepsTheRecordAndTheIndex) {
    DeepSkyRecord r = records[2];
    r.majorAxis = 600;
    r.objectType = kPlanetaryNebula;
    const auto result = Edit(2, r);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.to, 2u);
    // The magnitude is unchanged, so the record stays at 2 and dsident.data matches the old file
    // byte for byte.
    EXPECT_EQ(FileBytes(Path("dsident.data")), oldIndex);
    const DeepSkyTables t = Read();
    EXPECT_EQ(t.records[2].majorAxis, 600);
    EXPECT_EQ(t.records[2].objectType, kPlanetaryNebula);
    // The previous version is kept.
    EXPECT_EQ(FileBytes(Path("ds.data.bak")), oldRecords);
}

TEST_F(DeepSkyEditFiles, ABrighterObjectMovesToTheFrontAndTheOthersFollow) {
    DeepSkyRecord r = records[3];
    // A mag10 of 20 is below 100, so record 3 moves to 0 and records 0 to 2 shift to 1 to 3,
    // taking M 40 from 2 to 3.
    r.mag10 = 20;
    const auto result = Edit(3, r);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.to, 0u);
    const DeepSkyTables t = Read();
    ExpectConsistent(t);
    EXPECT_EQ(FindDeepSkyObject(t, *ParseDesignation("NGC 4")), 0u);
    EXPECT_EQ(FindDeepSkyObject(t, *ParseDesignation("M 40")), 3u);  // was 2
}

TEST_F(DeepSkyEditFiles, EditedDesignationsRebuildTheIndex) {
    DeepSkyRecord r = records[1];
    r.designations[1] = *ParseDesignation("IC 99");
    // At 140 the record is fainter than all five, so record 1 moves to the end, 4, and the new IC
    // 99 designation must find it there.
    r.mag10 = 140;
    ASSERT_TRUE(Edit(1, r).ok);
    const DeepSkyTables t = Read();
    ExpectConsistent(t);
    EXPECT_EQ(FindDeepSkyObject(t, *ParseDesignation("IC 99")), 4u);
}

// The edit steps in the order they run. The tests compare them, counting the steps after WriteMark
// as committed.
constexpr EditStep kSteps[] = {
    EditStep::WriteRecords, EditStep::WriteIndex,    EditStep::WriteMark, EditStep::KeepBackup,
    EditStep::RenameIndex,  EditStep::RenameRecords, EditStep::RemoveMark};

TEST_F(DeepSkyEditFiles, AFailingWriteAtAnyStepLeavesOneCompleteCatalogue) {
    DeepSkyRecord r = records[4];
    r.mag10 = 105;  // moves to 1: both files change
    for (EditStep failing : kSteps) {
        // SetUp rewrites the original files each round, so every failing step starts from the same
        // catalogue.
        SetUp();
        // The hook returns false at the step that should fail and true for every other step.
        const auto result = Edit(4, r, [failing](EditStep s) { return s != failing; });
        // Recovery runs as it would at the next start, before the files are read.
        RecoverDeepSkyEdit(dir.Path() / "Data/DeepSky");
        const DeepSkyTables t = Read();
        ExpectConsistent(t);
        const bool committed = failing > EditStep::WriteMark;
        // Before the commit mark the old catalogue stays byte for byte and
        // the failure is reported; after it the edit is completed.
        EXPECT_EQ(result.ok, committed) << static_cast<int>(failing);
        if (!committed) {
            EXPECT_FALSE(result.error.empty());
            EXPECT_EQ(FileBytes(Path("ds.data")), oldRecords) << static_cast<int>(failing);
            EXPECT_EQ(FileBytes(Path("dsident.data")), oldIndex);
        } else {
            EXPECT_EQ(FindDeepSkyObject(t, *ParseDesignation("NGC 5")), 1u);
        }
        // However the edit ends, no .new file or commit mark is left behind.
        EXPECT_FALSE(std::filesystem::exists(Path("ds.data.new")));
        EXPECT_FALSE(std::filesystem::exists(Path("dsident.data.new")));
        EXPECT_FALSE(std::filesystem::exists(Path("ds.commit")));
    }
}

TEST_F(DeepSkyEditFiles, AKillAtAnyStepLeavesTheOldOrTheNewCatalogue) {
    DeepSkyRecord r = records[4];
    r.mag10 = 105;
    for (EditStep killed : kSteps) {
        SetUp();
        // The edit runs in a child process so that _exit can stop it partway, leaving the files as
        // a kill would, while the test process carries on.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Edit(4, r, [killed](EditStep s) {
                if (s == killed) _exit(0);  // ends the process mid-edit, as a kill would
                return true;
            });
            // Reaching this line means the chosen step never ran; exit code 1 then fails the
            // status check.
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Only exit code 0, from the hook, shows the child stopped at the chosen step.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The next start recovers, then reads one whole catalogue.
        RecoverDeepSkyEdit(dir.Path() / "Data/DeepSky");
        const DeepSkyTables t = Read();
        ExpectConsistent(t);
        const auto ngc5 = FindDeepSkyObject(t, *ParseDesignation("NGC 5"));
        // Killed after the mark, recovery completes the edit and NGC 5 is at 1. Killed before it,
        // the old files remain and NGC 5 stays at 4.
        if (killed > EditStep::WriteMark) {
            EXPECT_EQ(ngc5, 1u) << static_cast<int>(killed);
        } else {
            EXPECT_EQ(ngc5, 4u) << static_cast<int>(killed);
            EXPECT_EQ(FileBytes(Path("ds.data")), oldRecords);
        }
    }
}

}  // namespace
}  // namespace vantor::catalog
