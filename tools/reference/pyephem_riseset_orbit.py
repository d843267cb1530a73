"""Reference rise, transit and set of a fast-moving minor body, for
tests/events/riseset_orbit_test.cpp.

PyEphem 4.1.4 (Debian python3-ephem) with the same osculating elements as the
test: Apophis (99942) from Stellarium 0.22.2's ssystem_minor.ini (epoch
JD 2457800.5 TT), taken at the single precision the orbit record stores, in
the days before its passage of April 2029, when it crosses the sky at up to
a degree an hour. Centre of the body, refraction at 10 °C and 1010 mbar.

    /usr/bin/python3 tools/reference/pyephem_riseset_orbit.py

For each site and local day it prints one C++ row: minutes after local
midnight of the first rise, transit and set within the day (00:00 - 30 s to
24:00 - 30 s), or -1 when there is none.
"""
import math
import struct

import ephem


def single(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def degrees_as_stored(d):
    return math.degrees(single(math.radians(d)))


def apophis():
    b = ephem.EllipticalBody()
    b._inc = degrees_as_stored(3.33676)
    b._Om = degrees_as_stored(204.06094)
    b._om = degrees_as_stored(126.69206)
    b._a = single(0.9226088)
    b._e = single(0.1915135)
    b._M = degrees_as_stored(353.41416)
    b._epoch_M = ephem.Date(2457800.5 - 2415020.0)
    b._epoch = ephem.Date('2000/1/1 12:00')
    b._H, b._G = 19.7, 0.15
    return b


SITES = [  # name, latitude, longitude, height, zone
    ('Greenwich', '51.4769', '-0.0005', 46, 0),
    ('Sydney', '-33.87', '151.21', 40, 10),
    ('Honolulu', '21.31', '-157.86', 5, -10),
]
DAYS = [(2029, 4, 6), (2029, 4, 9), (2029, 4, 11)]


def first(observer, body, method, start):
    begin = start - 0.5 / 1440
    observer.date = begin
    try:
        t = getattr(observer, method)(body)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return -1.0
    minutes = (t - start) * 1440
    return minutes if minutes < 1439.5 else -1.0


def main():
    body = apophis()
    for s, (name, lat, lon, height, zone) in enumerate(SITES):
        o = ephem.Observer()
        o.lat, o.lon, o.elevation = lat, lon, height
        o.pressure, o.temp, o.horizon = 1010, 10, '0'
        for (y, m, d) in DAYS:
            start = ephem.Date((y, m, d)) - zone / 24.0
            rise = first(o, body, 'next_rising', start)
            transit = first(o, body, 'next_transit', start)
            setting = first(o, body, 'next_setting', start)
            print('    {%d, {%d, %d, %d}, %.2f, %.2f, %.2f},  // %s'
                  % (s, y, m, d, rise, transit, setting, name))


main()
