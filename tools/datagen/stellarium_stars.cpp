/*
 * Decodes Stellarium ZoneArray star files. The header gives the record type, the subdivision level
 * and the magnitude scaling. GeodesicZones rebuilds the zone triangles from a subdivided
 * icosahedron, FrameOf gives each zone a tangent frame, and PositionScale converts the stored
 * integer offsets into tangent-plane coordinates. Records follow zone by zone, in the order of the
 * count table. Each record yields a direction, magnitude and colour, and its proper motion is
 * solved back by InvertZoneProperMotion.
 */
#include "tools/datagen/stellarium_stars.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

constexpr uint32_t kZoneArrayMagic = 0x835f040a;
constexpr int kHeaderWords = 8;
constexpr size_t kStar1Size = 28;  // Hipparcos-level record
constexpr size_t kStar2Size = 10;  // Tycho-level record, one 80-bit field
// The largest offset each record type can hold: a signed 32-bit field for type 0, and a signed
// 20-bit field, 524287, for type 1.
constexpr double kStar1MaxPosition = 2147483647.0;
constexpr double kStar2MaxPosition = (1 << 19) - 1;

// The twelve corners of the icosahedron and its twenty faces, in the order
// that numbers the zones of the star files.
std::array<Vec3, 12> IcosahedronCorners() {
    const double g = 0.5 * (1.0 + std::sqrt(5.0));
    // With g the golden ratio, b and a make (a, b, 0) a unit vector, since a^2 + b^2 = b^2 (g^2 +
    // 1) = 1. Every corner therefore lies on the unit sphere.
    const double b = 1.0 / std::sqrt(1.0 + g * g);
    const double a = b * g;
    return {{{a, -b, 0},
             {a, b, 0},
             {-a, b, 0},
             {-a, -b, 0},
             {0, a, -b},
             {0, a, b},
             {0, -a, b},
             {0, -a, -b},
             {-b, 0, a},
             {b, 0, a},
             {b, 0, -a},
             {-b, 0, -a}}};
}
constexpr int kIcosahedronFaces[20][3] = {
    {1, 0, 10}, {0, 1, 9},   {0, 9, 6},  {9, 8, 6},  {0, 7, 10}, {6, 7, 0},   {7, 6, 3},
    {6, 8, 3},  {11, 10, 7}, {7, 3, 11}, {3, 2, 11}, {2, 3, 8},  {10, 11, 4}, {2, 4, 11},
    {5, 4, 2},  {2, 8, 5},   {4, 1, 10}, {4, 5, 1},  {5, 9, 1},  {8, 9, 5}};

// Children are numbered index * 4 + k, so at level L face i owns zones i * 4^L to (i + 1) * 4^L -
// 1; at level 1, face 2 owns zones 8 to 11. The child order must match the files' zone numbering.
void Subdivide(int level, int target, size_t index, const Vec3& c0, const Vec3& c1, const Vec3& c2,
               std::vector<ZoneTriangle>& zones) {
    if (level == target) {
        zones[index] = {c0, c1, c2};
        return;
    }
    // Edge midpoints are pushed back onto the sphere; e0 lies opposite c0, e1 opposite c1 and e2
    // opposite c2.
    const Vec3 e0 = (c1 + c2).Normalized();
    const Vec3 e1 = (c2 + c0).Normalized();
    const Vec3 e2 = (c0 + c1).Normalized();
    Subdivide(level + 1, target, index * 4 + 0, c0, e2, e1, zones);
    Subdivide(level + 1, target, index * 4 + 1, e2, c1, e0, zones);
    Subdivide(level + 1, target, index * 4 + 2, e1, e0, c2, zones);
    Subdivide(level + 1, target, index * 4 + 3, e0, e1, e2, zones);
}

// A zone's tangent-plane frame: its centre, and the unit axes pointing east
// and north there.
struct ZoneFrame {
    Vec3 centre, axis0, axis1;
};

ZoneFrame FrameOf(const ZoneTriangle& t) {
    ZoneFrame f;
    f.centre = (t.c0 + t.c1 + t.c2).Normalized();
    // The cross product of the z axis with the centre points east, and centre × east points north.
    // Both are unit vectors because the centre is.
    f.axis0 = Vec3{0, 0, 1}.Cross(f.centre).Normalized();
    f.axis1 = f.centre.Cross(f.axis0);
    return f;
}

