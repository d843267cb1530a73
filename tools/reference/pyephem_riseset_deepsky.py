"""Reference rise, transit and set of deep-sky objects, for
tests/events/riseset_test.cpp.

PyEphem 4.1.4 (Debian python3-ephem), a fixed body at the J2000 place of
nebulae/default/catalog.dat of stellarium-data 0.22.2 (M 31 = NGC 224, M 42
= NGC 1976, NGC 7293), taken at the single precision that ds.data stores.
Centre of the object, refraction at 10 °C and 1010 mbar.

    /usr/bin/python3 tools/reference/pyephem_riseset_deepsky.py

For each site, object and local day it prints one C++ row: minutes after
local midnight of the first rise, transit and set within the day
(00:00 - 30 s to 24:00 - 30 s), or -1 when there is none.
"""
import math

import ephem

OBJECTS = [  # name, J2000 right ascension and declination (radians, as stored)
    ('M 31', 0.18648332357406616, 0.7202755212783813),
    ('M 42', 1.462971568107605, -0.09409244358539581),
    ('NGC 7293', 5.888925552368164, -0.36367636919021606),
]
SITES = [  # name, latitude, longitude, height, zone
    ('Greenwich', '51.4769', '-0.0005', 46, 0),
    ('Sydney', '-33.87', '151.21', 40, 10),
    ('Tromso', '69.65', '18.96', 10, 1),
]
DAYS = [(2024, 1, 15), (2024, 7, 15)]


def first(observer, body, method, start):
    observer.date = start - 0.5 / 1440
    try:
        t = getattr(observer, method)(body)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return -1.0
    minutes = (t - start) * 1440
    return minutes if minutes < 1439.5 else -1.0


def main():
    for s, (site, lat, lon, height, zone) in enumerate(SITES):
        o = ephem.Observer()
        o.lat, o.lon, o.elevation = lat, lon, height
        o.pressure, o.temp, o.horizon = 1010, 10, '0'
        for name, ra, dec in OBJECTS:
            body = ephem.FixedBody()
            body._ra, body._dec, body._epoch = ra, dec, ephem.J2000
            for (y, m, d) in DAYS:
                start = ephem.Date((y, m, d)) - zone / 24.0
                rise = first(o, body, 'next_rising', start)
                transit = first(o, body, 'next_transit', start)
                setting = first(o, body, 'next_setting', start)
                print('    {%d, "%s", {%d, %d, %d}, %.2f, %.2f, %.2f},  // %s'
                      % (s, name, y, m, d, rise, transit, setting, site))


main()
