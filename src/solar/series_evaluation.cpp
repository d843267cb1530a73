#include "solar/series_evaluation.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/precession.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

constexpr int kTabulatedHarmonics = kHighestTabulatedHarmonic - kLowestTabulatedHarmonic + 1;

// sin(j·a_k) and cos(j·a_k) of the nine mean planetary arguments a_k for
// the multipliers j one series uses: one sine and cosine per argument, the
// other multiples by angle addition.
struct MultipleAngleTable {
    double sine[kPlanetCount][kTabulatedHarmonics];
    double cosine[kPlanetCount][kTabulatedHarmonics];

    MultipleAngleTable(double t, int lowest, int highest) {
        for (int k = 0; k < kPlanetCount; ++k) {
            const auto& c = kPlanetSeriesConstants[static_cast<size_t>(k)];
            const double a =
                std::fmod(c.frequency * t + c.phase, kArcsecondsPerCircle) * kRadiansPerArcsecond;
            const double sa = std::sin(a), ca = std::cos(a);
            double s = std::sin(lowest * a), co = std::cos(lowest * a);
            for (int j = lowest;; ++j) {
                sine[k][j - kLowestTabulatedHarmonic] = s;
                cosine[k][j - kLowestTabulatedHarmonic] = co;
                if (j == highest) break;
                const double next = s * ca + co * sa;
                co = co * ca - s * sa;
                s = next;
            }
        }
    }
};

// One coordinate's walk through its coefficient array: the polynomial of
// the next term by Horner's rule, highest power first.
class CoefficientCursor {
  public:
    explicit CoefficientCursor(const std::vector<double>& values)
        : next_(values.data()), fed_(!values.empty()) {}

    bool Fed() const { return fed_; }

    double Polynomial(int degree, double t) {
        double sum = *next_++;
        for (int i = 0; i < degree; ++i) sum = sum * t + *next_++;
        return sum;
    }

    // cu·cos + su·sin with both amplitudes polynomials of the term's degree,
    // stored interleaved (cosine, sine).
    double Periodic(int degree, double t, double cosine, double sine) {
        double cu = *next_++;
        double su = *next_++;
        for (int i = 0; i < degree; ++i) {
            cu = cu * t + *next_++;
            su = su * t + *next_++;
        }
        return cu * cosine + su * sine;
    }

  private:
    const double* next_;
    bool fed_;
};

const LoadedSeries& Loaded() {
    return gSeries;
}

}  // namespace

astro::SphericalTriple EvaluatePlanetSeries(const PlanetSeries& series, PlanetIndex planet,
                                            double centuriesTT) {
    const auto& constants = kPlanetSeriesConstants[static_cast<size_t>(Index(planet))];
    if (series.arguments.empty()) return {constants.meanDistance, 0.0, 0.0};

    const double t = 0.01 * centuriesTT;  // units of 10000 Julian years
    const MultipleAngleTable angles(t, constants.lowestHarmonic, constants.highestHarmonic);
    CoefficientCursor lon(series.longitude), lat(series.latitude), rad(series.radius);

    const int8_t* p = series.arguments.data();
    const int degree = *p++;
    double sl = lon.Fed() ? lon.Polynomial(degree, t) : 0.0;
    double sb = lat.Fed() ? lat.Polynomial(degree, t) : 0.0;
    double sr = rad.Fed() ? rad.Polynomial(degree, t) : 0.0;
    sl = std::fmod(sl, kArcsecondsPerCircle);

    for (int np = *p++; np >= 0; np = *p++) {
        double c = 1.0, s = 0.0;
        for (int i = 0; i < np; ++i) {
            const int j = *p++ - kLowestTabulatedHarmonic;
            const int m = *p++ - 1;
            const double sj = angles.sine[m][j], cj = angles.cosine[m][j];
            const double next = s * cj + c * sj;
            c = c * cj - s * sj;
            s = next;
        }
        const int termDegree = *p++;
        if (lon.Fed()) sl += lon.Periodic(termDegree, t, c, s);
        if (lat.Fed()) sb += lat.Periodic(termDegree, t, c, s);
        if (rad.Fed()) sr += rad.Periodic(termDegree, t, c, s);
    }
    return {constants.meanDistance * (1.0 + kRadiansPerArcsecond * sr), sb * kRadiansPerArcsecond,
            astro::NormalizeAngle(sl * kRadiansPerArcsecond)};
}

