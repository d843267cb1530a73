// The user's places files: both formats, the round trips, and what a damaged
// file, an over-long name or a failing disk must not do to the user's list.
#include "catalog/places.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <numbers>
#include <sstream>

#include "catalog/catalogue_fixtures.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "shell/requester.h"
#include "support/temp_dir.h"

namespace vantor::catalog {
namespace {

using test::Bytes;

// A Place holds radians, and the file stores these same doubles, so the expected bytes are built
// from the same products.
constexpr double kDeg = std::numbers::pi / 180.0;

// Records each message the code under test shows as "title: message" in the test's vector. The
// second argument is ignored. The vector is held by reference, so it must outlive the requester.
class RecordingRequester final : public shell::Requester {
  public:
    explicit RecordingRequester(std::vector<std::string>& log) : log_(log) {}
    void Show(std::string_view title, std::string_view, std::string_view message) override {
        log_.push_back(std::string(title) + ": " + std::string(message));
    }

  private:
    std::vector<std::string>& log_;
};

// The block of the files, written field by field as the format describes it.
Bytes& Block(Bytes& b, double latitude, double longitude, double zone, int32_t height) {
    // The block is three 64-bit floats (latitude, longitude, zone) and the height as unsigned 32
    // bits: 8+8+8+4 = 28 bytes. A negative height such as Tromsø's -2 is written as its
    // two's-complement bit pattern.
    return b.F64(latitude).F64(longitude).F64(zone).U32(static_cast<uint32_t>(height));
}
// A current-format entry is a 16-bit country code, the name ended by a newline, then the block.
Bytes CurrentEntry(uint16_t country, std::string_view name, double latitude, double longitude,
                   double zone, int32_t height) {
    Bytes b;
    b.U16(country).Raw(name).Raw("\n");
    return Block(b, latitude, longitude, zone, height);
}
// An older-format entry names its country as a text line instead of a code, then the name line,
// then the block.
Bytes OlderEntry(std::string_view country, std::string_view name, double latitude, double longitude,
                 double zone, int32_t height) {
    Bytes b;
    b.Raw(country).Raw("\n").Raw(name).Raw("\n");
    return Block(b, latitude, longitude, zone, height);
}

// Binary mode keeps the bytes unchanged, so files can be compared byte for byte.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string AsText(const Bytes& b) {
    return std::string(b.data.begin(), b.data.end());
}

class PlacesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Country names come from the English catalogue.
        std::filesystem::create_directories(dir.Path() / "Catalogs/english");
        std::filesystem::copy_file(
            std::filesystem::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog",
            dir.Path() / "Catalogs/english/Vantor3.catalog");
        shell::SetProgramDirectory(dir.Path());
        const std::vector<std::string> english{"english"};
        ASSERT_TRUE(shell::OpenMessageCatalogue(english));
        // The previous requester is kept and restored in TearDown, so later tests get the original
        // one back.
        previous_ = shell::SetRequester(std::make_unique<RecordingRequester>(shown));
        // The paths these tests write show where each file lives: User/placeV54.data is the
        // current file, User/place.data the older one and Data/Places/placeV54.data the generated
        // starting list.
        files = PlacesFiles::InProgramDirectory();
    }
    void TearDown() override {
        shell::SetRequester(std::move(previous_));
        shell::CloseMessageCatalogue();
    }

    test::TempDir dir;
    PlacesFiles files;
    std::vector<std::string> shown;

  private:
    std::unique_ptr<shell::Requester> previous_;
};

PlaceLists SampleLists() {
    PlaceLists lists;
    // Germany 88, Nepal 166, Norway 177, the catch-all 264; a quarter-hour
    // zone and a name in UTF-8.
    lists.Add(88, {"Berlin", 52.52 * kDeg, 13.41 * kDeg, 1.0, 43});
    lists.Add(88, {"Aachen", 50.77 * kDeg, 6.10 * kDeg, 1.0, 177});
    lists.Add(166, {"Kathmandu", 27.70 * kDeg, 85.32 * kDeg, 5.75, 1296});
    lists.Add(177, {"Tromsø", 69.65 * kDeg, 18.96 * kDeg, 1.0, -2});
    lists.Add(264, {"Station", -75.1 * kDeg, 123.3 * kDeg, -3.5, 3233});
    return lists;
}