// The largest tangent-plane coordinate any zone corner reaches: the stored
// integer offsets are fractions of it.
double PositionScale(std::span<const ZoneTriangle> zones, std::span<const ZoneFrame> frames) {
    double scale = 0;
    for (size_t z = 0; z < zones.size(); ++z) {
        for (const Vec3& c : {zones[z].c0, zones[z].c1, zones[z].c2}) {
            // Since the centre is orthogonal to both axes, mu0 and mu1 are the corner's own
            // components along them.
            const double mu0 = (c - frames[z].centre).Dot(frames[z].axis0);
            const double mu1 = (c - frames[z].centre).Dot(frames[z].axis1);
            // sqrt(1 - mu0^2 - mu1^2) is the component along the centre, so mu * f is the gnomonic
            // tangent-plane coordinate. The maximum over all corners of all zones is the scale.
            const double f = 1.0 / std::sqrt(1.0 - mu0 * mu0 - mu1 * mu1);
            scale = std::max({scale, std::fabs(mu0) * f, std::fabs(mu1) * f});
        }
    }
    return scale;
}

uint32_t LittleU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t LittleI32(const uint8_t* p) {
    return static_cast<int32_t>(LittleU32(p));
}

// Keeps the low bits and flips the sign bit before subtracting it. With bits 14, 0x3FFF becomes
// 0x1FFF - 0x2000 = -1, and 0x1FFF stays 8191.
int64_t SignExtend(uint64_t value, int bits) {
    const uint64_t sign = uint64_t{1} << (bits - 1);
    value &= (uint64_t{1} << bits) - 1;
    return static_cast<int64_t>((value ^ sign)) - static_cast<int64_t>(sign);
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DatagenError("cannot open " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<ZoneTriangle> GeodesicZones(int level) {
    const auto corners = IcosahedronCorners();
    // 20 faces times 4^level zones: level 7 gives 327680.
    std::vector<ZoneTriangle> zones(size_t{20} << (2 * level));
    for (size_t i = 0; i < 20; ++i) {
        const auto& f = kIcosahedronFaces[i];
        Subdivide(0, level, i, corners[f[0]], corners[f[1]], corners[f[2]], zones);
    }
    return zones;
}

void InvertZoneProperMotion(double mu0, double mu1, double dx0, double dx1, double& pmRaCosDec,
                            double& pmDec) {
    const double d = 1.0 - mu0 * mu0 - mu1 * mu1;
    // Multiplying by sqrt(d) * d and dividing by 10 gives the right-hand side pm * d + mu * h in
    // mas/yr.
    const double r0 = std::sqrt(d) * d * dx0 / 10.0;
    const double r1 = std::sqrt(d) * d * dx1 / 10.0;
    const double a = d + mu0 * mu0, b = mu0 * mu1, c = d + mu1 * mu1;
    // The system is [[d + mu0^2, mu0 mu1], [mu0 mu1, d + mu1^2]], and its determinant simplifies
    // to d, which is positive inside the zone. At the zone centre the matrix is the identity, so
    // dx0 = 123 gives 12.3 mas/yr.
    const double det = a * c - b * b;
    pmRaCosDec = (c * r0 - b * r1) / det;
    pmDec = (a * r1 - b * r0) / det;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Dropping '\r' makes files with CRLF line ends read the same as LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<StellariumStar> ReadStellariumStarFile(const std::filesystem::path& file,
                                                   std::span<const std::string> spectralTypes) {
    const std::vector<uint8_t> bytes = ReadWholeFile(file);
    const std::string name = file.filename().string();
    if (bytes.size() < kHeaderWords * 4) throw DatagenError(name + ": no header");
    uint32_t header[kHeaderWords];
    for (int i = 0; i < kHeaderWords; ++i) header[i] = LittleU32(&bytes[4 * i]);
    if (header[0] != kZoneArrayMagic) throw DatagenError(name + ": not a star zone file");
    const uint32_t type = header[1];
    // Header words: 0 the magic, 1 the record type, 4 the level, 5 the signed minimum magnitude, 6
    // the range, 7 the step count. Words 2 and 3 are not read.
    const int level = static_cast<int>(header[4]);
    const double magMin = static_cast<int32_t>(header[5]);
    const double magRange = header[6], magSteps = header[7];
    if (type > 1) throw DatagenError(name + ": unsupported record type " + std::to_string(type));
    // The level cap bounds the zone count, and a zero step count would make every magnitude divide
    // by zero.
    if (level < 0 || level > 7 || magSteps == 0) throw DatagenError(name + ": bad header");

    const auto zones = GeodesicZones(level);
    std::vector<ZoneFrame> frames;
    frames.reserve(zones.size());
    for (const auto& t : zones) frames.push_back(FrameOf(t));
    const double scale =
        PositionScale(zones, frames) / (type == 0 ? kStar1MaxPosition : kStar2MaxPosition);
    const size_t recordSize = type == 0 ? kStar1Size : kStar2Size;

    size_t offset = kHeaderWords * 4;
    if (bytes.size() < offset + 4 * zones.size()) throw DatagenError(name + ": short zone table");
    std::vector<uint32_t> counts(zones.size());
    size_t total = 0;
    for (size_t z = 0; z < zones.size(); ++z, offset += 4) {
        counts[z] = LittleU32(&bytes[offset]);
        total += counts[z];
    }
    // The file must end exactly after the counted records, so each record offset below stays
    // inside the bytes.
    if (bytes.size() != offset + total * recordSize) {
        throw DatagenError(name + ": size does not match its zone table");
    }

    std::vector<StellariumStar> stars;
    stars.reserve(total);
    for (size_t z = 0; z < zones.size(); ++z) {
        const ZoneFrame& f = frames[z];
        for (uint32_t n = 0; n < counts[z]; ++n, offset += recordSize) {
            const uint8_t* r = &bytes[offset];
            StellariumStar s;
            double x0, x1, dx0, dx1;
            unsigned magIndex, colour;
            if (type == 0) {
                // Type 0 layout: a 24-bit HIP number in bytes 0 to 2 (byte 3 is not read), x0 at
                // 4, x1 at 8, colour at 12, magnitude index at 13, spectral index at 14, dx0 at
                // 16, dx1 at 20, and parallax in hundredths of a mas at 24.
                s.hip = static_cast<int>(r[0] | r[1] << 8 | r[2] << 16);
                x0 = LittleI32(r + 4);
                x1 = LittleI32(r + 8);
                colour = r[12];
                magIndex = r[13];
                const unsigned spectral = r[14] | r[15] << 8;
                dx0 = LittleI32(r + 16);
                dx1 = LittleI32(r + 20);
                s.parallaxMas = LittleI32(r + 24) / 100.0;
                // Index 0 and out-of-range indices leave the spectral type empty.
                if (spectral > 0 && spectral < spectralTypes.size()) {
                    s.spectralType = spectralTypes[spectral];
                }
            } else {
                // Type 1 is an 80-bit little-endian field: x0 in bits 0 to 19, x1 in 20 to 39, dx0
                // in 40 to 53, dx1 in 54 to 67 (ten low bits plus four from high), colour in 68 to
                // 74 and the magnitude index in 75 to 79. Its HIP number and parallax stay 0.
                uint64_t low = 0;
                for (int i = 7; i >= 0; --i) low = low << 8 | r[i];
                const uint64_t high = r[8] | r[9] << 8;  // bits 64..79
                x0 = static_cast<double>(SignExtend(low, 20));
                x1 = static_cast<double>(SignExtend(low >> 20, 20));
                dx0 = static_cast<double>(SignExtend(low >> 40, 14));
                dx1 = static_cast<double>(SignExtend((low >> 54) | high << 10, 14));
                colour = static_cast<unsigned>((high >> 4) & 0x7f);
                magIndex = static_cast<unsigned>((high >> 11) & 0x1f);
            }
            // Inverse gnomonic projection: the tangent-plane point is normalised back onto the
            // sphere.
            s.direction = (f.centre + f.axis0 * (x0 * scale) + f.axis1 * (x1 * scale)).Normalized();
            // For example, magMin -2000, range 10000, 256 steps and index 128 give (-2000 + 5000)
            // / 1000 = 3.0.
            s.magnitude = (magMin + magIndex * magRange / magSteps) / 1000.0;
            // Colour code 0 maps to -0.5 and 127 to 3.5.
            s.colourIndex = colour * 4.0 / 127.0 - 0.5;
            // mu is recomputed from the decoded direction, which is what the proper-motion
            // equation needs.
            const double mu0 = (s.direction - f.centre).Dot(f.axis0);
            const double mu1 = (s.direction - f.centre).Dot(f.axis1);
            InvertZoneProperMotion(mu0, mu1, dx0, dx1, s.pmRaCosDec, s.pmDec);
            stars.push_back(std::move(s));
        }
    }
    return stars;
}

}  // namespace vantor::datagen
