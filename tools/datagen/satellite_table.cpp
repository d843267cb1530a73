// Writes the built-in table of satellite mean elements
// (src/solar/satellite_element_table.cpp), run by hand:
//   vantor-datagen --satellite-table > src/solar/satellite_element_table.cpp
//
// Sources, per row:
// - Nereid (802) and Proteus (808): fitted to the JPL ephemerides of Debian
//   swe-sat-data (Swiss Ephemeris bodies 9802, 9808), like the series of the
//   large satellites.
// - Amalthea (505): the classical mean elements (epoch 1977), whose columns
//   are the mean longitude and the longitude of periapsis; turned into the
//   table's convention (mean anomaly, argument of periapsis).
// - The other satellites: the osculating elements of Stellarium's
//   ssystem_major.ini (Debian stellarium-data; epoch 2008 June 1), referred to
//   the planet's equator. For satellites close to the planet the osculating
//   semi-major axis and period carry the planet's oblateness; the mean ones
//   and the precession rates follow from J2. Far satellites are referred to
//   the planet's orbit, about whose pole the Sun makes them precess.
// - Rows without a reachable source keep their size and no position
//   (epoch 0).
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>

#include "astro/constants.h"
#include "solar/satellite_elements.h"
#include "tools/datagen/mean_element_fit.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/swiss_ephemeris.h"

