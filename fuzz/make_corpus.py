#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>.

Each seed is a small well-formed input of its reader, built here field by
field from the formats the readers document, so that the fuzzers start from
inputs that get past the first checks. Run it again after a format changes;
the files are committed.
"""
import math
import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def unit(ra_deg, dec_deg):
    ra, dec = math.radians(ra_deg), math.radians(dec_deg)
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def star(ra, dec, mag10, cls=b"\0", sub=b"\0", pm_ra=0.0, pm_dec=0.0):
    x, y, z = unit(ra, dec)
    return struct.pack(">fffffh", x, y, z, pm_ra, pm_dec, mag10) + cls + sub


def text(s):
    return s.encode("latin-1") + b"\0"


# The start options and vantor-cli's arguments.
put("arg_template", "startup", "FILE,NOSTARTUP=NS/S,NOFLAGS=NF/S,NOBATTCLOCK=NBC/S,NOSOUNDS=NSO/S\n"
    "sky.vantor\nNS\nnosounds")
put("arg_template", "numbers", "FROM/A,TO/K,COUNT/N,ALL/S,FILES/M\na\nTO=b\nCOUNT\n12\nx\ny")
put("arg_template", "linux", "FILE,NOSTARTUP=NS/S\n--progdir\n/tmp\n--nostartup\n--help")
put("cli_arguments", "instant", "--utc\0-2000-01-01T12:00\0--lat=48.5\0--json")
put("cli_arguments", "tt", "--tt=2024-02-29T23:59:59\0Sirius\0--lat\0-90")
put("cli_arguments", "numbers", "1e300\0-0\0+12.5\0nan\0--utc\0001582-10-10T00:00")

# The message catalogue.
put("message_catalogue", "texts", "# comment\n679 = Andromeda\n680 = \"An \\\"escaped\\\" text\\n\"\n"
    "513 = \\x41 byte\n\n1142 = Zimbabwe\r\n")

# The stored settings.
put("environment", "size", "1600x1000\n")
put("environment", "fullscreen", "fullscreen")
put("environment", "switch", " -42\n7")

# The data tree's manifest.
put("manifest", "tree", "# Files of the data tree: name, size in bytes, CRC-32\n"
    "Data/DE404/earth.de404 11874 0a1b2c3d\nData/stars.data 25385664 ffffffff\n")

# Series: one term, a constant and a first harmonic of argument 1.
table = bytes([0, 1, 1, 1, 0, 0xFF])
planet = struct.pack(">iiii", 3, 3, 3, len(table)) + struct.pack(">9d", *([1.5, 2.0, -0.5] * 3)) + table
put("series", "planet", bytes([0]) + planet)
put("series", "jupiter", bytes([4]) + planet)
coefficients = struct.pack(">3i", 100, -20, 5)
lunar = struct.pack(">5i", 12, 12, len(table), 12, len(table)) + coefficients * 2 + table + coefficients + table
put("series", "moon", bytes([9]) + lunar)

# Stars: the brightest first, with types and proper motions.
stars = (star(101.287, -16.716, -15, b"A", b"1", -2.6e-4, -5.9e-4) +
         star(95.988, -52.696, -7, b"F", b"0") +
         star(279.234, 38.784, 0, b"A", b"0", 9.7e-5, 1.4e-4) +
         star(10.0, 80.0, 95))
put("stars", "four", stars)
put("parallax", "two", struct.pack(">If", 1, 379.21) + struct.pack(">If", 3, 130.23))

# Named stars: two stars in Andromeda, then the 88 constellation names.
info = struct.pack(">I", 2)
info += struct.pack(">HI", 0, 1) + text("21") + text("\x88") + text("Alpheratz") + text("") + text("")
info += struct.pack(">HI", 0, 2) + text("") + text("\x89") + text("") + text("Mirach, Mirak") + text("")
for k in range(88):
    info += text("Name%d" % k) + text("N%02d" % k)
put("info", "two", info)

# Zone files: an IFF FORM with one sector chunk per family.
def form(records):
    body = b"VZON"
    for k, chunk in enumerate(records):
        body += b"SC%02d" % k + struct.pack(">I", len(chunk)) + chunk + (b"\0" if len(chunk) & 1 else b"")
    return b"FORM" + struct.pack(">I", len(body)) + body

put("zones", "main", bytes([0]) + form([star(1.0, 1.0, 60, b"G", b"2") + struct.pack(">I", 7), b""]))
put("zones", "guide", bytes([1]) + form([struct.pack(">ffhH", 0.1, 0.2, 120, 0)]))
put("zones", "tycho", bytes([3]) + form([b"", struct.pack(">Ifff4xhhB3x", 0, 0.3, -0.2, 0, 95, 6, 1)]))

# Figures: one polyline of three stars in constellation 0, then the end.
put("figures", "one", struct.pack(">8H", 1, 0, 2, 0, 3, 0, 0, 0) + struct.pack(">H", 0))

# Boundaries: two segments, one across right ascension 0.
put("boundaries", "two", struct.pack(">8d", 0.5, 0.1, 0.5, 0.3, -0.2, 6.2, -0.2, 0.05))

# The Milky Way outline: the 489 points the areas use, along a band.
points = b"".join(struct.pack(">dd", 0.3 * math.sin(i / 30.0), (i * 2 * math.pi / 489) % (2 * math.pi))
                  for i in range(489))
put("milky_way", "band", points)

# Places: the current and the older file format, and gazetteer lines.
block = struct.pack(">dddI", 0.9, 0.2, 1.0, 35)
put("places", "current", bytes([0]) + struct.pack(">H", 81) + b"Munich\n" + block +
    struct.pack(">H", 500) + b"Nowhere\n" + block)
put("places", "older", bytes([1]) + b"Germany\nMunich\n" + block + b"Atlantis\nTown\n" + block)
put("places", "gazetteer", bytes([2]) + "Tromsø\tTroms\t165\tNO\tNorway\t69.65\t18.96\t10\t"
    "Europe/Oslo\nx\ty\n".encode("utf-8"))

# Projects: a small one and one with the chart's settings.
put("project", "small", '{"format": "vantor-project", "version": 1, "instant": {"year": 2024, '
    '"month": 4, "day": 8, "hours": 18, "zone": -5.0}, "place": {"name": "Dallas", '
    '"latitude": 32.78, "longitude": -96.8, "height": 131}}')
put("project", "chart", '{"format": "vantor-project", "version": 1, "corrections": {"refraction": '
    'false}, "chart": {"mode": 1, "view": {"equatorial": {"rightAscension": 83.8, "declination": '
    '3, "field": 40}}, "stars": {"style": 2, "wideFieldLimit": 6}, "colours": {"palette": '
    '[[1, 2, 3]]}, "labelFonts": []}}')

# Meteor showers: name, "day month rate", activity, maximum, radiant, text.
put("meteors", "perseids", "Perseids\n12 8 100\nJuly 17 to August 24\nAugust 12\n"
    "RA 3h 04m, Dec +58\u00b0\nThe Perseids come from comet 109P/Swift-Tuttle.\nSecond line.\n")
put("meteors", "short", "Quadrantids\n3 1")


# Orbit lines, laid out from Lowell's description of astorb.dat and the Minor
# Planet Center's of its comet elements.
def columns(width, fields):
    line = [" "] * width
    for column, text in fields:
        line[column - 1:column - 1 + len(text)] = list(text)
    return "".join(line).rstrip() if width == 0 else "".join(line)


ceres = columns(267, [(1, "     1"), (8, "Ceres"), (27, "E. Bowell"), (43, " 3.34"), (49, " 0.12"),
                      (60, "939.4"), (71, "   1   0   0   0   0   0"), (96, "56959 4800"),
                      (107, "20210306"), (116, " 95.989241"), (127, " 73.738198"),
                      (138, " 80.305551"), (149, "10.588647"), (159, "0.07831825"),
                      (170, "  2.76715700")])
halley = columns(170, [(1, "0001P"), (15, "1986 02  9.4589"), (31, " 0.574855"), (42, "0.967137"),
                       (52, "111.8472"), (62, " 58.8463"), (72, "162.2519"), (82, "20100801"),
                       (92, " 4.0"), (97, " 6.0"), (103, "1P/Halley"), (160, "  NK 1110")])
put("minor_lines", "ceres", bytes([0]) + ceres.encode())
put("minor_lines", "halley", bytes([1]) + halley.encode())
put("minor_lines", "hyperbolic", bytes([1]) + halley.replace("0.967137", "1.040000").encode())

# An orbit file: 74-byte records (time origin as a double, seven floats,
# H and G in hundredths, a 31-byte name, the code and the form), Ceres in the
# asteroid form, Halley in the comet form, then a partial tail.
def orbit(origin, anomaly, perihelion, node, inclination, e, distance, diameter, h, g, name,
          code, form):
    return (struct.pack(">d7f2h", origin, *(math.radians(x) for x in (anomaly, perihelion, node,
                                                                       inclination)),
                        e, distance, diameter, h, g) +
            name.encode().ljust(31, b"\0") + struct.pack(">BH", code, form))


records = (orbit(2459279.5, 95.989241, 73.738198, 80.305551, 10.588647, 0.07831825, 2.767157,
                 939.4, 334, 12, "Ceres", 1, 0) +
           orbit(2446470.9589, 0, 111.8472, 58.8463, 162.2519, 0.967137, 0.574855, 0, 400, 600,
                 "1P/Halley", 0, 1))
assert len(records) == 148
put("orbit_files", "ceres_halley", records + bytes(10))


# Surface maps: a true-colour map of 4 x 2 pixels and an indexed one of
# depth 2 (four palette colours), header words width, height, depth.
put("surface_maps", "true_colour", b"\0" + struct.pack(">3H", 4, 2, 24) + bytes(range(24)))
put("surface_maps", "indexed", b"\1" + struct.pack(">3H", 4, 2, 2) + bytes([0, 1, 2, 3, 3, 2, 1, 0]) +
    bytes(range(12)))

# The cross index: two ppm.index records (PPM, SAO and HD numbers packed in
# 20, 18 and 19 bits) that double as words of the other index files.
def ppm_record(ppm, sao, hd):
    return struct.pack(">II", (ppm << 12) | (sao >> 6), ((sao & 0x3F) << 26) | (hd << 7))


put("cross_index", "two", ppm_record(1, 2, 3) + ppm_record(189000, 151881, 48915))

# Dreyer's key and the names: pairs of lines.
put("deep_sky", "dreyer", b"\3" + b"vF\nvery faint\nS\nsmall\nR\nround\ngbM\ngradually brighter in the middle\n")
put("deep_sky", "names", b"\2" + b"Andromeda Galaxy\nM 31\nOrion Nebula\nM 42\nbroken\n???\n")


# The deep-sky records and the satellite files are large binary layouts:
# their seeds are cut from a generated data tree when one is given
#   make_corpus.py [PROGDIR]
def from_tree(progdir):
    data = os.path.join(progdir, "Data")

    def head(name, size):
        with open(os.path.join(data, name), "rb") as f:
            return f.read(size)

    # The first records of ds.data (96 bytes each) and of dsident.data (12).
    put("deep_sky", "records", b"\0" + head("DeepSky/ds.data", 4 * 96))
    put("deep_sky", "index", b"\1" + head("DeepSky/dsident.data", 8 * 12))
    # Whole files are too large for seeds: the smallest fitted file, whose
    # layout (Neptune: Triton and the planet's centre) the reader checks
    # byte for byte.
    put("satellites", "neptune", b"\5" + head("neptune.data", 1 << 20))


if len(sys.argv) > 1:
    from_tree(sys.argv[1])
