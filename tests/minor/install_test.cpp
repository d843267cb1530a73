// Installing the asteroid catalogue and importing comet elements over HTTP,
// against a server on the loopback interface that also fails the ways real
// servers do.
#include "minor/install.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "minor/orbit_database.h"
#include "support/http_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::minor {
namespace {

namespace fs = std::filesystem;
using test::LocalHttpServer;

// Writes text at a 1-based column, padding with spaces first when the line is too short. For
// example, column 8 with "Body" fills indexes 7 to 10. CometLines relies on this padding because
// its lines start empty.
void Put(std::string& line, std::size_t column, std::string_view text) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
}

// Lines of the asteroid orbit file (Lowell's column layout) and of the MPC
// comet file, as in orbit_files_test.cpp.
std::string AsteroidLines(int count, int first) {
    // Each line is 267 characters with fixed-column fields. Only the body number, right-aligned in
    // six columns and counting up from `first`, differs between lines.
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line(267, ' ');
        char number[8];
        std::snprintf(number, sizeof number, "%6d", first + i);
        Put(line, 1, number);
        Put(line, 8, "Body");
        Put(line, 43, " 9.50");
        Put(line, 49, " 0.15");
        Put(line, 107, "20220809");
        Put(line, 116, " 12.000000");
        Put(line, 127, " 34.000000");
        Put(line, 138, " 56.000000");
        Put(line, 149, " 7.000000");
        Put(line, 159, "0.10000000");
        Put(line, 170, "  2.50000000");
        text += line + '\n';
    }
    return text;
}

// Two comet records, one with a numbered periodic designation and one with a provisional
// designation. Each has its magnitude fields and name starting at column 92.
std::string CometLines() {
    std::string a, b;
    Put(a, 1, "0001P         1986 02  9.4589  0.574855  0.967137  111.8472   58.8463  162.2519");
    Put(a, 92, " 4.0  6.0  1P/Halley");
    Put(b, 1, "    CK20F030  2020 07  3.6175  0.295417  0.999145   37.3288   61.0461  129.0405");
    Put(b, 92, " 7.5  5.2  C/2020 F3 (NEOWISE)");
    return a + "\n" + b + "\n";
}

// Window bits 15 + 16 make deflate write a gzip header and trailer instead of a zlib wrapper. The
// extra 64 bytes over compressBound leave room for them, so a single Z_FINISH call completes. The
// string is then cut to total_out.
std::string Gzip(const std::string& text) {
    std::string out(compressBound(text.size()) + 64, '\0');
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Every test starts from a 7000-body catalogue converted from a local file. Each failure case
// checks that this catalogue is still what loads.
class InstallOverHttp : public ::testing::Test {
  protected:
    void SetUp() override {
        orbits_ = dir_.Path() / "Data/Orbits";
        // The previous catalogue that every failure must leave alone.
        const InstallReport old =
            ConvertAsteroidCatalogue(dir_.Write("old.txt", AsteroidLines(7000, 1)), orbits_);
        ASSERT_TRUE(old.completed) << old.error;
    }
    // Reloads the database from disk on each call, so it counts what an installation actually left
    // behind.
    std::size_t Bodies() const { return LoadOrbitDatabase(orbits_).database.records.size(); }
    // The tests pass dir_ as the work directory. Any entry there whose name starts with the
    // download's name counts as a leftover.
    bool WorkFilesLeft() const {
        for (const auto& e : fs::directory_iterator(dir_.Path())) {
            if (e.path().filename().string().starts_with("astorb.dat.gz")) return true;
        }
        return false;
    }

    test::TempDir dir_;
    fs::path orbits_;
    // 12000 bodies numbered from 100001, gzipped once when the fixture is built. Members
    // initialise in declaration order, so this runs before SetUp.
    const std::string archive_ = Gzip(AsteroidLines(12000, 100001));
};

TEST_F(InstallOverHttp, InstallsACompleteDownload) {
    LocalHttpServer server(
        [&](const std::string&) { return LocalHttpServer::Response{.body = archive_}; });
    int reports = 0;
    const InstallReport r =
        InstallAsteroidCatalogue({std::nullopt, server.Url("/astorb.dat.gz")}, orbits_, dir_.Path(),
                                 [&](const InstallProgress&) { ++reports; });
    ASSERT_TRUE(r.completed) << r.error;
    // A full download replaces the 7000 bodies with 12000.
    EXPECT_EQ(r.installed, 12000u);
    EXPECT_EQ(r.files, 3u);
    EXPECT_EQ(Bodies(), 12000u);
    EXPECT_FALSE(WorkFilesLeft());
}

// Four failed transfers: a 404 page, a connection dropped after a third, a body 100 bytes shorter
// than its announced length, and HTML in place of the archive. Each error must contain its marker
// text, the catalogue must stay at 7000 bodies, and no download file may remain.
TEST_F(InstallOverHttp, AFailedTransferKeepsThePreviousCatalogue) {
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        const char* says;
    };
    const Case cases[] = {
        {"not_found", {.status = 404, .body = "<html>gone</html>"}, "404"},
        {"dropped", {.body = archive_, .dropAfter = archive_.size() / 3}, "transfer"},
        {"short_announcement",
         {.body = archive_.substr(0, archive_.size() - 100), .announcedLength = archive_.size()},
         "transfer"},
        {"html_instead",
         {.body = "<!DOCTYPE html><html><body>maintenance</body></html>\n"},
         "no line"},
    };
    for (const Case& c : cases) {
        // A fresh server per case, destroyed at the end of each loop pass.
        LocalHttpServer server([&](const std::string&) { return c.response; });
        const InstallReport r =
            InstallAsteroidCatalogue({std::nullopt, server.Url("/x.gz")}, orbits_, dir_.Path());
        EXPECT_FALSE(r.completed) << c.name;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
        EXPECT_EQ(Bodies(), 7000u) << c.name;
        EXPECT_FALSE(WorkFilesLeft()) << c.name;
    }
}

