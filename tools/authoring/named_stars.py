#!/usr/bin/env python3
"""Writes data/named_stars.tsv and data/alt_stars.tsv: the hand-made stars of the special
sectors around the home sector.

    python3 tools/authoring/named_stars.py           # writes both files
    python3 tools/authoring/named_stars.py --list    # also prints every star with its id

Near home the stars are the Sun's real neighbours from nearby_stars.txt; far out they are the
landmarks that the galaxy overview labels, and the Pleiades. A few invented stars fill the
places that no known star fits (the Dunvar cluster lies where our catalogue is thin).

Positions. A star's galactic longitude l, latitude b and distance d (light years) become, in
1/128 sector (one sector is 8.03 light years, so 15.94 units per light year), relative to the
middle of the home sector:

    x = d cos b cos(213 deg - l) * 15.94
    y = d cos b sin(213 deg - l) * 15.94 + 16
    z = -54 - d sin b * 15.94            (clamped to the byte's -128..127)

The map's x and y axes are turned so that the galactic centre (l = 0) lies at 213 degrees,
towards the core of the density map, with longitude running clockwise; z grows towards the
south galactic pole. The Sun sits at offsets (0, 16) and height -54 in its sector. This is the
frame that the fixed rows of the table already follow (Ross 154, l 11.3, b -10.3, 9.69 ly,
comes out within two units of its fixed place).

The map draws fixed trade routes between stars near home; the stars at their ends (Sol, Alpha
Centauri, Sirius, Barnard's Star, Arcturus and twenty more) sit exactly where the routes end,
which is within a light year or two of their true places. The other places that the fixed start
table gives each sector go to the stars whose true places are nearest, by an optimal assignment
of the catalogue: a star inside a sector costs nothing, one outside costs its distance to the
sector, and well known stars earn a bonus so that they are kept when a sector has more
candidates than places.
Inside its sector a star keeps its true offsets, pulled in from the edges when it comes from
outside, and pushed apart from close neighbours so that the map's labels stay readable.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixed_tables  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = fixed_tables.ROOT

LY_PER_SECTOR = 8.03
UNITS_PER_LY = 128.0 / LY_PER_SECTOR
ROTATION_DEG = 213.0
SOL = (0, 16, -54)  # x, y, z offsets of the Sun in the home sector


EDGE_MARGIN = 6  # stars pulled in from outside stop at least this far inside the sector's edge
EDGE_SPREAD = 18  # and up to this much farther, so that they do not line up along the edge
LANDMARK_REACH = 36  # a far landmark sits this far from its sector's middle, towards its true place
MIN_SEPARATION = 10.0  # closest two stars of one sector may be, in the plane (units)
MAX_DISPLACEMENT = 2.3  # farthest a star may be moved to reach its sector (sectors)
WEIGHT_BONUS = {0: 0.0, 1: 0.8, 2: 6.0}

SOLAR_MASS = 198900000  # in the body unit of 10^22 kg
STAR_TYPE_MASS = [17800000, 35000000, 50000000, 100000000, 175000000, 350000000, 450000000,
                  150000000, 170000000]

# The hand-made systems of the index, and the star each one is. The fallback list goes to
# Barnard's Star: a single star, its planet and one station.
HANDMADE = {
    (0, 0, 0): "Sol",
    (0, 0, 1): "Alpha Centauri",
    (1, 0, 0): "Epsilon Eridani",
    (-2, -1, 3): "Gliese 667",
    (-1, 1, 0): "61 Cygni",
    (0, 2, 1): "Eta Cassiopeiae",
    (-1, 0, 1): "Ross 154",
    (-3, -6, 0): "Dunvar",
    (-3, -6, 1): "Marrowen",
    (-3, -6, 3): "Ostrel",
    (-2, -6, 0): "Calvennor",
}
FALLBACK_USERS = ["Barnard's Star"]

# Rows whose place is fixed: (x, y, z). Besides the start positions, the ends of the trade
# routes that the star map draws near home: each route end is a star's place, in the sector
# given here (the true place, moved by up to two light years where the route needs it).
FIXED_PLACES = {
    "Sol": SOL,
    "Ross 154": (-11, -39, -26),
    "Dunvar": (48, 48, 0),
}
ROUTE_ENDS = {
    "Alpha Centauri": ((0, 0), (-14, -52, -52)),
    "Tau Ceti": ((0, 0), (40, 52, 126)),
    "Wolf 359": ((0, 0), (58, -18, -126)),
    "Ross 128": ((0, 0), (48, -58, -126)),
    "Gliese 526": ((0, 0), (-54, -36, -126)),
    "Gliese 1": ((0, 0), (-38, -24, 126)),
    "Epsilon Eridani": ((1, 0), (-19, 51, 72)),
    "Sirius": ((1, 0), (5, -17, -32)),
    "Barnard's Star": ((-1, 0), (37, 12, -77)),
    "Lacaille 8760": ((-1, 0), (2, -52, 85)),
    "Fomalhaut": ((-1, 0), (-16, -10, 127)),
    "Lacaille 9352": ((-1, 0), (60, -18, 116)),
    "EZ Aquarii": ((-1, 0), (36, 40, 90)),
    "Kapteyn's Star": ((1, -1), (2, 46, 66)),
    "82 Eridani": ((1, -1), (13, 36, 127)),
    "40 Eridani": ((2, 0), (-61, 60, 102)),
    "Epsilon Indi": ((-1, -1), (62, 45, 79)),
    "Gliese 674": ((-1, -1), (-26, -39, -24)),
    "Arcturus": ((-2, 0), (60, -56, -127)),
    "70 Ophiuchi": ((-2, 0), (-4, 0, -106)),
    "Altair": ((-2, 1), (2, -46, -14)),
    "36 Ophiuchi": ((-2, -1), (25, -16, -87)),
    "Gliese 644": ((-2, -1), (-24, 30, -126)),
    "Delta Pavonis": ((-1, -2), (15, 49, 107)),
    "Gliese 693": ((-1, -2), (-30, 21, 24)),
    "Zeta Tucanae": ((0, -2), (-8, 22, 127)),
}
FIXED_PLACES.update({name: place for name, (_sector, place) in ROUTE_ENDS.items()})

# Landmarks far from home: name, sector, RA, Dec, light years, star type, companions.
# Types: Spica, Hadar and the Pleiades are hot blue B stars, Antares, Betelgeuse and Polaris
# supergiants, Rigel a blue supergiant, Beta Lyrae the classic close binary.
LANDMARKS = [
    ("Spica", (-4, -17), "13 25.2", "-11 10", 250.0, 10, 1),
    ("Hadar", (-6, -40), "14 03.8", "-60 22", 390.0, 10, 2),
    ("Antares", (-39, -34), "16 29.4", "-26 26", 550.0, 11, 1),
    ("Betelgeuse", (59, 14), "05 55.2", "+07 24", 550.0, 11, 0),
    ("Rigel", (92, 6), "05 14.5", "-08 12", 860.0, 12, 2),
    ("Polaris", (0, 76), "02 31.8", "+89 16", 433.0, 11, 2),
    ("Beta Lyrae", (-146, 85), "18 50.1", "+33 22", 960.0, 13, 1),
]

# The seven brightest Pleiades with their sky positions (RA h m s, Dec d m s), type and
# companions. The cluster lies 444 light years out; its stars' depths along the line of sight
# are not known well, so each gets a modest depth of our choosing (light years, + = farther).
PLEIADES_SECTOR = (32, 32)
PLEIADES_DISTANCE = 444.0
PLEIADES = [
    ("Alcyone", "03 47 29.1", "+24 06 18", 10, 3, 0.0),
    ("Atlas", "03 49 09.7", "+24 03 12", 10, 1, 1.2),
    ("Electra", "03 44 52.5", "+24 06 48", 10, 0, -1.5),
    ("Maia", "03 45 49.6", "+24 22 04", 10, 0, 0.8),
    ("Merope", "03 46 19.6", "+23 56 54", 10, 0, -0.6),
    ("Taygeta", "03 45 12.5", "+24 28 02", 10, 1, -2.0),
    ("Pleione", "03 49 11.2", "+24 08 12", 10, 1, 2.2),
]

# How the predecessor edition drew the same cluster: flat on the sky, as the naked eye sees it,
# with Alcyone as a bright giant and the others as hot white stars. Records in the order of
# PLEIADES; (x, y, z, type, multiplicity).
PLEIADES_PREDECESSOR = [
    (-2, 0, 0, 9, 2),
    (-52, -6, 4, 6, 1),
    (44, 2, -4, 6, 0),
    (22, 36, -2, 6, 0),
    (10, -24, 3, 6, 0),
    (36, 52, -6, 6, 1),
    (-50, 4, 6, 6, 0),
]

# Stars of our own where the catalogue has nothing at the right distance: name, sector,
# (x, y, z), type, companions. The Dunvar cluster, some fifty light years out towards the
# galactic centre, is the heart of the Imperial worlds in our setting.
INVENTED = [
    ("Dunvar", (-3, -6), (48, 48, 0), 4, 0),
    ("Marrowen", (-3, -6), (-30, 22, 18), 3, 0),
    ("Ostrel", (-3, -6), (8, -36, -14), 4, 0),
    ("Calvennor", (-2, -6), (-20, 30, 10), 5, 0),
]


def parse_ra(text):
    parts = [float(p) for p in text.split()]
    hours = parts[0] + parts[1] / 60.0 + (parts[2] / 3600.0 if len(parts) > 2 else 0.0)
    return hours * 15.0


def parse_dec(text):
    parts = text.split()
    sign = -1.0 if parts[0].startswith("-") else 1.0
    value = abs(float(parts[0])) + float(parts[1]) / 60.0
    if len(parts) > 2:
        value += float(parts[2]) / 3600.0
    return sign * value


def galactic(ra_deg, dec_deg):
    """J2000 equatorial to galactic longitude and latitude, degrees."""
    ra, dec = math.radians(ra_deg), math.radians(dec_deg)
    ra_pole, dec_pole, l_ncp = math.radians(192.85948), math.radians(27.12825), 122.93192
    sin_b = math.sin(dec) * math.sin(dec_pole) + math.cos(dec) * math.cos(dec_pole) * math.cos(
        ra - ra_pole)
    b = math.asin(sin_b)
    y = math.cos(dec) * math.sin(ra - ra_pole)
    x = math.sin(dec) * math.cos(dec_pole) - math.cos(dec) * math.sin(dec_pole) * math.cos(
        ra - ra_pole)
    return (l_ncp - math.degrees(math.atan2(y, x))) % 360.0, math.degrees(b)


def map_position(l_deg, b_deg, ly):
    """(x, y, height above the Sun) in units from the middle of the home sector; height north +."""
    planar = ly * math.cos(math.radians(b_deg)) * UNITS_PER_LY
    angle = math.radians(ROTATION_DEG - l_deg)
    return (planar * math.cos(angle), planar * math.sin(angle) + SOL[1],
            ly * math.sin(math.radians(b_deg)) * UNITS_PER_LY)


def height(north_units):
    """The z byte for a star north_units above the Sun (negative: south): to scale, and
    clamped where the star lies farther from the plane than the byte reaches."""
    return max(-128, min(127, int(round(SOL[2] - north_units))))


def star_type(spectrum, mass):
    """The map's star type for a spectral class (luminosity class included) and mass."""
    m = re.match(r"([OBAFGKMD])([0-9.]*)(.*)$", spectrum)
    if not m:
        raise SystemExit("unknown spectral type " + spectrum)
    letter, rest = m.group(1), m.group(3)
    if letter == "D":
        return 7
    lum = re.match(r"(Iab|Ia|Ib|III|II|IV|VI|V)", rest)
    lum = lum.group(1) if lum else "V"
    hot = letter in "OB"
    if lum in ("Ia", "Iab", "Ib"):
        return 12 if letter in "OBA" else 11
    if lum == "II":
        return 9
    if lum == "III" and letter in "GKM":
        return 8
    if hot:
        return 10
    if letter == "A":
        return 6
    if letter == "F":
        return 5
    if letter == "G":
        return 4
    if letter == "K":
        return 3
    # M dwarfs by mass, matching the masses the generator gives the three M types.
    if mass < 0.175:
        return 0
    if mass < 0.25:
        return 1
    return 2


