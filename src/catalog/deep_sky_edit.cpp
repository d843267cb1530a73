/*
 * Writes a corrected deep-sky object back into the catalogue folder as a series of whole-file
 * replacements. WriteDeepSkyEdit works out the object's new record number, builds the reordered
 * records and a matching index, and hands the bytes to Writer. Writer creates each file, flushes
 * it, renames it and flushes the folder, keeping the first error it meets. The commit mark
 * ds.commit divides the work in two: before the mark exists, a failure discards the *.new files;
 * after it, RecoverDeepSkyEdit finishes the renames. ApplyDeepSkyEdit runs the write against the
 * loaded catalogue and then reloads the tables from disk.
 */
#include "catalog/deep_sky_edit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "catalog/catalogue.h"
#include "catalog/deep_sky.h"
#include "shell/progdir.h"

namespace vantor::catalog {
namespace {

constexpr const char* kRecords = "ds.data";
constexpr const char* kIndex = "dsident.data";
constexpr const char* kMark = "ds.commit";

// Builds the message stored in the result from the file name, what failed and the text for the
// current errno, so errno must be set before the call, as Step and KeepBackup do.
std::string Reason(const std::filesystem::path& file, std::string_view what) {
    return file.filename().string() + ": " + std::string(what) + " (" + std::strerror(errno) + ")";
}

// Carries out the file operations of one edit inside one folder; each method returns false on
// failure and records the reason through Fail. The hook is held by reference, so a Writer must not
// outlive the hook it was given.
class Writer {
  public:
    Writer(const std::filesystem::path& directory, const EditStepHook& hook)
        : directory_(directory), hook_(hook) {}

    // Asks the test hook before a step; a refusal sets errno to ENOSPC, so the recorded reason
    // reads as a full disk.
    bool Step(EditStep step) {
        if (hook_ && !hook_(step)) {
            errno = ENOSPC;
            return false;
        }
        return true;
    }

    // Writes the bytes as a new file, flushes it to disk and closes it,
    // checking each step.
    bool WriteFile(EditStep step, const std::string& name, std::span<const uint8_t> bytes) {
        const auto path = directory_ / name;
        // O_TRUNC lets a *.new file left over from an earlier attempt be overwritten rather than
        // added to.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return Fail(path, "cannot create");
        // The hook runs after the file is created, so a refused step still leaves a file behind,
        // which the caller's cleanup removes.
        if (!Step(step)) {
            ::close(fd);
            return Fail(path, "cannot write");
        }
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            // A write interrupted by a signal is retried, and a short write carries on from
            // `done`; a zero return counts as a failure, so the loop cannot spin forever.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fd);
                return Fail(path, "cannot write");
            }
            done += static_cast<size_t>(n);
        }
        // fsync before close makes the content durable before any rename can point the real name
        // at it.
        if (::fsync(fd) != 0) {
            ::close(fd);
            return Fail(path, "cannot flush to disk");
        }
        if (::close(fd) != 0) return Fail(path, "cannot close");
        return true;
    }

    bool Rename(EditStep step, const std::string& from, const std::string& to) {
        // The rename replaces the target in one step; the folder is then flushed so that the new
        // directory entry itself survives a crash.
        if (!Step(step) || ::rename((directory_ / from).c_str(), (directory_ / to).c_str()) != 0)
            return Fail(directory_ / to, "cannot replace");
        return SyncDirectory();
    }

    bool SyncDirectory() {
        const int fd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return Fail(directory_, "cannot open the folder");
        const bool ok = ::fsync(fd) == 0;
        ::close(fd);
        // True when fsync succeeded; otherwise Fail records the reason and yields false.
        return ok || Fail(directory_, "cannot flush the folder");
    }

    // The current file kept as name.bak (a second name for it, or a copy
    // where links cannot be had).
    bool KeepBackup(const std::string& name) {
        const auto file = directory_ / name, backup = directory_ / (name + ".bak");
        // When there is no current file there is nothing to keep, and that is not an error.
        if (!std::filesystem::exists(file)) return true;
        std::error_code error;
        // The old backup goes first because create_hard_link fails when the target name exists;
        // this call's error is overwritten by the next one.
        std::filesystem::remove(backup, error);
        std::filesystem::create_hard_link(file, backup, error);
        if (!error) return true;
        // Where a hard link cannot be made, a full copy serves as the backup.
        std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error) {
            // errno takes the filesystem error code so that Reason can describe it.
            errno = error.value();
            return Fail(backup, "cannot keep the backup");
        }
        return true;
    }

    const std::string& Error() const { return error_; }

  private:
    bool Fail(const std::filesystem::path& file, std::string_view what) {
        // Only the first failure is kept, so errors during later cleanup do not hide the cause.
        if (error_.empty()) error_ = Reason(file, what);
        return false;
    }

    std::filesystem::path directory_;
    const EditStepHook& hook_;
    std::string error_;
};

