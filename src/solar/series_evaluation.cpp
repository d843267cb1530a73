/*
 * Evaluates the loaded planetary and lunar series. Mean arguments are computed for the instant, a
 * compiled series program sums its terms, and the sums, in arcseconds, are scaled into radians and
 * AU. Each public evaluation checks the shared series' planetsLoaded or moonLoaded flag, or an
 * empty series, and returns a fixed value instead. The Earth has no series of its own: its place
 * and velocity are the Earth-Moon barycentre's minus the Moon's share, taken from a cut-down lunar
 * program. Prepared lets each evaluation use the compiled form the series holds, compiling one
 * only when it has none.
 */
#include "solar/series_evaluation.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"
#include "astro/precession.h"
#include "solar/series_program.h"
#include "solar/state.h"

namespace vantor::solar {
namespace {

// The shared series, which is read on every evaluation and never written here.
const LoadedSeries& Loaded() {
    return gSeries;
}

// The nine mean planetary arguments at t (units of 10000 Julian years),
// radians, indexed by the tables' argument number 1..9.
std::array<double, kPlanetCount + 1> PlanetArguments(double t) {
    std::array<double, kPlanetCount + 1> a{};
    for (int k = 0; k < kPlanetCount; ++k) {
        const auto& c = kPlanetSeriesConstants[static_cast<size_t>(k)];
        a[static_cast<size_t>(k + 1)] =
            ArcsecondsWithinTurn(c.frequency * t + c.phase) * kRadiansPerArcsecond;
    }
    return a;
}

// A series' prepared form: the loaded series' own (not copied, which would
// cost two atomic operations per evaluation), or one prepared now for a
// series put together by hand.
template <class Compiled>
class Prepared {
  public:
    // made_ owns a compiled form only when the series has none; otherwise compiled_ borrows the
    // series' own, so the series must outlive this object.
    Prepared(const PlanetSeries& series, PlanetIndex planet)
        : made_(series.compiled ? nullptr : CompilePlanetSeries(series, planet)),
          compiled_(series.compiled ? series.compiled.get() : made_.get()) {}
    explicit Prepared(const LunarSeries& series)
        : made_(series.compiled ? nullptr : CompileLunarSeries(series)),
          compiled_(series.compiled ? series.compiled.get() : made_.get()) {}
    const Compiled* operator->() const { return compiled_; }