def mass_fraction(star_type_number, mass):
    """Bits 3..7 of the multiplicity byte: where the star's mass lies between its type's mass
    and the next type's (only where the next type is heavier and a plain mass)."""
    if star_type_number not in (0, 1, 2, 3, 4, 5, 7):
        return 0
    low = STAR_TYPE_MASS[star_type_number]
    high = STAR_TYPE_MASS[star_type_number + 1]
    k = int(round((mass * SOLAR_MASS - low) * 32.0 / (high - low)))
    return max(0, min(31, k))


class Star:
    def __init__(self, name, x, y, north, type_number, companions, weight=0, mass=0.0, ly=0.0):
        self.name = name
        self.x, self.y, self.north = x, y, north
        self.type = type_number
        self.companions = companions
        self.weight = weight
        self.mass = mass
        self.ly = ly
        self.sector = None
        self.offset = None  # (x, y, z) in the sector
        self.handmade = False

    def multiplicity(self):
        return min(self.companions, 5) | (mass_fraction(self.type, self.mass) << 3)


def read_catalogue():
    stars = []
    with open(os.path.join(HERE, "nearby_stars.txt")) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            cells = [c.strip() for c in line.split("|")]
            name, ra, dec, ly, spectrum, mass, companions, weight = cells
            ly, mass = float(ly), float(mass)
            l_deg, b_deg = galactic(parse_ra(ra), parse_dec(dec))
            x, y, north = map_position(l_deg, b_deg, ly)
            stars.append(Star(name, x, y, north, star_type(spectrum, mass), int(companions),
                              int(weight), mass, ly))
    return stars


