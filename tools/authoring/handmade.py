#!/usr/bin/env python3
"""Writes data/handmade.tsv: the bodies of the hand-made systems, in their fixed places in the
hand-made store.

    python3 tools/authoring/handmade.py

Each system below is written in readable units: masses of stars in solar masses and of planets
in 10^22 kg, orbits in astronomical units (planets, companion stars) or kilometres (moons,
starports), angles in degrees, temperatures in degrees Celsius, and places on a surface as
longitude and latitude in degrees. The script converts them to the store's units (orbit radius
= astronomical units x 4458427, Mercury's and Earth's rows keep their fixed values), numbers the
records from the start that the hand-made index gives each system, and checks the layout: every
list ends with an empty record before the next list begins, parents come before their children,
133 records are filled.

The Sun's family uses real masses, orbits, eccentricities, inclinations (moons to their
planet's equator) and mean temperatures; Mars is terraformed and the settlements and starports
are ours. The other real systems keep what is known of them (companion stars, the planet of
Epsilon Eridani, Barnard's Star b) and add worlds of our own. Each system's star is the one that
tools/authoring/named_stars.py puts in its place (HANDMADE there).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fixed_tables  # noqa: E402
import named_stars  # noqa: E402

OUTPUT = os.path.join(fixed_tables.ROOT, "data", "handmade.tsv")
STORE_SIZE = 147
FALLBACK_RECORD = 143
FILLED = 133

EARTH_ORBIT = 4458427  # orbit radius unit per astronomical unit
KM_PER_AU = 149597870.7
SOLAR_MASS = 198900000  # 10^22 kg
SETTLEMENT_MODEL = 1  # as the generator's cities

# (class, model) of the body kinds used below, as the body generator pairs them.
STAR_G = (22, 141)
STAR_K = (21, 140)
STAR_M = (20, 138)
STAR_M_FLARE = (18, 138)
STAR_F = (23, 142)
ASTEROID = (1, 117)
SMALL_ROCK = (2, 119)
PLANETOID = (3, 120)
THIN_ATMOSPHERE = (4, 121)
VOLCANIC = (5, 122)  # the small volcanic-moon model
AMMONIA = (6, 123)
METHANE = (7, 124)
WATER_CORROSIVE = (8, 128)
TERRAFORMED_SMALL = (9, 126)
LIFE = (10, 126)
LIFE_COLD = (10, 127)
TERRAFORMED = (11, 126)
THICK_CORROSIVE = (12, 123)
SMALL_GAS_GIANT = (13, 135)
MEDIUM_GAS_GIANT = (14, 134)
LARGE_GAS_GIANT = (15, 134)
TRADING_POST = 32
STATION = 33
ORBITAL_CITY = 34


def star(name, solar_masses, celsius, kind, around=None, au=0.0, ecc=0, incl=0.0, phase=0,
         mass=None):
    return dict(kind="body", name=name, mass=mass or int(round(solar_masses * SOLAR_MASS)),
                around=around, radius=int(round(au * EARTH_ORBIT)), ecc=ecc, incl=incl,
                phase=phase, temp=celsius, cls=kind[0], model=kind[1], spin=0)


def body(name, around, mass, celsius, kind, au=None, km=None, ecc=0, incl=0.0, phase=0, spin=0,
         radius=None):
    if radius is None:
        radius = int(round((au if au is not None else km / KM_PER_AU) * EARTH_ORBIT))
    return dict(kind="body", name=name, mass=mass, around=around, radius=radius, ecc=ecc,
                incl=incl, phase=phase, temp=celsius, cls=kind[0], model=kind[1], spin=spin)


def port(name, around, cls, model, km, phase, incl=0.0, celsius=18):
    return body(name, around, 0, celsius, (cls, model), km=km, incl=incl, phase=phase)


def city(name, around, longitude, latitude):
    return dict(kind="settlement", name=name, around=around, lon=int(round(longitude * 100)),
                lat=int(round(latitude * 100)))


# The home system. Eccentricities are thousandths, inclinations degrees (planets to the
# ecliptic, moons to their planet's equator), phases the mean longitudes of J2000 for the
# planets (Mercury's fixed row excepted).
SOL = [
    star("Sol", 1.0, 5800, STAR_G, mass=200000000),
    body("Mercury", "Sol", 33, 350, PLANETOID, radius=1725554, ecc=206, incl=7.0, phase=30),
    city("Caloris Works", "Mercury", 162.7, 31.5),
    body("Venus", "Sol", 487, 464, THICK_CORROSIVE, au=0.72333, ecc=7, incl=3.4, phase=182,
         spin=3),
    port("Ishtar Station", "Venus", STATION, 73, 9200, 40),
    body("Earth", "Sol", 598, 22, LIFE, radius=EARTH_ORBIT, ecc=17, incl=0.0, phase=100),
    city("Kourou Spaceport", "Earth", -52.77, 5.16),
    city("Canaveral Field", "Earth", -80.60, 28.49),
    city("Jiuquan Downport", "Earth", 100.29, 40.96),
    port("Gagarin Station", "Earth", STATION, 73, 42164, 120, incl=0.0),
    port("Tsiolkovsky Ring", "Earth", ORBITAL_CITY, 80, 12800, 250, incl=28.5),
    body("Moon", "Earth", 7, -20, SMALL_ROCK, km=384400, ecc=55, incl=5.1, phase=210),
    city("Tranquility Base", "Moon", 23.47, 0.67),
    city("Shackleton Outpost", "Moon", 0.0, -89.9),
    body("Mars", "Sol", 64, 8, TERRAFORMED_SMALL, au=1.52368, ecc=93, incl=1.8, phase=355),
    city("Jezero City", "Mars", 77.58, 18.38),
    city("Gale Landing", "Mars", 137.84, -5.40),
    city("Tharsis Port", "Mars", -131.68, 28.68),
    port("Ares Highport", "Mars", STATION, 77, 20428, 300),
    body("Phobos", "Mars", 0, -40, ASTEROID, km=9376, ecc=15, incl=1.1, phase=75),
    body("Deimos", "Mars", 0, -40, ASTEROID, km=23463, ecc=0, incl=0.9, phase=160),
    body("Ceres", "Sol", 0, -105, SMALL_ROCK, au=2.7675, ecc=76, incl=10.6, phase=153),
    city("Piazzi Port", "Ceres", -120.7, 19.8),
    body("Jupiter", "Sol", 189800, -108, LARGE_GAS_GIANT, au=5.2044, ecc=48, incl=1.3,
         phase=34),
    port("Jove Exchange", "Jupiter", TRADING_POST, 76, 160000, 15),
    body("Io", "Jupiter", 9, -143, VOLCANIC, km=421700, ecc=4, incl=0.05, phase=200),
    body("Europa", "Jupiter", 5, -171, SMALL_ROCK, km=671034, ecc=9, incl=0.5, phase=95),
    city("Conamara Station", "Europa", 86.3, 9.7),
    body("Ganymede", "Jupiter", 15, -163, PLANETOID, km=1070412, ecc=1, incl=0.2, phase=330),
    city("Galileo City", "Ganymede", -145.0, 35.0),
    body("Callisto", "Jupiter", 11, -139, SMALL_ROCK, km=1882709, ecc=7, incl=0.3, phase=45),
    city("Valhalla Base", "Callisto", -56.0, 14.7),
    body("Saturn", "Sol", 56830, -139, MEDIUM_GAS_GIANT, au=9.5826, ecc=54, incl=2.5,
         phase=50),
    port("Cassini Station", "Saturn", STATION, 76, 280000, 270, incl=26.7),
    body("Mimas", "Saturn", 0, -209, SMALL_ROCK, km=185539, ecc=20, incl=1.6, phase=10),
    body("Enceladus", "Saturn", 0, -198, SMALL_ROCK, km=237948, ecc=5, incl=0.0, phase=140),
    body("Tethys", "Saturn", 0, -187, SMALL_ROCK, km=294619, ecc=0, incl=1.1, phase=250),
    body("Dione", "Saturn", 0, -186, SMALL_ROCK, km=377396, ecc=2, incl=0.0, phase=310),
    body("Rhea", "Saturn", 0, -174, SMALL_ROCK, km=527108, ecc=1, incl=0.3, phase=60),
    body("Titan", "Saturn", 13, -179, METHANE, km=1221870, ecc=29, incl=0.3, phase=185),
    city("Kraken Port", "Titan", 50.0, 68.0),
    body("Iapetus", "Saturn", 0, -143, SMALL_ROCK, km=3560820, ecc=29, incl=15.5, phase=285),
    body("Uranus", "Sol", 8681, -197, SMALL_GAS_GIANT, au=19.2184, ecc=47, incl=0.8,
         phase=313, spin=3),
    body("Miranda", "Uranus", 0, -187, SMALL_ROCK, km=129390, ecc=1, incl=4.2, phase=20),
    body("Ariel", "Uranus", 0, -213, SMALL_ROCK, km=191020, ecc=1, incl=0.3, phase=115),
    body("Umbriel", "Uranus", 0, -198, SMALL_ROCK, km=266000, ecc=4, incl=0.1, phase=230),
    body("Titania", "Uranus", 0, -203, SMALL_ROCK, km=435910, ecc=1, incl=0.3, phase=300),
    city("Messina Base", "Titania", -25.0, -33.0),
    body("Oberon", "Uranus", 0, -203, SMALL_ROCK, km=583520, ecc=1, incl=0.1, phase=170),
    body("Neptune", "Sol", 10240, -201, SMALL_GAS_GIANT, au=30.07, ecc=9, incl=1.8, phase=305),
    body("Triton", "Neptune", 2, -235, SMALL_ROCK, km=354759, ecc=0, incl=157.0, phase=80,
         spin=3),
    city("Cipango Station", "Triton", 30.0, 15.0),
    body("Pluto", "Sol", 1, -229, SMALL_ROCK, au=39.482, ecc=249, incl=17.2, phase=239,
         spin=3),
    body("Charon", "Pluto", 0, -220, SMALL_ROCK, km=19591, ecc=0, incl=0.0, phase=190),
]

# Rigil Kentaurus and Toliman: the close pair of Alpha Centauri (Proxima, far out, is a star of
# its own on the map). A warm gas giant around A, as recent infrared images suggest, and worlds
# of our own; the planets take the names of centaurs.
ALPHA_CENTAURI = [
    star("Alpha Centauri A", 1.10, 5517, STAR_G),
    star("Alpha Centauri B", 0.907, 4987, STAR_K, around="Alpha Centauri A", au=23.4, ecc=518,
         incl=0.0, phase=140),
    body("Chiron", "Alpha Centauri A", 560, 15, TERRAFORMED, au=1.25, ecc=21, incl=1.2,
         phase=75),
    city("Rigil Landing", "Chiron", 34.5, 12.2),
    city("Kentauros", "Chiron", -101.0, -20.4),
    port("Centauri Highport", "Chiron", STATION, 78, 14500, 10),
    body("Nessus", "Alpha Centauri A", 56000, -60, MEDIUM_GAS_GIANT, au=2.1, ecc=90, incl=3.0,
         phase=260),
    body("Asbolus", "Nessus", 18, -90, PLANETOID, km=950000, ecc=12, incl=0.8, phase=20),
    body("Pholus", "Alpha Centauri B", 120, 40, THIN_ATMOSPHERE, au=0.71, ecc=40, incl=2.0,
         phase=205),
    city("Pholus Mines", "Pholus", 12.0, -41.0),
    port("Toliman Exchange", "Alpha Centauri B", TRADING_POST, 75, 30000000, 330),
]

# Ran and its planet AEgir (a giant of 0.65 Jupiter masses at 3.5 AU); the inner world and the
# settlements take the names of AEgir's daughters, the waves.
EPSILON_ERIDANI = [
    star("Epsilon Eridani", 0.82, 4811, STAR_K),
    body("Bylgja", "Epsilon Eridani", 420, 12, TERRAFORMED, au=0.62, ecc=12, incl=0.8, phase=15),
    city("Dufa Landing", "Bylgja", -18.0, 22.5),
    port("Kolga Station", "Bylgja", STATION, 73, 12000, 95),
    body("Aegir", "Epsilon Eridani", 123400, -150, LARGE_GAS_GIANT, au=3.48, ecc=70, incl=1.5,
         phase=200),
    body("Hronn", "Aegir", 30, -155, PLANETOID, km=700000, ecc=10, incl=0.6, phase=115),
]

# 36 Ophiuchi: two orange dwarfs on a long, very eccentric orbit, and a third, the K5 dwarf C,
# some 4300 astronomical units out (727 arc seconds from the pair in Hipparcos). An orbit
# radius holds at most 963 astronomical units, so C circles at 960, still far beyond the pair;
# it took the record of a small moon of Demeter, as the store holds a fixed number of records.
# No planets are known; the worlds of A and B are ours, named for the harvest, since the system
# feeds the Core.
OPHIUCHI_36 = [
    star("36 Ophiuchi A", 0.85, 4830, STAR_K),
    star("36 Ophiuchi B", 0.85, 4870, STAR_K, around="36 Ophiuchi A", au=70.0, ecc=900,
         phase=65),
    star("36 Ophiuchi C", 0.71, 4130, STAR_K, around="36 Ophiuchi A", au=960.0, incl=0.0,
         phase=300),
    body("Pomona", "36 Ophiuchi A", 420, 260, THICK_CORROSIVE, au=0.3, ecc=30, incl=1.1,
         phase=110),
    body("Demeter", "36 Ophiuchi A", 640, 16, LIFE, au=0.78, ecc=20, incl=0.5, phase=40),
    city("Sheaf Landing", "Demeter", 71.0, 8.0),
    port("Granary Exchange", "Demeter", TRADING_POST, 72, 21000, 180),
    body("Annona", "36 Ophiuchi B", 300, 9, TERRAFORMED_SMALL, au=0.62, ecc=25, incl=0.6,
         phase=230),
    city("Annona Mills", "Annona", -12.0, 46.0),
    body("Consus", "36 Ophiuchi A", 1610, -120, AMMONIA, au=1.9, ecc=40, incl=1.4, phase=15),
]

# Bessel's star: a wide pair of orange dwarfs with no planets known; worlds of our own, named
# for the astronomers who measured it.
CYGNI_61 = [
    star("61 Cygni A", 0.70, 4253, STAR_K),
    star("61 Cygni B", 0.63, 3804, STAR_K, around="61 Cygni A", au=84.0, ecc=400, incl=0.0,
         phase=220),
    body("Bessel", "61 Cygni A", 700, 14, TERRAFORMED, au=0.40, ecc=15, incl=0.7, phase=35),
    city("Parallax City", "Bessel", 8.2, 30.1),
    city("Swan's Reach", "Bessel", -97.5, -12.6),
    port("Piazzi Highport", "Bessel", STATION, 78, 15000, 140),
    body("Argelander", "61 Cygni A", 98000, -140, LARGE_GAS_GIANT, au=3.1, ecc=55, incl=1.9,
         phase=305),
    body("Vesper", "Argelander", 20, -150, PLANETOID, km=820000, ecc=8, incl=0.4, phase=60),
    city("Vesper Mine", "Vesper", 45.0, -3.0),
    body("Halcyon", "61 Cygni B", 90, -40, THIN_ATMOSPHERE, au=0.35, ecc=25, incl=1.0,
         phase=150),
]

# Vessaline, a star of our own, and its dim companion: a Sun-like star with a living world.
VESSALINE = [
    star("Vessaline A", 0.97, 5700, STAR_G),
    star("Vessaline B", 0.57, 3700, STAR_K, around="Vessaline A", au=71.0, ecc=497, incl=0.0,
         phase=10),
    body("Seren", "Vessaline A", 350, 420, THICK_CORROSIVE, au=0.35, ecc=30, incl=2.2,
         phase=280),
    body("Aurelia", "Vessaline A", 640, 17, LIFE, au=1.1, ecc=14, incl=0.5, phase=120),
    city("Port Vessal", "Aurelia", -3.5, 41.2),
    city("Cassiel", "Aurelia", 121.0, -15.8),
    city("Tiara Falls", "Aurelia", 64.4, 5.3),
    port("Queen's Ring", "Aurelia", ORBITAL_CITY, 80, 11000, 60),
    port("Aurelia Highport", "Aurelia", STATION, 77, 36000, 200),
    body("Nacre", "Aurelia", 6, 5, SMALL_ROCK, km=402000, ecc=40, incl=4.5, phase=330),
    city("Nacre Depot", "Nacre", -60.0, 0.0),
    body("Ormond", "Vessaline A", 110, -45, THIN_ATMOSPHERE, au=1.8, ecc=60, incl=1.1,
         phase=20),
    city("Ormond Mines", "Ormond", 150.0, -22.0),
    body("Calder", "Vessaline A", 250000, -130, LARGE_GAS_GIANT, au=4.6, ecc=45, incl=1.4,
         phase=165),
    port("Calder Exchange", "Calder", TRADING_POST, 72, 240000, 90),
    body("Brisa", "Calder", 25, -160, PLANETOID, km=610000, ecc=6, incl=0.3, phase=250),
    body("Veil", "Calder", 14, -175, METHANE, km=1150000, ecc=18, incl=0.6, phase=35),
    city("Veil Refinery", "Veil", 12.0, 55.0),
    body("Lumen", "Vessaline A", 9000, -205, SMALL_GAS_GIANT, au=11.0, ecc=35, incl=2.8,
         phase=240),
    body("Gleam", "Lumen", 5, -210, SMALL_ROCK, km=330000, ecc=3, incl=0.2, phase=75),
]

# A flare star with a close, tidally locked world warmed to a mild climate, and the starport
# where new pilots begin.
ROSS_154 = [
    star("Ross 154", 0.17, 3067, STAR_M_FLARE),
    body("Elmore", "Ross 154", 160, 10, TERRAFORMED_SMALL, au=0.058, ecc=8, incl=0.3, phase=45),
    city("Elmore Downport", "Elmore", 0.0, 12.0),
    port("Archer Station", "Elmore", STATION, 73, 11500, 210),
    body("Hollis", "Ross 154", 30, -80, PLANETOID, au=0.15, ecc=45, incl=1.2, phase=300),
    city("Hollis Mining Camp", "Hollis", -33.0, -18.0),
    body("Tarn", "Ross 154", 4000, -190, SMALL_GAS_GIANT, au=0.9, ecc=60, incl=2.4, phase=130),
]

# The Dunvar cluster: our own stars and worlds.
DUNVAR = [
    star("Dunvar", 1.02, 5500, STAR_G),
    body("Dunmere", "Dunvar", 610, 19, TERRAFORMED, au=1.05, ecc=11, incl=0.6, phase=70),
    port("Dunvar High", "Dunmere", ORBITAL_CITY, 74, 13000, 150),
]
MARROWEN = [
    star("Marrowen", 0.78, 4650, STAR_K),
    body("Sable", "Marrowen", 520, 6, LIFE_COLD, au=0.66, ecc=19, incl=0.9, phase=250),
    city("Sable Landing", "Sable", 27.0, -8.0),
]
OSTREL = [
    star("Ostrel", 1.05, 5650, STAR_G),
    body("Corvane", "Ostrel", 180, 11, TERRAFORMED_SMALL, au=1.3, ecc=33, incl=1.6, phase=10),
    port("Ostrel Exchange", "Corvane", TRADING_POST, 78, 9000, 320),
]
CALVENNOR = [
    star("Calvennor", 1.30, 6200, STAR_F),
    body("Verity", "Calvennor", 90, 30, THIN_ATMOSPHERE, au=1.2, ecc=48, incl=2.1, phase=100),
    port("Calvennor Station", "Verity", STATION, 78, 10500, 45),
]

# The fallback list, given to Barnard's Star: the star, its known small planet, and a station.
BARNARDS_STAR = [
    star("Barnard's Star", 0.16, 2922, STAR_M_FLARE),
    body("Barnard b", "Barnard's Star", 221, 125, THIN_ATMOSPHERE, au=0.0188, ecc=30, incl=0.0,
         phase=90),
    port("Barnard Station", "Barnard b", STATION, 73, 8000, 0),
]

# The lists by (sector offset x, y, star index) of the hand-made index; the fallback last.
SYSTEMS = {
    (0, 0, 0): SOL,
    (0, 0, 1): ALPHA_CENTAURI,
    (1, 0, 0): EPSILON_ERIDANI,
    (-2, -1, 3): OPHIUCHI_36,
    (-1, 1, 0): CYGNI_61,
    (0, 2, 1): VESSALINE,
    (-1, 0, 1): ROSS_154,
    (-3, -6, 0): DUNVAR,
    (-3, -6, 1): MARROWEN,
    (-3, -6, 3): OSTREL,
    (-2, -6, 0): CALVENNOR,
}


def lists_in_store_order():
    """(first record, name of the list, entries), by first record."""
    result = []
    for sid, first in fixed_tables.handmade_index():
        key = fixed_tables.split_id(sid)
        if key not in SYSTEMS:
            raise SystemExit("no list for hand-made system %08X" % sid)
        # The list's first body is the star the map puts there (or its primary, "... A").
        star = named_stars.HANDMADE[key]
        if SYSTEMS[key][0]["name"] not in (star, star + " A"):
            raise SystemExit("%s is not the star at %s" % (SYSTEMS[key][0]["name"], key))
        result.append((first, SYSTEMS[key][0]["name"], SYSTEMS[key]))
    if [BARNARDS_STAR[0]["name"]] != named_stars.FALLBACK_USERS:
        raise SystemExit("the fallback list belongs to " + ", ".join(named_stars.FALLBACK_USERS))
    result.append((FALLBACK_RECORD, "fallback: " + BARNARDS_STAR[0]["name"], BARNARDS_STAR))
    return sorted(result, key=lambda t: t[0])


def rows():
    out = []
    lists = lists_in_store_order()
    for n, (first, title, entries) in enumerate(lists):
        end = lists[n + 1][0] if n + 1 < len(lists) else STORE_SIZE
        if first + len(entries) >= end:
            raise SystemExit("%s runs into the next list at %d" % (title, end))
        out.append("# %s: records %d..%d" % (title, first, first + len(entries) - 1))
        index = {}
        for i, e in enumerate(entries):
            if len(e["name"]) > 19:
                raise SystemExit("name too long: " + e["name"])
            if e["name"] in index:
                raise SystemExit("name twice in one list: " + e["name"])
            if e["around"] is None:
                parent = 0
                if i != 0:
                    raise SystemExit("%s: only the first body may have no parent" % e["name"])
            elif e["around"] in index:
                parent = index[e["around"]] + 1
            else:
                raise SystemExit("%s: its parent %s comes later or not at all" %
                                 (e["name"], e["around"]))
            index[e["name"]] = i
            record = first + i
            if e["kind"] == "settlement":
                out.append("\t".join(str(v) for v in (
                    record, "settlement", 0, 0, 0, 0, parent, 0, 0, 0, 0, 35, SETTLEMENT_MODEL,
                    e["lon"], e["lat"], e["name"])))
            else:
                out.append("\t".join(str(v) for v in (
                    record, "body", e["mass"], 0, e["ecc"], int(round(e["incl"] * 10)), parent,
                    e["radius"], e["phase"], e["temp"], e["spin"], e["cls"], e["model"], 0, 0,
                    e["name"])))
    filled = sum(1 for line in out if not line.startswith("#"))
    if filled != FILLED:
        raise SystemExit("%d records filled, not %d" % (filled, FILLED))
    return out


def main():
    header = [
        "# The hand-made systems: one list of bodies per system of the hand-made index, each",
        "# at its fixed first record and ended by an empty record; the fallback list from 143.",
        "# Built in this order (records without a seed take the next seed of the supply).",
        "# Written by tools/authoring/handmade.py; edit that script, not this file.",
        "#! rows HandMadeRow HandMadeRows galaxy/content.h",
        "#: record\tkind$\tmass\tseed\teccentricity\tinclination\tparent\tradius\tphase\t"
        "temperature\tspinFlags\tbodyClass\tmodel\tlongitude\tlatitude\tname$",
    ]
    with open(OUTPUT, "w") as f:
        f.write("\n".join(header + rows()) + "\n")


if __name__ == "__main__":
    main()