std::vector<uint8_t> EncodeRecords(std::span<const DeepSkyRecord> records) {
    // Records are laid end to end, record i starting at byte i × kDeepSkyRecordSize; three records
    // make 288 bytes.
    std::vector<uint8_t> bytes(records.size() * kDeepSkyRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeDeepSkyRecord(records[i], std::span<uint8_t, kDeepSkyRecordSize>(
                                            &bytes[i * kDeepSkyRecordSize], kDeepSkyRecordSize));
    }
    return bytes;
}

std::vector<uint8_t> EncodeIndex(std::span<const DeepSkyIdentRecord> index) {
    std::vector<uint8_t> bytes(index.size() * kDeepSkyIdentRecordSize);
    for (size_t i = 0; i < index.size(); ++i) {
        EncodeDeepSkyIdentRecord(index[i],
                                 std::span<uint8_t, kDeepSkyIdentRecordSize>(
                                     &bytes[i * kDeepSkyIdentRecordSize], kDeepSkyIdentRecordSize));
    }
    return bytes;
}

// Errors are ignored, because a file that was never written is simply absent.
void RemoveNewFiles(const std::filesystem::path& directory) {
    std::error_code ignored;
    std::filesystem::remove(directory / (std::string(kRecords) + ".new"), ignored);
    std::filesystem::remove(directory / (std::string(kIndex) + ".new"), ignored);
}

}  // namespace

// Example with mag10 values 10, 20, 30, 40: moving record 0 to 35 gives p = 3 and then 2, because
// removing record 0 shifts the later records down by one. Moving record 3 to 15 gives p = 1 and
// stays 1. p is the record count when every magnitude is smaller than the new one.
uint32_t EditedRecordNumber(std::span<const DeepSkyRecord> records, uint32_t c, int16_t mag10) {
    uint32_t p = static_cast<uint32_t>(records.size());
    for (uint32_t i = 0; i < records.size(); ++i) {
        if (records[i].mag10 >= mag10) {
            p = i;
            break;
        }
    }
    if (p == c) return c;
    return c < p ? p - 1 : p;
}

// Records between the two positions shift one place towards the slot that was left. Example:
// moving from 0 to 2 sends 0 to 2, 1 to 0 and 2 to 1; records outside that range keep their
// numbers.
uint32_t RenumberedRecord(uint32_t record, uint32_t from, uint32_t to) {
    if (record == from) return to;
    if (from < to && record > from && record <= to) return record - 1;
    if (from > to && record >= to && record < from) return record + 1;
    return record;
}