TEST_F(InstallOverHttp, CancellingTheDownloadStopsIt) {
    LocalHttpServer server(
        [&](const std::string&) { return LocalHttpServer::Response{.body = archive_}; });
    std::stop_source stop;
    // The first progress report requests a stop, so cancellation happens during the transfer. The
    // old catalogue must survive it.
    const InstallReport r = InstallAsteroidCatalogue(
        {std::nullopt, server.Url("/astorb.dat.gz")}, orbits_, dir_.Path(),
        [&](const InstallProgress&) { stop.request_stop(); }, stop.get_token());
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(Bodies(), 7000u);
}

TEST(CometImportOverHttp, ErrorsAreNotTheEndOfTheData) {
    const test::TempDir dir;
    const std::string good = CometLines();
    struct Case {
        const char* name;
        LocalHttpServer::Response response;
        bool ok;
    };
    // Only the complete plain-text response may yield records. A 503 carrying the good text, an
    // error page and a half-dropped body must all give none.
    const Case cases[] = {
        {"complete", {.body = good, .contentType = "text/plain"}, true},
        {"server_error", {.status = 503, .body = good}, false},
        {"error_page", {.body = "<html><head><title>Error</title></head></html>\n"}, false},
        {"dropped", {.body = good, .dropAfter = good.size() / 2}, false},
    };
    for (const Case& c : cases) {
        LocalHttpServer server([&](const std::string&) { return c.response; });
        const CometImport r =
            FetchCometElements({std::nullopt, server.Url("/Soft00Cmt.txt")}, dir.Path());
        EXPECT_EQ(r.Ok(), c.ok) << c.name << ": " << r.error;
        EXPECT_EQ(r.records.size(), c.ok ? 2u : 0u) << c.name;
    }
}

// Runs the command-line tool against one local server. 5002 good lines plus one bad line give 5002
// installed and 1 skipped in two files. The second file then holds 2 records of 74 bytes, so the
// first holds 5000, which is consistent with the 12000 bodies in three files above.
TEST(InstallCommands, InstallAndImportIntoTheProgramDirectory) {
    const test::TempDir dir;
    const std::string archive = Gzip(AsteroidLines(5002, 1) + "bad line\n");
    const std::string comets = CometLines();
    // Only the /comets path serves comet text; every other path gets the archive.
    LocalHttpServer server([&](const std::string& path) {
        return LocalHttpServer::Response{.body = path == "/comets" ? comets : archive};
    });
    const std::string progdir = dir.Path().string();
    const auto installed = test::RunCli({"--progdir", progdir, "install-asteroids", "--url",
                                         server.Url("/astorb.dat.gz"), "--json"});
    ASSERT_EQ(installed.exitStatus, 0) << installed.err;
    const auto j = nlohmann::json::parse(installed.out);
    EXPECT_EQ(j.at("installed"), 5002);
    EXPECT_EQ(j.at("skipped"), 1);
    EXPECT_EQ(j.at("files"), 2);
    EXPECT_TRUE(j.at("seconds").is_number());

    const auto imported = test::RunCli(
        {"--progdir", progdir, "import-comets", "--url", server.Url("/comets"), "--json"});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(nlohmann::json::parse(imported.out).at("installed"), 2);
    // Two comet records at 74 bytes each.
    EXPECT_EQ(fs::file_size(dir.Path() / "Data/Orbits/comets.data"), 2u * 74);

    // Installing from a file that does not exist exits with status 1, and the second catalogue
    // file keeps its 2 records.
    const auto failed = test::RunCli(
        {"--progdir", progdir, "install-asteroids", "--file", (dir.Path() / "none.gz").string()});
    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_NE(failed.err.find("previous catalogue is kept"), std::string::npos) << failed.err;
    EXPECT_EQ(fs::file_size(dir.Path() / "Data/Orbits/asteroids_02.data"), 2u * 74);
}

}  // namespace
}  // namespace vantor::minor
