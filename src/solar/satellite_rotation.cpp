// Rotation models of the planetary satellites: the IAU Working Group on
// Cartographic Coordinates and Rotational Elements, 2009 report (Archinal
// et al. 2011), and for Charon the 2000 report, whose convention the
// Pluto model of this program keeps (the pole on the north side of the
// J2000 equator, W decreasing). α0, δ0 and W in degrees; T in Julian
// centuries and d in days from J2000. Hyperion's rotation is chaotic and
// has no model.
#include "solar/satellite_rotation.h"

#include <cmath>

#include "astro/angles.h"

namespace vantor::solar {
namespace {

using astro::kDegreesToRadians;

// Takes degrees, the unit of every angle and coefficient in these models.
double Sin(double degrees) {
    return std::sin(degrees * kDegreesToRadians);
}
// Cosine of an angle given in degrees, the companion of Sin above.
double Cos(double degrees) {
    return std::cos(degrees * kDegreesToRadians);
}

// Angles of the form a + rate·d reduced before they are added, so that the
// large rates keep their precision.
double Turning(double at, double ratePerDay, double d) {
    // Turning(35.06, 1128.8445850, 1) adds fmod(1128.844585, 360) = 48.844585, giving 83.904585.
    // fmod keeps the sign of the product, so a negative rate adds a value in (−360, 0] and the
    // result may drop below zero. The callers leave such results unreduced.
    return at + std::fmod(ratePerDay * d, 360.0);
}

// Only indices 0 and 1 have a model here; any other index gives empty. M1 to M3 are degrees linear
// in days. M2 carries a T² term, and so do both meridians.
std::optional<SatelliteAngles> Mars(int s, double T, double d) {
    const double M1 = 169.51 - 0.4357640 * d, M2 = 192.93 + 1128.4096700 * d + 8.864 * T * T,
                 M3 = 53.47 - 0.0181510 * d;
    switch (s) {
        case 0:
            return SatelliteAngles{
                317.68 - 0.108 * T + 1.79 * Sin(M1), 52.90 - 0.061 * T - 1.08 * Cos(M1),
                Turning(35.06, 1128.8445850, d) + 8.864 * T * T - 1.42 * Sin(M1) - 0.78 * Sin(M2)};
        case 1:
            return SatelliteAngles{
                316.65 - 0.108 * T + 2.98 * Sin(M3), 53.52 - 0.061 * T - 1.78 * Cos(M3),
                Turning(79.41, 285.1618970, d) - 0.520 * T * T - 2.58 * Sin(M3) + 0.19 * Cos(M3)};
        default:
            return std::nullopt;
    }
}

// J1 to J8 advance in Julian centuries while the meridians advance in days. a and dd are the base
// pole shared by Amalthea, Thebe, Adrastea and Metis; Io uses a with its own declination base.
// Indices with no case, 5 to 12 among them, return empty.
std::optional<SatelliteAngles> Jupiter(int s, double T, double d) {
    const double J1 = 73.32 + 91472.9 * T, J2 = 24.62 + 45137.2 * T, J3 = 283.90 + 4850.7 * T,
                 J4 = 355.80 + 1191.3 * T, J5 = 119.90 + 262.1 * T, J6 = 229.80 + 64.3 * T,
                 J7 = 352.25 + 2382.6 * T, J8 = 113.35 + 6070.0 * T;
    const double a = 268.05 - 0.009 * T, dd = 64.49 + 0.003 * T;
    switch (s) {
        case 0:  // Io
            return SatelliteAngles{
                a + 0.094 * Sin(J3) + 0.024 * Sin(J4),
                64.50 + 0.003 * T + 0.040 * Cos(J3) + 0.011 * Cos(J4),
                Turning(200.39, 203.4889538, d) - 0.085 * Sin(J3) - 0.022 * Sin(J4)};
        case 1:  // Europa
            return SatelliteAngles{268.08 - 0.009 * T + 1.086 * Sin(J4) + 0.060 * Sin(J5) +
                                       0.015 * Sin(J6) + 0.009 * Sin(J7),
                                   64.51 + 0.003 * T + 0.468 * Cos(J4) + 0.026 * Cos(J5) +
                                       0.007 * Cos(J6) + 0.002 * Cos(J7),
                                   Turning(36.022, 101.3747235, d) - 0.980 * Sin(J4) -
                                       0.054 * Sin(J5) - 0.014 * Sin(J6) - 0.008 * Sin(J7)};
        case 2:  // Ganymede
            return SatelliteAngles{
                268.20 - 0.009 * T - 0.037 * Sin(J4) + 0.431 * Sin(J5) + 0.091 * Sin(J6),
                64.57 + 0.003 * T - 0.016 * Cos(J4) + 0.186 * Cos(J5) + 0.039 * Cos(J6),
                Turning(44.064, 50.3176081, d) + 0.033 * Sin(J4) - 0.389 * Sin(J5) -
                    0.082 * Sin(J6)};
        case 3:  // Callisto
            return SatelliteAngles{
                268.72 - 0.009 * T - 0.068 * Sin(J5) + 0.590 * Sin(J6) + 0.010 * Sin(J8),
                64.83 + 0.003 * T - 0.029 * Cos(J5) + 0.254 * Cos(J6) - 0.004 * Cos(J8),
                Turning(259.51, 21.5710715, d) + 0.061 * Sin(J5) - 0.533 * Sin(J6) -
                    0.009 * Sin(J8)};
        // The 2·J1 terms are a second harmonic of the same angle. Thebe's terms use J2 in the same
        // way.
        case 4:  // Amalthea
            return SatelliteAngles{
                a - 0.84 * Sin(J1) + 0.01 * Sin(2 * J1), dd - 0.36 * Cos(J1),
                Turning(231.67, 722.6314560, d) + 0.76 * Sin(J1) - 0.01 * Sin(2 * J1)};
        case 13:  // Thebe
            return SatelliteAngles{
                a - 2.11 * Sin(J2) + 0.04 * Sin(2 * J2), dd - 0.91 * Cos(J2) + 0.01 * Cos(2 * J2),
                Turning(8.56, 533.7004100, d) + 1.91 * Sin(J2) - 0.04 * Sin(2 * J2)};
        case 14:  // Adrastea
            // Adrastea and Metis have no periodic terms: their pole is the base pole with only its
            // slow drift in T.
            return SatelliteAngles{a, dd, Turning(33.29, 1206.9986602, d)};
        case 15:  // Metis
            return SatelliteAngles{a, dd, Turning(346.09, 1221.2547301, d)};
        default:
            return std::nullopt;
    }
}

// S1 and S2 share a rate and differ only in phase; they drive Epimetheus and Janus. S3 to S6 feed
// Mimas, Tethys and Rhea. Index 6 has no case and returns empty.
std::optional<SatelliteAngles> Saturn(int s, double T, double d) {
    const double S1 = 353.32 + 75706.7 * T, S2 = 28.72 + 75706.7 * T, S3 = 177.40 - 36505.5 * T,
                 S4 = 300.00 - 7225.9 * T, S5 = 316.45 + 506.2 * T, S6 = 345.20 - 1016.3 * T;
    const double a = 40.66 - 0.036 * T, dd = 83.52 - 0.004 * T;
    switch (s) {
        case 0:  // Mimas
            return SatelliteAngles{
                a + 13.56 * Sin(S3), dd - 1.53 * Cos(S3),
                Turning(333.46, 381.9945550, d) - 13.48 * Sin(S3) - 44.85 * Sin(S5)};
        case 1:  // Enceladus
            return SatelliteAngles{a, dd, Turning(6.32, 262.7318996, d)};
        case 2:  // Tethys
            return SatelliteAngles{a + 9.66 * Sin(S4), dd - 1.09 * Cos(S4),
                                   Turning(8.95, 190.6979085, d) - 9.60 * Sin(S4) + 2.23 * Sin(S5)};
        case 3:  // Dione
            return SatelliteAngles{a, dd, Turning(357.6, 131.5349316, d)};
        case 4:  // Rhea
            // Rhea's pole has its own base values rather than a and dd, with the same drift in T.
            return SatelliteAngles{40.38 - 0.036 * T + 3.10 * Sin(S6),
                                   83.55 - 0.004 * T - 0.35 * Cos(S6),
                                   Turning(235.16, 79.6900478, d) - 3.08 * Sin(S6)};
        case 5:  // Titan
            // Titan's pole is a constant, with no drift in T.
            return SatelliteAngles{39.4827, 83.4279, Turning(186.5855, 22.5769768, d)};
        case 7:  // Iapetus
            // Iapetus has its own drifting pole, far from the base pole a, dd.
            return SatelliteAngles{318.16 - 3.949 * T, 75.03 - 1.143 * T,
                                   Turning(355.2, 4.5379572, d)};
        case 8:  // Phoebe
            // Phoebe's pole is fixed. Its meridian at d = 1 is 178.58 + fmod(931.639, 360) =
            // 178.58 + 211.639 = 390.219, left unreduced.
            return SatelliteAngles{356.90, 77.80, Turning(178.58, 931.639, d)};
        case 9:  // Janus
            return SatelliteAngles{
                40.58 - 0.036 * T - 1.623 * Sin(S2) + 0.023 * Sin(2 * S2),
                dd - 0.183 * Cos(S2) + 0.001 * Cos(2 * S2),
                Turning(58.83, 518.2359876, d) + 1.613 * Sin(S2) - 0.023 * Sin(2 * S2)};
        case 10:  // Epimetheus
            return SatelliteAngles{
                40.58 - 0.036 * T - 3.153 * Sin(S1) + 0.086 * Sin(2 * S1),
                dd - 0.356 * Cos(S1) + 0.005 * Cos(2 * S1),
                Turning(293.87, 518.4907239, d) + 3.133 * Sin(S1) - 0.086 * Sin(2 * S1)};
        case 11:  // Helene
            // Helene, Telesto and Calypso each keep their own base pole with the shared drift in
            // T, and no periodic terms.
            return SatelliteAngles{40.85 - 0.036 * T, 83.34 - 0.004 * T,
                                   Turning(245.12, 131.6174056, d)};
        case 12:  // Telesto
            return SatelliteAngles{50.51 - 0.036 * T, 84.06 - 0.004 * T,
                                   Turning(56.88, 190.6979332, d)};
        case 13:  // Calypso
            return SatelliteAngles{36.41 - 0.036 * T, 85.04 - 0.004 * T,
                                   Turning(153.51, 190.6742373, d)};
        default:
            return std::nullopt;
    }
}

std::optional<SatelliteAngles> Uranus(int s, double T, double d) {
    const double U11 = 102.23 - 2024.22 * T, U12 = 316.41 + 2863.96 * T, U13 = 304.01 - 51.94 * T,
                 U14 = 308.71 - 93.17 * T, U15 = 340.82 - 75.32 * T, U16 = 259.14 - 504.81 * T;
    switch (s) {
        case 0:  // Ariel
            return SatelliteAngles{
                257.43 + 0.29 * Sin(U13), -15.10 + 0.28 * Cos(U13),
                Turning(156.22, -142.8356681, d) + 0.05 * Sin(U12) + 0.08 * Sin(U13)};
        case 1:  // Umbriel
            return SatelliteAngles{
                257.43 + 0.21 * Sin(U14), -15.10 + 0.20 * Cos(U14),
                Turning(108.05, -86.8688923, d) - 0.09 * Sin(U12) + 0.06 * Sin(U14)};
        case 2:  // Titania
            return SatelliteAngles{257.43 + 0.29 * Sin(U15), -15.10 + 0.28 * Cos(U15),
                                   Turning(77.74, -41.3514316, d) + 0.08 * Sin(U15)};
        case 3:  // Oberon
            return SatelliteAngles{257.43 + 0.16 * Sin(U16), -15.10 + 0.16 * Cos(U16),
                                   Turning(6.77, -26.7394932, d) + 0.04 * Sin(U16)};
        case 4:  // Miranda
            return SatelliteAngles{257.43 + 4.41 * Sin(U11) - 0.04 * Sin(2 * U11),
                                   -15.08 + 4.25 * Cos(U11) - 0.02 * Cos(2 * U11),
                                   Turning(30.70, -254.6906892, d) - 1.27 * Sin(U12) +
                                       0.15 * Sin(2 * U12) + 1.15 * Sin(U11) - 0.09 * Sin(2 * U11)};
        default:
            return std::nullopt;
    }
}

std::optional<SatelliteAngles> Neptune(int s, double T, double d) {
    // Only index 0, Triton, has a model.
    if (s != 0) return std::nullopt;
    // Triton.
    const double N7 = 177.85 + 52.316 * T;
    static constexpr double kAlpha[] = {-32.35, -6.28, -2.08, -0.74, -0.28,
                                        -0.11,  -0.07, -0.02, -0.01};
    static constexpr double kDelta[] = {22.55, 2.10, 0.55, 0.16, 0.05, 0.02, 0.01, 0.0, 0.0};
    static constexpr double kMeridian[] = {22.25, 6.73, 2.05, 0.74, 0.28, 0.11, 0.05, 0.02, 0.01};
    // Starts from the constant pole and the turning meridian, then the loop adds the periodic
    // series.
    SatelliteAngles a{299.36, 41.17, Turning(296.53, -61.2572637, d)};
    // Term k uses the angle (k + 1)·N7, so the tables hold harmonics 1 to 9. The two zero entries
    // of kDelta keep all three tables the same length for the one loop.
    for (int k = 0; k < 9; ++k) {
        a.alpha += kAlpha[k] * Sin((k + 1) * N7);
        a.delta += kDelta[k] * Cos((k + 1) * N7);
        a.meridian += kMeridian[k] * Sin((k + 1) * N7);
    }
    return a;
}

}  // namespace

std::optional<SatelliteAngles> SatelliteRotationAngles(int planet, int satellite, double T) {
    // Converts Julian centuries to days: T = 0.01 gives d = 365.25.
    const double d = T * 36525.0;
    // Planets are numbered as in the header, 3 for Mars to 8 for Pluto; any other number gives
    // empty.
    switch (planet) {
        case 3:
            return Mars(satellite, T, d);
        case 4:
            return Jupiter(satellite, T, d);
        case 5:
            return Saturn(satellite, T, d);
        case 6:
            return Uranus(satellite, T, d);
        case 7:
            return Neptune(satellite, T, d);
        case 8:
            // Only satellite 0 of planet 8 has a model: a fixed pole and a decreasing meridian.
            if (satellite == 0)
                return SatelliteAngles{313.02, 9.09, Turning(56.77, -56.3623195, d)};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace vantor::solar
