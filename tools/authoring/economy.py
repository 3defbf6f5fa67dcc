#!/usr/bin/env python3
"""Writes the economy tables and the system texts of the galaxy near home.

    tools/authoring/economy.py [--build DIR] [--query PATH] [--census] [--check]

Reads the stars from `vantor-query sector X Y` (default build/release/vantor-query), then writes
data/economy_a.tsv (the predecessor edition), data/economy_b.tsv (the current edition, with the
Alliance), data/summary_texts.tsv and data/detail_texts.tsv.

Rows come from two sources:
  - NOTABLE: hand-written rows for the famous systems (capitals, old colonies, far stars);
  - rules for every other hand-made star and for the generated stars nearest to the three
    powers, with a fixed random seed per star so that a row only changes when its rules do.

Whether a generated system gets a starport depends on its development (the body generator's
post-steps), so the rules consult tools/authoring/economy_census.tsv: the number of starports
and cities that `vantor-query system` reported for a star at a given development, kept with
the star record it was counted for (a count whose star has changed since is taken again).
--census rebuilds the query tool with the tables as written, records the counts the census
lacks and writes the tables again; repeat until it reports nothing new. --check lists rows
whose population and starports disagree. Both rebuild the query tool before reading the stars.
"""

import argparse
import math
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CENSUS = os.path.join(ROOT, "tools", "authoring", "economy_census.tsv")

# ---- Parameters --------------------------------------------------------------------------------

SEED = 0x5EED2A49
HOME = (5912, 5412)
ROWS_A = 324  # hand-made rows of the predecessor edition
ROWS_B = 339  # and of the current one: the same systems and 15 more in Alliance space
# Generated stars are taken only from sectors whose star lists depend on fixed density cells.
CELL_X = (5888, 5951)
CELL_Y = (5376, 5439)
SEARCH = 7  # sectors around home searched for generated stars

# Sectors with hand-made stars, as offsets from home, in the order of the sector tables.
SPECIAL = [(0, 0), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (2, -1),
           (2, 0), (2, 1), (1, 2), (0, 2), (-1, 2), (-2, 1), (-2, 0), (-2, -1), (-1, -2), (0, -2),
           (1, -2), (-3, 2), (5, 2), (5, -1), (1, -4), (4, 4), (6, 4), (6, -6), (-4, -17),
           (-6, -40), (-39, -34), (59, 14), (92, 6), (32, 32), (0, 76), (-146, 85), (-4, 10),
           (0, 5), (0, 4), (1, 6), (2, 5), (3, 5), (-3, 7), (-3, -6), (-2, -6), (-3, -5), (-4, -5),
           (-4, -6), (-2, 4)]
# The map never draws the stars of the last special sector, so it gets no rows.
HIDDEN_SECTOR = (-2, 4)
# Sectors that the current edition's table sends to its Alliance row -1.
EXCLUDED = [(-1, 5), (-2, 5), (-3, 5), (-1, 6)]
GATEWAY = 0x1AA51717

# Centres of the three powers, in sectors from home, and their reach.
FEDERATION = (0.0, 0.125)  # Sol
EMPIRE = (1.0, -4.0)  # refined to the Imperial capital's position once the stars are read
ALLIANCE = (-1.5, 4.5)
CORE_REACH = 3.0  # Federal Democracy / Imperial Rule inside, colonial rule outside
COLONY_REACH = 7.0
ALLIANCE_REACH = 3.2
DUNVAR = (-2.6, -5.6)  # the four free systems of the Dunvar Compact
DUNVAR_REACH = 1.6
DISPUTED_MARGIN = 0.6  # systems this close to the Federal-Imperial midline are contested
DISPUTED_REACH = 4.5

# ---- Vocabulary ----------------------------------------------------------------------------

(WATER, OXYGEN, GRAIN, FRUIT, MEAT, SYNTHMEAT, LIQUOR, NARCOTICS, MEDICINES, FERTILIZER, SKINS,
 ANIMALS, SLAVES, LUXURY, PLASTICS, ALLOYS, PRECIOUS, GEMS, MINERALS, HYDROGEN, MILFUEL,
 HANDWEAPONS, BATTLEWEAPONS, NERVEGAS, PARTS, COMPUTERS, AIRPROC, FARMMACH, ROBOTS, RADIOACTIVES,
 RUBBISH) = range(31)

ANARCHY, FEUDAL, CORP_POLICED, CORPORATE, FED_DEMOCRACY, FED_COLONIAL, DICTATORSHIP, COMMUNIST, \
    THEOCRACY, IND_DEMOCRACY, IMPERIAL, IMP_COLONIAL, NO_GOVERNMENT, MARTIAL_LAW, \
    ALLIANCE_DEMOCRACY = range(1, 16)
INDEPENDENT, IMPERIAL_ALLEGIANCE, FEDERATION_ALLEGIANCE, ALLIANCE_ALLEGIANCE, NO_ALLEGIANCE = \
    range(5)

# What each government outlaws.
BANNED = {
    0: [],
    ANARCHY: [],
    FEUDAL: [HANDWEAPONS, BATTLEWEAPONS],
    CORP_POLICED: [NERVEGAS, SLAVES],
    CORPORATE: [NERVEGAS, NARCOTICS],
    FED_DEMOCRACY: [SLAVES, NARCOTICS, NERVEGAS, BATTLEWEAPONS],
    FED_COLONIAL: [SLAVES, NARCOTICS, NERVEGAS, BATTLEWEAPONS],
    DICTATORSHIP: [HANDWEAPONS, BATTLEWEAPONS, NERVEGAS],
    COMMUNIST: [LUXURY, SLAVES, NARCOTICS, HANDWEAPONS],
    THEOCRACY: [LIQUOR, NARCOTICS, LUXURY, NERVEGAS],
    IND_DEMOCRACY: [SLAVES, NARCOTICS, NERVEGAS],
    IMPERIAL: [NERVEGAS, BATTLEWEAPONS, HANDWEAPONS, NARCOTICS],
    IMP_COLONIAL: [NERVEGAS, BATTLEWEAPONS, NARCOTICS],
    NO_GOVERNMENT: [],
    MARTIAL_LAW: [HANDWEAPONS, BATTLEWEAPONS, LIQUOR, NARCOTICS],
    ALLIANCE_DEMOCRACY: [SLAVES, NERVEGAS, NARCOTICS],
}
# Further bans some systems of a government add (one may be drawn).
EXTRA_BANS = [HANDWEAPONS, SKINS, ANIMALS, LIQUOR, ROBOTS]

