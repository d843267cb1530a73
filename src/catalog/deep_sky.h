// The deep-sky catalogue of the running program: the records of
// Data/DeepSky/ds.data (held in memory, so that a lookup never disturbs a
// drawing pass), the designation index of dsident.data, the common names
// (Data/DeepSky/names.data and the user's User/dsnames.data), and the key of
// Dreyer's abbreviations; the lookups by designation and name, and the
// apparent place of an object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/deep_sky_record.h"
#include "catalog/dreyer.h"
#include "catalog/star_position.h"
#include "solar/body_state.h"

namespace vantor::catalog {

// A common name of an object, from a names file: pairs of lines, the name
// (at most 98 characters) and the object's designation (at most 18).
struct DeepSkyName {
    std::string name;         // UTF-8
    std::string designation;  // as written in the file
    int32_t record = -1;      // the object found for it, or -1
    bool personal = false;    // from User/dsnames.data
};

struct DeepSkyTables {
    std::vector<DeepSkyRecord> records;  // ds.data, by record number
    // dsident.data; empty when the file is missing or does not fit ds.data
    // (every designation lookup then fails).
    std::vector<DeepSkyIdentRecord> index;
    std::string indexProblem;  // why the index is empty
    std::vector<DeepSkyName> names;
    // Designations of User/dsnames.data that could not be read, for the
    // window that reports them.
    std::vector<std::string> unreadableNames;
    std::vector<int32_t> firstName;  // per record its first entry of names, or -1
    DreyerTable dreyer;
    // Increases whenever the records change (loading, editing), so that
    // those who keep record numbers know to look them up again.
    uint64_t generation = 0;
};

// Reads ds.data whole: a missing file, an empty one or one that is not a
// whole number of records gives the reason and no records.
struct DeepSkyFileResult {
    std::vector<DeepSkyRecord> records;
    std::string error;
};
DeepSkyFileResult ReadDeepSkyFile(const std::filesystem::path& file);

// Reads dsident.data for a catalogue of `recordCount` records. A file that
// is missing, not a whole number of records, not sorted or naming records
// beyond the catalogue is not used: the problem comes back instead.
struct DeepSkyIndexResult {
    std::vector<DeepSkyIdentRecord> index;
    std::string problem;
};
DeepSkyIndexResult ReadDeepSkyIndex(const std::filesystem::path& file, size_t recordCount);

// The index a catalogue's designations give: every designation of every
// record, sorted by designation, then record number.
std::vector<DeepSkyIdentRecord> BuildDeepSkyIndex(std::span<const DeepSkyRecord> records);

// Parses a names file; each designation is looked up in the tables. Pairs
// whose designation does not parse are skipped and their text is added to
// `unreadable` when given.
std::vector<DeepSkyName> ParseDeepSkyNames(const DeepSkyTables& tables, std::string_view text,
                                           bool personal,
                                           std::vector<std::string>* unreadable = nullptr);

// Loads the deep-sky files below the program directory into `tables`:
// Data/DeepSky/ds.data (required: false with the reason when it cannot be
// used), dsident.data, names.data, dreyer.data and User/dsnames.data.
bool LoadDeepSkyFiles(DeepSkyTables& tables, std::string& error);
// The names and the per-record first name again (after an edit).
void LoadDeepSkyNames(DeepSkyTables& tables);

// The record holding the designation: through the index, checked against
// the record; an index that does not fit leads to a scan of the primary
// designations. None when not found or without an index.
std::optional<uint32_t> FindDeepSkyObject(const DeepSkyTables& tables, const Designation& key);
// Every record holding the designation (a few designations name more than
// one object), in record order.
std::vector<uint32_t> FindDeepSkyObjects(const DeepSkyTables& tables, const Designation& key);

// An object the user names: any designation ("M 31", "m31", "NGC 224") or
// a common name ("Andromeda Galaxy", letters compared without regard to
// case, blanks ignored).
std::optional<uint32_t> FindDeepSkyByName(const DeepSkyTables& tables, std::string_view text);

// The object's first common name, if it has one.
std::optional<std::string_view> DeepSkyCommonName(const DeepSkyTables& tables, uint32_t record);
// Every designation of the object in text form, primary first.
std::vector<std::string> DeepSkyDesignationTexts(const DeepSkyRecord& r);
// The object's name for lists and titles: its common name with its primary
// designation, or the designation alone.
std::string DeepSkyDisplayName(const DeepSkyTables& tables, uint32_t record);

// The name of an object type (0 to 9) in the user's language; "Unknown"
// for an object without a type.
std::string DeepSkyTypeName(int type);

// The description and notes of the object from the NGC, IC or Messier
// description file below `deepSkyDir`, if that file is there.
std::string DeepSkyDescription(const DeepSkyTables& tables, const DeepSkyRecord& r,
                               const std::filesystem::path& deepSkyDir,
                               std::string_view descriptionHeading, std::string_view notesHeading);

// The object's block of the information text: common name, designations,
// type, magnitude, size (in arcseconds below one minute of arc, otherwise
// in minutes with one decimal) and position angle, then its description
// and notes when a description file has them.
std::string DeepSkyInformation(const DeepSkyTables& tables, uint32_t record);

// Fills right ascension, declination, magnitude and the apparent sizes
// (radians, major axis as the equatorial diameter, minor as the polar) of
// `body`, whose context must be set. For an observer on the Earth the
// apparent place of a fixed object is applied when any of precession,
// nutation and aberration is on; in the ecliptic frame the geocentric and
// heliocentric triples get the ecliptic place at 10^7 AU besides.
void DeepSkyToBodyState(solar::BodyState& body, const DeepSkyRecord& r,
                        ChartFrame frame = ChartFrame::Equatorial);

// The loaded catalogue's tables, and a record by number (none outside it).
const DeepSkyTables& DeepSky();
const DeepSkyRecord* DeepSkyRecordAt(int64_t record);

}  // namespace vantor::catalog
