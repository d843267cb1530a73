#include "gui/startup.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFontDatabase>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "astro/precession.h"
#include "catalog/catalogue.h"
#include "catalog/surface_maps.h"
#include "chart/positions.h"
#include "events/meteors.h"
#include "gui/application.h"
#include "gui/chart_widget.h"
#include "gui/desktop_state.h"
#include "gui/flags.h"
#include "gui/main_window.h"
#include "gui/project.h"
#include "gui/qt_requester.h"
#include "gui/screen_mode_dialog.h"
#include "gui/sound_player.h"
#include "gui/splash.h"
#include "gui/time_steps.h"
#include "minor/state.h"
#include "shell/data_error.h"
#include "shell/data_file.h"
#include "shell/environment.h"
#include "shell/error_reporters.h"
#include "shell/exit_handler.h"
#include "shell/locale.h"
#include "shell/low_memory.h"
#include "shell/message_catalogue.h"
#include "shell/progdir.h"
#include "shell/requester.h"
#include "shell/screen_mode.h"
#include "shell/sound.h"
#include "shell/startup_options.h"
#include "solar/satellites.h"
#include "solar/state.h"

namespace vantor::gui {
namespace {

constexpr const char* kVersion = "0.1.0";
constexpr int kFailed = shell::kExitStartupFailure;
// The star positions kept when the whole catalogue's cannot be.
constexpr std::size_t kReducedStarPositions = 19403;

// The chart fonts, in the order they are opened: the proportional face for
// names and the status line, and the serif face whose Greek letters the
// Bayer designations use, each in the small and the large chart size.
struct ChartFont {
    const char* family;
    unsigned size;
};
constexpr ChartFont kChartFonts[] = {
    {"DejaVu Sans", 9}, {"DejaVu Sans", 11}, {"DejaVu Serif", 9}, {"DejaVu Serif", 11}};

// Argument vector for the window system: the program name only. Qt's own
// options are not start options of this program; QT_QPA_PLATFORM and the
// other QT_ variables still work.
struct ToolkitArguments {
    std::string program;
    std::vector<char*> argv;
    int argc = 1;
    explicit ToolkitArguments(const char* name) : program(name ? name : "vantor") {
        argv = {program.data(), nullptr};
    }
};

// Everything the running program holds, released by the exit handler.
struct Session {
    const shell::StartupCommandLine* commandLine = nullptr;
    shell::ExitHandler* exits = nullptr;
    ToolkitArguments toolkitArguments{"vantor"};  // outlives the application object
    std::unique_ptr<DesktopApplication> application;
    QtRequester* requester = nullptr;  // owned by the shell once installed
    std::unique_ptr<Splash> splash;
    std::unique_ptr<MainWindow> window;
    shell::ScreenMode screenMode;
    std::vector<int> addedFonts;

    void Step(const char* name) const {
        if (commandLine->traceStartup) std::fprintf(stderr, "startup: %s\n", name);
        if (splash) splash->Tick(QString::fromUtf8(name));
    }
};

bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Qt's own diagnostics (an unset XDG_RUNTIME_DIR, what the offscreen
// platform cannot do) are not the program's messages; only serious ones
// get through.
void QuietToolkitMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "vantor: %s\n", message.toLocal8Bit().constData());
}