# Trade patterns: commodity -> signed level (positive exports, negative imports).
ECONOMIES = {
    "capital": {COMPUTERS: 6, ROBOTS: 6, LUXURY: 5, MEDICINES: 5, PARTS: 4, AIRPROC: 3, RUBBISH: 4,
                GRAIN: -5, FRUIT: -6, MEAT: -6, LIQUOR: -3, PRECIOUS: -4, GEMS: -3, MINERALS: -4,
                ALLOYS: -3, ANIMALS: -3},
    "industrial": {PARTS: 6, PLASTICS: 5, ALLOYS: 5, FARMMACH: 5, ROBOTS: 4, COMPUTERS: 3,
                   AIRPROC: 4, RUBBISH: 3, RADIOACTIVES: 3, MINERALS: -6, GRAIN: -5, FRUIT: -4,
                   MEAT: -4, WATER: -3, HYDROGEN: -3, PRECIOUS: -3},
    "agricultural": {GRAIN: 6, FRUIT: 6, MEAT: 5, LIQUOR: 4, ANIMALS: 4, SKINS: 3, WATER: 3,
                     FARMMACH: -6, FERTILIZER: -5, PARTS: -4, COMPUTERS: -3, ROBOTS: -3,
                     MEDICINES: -4, LUXURY: -3, PLASTICS: -3},
    "mining": {MINERALS: 6, ALLOYS: 5, PRECIOUS: 4, GEMS: 3, RADIOACTIVES: 4, GRAIN: -5, FRUIT: -4,
               SYNTHMEAT: -5, WATER: -5, OXYGEN: -5, AIRPROC: -5, PARTS: -4, ROBOTS: -4,
               LIQUOR: -3, MEDICINES: -3, HANDWEAPONS: -3},
    "outpost": {MINERALS: 4, RADIOACTIVES: 3, SKINS: 3, WATER: -5, OXYGEN: -6, AIRPROC: -6,
                SYNTHMEAT: -5, GRAIN: -4, MEDICINES: -5, HANDWEAPONS: -4, PARTS: -3, COMPUTERS: -3},
    "refinery": {HYDROGEN: 6, MILFUEL: 5, OXYGEN: 5, PLASTICS: 3, GRAIN: -4, FRUIT: -3,
                 SYNTHMEAT: -4, PARTS: -4, ROBOTS: -4, AIRPROC: -4, MEDICINES: -3},
    "naval": {RUBBISH: 3, MILFUEL: -6, BATTLEWEAPONS: -5, HANDWEAPONS: -4, COMPUTERS: -4,
              MEDICINES: -4, GRAIN: -4, MEAT: -4, FRUIT: -3, LIQUOR: -3, PARTS: -4},
    "hightech": {COMPUTERS: 6, ROBOTS: 5, MEDICINES: 5, AIRPROC: 4, PARTS: 3, RUBBISH: 3,
                 PRECIOUS: -5, GEMS: -4, MINERALS: -3, GRAIN: -4, FRUIT: -4, MEAT: -3, LUXURY: -4},
    "resort": {LUXURY: 5, LIQUOR: 5, ANIMALS: 3, SKINS: 3, FRUIT: -5, MEAT: -5, GEMS: -4,
               PRECIOUS: -3, NARCOTICS: -3, WATER: -3, ROBOTS: -3},
    "mixed": {GRAIN: 4, FRUIT: 4, PARTS: 4, FARMMACH: 4, MEAT: 3, COMPUTERS: -4, ROBOTS: -4,
              LUXURY: -4, MINERALS: -3, MEDICINES: -3},
    "lawless": {SLAVES: 4, NARCOTICS: 4, SKINS: 4, HANDWEAPONS: 3, BATTLEWEAPONS: -5, LUXURY: -5,
                LIQUOR: -4, MILFUEL: -3, NERVEGAS: -3, COMPUTERS: -3, MEDICINES: -4},
}

SUMMARY = {  # one line after the star type; per trade pattern
    "capital": "Centre of government and trade.",
    "industrial": "Industrial system. Exports machinery.",
    "agricultural": "Farming system. Exports food.",
    "mining": "Mining system. Exports ore and metals.",
    "outpost": "Frontier outpost. Imports life support.",
    "refinery": "Fuel refineries. Exports hydrogen.",
    "naval": "Naval base. Restricted approaches.",
    "hightech": "Research worlds. Exports computers.",
    "resort": "Resort worlds. Exports luxury goods.",
    "mixed": "Farms and light industry.",
    "lawless": "Lawless system. Trade at your own risk.",
    "empty": "System explored. No registered settlements.",
    "disputed": "Disputed by Empire and Federation.",
}


def government_word(government, allegiance):
    return government | (allegiance << 6)


# ---- Stars -------------------------------------------------------------------------------------

class Star:
    def __init__(self, line, dx, dy):
        f = line.split("\t")
        self.index = int(f[0])
        self.z, self.yoff, self.xoff = int(f[1]), int(f[2]), int(f[3])
        self.type, self.multiplicity = int(f[4]), int(f[5])
        self.id = int(f[6], 16)
        self.name = f[7] if len(f) > 7 else ""
        self.dx, self.dy = dx, dy
        self.pos = (dx + self.xoff / 128.0, dy + self.yoff / 128.0)
        self.special = (dx, dy) in SPECIAL and SPECIAL.index((dx, dy)) < 48
        # What a system's bodies are generated from besides its id: its star's record.
        self.record = f"{self.z},{self.yoff},{self.xoff},{self.type},{self.multiplicity}"


def query(args, opts):
    out = subprocess.run([opts.query] + [str(a) for a in args], capture_output=True, text=True,
                         check=True)
    return out.stdout


def sector_stars(dx, dy, opts, variant=1):
    text = query(["--variant", variant, "sector", HOME[0] + dx, HOME[1] + dy], opts)
    lines = text.rstrip("\n").split("\n")
    return [Star(line, dx, dy) for line in lines[1:] if line]


