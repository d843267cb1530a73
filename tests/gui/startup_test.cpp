// The desktop program run as a user would start it, on Qt's offscreen
// platform: start options, the start-up sequence, the failure paths and
// their exit statuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop_fixture.h"
#include "gui/project.h"
#include "support/data_tree.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vantor::gui {
namespace {

namespace fs = std::filesystem;

// Returns, in order, the rest of each line that begins with prefix: with "startup: ", the line
// "startup: locale" gives "locale", and lines without the prefix are skipped; rfind at position 0
// is the starts-with test.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// Every test gets its own program directory, filled with the small fixture files, and its own
// empty configuration directory, so no state carries over between tests.
class DesktopProgram : public ::testing::Test {
  protected:
    void SetUp() override { fixture::WriteSmallProgramDirectory(progdir_.Path()); }

    vantor::test::CommandResult Start(std::vector<std::string> args,
                                      std::vector<std::string> environment = {}) const {
        // Runs the desktop binary on the fixture's program directory with args appended; the fixed
        // environment entries go before the caller's: offscreen platform, configuration and
        // runtime directories in the test's own directory, and English messages, which the message
        // checks below compare against.
        std::vector<std::string> argv{VANTOR_DESKTOP_PATH, "--progdir", progdir_.Path().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        environment.insert(
            environment.begin(),
            {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config_.Path().string(),
             "XDG_RUNTIME_DIR=" + config_.Path().string(), "LANGUAGE=en"});
        return vantor::test::RunCommand(argv, environment);
    }

    // The default project the program left behind, or none.
    std::optional<ProjectState> SavedDefaultProject() const {
        // XDG_CONFIG_HOME points at config_, so this is where the program keeps its default
        // project; a file that is missing or fails to load gives nullopt.
        const ProjectReadResult r = LoadProjectFile(config_.Path() / "vantor/default.vantor");
        if (!r) return std::nullopt;
        return r.state;
    }

    void WriteProject(const fs::path& file, int starStyle) const {
        // Only the star style differs from the defaults, so reading the style back afterwards
        // shows which project the program ended up with. A failed ASSERT here ends only this
        // helper, not the calling test.
        ProjectState s = DefaultProject();
        s.stars.style = starStyle;
        std::string error;
        ASSERT_TRUE(SaveProjectFile(file, s, error)) << error;
    }

    vantor::test::TempDir progdir_;
    vantor::test::TempDir config_;
};

TEST_F(DesktopProgram, ReachesTheEventLoopWithSmallFixtures) {
    // --trace-startup makes the program print one "startup: " line per step on stderr, and the
    // whole list must match in this order.
    const auto r = Start({"--quit-after", "50", "--trace-startup"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    const std::vector<std::string> steps{
        "window system",  "planetary series",   "lunar series",
        "satellite data", "low-memory handler", "fixed matrices",
        "window size",    "start cue",          "program fonts",
        "locale",         "message catalogue",  "chart fonts",
        "catalogues",     "main window",        "time zone",
        "show window",    "start project",      "star position cache",
        "event loop"};
    EXPECT_EQ(Lines(r.err, "startup: "), steps);
    // Everything is released, in the fixed order, the toolkit last.
    const std::vector<std::string> released = Lines(r.err, "exit: ");
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.front(), "splash");
    EXPECT_EQ(released.back(), "toolkit");
    // A clean start reports no error, and a normal exit leaves the default project saved.
    EXPECT_EQ(Lines(r.err, "Error: ").size(), 0u) << r.err;
    EXPECT_TRUE(SavedDefaultProject().has_value());
}

TEST_F(DesktopProgram, ReachesTheEventLoopWithTheGeneratedData) {
    const fs::path real = VANTOR_BUILD_PROGDIR;
    VANTOR_NEEDS_DATA_FILE("Data/DE404/earth.de404");
    // The command is built here rather than through Start, which always points at the fixture
    // directory; with no LANGUAGE set, only the absence of "Error:" is checked.
    std::vector<std::string> argv{VANTOR_DESKTOP_PATH, "--progdir", real.string(),
                                  "--quit-after",      "200",       "NOSTARTUP",
                                  "NOSOUNDS"};
    const auto r = vantor::test::RunCommand(
        argv, {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + config_.Path().string(),
               "XDG_RUNTIME_DIR=" + config_.Path().string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err.find("Error:"), std::string::npos) << r.err;
}

// One refused command line: name becomes the test's suffix, args are passed to the program, and
// fault is the message expected after "vantor: ".
struct RefusedCommandLine {
    const char* name;
    std::vector<std::string> args;
    std::string fault;
};

class DesktopCommandLine : public DesktopProgram,
                           public ::testing::WithParamInterface<RefusedCommandLine> {};

TEST_P(DesktopCommandLine, IsReportedAndEndsWithStatus10WithoutStarting) {
    std::vector<std::string> args = GetParam().args;
    // --trace-startup is added so that any startup step that did run would show; a refusal must
    // end with status 10 before the first step, and without saving a default project.
    args.push_back("--trace-startup");
    const auto r = Start(args);
    EXPECT_EQ(r.exitStatus, 10);
    EXPECT_NE(r.err.find("vantor: " + GetParam().fault), std::string::npos) << r.err;
    EXPECT_TRUE(Lines(r.err, "startup: ").empty()) << r.err;
    EXPECT_FALSE(SavedDefaultProject().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DesktopCommandLine,
    ::testing::Values(
        RefusedCommandLine{"misspelt", {"--nostartpu"}, "unknown keyword: --nostartpu"},
        RefusedCommandLine{"two_files", {"a.vantor", "b.vantor"}, "wrong number of arguments"},
        RefusedCommandLine{"switch_value", {"NOSOUNDS=yes"}, "switch takes no value"},
        RefusedCommandLine{"bad_delay", {"--quit-after", "x"}, "option --quit-after"}),
    [](const ::testing::TestParamInfo<RefusedCommandLine>& info) { return info.param.name; });

TEST_F(DesktopProgram, HelpAndVersion) {
    // --help writes to stdout and names the NOSTARTUP switch; --version must print exactly the one
    // line.
    auto r = Start({"--help"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_NE(r.out.find("NOSTARTUP"), std::string::npos);
    r = Start({"--version"});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, "vantor 0.1.0\n");
}

TEST_F(DesktopProgram, AMissingSeriesFileEndsTheStartWithStatus20) {
    // Removing one planetary file makes the start fail at the step that opens the series: that
    // step is the last traced, the error names the path relative to the program directory, and the
    // exit status is 20.
    fs::remove(progdir_.Path() / "Data/DE404/mars.de404");
    const auto r = Start({"--quit-after", "50", "--trace-startup"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Error: Can't open Data/DE404/mars.de404\n"), std::string::npos) << r.err;
    const std::vector<std::string> steps = Lines(r.err, "startup: ");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "planetary series");
    // What was acquired is released.
    const std::vector<std::string> released = Lines(r.err, "exit: ");
    // Even on failure the data files are released, and the toolkit is released last.
    EXPECT_NE(std::find(released.begin(), released.end(), "data files"), released.end());
    EXPECT_EQ(released.back(), "toolkit");
}

TEST_F(DesktopProgram, WithoutADataTreeTheRequesterSaysHowToGenerateIt) {
    fs::remove_all(progdir_.Path() / "Data");
    const auto r = Start({"--quit-after", "50"});
    EXPECT_EQ(r.exitStatus, 20);
    // The message must hold the exact command, with the program directory made absolute,
    // normalised and quoted.
    const std::string command =
        "vantor-datagen --progdir \"" + fs::absolute(progdir_.Path()).lexically_normal().string() +
        "\"";
    EXPECT_NE(r.err.find(command), std::string::npos) << r.err;
}

// Whatever stands in place of the Milky Way file, the start ends with the
// message naming it and status 20: nothing reads a directory, waits on a
// FIFO or reads an endless device.
struct UnusableFile {
    const char* name;
    // Puts something other than a usable file at the given path; the file is removed first, so
    // "missing" needs to do nothing.
    void (*replace)(const fs::path& file);
};

class DesktopUnusableDataFile : public DesktopProgram,
                                public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(DesktopUnusableDataFile, EndsTheStartWithStatus20) {
    const fs::path file = progdir_.Path() / "Data/mw.data";
    fs::remove(file);
    GetParam().replace(file);
    const auto r = Start({"--quit-after", "50", "--trace-startup"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Error: Can't open Data/mw.data\n"), std::string::npos) << r.err;
    const std::vector<std::string> steps = Lines(r.err, "startup: ");
    ASSERT_FALSE(steps.empty());
    // The trace must end at the catalogues step, before any window exists.
    EXPECT_EQ(steps.back(), "catalogues");
    // No window was built; everything acquired so far is released.
    const std::vector<std::string> released = Lines(r.err, "exit: ");
    EXPECT_EQ(std::find(released.begin(), released.end(), "windows"), released.end());
    for (const char* r : {"data files", "message catalogue", "low-memory handler", "toolkit"}) {
        EXPECT_NE(std::find(released.begin(), released.end(), r), released.end()) << r;
    }
    EXPECT_FALSE(SavedDefaultProject().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopUnusableDataFile,
    ::testing::Values(
        UnusableFile{"missing", [](const fs::path&) {}},
        UnusableFile{"directory", [](const fs::path& f) { fs::create_directory(f); }},
        UnusableFile{"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        UnusableFile{"endless_device",
                     [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) { return info.param.name; });

// A saved state that cannot be read gives the requester and the defaults
// once, and is kept aside so that the next start is clean.
TEST_F(DesktopProgram, AnUnreadableSavedStateIsKeptAside) {
    const fs::path saved = config_.Path() / "vantor/default.vantor";
    fs::create_directories(saved.parent_path());
    // 1e400 is valid JSON but beyond the range of a double, so the file is well formed yet cannot
    // be loaded as a project.
    std::ofstream(saved)
        << R"({"format": "vantor-project", "version": 1, "place": {"latitude": 1e400}})";
    auto r = Start({"--quit-after", "50"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("Error: Can't load project"), std::string::npos) << r.err;
    // The program still starts with status 0 and renames the bad file, so the second start below
    // runs with no error.
    EXPECT_NE(r.err.find("kept as default.vantor.unreadable"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(config_.Path() / "vantor/default.vantor.unreadable"));
    r = Start({"--quit-after", "50"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err.find("Error:"), std::string::npos) << r.err;
}

// A save killed half-way leaves its temporary file; the next start removes
// it (a fresh one, perhaps another program's save in progress, stays).
TEST_F(DesktopProgram, TemporaryFilesOfAKilledSaveAreRemoved) {
    const fs::path directory = config_.Path() / "vantor";
    fs::create_directories(directory);
    // Two names with a six-character mixed suffix and one with a plain word; only the stale one is
    // aged by an hour, so removal has to depend on both the name and the file's age.
    const fs::path stale = directory / "default.vantor.a1B2c3";
    const fs::path fresh = directory / "default.vantor.x9Y8z7";
    const fs::path other = directory / "default.vantor.notes";
    for (const fs::path& f : {stale, fresh, other}) std::ofstream(f) << "{";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto r = Start({"--quit-after", "50"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(DesktopProgram, AMissingMessageCatalogueEndsTheStartWithStatus20) {
    // Without the Catalogs directory the message catalogue cannot be opened, and the error must
    // name the catalogue file.
    fs::remove_all(progdir_.Path() / "Catalogs");
    const auto r = Start({"--quit-after", "50"});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Vantor3.catalog"), std::string::npos) << r.err;
}

TEST_F(DesktopProgram, WithoutADisplayTheStartEndsWithStatus20) {
    // Built without Start so that the offscreen platform is not set; the empty QT_QPA_PLATFORM,
    // DISPLAY and WAYLAND_DISPLAY leave Qt no display to open.
    std::vector<std::string> argv{VANTOR_DESKTOP_PATH, "--progdir", progdir_.Path().string()};
    const auto r =
        vantor::test::RunCommand(argv, {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY=",
                                        "XDG_CONFIG_HOME=" + config_.Path().string()});
    EXPECT_EQ(r.exitStatus, 20);
    EXPECT_NE(r.err.find("Error: Can't open a display"), std::string::npos) << r.err;
}

TEST_F(DesktopProgram, TheSavedStateIsLoadedAtStart) {
    fs::create_directories(config_.Path() / "vantor");
    // The saved default project is loaded, and saved again on exit, so it still holds style 2.
    WriteProject(config_.Path() / "vantor/default.vantor", 2);
    const auto r = Start({"--quit-after", "50"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    ASSERT_TRUE(SavedDefaultProject());
    EXPECT_EQ(SavedDefaultProject()->stars.style, 2);
}

TEST_F(DesktopProgram, NostartupStartsFromTheBuiltInDefaults) {
    fs::create_directories(config_.Path() / "vantor");
    WriteProject(config_.Path() / "vantor/default.vantor", 2);
    // Its spellings are the parser's business (shell/startup_options_test).
    const auto r = Start({"--quit-after", "50", "NOSTARTUP"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    ASSERT_TRUE(SavedDefaultProject());
    // With NOSTARTUP the saved state is passed over, so the project saved on exit has the default
    // style.
    EXPECT_EQ(SavedDefaultProject()->stars.style, DefaultProject().stars.style);
}

TEST_F(DesktopProgram, AProjectOnTheCommandLineIsLoadedInsteadOfTheSavedState) {
    fs::create_directories(config_.Path() / "vantor");
    WriteProject(config_.Path() / "vantor/default.vantor", 2);
    const fs::path project = progdir_.Path() / "orion.vantor";
    WriteProject(project, 3);
    // A project named on the command line wins over the saved state, and its style 3 is what the
    // program saves on exit.
    const auto r = Start({"--quit-after", "50", project.string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(SavedDefaultProject()->stars.style, 3);
}

TEST_F(DesktopProgram, AProjectThatDoesNotExistIsPassedOverSilently) {
    fs::create_directories(config_.Path() / "vantor");
    WriteProject(config_.Path() / "vantor/default.vantor", 2);
    const auto r =
        Start({"--quit-after", "50", "FILE=" + (progdir_.Path() / "absent.vantor").string()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err.find("Error"), std::string::npos) << r.err;
    EXPECT_EQ(SavedDefaultProject()->stars.style, DefaultProject().stars.style);
}

TEST_F(DesktopProgram, AMalformedProjectGivesARequesterAndTheDefaults) {
    const fs::path project = progdir_.Path() / "broken.vantor";
    // The JSON stops inside an array, so loading fails; the error names the project path and the
    // defaults are used.
    std::ofstream(project) << "{\"format\": \"vantor-project\", \"version\": 1, \"chart\": [";
    const auto r = Start({"--quit-after", "50", project.string()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("Error: Can't load project " + project.string()), std::string::npos)
        << r.err;
    EXPECT_EQ(SavedDefaultProject()->stars.style, DefaultProject().stars.style);
}

TEST_F(DesktopProgram, ATerminationSignalClosesTheWindowAndKeepsTheState) {
    const fs::path err = config_.Path() / "stderr";
    const pid_t pid = fork();
    // The child sends its stderr to a file the parent can poll, sets the same environment as
    // Start, and execs the program with a long quit delay, so only the signal ends it. _exit with
    // 127 reports a failed exec without running the parent's exit handlers.
    if (pid == 0) {
        const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", config_.Path().c_str(), 1);
        const std::string progdir = progdir_.Path().string();
        ::execl(VANTOR_DESKTOP_PATH, VANTOR_DESKTOP_PATH, "--progdir", progdir.c_str(),
                "--trace-startup", "--quit-after", "60000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    // Wait until the program is in its event loop, then ask it to end.
    bool running = false;
    // Polls the captured stderr every 50 ms, up to 200 times, about ten seconds, for the trace
    // line of the event loop.
    for (int i = 0; i < 200 && !running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        running = text.str().find("startup: event loop") != std::string::npos;
    }
    EXPECT_TRUE(running);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // SIGTERM must lead to a normal exit with status 0, not death by the signal, and the state
    // must be saved on the way out.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SavedDefaultProject().has_value());
}

TEST_F(DesktopProgram, TheWindowSizeComesFromTheStoredScreenMode) {
    fs::create_directories(config_.Path() / "vantor/env/VT3");
    // The screen mode stored under env/VT3 sets the window size, which the program writes back to
    // window.ini as screenmode=900x640.
    std::ofstream(config_.Path() / "vantor/env/VT3/Screenmode") << "900x640\n";
    const auto r = Start({"--quit-after", "50"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    std::ifstream ini(config_.Path() / "vantor/window.ini");
    std::stringstream content;
    content << ini.rdbuf();
    EXPECT_NE(content.str().find("screenmode=900x640"), std::string::npos) << content.str();
}

}  // namespace
}  // namespace vantor::gui
