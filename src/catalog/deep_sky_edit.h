// Editing the deep-sky catalogue: an object's position, magnitude, size,
// position angle, type and designations are corrected and written back into
// Data/DeepSky. ds.data must stay sorted by magnitude and dsident.data
// holds record numbers, so a changed magnitude can move the object to
// another record number and renumber those in between.
//
// The files are replaced, never rewritten in place: the new ds.data and
// dsident.data are written completely beside the old ones ("*.new"),
// flushed to disk and checked; a commit mark is then written, the old
// files are kept as "*.bak", the new ones renamed over them, and the mark
// removed. Whatever interrupts the edit, the next load (RecoverDeepSkyEdit)
// finds either the old catalogue or the new one, complete: without the
// mark the new files are discarded, with it the renames are completed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalog/deep_sky_record.h"

namespace vantor::catalog {

// The record number the edited object takes: the first record (the old one
// still counted) whose magnitude is at least the new one gives p; the
// object stays at c when p = c, goes to p − 1 when it moves towards the
// fainter end, and to p when it moves towards the brighter end.
uint32_t EditedRecordNumber(std::span<const DeepSkyRecord> records, uint32_t c, int16_t mag10);

// Where a record number held elsewhere (the chart's cache, a window, a
// list of names) stands after the object moved from `from` to `to`.
uint32_t RenumberedRecord(uint32_t record, uint32_t from, uint32_t to);

// The steps of writing an edit, in order, for tests that interrupt it.
enum class EditStep {
    WriteRecords,   // ds.data.new written, flushed and closed
    WriteIndex,     // dsident.data.new written, flushed and closed
    WriteMark,      // the commit mark
    KeepBackup,     // the old files linked as *.bak
    RenameIndex,    // dsident.data.new over dsident.data
    RenameRecords,  // ds.data.new over ds.data
    RemoveMark,
};
// Called before each step; a false answer makes that step fail as a full
// disk would. Tests also end the process here to stand for a kill.
using EditStepHook = std::function<bool(EditStep)>;

struct DeepSkyEditResult {
    bool ok = false;
    std::string error;  // what failed, naming the file
    uint32_t from = 0;  // the object's record number before the edit
    uint32_t to = 0;    // and after it
};

// Writes the catalogue `records` with record c replaced by `edited` into
// `directory` (which holds ds.data and dsident.data; `index` is the
// current content of dsident.data). On failure the old files stay as they
// were and the new ones are removed.
DeepSkyEditResult WriteDeepSkyEdit(const std::filesystem::path& directory,
                                   std::span<const DeepSkyRecord> records,
                                   std::span<const DeepSkyIdentRecord> index, uint32_t c,
                                   const DeepSkyRecord& edited, const EditStepHook& hook = {});

// Completes or discards an edit that was interrupted in `directory`; true
// when there was one.
bool RecoverDeepSkyEdit(const std::filesystem::path& directory);

// The edit of the program's catalogue: written to PROGDIR:Data/DeepSky,
// then the deep-sky tables are loaded again (their generation changes).
DeepSkyEditResult ApplyDeepSkyEdit(uint32_t c, const DeepSkyRecord& edited,
                                   const EditStepHook& hook = {});

}  // namespace vantor::catalog