def box_distance(star, sector):
    """How far, in sectors, a star lies outside a sector (0 inside)."""
    cx, cy = sector[0] * 128.0, sector[1] * 128.0
    dx = max(0.0, abs(star.x - cx) - 64.0)
    dy = max(0.0, abs(star.y - cy) - 64.0)
    return math.hypot(dx, dy) / 128.0


def hungarian(cost):
    """Minimum-cost assignment of every row to a distinct column (rows <= columns)."""
    n, m = len(cost), len(cost[0])
    inf = float("inf")
    u, v = [0.0] * (n + 1), [0.0] * (m + 1)
    p, way = [0] * (m + 1), [0] * (m + 1)
    for i in range(1, n + 1):
        p[0] = i
        j0 = 0
        minv = [inf] * (m + 1)
        used = [False] * (m + 1)
        while True:
            used[j0] = True
            i0, delta, j1 = p[j0], inf, 0
            for j in range(1, m + 1):
                if not used[j]:
                    cur = cost[i0 - 1][j - 1] - u[i0] - v[j]
                    if cur < minv[j]:
                        minv[j], way[j] = cur, j0
                    if minv[j] < delta:
                        delta, j1 = minv[j], j
            for j in range(m + 1):
                if used[j]:
                    u[p[j]] += delta
                    v[j] -= delta
                else:
                    minv[j] -= delta
            j0 = j1
            if p[j0] == 0:
                break
        while True:
            j1 = way[j0]
            p[j0] = p[j1]
            j0 = j1
            if j0 == 0:
                break
    result = [None] * n
    for j in range(1, m + 1):
        if p[j]:
            result[p[j] - 1] = j - 1
    return result