// Step 2: the window system, the requester and the sound player.
int OpenToolkit(Session& s) {
    s.Step("window system");
    if (std::getenv("VANTOR_QT_MESSAGES") == nullptr) qInstallMessageHandler(QuietToolkitMessages);
    if (!DisplayAvailable()) {
        shell::ReportError(
            "Can't open a display: neither DISPLAY nor WAYLAND_DISPLAY is set (for a run without "
            "a screen, set QT_QPA_PLATFORM=offscreen)");
        return kFailed;
    }
    s.application = std::make_unique<DesktopApplication>(s.toolkitArguments.argc,
                                                         s.toolkitArguments.argv.data());
    // Numbers in files and texts are written and read with a decimal point
    // whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    DesktopApplication::setApplicationName(QStringLiteral("Vantor"));
    DesktopApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    DesktopApplication::setDesktopFileName(QStringLiteral("vantor"));
    s.exits->Register(shell::ExitResource::Toolkit, [&s] { s.application.reset(); });

    auto requester = std::make_unique<QtRequester>();
    s.requester = requester.get();
    shell::SetRequester(std::move(requester));
    s.exits->Register(shell::ExitResource::Requester, [&s] {
        s.requester = nullptr;
        shell::SetRequester(nullptr);
    });
    shell::SetSoundPlayer(MakeSoundPlayer());
    s.exits->Register(shell::ExitResource::Sounds, [] { shell::SetSoundPlayer(nullptr); });
    s.exits->Register(shell::ExitResource::DeferredDisposal, [] {
        // Windows that closed themselves and still wait for disposal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    return 0;
}

// How to make a data tree that is not there: the exact command for this
// program directory.
std::string DataTreeHint() {
    std::error_code error;
    if (std::filesystem::exists(shell::ProgPath("PROGDIR:Data/stars.data"), error)) return {};
    return "\n\nThe data tree has not been generated. Generate it with:\n  vantor-datagen --progdir \"" +
           shell::ProgramDirectory().string() + "\"";
}

int Report(const shell::DataFileError& error) {
    shell::ReportError(error.Message() + DataTreeHint());
    return kFailed;
}

// The low-memory handler's share of the star catalogue: its cached blocks,
// read again on demand.
std::size_t EmptyStarBlocks() {
    std::optional<catalog::StarFile>& stars = catalog::Catalogue().stars;
    if (!stars) return 0;
    const std::size_t loaded = stars->LoadedBlocks();
    stars->ReleaseBlocks();
    return loaded;
}

// Step 3: the fixed data that needs no window.
int LoadFixedData(Session& s) {
    s.Step("planetary series");
    s.exits->Register(shell::ExitResource::DataFiles, [] { solar::gSeries = {}; });
    if (auto error = solar::LoadPlanetSeriesFiles()) return Report(*error);
    s.Step("lunar series");
    if (auto error = solar::LoadLunarSeriesFile()) return Report(*error);
    s.Step("satellite data");
    if (auto error = solar::LoadSatelliteFiles()) return Report(*error);

    s.Step("low-memory handler");
    shell::InstallLowMemoryHandler();
    shell::AddCacheEmptier(catalog::FreeSurfaceMaps);
    s.exits->Register(shell::ExitResource::LowMemoryHandler, [] {
        shell::RemoveLowMemoryHandler();
        shell::RemoveCacheEmptiers();
        catalog::FreeSurfaceMaps();
    });
    s.Step("fixed matrices");
    astro::PrecessionB1950ToJ2000();
    return 0;
}

// Step 4: the window size.
void ChooseWindowSize(Session& s) {
    s.Step("window size");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const std::optional<std::string> stored = shell::GetEnvironmentVariable(shell::kEnvScreenmode);
    const shell::ScreenModeChoice choice =
        shell::ChooseScreenMode(stored, free.width(), free.height(), [&] {
            return AskScreenMode(shell::DefaultScreenMode(free.width(), free.height()),
                                 free.width(), free.height(), nullptr);
        });
    s.screenMode = choice.mode;
    if (choice.store &&
        !shell::SetEnvironmentVariable(shell::kEnvScreenmode, shell::FormatScreenMode(choice.mode)))
        shell::ReportDosError();
}

// Step 12: fonts kept in the program directory join the system's.
int AddProgramFonts(Session& s) {
    s.Step("program fonts");
    const QString directory = QString::fromStdString(shell::ProgPath("PROGDIR:Fonts").string());
    QDir fonts(directory);
    if (!fonts.exists()) return 0;  // the system's fonts serve
    if (!fonts.isReadable()) {
        shell::ReportError(shell::CatalogueText(shell::kMsgCannotAddFontDirectory) + " (" +
                           directory.toStdString() + ")");
        return kFailed;
    }
    for (const QString& name : fonts.entryList({"*.ttf", "*.otf", "*.pfb", "*.ttc"}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(name));
        if (id >= 0) s.addedFonts.push_back(id);
    }
    s.exits->Register(shell::ExitResource::Fonts, [&s] {
        for (int id : s.addedFonts) QFontDatabase::removeApplicationFont(id);
        s.addedFonts.clear();
    });
    return 0;
}

// Step 14: the message catalogue.
int OpenCatalogue(Session& s) {
    s.Step("message catalogue");
    const shell::CatalogueStatus status = shell::OpenMessageCatalogue();
    if (!status) {
        // Without a catalogue there is no translated text to show; the
        // reason names the file instead.
        shell::ReportError(status.message);
        return kFailed;
    }
    s.exits->Register(shell::ExitResource::MessageCatalogue,
                      [] { shell::CloseMessageCatalogue(); });
    return 0;
}

// Step 20: the chart fonts must be there.
int CheckChartFonts(Session& s) {
    s.Step("chart fonts");
    const QStringList families = QFontDatabase::families();
    for (const ChartFont& font : kChartFonts) {
        if (!families.contains(QString::fromLatin1(font.family))) {
            shell::ReportFontError(font.family, font.size);
            return kFailed;
        }
    }
    return 0;
}

// Step 21: the catalogues, in their fixed order.
int LoadCatalogues(Session& s) {
    s.Step("catalogues");
    s.exits->Register(shell::ExitResource::DataFiles, [] { catalog::ReleaseCatalogueFiles(); });
    if (auto error = catalog::LoadCatalogueFiles()) return Report(*error);
    // The orbit database is the user's: an unreadable file there leaves the
    // chart without minor bodies rather than the program unable to start.
    if (const std::string error = minor::LoadOrbitDatabase(); !error.empty()) {
        std::fprintf(stderr, "vantor: orbit database not loaded: %s\n", error.c_str());
    }
    shell::AddCacheEmptier(EmptyStarBlocks);
    // The meteor showers after the catalogues; none at all is an empty list.
    events::LoadMeteorShowers();
    return 0;
}

// Step 22: the main window, with the switches of the environment variables.
void BuildMainWindow(Session& s) {
    s.Step("main window");
    s.window = std::make_unique<MainWindow>();
    s.requester->SetMainWindow(s.window.get());
    s.exits->Register(shell::ExitResource::Windows, [&s] {
        if (s.requester) s.requester->SetMainWindow(nullptr);
        s.window.reset();
    });
    const auto on = [](std::string_view name) {
        return shell::GetEnvironmentNumber(name).value_or(0) != 0;
    };
    gWindowSwitches = {on(shell::kEnvToolbar), on(shell::kEnvScreenbar), on(shell::kEnvBackdrop),
                       on(shell::kEnvMouseCoords)};
}

// Step 24: the observer's clock in the computer's zone, at the present moment.
void SetClockFromLocale(Session& s) {
    s.Step("time zone");
    gMainTime.SetZone(shell::LocalTimeZoneHours());
    gMainTime.SetNow();
    ResetObserverToDefaultPlace();
}

// Saves go through a temporary file beside their target; one that a killed
// save left behind is removed before the files are read.
void RemoveInterruptedSaves() {
    if (const std::filesystem::path project = DefaultProjectPath(); !project.empty())
        shell::RemoveStaleTemporaries(project);
    for (std::string_view name : {shell::kEnvScreenmode, shell::kEnvToolbar, shell::kEnvScreenbar,
                                  shell::kEnvBackdrop, shell::kEnvMouseCoords}) {
        if (const auto path = shell::EnvironmentVariablePath(name))
            shell::RemoveStaleTemporaries(*path);
    }
    shell::RemoveStaleTemporaries(shell::ProgPath("PROGDIR:User/placeV54.data"));
}

// Step 26: the project named on the command line, else the saved state.
void LoadStartProject(Session& s) {
    s.Step("start project");
    RemoveInterruptedSaves();
    const shell::StartupOptions& options = s.commandLine->options;
    if (!options.projectName.empty()) {
        // A name that does not exist is passed over silently.
        s.window->LoadProject(options.projectName, true);
    } else if (!options.noStartupProject) {
        const std::filesystem::path file = DefaultProjectPath();
        if (!file.empty()) s.window->LoadProject(file, true, true);
    }
    s.window->StateChanged();
    s.window->MarkStartingState();
}

// Termination requests (SIGTERM, SIGINT, SIGHUP) close the main window as
// its Quit does, so that the state is saved; the handler only writes a byte
// into a pipe that the event loop watches.
int gSignalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

void CloseOnTerminationSignals(Session& s) {
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // Ctrl+C then just ends
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, s.window.get());
    QObject::connect(notifier, &QSocketNotifier::activated, s.window.get(), [&s] {
        char bytes[16];
        while (::read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        s.window->CloseWithoutAsking();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    s.exits->Register(shell::ExitResource::Windows, [] {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    });
}

// Step 27: one chart position per catalogue star; a smaller cache when the
// memory is not there, so that at least the brightest stars can be picked.
int AllocateStarPositionCache(Session& s) {
    s.Step("star position cache");
    s.exits->Register(shell::ExitResource::Caches, [] { chart::gPositions = {}; });
    try {
        chart::gPositions.ResetStars(catalog::StarCount());
        return 0;
    } catch (const std::bad_alloc&) {
    }
    try {
        chart::gPositions.starLimit = kReducedStarPositions;
        chart::gPositions.ResetStars(catalog::StarCount());
    } catch (const std::bad_alloc&) {
        shell::ReportMemoryError();
        return kFailed;
    }
    shell::PlaySound(shell::kCueWarning);
    shell::ReportError(shell::CatalogueText(shell::kMsgStarCacheReduced));
    return 0;
}

int RunStartup(Session& s) {
    if (int status = OpenToolkit(s)) return status;
    if (int status = LoadFixedData(s)) return status;
    ChooseWindowSize(s);

    s.splash = std::make_unique<Splash>();
    s.exits->Register(shell::ExitResource::Splash, [&s] { s.splash.reset(); });
    s.Step("start cue");
    shell::PlaySound(shell::kCueStartupBegins);

    if (int status = AddProgramFonts(s)) return status;
    s.Step("locale");  // the window system has opened the user's locale
    if (int status = OpenCatalogue(s)) return status;
    if (int status = CheckChartFonts(s)) return status;
    if (int status = LoadCatalogues(s)) return status;

    BuildMainWindow(s);
    CloseOnTerminationSignals(s);
    SetClockFromLocale(s);
    s.window->ApplyWindowSwitches(gWindowSwitches);

    s.exits->Release(shell::ExitResource::Splash);
    s.Step("show window");
    s.window->ApplyScreenMode(s.screenMode);
    s.window->show();
    s.window->Chart()->setFocus();

    LoadStartProject(s);
    if (int status = AllocateStarPositionCache(s)) return status;

    s.Step("event loop");
    shell::PlaySound(shell::kCueStartupFinished);
    if (const auto ms = s.commandLine->quitAfterMilliseconds) {
        QTimer::singleShot(*ms, s.window.get(), [&s] { s.window->CloseWithoutAsking(); });
    }
    const int status = DesktopApplication::exec();
    return DesktopApplication::OutOfMemory() ? kFailed : status;
}

}  // namespace

int RunDesktop(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const shell::StartupCommandLineResult parsed = shell::ParseStartupCommandLine(args);
    if (!parsed) {
        std::fprintf(stderr, "vantor: %s\n", parsed.fault.c_str());
        return shell::kExitCommandLineError;
    }
    const shell::StartupCommandLine& line = *parsed.commandLine;
    if (line.help) {
        std::cout << shell::StartupUsage();
        return 0;
    }
    if (line.version) {
        std::cout << "vantor " << kVersion << '\n';
        return 0;
    }

    // Step 1: from here on every exit goes through the exit handler.
    Session session;
    shell::ExitHandler exits;
    session.commandLine = &line;
    session.exits = &exits;
    if (line.traceStartup) {
        exits.SetObserver([](shell::ExitResource r) {
            const std::string_view name = shell::ExitResourceName(r);
            std::fprintf(stderr, "exit: %.*s\n", static_cast<int>(name.size()), name.data());
        });
    }
    shell::ResolveProgramDirectory(line.progdir);
    shell::SetSoundsMuted(line.options.noSounds);
    SetGenericFlagsOnly(line.options.noFlags);

    int status = 0;
    try {
        status = RunStartup(session);
    } catch (const std::bad_alloc&) {
        shell::ReportMemoryError();
        status = kFailed;
    } catch (const std::exception& e) {
        shell::ReportError(std::string("Internal error: ") + e.what());
        status = kFailed;
    }
    exits.ReleaseAll();
    if (line.traceStartup) std::fprintf(stderr, "exit status %d\n", status);
    return status;
}

}  // namespace vantor::gui
