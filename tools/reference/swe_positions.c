/* Reference apparent places of the Sun, the Moon and the planets, for
 * tests/solar/positions_test.cpp.
 *
 * Swiss Ephemeris (Debian libswe-dev 2.10.03) with the JPL-based files of
 * Debian swe-basic-data and swe-standard-data, set to the reduction models
 * Vantor uses: IAU 1976 precession, IAU 1980 nutation, no frame bias, IAU
 * 1976 sidereal time, no gravitational light deflection. Light time and
 * annual aberration are its own (rigorous, barycentric) ones.
 *
 * Build and run:
 *   apt-get install libswe-dev swe-basic-data swe-standard-data
 *   cc -O2 -o /tmp/swe_positions tools/reference/swe_positions.c -lswe -lm && /tmp/swe_positions
 *
 * Prints C++ tables:
 * - geocentric apparent right ascension and declination (degrees) at
 *   instants given in TT, 1600..2200;
 * - topocentric altitude without and with refraction, and azimuth (degrees,
 *   azimuth from the south through the west) for sites and UT instants; ΔT is set to the value
 *   Vantor's own ΔT gives for each instant (second column), so that both
 *   compute the same TT and sidereal time. Only places above 10° are kept;
 * - geometric geocentric places, mean ecliptic and equinox of J2000;
 * - the Earth's heliocentric velocity;
 * - places seen from Mars and from the Moon (light time only, J2000);
 * - the Sun without annual aberration, opposite which the Earth's shadow lies.
 */
#include <stdio.h>
#include <string.h>

#include <swephexp.h>

