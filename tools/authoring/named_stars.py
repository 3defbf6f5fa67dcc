#!/usr/bin/env python3
"""Writes data/named_stars.tsv and data/alt_stars.tsv, the hand-made stars of the special
sectors around the home sector, and real_sky_table.txt, their shown and real distances.

    python3 tools/authoring/named_stars.py                 # writes the files, prints the table
    python3 tools/authoring/named_stars.py --list          # also prints every star with its id
    python3 tools/authoring/named_stars.py --names-from /usr/share/stellarium
                                                           # also checks the invented names

Near home every real star stands at its real place: real_stars.tsv (the Hipparcos catalogue,
see real_stars.py) gives each star's direction and distance, and one rotation turns the galactic
frame into the map's. The map's height byte reaches only 4.6 light years towards galactic
north and 11.4 towards the south of Sol, so the rotation is searched for: among small turns of
the frame the map has always used (the galactic centre at 213 degrees, towards the core of the
density map; z growing towards galactic south), on a fixed grid, the one that keeps the places
the program fixes and puts the most real stars, the best known first, into the special
sectors' places. What the program fixes:

  - Sol, Alpha Centauri (the first trade route's end), Ross 154 and Dunvar (the start
    positions), each at its place; the turn may move Alpha Centauri's and Ross 154's real
    places by at most FIXED_REACH from theirs;
  - the ends of the trade routes that the star map draws near home: each keeps a star. The
    real star nearest to an end moves onto it when its distances from Sol and from the other
    real stars stay within the tolerances; one that cannot, but lies within ROUTE_REACH, serves
    the route from its real place; elsewhere one of our own stars stands at the end;
  - the hand-made systems of the index: each real one needs its star in its sector;
  - the far landmarks that the galaxy overview labels, and the Pleiades, in their sectors.

Every other place of a sector takes the real stars whose real places lie in it, the best known
first; places that no real star can fill get stars of our own with invented names. Stars of our
own keep clear of the others so that the map's labels stay readable.

The table of shown against real distances is printed and written to real_sky_table.txt;
shown distances are computed as the trade page computes them.
"""

import argparse
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixed_tables  # noqa: E402
import sky_frame  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = fixed_tables.ROOT
CATALOGUE = os.path.join(HERE, "real_stars.tsv")
TABLE = os.path.join(HERE, "real_sky_table.txt")

SEED = 0x5C1E5  # places and types of our own stars
SEARCH_STEP = 0.25  # degrees between the turns tried
SEARCH_REACH = 3.0  # the largest turn tried about each axis, degrees
FIXED_REACH = 0.2  # light years
ROUTE_REACH = 1.0  # light years: a real star this near a route end serves it
NEAR_SECTORS = 12  # special sectors farther out than this hold the far landmarks
OWN_SEPARATION = 16.0  # closest a star of our own comes to another star (units)
LABEL_WIDTH, LABEL_HEIGHT = 56, 9  # and to where their labels overlap (units)
EDGE_MARGIN = 6  # and to its sector's edge
# The words the star map writes near home, at the middle of a sector's left edge (for "Imperial"
# half a sector up): sector, where in it, the word.
MAP_WORDS = [((0, 0), (-64, 0, 0), "Core"), ((1, 0), (-64, 0, 0), "systems"),
             ((1, -4), (-64, 32, 0), "Imperial systems"), ((-2, 4), (-64, 0, 0), "Alliance")]
# The views of the start positions at Sol and at Ross 154: (sector, view offsets).
FIRST_VIEWS = [((0, 0), (0, -32)), ((-1, 0), (22, 78))]

# Tolerances of the real places: distance from Sol within 3 % (0.3 light years nearer than 10),
# distance between two real stars within 5 % or 0.3 light years.
SOL_TOLERANCE = (0.03, 0.3)
PAIR_TOLERANCE = (0.05, 0.3)

SOLAR_MASS = 198900000  # in the body unit of 10^22 kg
STAR_TYPE_MASS = fixed_tables.star_type_mass()
MASS_CLASS_ROWS = fixed_tables.mass_class_rows()

# Places the program fixes: name -> (sector, (x, y, z)).
FIXED = {
    "Sol": ((0, 0), sky_frame.SOL),
    "Alpha Centauri": ((0, 0), (-14, -52, -52)),
    "Ross 154": ((-1, 0), (-11, -39, -26)),
    "Dunvar": ((-3, -6), (48, 48, 0)),
}

