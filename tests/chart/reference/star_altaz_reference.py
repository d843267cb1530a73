#!/usr/bin/python3
"""Observed altitude and azimuth of Betelgeuse and Polaris, computed once
with ERFA (Debian python3-erfa 2.0.0.1, eraAtco13: IAU 2006/2000A, light
deflection, aberration, refraction for the given weather, dry air, 0.55 um)
from their ICRS places and motions (SIMBAD, J2000 epoch, Hipparcos 2007
proper motions and parallaxes), for the site and instant of the chart tests.
UT1 - UTC and polar motion are taken as 0. Prints C++ table rows:
name, altitude, azimuth from the north through the east (degrees).
"""
import math

import erfa

MAS = math.pi / (180 * 3600 * 1000)

# name, RA, Dec (degrees, ICRS J2000), pmRA*cos(Dec), pmDec (mas/yr),
# parallax (mas), radial velocity (km/s)
STARS = [
    ("Betelgeuse", 88.79293899, 7.40706399, 27.54, 11.30, 6.55, 21.91),
    ("Polaris", 37.95456067, 89.26410897, 44.48, -11.85, 7.54, -17.4),
]

# 2024-03-15 21:30:00 UTC at 48° N, 11° E, 500 m, 10 °C, 1010 hPa.
UTC = (2024, 3, 15, 21, 30, 0.0)
LAT, LON, HEIGHT = 48.0, 11.0, 500.0
PRESSURE, TEMPERATURE = 1010.0, 10.0

utc1, utc2 = erfa.dtf2d("UTC", *UTC)
for name, ra, dec, pmra, pmdec, plx, rv in STARS:
    rc, dc = math.radians(ra), math.radians(dec)
    pr = pmra * MAS / math.cos(dc)  # ERFA wants dRA/dt
    pd = pmdec * MAS
    aob, zob, hob, dob, rob, eo = erfa.atco13(
        rc, dc, pr, pd, plx / 1000.0, rv, utc1, utc2, 0.0,
        math.radians(LON), math.radians(LAT), HEIGHT, 0.0, 0.0,
        PRESSURE, TEMPERATURE, 0.0, 0.55)
    print(f'    {{"{name}", {90.0 - math.degrees(zob):.6f}, {math.degrees(aob):.6f}}},')
