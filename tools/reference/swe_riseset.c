/* Reference rise, transit and set times and the Sun's twilights, for
 * tests/events/riseset_test.cpp.
 *
 * Swiss Ephemeris (Debian libswe-dev 2.10.03) with the JPL DE431 files of
 * Debian swe-basic-data, swe_rise_trans with its defaults: the upper limb of
 * the Sun and the Moon (topocentric Moon), the centre of planets and stars,
 * refraction at 10 °C and 1010 mbar. Twilight: SE_BIT_NAUTIC_TWILIGHT, the
 * Sun's centre 12° below the horizon without refraction. Transit:
 * SE_CALC_MTRANSIT, the upper meridian transit. Stars and the deep-sky
 * objects M31, M42 and M44 come from the library's own sefstars.txt.
 *
 * Build and run:
 *   apt-get install libswe-dev swe-basic-data
 *   cc -O2 -o /tmp/swe_riseset tools/reference/swe_riseset.c -lswe -lm && /tmp/swe_riseset
 *
 * For each site, local day (in the site's standard zone) and object it
 * prints one C++ row: the first event of each kind that the library finds
 * after local midnight, as a Julian day (UT) minus the day's start in
 * minutes, or -1 when the next such event falls after the day's end
 * (rounding to the minute would put it on the next day, so the day runs
 * from 00:00 - 30 s to 24:00 - 30 s, as the almanac rounds).
 */
#include <stdio.h>
#include <string.h>

#include <swephexp.h>

struct Site {
    const char *name;
    double latitude, longitude, height;
    int zone;
};

static const struct Site kSites[] = {
    {"Quito", -0.22, -78.51, 2850, -5},       {"Singapore", 1.35, 103.82, 15, 8},
    {"Honolulu", 21.31, -157.86, 5, -10},     {"Cairo", 30.04, 31.24, 23, 2},
    {"Sydney", -33.87, 151.21, 40, 10},       {"Santiago", -33.45, -70.67, 570, -4},
    {"Greenwich", 51.4769, -0.0005, 46, 0},   {"Ushuaia", -54.80, -68.30, 20, -3},
    {"Anchorage", 61.22, -149.90, 30, -9},    {"Reykjavik", 64.15, -21.94, 20, 0},
    {"Tromso", 69.65, 18.96, 10, 1},          {"Novolazarevskaya", -70.77, 11.83, 100, 3},
};
enum { kSiteCount = sizeof kSites / sizeof kSites[0] };

struct Day { int year, month, day; };
static const struct Day kDays[] = {
    {2001, 3, 20}, {2008, 6, 21}, {2016, 11, 5}, {2024, 12, 21}, {2037, 8, 14}, {2049, 2, 3},
};
enum { kDayCount = sizeof kDays / sizeof kDays[0] };

struct Object {
    const char *name; /* as the test names it */
    int planet;       /* SE body, or -1 for a star */
    const char *star;
};
static const struct Object kObjects[] = {
    {"Sun", SE_SUN, NULL},         {"Moon", SE_MOON, NULL},       {"Venus", SE_VENUS, NULL},
    {"Jupiter", SE_JUPITER, NULL}, {"Sirius", -1, "Sirius"},      {"Vega", -1, "Vega"},
};
enum { kObjectCount = sizeof kObjects / sizeof kObjects[0] };

/* Deep-sky objects of sefstars.txt, by their catalogue designation. */
static const struct Object kDeepSky[] = {
    {"M31", -1, ",M31"}, {"M42", -1, ",M42"}, {"M44", -1, ",M44"},
};
enum { kDeepSkyCount = sizeof kDeepSky / sizeof kDeepSky[0] };

/* The first event at or after `from`, as a Julian day (UT), or 0. */
static double Next(const struct Object *o, double from, int rsmi, double *geopos) {
    char error[AS_MAXCH], star[64];
    double t = 0.0;
    star[0] = 0;
    if (o->star) strcpy(star, o->star);
    const int rc = swe_rise_trans(from, o->planet < 0 ? 0 : o->planet, o->star ? star : NULL,
                                  SEFLG_SWIEPH, rsmi, geopos, 1010.0, 10.0, &t, error);
    /* -2: circumpolar; -1 with "not found": no such event within the
     * library's search span (the polar day and night). */
    return rc < 0 ? 0.0 : t;
}

