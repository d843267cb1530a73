/* Reference values for the physical ephemeris tests, computed once with the
 * Swiss Ephemeris (Debian libswe-dev, Moshier's built-in theories, no data
 * files). Not part of the build: the tests carry the printed numbers.
 *
 *   cc -O2 -o swe_physical swe_physical.c $(pkg-config --cflags --libs swe) -lm
 *   ./swe_physical
 *
 * For each case (instant in TT, body) it prints:
 *   - swe_pheno: phase angle (deg), illuminated fraction, elongation (deg),
 *     apparent diameter (arcsec, from Swiss Ephemeris' mean radii), magnitude;
 *   - G: the body seen from the Earth's centre, light-time corrected, without
 *     aberration or deflection, J2000 equatorial, AU;
 *   - H: the body seen from the Sun at the instant the light left it, J2000
 *     equatorial, AU;
 *   - the true geocentric distance at the instant (AU). swe_pheno's diameter
 *     belongs to the length of G, which for the Moon includes the Earth's
 *     motion during the light time (some 38 km); almanacs take the true
 *     distance.
 */
#include <math.h>
#include <stdio.h>
#include <swephexp.h>

struct Case {
    const char* label;
    double jdTT;
    int body;
};

static const struct Case kCases[] = {
    {"Meeus 29.a Sun", 2448908.5, SE_SUN},
    {"Meeus 53.a Moon", 2448724.5, SE_MOON},
    {"Meeus 41.a Venus", 2448976.5, SE_VENUS},
    {"Meeus 41.d Saturn", 2448972.5, SE_SATURN},
    {"Meeus 42.a Mars", 2448935.500683, SE_MARS},
    {"Meeus 43.a Jupiter", 2448972.50068, SE_JUPITER},
    {"2024-01-25 18h Moon full", 2460335.25, SE_MOON},
    {"2024-02-09 23h Moon new", 2460350.5, SE_MOON},
    {"2024-03-17 Moon first quarter", 2460387.0, SE_MOON},
    {"2024-03-24 Mercury greatest elongation", 2460393.5, SE_MERCURY},
    {"2024-04-05 Mercury crescent", 2460406.0, SE_MERCURY},
    {"2023-08-01 Venus crescent", 2460157.5, SE_VENUS},
    {"2025-01-10 Venus greatest elongation", 2460685.5, SE_VENUS},
    {"2025-01-16 Mars opposition", 2460691.5, SE_MARS},
    {"2024-12-07 Jupiter opposition", 2460652.0, SE_JUPITER},
    {"2024-09-08 Saturn opposition", 2460562.0, SE_SATURN},
    {"2026-01-01 Saturn", 2461041.5, SE_SATURN},
    {"2024-11-17 Uranus", 2460632.0, SE_URANUS},
    {"2024-09-21 Neptune", 2460575.0, SE_NEPTUNE},
    {"2024-07-23 Pluto", 2460515.0, SE_PLUTO},
    {"2025-06-21 Sun", 2460848.0, SE_SUN},
};

static void Print3(const char* name, const double* v) {
    printf("  %s {%.12f, %.12f, %.12f}\n", name, v[0], v[1], v[2]);
}

int main(void) {
    char error[256];
    const int geocentric = SEFLG_MOSEPH | SEFLG_J2000 | SEFLG_EQUATORIAL | SEFLG_XYZ |
                           SEFLG_NOABERR | SEFLG_NOGDEFL | SEFLG_ICRS;
    for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        const struct Case* c = &kCases[i];
        double attr[20] = {0}, g[6] = {0}, h[6] = {0}, t[6] = {0};
        swe_pheno(c->jdTT, c->body, SEFLG_MOSEPH, attr, error);
        swe_calc(c->jdTT, c->body, geocentric, g, error);
        swe_calc(c->jdTT, c->body, geocentric | SEFLG_TRUEPOS, t, error);
        const double delta = sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
        const double lightTimeDays = delta * 149597870.7 / 299792.458 / 86400.0;
        if (c->body != SE_SUN) {
            swe_calc(c->jdTT - lightTimeDays, c->body,
                     (geocentric | SEFLG_HELCTR | SEFLG_TRUEPOS), h, error);
        }
        printf("%s  JD(TT) %.6f\n", c->label, c->jdTT);
        printf("  phase %.6f  fraction %.6f  elongation %.6f  diameter %.4f\"  magnitude %.3f\n",
               attr[0], attr[1], attr[2], attr[3] * 3600.0, attr[4]);
        Print3("G", g);
        Print3("H", h);
        printf("  true distance %.9f\n", sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]));
    }
    swe_close();
    return 0;
}
