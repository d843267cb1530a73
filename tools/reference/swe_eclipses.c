/* Reference circumstances of every solar and lunar eclipse of 2000-2030,
 * for tests/events/eclipses_test.cpp.
 *
 * Swiss Ephemeris (Debian libswe-dev 2.10.03) with the JPL DE431 files of
 * Debian swe-basic-data, its own ΔT:
 * - solar: swe_sol_eclipse_when_glob (type, greatest eclipse, first and
 *   last contact of the penumbra with the Earth, begin and end of the
 *   central phase), swe_sol_eclipse_where at greatest eclipse (its place),
 *   and for central eclipses swe_sol_eclipse_when_loc at that place (the
 *   second and third contacts, whose difference is the central duration);
 * - lunar: swe_lun_eclipse_when (type, greatest eclipse, the six contacts)
 *   and swe_lun_eclipse_how at greatest eclipse (umbral and penumbral
 *   magnitudes).
 * Instants are Julian days (UT); 0 where there is no such contact.
 *
 * Build and run:
 *   apt-get install libswe-dev swe-basic-data
 *   cc -O2 -o /tmp/swe_eclipses tools/reference/swe_eclipses.c -lswe -lm && /tmp/swe_eclipses
 */
#include <stdio.h>

#include <swephexp.h>

static const char *SolarType(int flags) {
    if (flags & SE_ECL_ANNULAR_TOTAL) return "hybrid";
    if (flags & SE_ECL_TOTAL) return "total";
    if (flags & SE_ECL_ANNULAR) return "annular";
    return "partial";
}

static const char *LunarType(int flags) {
    if (flags & SE_ECL_TOTAL) return "total";
    if (flags & SE_ECL_PARTIAL) return "partial";
    return "penumbral";
}

int main(void) {
    char error[AS_MAXCH];
    swe_set_ephe_path("/usr/share/libswe/ephe");
    const double start = swe_julday(2000, 1, 1, 0.0, SE_GREG_CAL);
    const double end = swe_julday(2031, 1, 1, 0.0, SE_GREG_CAL);

    printf("// type, central, greatest, begin, end, central begin, central end (JD UT),\n"
           "// longitude, latitude of greatest eclipse (degrees), central duration (s)\n");
    for (double t = start;;) {
        double tret[10], geopos[10], attr[20];
        const int flags = swe_sol_eclipse_when_glob(t, SEFLG_SWIEPH, 0, tret, 0, error);
        if (flags <= 0 || tret[0] >= end) break;
        swe_sol_eclipse_where(tret[0], SEFLG_SWIEPH, geopos, attr, error);
        const int central = (flags & SE_ECL_CENTRAL) != 0;
        double duration = 0.0;
        if (central) {
            double lret[10], lattr[20];
            const double place[3] = {geopos[0], geopos[1], 0.0};
            swe_sol_eclipse_when_loc(tret[0] - 0.5, SEFLG_SWIEPH, (double *)place, lret, lattr, 0,
                                     error);
            if (lret[2] > 0.0 && lret[3] > 0.0) duration = (lret[3] - lret[2]) * 86400.0;
        }
        printf("    {\"%s\", %d, %.6f, %.6f, %.6f, %.6f, %.6f, %.3f, %.3f, %.1f},\n",
               SolarType(flags), central, tret[0], tret[2], tret[3], tret[4], tret[5], geopos[0],
               geopos[1], duration);
        t = tret[0] + 20.0;
    }
    printf("// type, greatest, P1, U1, U2, U3, U4, P4 (JD UT), umbral and penumbral magnitude\n");
    for (double t = start;;) {
        double tret[10], attr[20], geopos[3] = {0.0, 0.0, 0.0};
        const int flags = swe_lun_eclipse_when(t, SEFLG_SWIEPH, 0, tret, 0, error);
        if (flags <= 0 || tret[0] >= end) break;
        swe_lun_eclipse_how(tret[0], SEFLG_SWIEPH, geopos, attr, error);
        printf("    {\"%s\", %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.6f, %.4f, %.4f},\n",
               LunarType(flags), tret[0], tret[6], tret[2], tret[4], tret[5], tret[3], tret[7],
               attr[0], attr[1]);
        t = tret[0] + 20.0;
    }
    swe_close();
    return 0;
}
