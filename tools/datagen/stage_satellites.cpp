// The satellite files: series fitted to the JPL satellite ephemerides that
// Debian swe-sat-data carries (read through Swiss Ephemeris), for Phobos and
// Deimos, the Galilean satellites, Mimas to Iapetus, the five large
// Uranian satellites, Triton and Charon; the co-orbital satellites of
// Saturn placed at the Lagrangian points of their primaries; and the outer
// Jovian satellites, for which no ephemeris is reachable, from the
// precessing mean elements of the built-in table.
//
// Every series is planetocentric (J2000 equator, AU) and measured from the
// planet's centre; each file of a planet with massive satellites also
// carries the offset of the planet's centre from the system's barycentre,
// which is what the planetary series give. The fit of each record (see
// satellite_fit.h) aims at 0.01″ as seen from the Earth at the planet's
// closest approach; the stage prints, per satellite, the span, the size, the
// largest fitting residual and the deviation of the mean elements that take
// over outside the span.
#include <cmath>
#include <functional>
#include <iomanip>
#include <numbers>
#include <sstream>

#include "astro/constants.h"
#include "solar/satellite_elements.h"
#include "solar/satellite_files.h"
#include "tools/datagen/binary_writer.h"
#include "tools/datagen/mean_element_fit.h"
#include "tools/datagen/satellite_fit.h"
#include "tools/datagen/sources.h"
#include "tools/datagen/stages.h"
#include "tools/datagen/swiss_ephemeris.h"