TEST_F(PlacesTest, SavesTheCurrentFormatByCountryAndReadsItBackByteForByte) {
    const PlaceLists lists = SampleLists();
    ASSERT_TRUE(SavePlaces(lists, files.current));

    Bytes expected;
    expected.Append(CurrentEntry(88, "Berlin", 52.52 * kDeg, 13.41 * kDeg, 1.0, 43))
        .Append(CurrentEntry(88, "Aachen", 50.77 * kDeg, 6.10 * kDeg, 1.0, 177))
        .Append(CurrentEntry(166, "Kathmandu", 27.70 * kDeg, 85.32 * kDeg, 5.75, 1296))
        .Append(CurrentEntry(177, "Tromsø", 69.65 * kDeg, 18.96 * kDeg, 1.0, -2))
        .Append(CurrentEntry(264, "Station", -75.1 * kDeg, 123.3 * kDeg, -3.5, 3233));
    // The file must be exactly the current-format entries joined together, with no header.
    const std::string first = ReadAll(files.current);
    EXPECT_EQ(first, AsText(expected));

    PlaceLists loaded;
    const PlacesLoadResult read = LoadPlaces(loaded, files);
    EXPECT_EQ(read.source, PlacesSource::kCurrent);
    EXPECT_EQ(read.places, 5u);
    EXPECT_TRUE(read.error.empty());
    EXPECT_EQ(loaded, lists);
    // Saving what was loaded reproduces the same bytes, so a load and a save lose nothing.
    ASSERT_TRUE(SavePlaces(loaded, files.current));
    EXPECT_EQ(ReadAll(files.current), first);
    EXPECT_TRUE(shown.empty());
}

TEST_F(PlacesTest, TheOlderFormatIsReadByCountryNameAndSavedInTheCurrentOne) {
    Bytes old;
    // Each country line is written differently: plain, behind a list-entry escape, in capitals or
    // in lower case. All of them must map to codes 88, 166 and 177.
    old.Append(OlderEntry("Germany", "Berlin", 52.52 * kDeg, 13.41 * kDeg, 1.0, 43))
        // The list entry's text with its picture escape, as older programs kept it.
        .Append(
            OlderEntry("\x1bI[5:Flags/088] Germany", "Aachen", 50.77 * kDeg, 6.10 * kDeg, 1.0, 177))
        .Append(OlderEntry("\x1bo[1] NEPAL", "Kathmandu", 27.70 * kDeg, 85.32 * kDeg, 5.75, 1296))
        .Append(OlderEntry("norway", "Tromsø", 69.65 * kDeg, 18.96 * kDeg, 1.0, -2))
        .Append(OlderEntry("Atlantis", "Station", -75.1 * kDeg, 123.3 * kDeg, -3.5, 3233));
    dir.Write("User/place.data", old.data);

    PlaceLists loaded;
    const PlacesLoadResult read = LoadPlaces(loaded, files);
    EXPECT_EQ(read.source, PlacesSource::kOlder);
    // "Atlantis" matches no country, so its place lands in 264, which is why the result still
    // equals SampleLists.
    EXPECT_EQ(read.toOtherPlaces, 1u);  // Atlantis
    EXPECT_EQ(loaded, SampleLists());

    ASSERT_TRUE(SavePlaces(loaded, files.current));
    PlaceLists again;
    // Once the current file exists, it is preferred to the older one.
    EXPECT_EQ(LoadPlaces(again, files).source, PlacesSource::kCurrent);
    EXPECT_EQ(again, SampleLists());
    // The older file is never written.
    EXPECT_EQ(ReadAll(files.older), AsText(old));
}