def read_stars(opts):
    special, generated = [], []
    for dx, dy in SPECIAL[:48]:
        special += sector_stars(dx, dy, opts)
    for dy in range(-SEARCH, SEARCH + 1):
        for dx in range(-SEARCH, SEARCH + 1):
            x, y = HOME[0] + dx, HOME[1] + dy
            if (dx, dy) in SPECIAL or (dx, dy) in EXCLUDED:
                continue
            if not (CELL_X[0] <= x <= CELL_X[1] and CELL_Y[0] <= y <= CELL_Y[1]):
                continue
            generated += sector_stars(dx, dy, opts)
    return special, generated


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


# ---- Census of starports --------------------------------------------------------------------

class Census:
    """Counts keyed by id and development, each with the star record it was counted for: a
    count whose star has since changed (a hand-made star moved or replaced) is dropped."""

    def __init__(self, stars):
        self.records = {s.id: s.record for s in stars}
        self.counts = {}  # (id, development) -> starports
        self.missing = set()  # what the rules asked for and the census lacked
        if os.path.exists(CENSUS):
            for line in open(CENSUS):
                if line.startswith("#") or not line.strip():
                    continue
                sid, dev, ports, record = line.split()
                if self.records.get(int(sid, 16), record) == record:
                    self.counts[(int(sid, 16), int(dev))] = int(ports)

    def write(self):
        with open(CENSUS, "w") as f:
            f.write("# Starports and cities of a system at a development level, as `vantor-query\n")
            f.write("# system` counts them, and the star record (z,y,x,type,multiplicity) they\n")
            f.write("# were counted for. Written by economy.py --census, read by economy.py.\n")
            f.write("# id\tdevelopment\tstarports\tstar\n")
            for (sid, dev), ports in sorted(self.counts.items()):
                f.write(f"0x{sid:08X}\t{dev}\t{ports}\t{self.records.get(sid, '-')}\n")


# ---- Regions ---------------------------------------------------------------------------------

def region(star, variant):
    """The power a system answers to: (kind, allegiance)."""
    d_fed, d_emp, d_all = dist(star.pos, FEDERATION), dist(star.pos, EMPIRE), dist(star.pos,
                                                                                  ALLIANCE)
    if dist(star.pos, DUNVAR) <= DUNVAR_REACH:
        return "compact", INDEPENDENT
    if d_all <= ALLIANCE_REACH and d_all < d_fed:
        if variant == 1:
            return "alliance", ALLIANCE_ALLEGIANCE
        # Before the Alliance these were Federal colonies and, farther out, free worlds.
        return ("fed_colony", FEDERATION_ALLEGIANCE) if d_fed <= 4.0 else ("free", INDEPENDENT)
    if abs(d_fed - d_emp) < DISPUTED_MARGIN and max(d_fed, d_emp) < DISPUTED_REACH:
        return "disputed", NO_ALLEGIANCE
    if d_fed <= d_emp:
        if d_fed <= CORE_REACH:
            return "fed_core", FEDERATION_ALLEGIANCE
        if d_fed <= COLONY_REACH:
            return "fed_colony", FEDERATION_ALLEGIANCE
    else:
        if d_emp <= CORE_REACH:
            return "imp_core", IMPERIAL_ALLEGIANCE
        if d_emp <= COLONY_REACH:
            return "imp_colony", IMPERIAL_ALLEGIANCE
    return "independent", INDEPENDENT


INDEPENDENT_GOVERNMENTS = [(IND_DEMOCRACY, 3), (CORPORATE, 3), (CORP_POLICED, 2),
                           (DICTATORSHIP, 1), (COMMUNIST, 1), (THEOCRACY, 1), (FEUDAL, 1),
                           (ANARCHY, 1), (NO_GOVERNMENT, 1)]


def weighted(rng, pairs):
    total = sum(w for _, w in pairs)
    r = rng.uniform(0, total)
    for value, w in pairs:
        r -= w
        if r <= 0:
            return value
    return pairs[-1][0]


def choose_government(kind, rng):
    if kind == "fed_core":
        return FED_DEMOCRACY if rng.random() < 0.85 else FED_COLONIAL
    return {
        "fed_colony": FED_COLONIAL,
        "imp_core": IMPERIAL,
        "imp_colony": IMP_COLONIAL,
        "disputed": MARTIAL_LAW,
        "alliance": ALLIANCE_DEMOCRACY,
        "free": IND_DEMOCRACY,
        "compact": rng.choice((IND_DEMOCRACY, IND_DEMOCRACY, CORPORATE)),
    }.get(kind) or weighted(rng, INDEPENDENT_GOVERNMENTS)


# Trade patterns a star of each type tends to support (star type = type byte & 15).
PATTERNS_BY_TYPE = {
    0: [("mining", 3), ("outpost", 3)],
    1: [("outpost", 3), ("mining", 3), ("refinery", 2)],
    2: [("mining", 3), ("industrial", 2), ("refinery", 2), ("outpost", 2)],
    3: [("agricultural", 3), ("mixed", 3), ("industrial", 2)],
    4: [("agricultural", 3), ("mixed", 2), ("industrial", 2), ("hightech", 1), ("resort", 1)],
    5: [("agricultural", 2), ("resort", 2), ("hightech", 2), ("mixed", 1)],
    6: [("hightech", 2), ("mining", 2), ("resort", 1)],
    7: [("mining", 2), ("hightech", 1), ("outpost", 2)],
    8: [("mining", 2), ("refinery", 2), ("outpost", 2)],
}

DEV_RANGE = {
    "fed_core": (150, 235), "fed_colony": (90, 190), "imp_core": (140, 220),
    "imp_colony": (80, 170), "disputed": (70, 150), "alliance": (110, 210), "free": (90, 190),
    "compact": (100, 200),
    IND_DEMOCRACY: (90, 200), CORPORATE: (100, 200), CORP_POLICED: (70, 160),
    DICTATORSHIP: (60, 150), COMMUNIST: (60, 150), THEOCRACY: (60, 150), FEUDAL: (30, 100),
    ANARCHY: (20, 90), NO_GOVERNMENT: (20, 90),
}

