#!/usr/bin/env python3
"""The magnitudes of the four cases where the Swiss Ephemeris uses a newer
magnitude law than this program: the program's own laws (those of the
Astronomical Almanac since 1984, as Meeus gives them in Astronomical
Algorithms, 2nd ed., ch. 41; the Moon's 0.23 + 0.026 i + 4e-9 i^4),
evaluated here by hand from each case's geometry (the light-time corrected
J2000 vectors of tests/solar/physical_test.cpp). Saturn's ring opening B and
the longitude difference dU follow Meeus ch. 45.
"""
import math


def norm(v):
    return math.sqrt(sum(c * c for c in v))


def phase_angle(helio, geo):
    return math.degrees(math.acos(sum(a * b for a, b in zip(helio, geo)) / (norm(helio) * norm(geo))))


def law(absolute, p1, p2, p3, p4, r, delta, i):
    x = i / 100.0
    return absolute + x * (p1 + x * (p2 + x * (p3 + x * p4))) + 5 * math.log10(r * delta)


def ecliptic_of_date(v, T):
    """J2000 equatorial vector -> longitude and latitude (degrees) on the
    ecliptic and equinox of date (general precession in longitude only)."""
    eps = math.radians(23.4392911)
    x, y, z = v
    y, z = y * math.cos(eps) + z * math.sin(eps), -y * math.sin(eps) + z * math.cos(eps)
    lon = math.degrees(math.atan2(y, x)) + 5029.0966 / 3600.0 * T
    lat = math.degrees(math.asin(z / norm(v)))
    return lon, lat


def saturn(jd, geo, helio):
    T = (jd - 2451545.0) / 36525.0
    i = math.radians(28.075216 - 0.012998 * T + 0.000004 * T * T)
    node = 169.508470 + 1.394681 * T + 0.000412 * T * T
    lam, beta = ecliptic_of_date(geo, T)
    l, b = ecliptic_of_date(helio, T)
    lam, beta, l, b = (math.radians(a) for a in (lam - node, beta, l - node, b))
    sin_b_earth = math.sin(i) * math.cos(beta) * math.sin(lam) - math.cos(i) * math.sin(beta)
    u1 = math.atan2(math.sin(i) * math.sin(b) + math.cos(i) * math.cos(b) * math.sin(l),
                    math.cos(b) * math.cos(l))
    u2 = math.atan2(math.sin(i) * math.sin(beta) + math.cos(i) * math.cos(beta) * math.sin(lam),
                    math.cos(beta) * math.cos(lam))
    du = abs(math.degrees(u1 - u2))
    r, delta = norm(helio), norm(geo)
    return (-8.88 + 5 * math.log10(r * delta) + 0.044 * du - 2.60 * abs(sin_b_earth) +
            1.25 * sin_b_earth ** 2), math.degrees(math.asin(sin_b_earth)), du


cases = {
    "2024-02-09 23h Moon new": ((0.23, 2.6, 0, 0, 0.4),
                                (0.001857792705, -0.001311174238, -0.000760339427),
                                (-0.758320568867, 0.575796679172, 0.249415671101)),
    "2023-08-01 Venus crescent": ((-4.40, 0.09, 2.39, -0.65, 0),
                                  (-0.259325376324, 0.168171198370, 0.040307658164),
                                  (0.368429219106, -0.563682918749, -0.276945234637)),
    "2024-09-21 Neptune": ((-6.87, 0, 0, 0, 0),
                           (28.870647413677, -0.589081670230, -0.984260356041),
                           (29.874237534118, -0.610736748591, -0.993655575126)),
}
for label, (coefficients, geo, helio) in cases.items():
    i = phase_angle(helio, geo)
    print("%-28s %.3f  (i = %.3f deg)" % (label, law(*coefficients, norm(helio), norm(geo), i), i))
m, B, du = saturn(2461041.5, (9.681658567737, -0.499417915674, -0.633828507902),
                  (9.507377117274, 0.388507031544, -0.248930647592))
print("%-28s %.3f  (B = %.3f deg, dU = %.3f deg)" % ("2026-01-01 Saturn", m, B, du))