TEST_F(PlacesTest, ANewUserStartsFromTheGeneratedList) {
    PlaceLists lists;
    // With no file at all, nothing is loaded and the source is kNone.
    EXPECT_EQ(LoadPlaces(lists, files).source, PlacesSource::kNone);
    EXPECT_EQ(lists.Count(), 0u);

    // The generated starting list uses the current format.
    dir.Write("Data/Places/placeV54.data",
              CurrentEntry(88, "Berlin", 52.52 * kDeg, 13.41 * kDeg, 1.0, 43).data);
    EXPECT_EQ(LoadPlaces(lists, files).source, PlacesSource::kStarting);
    EXPECT_EQ(lists.Of(88).size(), 1u);

    // The user's own file, even an empty one, wins; the generated list is
    // never written.
    dir.Write("User/placeV54.data", std::string_view());
    EXPECT_EQ(LoadPlaces(lists, files).source, PlacesSource::kCurrent);
    // The count drops from 1 to 0, so LoadPlaces replaces the lists' contents rather than adding
    // to them.
    EXPECT_EQ(lists.Count(), 0u);
}

TEST_F(PlacesTest, PlacesOfCountriesWithoutAListGoToOtherPlaces) {
    Bytes file;
    // Codes 14 and 300 are both treated as having no list. Their places keep their file order in
    // 264 and still count toward read.places.
    file.Append(CurrentEntry(14, "Ashmore Reef", -12.2 * kDeg, 123.0 * kDeg, 8.0, 0))
        .Append(CurrentEntry(300, "Nowhere", 0, 0, 0, 0))
        .Append(CurrentEntry(88, "Berlin", 52.52 * kDeg, 13.41 * kDeg, 1.0, 43));
    dir.Write("User/placeV54.data", file.data);
    PlaceLists lists;
    const PlacesLoadResult read = LoadPlaces(lists, files);
    EXPECT_EQ(read.places, 3u);
    EXPECT_EQ(read.toOtherPlaces, 2u);
    ASSERT_EQ(lists.Of(264).size(), 2u);
    EXPECT_EQ(lists.Of(264)[0].name, "Ashmore Reef");
    EXPECT_EQ(lists.Of(264)[1].name, "Nowhere");
    EXPECT_EQ(lists.Of(88).size(), 1u);
}

TEST_F(PlacesTest, ALongNameIsCutAndTheNextPlaceStillReads) {
    const std::string longName(150, 'x');
    Bytes file;
    // The 150-byte name is cut to kMaxPlaceNameBytes. Reading resumes after the newline, so
    // Berlin's block still gives height 43 and Oslo's entry reads whole.
    file.Append(CurrentEntry(88, longName, 52.52 * kDeg, 13.41 * kDeg, 1.0, 43))
        .Append(CurrentEntry(177, "Oslo", 59.91 * kDeg, 10.75 * kDeg, 1.0, 23));
    dir.Write("User/placeV54.data", file.data);
    PlaceLists lists;
    const PlacesLoadResult read = LoadPlaces(lists, files);
    EXPECT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.namesCut, 1u);
    ASSERT_EQ(lists.Of(88).size(), 1u);
    EXPECT_EQ(lists.Of(88)[0].name, std::string(kMaxPlaceNameBytes, 'x'));
    EXPECT_EQ(lists.Of(88)[0].height, 43);
    ASSERT_EQ(lists.Of(177).size(), 1u);
    EXPECT_EQ(lists.Of(177)[0], (Place{"Oslo", 59.91 * kDeg, 10.75 * kDeg, 1.0, 23}));
}

TEST_F(PlacesTest, SavingCutsLongNamesBetweenCharactersAndMakesLineBreaksBlanks) {
    PlaceLists lists;
    // 97 letters and a two-byte "ø": the cut at 98 bytes must not split it.
    lists.Add(177, {std::string(97, 'a') + "ø" + "bbb", 0, 0, 1.0, 0});
    // In the file a newline ends the name, so it is saved as a space. namesCut counts this altered
    // name along with the shortened one, which makes 2.
    lists.Add(177, {"Two\nlines", 0, 0, 1.0, 0});
    const PlacesSaveResult saved = SavePlaces(lists, files.current);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.namesCut, 2u);
    PlaceLists loaded;
    LoadPlaces(loaded, files);
    ASSERT_EQ(loaded.Of(177).size(), 2u);
    EXPECT_EQ(loaded.Of(177)[0].name, std::string(97, 'a'));
    EXPECT_EQ(loaded.Of(177)[1].name, "Two lines");
}

