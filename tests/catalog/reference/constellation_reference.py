#!/usr/bin/python3
"""Reference identifications for ConstellationAt, computed once with
astropy's get_constellation (Debian python3-astropy 5.2.1, its own
implementation of Roman's method with IAU 2006 precession).

Positions are given in astropy's PrecessedGeocentric frame, so that the
only transformation astropy applies is precession to B1875.0 (no
aberration). Three sets:
  - random positions on the sphere (J2000),
  - positions within 5 arcseconds either side of the table's boundaries,
    placed in B1875.0 and precessed to J2000 by astropy,
  - random positions referred to the equinox of 2050 (T = 0.5).
Positions within 1" of a bound (other than the intended 5") are left out.
Prints C++ table rows: declination, right ascension (degrees), T, expected.
"""
import math
import random

import astropy.units as u
from astropy.coordinates import PrecessedGeocentric, get_constellation
from astropy.io import ascii
from astropy.utils import data

random.seed(20261212)


def random_direction():
    z = random.uniform(-1, 1)
    return math.degrees(math.asin(z)), random.uniform(0, 360)


def identify(dec, ra, equinox):
    c = PrecessedGeocentric(ra=ra * u.deg, dec=dec * u.deg, equinox=equinox)
    return get_constellation(c, short_name=True)


TABLE = ascii.read(
    data.get_pkg_data_contents("coordinates/data/constellation_data_roman87.dat", package="astropy"),
    names=["ral", "rau", "decl", "name"])


def clear_of_bounds(dec, ra, equinox):
    """False for a position within 1" of any bound of the table: there the
    answer depends on the last digits of the precession models."""
    c = PrecessedGeocentric(ra=ra * u.deg, dec=dec * u.deg, equinox=equinox)
    b = c.transform_to(PrecessedGeocentric(equinox="B1875"))
    rah, decd = b.ra.hour, b.dec.deg
    limit = 1.0 / 3600
    for row in TABLE:
        if abs(decd - row["decl"]) < limit:
            return False
        for bound in (row["ral"], row["rau"]):
            if abs(rah - bound) * 15 * math.cos(math.radians(decd)) < limit:
                return False
    return True


rows = []
for _ in range(220):
    dec, ra = random_direction()
    rows.append((dec, ra, 0.0, identify(dec, ra, "J2000")))
for _ in range(20):
    dec = random.choice([1, -1]) * random.uniform(85, 90)
    ra = random.uniform(0, 360)
    rows.append((dec, ra, 0.0, identify(dec, ra, "J2000")))

table = TABLE
offset = 5.0 / 3600.0
picked = random.sample(range(len(table) - 1), 60)
for i in picked:
    row = table[i]
    ral, rau, decl = float(row["ral"]) * 15, float(row["rau"]) * 15, float(row["decl"])
    # Either side of the lower declination bound, mid-band in RA, and either
    # side of the lower RA bound, a little above the declination bound.
    mid = (ral + rau) / 2
    points = [(decl + offset, mid), (decl - offset, mid)]
    if decl < 89:
        points += [(decl + 0.2, (ral + offset) % 360), (decl + 0.2, (ral - offset) % 360)]
    for dec1875, ra1875 in points:
        if abs(dec1875) >= 90:
            continue
        c = PrecessedGeocentric(ra=ra1875 * u.deg, dec=dec1875 * u.deg, equinox="B1875")
        j = c.transform_to(PrecessedGeocentric(equinox="J2000"))
        if not clear_of_bounds(j.dec.deg, j.ra.deg, "J2000"):
            continue
        rows.append((j.dec.deg, j.ra.deg, 0.0, get_constellation(j, short_name=True)))

for _ in range(20):
    dec, ra = random_direction()
    rows.append((dec, ra, 0.5, identify(dec, ra, "J2050")))

for dec, ra, t, name in rows:
    print(f"    {{{dec:.9f}, {ra:.9f}, {t}, \"{name}\"}},")
