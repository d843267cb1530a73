// The constellation boundaries (bounds.data) and the Milky Way outline
// (mw.data), both from the d3-celestial package.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "catalog/constellation_figures.h"
#include "catalog/milky_way.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/sky_geometry.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"

namespace vantor::datagen {
namespace {

// The boundary file has always held this many segments; the source splits
// a few boundary lines into more pieces than that, which are joined again
// where the joint lies on the straight line between its neighbours.
constexpr size_t kTargetBoundarySegments = 784;
constexpr double kLargestJoinDeviation = 1.0 * kArcsecond;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw DatagenError(file.filename().string() + ": " + e.what());
    }
}

// d3-celestial writes right ascension as a longitude in (-180, 180] degrees.
struct Point {
    double ra = 0, dec = 0;  // radians, ra in [0, 2pi)
};
Point PointOf(const nlohmann::json& coordinate) {
    double lon = coordinate.at(0).get<double>();
    if (lon < 0) lon += 360.0;
    return {lon * kDegree, coordinate.at(1).get<double>() * kDegree};
}

// How far the middle point lies from the straight (RA, Dec) line the chart
// would draw between its neighbours.
double JoinDeviation(const Point& a, Point b, Point c) {
    auto unwrap = [&](Point& p) {
        if (p.ra - a.ra > kPi) p.ra -= 2 * kPi;
        if (a.ra - p.ra > kPi) p.ra += 2 * kPi;
    };
    unwrap(b);
    unwrap(c);
    const double scale = std::cos(b.dec);
    const double ux = (c.ra - a.ra) * scale, uy = c.dec - a.dec;
    const double vx = (b.ra - a.ra) * scale, vy = b.dec - a.dec;
    const double length = std::hypot(ux, uy);
    if (length == 0) return std::hypot(vx, vy);
    const double along = (ux * vx + uy * vy) / length;
    if (along < 0 || along > length) return kPi;  // not between its neighbours
    return std::fabs(ux * vy - uy * vx) / length;
}

void RunBounds(const GenerationContext& context) {
    const auto json =
        ReadJson(FetchSource(Source("d3-celestial")) / "data/constellations.borders.json");
    std::vector<std::vector<Point>> lines;
    for (const auto& feature : json.at("features")) {
        const auto& geometry = feature.at("geometry");
        if (geometry.at("type") != "MultiLineString") {
            throw DatagenError("constellations.borders.json: unexpected geometry");
        }
        for (const auto& line : geometry.at("coordinates")) {
            std::vector<Point> points;
            for (const auto& c : line) points.push_back(PointOf(c));
            if (points.size() >= 2) lines.push_back(std::move(points));
        }
    }
    size_t sourceSegments = 0;
    for (const auto& l : lines) sourceSegments += l.size() - 1;

    // Join at the straightest joints until the file has its usual size.
    size_t segments = sourceSegments;
    double largestDeviation = 0;
    while (segments > kTargetBoundarySegments) {
        double best = kPi;
        size_t bestLine = 0, bestPoint = 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            for (size_t i = 1; i + 1 < lines[l].size(); ++i) {
                const double d = JoinDeviation(lines[l][i - 1], lines[l][i], lines[l][i + 1]);
                if (d < best) {
                    best = d;
                    bestLine = l;
                    bestPoint = i;
                }
            }
        }
        if (best > kLargestJoinDeviation) break;
        lines[bestLine].erase(lines[bestLine].begin() + static_cast<long>(bestPoint));
        largestDeviation = std::max(largestDeviation, best);
        --segments;
    }

    BigEndianWriter out;
    for (const auto& l : lines) {
        for (size_t i = 1; i < l.size(); ++i) {
            out.F64(l[i - 1].dec);
            out.F64(l[i - 1].ra);
            out.F64(l[i].dec);
            out.F64(l[i].ra);
        }
    }
    WriteFileAtomically(context.Data() / "bounds.data", out.Data());
    const auto parsed = catalog::ParseBoundaryFile(out.Data());
    if (!parsed.segments || parsed.segments->size() != segments) {
        throw DatagenError("bounds.data does not read back: " + parsed.error);
    }
    context.report << "bounds.data: " << segments << " boundary segments (" << sourceSegments
                   << " in the source, joints moved by at most " << largestDeviation / kArcsecond
                   << "\"; usual size " << kTargetBoundarySegments << ")\n";
}

// J2000 equatorial to galactic coordinates (the IAU definition as realised
// for the Hipparcos frame).
constexpr double kToGalactic[3][3] = {
    {-0.0548755604162154, -0.8734370902348850, -0.4838350155487132},
    {0.4941094278755837, -0.4448296299600112, 0.7469822444972189},
    {-0.8676661490190047, -0.1980763734312015, 0.4559837761750669}};