RISK = {
    FED_DEMOCRACY: (0, 0), FED_COLONIAL: (1, 2), IMPERIAL: (0, 1), IMP_COLONIAL: (1, 3),
    MARTIAL_LAW: (4, 6), ALLIANCE_DEMOCRACY: (1, 2), IND_DEMOCRACY: (1, 2), CORPORATE: (1, 1),
    CORP_POLICED: (2, 3), DICTATORSHIP: (2, 4), COMMUNIST: (2, 3), THEOCRACY: (2, 4),
    FEUDAL: (3, 5), ANARCHY: (5, 7), NO_GOVERNMENT: (6, 7), 0: (0, 1),
}

MISSIONS = {  # (Federation army, Imperial navy) ranges, out of 10
    "fed_core": ((2, 6), (0, 0)), "fed_colony": ((1, 4), (0, 1)), "imp_core": ((0, 0), (3, 7)),
    "imp_colony": ((0, 1), (2, 5)), "disputed": ((5, 8), (5, 8)), "alliance": ((0, 1), (0, 1)),
    "free": ((0, 2), (0, 1)), "compact": ((0, 2), (0, 2)), "independent": ((0, 2), (0, 2)),
}


def choose_pattern(star, kind, government, rng):
    if government in (ANARCHY, NO_GOVERNMENT) and rng.random() < 0.6:
        return "lawless"
    if kind == "disputed" and rng.random() < 0.5:
        return "naval"
    if government == FEUDAL:
        return "agricultural"
    return weighted(rng, PATTERNS_BY_TYPE.get(star.type & 15, PATTERNS_BY_TYPE[2]))


# ---- Rows ----------------------------------------------------------------------------------

class Row:
    def __init__(self, sid):
        self.id = sid
        self.population = self.development = self.government = self.allegiance = 0
        self.risk = self.missions = 0
        self.summary = self.detail = None  # texts; None = no text
        self.flags = [0] * 31

    def cells(self, texts):
        return [f"0x{self.id:08X}", self.population, self.development,
                f"0x{government_word(self.government, self.allegiance):04X}", self.risk,
                self.missions, text_cell(texts.summary_id(self.summary)),
                text_cell(texts.detail_id(self.detail))] + self.flags


def text_cell(tid):
    return f"0x{tid:04X}" if tid else "0"


def trade_flags(pattern, government, rng, extra=None, bans=()):
    """31 flag bytes: the pattern's trade, the government's bans and a little local colour."""
    trade = dict(ECONOMIES.get(pattern, {}))
    if extra:
        trade.update(extra)
    banned = set(BANNED.get(government, [])) | set(bans)
    if government in (IMPERIAL, IMP_COLONIAL) and pattern in ("agricultural", "mining"):
        trade[SLAVES] = -4  # the Empire's plantations and mines run on bonded labour
    flags = []
    for c in range(31):
        if c in trade:
            v = trade[c]
            level = max(1, min(7, abs(v) + rng.choice((-1, 0, 0, 1))))
            if abs(v) >= 5:
                level = max(level, 5)  # a major trade stays major
            export = v > 0
        else:
            level, export = rng.randint(0, 2), rng.random() < 0.5
        if c in banned:
            # Outlawed: nothing is exported openly, though some demand may remain.
            level, export = (min(level, 2) if not export else rng.randint(0, 1)), False
            flags.append(0x80 | level)
        else:
            flags.append((8 if export else 0) | level)
    return flags


def missions_byte(kind, rng):
    (f0, f1), (i0, i1) = MISSIONS.get(kind, MISSIONS["independent"])
    return rng.randint(f0, f1) | (rng.randint(i0, i1) << 4)


