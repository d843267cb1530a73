/*
 * Wraps the Swiss Ephemeris library. InstalledSwissEphemeris checks the Debian data packages and
 * their files, and sets the library's file path through OpenOnce. SwissHeliocentric gives
 * heliocentric J2000 equatorial rectangular positions, and yields nothing whenever the library did
 * not compute from its own files. SwissCoverage scans a range for the longest span that computes.
 */
#include "tools/datagen/swiss_ephemeris.h"

#include <swephexp.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

constexpr const char* kEphemerisDirectory = "/usr/share/libswe/ephe";

// Runs dpkg-query through popen with stderr discarded, and returns at most 127 bytes of its
// output. An empty result means popen failed or the package reported no version.
std::string InstalledVersion(const char* package) {
    const std::string command =
        std::string("dpkg-query -W -f='${Version}' ") + package + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::array<char, 128> buffer{};
    const size_t n = std::fread(buffer.data(), 1, buffer.size() - 1, pipe.get());
    return std::string(buffer.data(), n);
}

// The path is set once per process: the directory and its sat subdirectory, separated by a colon.
void OpenOnce() {
    static bool opened = false;
    if (opened) return;
    const std::string path =
        std::string(kEphemerisDirectory) + ":" + std::string(kEphemerisDirectory) + "/sat";
    swe_set_ephe_path(path.c_str());
    opened = true;
}

}  // namespace

SwissEphemerisFiles InstalledSwissEphemeris() {
    SwissEphemerisFiles files{kEphemerisDirectory, {}};
    const std::string basic = InstalledVersion("swe-basic-data");
    const std::string sat = InstalledVersion("swe-sat-data");
    if (basic.empty() || !std::filesystem::exists(files.directory / "sepl_18.se1"))
        throw DatagenError("the satellite stage needs Debian swe-basic-data (scripts/setup-deps)");
    if (sat.empty() || !std::filesystem::exists(files.directory / "sat"))
        throw DatagenError("the satellite stage needs Debian swe-sat-data (scripts/setup-deps)");
    files.versions = "swe-basic-data " + basic + ", swe-sat-data " + sat;
    OpenOnce();
    return files;
}

std::optional<astro::Vector3> SwissHeliocentric(int body, double julianDayTT) {
    OpenOnce();
    constexpr int kFlags = SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_XYZ | SEFLG_J2000 | SEFLG_TRUEPOS |
                           SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_EQUATORIAL;
    double x[6];
    char error[AS_MAXCH] = "";
    // swe_calc returns the flags it actually used, or a negative value on error; error receives
    // any message, including warnings.
    const int flags = swe_calc(julianDayTT, body, kFlags, x, error);
    // A fallback to another ephemeris (or any warning) means the files do
    // not cover the instant.
    if (flags < 0 || error[0] != '\0' || (flags & SEFLG_SWIEPH) == 0) return std::nullopt;
    // Only x[0] to x[2], the position, are kept; the speeds in x[3] to x[5] are ignored.
    return astro::Vector3{x[0], x[1], x[2]};
}

DaySpan SwissCoverage(int body, double from, double to) {
    // The longest run of instants a quarter of a day apart that all can be
    // computed: some files have damaged segments near their ends.
    constexpr double kStep = 0.25;
    // {0, -1} is an empty span, so any single computable instant (length 0) beats it.
    DaySpan best{0, -1}, run{0, -1};
    bool inRun = false;
    // jd and the 0.25 step are exactly representable at Julian-day magnitudes, so the steps do not
    // drift.
    for (double jd = from; jd <= to; jd += kStep) {
        if (SwissHeliocentric(body, jd)) {
            if (!inRun) run.first = jd, inRun = true;
            run.last = jd;
        } else {
            inRun = false;
        }
        // best is checked on every step while the run grows; an equal later run does not replace
        // an earlier one.
        if (run.last - run.first > best.last - best.first) best = run;
    }
    // A span of a single instant, or no span at all, counts as no coverage.
    if (best.last <= best.first) throw DatagenError("no coverage of body " + std::to_string(body));
    // Whole days at .5, one day inside the run at each end.
    return {std::ceil(best.first - 0.5) + 1.5, std::floor(best.last - 0.5) - 0.5};
}

}  // namespace vantor::datagen