Vec3 ToGalactic(const Vec3& v) {
    return {kToGalactic[0][0] * v.x + kToGalactic[0][1] * v.y + kToGalactic[0][2] * v.z,
            kToGalactic[1][0] * v.x + kToGalactic[1][1] * v.y + kToGalactic[1][2] * v.z,
            kToGalactic[2][0] * v.x + kToGalactic[2][1] * v.y + kToGalactic[2][2] * v.z};
}

// One edge of the band as a path of unit vectors with the galactic
// longitude unwrapped along it. The closed edge is repeated three times, so
// that any stretch from l to l + 360 degrees, for l within its first turn,
// lies on the path.
struct Edge {
    std::vector<Vec3> points;
    std::vector<double> longitude;  // unwrapped, degrees, increasing overall
    std::vector<double> arc;        // cumulative arc length, radians
};

double GalacticLongitude(const Vec3& v) {
    const Vec3 g = ToGalactic(v);
    return std::atan2(g.y, g.x) / kDegree;
}

double Unwrapped(double l, double previous) {
    while (l - previous > 180) l -= 360;
    while (previous - l > 180) l += 360;
    return l;
}

Edge EdgeOf(const nlohmann::json& ring) {
    std::vector<Vec3> loop;
    for (const auto& c : ring) {
        const Point p = PointOf(c);
        loop.push_back(DirectionOf(p.ra, p.dec));
    }
    if (loop.size() > 1 && Separation(loop.front(), loop.back()) < 1e-12) {
        loop.pop_back();  // GeoJSON rings repeat their first point
    }
    if (loop.size() < 3) throw DatagenError("mw.json: an edge has too few points");
    auto unwrap = [](const std::vector<Vec3>& points, double& turn) {
        std::vector<double> l{GalacticLongitude(points[0])};
        for (size_t i = 1; i < points.size(); ++i) {
            l.push_back(Unwrapped(GalacticLongitude(points[i]), l.back()));
        }
        turn = Unwrapped(GalacticLongitude(points[0]), l.back()) - l.front();
        return l;
    };
    double turn = 0;
    std::vector<double> longitude = unwrap(loop, turn);
    if (turn < 0) {
        std::reverse(loop.begin(), loop.end());
        longitude = unwrap(loop, turn);
    }
    if (std::fabs(turn - 360.0) > 1e-6) {
        throw DatagenError("mw.json: an edge does not go once around the galaxy");
    }
    Edge e;
    for (int k = 0; k < 3; ++k) {
        for (size_t i = 0; i < loop.size(); ++i) {
            e.points.push_back(loop[i]);
            e.longitude.push_back(longitude[i] + 360.0 * k);
        }
    }
    e.arc.assign(e.points.size(), 0.0);
    for (size_t i = 1; i < e.points.size(); ++i) {
        e.arc[i] = e.arc[i - 1] + Separation(e.points[i - 1], e.points[i]);
    }
    return e;
}

// The arc length at which the edge first reaches galactic longitude l.
double ArcAtLongitude(const Edge& e, double l) {
    for (size_t i = 1; i < e.points.size(); ++i) {
        if (e.longitude[i] >= l) {
            const double span = e.longitude[i] - e.longitude[i - 1];
            const double f = span > 0 ? (l - e.longitude[i - 1]) / span : 0;
            return e.arc[i - 1] + std::clamp(f, 0.0, 1.0) * (e.arc[i] - e.arc[i - 1]);
        }
    }
    return e.arc.back();
}

double LongitudeAtArc(const Edge& e, double s) {
    const auto it = std::lower_bound(e.arc.begin(), e.arc.end(), s);
    const size_t i =
        std::clamp<size_t>(static_cast<size_t>(it - e.arc.begin()), 1, e.arc.size() - 1);
    const double span = e.arc[i] - e.arc[i - 1];
    const double f = span > 0 ? (s - e.arc[i - 1]) / span : 0;
    return e.longitude[i - 1] + std::clamp(f, 0.0, 1.0) * (e.longitude[i] - e.longitude[i - 1]);
}

Vec3 PointAtArc(const Edge& e, double s) {
    const auto it = std::lower_bound(e.arc.begin(), e.arc.end(), s);
    const size_t i =
        std::clamp<size_t>(static_cast<size_t>(it - e.arc.begin()), 1, e.arc.size() - 1);
    const double span = e.arc[i] - e.arc[i - 1];
    const double f = span > 0 ? std::clamp((s - e.arc[i - 1]) / span, 0.0, 1.0) : 0;
    return (e.points[i - 1] * (1 - f) + e.points[i] * f).Normalized();
}