def rule_row(star, variant, census, rng_seed, forced=None):
    """A row for a system that has no hand-written one."""
    rng = random.Random(rng_seed)
    kind, allegiance = region(star, variant)
    government = choose_government(kind, rng)
    pattern = choose_pattern(star, kind, government, rng)
    low, high = DEV_RANGE.get(kind if kind in DEV_RANGE else government, (60, 160))
    if kind == "independent":
        low, high = DEV_RANGE[government]
    dev = rng.randint(low, high)
    if pattern == "outpost":
        dev = max(low - 20, dev - 40)
    elif pattern == "hightech":
        dev = min(250, dev + 20)
    pops = {"outpost": (1, 3), "mining": (2, 5), "refinery": (2, 4), "naval": (2, 4),
            "lawless": (1, 3)}
    p0, p1 = pops.get(pattern, (3, 7))
    population = max(p0, min(p1, dev // 35 + rng.randint(-1, 1)))
    extra_ban = [rng.choice(EXTRA_BANS)] if rng.random() < 0.25 else []
    flags = trade_flags(pattern, government, rng, bans=extra_ban)
    risk = rng.randint(*RISK[government]) + (1 if pattern == "outpost" else 0)
    missions = missions_byte(kind, rng)

    row = Row(star.id)
    # A generated system needs a starport to be settled: take the first development that the
    # census says gives one; with none, the system stays empty.
    dev = settled_development(star.id, [dev, min(255, dev + 30), min(255, dev + 60)], census)
    if dev is None:
        row.population, row.development = 0, rng.randint(0, 12)
        row.government, row.allegiance = 0, allegiance
        row.summary = SUMMARY["empty"]
        return row, "empty"
    row.population, row.development = population, dev
    row.government, row.allegiance = government, allegiance
    row.risk, row.missions = min(7, risk), missions
    row.flags = flags
    row.summary = SUMMARY["disputed"] if kind == "disputed" else SUMMARY[pattern]
    return row, pattern


UNKNOWN = "unknown"


def settled_development(sid, choices, census):
    """The first development of choices at which the census finds a starport, None when none
    does, or the first choice the census has not seen yet (--census fills it in)."""
    for dev in choices:
        ports = census.counts.get((sid, dev))
        if ports is None:
            census.missing.add((sid, dev))
            return dev
        if ports > 0:
            return dev
    return None


# ---- Texts -----------------------------------------------------------------------------------

GENERIC_SUMMARIES = [  # rows -8..-2, then row -1 of the current edition
    "Unexplored system. No more data available.",
    "System explored. No registered settlements.",
    "Lawless frontier. A few prospectors' camps.",
    "Frontier system. Scattered mining camps.",
    "Company mining concession.",
    "Corporate colony beyond the Core.",
    "Corporate system close to the Core.",
    "Alliance member system.",
]
GENERIC_DETAILS = [
    "No survey of this system has been filed. Its star is known from long-range telescope "
    "observations; nothing else is on record.",
    "A survey ship charted the worlds of this system, found nobody living here and nothing worth "
    "staying for, and moved on.",
    "There is no law here beyond what a ship's guns can enforce. The few people in this system "
    "dig for ore or hide from someone; traders are advised to keep their shields up and their "
    "holds locked.",
    "Small mining camps work the more promising rocks of this system. Nobody governs them: the "
    "camps settle their own disputes, often violently. Water, air and medicine always sell.",
    "The mineral rights of this system belong to a mining corporation whose security staff keep "
    "the peace. Ore, alloys and radioactives are shipped out; machinery and food are shipped in.",
    "A corporate colony, founded as an investment and run as one. Its works turn out plastics, "
    "alloys and parts for the markets of the Core, and it buys most of its food.",
    "A prosperous corporate system a few jumps from the Core worlds. Its shareholders are its "
    "citizens; its factories and yards are as good as any in the Federation, which it has "
    "never joined.",
    "These worlds were among the first to sign the Alliance charter. They are well developed and "
    "fiercely independent: Federal and Imperial ships may trade here, but they are watched.",
]
SUMMARY_FIRST, SUMMARY_ALLIANCE = 0x84E5, 0x8509
DETAIL_FIRST, DETAIL_ALLIANCE = 0x8000, 0x8026


class Texts:
    """Gives every distinct text an id: the generic ones fixed, the rest in order of use."""

    def __init__(self):
        self.summaries, self.details = {}, {}
        for i, text in enumerate(GENERIC_SUMMARIES[:7]):
            self.summaries[text] = SUMMARY_FIRST + i
        self.summaries[GENERIC_SUMMARIES[7]] = SUMMARY_ALLIANCE
        for i, text in enumerate(GENERIC_DETAILS[:7]):
            self.details[text] = DETAIL_FIRST + i
        self.details[GENERIC_DETAILS[7]] = DETAIL_ALLIANCE

    @staticmethod
    def _id(table, text, first, reserved):
        if text is None:
            return 0
        if text not in table:
            used = set(table.values())
            n = first
            while n in used or n in reserved:
                n += 1
            table[text] = n
        return table[text]

    def summary_id(self, text):
        return self._id(self.summaries, text, SUMMARY_FIRST, {SUMMARY_ALLIANCE})

    def detail_id(self, text):
        return self._id(self.details, text, DETAIL_FIRST, {DETAIL_ALLIANCE})


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\r").replace("\t", "\\t")


def write_texts(texts):
    for path, array, table in (("data/summary_texts.tsv", "SummaryTexts", texts.summaries),
                               ("data/detail_texts.tsv", "DetailTexts", texts.details)):
        with open(os.path.join(ROOT, path), "w") as f:
            f.write("# Written by tools/authoring/economy.py with the economy tables: edit that.\n")
            f.write(f"#! rows GalaxyText {array} galaxy/content.h\n#: id\ttext$\n")
            for text, tid in sorted(table.items(), key=lambda item: item[1]):
                f.write(f"0x{tid:04X}\t{escape(text)}\n")


# ---- Generic rows --------------------------------------------------------------------------

# (population, development, government word, tradeRisk, trade) for rows -8..-2 and row -1 of
# the current edition; trade as in ECONOMIES, bans from the government.
GENERIC = [
    (0, 0, 0x0000, 0, {}),
    (0, 2, 0x0000, 0, {}),
    (1, 12, 0x0001, 2, {WATER: -4, OXYGEN: -5, AIRPROC: -4, MEDICINES: -4, HANDWEAPONS: -3,
                        MINERALS: 3, SKINS: 3}),
    (1, 51, 0x0001, 2, {OXYGEN: -5, SYNTHMEAT: -4, GRAIN: -3, AIRPROC: -5, MEDICINES: -4,
                        HANDWEAPONS: -4, BATTLEWEAPONS: -3, LIQUOR: -3, MINERALS: 5,
                        RADIOACTIVES: 3, NARCOTICS: 3, SLAVES: 3}),
    (2, 110, 0x0003, 0, {MINERALS: 6, ALLOYS: 5, RADIOACTIVES: 4, PRECIOUS: 3, PARTS: -5,
                         ROBOTS: -4, GRAIN: -4, SYNTHMEAT: -4, AIRPROC: -4, WATER: -3}),
    (3, 140, 0x0004, 0, {PLASTICS: 5, ALLOYS: 5, PARTS: 5, FARMMACH: 4, RUBBISH: 3, MINERALS: -5,
                         GRAIN: -5, FRUIT: -4, MEAT: -3, COMPUTERS: -3}),
    (4, 204, 0x0004, 0, {COMPUTERS: 5, ROBOTS: 5, PARTS: 4, MEDICINES: 4, AIRPROC: 3, GRAIN: -5,
                         FRUIT: -5, MEAT: -5, LUXURY: -4, MINERALS: -4, PRECIOUS: -3}),
    (4, 230, 0x00CF, 0, {FARMMACH: 5, GRAIN: 5, MEAT: 4, PARTS: 4, ALLOYS: 3, COMPUTERS: -5,
                         ROBOTS: -5, LUXURY: -4, MEDICINES: -4, HANDWEAPONS: -3}),
]


def generic_rows(variant, rng):
    rows = []
    for i, (population, development, word, risk, trade) in enumerate(GENERIC):
        row = Row(HOME_ID)
        row.population, row.development, row.risk = population, development, risk
        row.government, row.allegiance = word & 63, (word >> 6) & 7
        row.summary, row.detail = GENERIC_SUMMARIES[i], GENERIC_DETAILS[i]
        if population == 0:
            row.flags = [0] * 31  # nobody to trade with
        else:
            row.flags = trade_flags("", row.government, rng, extra=trade)
        rows.append(row)
    if variant == 0:
        rows[7] = rows[6]  # the predecessor edition has no Alliance: row -1 repeats row -2
    return rows


HOME_ID = 0x02A49718


# ---- Hand-written rows ---------------------------------------------------------------------

# Star name -> the row's values. "a" and "b" hold what differs in the predecessor edition
# (table A) and in the current one (table B). Missions are (Federation army, Imperial navy) out
# of 10. An entry with texts only takes the rest of its row from the rules. Systems whose bodies
# are generated ("census": True) need the census to confirm their starports.
FED, IMP, ALL, FREE = FEDERATION_ALLEGIANCE, IMPERIAL_ALLEGIANCE, ALLIANCE_ALLEGIANCE, INDEPENDENT


def settled(population, development, government, allegiance, risk, missions, pattern, **more):
    return dict(population=population, development=development, government=government,
                allegiance=allegiance, risk=risk, missions=missions, pattern=pattern, **more)


def surveyed(summary, detail, **more):
    """A far famous star: charted, never settled."""
    return dict(population=0, development=0, government=0, allegiance=FREE, risk=0,
                missions=(0, 0), pattern="", summary=summary, detail=detail, **more)


def about(detail):
    return dict(detail_only=True, detail=detail)


PLEIADES = ("The Pleiades are a young cluster of hot blue stars wrapped in drifting dust. Their "
            "worlds are still molten or bare rock, and survey ships cross the cluster with care.")

NOTABLE = {
    "Sol": settled(
        9, 253, FED_DEMOCRACY, FED, 0, (5, 0), "capital", bans=[HANDWEAPONS],
        summary="Cradle of humanity. Federal capital.",
        detail="The birthplace of humanity and the seat of the Federal government. Earth's old "
        "cities are now offices, archives and parks; most of the system's industry orbits the "
        "outer giants, and its markets are the largest in human space. Entry to the inner "
        "system is closely controlled, and private arms are not tolerated."),
    "Alpha Centauri": settled(
        8, 240, FED_DEMOCRACY, FED, 0, (4, 0), "industrial", extra={COMPUTERS: 5, ROBOTS: 5},
        summary="The first colony. Federal shipyards.",
        detail="Settled within a lifetime of the first hyperspace flights, Alpha Centauri is the "
        "oldest human colony and the Federation's second city. Its yards build most of the "
        "Federal merchant fleet, and its factories take ore from every mine within ten light "
        "years."),
    "Proxima Centauri": settled(
        3, 160, FED_DEMOCRACY, FED, 0, (2, 0), "mining", census=True,
        summary="Flare star. Shielded mining domes.",
        detail="The nearest star to Sol is a cool red flare star whose outbursts scour any "
        "unshielded surface. Its miners live under rock and ice and send their metals to the "
        "yards of Alpha Centauri, a few light-months away."),
    "Tau Ceti": settled(
        4, 225, FED_DEMOCRACY, FED, 0, (3, 0), "mining", census=True,
        summary="Old colony under domes. Mining.",
        detail="Tau Ceti was one of the first stars settled from Sol, and one of the hardest: "
        "its worlds proved too hot, too cold or too poisonous to farm. The colony lives on "
        "under domes on a small rock, mining for the Core and importing almost everything it "
        "eats."),
    "Epsilon Eridani": settled(
        6, 225, FED_DEMOCRACY, FED, 0, (8, 0), "naval", extra={ALLOYS: -4, MINERALS: 3},
        summary="Federal naval headquarters.",
        detail="The young, dusty system of Epsilon Eridani holds the headquarters of the Federal "
        "Navy: its academy, its fleet command and the yards that refit the line. The barren "
        "outer worlds are mined for the navy's own use. Civilian ships are welcome, and every "
        "one of them is scanned on arrival."),
    "Barnard's Star": settled(
        2, 190, FED_DEMOCRACY, FED, 1, (2, 0), "refinery",
        summary="Relay station and fuel depot.",
        detail="A dim old red dwarf with little worth settling. Its orbital station was built "
        "as a relay and fuel depot on the route to the Ophiuchus systems, and still serves "
        "traders who would rather refuel away from the crowded lanes of Sol."),
    "Ross 154": settled(
        4, 180, FED_DEMOCRACY, FED, 0, (2, 0), "mining",
        summary="Flare star. Deep-shaft mining colonies.",
        detail="Ross 154 is a small red flare star whose outbursts can double its brightness in "
        "minutes. When it flares, the farmers of Elmore take shelter under their storm domes and "
        "the miners of Hollis simply keep digging. Ore and radioactives go to the foundries of "
        "Sol."),
    "61 Cygni": settled(
        7, 215, FED_DEMOCRACY, FED, 0, (3, 0), "mixed",
        summary="Twin suns. Farms and light industry.",
        detail="The two orange suns of 61 Cygni circle each other far apart. Settled early and "
        "steadily, the system grows grain, builds farm machinery for the colonies, and keeps "
        "some of the oldest courts and banks of the Federation."),
    "Vessaline": settled(
        7, 235, FED_DEMOCRACY, FED, 0, (3, 0), "hightech",
        summary="University worlds. Exports computers.",
        detail="The bright yellow primary of Vessaline and its orange companion are home to the "
        "great Federal universities and institutes. Their laboratories design most of the "
        "computers and robots built in the Core."),
    "36 Ophiuchi": settled(
        6, 200, FED_DEMOCRACY, FED, 0, (2, 0), "agricultural",
        summary="Breadbasket of the Core.",
        detail="Two orange suns swing around each other on a long, stretched orbit, and a third "
        "keeps its distance far beyond them. The living world Demeter circles the first sun, "
        "and its farms made the system the great grain producer of the Federation. Bulk "
        "freighters leave for Sol every day; farm machinery and fertilizer always sell."),
    "Altair": settled(
        5, 220, FED_DEMOCRACY, FED, 0, (3, 0), "hightech", census=True,
        summary="Observatories and drive research.",
        detail="Altair spins so fast that it bulges at its equator. Federal astronomers and "
        "engineers work here in shielded stations, studying the star and testing new drives "
        "far from busy lanes."),
    "L 98-59": settled(
        9, 245, IMPERIAL, IMP, 0, (0, 8), "capital", extra={SLAVES: -4}, census=True,
        summary="Throne world of the Empire.",
        detail="L 98-59, a quiet red dwarf ringed by small rocky worlds, is the seat of the "
        "Emperor and the heart of the Empire. The capital is built under vast domes where "
        "palaces, ministries and the Senate crowd together. The yards in orbit build the "
        "Imperial battle fleet. Slaves are bought and sold openly, as everywhere in the Empire; "
        "private weapons are not."),
    "Dunvar": settled(
        7, 215, IND_DEMOCRACY, FREE, 1, (2, 2), "capital",
        summary="Free port between the powers.",
        detail="Dunvar is the largest of four systems that have kept their independence between "
        "the Federation and the Empire. Its free port charges no tariffs, asks few questions "
        "and buys from both sides. The Dunvar Compact that binds the four has no navy, only a "
        "very good diplomatic service."),
    "Marrowen": settled(
        6, 190, CORPORATE, FREE, 1, (1, 1), "industrial",
        summary="Compact system. Heavy industry.",
        detail="The foundries and yards of Marrowen belong to a handful of old corporations "
        "that run the system as a joint board. It builds freighters for anyone who can pay and "
        "buys its food from Ostrel."),
    "Ostrel": settled(
        6, 170, IND_DEMOCRACY, FREE, 1, (1, 1), "agricultural",
        summary="Compact system. Farming worlds.",
        detail="The terraformed fields of Corvane make Ostrel the farm of the Dunvar Compact. Its "
        "cooperatives vote on everything, slowly, and sell their grain and meat to whichever "
        "power pays best that year."),
    "Calvennor": settled(
        5, 160, THEOCRACY, FREE, 2, (1, 1), "mining",
        summary="Compact system. Ruled by its temple.",
        detail="Calvennor was settled by a religious community that left Sol to live by its own "
        "rule. Its elders still govern, strictly: liquor, narcotics and luxuries are "
        "forbidden. The faithful work the mines of Verity and keep the oldest archives of the "
        "Compact."),
    "Gateway": settled(
        6, 225, ALLIANCE_DEMOCRACY, ALL, 1, (1, 0), "capital", census=True,
        summary="Seat of the Alliance Council.",
        detail="Gateway hosted the congress at which a dozen frontier systems, tired of Federal "
        "taxes and Imperial threats, signed the Alliance charter, and the Council still meets "
        "here. Most ships bound for Alliance space from the Core enter it at Gateway. Its "
        "citizens are armed, proud and quick to vote; outsiders may trade, not govern."),
    # Texts only: the rules decide the rest of these rows, so the texts describe the stars.
    "Sirius": about(
        "Sirius is the brightest star in the night sky of Earth: a hot white star with a white "
        "dwarf companion, the remains of a star once greater than Sirius itself. The pair has "
        "no worlds, and its glare makes the system a navigation hazard."),
    "Kapteyn's Star": about(
        "Kapteyn's Star is a red subdwarf from the galaxy's halo, billions of years older than "
        "the Sun. It crosses the neighbourhood of Sol on a steep orbit that runs backwards "
        "around the galactic centre, faster across Earth's sky than any star but Barnard's."),
    "Epsilon Indi": about(
        "Epsilon Indi is an orange dwarf with a giant planet of its own and, far out, a pair of "
        "brown dwarfs: failed stars, too small to shine, circling each other."),
    "40 Eridani": about(
        "40 Eridani is a triple: an orange dwarf, and far beyond it a white dwarf and a red "
        "dwarf circling each other. The white dwarf was the first such star ever recognised."),
    "Luyten 726-8": about(
        "Luyten 726-8 is a pair of dim red dwarfs. One of them, UV Ceti, gave its name to the "
        "flare stars, which can brighten many times over within minutes."),
    "Procyon": about(
        "Procyon is a bright yellow-white star with a faint white dwarf companion: the burnt-out "
        "core of a star that was once the brighter of the two."),
    "Spica": surveyed(
        "Blue giant binary. Survey beacon only.",
        "The two hot blue stars of Spica orbit each other in four days, so close that both are "
        "pulled out of round. The long-range expeditions charted the system; a beacon marks the "
        "safe jump point, and nothing else is here."),
    "Hadar": surveyed(
        "Blue giant. Surveyed, never settled.",
        "Hadar floods its system with radiation that no shield holds off for long. The "
        "expedition that charted it left an automatic beacon and went home."),
    "Antares": surveyed(
        "Red supergiant. Charted from afar.",
        "Antares is so large that it would swallow the orbit of Mars. Its outer layers drift "
        "away into a glowing nebula; survey ships keep their distance, and only its hot "
        "companion has been charted closely."),
    "Betelgeuse": surveyed(
        "Red supergiant near its end.",
        "A red supergiant so vast and unsteady that astronomers expect it to explode within a "
        "few hundred thousand years. Expeditions come to measure its pulsations; none stays "
        "long."),
    "Rigel": surveyed(
        "Blue supergiant. Expedition beacon.",
        "Rigel is one of the most luminous stars in this part of the galaxy. A single "
        "expedition reached it after a year of jumps, charted the system and left a beacon; its "
        "report is still the only one on file."),
    "Polaris": surveyed(
        "The Pole Star. Supergiant triple.",
        "Polaris, the pole star of Earth's northern sky, is a pulsating yellow supergiant with "
        "two smaller companions. It was surveyed once, a century ago."),
    "Beta Lyrae": surveyed(
        "Contact binary. The stars share gas.",
        "The two stars of Beta Lyrae are so close that gas streams from one to the other and "
        "spirals out into space: a favourite of astronomers and a hazard to navigators."),
    "Alcyone": surveyed("Pleiades. Brightest star of the cluster.", PLEIADES),
    "Atlas": surveyed("Pleiades. Young blue star.", PLEIADES),
    "Electra": surveyed("Pleiades. Young blue star.", PLEIADES),
    "Maia": surveyed("Pleiades. Young blue star.", PLEIADES),
    "Merope": surveyed("Pleiades. Young blue star.", PLEIADES),
    "Taygeta": surveyed("Pleiades. Young blue star.", PLEIADES),
    "Pleione": surveyed("Pleiades. Young blue star.", PLEIADES),
}


def notable_row(star, variant, census):
    plan = dict(NOTABLE[star.name])
    plan.update(plan.get("b" if variant == 1 else "a", {}))
    rng = random.Random(SEED ^ star.id)
    row = Row(star.id)
    row.population, row.development = plan["population"], plan["development"]
    row.government, row.allegiance = plan["government"], plan["allegiance"]
    row.risk = plan["risk"]
    row.missions = plan["missions"][0] | (plan["missions"][1] << 4)
    row.summary, row.detail = plan.get("summary"), plan.get("detail")
    if plan.get("census"):
        dev = settled_development(star.id, [row.development, min(255, row.development + 20)],
                                  census)
        if dev is None:
            sys.exit(f"economy.py: {star.name} gets no starport; its row needs rethinking")
        row.development = dev
    if plan["population"] == 0:
        row.flags = [0] * 31
    else:
        row.flags = trade_flags(plan["pattern"], plan["government"], rng, plan.get("extra"),
                                plan.get("bans", ()))
    return row


# ---- Tables --------------------------------------------------------------------------------

def select(special, generated):
    """The stars with rows in tables A and B."""
    by_score = sorted((s for s in generated if s.id != GATEWAY),
                      key=lambda s: (min(dist(s.pos, FEDERATION), dist(s.pos, EMPIRE) + 1.0),
                                     s.id))
    picked_a = special + by_score[:ROWS_A - len(special)]
    taken = {s.id for s in picked_a}
    alliance = sorted((s for s in generated if s.id not in taken and region(s, 1)[0] ==
                       "alliance"), key=lambda s: (s.id != GATEWAY, dist(s.pos, ALLIANCE), s.id))
    picked_b = picked_a + alliance[:ROWS_B - ROWS_A]
    return picked_a, picked_b


def build_rows(stars, variant, census):
    rows = []
    for star in stars:
        if star.name in NOTABLE and NOTABLE[star.name].get("detail_only"):
            row = rule_row(star, variant, census, SEED ^ star.id)[0]
            row.detail = NOTABLE[star.name]["detail"]
            rows.append(row)
        elif star.name in NOTABLE:
            rows.append(notable_row(star, variant, census))
        else:
            rows.append(rule_row(star, variant, census, SEED ^ star.id)[0])
    rows.sort(key=lambda r: (r.id != HOME_ID, r.id & 0x3FFFFFF, r.id))
    return rows


COLUMNS = ["id", "population", "development", "government", "tradeRisk", "missions",
           "summaryText", "detailText"] + [f"f{i}" for i in range(31)]


def write_table(path, array, note, generic, rows, texts):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(f"# {note}\n")
        f.write("# Written by tools/authoring/economy.py: edit that and run it again.\n")
        f.write("# Generic rows -8..-1 first, then the hand-made rows, then the end row.\n")
        f.write(f"#! rows EconomyRow {array} galaxy/content.h\n")
        f.write("#: " + "\t".join(COLUMNS) + "\n")
        for row in generic + rows:
            f.write("\t".join(str(c) for c in row.cells(texts)) + "\n")
        f.write("\t".join(["0x00000000"] + ["0"] * (len(COLUMNS) - 1)) + "\n")


def write_all(special, generated, census):
    picked_a, picked_b = select(special, generated)
    if len(picked_a) != ROWS_A or len(picked_b) != ROWS_B:
        sys.exit(f"economy.py: found {len(picked_a)} and {len(picked_b)} systems, need "
                 f"{ROWS_A} and {ROWS_B}")
    missing = set(NOTABLE) - {s.name for s in picked_b}
    if missing:
        sys.exit(f"economy.py: no row for {', '.join(sorted(missing))}")
    texts = Texts()
    rng = random.Random(SEED)
    tables = {}
    for variant, stars, path, array, note in (
            (0, picked_a, "data/economy_a.tsv", "EconomyTableA",
             "Economies of the predecessor edition (variant 0): no Alliance yet."),
            (1, picked_b, "data/economy_b.tsv", "EconomyTableB",
             "Economies of the current edition (variant 1), with the Alliance.")):
        rows = build_rows(stars, variant, census)
        write_table(path, array, note, generic_rows(variant, rng), rows, texts)
        tables[variant] = rows
    write_texts(texts)
    return tables


# ---- Census and check ------------------------------------------------------------------------

def starports(sid, variant, opts):
    """What the trade page lists as starports: orbital ones and surface cities."""
    first = query(["--variant", variant, "system", f"0x{sid:08X}"], opts).split("\n")[0]
    count, _, _, settlements = (int(v) for v in first.split("\t"))
    if count == 0:
        sys.exit(f"economy.py: no star 0x{sid:08X}")
    return settlements


def rebuild(opts):
    subprocess.run(["cmake", "--build", opts.build, "--target", "vantor-query", "-j2"],
                   check=True, stdout=subprocess.DEVNULL)


def take_census(special, generated, census, opts):
    for _ in range(6):
        census.missing.clear()
        tables = write_all(special, generated, census)
        if not census.missing:
            return
        print(f"census: {len(census.missing)} systems to count", file=sys.stderr)
        rebuild(opts)
        wanted = set(census.missing)
        for variant, rows in tables.items():
            for row in rows:
                if (row.id, row.development) in wanted:
                    census.counts[(row.id, row.development)] = starports(row.id, variant, opts)
                    wanted.discard((row.id, row.development))
        census.write()
    sys.exit("economy.py: the census did not settle")


def check(tables, opts):
    bad = 0
    for variant, rows in tables.items():
        for row in rows:
            ports = starports(row.id, variant, opts)
            if (row.population > 0) != (ports > 0):
                print(f"variant {variant}: 0x{row.id:08X} population {row.population} "
                      f"development {row.development} starports {ports}")
                bad += 1
    return bad


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"),
                        help="the build folder whose vantor-query --census and --check rebuild")
    parser.add_argument("--query", help="the vantor-query to run (default: the build's)")
    parser.add_argument("--census", action="store_true")
    parser.add_argument("--check", action="store_true")
    opts = parser.parse_args()
    opts.query = opts.query or os.path.join(opts.build, "vantor-query")

    global EMPIRE
    if opts.census or opts.check:
        rebuild(opts)  # the stars are read through the query tool: it must hold the tables
    special, generated = read_stars(opts)
    capital = [s for s in special if (s.dx, s.dy) == (1, -4)][0]
    EMPIRE = capital.pos
    census = Census(special + generated)
    if opts.census:
        take_census(special, generated, census, opts)
    tables = write_all(special, generated, census)
    if census.missing:
        print(f"economy.py: {len(census.missing)} systems are not in the census; run --census",
              file=sys.stderr)
    if opts.check:
        rebuild(opts)
        sys.exit(1 if check(tables, opts) else 0)


if __name__ == "__main__":
    main()
