"""The peer of bench/events_bench.cpp: the same almanac work in PyEphem
(Debian python3-ephem). Prints the processor seconds one repetition took,
measured inside Python, so that neither the interpreter's start nor the
other programs of a shared machine are counted.

    python3 bench/pyephem_almanac.py sun-year|seasons-phases-year
"""
import sys
import time

import ephem


def sun_year():
    # A year of the Sun at Greenwich: rise, transit, set (upper limb,
    # refraction at 10 °C and 1010 mbar) and nautical twilight.
    o = ephem.Observer()
    o.lat, o.lon, o.elevation = '51.4769', '-0.0005', 46
    o.pressure, o.temp = 1010, 10
    sun = ephem.Sun()
    start = ephem.Date('2024/1/1')
    for day in range(366):
        o.date = start + day
        o.horizon = '0'
        o.next_rising(sun)
        o.next_transit(sun)
        o.next_setting(sun)
        o.horizon = '-12'
        o.next_rising(sun, use_center=True)
        o.next_setting(sun, use_center=True)


def seasons_phases_year():
    start, end = ephem.Date('2024/1/1'), ephem.Date('2025/1/1')
    for f in (ephem.next_new_moon, ephem.next_first_quarter_moon, ephem.next_full_moon,
              ephem.next_last_quarter_moon, ephem.next_equinox, ephem.next_solstice):
        d = start
        while True:
            d = f(d)
            if d >= end:
                break
            d = ephem.Date(d + 1)


work = {'sun-year': sun_year, 'seasons-phases-year': seasons_phases_year}[sys.argv[1]]
t = time.process_time()
work()
print(time.process_time() - t)
