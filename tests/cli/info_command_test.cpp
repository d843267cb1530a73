// vantor-cli info on the generated data tree: a text for every kind of
// object, plain without the formatting codes, and a deep-sky object's place
// and day against independent references.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/data_tree.h"
#include "support/run_command.h"

namespace vantor::test {
namespace {

// The lunar series, the deep-sky directory and the Galilean satellite data must all exist, because
// the parameterised cases cover the Moon, a deep-sky object and Io.
bool HaveDataTree() {
    const std::filesystem::path data = std::filesystem::path(VANTOR_BUILD_PROGDIR) / "Data";
    return std::filesystem::exists(data / "DE404/moon.de404") &&
           std::filesystem::exists(data / "DeepSky") &&
           std::filesystem::exists(data / "galilean.data");
}

// The SetUp of this fixture skips every test built on it, InfoTexts included, when the generated
// tree is missing.
class InfoCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveDataTree()) VANTOR_SKIP_WITHOUT_DATA("no generated data tree");
    }
};

struct KindCase {
    const char* object;  // as typed
    const char* name;    // in the heading
    const char* line;    // a line that only this kind's text has
};

// Gives gtest a readable label for a case in its messages: the object as typed.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.object;
}

class InfoTexts : public InfoCommand, public ::testing::WithParamInterface<KindCase> {};

// Every case uses the same instant and site. The output must hold no ESC byte, the expected name
// in its heading, both coordinate sections, and the one line particular to that kind.
TEST_P(InfoTexts, EveryKindHasItsTextWithoutFormattingCodes) {
    const KindCase& c = GetParam();
    const CommandResult r =
        RunCli({"info", c.object, "--utc", "2024-11-15T20:00:00", "--lat", "30", "--lon", "10"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    // Only the text before the first newline is searched, so the name must appear in the heading
    // itself.
    EXPECT_NE(r.out.substr(0, r.out.find('\n')).find(c.name), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Topocentric equatorial"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Horizontal"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, InfoTexts,
                         ::testing::Values(KindCase{"sun", "Sun", "Physical data"},
                                           KindCase{"moon", "Moon", "Illuminated fraction"},
                                           KindCase{"jupiter", "Jupiter",
                                                    "Position angle of the axis"},
                                           KindCase{"io", "Io", "Distance from the Sun"},
                                           KindCase{"sirius", "Sirius", "Spectral type"},
                                           KindCase{"M 31", "Andromeda Galaxy (M 31)", "Galaxy"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                             // Builds each test name from the heading name by keeping only ASCII
                             // letters and digits, so spaces and parentheses never reach gtest:
                             // "Andromeda Galaxy (M 31)" becomes "AndromedaGalaxyM31".
                             std::string name;
                             for (const char ch : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name;
                         });

TEST_F(InfoCommand, ADeepSkyObjectIsPlacedAndRisesAndSets) {
    // Without corrections the place is the catalogue's mean J2000 place:
    // M 31 at 0h42m44.3s +41°16'09" (NASA/IPAC Extragalactic Database).
    const CommandResult r = RunCli({"info", "M 31", "--utc", "2024-11-15T20:00:00", "--lat", "30",
                                    "--lon", "10", "--corrections", "none", "--json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto info = nlohmann::json::parse(r.out);
    EXPECT_EQ(info["constellation"], "And");
    // The tolerance here is 1/60 degree, an arcminute, much looser than the arcsecond used for the
    // deep-sky position checks.
    EXPECT_NEAR(info["ra_deg"].get<double>(), 10.68458, 1.0 / 60);
    EXPECT_NEAR(info["dec_deg"].get<double>(), 41.26917, 1.0 / 60);
    // A deep-sky object has no distance, so distance_au must be null.
    EXPECT_TRUE(info["distance_au"].is_null());

    // The day's rise, transit and set at 30° N, 10° E, zone 0, against
    // PyEphem 4.1 (FixedBody at the J2000 place, 1010 mbar, 10 °C): set
    // 04:31:36, rise 12:17:17, transit 20:22:28.
    const CommandResult text =
        RunCli({"info", "M 31", "--utc", "2024-11-15T20:00:00", "--lat", "30", "--lon", "10"});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    // This second run drops --json and uses the default corrections, and its plain text rounds the
    // times to the minute: 04:31:36 shows as 04:32, 12:17:17 as 12:17 and 20:22:28 as 20:22.
    for (const char* time : {"Set 04:32", "Rise 12:17", "Transit 20:22"}) {
        EXPECT_NE(text.out.find(time), std::string::npos) << time << "\n" << text.out;
    }
}

// table must accept both a deep-sky object and a satellite. Three daily rows from 2024-11-15 are
// requested, and the second column (ra, after date) must be numeric in the first row.
TEST_F(InfoCommand, TablesTakeDeepSkyObjectsAndSatellites) {
    for (const char* object : {"M 31", "Io"}) {
        const CommandResult r =
            RunCli({"table", object, "--start", "2024-11-15T00:00:00", "--rows", "3", "--step", "1",
                    "--unit", "days", "--columns", "date,ra,dec,alt,rise,transit,set", "--format",
                    "json", "--lat", "30", "--lon", "10"});
        ASSERT_EQ(r.exitStatus, 0) << object << ": " << r.err;
        const auto table = nlohmann::json::parse(r.out);
        ASSERT_EQ(table["rows"].size(), 3u) << object;
        EXPECT_TRUE(table["rows"][0][1].is_number()) << object;
    }
}

}  // namespace
}  // namespace vantor::test
