#!/usr/bin/python3
"""Reference places of five stars, computed once with ERFA (Debian
python3-erfa 2.0.0.1), from the stars' records in the generated stars.data
(the float vector and proper motions exactly as stored):

  - proper motion alone: eraPmpx with no parallax, no radial velocity and
    the observer at the barycentre, i.e. straight-line motion on the sky;
  - geocentric apparent places for dates 1900-2100: eraAtci13 (IAU
    2006/2000A, aberration, light deflection) with no parallax and no radial
    velocity, its CIO-based right ascension turned into an equinox-based one
    with the equation of the origins (eraEo06a).

The TT date of each UT instant uses a round value of Delta T; seconds more
or less change these places by well under a milliarcsecond.
Prints C++ table rows.
"""
import math

import erfa

# name, x, y, z, pmRA, pmDec (rad per Julian century) as stored
STARS = [
    ("Sirius", -0.1874552220106125, 0.9392175078392029, -0.2876299321651459,
     -0.0002763958473224193, -0.0005929755279794335),
    ("Vega", 0.12509645521640778, -0.7694131135940552, 0.6263819932937622,
     0.0001249832275789231, 0.00013875370495952666),
    ("Polaris", 0.010127712972462177, 0.0078974524512887, 0.9999175071716309,
     0.0016779816942289472, -5.745707767346175e-06),
    ("AlphaCenA", -0.3738604784011841, -0.31261879205703735, -0.8732112050056458,
     -0.003659085603430867, 0.0002336223260499537),
    ("Barnard", -0.009530903771519661, -0.996601402759552, 0.08182161301374435,
     -0.00038859513006173074, 0.004982572980225086),
]

# UT instant and a round Delta T in seconds
INSTANTS = [
    ((1900, 1, 1, 0, 0), -3.0),
    ((1925, 7, 15, 6, 0), 24.0),
    ((1950, 1, 1, 0, 0), 29.0),
    ((1987, 4, 10, 19, 21), 55.0),
    ((2000, 1, 1, 12, 0), 64.0),
    ((2024, 6, 21, 0, 0), 69.0),
    ((2050, 3, 20, 12, 0), 90.0),
    ((2075, 9, 23, 18, 0), 120.0),
    ((2100, 12, 31, 12, 0), 200.0),
]


def angles(x, y, z):
    ra = math.atan2(y, x) % (2 * math.pi)
    dec = math.asin(z / math.sqrt(x * x + y * y + z * z))
    return ra, dec


print("// proper motion alone: star, Julian years from J2000, RA, Dec (degrees)")
for name, x, y, z, pmra, pmdec in STARS:
    ra, dec = angles(x, y, z)
    for years in (-200.0, -100.0, 100.0, 200.0):
        p = erfa.pmpx(ra, dec, pmra / 100, pmdec / 100, 0.0, 0.0, years, [0.0, 0.0, 0.0])
        r, d = erfa.c2s(p)
        print(f'    {{"{name}", {years}, {math.degrees(erfa.anp(r)):.10f}, {math.degrees(d):.10f}}},')

print("// apparent places: star, UT date and time, Delta T, RA, Dec (degrees)")
for name, x, y, z, pmra, pmdec in STARS:
    ra, dec = angles(x, y, z)
    for (year, month, day, hour, minute), delta_t in INSTANTS:
        jd1, jd2 = erfa.cal2jd(year, month, day)
        tt2 = jd2 + (hour * 3600 + minute * 60 + delta_t) / 86400
        ri, di, eo = erfa.atci13(ra, dec, pmra / 100, pmdec / 100, 0.0, 0.0, jd1, tt2)
        apparent_ra = erfa.anp(ri - eo)
        print(f'    {{"{name}", {year}, {month}, {day}, {hour}, {minute}, '
              f'{math.degrees(apparent_ra):.10f}, {math.degrees(di):.10f}}},')