// Galactic latitude of the edge where it first reaches longitude l.
double LatitudeAt(const Edge& e, double l) {
    const Vec3 g = ToGalactic(PointAtArc(e, ArcAtLongitude(e, l)));
    return std::asin(g.z) / kDegree;
}

void RunMilkyWay(const GenerationContext& context) {
    const auto json = ReadJson(FetchSource(Source("d3-celestial")) / "data/mw.json");
    const nlohmann::json* outline = nullptr;
    for (const auto& feature : json.at("features")) {
        if (feature.at("id") == "ol1") outline = &feature;
    }
    if (!outline) throw DatagenError("mw.json has no faintest outline (ol1)");
    const auto& rings = outline->at("geometry").at("coordinates").at(0);
    if (rings.size() < 2) throw DatagenError("mw.json: the outline has no two edges");
    const Edge first = EdgeOf(rings.at(0));
    const Edge second = EdgeOf(rings.at(1));

    // Start where the band is narrowest, so that the seam between the last
    // and the first area crosses it at its shortest.
    const double base = std::max(first.longitude.front(), second.longitude.front());
    double l0 = base, narrowest = 1e9;
    for (int step = 0; step < 360; ++step) {
        const double width =
            std::fabs(LatitudeAt(first, base + step) - LatitudeAt(second, base + step));
        if (width < narrowest) {
            narrowest = width;
            l0 = base + step;
        }
    }

    // The first edge is sampled evenly along its length; the cuts between
    // the areas fall at the longitudes its points A[k] reach, and the second
    // edge is sampled evenly between the same longitudes.
    const auto& A = catalog::kMilkyWayAreaStartA;
    const auto& B = catalog::kMilkyWayAreaStartB;
    const size_t firstLast = A[7] + 1;   // point 306 closes the first edge
    const size_t secondLast = B[7] - 1;  // point 307 closes the second
    const size_t total = B[0] + 1;
    std::vector<Vec3> points(total);
    const double firstFrom = ArcAtLongitude(first, l0);
    const double firstLength = ArcAtLongitude(first, l0 + 360) - firstFrom;
    for (size_t p = 0; p <= firstLast; ++p) {
        points[p] = PointAtArc(first, firstFrom + firstLength * static_cast<double>(p) / firstLast);
    }
    std::array<double, 8> cut{};
    for (int k = 0; k < 7; ++k) {
        cut[k] =
            LongitudeAtArc(first, firstFrom + firstLength * static_cast<double>(A[k]) / firstLast);
    }
    cut[7] = l0 + 360;
    for (int k = 0; k < 7; ++k) {
        const double from = ArcAtLongitude(second, cut[k]);
        const double to = ArcAtLongitude(second, cut[k + 1]);
        const size_t high = B[k];                           // at cut k
        const size_t low = k == 6 ? secondLast : B[k + 1];  // at cut k + 1
        for (size_t p = low; p <= high; ++p) {
            const double f = static_cast<double>(high - p) / static_cast<double>(high - low);
            points[p] = PointAtArc(second, from + f * (to - from));
        }
    }
    // The band closes: the seam's points are the same on both sides.
    points[firstLast] = points[0];
    points[secondLast] = points[B[0]];

    BigEndianWriter out;
    for (const Vec3& p : points) {
        out.F64(DeclinationOf(p));
        out.F64(RightAscensionOf(p));
    }
    WriteFileAtomically(context.Data() / "mw.data", out.Data());
    const auto parsed = catalog::ParseMilkyWayFile(out.Data());
    if (!parsed.points || parsed.points->size() != total) {
        throw DatagenError("mw.data does not read back: " + parsed.error);
    }
    double widest = 0;
    for (int k = 0; k < 7; ++k) {
        widest = std::max(widest, Separation(points[A[k]], points[B[k]]) / kDegree);
    }
    context.report << "mw.data: " << total << " points (" << firstLast + 1 << " on one edge, "
                   << B[0] - secondLast + 1
                   << " on the other), 7 areas cut from galactic longitude "
                   << std::fmod(std::fmod(l0, 360) + 360, 360) << " deg; band " << narrowest
                   << " deg wide at the seam, cuts at most " << widest << " deg long\n";
}

}  // namespace

extern const Stage kBoundsStage{"bounds", "1", {"d3-celestial"}, {"bounds.data"}, RunBounds};
extern const Stage kMilkyWayStage{"milkyway", "1", {"d3-celestial"}, {"mw.data"}, RunMilkyWay};

}  // namespace vantor::datagen