TEST_F(PlacesTest, ACutBlockStopsTheLoadingWithTheRequester) {
    Bytes file = CurrentEntry(88, "Berlin", 52.52 * kDeg, 13.41 * kDeg, 1.0, 43);
    const Bytes second = CurrentEntry(177, "Oslo", 59.91 * kDeg, 10.75 * kDeg, 1.0, 23);
    // The second place loses the last 18 bytes of its block.
    file.data.insert(file.data.end(), second.data.begin(), second.data.end() - 18);
    dir.Write("User/placeV54.data", file.data);
    PlaceLists lists;
    const PlacesLoadResult read = LoadPlaces(lists, files);
    // Berlin, read before the damage, stays loaded. The requester's message names the file.
    EXPECT_EQ(read.places, 1u);
    EXPECT_EQ(lists.Count(), 1u);
    EXPECT_NE(read.error.find("10 of 28 bytes"), std::string::npos) << read.error;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("placeV54.data"), std::string::npos) << shown[0];
}

// Saves a list much larger than the file buffer in a child process whose
// files may not grow beyond a few bytes: the disk "fills" in mid-save. With
// the signal ignored the write fails; otherwise the process is killed there.
int SaveWithFullDisk(const PlaceLists& lists, const std::filesystem::path& file, bool killed) {
    // Only the forked child gets the size limit and the signal setting, so the test process can
    // keep writing files.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
        // RLIMIT_FSIZE caps any file the child writes at 100 bytes. Writing past it raises
        // SIGXFSZ, or fails with EFBIG when that signal is ignored.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit ends the child without running the test framework's exit handlers. Exit status 1
        // means SavePlaces reported failure.
        _exit(SavePlaces(lists, file) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(PlacesTest, AFullDiskOrAKillDuringASaveLeavesThePreviousFile) {
    ASSERT_TRUE(SavePlaces(SampleLists(), files.current));
    const std::string before = ReadAll(files.current);
    PlaceLists many;
    // Each entry is at least 2 + 8 + 28 = 38 bytes, so 2000 of them go far beyond the 100-byte
    // limit.
    for (int i = 0; i < 2000; ++i) many.Add(88, {"Place " + std::to_string(i), 0, 0, 1.0, i});

    const int failed = SaveWithFullDisk(many, files.current, false);
    ASSERT_TRUE(WIFEXITED(failed));
    EXPECT_EQ(WEXITSTATUS(failed), 1);  // the save said it failed
    // Even after the write failed, the earlier file must be byte-identical, so the save may not
    // have touched it before finishing.
    EXPECT_EQ(ReadAll(files.current), before);

    const int killed = SaveWithFullDisk(many, files.current, true);
    ASSERT_TRUE(WIFSIGNALED(killed));
    EXPECT_EQ(WTERMSIG(killed), SIGXFSZ);
    EXPECT_EQ(ReadAll(files.current), before);

    PlaceLists loaded;
    LoadPlaces(loaded, files);
    EXPECT_EQ(loaded, SampleLists());
}

TEST(SelectPlace, PutsTheObserverThereAndTakesTheZone) {
    astro::Observer observer;
    // The weather is set first so that the test can show SelectPlace leaves it alone.
    astro::SetObserverWeather(observer, 25.0, 900.0);
    astro::CivilTime clock;
    ASSERT_TRUE(
        SelectPlace({"Kathmandu", 27.70 * kDeg, 85.32 * kDeg, 5.75, 1296}, observer, clock));
    EXPECT_DOUBLE_EQ(observer.latitude(), 27.70 * kDeg);
    EXPECT_DOUBLE_EQ(observer.longitude(), 85.32 * kDeg);
    EXPECT_EQ(observer.height(), 1296);
    EXPECT_EQ(observer.temperature(), 25.0);  // the weather stays
    // The place's zone of 5.75 hours is taken exactly, quarter hour included.
    EXPECT_EQ(clock.zone(), 5.75);
    EXPECT_EQ(clock.hours(), 12u);  // the clock fields stay

    // A damaged place changes nothing.
    EXPECT_FALSE(SelectPlace({"Bad", 2.0, 0.0, 1.0, 0}, observer, clock));
    EXPECT_EQ(observer.height(), 1296);
    EXPECT_FALSE(SelectPlace({"Bad", 0.0, 0.0, 20.0, 0}, observer, clock));
    EXPECT_EQ(clock.zone(), 5.75);
}

}  // namespace
}  // namespace vantor::catalog