def place_in_sector(stars, sector):
    """Offsets inside the sector: true places, pulled in from the edges and pushed apart."""
    lo, hi = -64 + EDGE_MARGIN, 63 - EDGE_MARGIN
    points = []
    for s in stars:
        if s.offset is not None:
            points.append([float(s.offset[0]), float(s.offset[1])])
            continue
        ox, oy = s.x - sector[0] * 128.0, s.y - sector[1] * 128.0
        if not (-64 <= ox < 64 and -64 <= oy < 64):
            inward = sum(s.name.encode()) % (EDGE_SPREAD + 1)
            ox = max(lo + (inward if ox < lo else 0), min(hi - (inward if ox > hi else 0), ox))
            oy = max(lo + (inward if oy < lo else 0), min(hi - (inward if oy > hi else 0), oy))
        points.append([ox, oy])
    # Push apart pairs that are too close; fixed rows never move.
    for _ in range(50):
        moved = False
        for i in range(len(points)):
            for j in range(i + 1, len(points)):
                dx, dy = points[j][0] - points[i][0], points[j][1] - points[i][1]
                d = math.hypot(dx, dy)
                if d >= MIN_SEPARATION:
                    continue
                if d < 1e-6:
                    dx, dy, d = 1.0, 0.5, math.hypot(1.0, 0.5)
                push = (MIN_SEPARATION - d) / 2.0 + 0.5
                fi, fj = stars[i].offset is not None, stars[j].offset is not None
                if fi and fj:
                    continue
                for k, sign, fixed in ((i, -1.0, fi), (j, 1.0, fj)):
                    if fixed:
                        continue
                    share = push * (2.0 if (fi or fj) else 1.0)
                    points[k][0] = max(lo, min(hi, points[k][0] + sign * share * dx / d))
                    points[k][1] = max(lo, min(hi, points[k][1] + sign * share * dy / d))
                moved = True
        if not moved:
            break
    for s, (ox, oy) in zip(stars, points):
        if s.offset is None:
            s.offset = (max(-64, min(63, int(round(ox)))), max(-64, min(63, int(round(oy)))),
                        height(s.north))


