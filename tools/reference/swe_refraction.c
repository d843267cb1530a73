/* Reference values for the refraction tests, computed once with the Swiss
 * Ephemeris (Debian libswe-dev). Not part of the build: the tests carry the
 * printed numbers.
 *
 *   cc -O2 -o swe_refraction swe_refraction.c $(pkg-config --cflags --libs swe) -lm
 *   ./swe_refraction
 *
 * For true (airless) altitudes from half a degree below the horizon to 45°
 * it prints the apparent altitude of swe_refrac (true to apparent) at 10 °C
 * and 1010 mbar, in degrees.
 */
#include <stdio.h>
#include <swephexp.h>

int main(void) {
    const double altitudes[] = {-0.5, 0.0, 0.5, 1.0, 2.0, 3.0, 5.0, 7.0, 10.0, 15.0, 30.0, 45.0};
    for (size_t i = 0; i < sizeof altitudes / sizeof altitudes[0]; ++i) {
        printf("%6.2f %.6f\n", altitudes[i],
               swe_refrac(altitudes[i], 1010.0, 10.0, SE_TRUE_TO_APP));
    }
    return 0;
}
