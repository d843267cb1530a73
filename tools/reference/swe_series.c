/* Reference values of the raw DE404 series, for tests/solar/series_evaluation_test.cpp.
 *
 * Calls Swiss Ephemeris' own implementation of S. Moshier's planetary series
 * (swi_moshplan2: heliocentric, mean ecliptic and equinox J2000; index 2 is
 * the Earth-Moon barycentre) and its Moshier Moon (swi_moshmoon2: geocentric,
 * mean ecliptic and equinox of date; an independent, improved lunar theory,
 * so it agrees with our lunar series only to about an arcsecond).
 *
 * Build and run (Debian packages libswe-dev; no data files needed):
 *   cc -O2 -o /tmp/swe_series tools/reference/swe_series.c -lswe -lm && /tmp/swe_series
 */
#include <stdio.h>

int swi_moshplan2(double J, int iplm, double *pobj);
int swi_moshmoon2(double J, double *pol);

static const double kRadToDeg = 57.29577951308232;

int main(void) {
    const double days[] = {2451545.0, 2460000.5, 2415020.0, 2488070.0, 1721057.5, 625000.5, 2816787.5};
    const char *names[] = {"Mercury", "Venus", "Earth", "Mars", "Jupiter",
                           "Saturn", "Uranus", "Neptune", "Pluto"};
    for (size_t d = 0; d < sizeof days / sizeof days[0]; ++d) {
        for (int p = 0; p < 9; ++p) {
            double pobj[3];
            swi_moshplan2(days[d], p, pobj);
            double lon = pobj[0] * kRadToDeg;
            while (lon < 0) lon += 360.0;
            while (lon >= 360.0) lon -= 360.0;
            printf("    {PlanetIndex::%s, %.1f, %.12f, %.10f, %.10f},\n", names[p], days[d],
                   pobj[2], pobj[1] * kRadToDeg, lon);
        }
    }
    printf("\n");
    for (size_t d = 0; d < sizeof days / sizeof days[0]; ++d) {
        double pol[3];
        swi_moshmoon2(days[d], pol);
        double lon = pol[0] * kRadToDeg;
        while (lon < 0) lon += 360.0;
        while (lon >= 360.0) lon -= 360.0;
        printf("    {%.1f, %.12f, %.8f, %.8f},\n", days[d], pol[2], pol[1] * kRadToDeg, lon);
    }
    return 0;
}
