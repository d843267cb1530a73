// The surface maps (Data/Maps/*.map24) from the texture maps of Debian
// packages: Stellarium's planet and satellite textures, OpenUniverse's for
// bodies Stellarium lacks, and xplanet's maps of the Sun and of the Earth at
// night. Each is decoded with Qt's image readers, scaled to at most
// 1024 × 512 (smooth scaling) and written as width, height and depth 24
// (big-endian 16-bit words) followed by the RGB pixels, north row first,
// every row starting at longitude −180° as the sources do. Bodies without a
// source stay without a map.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/surface_maps.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

constexpr int kLargestWidth = 1024;
constexpr int kLargestHeight = 512;

struct MapSource {
    std::string_view name;     // map name
    std::string_view package;  // pinned source
    std::string_view file;     // below the package's tree
};

constexpr std::string_view kStellarium = "usr/share/stellarium/textures/";
constexpr std::string_view kOpenUniverse = "usr/share/openuniverse/textures/";
constexpr std::string_view kXplanet = "usr/share/xplanet/images/";

std::vector<MapSource> Sources() {
    std::vector<MapSource> list;
    const auto stellarium = [&](std::string_view name, std::string_view file) {
        list.push_back({name, "stellarium-data", file});
    };
    list.push_back({"Sun", "xplanet-images", "sun.jpg"});
    stellarium("Mercury", "mercury.png");
    stellarium("Venus", "venus.png");
    stellarium("Earth", "earth_cmap.png");
    stellarium("Mars", "mars.png");
    stellarium("Jupiter", "jupiter.png");
    stellarium("Saturn", "saturn.png");
    stellarium("Uranus", "uranus.png");
    stellarium("Neptune", "neptune.png");
    stellarium("Pluto", "pluto.png");
    stellarium("Moon", "moon_4k.jpg");
    for (std::string_view n :
         {"Phobos",    "Deimos",  "Io",         "Europa",     "Callisto", "Amalthea", "Mimas",
          "Enceladus", "Tethys",  "Dione",      "Rhea",       "Titan",    "Hyperion", "Iapetus",
          "Phoebe",    "Janus",   "Epimetheus", "Prometheus", "Ariel",    "Umbriel",  "Titania",
          "Oberon",    "Miranda", "Bianca",     "Triton",     "Nereid",   "Proteus",  "Charon"}) {
        list.push_back({n, "stellarium-data", ""});
    }
    stellarium("Ganymed", "ganymede.png");
    list.push_back({"Earth_Night", "xplanet-images", "night.jpg"});
    return list;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<uint8_t> MapBytes(const QImage& source) {
    QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (image.width() > kLargestWidth || image.height() > kLargestHeight) {
        image = image.scaled(kLargestWidth, kLargestHeight, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    BigEndianWriter out;
    out.U16(uint16_t(image.width()));
    out.U16(uint16_t(image.height()));
    out.U16(24);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        out.Bytes(std::span<const uint8_t>(row, size_t(image.width()) * 3));
    }
    return out.Data();
}

void RunMaps(const GenerationContext& context) {
    const auto directory = context.Data() / "Maps";
    std::filesystem::create_directories(directory);
    int written = 0;
    for (const MapSource& s : Sources()) {
        std::string file(s.file);
        std::string_view folder = s.package == "stellarium-data"  ? kStellarium
                                  : s.package == "xplanet-images" ? kXplanet
                                                                  : kOpenUniverse;
        if (file.empty()) file = Lower(s.name) + ".png";
        const auto path = FetchSource(Source(s.package)) / std::string(folder) / file;
        QImage image;
        if (!image.load(QString::fromStdString(path.string())) || image.isNull())
            throw DatagenError("cannot decode " + path.string());
        const auto bytes = MapBytes(image);
        WriteFileAtomically(directory / (std::string(s.name) + ".map24"), bytes);
        context.report << "Maps/" << s.name << ".map24: " << ((bytes[0] << 8) | bytes[1]) << " × "
                       << ((bytes[2] << 8) | bytes[3]) << " from " << s.package << " " << file
                       << " (" << image.width() << " × " << image.height() << ")\n";
        ++written;
    }
    context.report << "Maps: " << written << " of " << catalog::kSurfaceMapSlots
                   << " bodies have a map\n";
}

}  // namespace

extern const Stage kMapsStage{"maps",
                              "1",
                              {"stellarium-data", "xplanet-images"},
                              {"Maps/Sun.map24", "Maps/Moon.map24", "Maps/Jupiter.map24"},
                              RunMaps};

}  // namespace vantor::datagen