def landmark_stars():
    result = []
    for name, sector, ra, dec, ly, type_number, companions in LANDMARKS:
        l_deg, b_deg = galactic(parse_ra(ra), parse_dec(dec))
        x, y, north = map_position(l_deg, b_deg, ly)
        s = Star(name, x, y, north, type_number, companions)
        s.sector = sector
        # The fixed sectors are where the landmarks stood in older, rougher distance
        # estimates; inside its sector a landmark leans towards where it is now known to be.
        dx, dy = x - sector[0] * 128.0, y - sector[1] * 128.0
        d = math.hypot(dx, dy)
        s.offset = (int(round(LANDMARK_REACH * dx / d)), int(round(LANDMARK_REACH * dy / d)),
                    height(north))
        result.append(s)
    return result


def pleiades_stars():
    """The cluster drawn to scale around Alcyone: across the line of sight from the sky
    offsets, along it from the chosen depths; heights from the offsets in latitude."""
    l0, b0 = galactic(parse_ra(PLEIADES[0][1]), parse_dec(PLEIADES[0][2]))
    sight = math.radians(ROTATION_DEG - l0)
    along = (math.cos(sight), math.sin(sight))
    across = (math.sin(sight), -math.cos(sight))  # the way longitude grows on the map
    result, places = [], []
    for name, ra, dec, type_number, companions, depth in PLEIADES:
        l_deg, b_deg = galactic(parse_ra(ra), parse_dec(dec))
        dl = ((l_deg - l0 + 180.0) % 360.0) - 180.0
        side = math.radians(dl) * math.cos(math.radians(b0)) * PLEIADES_DISTANCE
        up = math.radians(b_deg - b0) * PLEIADES_DISTANCE
        s = Star(name, 0, 0, 0, type_number, companions)
        s.sector = PLEIADES_SECTOR
        result.append(s)
        places.append([(side * across[0] + depth * along[0]) * UNITS_PER_LY,
                       (side * across[1] + depth * along[1]) * UNITS_PER_LY,
                       -up * UNITS_PER_LY])
    # Centred in the sector, and shrunk evenly where it would not fit. Its middle sits at
    # mid-height: the cluster's distance from the plane is far beyond what the height byte can
    # hold, so only its own shape is kept.
    reach = 64 - EDGE_MARGIN
    middle = [(max(p[k] for p in places) + min(p[k] for p in places)) / 2.0 for k in range(3)]
    spread = max(abs(p[k] - middle[k]) for p in places for k in range(2))
    shrink = min(1.0, reach / spread)
    for s, p in zip(result, places):
        s.offset = tuple(int(round((p[k] - middle[k]) * shrink)) for k in range(3))
    return result


