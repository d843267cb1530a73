/*
 * Sets up the shared ground for the desktop tests. A global test environment makes one
 * QApplication on the offscreen platform before the first test and deletes it after the last.
 * WriteSmallProgramDirectory fills a directory with the source tree's message catalogue, the
 * catalogue fixture tree, one encoded file per planet series, a lunar file and the satellite
 * files. DesktopTest::SetUp points the configuration and program directory at temporary
 * directories, loads the series and catalogue, opens the messages and records requests. TearDown
 * undoes these in reverse order and restores the previous program directory and the default
 * project.
 */
#include "desktop_fixture.h"

#include "chart/settings.h"

#include <QApplication>
#include <fstream>

#include "catalog/catalogue.h"
#include "catalog/catalogue_fixtures.h"
#include "chart/settings.h"
#include "gui/project.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "solar/satellite_files.h"
#include "solar/series_fixtures.h"
#include "solar/series_format.h"
#include "solar/state.h"

namespace vantor::gui::fixture {
namespace {

// One QApplication on the offscreen platform for the whole program.
class QtEnvironment : public ::testing::Environment {
  public:
    // The platform is chosen when QApplication is built, so the variable must be set first;
    // offscreen lets widgets be created and shown with no display.
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps the argc and argv it is given for its whole life, so both are members
        // that outlive app_, not locals.
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

  private:
    int argc_ = 1;
    // argv_ points into this writable buffer and ends with a null pointer, as argv does.
    char name_[16] = "gui_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

// Registering during static initialisation hands the environment to gtest, which runs its SetUp
// before any test; the pointer is kept only to force the call.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

void WriteSmallProgramDirectory(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "Catalogs/english");
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "Catalogs/english/Vantor3.catalog",
                  dir / "Catalogs/english/Vantor3.catalog", fs::copy_options::overwrite_existing);
    // The catalogue files: a few thousand stars, named stars, a figure,
    // boundaries and the Milky Way outline.
    const vantor::test::FixtureTree catalogue(2000);
    // overwrite_existing lets the copy land on files already written, such as the catalogue file
    // copied above.
    fs::copy(catalogue.dir.Path(), dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(dir / "Data/DE404");
    // Polynomial of degree 1 and one first-degree term: 2 + 4 coefficients.
    solar::fixtures::PlanetFile planet;
    planet.longitude = {1000, 2, 3, 4, 5, 6};
    planet.latitude = {10, 2, 3, 4, 5, 6};
    planet.radius = {1, 2, 3, 4, 5, 6};
    planet.arguments = {1, 1, 2, 4, 1, -1};
    const std::vector<uint8_t> planetBytes = planet.Bytes();
    // Every planet's file gets the same bytes; only the file name differs.
    for (const auto& constants : solar::kPlanetSeriesConstants) {
        std::ofstream(dir / "Data/DE404" / constants.fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(planetBytes.data()),
                   static_cast<std::streamsize>(planetBytes.size()));
    }
    solar::fixtures::LunarFile moon;
    moon.longitude = {10, 20, 30, 40};
    moon.radius = {1, 2, 3, 4};
    moon.longitudeRadiusArguments = {1, 1, 2, 13, 0, -1};
    moon.latitude = {5, 6};
    moon.latitudeArguments = {1, -1};
    const std::vector<uint8_t> moonBytes = moon.Bytes();
    std::ofstream(dir / "Data/DE404" / solar::kLunarSeriesFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(moonBytes.data()),
               static_cast<std::streamsize>(moonBytes.size()));
    // The satellite files are needed as well, so they are written into the same directory last.
    WriteSmallSatelliteFiles(dir);
}

void WriteSmallSatelliteFiles(const std::filesystem::path& dir) {
    // One record per group: a satellite at rest 0.001 AU from its planet.
    solar::SeriesGroup group;
    solar::SeriesRecord record;
    record.start = 2378496.5;
    record.length = 219145.0;
    record.polynomial[0][0] = 0.001;
    group.records.push_back(record);
    solar::SatelliteMeanElements elements;
    elements.epoch = 2451545.0;
    elements.semiMajorAxisKm = 150000;
    elements.meanMotion = 1.0;
    const auto write = [&](const solar::SatelliteFileLayout& layout) {
        solar::SatelliteFile file;
        // Each satellite of a layout gets the same one-record group and the same mean elements;
        // only layouts with planetCentre get a centre group.
        file.satellites.assign(size_t(layout.satellites), group);
        file.elements.assign(size_t(layout.satellites), elements);
        if (layout.planetCentre) file.centre = group;
        const auto bytes = solar::EncodeSatelliteFile(file);
        std::ofstream(dir / "Data" / std::string(layout.name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    for (const auto* layout :
         {&solar::kMarsFile, &solar::kGalileanFile, &solar::kSaturnFile, &solar::kCoorbitalFile,
          &solar::kUranusFile, &solar::kNeptuneFile, &solar::kPlutoFile})
        write(*layout);
    solar::OuterJovianSeries outer;
    // Each outer Jovian group gets as many copies of the record as kOuterJovianRecords gives for
    // it.
    for (size_t g = 0; g < outer.size(); ++g)
        outer[g].records.assign(solar::kOuterJovianRecords[g], record);
    // The copies are then given starts that step up by one, so no two records of a group share a
    // start.
    for (size_t g = 0; g < outer.size(); ++g)
        for (size_t r = 0; r < outer[g].records.size(); ++r)
            outer[g].records[r].start = record.start + double(r);
    const auto bytes = solar::EncodeOuterJovianFile(outer);
    std::ofstream(dir / "Data" / std::string(solar::kOuterJovianFileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void DesktopTest::SetUp() {
    // Configuration and language are redirected before anything reads them, so no test touches the
    // user's settings; Set returns the ScopedEnv, which lets the calls chain.
    env_.Set("XDG_CONFIG_HOME", config_.Path().string()).Set("LANGUAGE", "en");
    WriteSmallProgramDirectory(progdir_.Path());
    // Saved so TearDown can put back whatever directory was in force before this test.
    previousProgdir_ = shell::ProgramDirectory();
    shell::SetProgramDirectory(progdir_.Path());
    // Emptied first so the load starts from no series at all, not from what an earlier test left.
    solar::gSeries = {};
    ASSERT_EQ(solar::LoadSeriesFiles(), std::nullopt);
    ASSERT_EQ(catalog::LoadCatalogueFiles(), std::nullopt);
    ASSERT_TRUE(shell::OpenMessageCatalogue());
    // Every requester message of the test lands in requests_, which tests inspect afterwards.
    shell::SetRequester(std::make_unique<RecordingRequester>(&requests_));
    // Puts all global settings at their defaults, so each test starts from the same state.
    ApplyProject(DefaultProject());
    // The small series put the Sun anywhere: the tests' sky stays dark.
    chart::gSky.daylight = false;
}

void DesktopTest::TearDown() {
    // Detached first because the recorder points into requests_, which is destroyed with the
    // fixture.
    shell::SetRequester(nullptr);
    shell::CloseMessageCatalogue();
    solar::gSeries = {};
    catalog::ReleaseCatalogueFiles();
    shell::SetProgramDirectory(previousProgdir_);
    // Defaults again, so a test's changes to global settings never reach the next test.
    ApplyProject(DefaultProject());
}

}  // namespace vantor::gui::fixture