namespace vantor::datagen {
namespace {

using astro::Vector3;
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180;

using Section = std::map<std::string, std::string>;

std::map<std::string, Section> ReadIni(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DatagenError("cannot open " + file.string());
    std::map<std::string, Section> sections;
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Keys are not spelt consistently ("orbit_Ascendingnode").
        std::string key = line.substr(0, eq);
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        sections[current][key] = line.substr(eq + 1);
    }
    return sections;
}

double Number(const Section& s, const std::string& key) {
    std::string lower = key;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const auto it = s.find(lower);
    if (it == s.end()) throw DatagenError("ssystem_major.ini: missing " + key);
    return std::stod(it->second);
}

struct Planet {
    double gm;      // km³/s²
    double radius;  // km, of J2
    double j2;
    double poleRa, poleDec;              // equator, J2000, degrees
    double orbitNode, orbitInclination;  // ecliptic J2000, degrees
    double meanMotion;                   // degrees per day
};

const std::map<int, Planet>& Planets() {
    static const std::map<int, Planet> planets{
        {4, {126686534.0, 71492, 0.014736, 268.056595, 64.495303, 100.464, 1.3033, 0.0830853}},
        {5, {37931187.0, 60330, 0.016298, 40.589, 83.537, 113.666, 2.4889, 0.0334442}},
        {6, {5793951.0, 26200, 0.003343, 257.311, -15.175, 74.006, 0.773, 0.0117258}},
        {7, {6835100.0, 25225, 0.003411, 299.36, 43.46, 131.784, 1.770, 0.0059811}},
    };
    return planets;
}

// Frame with x at the plane's ascending node on the J2000 equator.
struct Frame {
    Vector3 x, y, pole;
};

Frame FrameOfPole(double ra, double dec) {
    const Vector3 pole{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    const Vector3 x{-std::sin(ra), std::cos(ra), 0};
    return {x, astro::Cross(pole, x), pole};
}

// The pole of a planet's orbit in J2000 equatorial coordinates.
std::pair<double, double> OrbitPole(const Planet& p) {
    const double i = p.orbitInclination * kDeg, node = p.orbitNode * kDeg;
    const Vector3 ecl{std::sin(i) * std::sin(node), -std::sin(i) * std::cos(node), std::cos(i)};
    const double eps = 23.4392911 * kDeg;
    const Vector3 eq{ecl.x, ecl.y * std::cos(eps) - ecl.z * std::sin(eps),
                     ecl.y * std::sin(eps) + ecl.z * std::cos(eps)};
    return {std::atan2(eq.y, eq.x), std::asin(eq.z)};
}

struct Orientation {
    double node, inclination, periapsis;  // Ω, i, ω, radians
};

// The orbit's normal and periapsis direction in J2000 from a frame's angles,
// and the angles back in another frame.
Orientation Reframe(const Orientation& o, const Frame& from, const Frame& to) {
    const auto inFrame = [](const Frame& f, double a, double b, double c) {
        return f.x * a + f.y * b + f.pole * c;
    };
    const double cn = std::cos(o.node), sn = std::sin(o.node), ci = std::cos(o.inclination),
                 si = std::sin(o.inclination), cw = std::cos(o.periapsis),
                 sw = std::sin(o.periapsis);
    const Vector3 normal = inFrame(from, si * sn, -si * cn, ci);
    const Vector3 peri = inFrame(from, cn * cw - sn * sw * ci, sn * cw + cn * sw * ci, sw * si);
    const auto local = [&](const Vector3& v) {
        return Vector3{astro::Dot(v, to.x), astro::Dot(v, to.y), astro::Dot(v, to.pole)};
    };
    const Vector3 n = local(normal), p = local(peri);
    Orientation out;
    out.inclination = std::acos(std::clamp(n.z, -1.0, 1.0));
    out.node = std::atan2(n.x, -n.y);
    const Vector3 nodeVector{std::cos(out.node), std::sin(out.node), 0};
    const Vector3 across = astro::Cross(n, nodeVector);
    out.periapsis = std::atan2(astro::Dot(p, across), astro::Dot(p, nodeVector));
    return out;
}

double Degrees360(double radians) {
    double d = std::fmod(radians / kDeg, 360.0);
    return d < 0 ? d + 360 : d;
}

solar::SatelliteMeanElements FromStellarium(int id, const Section& s) {
    const Planet& planet = Planets().at(id / 100 - 1);
    solar::SatelliteMeanElements e;
    e.id = id;
    e.epoch = Number(s, "orbit_Epoch");
    const double a = Number(s, "orbit_SemiMajorAxis");
    const double ecc = Number(s, "orbit_Eccentricity");
    const double node = Number(s, "orbit_AscendingNode") * kDeg;
    const double varpi = Number(s, "orbit_LongOfPericenter") * kDeg;
    const double lambda = Number(s, "orbit_MeanLongitude") * kDeg;
    const double period = Number(s, "orbit_Period");
    Orientation o{node, Number(s, "orbit_Inclination") * kDeg, varpi - node};
    const Frame equator = FrameOfPole(planet.poleRa * kDeg, planet.poleDec * kDeg);
    e.meanAnomaly = Degrees360(lambda - varpi);
    e.eccentricity = ecc;
    if (a < 30 * planet.radius) {
        // Close satellites: mean semi-major axis and rates from J2.
        const double ratio2 = std::pow(planet.radius / a, 2);
        const double mean = a / (1 + 1.5 * planet.j2 * ratio2);
        const double n0 = std::sqrt(planet.gm / (mean * mean * mean)) * 86400.0;  // rad/day
        const double rate = n0 * (1 + 0.75 * planet.j2 * ratio2);
        const double precession = 1.5 * rate * planet.j2 * std::pow(planet.radius / mean, 2);
        e.semiMajorAxisKm = mean;
        e.meanMotion = rate / kDeg;
        e.apsidalPeriodYears = 2 * kPi / precession / 365.25;
        e.nodalPeriodYears = 2 * kPi / precession / 365.25;
        e.poleRightAscension = planet.poleRa;
        e.poleDeclination = planet.poleDec;
    } else {
        // Far satellites: about the planet's orbit, precessed by the Sun.
        const auto [ra, dec] = OrbitPole(planet);
        o = Reframe(o, equator, FrameOfPole(ra, dec));
        const double n = 2 * kPi / period;
        const double np = planet.meanMotion * kDeg;
        const double base = 0.75 * np * np / n;
        const double nodeRate = -base * std::cos(o.inclination) / std::sqrt(1 - ecc * ecc);
        const double apsidalRate = base * std::sqrt(1 - ecc * ecc);
        e.semiMajorAxisKm = a;
        e.meanMotion = n / kDeg;
        e.apsidalPeriodYears = 2 * kPi / apsidalRate / 365.25;
        e.nodalPeriodYears = -2 * kPi / nodeRate / 365.25;
        e.poleRightAscension = Degrees360(ra);
        e.poleDeclination = dec / kDeg;
    }
    e.node = Degrees360(o.node);
    e.argumentOfPeriapsis = Degrees360(o.periapsis);
    e.inclination = o.inclination / kDeg;
    return e;
}

struct Row {
    int id;
    const char* name;
    const char* section;   // in ssystem_major.ini, or "" for none
    double unknownAxisKm;  // for rows without a source
};

void Print(std::ostream& out, const solar::SatelliteMeanElements& e, const char* name) {
    out << "    {" << e.id << ", 0, " << std::setprecision(12) << e.epoch << ", " << e.meanAnomaly
        << ", " << e.meanMotion << ", " << e.semiMajorAxisKm << ", " << e.eccentricity << ", "
        << e.argumentOfPeriapsis << ", " << e.node << ", " << e.inclination << ", "
        << e.apsidalPeriodYears << ", " << e.nodalPeriodYears << ", " << e.poleRightAscension
        << ", " << e.poleDeclination << ", {}},  // " << name << '\n';
}

}  // namespace

void PrintSatelliteElementTable(std::ostream& out) {
    const auto ini = ReadIni(FetchSource(Source("stellarium-data")) /
                             "usr/share/stellarium/data/ssystem_major.ini");
    InstalledSwissEphemeris();
    const Row rows[] = {
        {505, "Amalthea", "", 0},
        {506, "Himalia", "himalia", 0},
        {507, "Elara", "elara", 0},
        {508, "Pasiphae", "pasiphae", 0},
        {509, "Sinope", "sinope", 0},
        {510, "Lysithea", "lysithea", 0},
        {511, "Carme", "carme", 0},
        {512, "Ananke", "ananke", 0},
        {513, "Leda", "leda", 0},
        {514, "Thebe", "thebe", 0},
        {515, "Adrastea", "adrastea", 0},
        {516, "Metis", "metis", 0},
        {609, "Phoebe", "phoebe", 0},
        {610, "Janus", "janus", 0},
        {611, "Epimetheus", "epimetheus", 0},
        {615, "Atlas", "atlas", 0},
        {616, "Prometheus", "prometheus", 0},
        {617, "Pandora", "pandora", 0},
        {618, "Pan", "pan", 0},
        {706, "Cordelia", "cordelia", 0},
        {707, "Ophelia", "ophelia", 0},
        {708, "Bianca", "", 59165},
        {709, "Cressida", "cressida", 0},
        {710, "Desdemona", "desdemona", 0},
        {711, "Juliet", "juliet", 0},
        {712, "Portia", "", 66097},
        {713, "Rosalind", "", 69927},
        {714, "Belinda", "", 75256},
        {715, "Puck", "puck", 0},
        {716, "Caliban", "", 7231000},
        {717, "Sycorax", "", 12179000},
        {718, "Prospero", "", 16256000},
        {719, "Setebos", "", 17418000},
        {720, "Stephano", "", 8004000},
        {802, "Nereid", "", 0},
        {803, "Naiad", "naiad", 0},
        {804, "Thalassa", "thalassa", 0},
        {805, "Despina", "despina", 0},
        {806, "Galatea", "galatea", 0},
        {807, "Larissa", "larissa", 0},
        {808, "Proteus", "", 0},
    };
    out << "// Generated by vantor-datagen --satellite-table (tools/datagen/satellite_table.cpp)\n"
           "// from Stellarium's ssystem_major.ini (Debian stellarium-data 0.22.2-1), the JPL\n"
           "// satellite ephemerides of Debian swe-sat-data (Nereid, Proteus) and the classical\n"
           "// elements of Amalthea. Do not edit; regenerate instead.\n"
           "#include \"solar/satellite_elements.h\"\n\n"
           "namespace vantor::solar {\n\n"
           "// clang-format off\n"
           "namespace {\n"
           "constexpr SatelliteMeanElements kTable[] = {\n";
    for (const Row& row : rows) {
        solar::SatelliteMeanElements e;
        e.id = row.id;
        if (row.id == 505) {
            // Mean longitude 192.7835° and longitude of periapsis 46.29227°
            // at JD 2443937.5, node −100.95914°.
            const double lambda = 192.7835, varpi = 46.29227, node = -100.95914;
            e = {505,         0,           2443937.5, std::fmod(lambda - varpi + 360, 360),
                 722.6317205, 181365.574,  0.00222,   std::fmod(varpi - node + 360, 360),
                 node + 360,  0.36592,     0.39218,   0.39351,
                 268.0583409, 64.49442794, {}};
        } else if (row.id == 802 || row.id == 808) {
            const int body = row.id == 802 ? 9802 : 9808;
            const DaySpan span = SwissCoverage(body, 2378496.5, 2597641.5);
            const OrbitSampler orbit = [body](double jd) {
                return *SwissHeliocentric(body, jd) - *SwissHeliocentric(9899, jd);
            };
            const double period = row.id == 802 ? 360.13 : 1.122315;
            // Nereid's eccentric orbit takes osculating windows; GM of Neptune and Triton.
            e = FitMeanElements(orbit, span.first, span.last, period,
                                row.id == 802 ? 6837954.6 : 0.0);
            e.id = row.id;
            std::cerr << row.name << ": mean elements within "
                      << MeanElementsDeviation(orbit, span.first, span.last, e) *
                             astro::kAstronomicalUnitKm
                      << " km of the ephemeris\n";
        } else if (*row.section) {
            const auto it = ini.find(row.section);
            if (it == ini.end()) throw DatagenError(std::string("no section ") + row.section);
            e = FromStellarium(row.id, it->second);
        } else {
            const Planet& planet = Planets().at(row.id / 100 - 1);
            e.semiMajorAxisKm = row.unknownAxisKm;
            e.meanMotion = std::sqrt(planet.gm / std::pow(row.unknownAxisKm, 3)) * 86400.0 / kDeg;
            e.poleRightAscension = planet.poleRa;
            e.poleDeclination = planet.poleDec;
        }
        Print(out, e, row.name);
    }
    out << "    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}},\n"
           "};\n"
           "}  // namespace\n"
           "// clang-format on\n\n"
           "std::span<const SatelliteMeanElements> SatelliteElementTable() {\n"
           "    return kTable;\n"
           "}\n\n"
           "}  // namespace vantor::solar\n";
}

}  // namespace vantor::datagen
