#include "tools/datagen/constellation_figures.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "catalog/constellation_figures.h"
#include "catalog/constellation_names.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sources.h"

namespace vantor::datagen {
namespace {

// Figure vertices are stored as 16-bit star numbers.
constexpr catalog::StarNumber kLargestFigureStar = 65535;
// A figure star that has no Hipparcos number is found by its position.
constexpr double kPositionMatchRadius = 30.0 * kArcsecond;
// Figure stars that neither the cross-identifications nor the KStars star
// files know by their HD number: the fainter components of doubles that
// Hipparcos observed as one star. HD number -> HIP number of the pair.
constexpr std::pair<uint32_t, int> kDoubleStarComponents[] = {
    {98230, 55203},  // xi UMa B, with xi UMa A (HD 98231)
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DatagenError("cannot open " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Little32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// HD number -> J2000 direction from the KStars binary star files: a text
// header of 124 bytes, "SK", a version byte, the field descriptors, the
// trixel index and five bytes of limits, then 32-byte little-endian records
// starting with RA (hours x 1e6), Dec (degrees x 1e5), dRA, dDec, parallax
// and the HD number.
void ReadKStarsPositions(const std::filesystem::path& file, std::map<uint32_t, Vec3>& byHd) {
    const auto b = ReadBytes(file);
    if (b.size() < 129 || b[124] != 'S' || b[125] != 'K') {
        throw DatagenError(file.filename().string() + ": not a KStars star file");
    }
    const size_t fields = b[127] | b[128] << 8;
    size_t offset = 129 + 16 * fields;
    const size_t trixels = Little32(&b[offset]);
    offset += 4 + 12 * trixels + 5;
    if (offset > b.size() || (b.size() - offset) % 32 != 0) {
        throw DatagenError(file.filename().string() + ": unexpected layout");
    }
    for (; offset < b.size(); offset += 32) {
        const double ra = static_cast<int32_t>(Little32(&b[offset])) / 1e6 * 15.0 * kDegree;
        const double dec = static_cast<int32_t>(Little32(&b[offset + 4])) / 1e5 * kDegree;
        const uint32_t hd = Little32(&b[offset + 20]);
        if (hd != 0) byHd.emplace(hd, DirectionOf(ra, dec));
    }
}

// The constellation of a "# Name" line of clines.dat.
std::optional<int> ConstellationOfHeading(std::string name) {
    if (name == "LeoMinor") name = "Leo Minor";
    if (name.starts_with("Serpens")) name = "Serpens";
    const auto names = catalog::ConstellationLatinNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<int>(found - names.begin());
}

}  // namespace

std::vector<std::vector<uint32_t>> SplitIntoTrails(
    const std::vector<std::pair<uint32_t, uint32_t>>& edges) {
    // Adjacency in the order the edges come, for a repeatable result.
    std::vector<uint32_t> vertices;
    std::map<uint32_t, std::vector<std::pair<uint32_t, size_t>>>
        adjacent;  // vertex -> (other, edge)
    auto addEdge = [&](uint32_t a, uint32_t b, size_t id) {
        for (uint32_t v : {a, b}) {
            if (!adjacent.count(v)) vertices.push_back(v);
        }
        adjacent[a].push_back({b, id});
        adjacent[b].push_back({a, id});
    };
    for (size_t e = 0; e < edges.size(); ++e) addEdge(edges[e].first, edges[e].second, e);

    // Pair the odd vertices with virtual edges; cutting the Euler circuits of
    // the augmented graph at them leaves the fewest trails.
    std::vector<uint32_t> odd;
    for (uint32_t v : vertices) {
        if (adjacent[v].size() % 2) odd.push_back(v);
    }
    const size_t realEdges = edges.size();
    for (size_t i = 0; i + 1 < odd.size(); i += 2) addEdge(odd[i], odd[i + 1], realEdges + i / 2);
    const size_t allEdges = realEdges + odd.size() / 2;

    std::vector<bool> used(allEdges, false);
    std::map<uint32_t, size_t> next;  // per vertex: first adjacency entry not yet looked at
    std::vector<std::vector<uint32_t>> trails;
    auto circuitFrom = [&](uint32_t start) {
        // Hierholzer's algorithm; the circuit comes out as (vertex, edge used to reach it).
        std::vector<std::pair<uint32_t, long>> stack{{start, -1}}, circuit;
        while (!stack.empty()) {
            const uint32_t v = stack.back().first;
            auto& list = adjacent[v];
            size_t& n = next[v];
            while (n < list.size() && used[list[n].second]) ++n;
            if (n == list.size()) {
                circuit.push_back(stack.back());
                stack.pop_back();
            } else {
                used[list[n].second] = true;
                stack.push_back({list[n].first, static_cast<long>(list[n].second)});
            }
        }
        std::reverse(circuit.begin(), circuit.end());
        return circuit;
    };
    auto emitCircuit = [&](const std::vector<std::pair<uint32_t, long>>& circuit) {
        // Rotate so that the circuit starts just after a virtual edge, then
        // cut at every virtual edge.
        const size_t steps = circuit.size() - 1;  // edges in the circuit
        size_t first = 0;
        for (size_t i = 1; i <= steps; ++i) {
            if (circuit[i].second >= static_cast<long>(realEdges)) {
                first = i;
                break;
            }
        }
        std::vector<uint32_t> trail{circuit[first].first};
        for (size_t k = 1; k <= steps; ++k) {
            const size_t i = (first + k - 1) % steps + 1;
            const auto& [vertex, edge] = circuit[i];
            if (edge >= static_cast<long>(realEdges)) {
                if (trail.size() > 1) trails.push_back(trail);
                trail = {vertex};
            } else {
                trail.push_back(vertex);
            }
        }
        if (trail.size() > 1) trails.push_back(trail);
    };
    // Odd vertices first, so that each part with odd vertices starts at one.
    for (uint32_t v : odd) {
        const auto circuit = circuitFrom(v);
        if (circuit.size() > 1) emitCircuit(circuit);
    }
    for (uint32_t v : vertices) {
        const auto circuit = circuitFrom(v);
        if (circuit.size() > 1) emitCircuit(circuit);
    }
    return trails;
}

void WriteFigureFile(const GenerationContext& context, const StarCatalogue& catalogue,
                     const std::filesystem::path& kstarsRoot,
                     const std::filesystem::path& crossIds) {
    // HD -> HIP from the cross-identifications (tab separated: HIP, component,
    // SAO, HD, HR); the brightest of several stars with the same HD.
    std::map<uint32_t, catalog::StarNumber> starOfHd;
    {
        std::ifstream in(crossIds);
        if (!in) throw DatagenError("cannot open " + crossIds.string());
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> columns;
            std::istringstream fields(line);
            for (std::string f; std::getline(fields, f, '\t');) columns.push_back(f);
            if (columns.size() < 4 || columns[3].empty() || columns[0].empty()) continue;
            const auto star = catalogue.byHip.find(std::stoi(columns[0]));
            if (star == catalogue.byHip.end()) continue;
            auto [it, added] = starOfHd.emplace(std::stoul(columns[3]), star->second);
            if (!added) it->second = std::min(it->second, star->second);
        }
    }
    std::map<uint32_t, Vec3> positionOfHd;
    ReadKStarsPositions(kstarsRoot / "namedstars.dat", positionOfHd);
    ReadKStarsPositions(kstarsRoot / "unnamedstars.dat", positionOfHd);
    // Figure stars are bright: search the brightest part of the catalogue.
    const size_t brightCount = std::min<size_t>(catalogue.stars.size(), kLargestFigureStar);
    std::vector<Vec3> bright(brightCount);
    for (size_t n = 0; n < brightCount; ++n) bright[n] = catalogue.stars[n].direction;
    const SkyGrid brightGrid(bright, 2 * kPositionMatchRadius);

    size_t byPosition = 0;
    auto starOf = [&](uint32_t hd) -> catalog::StarNumber {
        if (const auto found = starOfHd.find(hd); found != starOfHd.end()) return found->second;
        for (const auto& [component, hip] : kDoubleStarComponents) {
            if (component != hd) continue;
            const auto star = catalogue.byHip.find(hip);
            if (star != catalogue.byHip.end()) return starOfHd[hd] = star->second;
        }
        const auto position = positionOfHd.find(hd);
        if (position == positionOfHd.end()) {
            throw DatagenError("figure star HD " + std::to_string(hd) + " has no position");
        }
        const long nearest = brightGrid.Nearest(position->second, kPositionMatchRadius);
        if (nearest < 0) {
            throw DatagenError("figure star HD " + std::to_string(hd) +
                               " matches no catalogue star");
        }
        ++byPosition;
        return starOfHd[hd] = static_cast<catalog::StarNumber>(nearest + 1);
    };

    // The western figures: "# Name" headings, then "M hd" (move) and
    // "D hd" (draw) lines, up to the next culture.
    std::map<int, std::vector<std::pair<uint32_t, uint32_t>>> edgesOf;
    std::map<int, std::set<std::pair<uint32_t, uint32_t>>> seen;
    {
        std::ifstream in(kstarsRoot / "clines.dat");
        if (!in) throw DatagenError("cannot open clines.dat");
        bool western = false;
        std::optional<int> constellation;
        catalog::StarNumber previous = 0;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.starts_with("C ")) {
                western = line == "C Western";
                continue;
            }
            if (!western) continue;
            if (line.starts_with("# ") && line.size() > 2) {
                constellation = ConstellationOfHeading(line.substr(2));
                if (!constellation) throw DatagenError("clines.dat: unknown constellation " + line);
                continue;
            }
            if (line.size() < 3 || (line[0] != 'M' && line[0] != 'D')) continue;
            if (!constellation) throw DatagenError("clines.dat: figure line before a heading");
            const catalog::StarNumber star =
                starOf(static_cast<uint32_t>(std::stoul(line.substr(2))));
            if (line[0] == 'D' && previous != 0 && previous != star) {
                const auto key = std::minmax(previous, star);
                if (seen[*constellation].insert(key).second) {
                    edgesOf[*constellation].push_back({previous, star});
                }
            }
            previous = star;
        }
    }

