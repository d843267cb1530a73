// Bad input of every kind vantor-cli meets, each with the clean outcome it
// must have: arguments it cannot use give one line naming them and exit
// status 2; a data tree with a damaged, truncated or impossible file names
// that file and ends with status 20; JSON output is valid whatever bytes a
// text holds. Never a signal, a hang or a plausible-looking wrong answer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "catalog/catalogue_fixtures.h"
#include "shell/data_manifest.h"
#include "support/run_command.h"

namespace vantor::test {
namespace {

namespace fs = std::filesystem;

struct BadInput {
    const char* name;
    // Damages the fixture's program directory (a small valid tree with the
    // message catalogues) before the command runs.
    std::function<void(const fs::path& progdir)> damage;
    std::vector<std::string> args;  // after --progdir DIR; "{progdir}" stands for DIR
    int exitStatus;
    std::string error;  // text of the one line on stderr (empty: no error line)
    bool json = false;  // stdout must parse as JSON
};

void PrintTo(const BadInput& c, std::ostream* out) {
    *out << c.name;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Replaces a file by random bytes of the same size.
void Randomise(const fs::path& file) {
    std::vector<uint8_t> bytes = ReadBytes(file);
    std::mt19937 random(17);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    WriteBytes(file, bytes);
}

void WriteManifest(const fs::path& progdir) {
    std::string error;
    ASSERT_TRUE(shell::WriteDataManifest(progdir / "Data", error)) << error;
}

void Nothing(const fs::path&) {}

class CommandLineBadInput : public ::testing::TestWithParam<BadInput> {
  protected:
    void SetUp() override {
        fs::copy(fs::path(VANTOR_SOURCE_DIR) / "Catalogs", progdir() / "Catalogs",
                 fs::copy_options::recursive);
        Bytes parallaxes;
        parallaxes.U32(1).F32(379.21f).U32(2).F32(130.23f);
        tree_.Replace("Data/parallaxe.data", parallaxes);
    }
    const fs::path& progdir() const { return tree_.dir.Path(); }

    FixtureTree tree_;
};

TEST_P(CommandLineBadInput, EndsCleanly) {
    const BadInput& c = GetParam();
    c.damage(progdir());
    std::vector<std::string> args{"--progdir", progdir().string()};
    for (std::string a : c.args) {
        if (a.starts_with("{progdir}")) a.replace(0, 9, progdir().string());
        args.push_back(a);
    }
    const CommandResult r = RunCli(args, {"LANGUAGE=en"});
    EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
    if (c.error.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.err.find("vantor-cli: "), 0u) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    if (c.json) {
        EXPECT_TRUE(nlohmann::json::accept(r.out)) << r.out;
    }
}

const BadInput kBadInputs[] = {
    // Texts that are not UTF-8 leave as valid JSON.
    {"search_text_not_utf8", Nothing, {"search", "\xff", "--json"}, 0, "", true},
    {"progdir_not_utf8",
     [](const fs::path& p) {
         fs::create_directory(p / "odd\xff");
         fs::copy(p / "Catalogs", p / "odd\xff/Catalogs", fs::copy_options::recursive);
     },
     {"--progdir", "{progdir}/odd\xff", "message", "679", "--json"},
     0,
     "",
     true},
    {"catalogue_escape_not_utf8",
     [](const fs::path& p) {
         std::ofstream(p / "Catalogs/english/Vantor3.catalog", std::ios::app) << "9999 = \\xff\n";
     },
     {"message", "679", "--json"},
     20,
     "invalid UTF-8"},
    {"spectral_bytes_not_a_type",
     [](const fs::path& p) {
         std::vector<uint8_t> stars = ReadBytes(p / "Data/stars.data");
         stars[22] = 'A';
         stars[23] = 0xff;
         WriteBytes(p / "Data/stars.data", stars);
     },
     {"search", "Sirius", "--json"},
     20,
     "Can't open Data/stars.data"},
    // A data file that is not a regular file is a missing file.
    {"milky_way_a_directory",
     [](const fs::path& p) {
         fs::remove(p / "Data/mw.data");
         fs::create_directory(p / "Data/mw.data");
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/mw.data"},
    {"milky_way_a_fifo",
     [](const fs::path& p) {
         fs::remove(p / "Data/mw.data");
         ASSERT_EQ(::mkfifo((p / "Data/mw.data").c_str(), 0600), 0);
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/mw.data"},
    {"stars_endless_device",
     [](const fs::path& p) {
         fs::remove(p / "Data/stars.data");
         fs::create_symlink("/dev/zero", p / "Data/stars.data");
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/stars.data"},
    {"deep_sky_a_fifo",
     [](const fs::path& p) {
         fs::remove(p / "Data/DeepSky/ds.data");
         ASSERT_EQ(::mkfifo((p / "Data/DeepSky/ds.data").c_str(), 0600), 0);
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/DeepSky/ds.data"},
    // The optional deep-sky files: a FIFO in their place is passed over.
    {"deep_sky_names_a_fifo",
     [](const fs::path& p) {
         for (const char* name : {"Data/DeepSky/names.data", "Data/DeepSky/dreyer.data"}) {
             fs::remove(p / name);
             ASSERT_EQ(::mkfifo((p / name).c_str(), 0600), 0);
         }
     },
     {"search", "Sirius"},
     0,
     ""},
    {"deep_sky_record_off_the_sphere",
     [](const fs::path& p) {
         std::vector<uint8_t> objects = ReadBytes(p / "Data/DeepSky/ds.data");
         ASSERT_GE(objects.size(), 8u);
         // The declination of the first object: a float NaN.
         objects[4] = 0x7f;
         objects[5] = 0xc0;
         objects[6] = objects[7] = 0;
         WriteBytes(p / "Data/DeepSky/ds.data", objects);
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/DeepSky/ds.data"},
    // The file that is wrong is the one named.
    {"stars_cut_to_half",
     [](const fs::path& p) {
         WriteManifest(p);
         fs::resize_file(p / "Data/stars.data", fs::file_size(p / "Data/stars.data") / 48 * 24);
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/stars.data"},
    {"info_changed_in_place",
     [](const fs::path& p) {
         WriteManifest(p);
         std::vector<uint8_t> info = ReadBytes(p / "Data/info.data");
         std::replace(info.begin(), info.end(), uint8_t{'S'},
                      uint8_t{'T'});  // "Sirius" -> "Tirius"
         WriteBytes(p / "Data/info.data", info);
     },
     {"search", "irius"},
     20,
     "Can't open Data/info.data"},
    // Damage without a manifest is found by the readers' own checks.
    {"stars_random",
     [](const fs::path& p) { Randomise(p / "Data/stars.data"); },
     {"search", "Sirius"},
     20,
     "Can't open Data/stars.data"},
    {"bounds_header_flipped",
     [](const fs::path& p) {
         std::vector<uint8_t> bounds = ReadBytes(p / "Data/bounds.data");
         for (int i = 0; i < 8; ++i) bounds[i] = static_cast<uint8_t>(~bounds[i]);
         WriteBytes(p / "Data/bounds.data", bounds);
     },
     {"search", "Sirius"},
     20,
     "Can't open Data/bounds.data"},
    {"parallaxes_random",
     [](const fs::path& p) { Randomise(p / "Data/parallaxe.data"); },
     {"search", "Sirius"},
     20,
     "Can't open Data/parallaxe.data"},
    {"manifest_damaged",
     [](const fs::path& p) { std::ofstream(p / "Data/manifest") << "Data/stars.data x y\n"; },
     {"search", "Sirius"},
     20,
     "Can't open Data/manifest"},
    // Instants and angles beyond what the theories cover.
    {"year_far_future",
     Nothing,
     {"time", "--utc", "500000-01-01T00:00"},
     2,
     "outside the years -3000 to 3000"},
    {"year_before_the_series",
     Nothing,
     {"time", "--utc", "-3001-12-31T00:00"},
     2,
     "outside the years -3000 to 3000"},
    {"terrestrial_time_far_past",
     Nothing,
     {"time", "--tt", "-500000-01-01T00:00"},
     2,
     "outside the years -3000 to 3000"},
    {"last_supported_day",
     Nothing,
     {"time", "--utc", "3000-12-31T23:59:59", "--json"},
     0,
     "",
     true},
    {"equinox_beyond_a_double",
     Nothing,
     {"constellation", "--ra", "10", "--dec", "10", "--equinox-jd", "1e300"},
     2,
     "--equinox-jd must lie between"},
    {"centre_beyond_a_turn",
     Nothing,
     {"chart", "--out", "x.png", "--center", "1e300,0"},
     2,
     "--center: longitude out of range -360..360"},
    {"field_below_one_arcsecond",
     Nothing,
     {"chart", "--out", "x.png", "--mode", "equatorial", "--fov", "0.0001"},
     2,
     "--fov: out of range 0.000277778..180"},
};

INSTANTIATE_TEST_SUITE_P(Table, CommandLineBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vantor::test
