"""The sky around Sol in the galaxy's sector grid: coordinates, the frame that turns real places
into map places, and the trade page's distance, for the authoring scripts.

Map places are in 1/128 sector relative to the middle of the home sector: x and y are the
sector offsets, z the height byte. The trade page measures 51380 / 16384 hundredths of a light
year per two units, so one light year is UNITS_PER_LY units and a sector about 8.03 light years.
"""

import math

UNITS_PER_LY = 100.0 * 16384.0 / (2.0 * 51380.0)
SOL = (0, 16, -54)  # x, y offsets and height of the Sun in the home sector

# J2000 equatorial to galactic (the IAU definition of the galactic frame).
EQUATORIAL_TO_GALACTIC = (
    (-0.0548755604, -0.8734370902, -0.4838350155),
    (0.4941094279, -0.4448296300, 0.7469822445),
    (-0.8676661490, -0.1980763734, 0.4559837762),
)

# The frame the map has always used: the galactic centre at 213 degrees, towards the core of the
# density map, longitude running clockwise on the map, and z (the height byte) growing towards
# the south galactic pole. A proper rotation of the galactic axes.
BASE_TURN = math.radians(213.0)
BASE_FRAME = (
    (math.cos(BASE_TURN), math.sin(BASE_TURN), 0.0),
    (math.sin(BASE_TURN), -math.cos(BASE_TURN), 0.0),
    (0.0, 0.0, -1.0),
)


def parse_ra(text):
    """'h m [s]' -> degrees."""
    parts = [float(p) for p in text.split()]
    hours = parts[0] + parts[1] / 60.0 + (parts[2] / 3600.0 if len(parts) > 2 else 0.0)
    return hours * 15.0


def parse_dec(text):
    """'[-]d m [s]' -> degrees."""
    parts = text.split()
    sign = -1.0 if parts[0].startswith("-") else 1.0
    value = abs(float(parts[0])) + float(parts[1]) / 60.0
    if len(parts) > 2:
        value += float(parts[2]) / 3600.0
    return sign * value


def equatorial_vector(ra_deg, dec_deg):
    ra, dec = math.radians(ra_deg), math.radians(dec_deg)
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def apply(matrix, v):
    return tuple(sum(matrix[i][j] * v[j] for j in range(3)) for i in range(3))


def multiply(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3))
                 for i in range(3))


def galactic_vector(ra_deg, dec_deg):
    """Unit vector: x towards the galactic centre, y towards longitude 90, z north."""
    return apply(EQUATORIAL_TO_GALACTIC, equatorial_vector(ra_deg, dec_deg))


def turn(axis, degrees):
    """Rotation about map axis 0, 1 or 2."""
    t = math.radians(degrees)
    c, s = math.cos(t), math.sin(t)
    if axis == 0:
        return ((1.0, 0.0, 0.0), (0.0, c, -s), (0.0, s, c))
    if axis == 1:
        return ((c, 0.0, s), (0.0, 1.0, 0.0), (-s, 0.0, c))
    return ((c, -s, 0.0), (s, c, 0.0), (0.0, 0.0, 1.0))


def frame(tilt_x, tilt_y, spin):
    """The base frame turned by small angles (degrees) about the map's x, y and z axes."""
    return multiply(turn(2, spin), multiply(turn(1, tilt_y), multiply(turn(0, tilt_x),
                                                                     BASE_FRAME)))


def map_place(matrix, galactic, ly):
    """Unrounded map place (x, y, z) of a star, relative to the middle of the home sector."""
    v = apply(matrix, galactic)
    return (SOL[0] + v[0] * ly * UNITS_PER_LY, SOL[1] + v[1] * ly * UNITS_PER_LY,
            SOL[2] + v[2] * ly * UNITS_PER_LY)


def sector_of(place):
    """(sector dx, dy) and the rounded offsets (x, y, z) in it."""
    x, y, z = (int(round(c)) for c in place)
    sx, sy = (x + 64) // 128, (y + 64) // 128
    return (sx, sy), (x - 128 * sx, y - 128 * sy, z)


def trade_distance(a, b):
    """The trade page's distance in hundredths of a light year between two map places given as
    whole units (x, y, z), as the program computes it."""
    d = [abs(p - q) * 2 for p, q in zip(a, b)]
    k = 14
    for axis in range(3):
        while d[axis] > 32767:
            d = [v >> 1 for v in d]
            k -= 1
    s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2]
    return (math.isqrt(s) * 51380) >> k
