/* Reference instants of the seasons and the principal lunar phases, for
 * tests/events/calendar_test.cpp.
 *
 * Swiss Ephemeris (Debian libswe-dev 2.10.03) with the JPL DE431 files of
 * Debian swe-basic-data. Seasons: swe_solcross, the Sun's apparent
 * geocentric longitude (light time, aberration, nutation) passing 0°, 90°,
 * 180°, 270°. Phases: the Moon's apparent longitude less the Sun's passing
 * 0°, 90°, 180°, 270°, found here by the secant method on swe_calc.
 * Every instant is printed as a Julian day of Terrestrial Time, so that the
 * comparison does not depend on the two programs' ΔT.
 *
 * Build and run:
 *   apt-get install libswe-dev swe-basic-data
 *   cc -O2 -o /tmp/swe_calendar tools/reference/swe_calendar.c -lswe -lm && /tmp/swe_calendar
 */
#include <math.h>
#include <stdio.h>

#include <swephexp.h>

static double Longitude(int body, double tt) {
    double x[6];
    char error[AS_MAXCH];
    swe_calc(tt, body, SEFLG_SWIEPH, x, error);
    return x[0];
}

/* The elongation less the target, in (-180, 180]. */
static double Offset(double tt, double target) {
    double d = fmod(Longitude(SE_MOON, tt) - Longitude(SE_SUN, tt) - target, 360.0);
    if (d <= -180.0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    return d;
}

static double Phase(double guess, double target) {
    double a = guess - 0.5, b = guess + 0.5;
    double fa = Offset(a, target), fb = Offset(b, target);
    for (int i = 0; i < 60 && fabs(b - a) > 1e-9; ++i) {
        const double c = b - fb * (b - a) / (fb - fa);
        a = b;
        fa = fb;
        b = c;
        fb = Offset(b, target);
    }
    return b;
}

int main(void) {
    char error[AS_MAXCH];
    swe_set_ephe_path("/usr/share/libswe/ephe");
    printf("// season code (1 March equinox .. 4 December solstice), Julian day TT\n");
    for (int year = 2000; year <= 2050; ++year) {
        const int codes[] = {1, 2, 3, 4};
        const double longitudes[] = {0.0, 90.0, 180.0, 270.0};
        for (int i = 0; i < 4; ++i) {
            const double start = swe_julday(year, 1, 1, 0.0, SE_GREG_CAL);
            const double tt = swe_solcross(longitudes[i], start, SEFLG_SWIEPH, error);
            printf("    {%d, %.6f},\n", codes[i], tt);
        }
    }
    printf("// phase code (1 new, 2 first quarter, 3 last quarter, 4 full), Julian day TT\n");
    /* Every seventh lunation from the first new moon of 2000 (Meeus's k = 0
     * is 2000-01-06) to 2050, all four phases. */
    for (int k = 0; k < 630; k += 7) {
        const double mean = 2451550.09766 + 29.530588861 * k;
        const int codes[] = {1, 2, 4, 3};
        const double targets[] = {0.0, 90.0, 180.0, 270.0};
        for (int i = 0; i < 4; ++i) {
            printf("    {%d, %.6f},\n", codes[i], Phase(mean + 29.530588861 * i / 4.0, targets[i]));
        }
    }
    swe_close();
    return 0;
}