static const int kBodies[] = {SE_SUN,     SE_MOON,    SE_MERCURY, SE_VENUS,   SE_MARS,
                              SE_JUPITER, SE_SATURN,  SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
static const char *kNames[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                               "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
enum { kBodyCount = 10 };

struct Date { int year, month, day; double hour; };

static double Julian(struct Date d) {
    return swe_julday(d.year, d.month, d.day, d.hour, SE_GREG_CAL);
}

int main(void) {
    char error[AS_MAXCH];
    swe_set_ephe_path("/usr/share/libswe/ephe");
    swe_set_astro_models("0,1,1,1,1,0,0,1", 0);
    const int flags = SEFLG_SWIEPH | SEFLG_EQUATORIAL | SEFLG_NOGDEFL;

    /* Geocentric apparent places; the dates are TT. */
    const struct Date geo[] = {
        {1600, 3, 1, 0.0},  {1650, 7, 14, 6.0}, {1720, 11, 2, 18.0}, {1805, 5, 20, 12.0},
        {1899, 12, 31, 0.0}, {1955, 8, 9, 3.0}, {2000, 1, 1, 12.0},  {2024, 4, 8, 18.0},
        {2077, 10, 23, 9.0}, {2150, 6, 30, 15.0}, {2199, 12, 31, 21.0},
    };
    for (size_t i = 0; i < sizeof geo / sizeof geo[0]; ++i) {
        const double tt = Julian(geo[i]);
        for (int b = 0; b < kBodyCount; ++b) {
            double x[6];
            if (swe_calc(tt, kBodies[b], flags, x, error) < 0) {
                fprintf(stderr, "%s\n", error);
                return 1;
            }
            printf("    {Body::%s, %d, %d, %d, %.1f, %.9f, %.9f},\n", kNames[b], geo[i].year,
                   geo[i].month, geo[i].day, geo[i].hour, x[0], x[1]);
        }
    }
    printf("\n");

    /* Topocentric altitude and azimuth with refraction. */
    struct Site { double lat, lon, height, temperature, pressure; };
    const struct Site sites[] = {{51.4769, -0.0005, 46, 10, 1010}, {-33.9249, 18.4241, 10, 20, 1015}};
    struct Instant { struct Date date; double deltaT; };
    const struct Instant instants[] = {
        {{1985, 3, 15, 20.0}, 54.450115}, {{2000, 6, 21, 4.0}, 63.961253},
        {{2010, 1, 10, 12.0}, 66.076717}, {{2024, 4, 8, 18.0}, 69.171930},
        {{2031, 11, 2, 7.5}, 70.461995},  {{1960, 8, 1, 22.0}, 33.411758},
        {{2050, 9, 23, 2.0}, 88.213931},  {{1925, 12, 17, 9.0}, 23.826784},
    };
    for (size_t s = 0; s < sizeof sites / sizeof sites[0]; ++s) {
        double geopos[3] = {sites[s].lon, sites[s].lat, sites[s].height};
        swe_set_topo(geopos[0], geopos[1], geopos[2]);
        for (size_t i = 0; i < sizeof instants / sizeof instants[0]; ++i) {
            const double ut = Julian(instants[i].date);
            swe_set_delta_t_userdef(instants[i].deltaT / 86400.0);
            for (int b = 0; b < kBodyCount; ++b) {
                double x[6], horizontal[3];
                if (swe_calc(ut + instants[i].deltaT / 86400.0, kBodies[b], flags | SEFLG_TOPOCTR,
                             x, error) < 0) {
                    fprintf(stderr, "%s\n", error);
                    return 1;
                }
                swe_azalt(ut, SE_EQU2HOR, geopos, sites[s].pressure, sites[s].temperature, x,
                          horizontal);
                if (horizontal[2] < 10.0) continue;
                printf("    {Body::%s, %zu, %d, %d, %d, %.2f, %.9f, %.9f, %.9f},\n", kNames[b], s,
                       instants[i].date.year, instants[i].date.month, instants[i].date.day,
                       instants[i].date.hour, horizontal[1], horizontal[2], horizontal[0]);
            }
        }
    }
    printf("\n");

    /* Geometric geocentric places, mean ecliptic and equinox of J2000: distance
     * (AU), latitude, longitude (degrees). */
    const int geometric = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS | SEFLG_NOABERR |
                          SEFLG_NOGDEFL;
    const struct Date few[] = {{1650, 7, 14, 6.0}, {2000, 1, 1, 12.0}, {2150, 6, 30, 15.0}};
    for (size_t i = 0; i < sizeof few / sizeof few[0]; ++i) {
        for (int b = 0; b < kBodyCount; ++b) {
            double x[6];
            if (swe_calc(Julian(few[i]), kBodies[b], geometric, x, error) < 0) return 1;
            printf("    {Body::%s, %d, %d, %d, %.1f, %.12f, %.9f, %.9f},\n", kNames[b], few[i].year,
                   few[i].month, few[i].day, few[i].hour, x[2], x[1], x[0]);
        }
    }
    printf("\n");

    /* The Earth's heliocentric velocity, mean ecliptic J2000, AU per day. */
    for (size_t i = 0; i < sizeof few / sizeof few[0]; ++i) {
        double x[6];
        if (swe_calc(Julian(few[i]), SE_EARTH,
                     SEFLG_SWIEPH | SEFLG_HELCTR | SEFLG_J2000 | SEFLG_NONUT | SEFLG_TRUEPOS |
                         SEFLG_XYZ | SEFLG_SPEED,
                     x, error) < 0) {
            return 1;
        }
        printf("    {%d, %d, %d, %.1f, %.15e, %.15e, %.15e},\n", few[i].year, few[i].month,
               few[i].day, few[i].hour, x[3], x[4], x[5]);
    }
    printf("\n");

    /* Seen from Mars and from the Moon: light time only, mean ecliptic and
     * equinox of J2000; distance, latitude, longitude. */
    const int centres[] = {SE_MARS, SE_MOON};
    const char *centreNames[] = {"Mars", "Moon"};
    const int views = SEFLG_SWIEPH | SEFLG_J2000 | SEFLG_NONUT | SEFLG_NOABERR | SEFLG_NOGDEFL;
    for (int c = 0; c < 2; ++c) {
        for (int b = 0; b < kBodyCount + 1; ++b) {
            const int body = b < kBodyCount ? kBodies[b] : SE_EARTH;
            if (body == centres[c]) continue;
            double x[6];
            if (swe_calc_pctr(Julian(few[1]), body, centres[c], views, x, error) < 0) {
                fprintf(stderr, "%s\n", error);
                return 1;
            }
            printf("    {Body::%s, Body::%s, %.12f, %.9f, %.9f},\n", centreNames[c],
                   b < kBodyCount ? kNames[b] : "Earth", x[2], x[1], x[0]);
        }
    }
    printf("\n");

    /* The Sun without annual aberration: the Earth's shadow lies opposite. */
    for (size_t i = 0; i < sizeof geo / sizeof geo[0]; i += 3) {
        double x[6];
        if (swe_calc(Julian(geo[i]), SE_SUN, flags | SEFLG_NOABERR, x, error) < 0) return 1;
        printf("    {%d, %d, %d, %.1f, %.9f, %.9f},\n", geo[i].year, geo[i].month, geo[i].day,
               geo[i].hour, x[0], x[1]);
    }
    swe_close();
    return 0;
}