    BigEndianWriter out;
    size_t vertices = 0, polylines = 0, segments = 0;
    catalog::StarNumber faintest = 0;
    for (const auto& [constellation, edges] : edgesOf) {
        segments += edges.size();
        for (const auto& trail : SplitIntoTrails(edges)) {
            for (uint32_t star : trail) {
                if (star > kLargestFigureStar) {
                    throw DatagenError("figure star " + std::to_string(star) +
                                       " lies beyond the first 65,535 stars");
                }
                out.U16(static_cast<uint16_t>(star));
                out.U16(static_cast<uint16_t>(constellation));
                faintest = std::max(faintest, star);
                ++vertices;
            }
            out.U16(0);  // end of the polyline
            out.U16(0);
            ++polylines;
        }
    }
    out.U16(0);  // end of the figures, as a whole empty pair
    out.U16(0);
    WriteFileAtomically(context.Data() / "constellation.data", out.Data());

    // Read back: the same segments, every vertex a star of the file.
    const auto parsed = catalog::ParseFigureFile(out.Data(), catalogue.stars.size());
    if (!parsed.figures)
        throw DatagenError("constellation.data does not read back: " + parsed.error);
    if (catalog::FigureSegments(*parsed.figures).size() != segments) {
        throw DatagenError("constellation.data: segment count differs on reading back");
    }
    context.report << "constellation.data: " << out.Size() << " bytes, " << edgesOf.size()
                   << " constellations, " << segments << " segments as " << polylines
                   << " polylines of " << vertices << " vertices (faintest vertex star " << faintest
                   << ", " << byPosition << " stars found by position)\n";
}

}  // namespace vantor::datagen
