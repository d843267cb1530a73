// The asteroid catalogue installation at full size: 1.4 million lines of the
// asteroid orbit file (kstars-data's 7,098 bodies repeated with new numbers,
// gzip-compressed like the published astorb.dat.gz), downloaded from a
// server on the loopback interface and converted into the orbit files.
// Measured side by side with the floor `zcat FILE | wc -l`, which only
// decompresses and counts lines; the figure of merit is install / floor,
// in wall-clock time (ratio) and, steadier on a shared machine, in
// processor time (cpu_ratio).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "minor/install.h"
#include "support/http_server.h"
#include "tools/datagen/minor_bodies.h"
#include "tools/datagen/sources.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLines = 1'400'000;

// A scratch directory for the fixture and the orbit files, removed at exit.
struct ScratchDirectory {
    fs::path path = fs::temp_directory_path() / ("vantor-minor-bench-" + std::to_string(getpid()));
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& BenchDirectory() {
    static const ScratchDirectory dir;
    return dir.path;
}

// Writes the fixture once per run.
const fs::path& Fixture() {
    static const fs::path path = [] {
        fs::create_directories(BenchDirectory());
        const auto kstars = vantor::datagen::FetchSource(vantor::datagen::Source("kstars-data"));
        const std::vector<std::string> lines =
            vantor::datagen::AsteroidOrbitLines(vantor::datagen::ReadKstarsAsteroids(kstars));
        const fs::path file = BenchDirectory() / "astorb.dat.gz";
        gzFile out = gzopen(file.c_str(), "wb6");
        for (std::size_t i = 0; i < kLines; ++i) {
            std::string line = lines[i % lines.size()];
            // New numbers while they fit the six columns, then unnumbered.
            char number[8] = "      ";
            if (i < 999'999) std::snprintf(number, sizeof number, "%6zu", i + 1);
            line.replace(0, 6, number);
            line += '\n';
            gzwrite(out, line.data(), static_cast<unsigned>(line.size()));
        }
        gzclose(out);
        return file;
    }();
    return path;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Processor seconds of this process (all its threads, the local server's
// among them) and of its finished children.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}
double ChildrenSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The floor's wall-clock seconds, and the processor seconds of zcat and wc
// (and the shell between them) in `cpu`.
double ZcatFloor(const fs::path& file, double& cpu) {
    const double childrenBefore = ChildrenSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::string command = "zcat '" + file.string() + "' | wc -l > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    cpu = ChildrenSeconds() - childrenBefore;
    return Seconds(start);
}

// One iteration: the floor, then the whole installation over HTTP. The
// iteration's time is the installation's.
void BM_InstallAsteroidsOverHttp(benchmark::State& state) {
    const fs::path& fixture = Fixture();
    vantor::test::LocalHttpServer server([&](const std::string&) {
        vantor::test::LocalHttpServer::Response r;
        r.file = fixture;
        return r;
    });
    const fs::path orbits = BenchDirectory() / "Orbits";
    double floor = 0, install = 0, floorCpu = 0, installCpu = 0;
    for (auto _ : state) {
        floor = ZcatFloor(fixture, floorCpu);
        const double cpuStart = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto report = vantor::minor::InstallAsteroidCatalogue(
            {std::nullopt, server.Url("/astorb.dat.gz")}, orbits, BenchDirectory());
        install = Seconds(start);
        installCpu = ProcessSeconds() - cpuStart;
        if (!report.completed || report.installed != kLines) {
            state.SkipWithError(("installation failed: " + report.error).c_str());
            break;
        }
        state.SetIterationTime(install);
    }
    state.counters["zcat_wc_s"] = floor;
    state.counters["install_s"] = install;
    state.counters["ratio"] = install / floor;
    state.counters["cpu_ratio"] = installCpu / floorCpu;
    state.counters["archive_MB"] = fs::file_size(fixture) / 1e6;
}
BENCHMARK(BM_InstallAsteroidsOverHttp)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The conversion alone from the local file, beside the same floor.
void BM_ConvertAsteroidFile(benchmark::State& state) {
    const fs::path& fixture = Fixture();
    const fs::path orbits = BenchDirectory() / "Orbits";
    double floor = 0, convert = 0, floorCpu = 0, convertCpu = 0;
    for (auto _ : state) {
        floor = ZcatFloor(fixture, floorCpu);
        const double cpuStart = ProcessSeconds();
        const auto start = std::chrono::steady_clock::now();
        const auto report = vantor::minor::ConvertAsteroidCatalogue(fixture, orbits);
        convert = Seconds(start);
        convertCpu = ProcessSeconds() - cpuStart;
        if (!report.completed) {
            state.SkipWithError(("conversion failed: " + report.error).c_str());
            break;
        }
        state.SetIterationTime(convert);
    }
    state.counters["zcat_wc_s"] = floor;
    state.counters["convert_s"] = convert;
    state.counters["ratio"] = convert / floor;
    state.counters["cpu_ratio"] = convertCpu / floorCpu;
}
BENCHMARK(BM_ConvertAsteroidFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