/* Minutes after the day's start of the day's first event, or -1. The day
 * runs from 30 s before midnight (an event at 23:59:40 of the day before
 * rounds into it). The library can pass over an event that follows its
 * starting instant closely (a sunset at 00:04 in Reykjavik in June), so
 * the search also starts 3 and 6 hours earlier and the earliest event
 * within the day is kept. */
static double Event(const struct Object *o, double start, int rsmi, double *geopos) {
    const double begin = start - 0.5 / 1440.0;
    double best = 0.0;
    const double offsets[] = {0.0, 0.125, 0.25};
    for (int i = 0; i < 3; ++i) {
        double from = begin - offsets[i];
        for (int step = 0; step < 4; ++step) {
            const double t = Next(o, from, rsmi, geopos);
            if (t == 0.0) break;
            if (t >= begin) {
                if (best == 0.0 || t < best) best = t;
                break;
            }
            from = t + 1.0 / 1440.0;
        }
    }
    if (best == 0.0) return -1.0;
    const double minutes = (best - start) * 1440.0;
    return minutes < 1439.5 ? minutes : -1.0;
}

static void Row(int site, const struct Day *d, const struct Object *o) {
    double geopos[3] = {kSites[site].longitude, kSites[site].latitude, kSites[site].height};
    const double start =
        swe_julday(d->year, d->month, d->day, 0.0, SE_GREG_CAL) - kSites[site].zone / 24.0;
    const double rise = Event(o, start, SE_CALC_RISE, geopos);
    const double transit = Event(o, start, SE_CALC_MTRANSIT, geopos);
    const double set = Event(o, start, SE_CALC_SET, geopos);
    double dawn = -1.0, dusk = -1.0;
    if (o->planet == SE_SUN) {
        dawn = Event(o, start, SE_CALC_RISE | SE_BIT_NAUTIC_TWILIGHT, geopos);
        dusk = Event(o, start, SE_CALC_SET | SE_BIT_NAUTIC_TWILIGHT, geopos);
    }
    printf("    {%d, {%d, %d, %d}, \"%s\", %.2f, %.2f, %.2f, %.2f, %.2f},\n", site, d->year,
           d->month, d->day, o->name, rise, transit, set, dawn, dusk);
}

int main(void) {
    swe_set_ephe_path("/usr/share/libswe/ephe");
    printf("// site, local date, object, minutes after local midnight of the first rise,\n"
           "// transit, set, twilight begin, twilight end (-1: none that day)\n");
    for (int s = 0; s < kSiteCount; ++s)
        for (int d = 0; d < kDayCount; ++d)
            for (int o = 0; o < kObjectCount; ++o) Row(s, &kDays[d], &kObjects[o]);
    /* The edges: Reykjavik around the June solstice (a set just after
     * midnight, twilight that never ends), the midnight sun and the polar
     * night at Tromsø, the Moon on days that lack one of its events. */
    const struct Day june[] = {{2024, 6, 19}, {2024, 6, 20}, {2024, 6, 21}, {2024, 6, 22}};
    for (int d = 0; d < 4; ++d) Row(9, &june[d], &kObjects[0]);
    const struct Day polar[] = {{2024, 6, 21}, {2024, 1, 10}, {2024, 5, 19}, {2024, 11, 27}};
    for (int d = 0; d < 4; ++d) Row(10, &polar[d], &kObjects[0]);
    for (int d = 1; d <= 30; ++d) {
        const struct Day day = {2024, 4, d};
        Row(6, &day, &kObjects[1]);
    }
    /* Deep-sky objects at every site on two of the days: M31 never sets at
     * Tromsø and never rises at Novolazarevskaya. */
    printf("// deep-sky objects\n");
    for (int s = 0; s < kSiteCount; ++s)
        for (int d = 0; d < kDayCount; d += 3)
            for (int o = 0; o < kDeepSkyCount; ++o) Row(s, &kDays[d], &kDeepSky[o]);
    swe_close();
    return 0;
}
