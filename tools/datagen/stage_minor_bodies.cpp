// The starting orbit database: kstars-data's asteroids and comets, written
// as the text lines of the public orbit files and converted by the same code
// that installs those files, into Data/Orbits.
#include <unistd.h>

#include <fstream>

#include "minor/asteroid_catalogue.h"
#include "minor/comet_elements.h"
#include "minor/orbit_database.h"
#include "tools/datagen/minor_bodies.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

namespace fs = std::filesystem;

// A scratch file for the text lines, removed with the object.
class ScratchText {
  public:
    // The file name is the given name plus the process id, for example ".astorb-start.dat.4321",
    // so two runs at once do not share a file. The stream is checked after close, so a failed
    // final write is caught too.
    ScratchText(const fs::path& dir, std::string_view name, const std::vector<std::string>& lines)
        : path_(dir / (std::string(name) + "." + std::to_string(getpid()))) {
        std::ofstream out(path_, std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
        out.close();
        if (!out) throw DatagenError("cannot write " + path_.string());
    }
    // The error_code form of remove does not throw, so the destructor stays quiet even when the
    // file is already gone.
    ~ScratchText() {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

void RunMinorBodies(const GenerationContext& context) {
    const fs::path kstars = FetchSource(Source("kstars-data"));
    const fs::path orbits = context.Data() / "Orbits";
    fs::create_directories(orbits);

    // leftOut counts the source entries for which no orbit line was made.
    const nlohmann::json sbdb = ReadKstarsAsteroids(kstars);
    const std::vector<std::string> lines = AsteroidOrbitLines(sbdb);
    const std::size_t leftOut = sbdb.at("data").size() - lines.size();
    // The scratch file lives until the function returns, long enough for the converter to read it,
    // and it is removed even when a later step throws.
    const ScratchText asteroids(context.Data(), ".astorb-start.dat", lines);
    const minor::InstallReport installed =
        minor::ConvertAsteroidCatalogue(asteroids.Path(), orbits);
    if (!installed.completed) throw DatagenError("asteroid conversion: " + installed.error);
    // Any skipped line fails the stage, and the first example shows what was wrong.
    if (installed.skipped > 0) {
        throw DatagenError("asteroid conversion skipped " + std::to_string(installed.skipped) +
                           " lines, first: " + installed.skippedExamples.front());
    }
    // The report names the last asteroid file, found from the number of files the conversion
    // wrote.
    context.report << "Orbits/asteroids_01.." << minor::AsteroidFileName(installed.files) << ": "
                   << installed.installed << " asteroids (" << leftOut
                   << " without complete elements left out)\n";

    // Comets go the same way: text lines in a scratch file, read back by the program's own comet
    // reader.
    const ScratchText comets(context.Data(), ".comets-start.txt",
                             CometElementLines(ReadKstarsComets(kstars)));
    const minor::CometImport imported = minor::ReadCometElements(comets.Path());
    if (!imported.Ok()) throw DatagenError("comet conversion: " + imported.error);
    if (imported.skipped > 0) {
        throw DatagenError("comet conversion skipped " + std::to_string(imported.skipped) +
                           " lines, first: " + imported.skippedExamples.front());
    }
    // An empty error string means the comet file was saved.
    if (std::string error = minor::SaveOrbitFile(orbits / "comets.data", imported.records);
        !error.empty()) {
        throw DatagenError(error);
    }
    context.report << "Orbits/comets.data: " << imported.records.size() << " comets\n";
}

}  // namespace

// The stage's name, a second string, its source, three of the files it writes and its run
// function.
extern const Stage kMinorBodiesStage{
    "minorbodies",
    "1",
    {"kstars-data"},
    {"Orbits/asteroids_01.data", "Orbits/asteroids_02.data", "Orbits/comets.data"},
    RunMinorBodies};

}  // namespace vantor::datagen