# The ends of the trade routes drawn near home, other than Sol, Alpha Centauri and Ross 154:
# (sector, (x, y, z)) of the star each one reaches.
ROUTE_ENDS = [
    ((0, 0), (40, 52, 126)), ((0, 0), (58, -18, -126)), ((0, 0), (48, -58, -126)),
    ((0, 0), (-54, -36, -126)), ((0, 0), (-38, -24, 126)), ((1, 0), (-19, 51, 72)),
    ((1, 0), (5, -17, -32)), ((-1, 0), (37, 12, -77)), ((-1, 0), (2, -52, 85)),
    ((-1, 0), (-16, -10, 127)), ((-1, 0), (60, -18, 116)), ((-1, 0), (36, 40, 90)),
    ((1, -1), (2, 46, 66)), ((1, -1), (13, 36, 127)), ((2, 0), (-61, 60, 102)),
    ((-1, -1), (62, 45, 79)), ((-1, -1), (-26, -39, -24)), ((-2, 0), (60, -56, -127)),
    ((-2, 0), (-4, 0, -106)), ((-2, 1), (2, -46, -14)), ((-2, -1), (25, -16, -87)),
    ((-2, -1), (-24, 30, -126)), ((-1, -2), (15, 49, 107)), ((-1, -2), (-30, 21, 24)),
    ((0, -2), (-8, 22, 127)),
]

# The hand-made systems of the index by (sector, index): the real star or our own star each
# one is. Eta Cassiopeiae and Gliese 667, which these systems once were, lie outside the special
# sectors (in sectors (0,3) and (-2,-2)); 36 Ophiuchi, a triple of orange dwarfs like Gliese
# 667, took the one's place and a star of our own the other's.
HANDMADE = {
    (0, 0, 0): "Sol",
    (0, 0, 1): "Alpha Centauri",
    (1, 0, 0): "Epsilon Eridani",
    (-2, -1, 3): "36 Ophiuchi",
    (-1, 1, 0): "61 Cygni",
    (0, 2, 1): "Vessaline",
    (-1, 0, 1): "Ross 154",
    (-3, -6, 0): "Dunvar",
    (-3, -6, 1): "Marrowen",
    (-3, -6, 3): "Ostrel",
    (-2, -6, 0): "Calvennor",
}
# Hand-made stars outside the index, given the fallback list.
FALLBACK_USERS = ["Barnard's Star"]

# Our own hand-made stars: the Dunvar Compact, some fifty light years out towards the galactic
# centre, and the Federal university worlds of Vessaline; name, sector, (x, y, z), type,
# companions.
OWN_HANDMADE = [
    ("Dunvar", (-3, -6), (48, 48, 0), 4, 0),
    ("Marrowen", (-3, -6), (-30, 22, 18), 3, 0),
    ("Ostrel", (-3, -6), (8, -36, -14), 4, 0),
    ("Calvennor", (-2, -6), (-20, 30, 10), 5, 0),
    ("Vessaline", (0, 2), (-18, 22, -40), 4, 1),
]
# Invented names for the other places no real star can fill, taken in order. None is the name
# of a known star, and none can be read as a generated name.
INVENTED_NAMES = [
    "Keldaran", "Tarrowmere", "Orrinhall", "Brannock", "Ysolde", "Halvercot", "Tessarine",
    "Corvadel", "Essendrine", "Fallowick", "Grennamar", "Isverne", "Jorvath", "Lunnerby",
    "Mordasker", "Nethercairn", "Pellucar", "Quillane", "Rusmoor", "Sabrevant", "Thornvale",
    "Ulverin", "Wyndhollow", "Amberlode", "Brisavel", "Cindermoor", "Dravensholm", "Emberlin",
    "Frostwell", "Glimmerdeep", "Harrowend", "Ironhallow", "Kestrane", "Larkenfall", "Marravel",
    "Nightbourne", "Ostwick", "Perrindell", "Ravensloe", "Saltreach", "Tollemont",
    "Umbervale", "Vantressa", "Westerhay", "Yarrowdene", "Ashenvelt", "Briarcombe",
    "Caddarick", "Dunholt", "Elderwick", "Fernhallow", "Gallowmere", "Hollenbrae",
    "Ivorsend", "Jessaval", "Kilnarrow", "Lowenmere", "Morvaine", "Nerrisande", "Orvanthe",
]
# Their types: mostly red dwarfs, as among the real stars near Sol; only faint ones near Sol.
OWN_TYPES = [0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 5, 7]
FAINT_TYPES = [0, 0, 1, 1, 7]
OWN_REACH = 10.0  # light years

# The far landmarks that the galaxy overview labels: name, sector, star type, companions.
# Spica, Hadar and the Pleiades are hot blue B stars, Antares, Betelgeuse and Polaris
# supergiants, Rigel a blue supergiant, Beta Lyrae the classic close binary.
LANDMARKS = [
    ("Spica", (-4, -17), 10, 1),
    ("Hadar", (-6, -40), 10, 2),
    ("Antares", (-39, -34), 11, 1),
    ("Betelgeuse", (59, 14), 11, 0),
    ("Rigel", (92, 6), 12, 2),
    ("Polaris", (0, 76), 11, 2),
    ("Beta Lyrae", (-146, 85), 13, 1),
]
LANDMARK_REACH = 36  # a landmark sits this far from its sector's middle, towards its true place
# Steps (x, y units) off that place for landmarks whose generated bodies need them: the body
# generator seeds a system from its star's place, and where Polaris would stand it makes only
# one of its two companions.
LANDMARK_NUDGES = {"Polaris": (1, 0)}

