"""Reference close approaches for tests/minor/close_approaches_test.cpp.

PyEphem 4.1.4 (Debian python3-ephem) propagates the osculating elements of
Stellarium 0.22.2 (Debian stellarium-data, data/ssystem_minor.ini, epoch
JD 2457800.5) by its own two-body motion; the Earth-body distance is scanned
every hour, then every minute about the least hourly value. Prints one C++
row per body: name, the minute's Julian day (UT) and the distance in km.

    /usr/bin/python3 tools/reference/pyephem_approaches.py
"""
import ephem

AU_KM = 149597870.7

# name, a (AU), e, i, node, perihelion argument, mean anomaly (deg), and
# the month searched.
BODIES = [
    ('Apophis', 0.9226088, 0.1915135, 3.33676, 204.06094, 126.69206, 353.41416, '2029/4/1'),
    ('Phaethon', 1.2712154, 0.8899162, 22.24807, 265.24124, 322.16242, 123.90294, '2017/12/1'),
    ('2004 BL86', 1.5023544, 0.4024702, 23.77419, 126.70718, 311.44355, 62.21909, '2015/1/10'),
    ('Icarus', 1.0780656, 0.8268539, 22.82546, 88.01069, 31.38293, 215.52879, '2015/6/1'),
]

EPOCH = ephem.Date(2457800.5 - 2415020.0)


def body(a, e, i, node, peri, m):
    b = ephem.EllipticalBody()
    b._a, b._e, b._inc, b._Om, b._om, b._M = a, e, i, node, peri, m
    b._epoch_M = EPOCH
    b._epoch = ephem.Date('2000/1/1 12:00')
    b._H, b._G = 15, 0.15
    return b


def distance(b, t):
    b.compute(ephem.Date(t))
    return b.earth_distance


for name, a, e, i, node, peri, m, month in BODIES:
    b = body(a, e, i, node, peri, m)
    start = ephem.Date(month)
    hours = [start + h / 24.0 for h in range(40 * 24)]
    best = min(hours, key=lambda t: distance(b, t))
    minutes = [best + k / 1440.0 for k in range(-180, 181)]
    t = min(minutes, key=lambda t: distance(b, t))
    print('    {"%s", %.6f, %.0f},' % (name, t + 2415020.0, distance(b, t) * AU_KM))