  private:
    std::shared_ptr<const Compiled> made_;
    const Compiled* compiled_;
};

Prepared<CompiledPlanetSeries> Prepare(const PlanetSeries& series, PlanetIndex planet) {
    return Prepared<CompiledPlanetSeries>(series, planet);
}
Prepared<CompiledLunarSeries> Prepare(const LunarSeries& series) {
    return Prepared<CompiledLunarSeries>(series);
}

// A planet's series (full or cut down) at T: (r, latitude, longitude), and
// their rates per century when asked for.
astro::SphericalTriple EvaluatePlanetProgram(const SeriesProgram& program, PlanetIndex planet,
                                             double centuriesTT,
                                             astro::SphericalTriple* rate = nullptr) {
    // sums hold longitude, latitude and radius in that order, and the triple returned is (r,
    // latitude, longitude). The radius sum is a relative correction: r = meanDistance × (1 +
    // sums[2] turned to radians).
    const double distance = kPlanetSeriesConstants[static_cast<size_t>(Index(planet))].meanDistance;
    // T = 1 century gives t = 0.01.
    const double t = 0.01 * centuriesTT;  // units of 10000 Julian years
    double sums[3], rates[3];
    // The rate array is passed, and read, only when the caller asks for rates.
    program.Evaluate(t, PlanetArguments(t), sums, rate ? rates : nullptr);
    if (rate) {
        *rate = {distance * kRadiansPerArcsecond * rates[2], rates[1] * kRadiansPerArcsecond,
                 rates[0] * kRadiansPerArcsecond};
    }
    return {distance * (1.0 + kRadiansPerArcsecond * sums[2]), sums[1] * kRadiansPerArcsecond,
            astro::NormalizeAngle(sums[0] * kRadiansPerArcsecond)};
}

const PlanetSeries& LoadedPlanet(PlanetIndex planet) {
    return Loaded().planets[static_cast<size_t>(Index(planet))];
}

// A point's place and velocity, rectangular, from its polar place and the
// rates of r, latitude and longitude (the velocity per unit of their time).
HeliocentricMotion RectangularMotion(const astro::SphericalTriple& p,
                                     const astro::SphericalTriple& rate) {
    // These are the derivatives of x = r cos b cos l, y = r cos b sin l and z = r sin b; radial is
    // the rate of r cos b and along is the motion in longitude.
    const double cb = std::cos(p.latitude), sb = std::sin(p.latitude);
    const double cl = std::cos(p.longitude), sl = std::sin(p.longitude);
    const double radial = rate.r * cb - p.r * sb * rate.latitude;  // of r·cos b
    const double along = p.r * cb * rate.longitude;
    return {{p.r * cb * cl, p.r * cb * sl, p.r * sb},
            {radial * cl - along * sl, radial * sl + along * cl,
             rate.r * sb + p.r * cb * rate.latitude}};
}

}  // namespace

astro::SphericalTriple EvaluatePlanetSeries(const PlanetSeries& series, PlanetIndex planet,
                                            double centuriesTT) {
    const auto& constants = kPlanetSeriesConstants[static_cast<size_t>(Index(planet))];
    // A series with no arguments gives the mean distance at latitude and longitude 0.
    if (series.arguments.empty()) return {constants.meanDistance, 0.0, 0.0};
    return EvaluatePlanetProgram(Prepare(series, planet)->full, planet, centuriesTT);
}

namespace {

// Each mean argument: the linear part reduced to one turn, then the higher
// powers (given as the factor of T²), in arcseconds.
double MeanArgument(double T, double rate, double epoch, double squareFactor) {
    // Only the linear part is reduced; the higher-power part is added as it is, so the large rate
    // × T term cannot swamp it.
    return ArcsecondsWithinTurn(rate * T + epoch) + T * T * squareFactor;
}

// The Moon's fundamental arguments D, F, l', l and L (of date), arguments 10
// to 14, in arcseconds; L is also the mean longitude.
void MoonFundamentalArguments(double T, LunarArguments& a) {
    const auto argument = [T](double rate, double epoch, double squareFactor) {
        return MeanArgument(T, rate, epoch, squareFactor);
    };
    // The powers feed each argument's higher-order part, which is passed as one value.
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T, T5 = T4 * T, T6 = T5 * T;
    auto& r = a.radians;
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
    // Kept in arcseconds before the conversion below, because the lunar longitude sum is added to
    // it in arcseconds.
    a.meanLongitudeArcseconds = r[14];
    for (size_t m = 10; m <= 14; ++m) r[m] *= kRadiansPerArcsecond;
}

}  // namespace

// Arguments 1 to 6 are the planets' mean longitudes and 10 to 14 the Moon's; ComputeMoonArguments
// fills only 10 to 14.
LunarArguments ComputeLunarArguments(double T) {
    const auto argument = [T](double rate, double epoch, double squareFactor) {
        return MeanArgument(T, rate, epoch, squareFactor);
    };
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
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
    for (size_t m = 1; m <= 6; ++m) r[m] *= kRadiansPerArcsecond;
    MoonFundamentalArguments(T, a);
    return a;
}

// For programs that use only the Moon's own arguments and need no planetary longitudes.
LunarArguments ComputeMoonArguments(double T) {
    LunarArguments a;
    MoonFundamentalArguments(T, a);
    return a;
}

namespace {

// The lunar series (full or cut down) at T, with the rates per century when
// asked for.
astro::SphericalTriple EvaluateLunarPrograms(const SeriesProgram& longitudeRadius,
                                             const SeriesProgram& latitude, double centuriesTT,
                                             astro::SphericalTriple* rate = nullptr,
                                             bool planetaryArguments = true) {
    // With planetaryArguments false, the six planetary longitudes are not computed.
    const LunarArguments arguments =
        planetaryArguments ? ComputeLunarArguments(centuriesTT) : ComputeMoonArguments(centuriesTT);
    const double t = 0.01 * centuriesTT;
    double lr[2], lrRates[2], b[1], bRates[1];
    // One angle table, built for the longitude-and-radius program, serves both programs.
    const AngleTable table(longitudeRadius, arguments.radians);
    longitudeRadius.EvaluateOnTable(t, table.Data(), lr, rate ? lrRates : nullptr);
    latitude.EvaluateOnTable(t, table.Data(), b, rate ? bRates : nullptr);
    // Lunar sums are in units of 0.0001 arcsecond. The longitude adds the mean longitude L, and
    // its rate adds L's rate from the rate table's entry at kLunarArgumentCount.
    constexpr double kScale = 0.0001 * kRadiansPerArcsecond;
    if (rate) {
        *rate = {kLunarMeanDistance * kScale * lrRates[1], kScale * bRates[0],
                 kScale * lrRates[0] + LunarArgumentRates()[kLunarArgumentCount]};
    }
    return {kLunarMeanDistance * (1.0 + kScale * lr[1]), kScale * b[0],
            astro::NormalizeAngle((0.0001 * lr[0] + arguments.meanLongitudeArcseconds) *
                                  kRadiansPerArcsecond)};
}

// The Moon's share of the Earth-Moon barycentre's place and velocity, from
// the lunar series cut down for it (on the Moon's own arguments alone)
// turned into the J2000 ecliptic: the Moon within 85 km moves the Earth by
// less than 1.1 km.
HeliocentricMotion MoonShare(double centuriesTT, const astro::RotationMatrix& ofDateToJ2000) {
    const auto moon = Prepare(Loaded().moon);
    astro::SphericalTriple rate;
    const astro::SphericalTriple place = EvaluateLunarPrograms(
        moon->shareLongitudeRadius, moon->shareLatitude, centuriesTT, &rate, false);
    // The Earth's displacement from the barycentre is the Moon's geocentric vector times 1/(1 +
    // Earth/Moon mass ratio): for a ratio of 81, 1/82 of the vector.
    constexpr double kShare = 1.0 / (1.0 + kEarthMoonMassRatio);
    const HeliocentricMotion motion = RectangularMotion(place, rate);
    // The matrix carries the ecliptic-of-date place to J2000, and the velocity goes from per
    // century to per day.
    return {ofDateToJ2000 * motion.position * kShare,
            ofDateToJ2000 * motion.velocity * (kShare / astro::kDaysPerJulianCentury)};
}

}  // namespace

astro::SphericalTriple EvaluateLunarSeries(const LunarSeries& series, double centuriesTT) {
    const auto compiled = Prepare(series);
    return EvaluateLunarPrograms(compiled->longitudeRadius, compiled->latitude, centuriesTT);
}

astro::SphericalTriple EarthMoonBarycentre(double centuriesTT) {
    // The Earth's series gives the barycentre; the Earth itself comes from
    // EarthHeliocentricMotion.
    if (!Loaded().planetsLoaded) return {};
    return EvaluatePlanetSeries(LoadedPlanet(PlanetIndex::Earth), PlanetIndex::Earth, centuriesTT);
}

HeliocentricMotion EarthHeliocentricMotion(double centuriesTT,
                                           const astro::RotationMatrix& eclipticToJ2000) {
    if (!Loaded().planetsLoaded) return {};
    const PlanetSeries& series = LoadedPlanet(PlanetIndex::Earth);
    // An empty series gives zero motion here, while EvaluatePlanetSeries would give the mean
    // distance.
    if (series.arguments.empty()) return {};
    astro::SphericalTriple rate;
    const astro::SphericalTriple barycentre = EvaluatePlanetProgram(
        Prepare(series, PlanetIndex::Earth)->full, PlanetIndex::Earth, centuriesTT, &rate);
    HeliocentricMotion earth = RectangularMotion(barycentre, rate);
    earth.velocity = earth.velocity / astro::kDaysPerJulianCentury;
    // Without the lunar series, the barycentre stands for the Earth.
    if (Loaded().moonLoaded) {
        const HeliocentricMotion moon = MoonShare(centuriesTT, eclipticToJ2000);
        earth.position -= moon.position;
        earth.velocity -= moon.velocity;
    }
    return earth;
}

HeliocentricMotion EarthHeliocentricMotion(double centuriesTT) {
    // The default matrix precesses from the instant's ecliptic to that of T = 0, J2000.
    return EarthHeliocentricMotion(centuriesTT, astro::EclipticPrecessionMatrix(centuriesTT, 0.0));
}

astro::Vector3 EarthHeliocentricRect(double centuriesTT) {
    return EarthHeliocentricMotion(centuriesTT).position;
}

astro::SphericalTriple PlanetHeliocentric(PlanetIndex planet, double centuriesTT) {
    if (!Loaded().planetsLoaded) return {};
    // The Earth goes through its rectangular motion and back, so the result is the Earth's own
    // place, not the barycentre's.
    if (planet == PlanetIndex::Earth) {
        return astro::SphericalFromRectangular(EarthHeliocentricRect(centuriesTT));
    }
    return EvaluatePlanetSeries(LoadedPlanet(planet), planet, centuriesTT);
}

astro::SphericalTriple PlanetHeliocentricApproximate(PlanetIndex planet, double centuriesTT) {
    if (!Loaded().planetsLoaded) return {};
    const PlanetSeries& series = LoadedPlanet(planet);
    // There is no truncated evaluation for the Earth or for an empty series, so the full one is
    // used.
    if (planet == PlanetIndex::Earth || series.arguments.empty()) {
        return PlanetHeliocentric(planet, centuriesTT);
    }
    return EvaluatePlanetProgram(Prepare(series, planet)->truncated, planet, centuriesTT);
}

astro::SphericalTriple MoonGeocentric(double centuriesTT) {
    if (!Loaded().moonLoaded) return {};
    return EvaluateLunarSeries(Loaded().moon, centuriesTT);
}

double MoonDistanceApproximate(double centuriesTT) {
    if (!Loaded().moonLoaded) return 0.0;
    const auto compiled = Prepare(Loaded().moon);
    const double t = 0.01 * centuriesTT;
    double lr[2];
    // Only the cut-down longitude-and-radius program runs, on the full argument set and without
    // rates; lr[1] is the radius correction.
    compiled->truncatedLongitudeRadius.Evaluate(t, ComputeLunarArguments(centuriesTT).radians, lr);
    return kLunarMeanDistance * (1.0 + 0.0001 * kRadiansPerArcsecond * lr[1]);
}

astro::SphericalTriple MoonGeocentricApproximate(double centuriesTT) {
    if (!Loaded().moonLoaded) return {};
    const auto compiled = Prepare(Loaded().moon);
    return EvaluateLunarPrograms(compiled->truncatedLongitudeRadius, compiled->truncatedLatitude,
                                 centuriesTT);
}

}  // namespace vantor::solar