def build():
    sectors = fixed_tables.special_sectors()
    start = fixed_tables.special_star_start()
    counts = {sectors[k]: start[k + 1] - start[k] for k in range(len(sectors))}
    catalogue = {s.name: s for s in read_catalogue()}

    chosen = {sector: [] for sector in sectors}

    # Sol, then the far landmarks, the Pleiades and our own stars.
    sol = Star("Sol", 0, SOL[1], 0, 4, 0)
    sol.sector = (0, 0)
    chosen[(0, 0)].append(sol)
    for s in landmark_stars():
        chosen[s.sector].append(s)
    for s in pleiades_stars():
        chosen[s.sector].append(s)
    for name, sector, offset, type_number, companions in INVENTED:
        s = Star(name, 0, 0, 0, type_number, companions)
        s.sector = sector
        s.offset = offset
        chosen[sector].append(s)

    # Catalogue stars that the hand-made systems and the trade routes need, in their sectors.
    pinned = {name: (dx, dy) for (dx, dy, _index), name in HANDMADE.items()}
    pinned.update({name: sector for name, (sector, _place) in ROUTE_ENDS.items()})
    for name, sector in pinned.items():
        if name in catalogue:
            s = catalogue.pop(name)
            s.sector = sector
            chosen[sector].append(s)

    # The rest of the places go to the catalogue by an optimal assignment.
    slots = []
    for sector in sectors:
        slots += [sector] * (counts[sector] - len(chosen[sector]))
    candidates = list(catalogue.values())
    big = 1e6
    cost = []
    for sector in slots:
        row = []
        for s in candidates:
            d = box_distance(s, sector)
            row.append(d - WEIGHT_BONUS[s.weight] if d <= MAX_DISPLACEMENT else big)
        cost.append(row)
    for row_index, column in enumerate(hungarian(cost)):
        slot = slots[row_index]
        if cost[row_index][column] >= big:
            raise SystemExit("no catalogue star fits sector %s" % (slot,))
        s = candidates[column]
        s.sector = slot
        chosen[slot].append(s)
    left = [s for s in candidates if s.sector is None and s.weight == 2]
    if left:
        raise SystemExit("landmarks left out: " + ", ".join(s.name for s in left))

    # Order inside each sector: the hand-made stars at their index, the others by distance.
    ordered = {}
    for sector in sectors:
        stars = chosen[sector]
        if len(stars) != counts[sector]:
            raise SystemExit("sector %s has %d stars, needs %d" %
                             (sector, len(stars), counts[sector]))
        pinned = {i: name for (dx, dy, i), name in HANDMADE.items() if (dx, dy) == sector}
        # Nearest first; stars without a catalogue distance keep the order they were listed in.
        free = sorted((s for s in stars if s.name not in pinned.values()), key=lambda s: s.ly)
        row = []
        for i in range(len(stars)):
            if i in pinned:
                row.append(next(s for s in stars if s.name == pinned[i]))
            else:
                row.append(free.pop(0))
        ordered[sector] = row
        for s in row:
            if s.name in FIXED_PLACES:
                s.offset = FIXED_PLACES[s.name]
        place_in_sector(row, sector)

    # Hand-made flags: exactly the systems of the index, and the fallback's users.
    for sid, _first in fixed_tables.handmade_index():
        dx, dy, index = fixed_tables.split_id(sid)
        if (dx, dy, index) not in HANDMADE:
            raise SystemExit("no star chosen for hand-made system %08X" % sid)
        star = ordered[(dx, dy)][index]
        if star.name != HANDMADE[(dx, dy, index)]:
            raise SystemExit("%s is not at %s" % (HANDMADE[(dx, dy, index)], (dx, dy, index)))
        star.handmade = True
    for sector in sectors:
        for s in ordered[sector]:
            if s.name in FALLBACK_USERS:
                s.handmade = True

    names = [s.name for sector in sectors for s in ordered[sector]]
    if len(names) != len(set(names)) or any(len(n) > 19 for n in names):
        raise SystemExit("names must be unique and at most 19 characters")
    return sectors, ordered