namespace vantor::datagen {
namespace {

using astro::Vector3;
constexpr double kPi = std::numbers::pi;
constexpr double kArcsecondRadians = kPi / 648000.0;

// The series cover 1900 to 2100 where the ephemerides reach so far; beyond,
// the mean elements fitted over the same years take over.
constexpr double kPlanetFilesFirst = 2415020.5;
constexpr double kPlanetFilesLast = 2488069.5;

struct FittedSatellite {
    const char* name;
    int body;           // Swiss Ephemeris number
    double periodDays;  // sidereal
    double eccentricity;
    // 0: 150 periods, at most four years. The Sun pulls Iapetus and
    // Hyperion about with its own period, which a long record would need
    // many terms for: over 2012-2028 Iapetus's records of four years leave
    // 0.69″, of a year 0.06″, of half a year 0.003″ in fewer bytes.
    double recordDays;
};

struct PlanetSystem {
    const solar::SatelliteFileLayout& layout;
    int barycentre;    // Swiss Ephemeris planet (system barycentre)
    int centre;        // the planet's centre; the barycentre for Mars
    double nearestAu;  // closest approach to the Earth
    std::vector<FittedSatellite> satellites;
};

const std::vector<PlanetSystem>& Systems() {
    static const std::vector<PlanetSystem> systems{
        {solar::kMarsFile,
         4,
         4,
         0.372,
         {{"Phobos", 9401, 0.31891, 0.0151, 0}, {"Deimos", 9402, 1.26244, 0.0002, 0}}},
        {solar::kGalileanFile,
         5,
         9599,
         3.95,
         {{"Io", 9501, 1.769138, 0.0041, 0},
          {"Europa", 9502, 3.551181, 0.0094, 0},
          {"Ganymede", 9503, 7.154553, 0.0013, 0},
          {"Callisto", 9504, 16.689018, 0.0074, 0}}},
        {solar::kSaturnFile,
         6,
         9699,
         7.99,
         {{"Mimas", 9601, 0.942422, 0.0196, 0},
          {"Enceladus", 9602, 1.370218, 0.0047, 0},
          {"Tethys", 9603, 1.887802, 0.0001, 0},
          {"Dione", 9604, 2.736915, 0.0022, 0},
          {"Rhea", 9605, 4.5175, 0.001, 0},
          {"Titan", 9606, 15.945421, 0.0288, 0},
          {"Hyperion", 9607, 21.276609, 0.1, 180},
          {"Iapetus", 9608, 79.330183, 0.0283, 182.625}}},
        {solar::kUranusFile,
         7,
         9799,
         17.29,
         {{"Ariel", 9701, 2.520379, 0.0012, 0},
          {"Umbriel", 9702, 4.144177, 0.0039, 0},
          {"Titania", 9703, 8.705872, 0.0011, 0},
          {"Oberon", 9704, 13.463239, 0.0014, 0},
          {"Miranda", 9705, 1.413479, 0.0013, 0}}},
        {solar::kNeptuneFile, 8, 9899, 28.8, {{"Triton", 9801, 5.876854, 0.0, 0}}},
        {solar::kPlutoFile, 9, 9999, 28.6, {{"Charon", 9901, 6.38723, 0.0, 0}}},
    };
    return systems;
}

constexpr double kToleranceArcseconds = 0.01;

Vector3 Position(int body, double jd) {
    const auto v = SwissHeliocentric(body, jd);
    if (!v) {
        std::ostringstream text;
        text << "Swiss Ephemeris has no position of body " << body << " at JD " << std::fixed
             << std::setprecision(2) << jd;
        throw DatagenError(text.str());
    }
    return *v;
}

OrbitSampler Offset(int body, int centre) {
    return [body, centre](double jd) { return Position(body, jd) - Position(centre, jd); };
}

DaySpan Intersect(DaySpan a, DaySpan b) {
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

SeriesFitOptions OptionsFor(double periodDays, double eccentricity, double recordDays,
                            double nearestAu) {
    SeriesFitOptions o;
    const double n = 2 * kPi / periodDays;
    const double harmonics = 3 + (eccentricity > 0.01 ? 1 : 0) + (eccentricity > 0.05 ? 3 : 0);
    o.highestFrequency = harmonics * n;
    o.recordDays = recordDays > 0 ? recordDays : std::clamp(150 * periodDays, 30.0, 1461.0);
    o.mostFrequencies = 24;
    o.powers = 3;
    o.tolerance = kToleranceArcseconds * kArcsecondRadians * nearestAu;
    o.samplesPerCycle = 3;
    return o;
}

std::string Describe(double au, double nearestAu) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << au * astro::kAstronomicalUnitKm << " km ("
         << std::setprecision(4) << au / (nearestAu * kArcsecondRadians) << "″)";
    return text.str();
}

double DaysToYear(double jd) {
    return 2000.0 + (jd - astro::kJulianDayJ2000) / 365.25;
}

// Rotates v by `angle` about the unit axis k (right-handed).
Vector3 Rotate(const Vector3& v, const Vector3& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + astro::Cross(k, v) * s + k * (astro::Dot(k, v) * (1 - c));
}

// A satellite at a Lagrangian point of its primary: the primary's vector
// turned by `angle` about its instantaneous orbit normal.
OrbitSampler Lagrangian(const OrbitSampler& primary, double angle) {
    return [primary, angle](double jd) {
        const Vector3 r = primary(jd);
        const Vector3 v = primary(jd + 1e-3) - primary(jd - 1e-3);
        Vector3 k = astro::Cross(r, v);
        k = k / astro::Length(k);
        return Rotate(r, k, angle);
    };
}

struct FittedGroup {
    solar::SeriesGroup series;
    solar::SatelliteMeanElements elements;
};

FittedGroup FitSatellite(const GenerationContext& context, const OrbitSampler& orbit,
                         const char* name, DaySpan span, double periodDays, double eccentricity,
                         double recordDays, double nearestAu) {
    FittedGroup g;
    const SeriesFitOptions options = OptionsFor(periodDays, eccentricity, recordDays, nearestAu);
    const SeriesFitReport report = FitSeriesGroup(orbit, span.first, span.last, options, g.series);
    g.elements = FitMeanElements(orbit, span.first, span.last, periodDays);
    const double meanDeviation = MeanElementsDeviation(orbit, span.first, span.last, g.elements);
    size_t bytes = 0;
    for (const auto& r : g.series.records) bytes += solar::SeriesRecordBytes(r.counts);
    context.report << "  " << name << ": " << std::fixed << std::setprecision(1)
                   << DaysToYear(span.first) << "–" << DaysToYear(span.last) << ", "
                   << g.series.records.size() << " records, " << bytes / 1024
                   << " KiB; largest residual " << Describe(report.largestError, nearestAu)
                   << "; mean elements within " << Describe(meanDeviation, nearestAu) << std::endl;
    return g;
}

void WriteSatelliteFile(const GenerationContext& context, const solar::SatelliteFileLayout& layout,
                        const solar::SatelliteFile& file) {
    const auto bytes = solar::EncodeSatelliteFile(file);
    WriteFileAtomically(context.Data() / std::string(layout.name), bytes);
    context.report << layout.name << ": " << bytes.size() << " bytes\n";
}

void RunSatellites(const GenerationContext& context) {
    const SwissEphemerisFiles files = InstalledSwissEphemeris();
    context.report << "satellites from " << files.versions << '\n';
    std::vector<FittedGroup> saturnGroups;
    DaySpan saturnSpan{};
    for (const PlanetSystem& system : Systems()) {
        context.report << system.layout.name << ":\n";
        DaySpan planetSpan = SwissCoverage(system.centre, kPlanetFilesFirst, kPlanetFilesLast);
        planetSpan = Intersect(
            planetSpan, SwissCoverage(system.barycentre, kPlanetFilesFirst, kPlanetFilesLast));
        solar::SatelliteFile file;
        double fastestPeriod = 1e9;
        DaySpan widest = {1e12, -1e12};
        for (const FittedSatellite& s : system.satellites) {
            const DaySpan span =
                Intersect(planetSpan, SwissCoverage(s.body, planetSpan.first, planetSpan.last));
            FittedGroup g =
                FitSatellite(context, Offset(s.body, system.centre), s.name, span, s.periodDays,
                             s.eccentricity, s.recordDays, system.nearestAu);
            file.satellites.push_back(std::move(g.series));
            file.elements.push_back(g.elements);
            if (system.layout.name == solar::kSaturnFile.name) {
                saturnGroups.push_back({file.satellites.back(), g.elements});
                saturnSpan = span;
            }
            fastestPeriod = std::min(fastestPeriod, s.periodDays);
            widest = {std::min(widest.first, span.first), std::max(widest.last, span.last)};
        }
        if (system.layout.planetCentre) {
            // The centre moves with every satellite; its fastest line is
            // the innermost massive satellite's.
            const SeriesFitOptions options =
                OptionsFor(fastestPeriod, 0.0, 365.25, system.nearestAu);
            const SeriesFitReport report =
                FitSeriesGroup(Offset(system.centre, system.barycentre), widest.first, widest.last,
                               options, file.centre);
            context.report << "  planet's centre: largest residual "
                           << Describe(report.largestError, system.nearestAu) << '\n';
        }
        WriteSatelliteFile(context, system.layout, file);
    }

    // Helene leads Dione by 60°, Telesto leads Tethys, Calypso trails it.
    context.report << "htc.data (Lagrangian points of Dione and Tethys):\n";
    const PlanetSystem& saturn = Systems()[2];
    struct Coorbital {
        const char* name;
        int primary;  // index among Saturn's fitted satellites
        double angle;
    };
    const Coorbital coorbitals[] = {
        {"Helene", 3, kPi / 3}, {"Telesto", 2, kPi / 3}, {"Calypso", 2, -kPi / 3}};
    solar::SatelliteFile htc;
    for (const Coorbital& c : coorbitals) {
        const FittedSatellite& primary = saturn.satellites[size_t(c.primary)];
        const OrbitSampler orbit = Lagrangian(Offset(primary.body, saturn.centre), c.angle);
        FittedGroup g = FitSatellite(context, orbit, c.name, saturnSpan, primary.periodDays,
                                     primary.eccentricity, 0, saturn.nearestAu);
        htc.satellites.push_back(std::move(g.series));
        htc.elements.push_back(g.elements);
    }
    WriteSatelliteFile(context, solar::kCoorbitalFile, htc);

    // The outer Jovian satellites: their precessing mean elements of the
    // built-in table, laid into the file's fixed number of records.
    solar::OuterJovianSeries outer;
    const double first = 2415020.5, last = 2488069.5;  // 1900 to 2100
    context.report << "jupiter.data (mean elements of the built-in table, 1900–2100):\n";
    for (size_t g = 0; g < outer.size(); ++g) {
        const int id = 506 + int(g);
        const solar::SatelliteMeanElements* row = nullptr;
        for (const auto& r : solar::SatelliteElementTable())
            if (r.id == id) row = &r;
        if (!row || row->epoch == 0)
            throw DatagenError("no mean elements of " + std::to_string(id));
        const solar::PreparedElements prepared = solar::PrepareElements(*row);
        SeriesFitOptions options;
        const double n = row->meanMotion * kPi / 180;
        options.highestFrequency = (3 + 30 * row->eccentricity) * n;
        options.recordDays = (last - first) / double(solar::kOuterJovianRecords[g]);
        options.mostFrequencies = 40;
        options.powers = 3;
        options.tolerance = 0.1 * kArcsecondRadians * 3.95;
        const SeriesFitReport report =
            FitSeriesGroup([&](double jd) { return solar::MeanElementsOffset(prepared, jd); },
                           first, last, options, outer[g]);
        context.report << "  " << id << ": largest residual " << Describe(report.largestError, 3.95)
                       << '\n';
    }
    const auto bytes = solar::EncodeOuterJovianFile(outer);
    WriteFileAtomically(context.Data() / std::string(solar::kOuterJovianFileName), bytes);
    context.report << solar::kOuterJovianFileName << ": " << bytes.size() << " bytes\n";
}

}  // namespace

extern const Stage kSatellitesStage{"satellites",
                                    "1",
                                    {},
                                    {"mars.data", "galilean.data", "saturn.data", "htc.data",
                                     "uranus.data", "neptune.data", "pluto.data", "jupiter.data"},
                                    RunSatellites};

}  // namespace vantor::datagen