# The seven brightest Pleiades: name, type, companions, depth along the line of sight of our
# choosing (light years, + farther; the cluster's depths are not known well).
PLEIADES_SECTOR = (32, 32)
PLEIADES = [
    ("Alcyone", 10, 3, 0.0),
    ("Atlas", 10, 1, 1.2),
    ("Electra", 10, 0, -1.5),
    ("Maia", 10, 0, 0.8),
    ("Merope", 10, 0, -0.6),
    ("Taygeta", 10, 1, -2.0),
    ("Pleione", 10, 1, 2.2),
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

WEIGHT_VALUE = {0: 2, 1: 6, 2: 20}  # how much a real star on the map is worth, by fame
ROUTE_BONUS = 4  # and how much more when a trade route ends exactly at it


# ---- Stars -------------------------------------------------------------------------------------

def star_type(spectrum, mass):
    """The map's star type for a spectral class (luminosity class included) and mass."""
    m = re.match(r"(?:sd)?([OBAFGKMD])([0-9.]*)(.*)$", spectrum)
    if not m:
        return 2
    letter, rest = m.group(1), m.group(3)
    if letter == "D":
        return 7
    lum = re.match(r"[+-]?(Iab|Ia|Ib|III|II|IV|VI|V)", rest)
    lum = lum.group(1) if lum else "V"
    if lum in ("Ia", "Iab", "Ib"):
        return 12 if letter in "OBA" else 11
    if lum == "II":
        return 9
    if lum == "III" and letter in "GKM":
        return 8
    if letter in "OB":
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


def primary_mass(type_number, fraction):
    """The primary's mass that the body generator makes of a star type and mass fraction."""
    low, high = STAR_TYPE_MASS[type_number], STAR_TYPE_MASS[type_number + 1]
    return (low + ((high - low) % 2**32 >> 16) * (fraction << 11)) % 2**32


def mass_class(mass):
    """The body class the body generator gives a mass."""
    return next((c for bound, c in MASS_CLASS_ROWS[:-1] if mass < bound), MASS_CLASS_ROWS[-1][1])


def mass_fraction(type_number, mass):
    """Bits 3..7 of the multiplicity byte: where the star's mass lies between its type's mass
    and the next type's (only where the next type is heavier and a plain mass), short of where
    the body generator would make the primary another class than the type's own: the heaviest
    orange dwarfs would become white dwarfs or red giants, and every flare star but the
    lightest a plain red star."""
    if type_number not in (0, 1, 2, 3, 4, 5, 7) or mass <= 0:
        return 0
    low, high = STAR_TYPE_MASS[type_number], STAR_TYPE_MASS[type_number + 1]
    k = int(round((mass * SOLAR_MASS - low) * 32.0 / (high - low)))
    k = max(0, min(31, k))
    while k > 0 and mass_class(primary_mass(type_number, k)) != mass_class(low):
        k -= 1
    return k


class Star:
    def __init__(self, name, type_number, companions, mass=0.0, weight=0):
        self.name = name
        self.type = type_number
        self.companions = companions
        self.mass = mass
        self.weight = weight
        self.real = None  # the catalogue row of a real star
        self.galactic = None  # unit vector
        self.ly = 0.0
        self.sector = None
        self.offset = None  # (x, y, z) in the sector
        self.note = ""
        self.handmade = False

    def multiplicity(self):
        return min(self.companions, 5) | (mass_fraction(self.type, self.mass) << 3)

    def place(self):
        """Map place in whole units from the middle of the home sector."""
        return (self.sector[0] * 128 + self.offset[0], self.sector[1] * 128 + self.offset[1],
                self.offset[2])


def read_catalogue():
    stars = []
    with open(CATALOGUE, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            (hip, name, ra, dec, _parallax, ly, _vmag, spectrum, mass, companions, weight,
             _source) = line.rstrip("\n").split("\t")
            s = Star(name, star_type(spectrum, float(mass)), int(companions), float(mass),
                     int(weight))
            s.real = {"hip": int(hip), "ra": float(ra), "dec": float(dec), "ly": float(ly)}
            s.galactic = sky_frame.galactic_vector(float(ra), float(dec))
            s.ly = float(ly)
            stars.append(s)
    return stars


def real_position(star):
    """The star's real place relative to Sol, in light years (equatorial axes)."""
    if "place" not in star.real:
        v = sky_frame.equatorial_vector(star.real["ra"], star.real["dec"])
        star.real["place"] = tuple(c * star.ly for c in v)
    return star.real["place"]


# ---- The frame ---------------------------------------------------------------------------------

class Sky:
    """The special sectors and what the program fixes in them."""

    def __init__(self):
        self.sectors = fixed_tables.special_sectors()
        start = fixed_tables.special_star_start()
        self.counts = {self.sectors[k]: start[k + 1] - start[k] for k in range(len(self.sectors))}
        self.near = [s for s in self.sectors if self.counts[s] and
                     max(abs(s[0]), abs(s[1])) <= NEAR_SECTORS]
        self.catalogue = read_catalogue()
        self.by_name = {s.name: s for s in self.catalogue}
        landmarks = {name for name, _s, _t, _c in LANDMARKS} | {p[0] for p in PLEIADES}
        self.candidates = [s for s in self.catalogue if s.name not in landmarks]
        # Places taken before any real star is chosen, per sector (route ends come later).
        self.taken = {s: 0 for s in self.sectors}
        for sector, _place in FIXED.values():
            self.taken[sector] += 1
        for name, sector, _place, _t, _c in OWN_HANDMADE:
            if name not in FIXED:
                self.taken[sector] += 1


def fixed_deviation(sky, matrix, name):
    """How far (light years) the frame puts a fixed star's real place from its fixed place."""
    star = sky.by_name[name]
    sector, offset = FIXED[name]
    place = sky_frame.map_place(matrix, star.galactic, star.ly)
    fixed = (sector[0] * 128 + offset[0], sector[1] * 128 + offset[1], offset[2])
    return math.dist(place, fixed) / sky_frame.UNITS_PER_LY


def route_end_places():
    return [(s[0] * 128 + p[0], s[1] * 128 + p[1], p[2]) for s, p in ROUTE_ENDS]


def can_stand_at(star, place, places, sky):
    margin = 0.8
    sol = math.dist(place, sky_frame.SOL) / sky_frame.UNITS_PER_LY
    if abs(sol - star.ly) > margin * max(SOL_TOLERANCE[0] * star.ly, SOL_TOLERANCE[1]):
        return False
    here = real_position(star)
    for name, (other, _sector) in places.items():
        if name == star.name:
            continue
        real = math.dist(here, real_position(sky.by_name[name]))
        shown = math.dist(place, other) / sky_frame.UNITS_PER_LY
        if abs(shown - real) > margin * max(PAIR_TOLERANCE[0] * real, PAIR_TOLERANCE[1]):
            return False
    return True


def plan(sky, matrix):
    """What a frame allows: (score, route-end stars, route ends served by a star near them,
    stars chosen per sector)."""
    near = set(sky.near)
    places = {}
    for s in sky.candidates:
        if s.name in FIXED:
            continue
        place = sky_frame.map_place(matrix, s.galactic, s.ly)
        sector, offset = sky_frame.sector_of(place)
        if sector in near and -128 <= offset[2] <= 127:
            places[s.name] = (place, sector)
    # A route end takes the real star nearest to it when that star can stand there: its
    # distances from Sol and from the other real stars stay within the tolerances, with a margin
    # for rounding. A real star that cannot, but is near enough, serves the route from its own
    # place; elsewhere one of our own stars stands at the end.
    route_stars, served = {}, {}
    taken = dict(sky.taken)
    for i, end in enumerate(route_end_places()):
        near_end = sorted((math.dist(place, end), name) for name, (place, _sector) in
                          places.items() if name not in route_stars.values())
        if near_end and near_end[0][0] <= ROUTE_REACH * sky_frame.UNITS_PER_LY:
            name = near_end[0][1]
            if can_stand_at(sky.by_name[name], end, places, sky):
                route_stars[i] = name
                taken[ROUTE_ENDS[i][0]] += 1
                continue
            served[i] = name
            continue
        taken[ROUTE_ENDS[i][0]] += 1
    chosen = {sector: [] for sector in sky.near}
    on_routes = set(route_stars.values())
    for name, (_place, sector) in places.items():
        if name not in on_routes:
            chosen[sector].append(sky.by_name[name])
    score = sum(WEIGHT_VALUE[sky.by_name[n].weight] + ROUTE_BONUS for n in on_routes)
    for sector, stars in chosen.items():
        stars.sort(key=lambda s: (-s.weight, s.ly, s.name))
        pinned = [n for (dx, dy, _i), n in HANDMADE.items() if (dx, dy) == sector and n and
                  n not in FIXED and n in sky.by_name]
        # A hand-made system's star goes first, then the stars that serve routes; a missing
        # hand-made star costs more than any gain.
        for n in sorted(set(served.values()) & {s.name for s in stars}) + pinned:
            star = next((s for s in stars if s.name == n), None)
            if star is None:
                if n not in on_routes:
                    score -= 1000
            else:
                stars.remove(star)
                stars.insert(0, star)
        free = sky.counts[sector] - taken[sector]
        del stars[max(0, free):]
        score += sum(WEIGHT_VALUE[s.weight] for s in stars)
    kept = {s.name for stars in chosen.values() for s in stars}
    served = {i: n for i, n in served.items() if n in kept}
    return score, route_stars, served, chosen


def search_frame(sky):
    """The best turn of the base frame on the grid, with its plan; ties go to the smaller turn."""
    steps = int(round(SEARCH_REACH / SEARCH_STEP))
    angles = [k * SEARCH_STEP for k in range(-steps, steps + 1)]
    best = None
    for a in angles:
        for b in angles:
            for c in angles:
                matrix = sky_frame.frame(a, b, c)
                if any(fixed_deviation(sky, matrix, n) > FIXED_REACH
                       for n in ("Alpha Centauri", "Ross 154")):
                    continue
                score, route_stars, served, chosen = plan(sky, matrix)
                key = (-score, abs(a) + abs(b) + abs(c), a, b, c)
                if best is None or key < best[0]:
                    best = (key, (a, b, c), matrix, route_stars, served, chosen)
    if best is None:
        raise SystemExit("no turn keeps the fixed stars in place")
    return best[1:]


# ---- Placing -----------------------------------------------------------------------------------

def on_screen(place, view):
    """Where the star map at its first distance draws a place, for a view centred on (sector,
    offsets) in a 640 x 480 frame; None when out of sight."""
    (cx, cy), (ox, oy) = view
    depth = place[2] + 300
    x = 320 + 256 * (2 * place[0] - 256 * cx + ox) / depth
    y = 240 - 256 * (2 * place[1] - 256 * cy + oy) / depth
    return (x, y) if -80 <= x <= 720 and -20 <= y <= 500 else None


def clear_of(name, place, others):
    """True when a star at place keeps apart from the others and from their labels, which run
    to the right of each star: in the plane, and as drawn in the views players see first."""
    for o in others:
        there = o.place()
        dx, dy = place[0] - there[0], place[1] - there[1]
        if math.hypot(dx, dy) < OWN_SEPARATION or (abs(dy) < LABEL_HEIGHT and
                                                   abs(dx) < LABEL_WIDTH):
            return False
        for view in FIRST_VIEWS:
            a, b = on_screen(place, view), on_screen(there, view)
            if not (a and b):
                continue
            # The left star's label reaches about 8 pixels a letter to the right.
            left = name if a[0] <= b[0] else o.name
            if math.hypot(a[0] - b[0], a[1] - b[1]) < 40 or (
                    abs(a[1] - b[1]) < 20 and abs(a[0] - b[0]) < 8 * len(left) + 16):
                return False
    return True


def own_star(name, sector, rng, others):
    """One of our own stars at a free spot of its sector, clear of the other stars. Near Sol,
    where every real star is known, it keeps OWN_REACH away if the sector allows, and is
    faint."""
    lo, hi = -64 + EDGE_MARGIN, 63 - EDGE_MARGIN
    s = Star(name, 0, 1 if rng.random() < 0.25 else 0)
    s.note = "invented"
    s.sector = sector
    spots = []
    for _ in range(600):
        s.offset = (rng.randint(lo, hi), rng.randint(lo, hi), rng.randint(-120, 120))
        if clear_of(name, s.place(), others):
            spots.append((shown_ly(s), s.offset))
    if not spots:
        raise SystemExit("no room for %s in sector %s" % (name, sector))
    far = [spot for spot in spots if spot[0] >= OWN_REACH]
    ly, s.offset = far[0] if far else max(spots)
    s.type = rng.choice(OWN_TYPES if ly >= 2 * OWN_REACH else FAINT_TYPES)
    return s


def landmark_stars(sky, matrix):
    result = []
    for name, sector, type_number, companions in LANDMARKS:
        real = sky.by_name[name]
        s = Star(name, type_number, companions)
        s.real, s.ly, s.galactic = real.real, real.ly, real.galactic
        s.sector = sector
        s.note = "landmark"
        # The fixed sectors are where the landmarks stood in older, rougher distance estimates;
        # inside its sector a landmark leans towards where the frame puts it.
        x, y, north = sky_frame.map_place(matrix, s.galactic, s.ly)
        dx, dy = x - sector[0] * 128.0, y - sector[1] * 128.0
        d = math.hypot(dx, dy)
        z = max(-128, min(127, int(round(north))))
        nudge = LANDMARK_NUDGES.get(name, (0, 0))
        s.offset = (int(round(LANDMARK_REACH * dx / d)) + nudge[0],
                    int(round(LANDMARK_REACH * dy / d)) + nudge[1], z)
        result.append(s)
    return result


def pleiades_stars(sky, matrix):
    """The cluster drawn to scale around Alcyone: across the line of sight from the sky offsets,
    along it from the chosen depths. Centred in its sector, and shrunk evenly where it would not
    fit; its middle sits at mid-height, its distance from the plane being beyond the byte."""
    centre = sky.by_name[PLEIADES[0][0]]
    sight = sky_frame.apply(matrix, centre.galactic)
    result, places = [], []
    for name, type_number, companions, depth in PLEIADES:
        real = sky.by_name[name]
        s = Star(name, type_number, companions)
        s.real, s.ly, s.galactic = real.real, real.ly, real.galactic
        s.sector = PLEIADES_SECTOR
        s.note = "landmark"
        v = sky_frame.apply(matrix, real.galactic)
        # Across the line of sight at the cluster's distance, plus the chosen depth along it.
        places.append([(v[k] * centre.ly + sight[k] * depth) * sky_frame.UNITS_PER_LY
                       for k in range(3)])
        result.append(s)
    reach = 64 - EDGE_MARGIN
    middle = [(max(p[k] for p in places) + min(p[k] for p in places)) / 2.0 for k in range(3)]
    spread = max(abs(p[k] - middle[k]) for p in places for k in range(2))
    shrink = min(1.0, reach / spread)
    for s, p in zip(result, places):
        s.offset = tuple(int(round((p[k] - middle[k]) * shrink)) for k in range(3))
    return result


def place_real(star, matrix):
    place = sky_frame.map_place(matrix, star.galactic, star.ly)
    star.sector, star.offset = sky_frame.sector_of(place)


def build(check_names=None):
    sky = Sky()
    angles, matrix, route_stars, served, chosen = search_frame(sky)
    rng = random.Random(SEED)
    by_sector = {sector: [] for sector in sky.sectors}

    for name, (sector, offset) in FIXED.items():
        if name in sky.by_name:
            s = sky.by_name[name]
            s.note = "fixed place"
        else:
            compact = next(c for c in OWN_HANDMADE if c[0] == name) if name != "Sol" else None
            s = Star(name, compact[3] if compact else 4, compact[4] if compact else 0)
            s.note = "invented" if compact else "home"
        s.sector, s.offset = sector, offset
        by_sector[sector].append(s)
    for name, sector, offset, type_number, companions in OWN_HANDMADE:
        if name not in FIXED:
            s = Star(name, type_number, companions)
            s.sector, s.offset, s.note = sector, offset, "invented"
            by_sector[sector].append(s)
    for s in landmark_stars(sky, matrix) + pleiades_stars(sky, matrix):
        by_sector[s.sector].append(s)
    for i, (sector, offset) in enumerate(ROUTE_ENDS):
        if i in route_stars:
            s = sky.by_name[route_stars[i]]
            s.note = "route end"
            s.sector, s.offset = sector, offset
            by_sector[sector].append(s)
    for sector, stars in chosen.items():
        for s in stars:
            place_real(s, matrix)
            by_sector[sector].append(s)
    drop_misfits(sky, by_sector)

    # Route ends without a real star, then the other free places, get stars of our own.
    names = iter(INVENTED_NAMES)
    for i, (sector, offset) in enumerate(ROUTE_ENDS):
        star = sky.by_name.get(served.get(i))
        if star and star in by_sector[star.sector]:
            star.note = "real place, near a route end"
        elif i not in route_stars:
            s = Star(next(names), 0, 0)
            s.sector, s.offset, s.note = sector, offset, "invented, route end"
            s.type = rng.choice(OWN_TYPES if shown_ly(s) >= 2 * OWN_REACH else FAINT_TYPES)
            by_sector[sector].append(s)
    everyone = [s for row in by_sector.values() for s in row]
    for sector, offset, word in MAP_WORDS:
        w = Star(word, 0, 0)
        w.sector, w.offset = sector, offset
        everyone.append(w)
    for sector in sky.sectors:
        while len(by_sector[sector]) < sky.counts[sector]:
            s = own_star(next(names), sector, rng, everyone)
            by_sector[sector].append(s)
            everyone.append(s)
        if len(by_sector[sector]) != sky.counts[sector]:
            raise SystemExit("sector %s has %d stars, needs %d" %
                             (sector, len(by_sector[sector]), sky.counts[sector]))

    ordered = order_sectors(sky, by_sector)
    names_used = [s.name for sector in sky.sectors for s in ordered[sector]]
    if len(names_used) != len(set(names_used)) or any(len(n) > 19 for n in names_used):
        raise SystemExit("names must be unique and at most 19 characters")
    check_invented_names(sky, check_names)
    problems = misfits([s for sector in sky.sectors for s in ordered[sector]])
    if problems:
        raise SystemExit("real stars out of place: " + "; ".join(w for _s, w in problems))
    return sky, angles, ordered


def order_sectors(sky, by_sector):
    """The hand-made stars at their index, then the real stars by distance, then our own."""
    ordered = {}
    for sector in sky.sectors:
        stars = by_sector[sector]
        pinned = {}
        for (dx, dy, i), name in HANDMADE.items():
            if (dx, dy) != sector:
                continue
            star = next((s for s in stars if s.name == name), None)
            if star is None:
                raise SystemExit("%s is not in sector %s" % (name, sector))
            star.handmade = True
            pinned[i] = star
        rest = [s for s in stars if s not in pinned.values()]
        # Real stars nearest first; landmarks and our own stars in the order they were made.
        rest = (sorted((s for s in rest if s.real and s.note != "landmark"),
                       key=lambda s: (s.ly, s.name)) +
                [s for s in rest if not s.real or s.note == "landmark"])
        row = []
        for i in range(len(stars)):
            row.append(pinned[i] if i in pinned else rest.pop(0))
        for s in row:
            if s.name in FALLBACK_USERS:
                s.handmade = True
        ordered[sector] = row
    for sid, _first in fixed_tables.handmade_index():
        dx, dy, index = fixed_tables.split_id(sid)
        if (dx, dy, index) not in HANDMADE:
            raise SystemExit("no star chosen for hand-made system %08X" % sid)
    for name in FALLBACK_USERS:
        if not any(s.name == name for row in ordered.values() for s in row):
            raise SystemExit("%s, which has the fallback bodies, is not on the map" % name)
    return ordered


# ---- Checks ------------------------------------------------------------------------------------

def shown_ly(a, b=None):
    """Trade-page distance in light years between two stars (b: Sol)."""
    sol = sky_frame.SOL
    return sky_frame.trade_distance(a.place(), b.place() if b else sol) / 100.0


def within(shown, real, tolerance):
    relative, absolute = tolerance
    return abs(shown - real) <= max(relative * real, absolute)


def misfits(stars):
    """Every real star out of tolerance, from Sol or from another real star: (the stars, what)."""
    real = [s for s in stars if s.real and s.note != "landmark"]
    problems = []
    for s in real:
        if not within(shown_ly(s), s.ly, SOL_TOLERANCE):
            problems.append(((s,), "%s: %.2f ly from Sol, not %.2f" % (s.name, shown_ly(s),
                                                                      s.ly)))
    for i, a in enumerate(real):
        pa = real_position(a)
        for b in real[i + 1:]:
            d = math.dist(pa, real_position(b))
            if not within(shown_ly(a, b), d, PAIR_TOLERANCE):
                problems.append(((a, b), "%s to %s: %.2f ly, not %.2f" % (
                    a.name, b.name, shown_ly(a, b), d)))
    return problems


def drop_misfits(sky, by_sector):
    """Takes out, least known first, real stars that break a tolerance against another."""
    while True:
        stars = [s for row in by_sector.values() for s in row]
        problems = misfits(stars)
        if not problems:
            return
        involved = {s for who, _what in problems for s in who}
        movable = [s for s in involved if s.note not in ("fixed place", "landmark")]
        if not movable:
            raise SystemExit("fixed stars out of tolerance: " +
                             "; ".join(what for _who, what in problems))
        worst = min(movable, key=lambda s: (s.weight, -s.ly, s.name))
        by_sector[worst.sector].remove(worst)


def generated_name(name):
    """True when a name could come out of the generator's three syllables."""
    syllables = ["en", "la", "can", "be", "and", "phi", "eth", "ol", "ve", "ho", "a", "lia", "an",
                 "ar", "ur", "mi", "in", "ti", "qu", "so", "ed", "ess", "ex", "io", "ce", "ze",
                 "fa", "ay", "wa", "da", "ack", "gre"]
    word = name.lower()

    def split(rest, parts):
        if not rest:
            return parts == 3
        return parts < 3 and any(rest.startswith(s) and split(rest[len(s):], parts + 1)
                                 for s in syllables)
    return split(word, 0)


def check_invented_names(sky, stellarium):
    invented = set(INVENTED_NAMES) | {c[0] for c in OWN_HANDMADE}
    real = {s.name.lower() for s in sky.catalogue}
    for name in invented:
        if name.lower() in real or generated_name(name):
            raise SystemExit("invented name %s reads as a real or generated one" % name)
    if stellarium:
        known = set()
        for root, _dirs, files in os.walk(os.path.join(stellarium, "skycultures")):
            for f in files:
                if f == "star_names.fab":
                    with open(os.path.join(root, f), encoding="utf-8") as text:
                        known.update(m.lower() for m in re.findall(r"_\(\"(.*?)\"\)",
                                                                     text.read()))
        clashes = [n for n in invented if n.lower() in known]
        if clashes:
            raise SystemExit("invented names that are real star names: " + ", ".join(clashes))


# ---- Output ------------------------------------------------------------------------------------

def write_tables(sky, ordered):
    lines = [
        "# The hand-made stars of the special sectors, in the order of SpecialStarStart.",
        "# Written by tools/authoring/named_stars.py from tools/authoring/real_stars.tsv.",
        "# z = height (1/128 sector, + towards galactic south), y and x = offsets in the sector;",
        "# type: low 4 bits star type, 0x80 hand-made bodies; multiplicity: low 3 bits",
        "# companions, bits 3..7 the primary's mass between its type's mass and the next.",
        "#! rows SpecialStar SpecialStars galaxy/content.h",
        "#: z\ty\tx\ttype\tmultiplicity\tname$",
    ]
    for sector in sky.sectors:
        if not ordered[sector]:
            continue
        lines.append("# (%d,%d)" % sector)
        for s in ordered[sector]:
            x, y, z = s.offset
            if not (-64 <= x <= 63 and -64 <= y <= 63 and -128 <= z <= 127):
                raise SystemExit("%s: place %s out of range" % (s.name, s.offset))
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


def left_out(sky, ordered, matrix):
    """Catalogue stars within 50 light years that are well known but not on the map, and why."""
    on_map = {s.name for row in ordered.values() for s in row}
    near = set(sky.near)
    result = []
    for s in sky.candidates:
        if s.name in on_map or s.weight == 0 or s.ly > 50.0:
            continue
        place = sky_frame.map_place(matrix, s.galactic, s.ly)
        sector, offset = sky_frame.sector_of(place)
        north = (sky_frame.SOL[2] - place[2]) / sky_frame.UNITS_PER_LY
        if not -128 <= offset[2] <= 127:
            why = "%.1f ly %s Sol, beyond the map's heights" % (abs(north),
                                                                "above" if north > 0 else "below")
        elif sector not in near:
            why = "in sector (%d,%d), which has no hand-made stars" % sector
        else:
            why = "sector (%d,%d) is full" % sector
        result.append((s.ly, s.name, why))
    return sorted(result)


def table(sky, angles, ordered, matrix):
    lines = [
        "Shown against real distances of the hand-made stars (tools/authoring/named_stars.py).",
        "Shown: the trade page's distance from Sol. Real: real_stars.tsv (Hipparcos, see",
        "real_stars.py). Frame: the base frame turned by %.2f, %.2f and %.2f degrees about the"
        % angles,
        "map's x, y and z axes.",
        "",
        "%-10s %-10s %2s  %-19s %8s %8s %7s  %s" % ("id", "sector", "i", "name", "shown", "real",
                                                  "error", "note"),
    ]
    worst, near_count, invented = (0.0, ""), 0, []
    for sector in sky.sectors:
        for i, s in enumerate(ordered[sector]):
            sid = fixed_tables.system_id(sector[0], sector[1], i)
            shown = shown_ly(s)
            real = "%8.2f" % s.ly if s.real else "%8s" % "-"
            error = ""
            if s.real and s.note != "landmark":
                e = (shown - s.ly) / s.ly
                error = "%+6.1f%%" % (100.0 * e)
                if s.ly <= 50.0:
                    near_count += 1
                    if abs(e) > abs(worst[0]):
                        worst = (e, s.name)
            if s.real is None and s.note.startswith("invented"):
                invented.append(s.name)
            note = s.note or "real place"
            if s.handmade:
                note += ", hand-made"
            lines.append("0x%08X (%4d,%4d) %2d  %-19s %8.2f %s %7s  %s" % (
                sid, sector[0], sector[1], i, s.name, shown, real, error, note))
    lines += [
        "",
        "Real stars within 50 light years on the map: %d; worst error %+.2f %% (%s)." % (
            near_count, 100.0 * worst[0], worst[1]),
        "Stars of our own (%d): %s." % (len(invented), ", ".join(invented)),
        "",
        "Well-known stars within 50 light years that the map cannot hold at their real places",
        "(the map's heights reach 4.6 light years above Sol and 11.4 below):",
    ]
    for ly, name, why in left_out(sky, ordered, matrix):
        lines.append("  %-19s %6.2f ly  %s" % (name, ly, why))
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", action="store_true", help="print every star with its id")
    parser.add_argument("--names-from", metavar="STELLARIUM",
                        help="check the invented names against Stellarium's star names")
    opts = parser.parse_args()
    sky, angles, ordered = build(opts.names_from)
    write_tables(sky, ordered)
    text = table(sky, angles, ordered, sky_frame.frame(*angles))
    with open(TABLE, "w") as f:
        f.write(text)
    sys.stdout.write(text)
    if opts.list:
        for sector in sky.sectors:
            for i, s in enumerate(ordered[sector]):
                print("0x%08X  (%4d,%4d) %d  %-20s type %2d  offsets %s" %
                      (fixed_tables.system_id(sector[0], sector[1], i), sector[0], sector[1], i,
                       s.name, s.type, s.offset))


if __name__ == "__main__":
    main()