def write_tables(sectors, ordered):
    lines = [
        "# The hand-made stars of the special sectors, in the order of SpecialStarStart.",
        "# Written by tools/authoring/named_stars.py from tools/authoring/nearby_stars.txt.",
        "# z = height (1/128 sector, + towards galactic south), y and x = offsets in the sector;",
        "# type: low 4 bits star type, 0x80 hand-made bodies; multiplicity: low 3 bits",
        "# companions, bits 3..7 the primary's mass between its type's mass and the next.",
        "#! rows SpecialStar SpecialStars galaxy/content.h",
        "#: z\ty\tx\ttype\tmultiplicity\tname$",
    ]
    for sector in sectors:
        if not ordered[sector]:
            continue
        lines.append("# (%d,%d)" % sector)
        for s in ordered[sector]:
            x, y, z = s.offset
            for v in (x, y):
                if not -64 <= v <= 63:
                    raise SystemExit("%s: offset %d out of range" % (s.name, v))
            if not -128 <= z <= 127:
                raise SystemExit("%s: height %d out of range" % (s.name, z))
            type_byte = s.type | (0x80 if s.handmade else 0)
            lines.append("%d\t%d\t%d\t0x%02X\t0x%02X\t%s" %
                         (z, y, x, type_byte, s.multiplicity(), s.name))
    with open(os.path.join(ROOT, "data", "named_stars.tsv"), "w") as f:
        f.write("\n".join(lines) + "\n")

    alt = [
        "# The Pleiades of sector (32,32) as the predecessor edition drew them (variant 0):",
        "# flat on the sky, Alcyone a bright giant. Names still come from named_stars.tsv.",
        "# Written by tools/authoring/named_stars.py.",
        "#! rows AltSpecialStar AltSpecialStars galaxy/content.h",
        "#: z\ty\tx\ttype\tmultiplicity",
    ]
    for x, y, z, type_number, multiplicity in PLEIADES_PREDECESSOR:
        alt.append("%d\t%d\t%d\t0x%02X\t0x%02X" % (z, y, x, type_number, multiplicity))
    with open(os.path.join(ROOT, "data", "alt_stars.tsv"), "w") as f:
        f.write("\n".join(alt) + "\n")


def main():
    sectors, ordered = build()
    write_tables(sectors, ordered)
    if "--list" in sys.argv:
        for sector in sectors:
            for i, s in enumerate(ordered[sector]):
                sid = fixed_tables.system_id(sector[0], sector[1], i)
                shift = "" if s.ly == 0 else "%6.1f ly" % s.ly
                print("0x%08X  (%4d,%4d) %d  %-20s type %2d%s  %s  offsets %s" %
                      (sid, sector[0], sector[1], i, s.name, s.type,
                       " hand-made" if s.handmade else "          ", shift, s.offset))


if __name__ == "__main__":
    main()