DeepSkyEditResult WriteDeepSkyEdit(const std::filesystem::path& directory,
                                   std::span<const DeepSkyRecord> records,
                                   std::span<const DeepSkyIdentRecord> index, uint32_t c,
                                   const DeepSkyRecord& edited, const EditStepHook& hook) {
    DeepSkyEditResult result;
    // c must name an existing record; otherwise nothing is written.
    if (c >= records.size()) {
        result.error = "no deep-sky object " + std::to_string(c);
        return result;
    }
    const uint32_t n = EditedRecordNumber(records, c, edited.mag10);
    result.from = c;
    result.to = n;

    // Erasing before inserting matches how EditedRecordNumber counts: n is a position in the list
    // without the old record.
    std::vector<DeepSkyRecord> moved(records.begin(), records.end());
    moved.erase(moved.begin() + c);
    moved.insert(moved.begin() + n, edited);

    // The index keeps its order and changes record numbers only, unless the
    // designations themselves were edited.
    std::vector<DeepSkyIdentRecord> newIndex;
    const auto oldList = records[c].Designations(), newList = edited.Designations();
    // The four-iterator std::equal also compares lengths, so adding or removing a designation
    // rebuilds the index; unchanged designations keep the sorted order, and only the record
    // numbers are shifted.
    if (std::equal(oldList.begin(), oldList.end(), newList.begin(), newList.end())) {
        newIndex.assign(index.begin(), index.end());
        for (DeepSkyIdentRecord& r : newIndex) r.record = RenumberedRecord(r.record, c, n);
    } else {
        newIndex = BuildDeepSkyIndex(moved);
    }

    Writer w(directory, hook);
    const std::string newRecords = std::string(kRecords) + ".new";
    const std::string newIndexName = std::string(kIndex) + ".new";
    // Clears or completes any edit left by an earlier interruption, so stale *.new files or a
    // stale mark cannot mix with this one.
    RecoverDeepSkyEdit(directory);
    // The mark is written as ds.commit.new and then renamed, so ds.commit appears only complete
    // and only after both data files are flushed; its appearance is the commit point.
    const bool written =
        w.WriteFile(EditStep::WriteRecords, newRecords, EncodeRecords(moved)) &&
        w.WriteFile(EditStep::WriteIndex, newIndexName, EncodeIndex(newIndex)) &&
        w.WriteFile(EditStep::WriteMark, std::string(kMark) + ".new", std::vector<uint8_t>{'1'}) &&
        w.Rename(EditStep::WriteMark, std::string(kMark) + ".new", kMark);
    if (!written) {
        // Before the commit the old files are untouched, so removing the partial new files
        // restores the earlier state.
        RemoveNewFiles(directory);
        std::error_code ignored;
        std::filesystem::remove(directory / (std::string(kMark) + ".new"), ignored);
        result.error = w.Error();
        return result;
    }
    // From here the edit is committed: whatever fails, the next load
    // completes the renames.
    const bool replaced =
        w.Step(EditStep::KeepBackup) && w.KeepBackup(kRecords) && w.KeepBackup(kIndex) &&
        w.Rename(EditStep::RenameIndex, newIndexName, kIndex) &&
        w.Rename(EditStep::RenameRecords, newRecords, kRecords) && w.Step(EditStep::RemoveMark) &&
        ::unlink((directory / kMark).c_str()) == 0 && w.SyncDirectory();
    // Backups come before the renames, the index is renamed before the records, and the mark is
    // removed last. If any of these fails, RecoverDeepSkyEdit completes the renames from the mark,
    // and only a failure there is reported.
    if (!replaced && !RecoverDeepSkyEdit(directory)) {
        result.error = w.Error().empty() ? "the edit could not be completed" : w.Error();
        return result;
    }
    result.ok = true;
    return result;
}

bool RecoverDeepSkyEdit(const std::filesystem::path& directory) {
    std::error_code error;
    // The mark decides the direction: without it any pending files are discarded, with it they are
    // moved into place.
    const bool committed = std::filesystem::exists(directory / kMark, error);
    const auto newRecords = directory / (std::string(kRecords) + ".new");
    const auto newIndex = directory / (std::string(kIndex) + ".new");
    const bool pending = std::filesystem::exists(newRecords, error) ||
                         std::filesystem::exists(newIndex, error) ||
                         std::filesystem::exists(directory / (std::string(kMark) + ".new"), error);
    if (!committed) {
        // False tells the caller there was no interrupted edit.
        if (!pending) return false;
        RemoveNewFiles(directory);
        std::filesystem::remove(directory / (std::string(kMark) + ".new"), error);
        return true;
    }
    // Committed: the new files are complete; finish what the edit began.
    if (std::filesystem::exists(newIndex, error) &&
        ::rename(newIndex.c_str(), (directory / kIndex).c_str()) != 0)
        return false;
    // Each rename happens only if its .new file still exists, so a recovery after some of the
    // renames completes only the rest; a failed rename leaves the mark for the next attempt.
    if (std::filesystem::exists(newRecords, error) &&
        ::rename(newRecords.c_str(), (directory / kRecords).c_str()) != 0)
        return false;
    // The folder is flushed before the mark is removed, so the renames are on disk before the
    // commit record disappears.
    Writer(directory, {}).SyncDirectory();
    std::filesystem::remove(directory / kMark, error);
    // True only when the mark was removed; a mark that remains makes the next load try again.
    return !error;
}

DeepSkyEditResult ApplyDeepSkyEdit(uint32_t c, const DeepSkyRecord& edited,
                                   const EditStepHook& hook) {
    DeepSkyTables& tables = Catalogue().deepSky;
    const auto directory = shell::ProgPath("PROGDIR:Data/DeepSky");
    DeepSkyEditResult result =
        WriteDeepSkyEdit(directory, tables.records, tables.index, c, edited, hook);
    if (!result.ok) return result;
    // The files are read into a separate table set, which replaces the loaded one only on success;
    // a failed reload leaves the catalogue in memory unchanged, even though the files already hold
    // the edit.
    DeepSkyTables fresh;
    std::string error;
    if (!LoadDeepSkyFiles(fresh, error)) {
        result.ok = false;
        result.error = "Data/DeepSky/ds.data: " + error;
        return result;
    }
    tables = std::move(fresh);
    return result;
}

}  // namespace vantor::catalog