LunarArguments ComputeLunarArguments(double T) {
    // Each mean argument: the linear part reduced to one turn, then the
    // higher powers (given as the factor of T²), in arcseconds.
    const auto argument = [T](double rate, double epoch, double squareFactor) {
        return std::fmod(rate * T + epoch, kArcsecondsPerCircle) + T * T * squareFactor;
    };
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T, T6 = T5 * T;
    LunarArguments a;
    auto& r = a.radians;
    // Mean longitudes of the planets (Simon et al. 1994, shifted to the DE403
    // origin), as the tables were fitted with them.
    r[1] = argument(538101628.6889819, 908103.213, 6.39e-06 * T - 0.0192789);
    r[2] = argument(210664136.4335482, 655127.236, -6.27e-06 * T + 0.0059381);
    r[3] = argument(129597742.283429, 361679.198, -5.23e-06 * T - 0.0204411);
    r[4] = argument(68905077.493988, 1279558.751, -1.043e-05 * T + 0.0094264);
    r[5] = argument(10925660.377991, 123665.42,
                    -3.4e-10 * T4 + 5.91e-08 * T3 + 4.667e-06 * T2 + 5.706e-05 * T - 0.3060378);
    r[6] = argument(4399609.855372, 180278.752,
                    8.3e-10 * T4 - 1.452e-07 * T3 - 1.1484e-05 * T2 - 0.00016618 * T + 0.7561614);
    // The Moon's fundamental arguments D, F, l', l and L (of date).
    r[10] = argument(1602961600.9939659, 1072261.2202445078,
                     -3.207663637426e-13 * T5 + 2.555243317839e-11 * T4 + 2.560078201452e-09 * T3 -
                         3.702060118571e-05 * T2 + 0.006949274683605842 * T - 6.735220237445752);
    r[11] = argument(1739527262.8437717, 335779.5141288474,
                     4.474984866301e-13 * T5 + 4.189032191814e-11 * T4 - 2.790392351314e-09 * T3 -
                         2.165750777942e-06 * T2 - 0.0007531187848233799 * T - 13.117809789650071);
    r[12] = argument(129596581.0230432, 1287102.7407441526,
                     1.62e-20 * T6 * T2 - 1.039e-17 * T6 * T - 3.83508e-15 * T6 +
                         4.237343e-13 * T5 + 8.8555011e-11 * T4 - 4.77258489e-08 * T3 -
                         1.1297037031e-05 * T2 + 8.74737173673247e-05 * T - 0.5528130642178309);
    r[13] = argument(1717915922.8846793, 485868.1746582533,
                     -1.755312760154e-12 * T5 + 3.452144225877e-11 * T4 - 2.506365935364e-08 * T3 -
                         0.0002536291235258 * T2 + 0.05209964130273582 * T + 31.501359071894147);
    r[14] = argument(1732564372.0442266, 785939.8092105242,
                     7.200592540556e-14 * T5 + 2.235210987108e-10 * T4 - 1.024222633731e-08 * T3 -
                         6.073960534117e-05 * T2 + 0.006901724852838049 * T - 5.65504600274714);
    a.meanLongitudeArcseconds = r[14];
    for (double& v : r) v *= kRadiansPerArcsecond;
    return a;
}

namespace {

// Sums of one lunar argument table over the coefficient arrays it feeds.
struct LunarSums {
    double first = 0.0;
    double second = 0.0;
};

LunarSums SumLunarTable(const std::vector<int8_t>& table, const LunarArguments& arguments, double t,
                        const std::vector<double>& firstArray,
                        const std::vector<double>* secondArray) {
    LunarSums sums;
    if (table.empty()) return sums;
    CoefficientCursor first(firstArray);
    CoefficientCursor second(secondArray ? *secondArray : firstArray);
    const bool feedsSecond = secondArray && second.Fed();

    const int8_t* p = table.data();
    const int degree = *p++;
    if (first.Fed()) sums.first = first.Polynomial(degree, t);
    if (feedsSecond) sums.second = second.Polynomial(degree, t);
    for (int np = *p++; np >= 0; np = *p++) {
        double angle = 0.0;
        for (int i = 0; i < np; ++i) {
            const int j = *p++;
            const int m = *p++;
            if (j != 0) angle += j * arguments.radians[static_cast<size_t>(m)];
        }
        const double s = std::sin(angle), c = std::cos(angle);
        const int termDegree = *p++;
        if (first.Fed()) sums.first += first.Periodic(termDegree, t, c, s);
        if (feedsSecond) sums.second += second.Periodic(termDegree, t, c, s);
    }
    return sums;
}

}  // namespace

astro::SphericalTriple EvaluateLunarSeries(const LunarSeries& series, double centuriesTT) {
    const LunarArguments arguments = ComputeLunarArguments(centuriesTT);
    const double t = 0.01 * centuriesTT;
    const LunarSums lr = SumLunarTable(series.longitudeRadiusArguments, arguments, t,
                                       series.longitude, &series.radius);
    const LunarSums b =
        SumLunarTable(series.latitudeArguments, arguments, t, series.latitude, nullptr);
    return {kLunarMeanDistance * (1.0 + 0.0001 * lr.second * kRadiansPerArcsecond),
            0.0001 * b.first * kRadiansPerArcsecond,
            astro::NormalizeAngle((0.0001 * lr.first + arguments.meanLongitudeArcseconds) *
                                  kRadiansPerArcsecond)};
}

astro::SphericalTriple EarthMoonBarycentre(double centuriesTT) {
    if (!Loaded().planetsLoaded) return {};
    return EvaluatePlanetSeries(Loaded().planets[static_cast<size_t>(Index(PlanetIndex::Earth))],
                                PlanetIndex::Earth, centuriesTT);
}

astro::Vector3 EarthHeliocentricRect(double centuriesTT) {
    const astro::Vector3 barycentre =
        astro::RectangularFromSpherical(EarthMoonBarycentre(centuriesTT));
    const astro::Vector3 moon = astro::EclipticPrecessionMatrix(centuriesTT, 0.0) *
                                astro::RectangularFromSpherical(MoonGeocentric(centuriesTT));
    return barycentre - moon / (1.0 + kEarthMoonMassRatio);
}

astro::SphericalTriple PlanetHeliocentric(PlanetIndex planet, double centuriesTT) {
    if (!Loaded().planetsLoaded) return {};
    if (planet == PlanetIndex::Earth) {
        return astro::SphericalFromRectangular(EarthHeliocentricRect(centuriesTT));
    }
    return EvaluatePlanetSeries(Loaded().planets[static_cast<size_t>(Index(planet))], planet,
                                centuriesTT);
}

astro::SphericalTriple MoonGeocentric(double centuriesTT) {
    if (!Loaded().moonLoaded) return {};
    return EvaluateLunarSeries(Loaded().moon, centuriesTT);
}

}  // namespace vantor::solar
